// A text file's bytes as text, as a spreadsheet or Notepad saves it: by
// its byte order mark, else UTF-8 when it reads as UTF-8 (a bad byte or
// two of a file that is otherwise UTF-8 included), else the 8-bit Cyrillic
// encoding whose text reads most like Russian.

// What a file that holds no text says: an empty file, blank lines, a byte
// order mark alone, a sheet of empty cells.
export const emptyFile = "Файл пуст.";

// The encodings a list may be in, by the names the page shows, and the
// decoder's label of each.
const labels = {
  "UTF-8": "utf-8",
  "Windows-1251": "windows-1251",
  "CP866": "ibm866",
  "KOI8-R": "koi8-r",
  "ISO-8859-5": "iso-8859-5",
  "UTF-16LE": "utf-16le",
  "UTF-16BE": "utf-16be",
};

export const encodingNames = Object.keys(labels);

// An encoding's name as a sentence of the page says it: code page 866 as
// its documents call it.
export function encodingTitle(name) {
  return name === "CP866" ? "кодовая страница CP866" : name;
}

// The 8-bit encodings, in the order a tie is settled: the one Windows
// saves in first.
const eightBit = ["Windows-1251", "CP866", "KOI8-R", "ISO-8859-5"];

// How often each letter comes in Russian text, in hundredths of a percent:
// the table of the Russian National Corpus (НКРЯ) as the Russian
// Wikipedia's «Частотность» article gives it.
const russianLetters = {
  "о": 1097, "е": 845, "а": 801, "и": 735, "н": 670, "т": 626, "с": 547, "р": 473, "в": 454,
  "л": 440, "к": 349, "м": 321, "д": 298, "п": 281, "у": 262, "я": 201, "ы": 190, "ь": 174,
  "г": 170, "з": 165, "б": 159, "ч": 144, "й": 121, "х": 97, "ж": 94, "ш": 73, "ю": 64,
  "ц": 48, "щ": 36, "э": 32, "ф": 26, "ъ": 4, "ё": 4,
};
const letterWeight = new Map(Object.entries(russianLetters).map(([letter, count]) =>
  [letter, Math.log10(count / 10000)]));
// What a list holds besides Russian letters, past ASCII: the typographic
// quotes, dashes, no-break space and numero a word processor writes, and
// the letters of the other Cyrillic alphabets. Rare in a list, but no
// sign that it is misread.
const listSigns = /[\u00a0\u00ab\u00bb\u2013\u2014\u2018\u2019\u201c\u201d\u201e\u2116\u0400-\u04ff]/u;
const signWeight = -3;
// Anything else (box drawing, accented Latin, control characters, the
// replacement character): a sign of the wrong encoding.
const otherWeight = -5;
// A capital after a small letter within a word: «иВАНОВ» is how KOI-8 reads
// when taken for Windows-1251.
const caseWeight = -3;

// How much a text reads like Russian: the mean, over its characters past
// ASCII, of the logarithm of each one's frequency in Russian text, a
// capital inside a small word counted against it. 0 for a text of ASCII
// alone; lower for one less like Russian.
export function russianScore(text) {
  let sum = 0;
  let count = 0;
  let previous = "";
  for (const character of text) {
    if (character.charCodeAt(0) < 0x80) {
      previous = character;
      continue;
    }
    const lower = character.toLowerCase();
    const weight = letterWeight.get(lower);
    sum += weight !== undefined ? weight : listSigns.test(character) ? signWeight : otherWeight;
    if (lower !== character && previous !== previous.toUpperCase()) {
      sum += caseWeight;
    }
    ++count;
    previous = character;
  }
  return count === 0 ? 0 : Math.round(sum / count * 1000) / 1000;
}

function decode(bytes, name) {
  return new TextDecoder(labels[name]).decode(bytes);
}

// Whether bytes are UTF-8 with at most a rare bad byte: one sequence in
// ten of those past ASCII may be bad, as when one cell was pasted from
// elsewhere. An 8-bit Cyrillic text read as UTF-8 is nearly all bad.
function readsAsUtf8(text) {
  let bad = 0;
  let good = 0;
  for (const character of text) {
    if (character === "\ufffd") {
      ++bad;
    } else if (character.charCodeAt(0) >= 0x80) {
      ++good;
    }
  }
  return bad === 0 || bad * 10 <= good;
}

// How much of a long file the encodings are judged by: a region's
// register of megabytes, read five ways whole, would hold the page for a
// second, and its first 64 KiB past ASCII already hold thousands of
// letters.
export const sampleBytes = 64 * 1024;

// The bytes the encodings are judged by: a short file whole; of a long
// one, `sampleBytes` from its first byte past ASCII (or its start, when
// that is near), cut after the last ASCII byte so that no character is
// cut in two.
export function sampleOf(bytes) {
  if (bytes.length <= sampleBytes) {
    return bytes;
  }
  let from = 0;
  while (from < bytes.length && bytes[from] < 0x80) {
    ++from;
  }
  from = from < sampleBytes ? 0 : from;
  let to = Math.min(from + sampleBytes, bytes.length);
  if (to < bytes.length) {
    while (to > from && bytes[to - 1] >= 0x80) {
      --to;
    }
  }
  return bytes.subarray(from, to);
}

// A text file's bytes read: {text, encoding: the name of the one chosen,
// encodings: [{name, score}] of those tried, the chosen one first, then
// the others by how Russian their text reads}, each judged by the file's
// sample (see sampleOf). `chosen`, a name of `encodingNames`, reads the
// bytes in it instead. A bad byte of UTF-8 is the replacement character,
// U+FFFD, in the text.
export function decodeText(bytes, chosen = "") {
  const order = bytes[0] === 0xff && bytes[1] === 0xfe ? "UTF-16LE"
    : bytes[0] === 0xfe && bytes[1] === 0xff ? "UTF-16BE" : "";
  const tried = order ? [order] : ["UTF-8", ...eightBit];
  const sample = order ? bytes : sampleOf(bytes);
  const read = tried.map((name) => {
    const text = decode(sample, name);
    return { name, text, score: russianScore(text) };
  });
  let best = read[0];
  if (!order && !readsAsUtf8(read[0].text)) {
    best = read.slice(1).reduce((top, each) => (each.score > top.score ? each : top));
  }
  if (labels[chosen] && chosen !== best.name) {
    best = read.find((each) => each.name === chosen) ||
      { name: chosen, text: decode(sample, chosen), score: 0 };
    best.score = russianScore(best.text);
  }
  const others = read.filter((each) => each.name !== best.name)
    .sort((a, b) => b.score - a.score);
  return { text: sample === bytes ? best.text : decode(bytes, best.name), encoding: best.name,
    encodings: [best, ...others].map(({ name, score }) => ({ name, score })) };
}

// A text file's bytes as text (see decodeText).
export function decodeList(bytes) {
  return decodeText(bytes).text;
}
