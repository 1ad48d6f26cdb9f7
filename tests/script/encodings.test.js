// A text file's bytes as text: each encoding a spreadsheet or Notepad
// saves a list in, with and without its byte order mark.
import assert from "node:assert/strict";
import { test } from "node:test";

import { decodeList, decodeText, encodingTitle, russianScore, sampleBytes } from
  "../../web/script/encodings.js";

const list = "Щукин\r\nTulsov\nЁлкина";
const utf16 = (text, littleEndian) => {
  const bytes = new Uint8Array(2 + text.length * 2);
  const view = new DataView(bytes.buffer);
  view.setUint16(0, 0xfeff, littleEndian);
  for (let at = 0; at < text.length; ++at) {
    view.setUint16(2 + at * 2, text.charCodeAt(at), littleEndian);
  }
  return bytes;
};
const utf8 = (text) => new TextEncoder().encode(text);
// Windows-1251: ASCII as it is, А–я at 0xc0–0xff, Ё at 0xa8 and ё at 0xb8.
const cp1251 = (text) => Uint8Array.from(Array.from(text), (letter) => {
  const code = letter.charCodeAt(0);
  return code < 0x80 ? code : letter === "Ё" ? 0xa8 : letter === "ё" ? 0xb8 : code - 0x410 + 0xc0;
});

test("each encoding of a list, its byte order mark left out", () => {
  const cases = [
    ["UTF-8", utf8(list)],
    ["UTF-8 with a byte order mark", new Uint8Array([0xef, 0xbb, 0xbf, ...utf8(list)])],
    ["UTF-16 little-endian", utf16(list, true)],
    ["UTF-16 big-endian", utf16(list, false)],
    ["Windows-1251", cp1251(list)],
  ];
  for (const [name, bytes] of cases) {
    assert.equal(decodeList(bytes), list, name);
  }
});

test("text that is not UTF-8 is Windows-1251, all of it", () => {
  // One byte that cannot be UTF-8 late in the file decides for the whole.
  const bytes = new Uint8Array([...utf8("Tulsov\n"), ...cp1251("Иванов")]);
  assert.equal(decodeList(bytes), "Tulsov\nИванов");
  // Bytes that read as UTF-8 are UTF-8, though Windows-1251 reads them too.
  assert.equal(decodeList(utf8("Ёлкина")), "Ёлкина");
});

test("a file of nothing, or of its byte order mark alone, is empty text", () => {
  for (const bytes of [[], [0xef, 0xbb, 0xbf], [0xff, 0xfe], [0xfe, 0xff]]) {
    assert.equal(decodeList(new Uint8Array(bytes)), "", JSON.stringify(bytes));
  }
});

// A text in an 8-bit encoding, by the decoder run backwards.
function eightBit(label, text) {
  const decoder = new TextDecoder(label);
  const byByte = new Map();
  for (let byte = 255; byte >= 0; --byte) {
    byByte.set(decoder.decode(new Uint8Array([byte])), byte);
  }
  return Uint8Array.from(Array.from(text), (letter) => byByte.get(letter));
}

test("an 8-bit list is read in the encoding whose text reads most like Russian", () => {
  const lists = [
    ["a class", "Фамилия;Имя\r\nЩукин;Егор\r\nЁлкина;Анна\r\nПетрова-Водкина;Ольга\r\n"],
    ["in capitals", "ИВАНОВ\nПЕТРОВА\nСИДОРОВ\nКУЗНЕЦОВА\n"],
    ["one short name", "Ли Юн\n"],
    ["surnames alone", "Жуков\nЦой\nЭминов\nЮдин\nЯшина\n"],
  ];
  const encodings = [["windows-1251", "Windows-1251"], ["ibm866", "CP866"],
    ["koi8-r", "KOI8-R"], ["iso-8859-5", "ISO-8859-5"]];
  for (const [name, names] of lists) {
    for (const [label, encoding] of encodings) {
      const found = decodeText(eightBit(label, names));
      assert.equal(found.encoding, encoding, `${name}, ${label}`);
      assert.equal(found.text, names, `${name}, ${label}`);
      // The one chosen first, then the others from the best.
      assert.equal(found.encodings[0].name, encoding);
      const scores = found.encodings.slice(1).map((each) => each.score);
      assert.deepEqual(scores, [...scores].sort((a, b) => b - a), `${name}, ${label}`);
      assert.ok(found.encodings[0].score > found.encodings[1].score, `${name}, ${label}`);
    }
  }
});

test("UTF-8 with a bad byte stays UTF-8, the byte marked where it stands", () => {
  const names = utf8("Щукин\nПетрова\nСидоров\nЁлкина\n");
  const cases = [
    // One byte of a letter lost.
    ["a byte dropped", new Uint8Array([...names.subarray(0, 3), ...names.subarray(4)])],
    // One cell pasted from a Windows-1251 file.
    ["a Windows-1251 letter", new Uint8Array([...names, ...cp1251("Я"), 0x0a])],
  ];
  for (const [name, bytes] of cases) {
    const found = decodeText(bytes);
    assert.equal(found.encoding, "UTF-8", name);
    assert.match(found.text, /\ufffd/u, name);
    assert.match(found.text, /Петрова\nСидоров\nЁлкина/u, name);
  }
});

test("a byte order mark decides, and a choice is read in", () => {
  assert.deepEqual(decodeText(utf16("Щукин", true)).encodings.map((each) => each.name),
    ["UTF-16LE"]);
  assert.equal(decodeText(utf16("Щукин", false)).encoding, "UTF-16BE");
  const chosen = decodeText(utf8("Щукин"), "Windows-1251");
  assert.equal(chosen.encoding, "Windows-1251");
  assert.equal(chosen.text, "Р©СѓРєРёРЅ");
  assert.equal(chosen.encodings[0].name, "Windows-1251");
  assert.equal(chosen.encodings.length, 5);
  // ASCII reads alike in each: the first, UTF-8, is taken.
  assert.equal(decodeText(utf8("Tulsov")).encoding, "UTF-8");
  assert.equal(encodingTitle("CP866"), "кодовая страница CP866");
  assert.equal(encodingTitle("KOI8-R"), "KOI8-R");
});

test("how Russian a text reads: by its letters' frequencies, a capital inside a word against it",
  () => {
    assert.equal(russianScore("Tulsov"), 0);
    assert.ok(russianScore("Петрова") > russianScore("Щюфъэж"));
    assert.ok(russianScore("Петрова") > russianScore("пЕТРОВА"));
    assert.ok(russianScore("Петрова") > russianScore("Ïåòðîâà"));
    assert.ok(russianScore("Петрова") > russianScore("╧х€Ёютр"));
  });

test("a long file is judged by its sample and read whole in the encoding chosen", () => {
  // A register's worth of lines, past the sample: ASCII lines first (a
  // header block longer than the sample), then Cyrillic ones; the last
  // line, far past the sample, read in the encoding chosen.
  const ascii = "1;Tulsov;9A\n".repeat(Math.ceil(sampleBytes / 12) + 10);
  const cyrillic = "2;Щукин;9А\n".repeat(Math.ceil(sampleBytes / 10) * 2) + "3;Ёлкина;9Б\n";
  const cases = [
    ["Windows-1251 after a long ASCII start", cp1251(ascii + cyrillic), "Windows-1251"],
    ["UTF-8 after a long ASCII start", utf8(ascii + cyrillic), "UTF-8"],
    // A UTF-8 file whose one bad byte lies past the sample is UTF-8 still.
    ["UTF-8 with a bad byte far on", new Uint8Array([...utf8(cyrillic), 0xff, 0x0a]), "UTF-8"],
  ];
  for (const [name, bytes, encoding] of cases) {
    assert.ok(bytes.length > sampleBytes * 2, name);
    const found = decodeText(bytes);
    assert.equal(found.encoding, encoding, name);
    assert.match(found.text, /3;Ёлкина;9Б\n\ufffd?\n?$/u, name);
    assert.ok(found.text.startsWith(name.includes("ASCII") ? "1;Tulsov" : "2;Щукин"), name);
  }
});
