// What a keyboard types. Text copied from Word or a web page, or typed on
// a phone, holds characters that look like a keyboard's and count
// otherwise.

// The text with typographic apostrophes and dashes, no-break and other
// Unicode spaces replaced by a keyboard's, and soft hyphens and zero-width
// characters dropped.
export function keyboardText(text) {
  return text.replace(/[\u00ad\u200b-\u200d\u2060\ufeff]/g, "")
    .replace(/[\u00a0\u1680\u2000-\u200a\u202f\u205f\u3000]/g, " ")
    .replace(/[\u2019\u2018\u02bc\u2032]/g, "'")
    .replace(/(\S)[\u2010-\u2014](?=\S)/g, "$1-");
}

// The first word, as the program takes it: up to ASCII whitespace.
export function firstWord(text) {
  const match = /[^\t\n\v\f\r ]+/.exec(text);
  return match ? match[0] : "";
}

// A word written in capitals, as registers export them, as a student types
// it: a capital first, after a hyphen or an apostrophe, the rest small
// (TULSOV Tulsov, RIMSKY-KORSAKOV Rimsky-Korsakov). Any other word, and a
// word of one letter, as it is.
export function fromCapitals(word) {
  const letters = word.replace(/[^\p{L}]/gu, "");
  if (Array.from(letters).length < 2 || letters !== letters.toUpperCase() ||
      letters === letters.toLowerCase()) {
    return word;
  }
  return word.toLowerCase().replace(/(^|[-'])(\p{L})/gu, (_, before, letter) =>
    before + letter.toUpperCase());
}
