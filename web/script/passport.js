// The Latin spelling of a Cyrillic word as a passport gives it (ICAO Doc
// 9303, Part 3, the table of Cyrillic characters), which is what a student
// who follows the prompt types: Russian, and the other alphabets of the
// table (Ukrainian і ї є ґ, Belarusian ў, Serbian and Macedonian ђ ј љ њ
// ћ џ ѓ ќ ѕ). Its language's own exceptions (Belarusian г as h) are not
// taken: the list does not say its language.

const latinOf = {
  "а": "a", "б": "b", "в": "v", "г": "g", "д": "d", "е": "e", "ё": "e", "ж": "zh",
  "з": "z", "и": "i", "й": "i", "к": "k", "л": "l", "м": "m", "н": "n", "о": "o",
  "п": "p", "р": "r", "с": "s", "т": "t", "у": "u", "ф": "f", "х": "kh", "ц": "ts",
  "ч": "ch", "ш": "sh", "щ": "shch", "ъ": "ie", "ы": "y", "ь": "", "э": "e", "ю": "iu",
  "я": "ia",
  "і": "i", "ї": "i", "є": "ie", "ґ": "g", "ў": "u", "ѵ": "y", "ѫ": "u", "ѓ": "g", "ђ": "d",
  "ѕ": "dz", "ј": "j", "ќ": "k", "љ": "lj", "њ": "nj", "һ": "c", "џ": "dz",
};

function isCapital(letter) {
  return letter !== letter.toLowerCase();
}

// A capital's first Latin letter is a capital; the rest follow the letters
// around it, so that ЩУКИН is SHCHUKIN and Щукин Shchukin. Letters outside
// the table stay as they are.
export function passportSpelling(word) {
  const letters = Array.from(word);
  return letters.map((letter, at) => {
    const latin = latinOf[letter.toLowerCase()];
    if (latin === undefined) {
      return letter;
    }
    if (!isCapital(letter)) {
      return latin;
    }
    const beside = letters[at + 1] || letters[at - 1] || "";
    const rest = beside !== "" && isCapital(beside) ? latin.slice(1).toUpperCase() : latin.slice(1);
    return latin.charAt(0).toUpperCase() + rest;
  }).join("");
}

export function hasCyrillic(text) {
  return /[\u0400-\u04ff]/.test(text);
}
