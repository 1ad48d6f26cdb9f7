// What a keyboard types for text copied from Word or typed on a phone,
// the program's first word, and a word in capitals as a student types it.
import assert from "node:assert/strict";
import { test } from "node:test";

import { firstWord, fromCapitals, keyboardText } from "../../web/script/keyboard.js";

test("typographic characters as a keyboard types them", () => {
  const cases = [
    ["O\u2019Neil", "O'Neil"],
    ["O\u2018Neil", "O'Neil"],
    ["O\u02bcNeil", "O'Neil"],
    ["O\u2032Neil", "O'Neil"],
    // Each dash inside a word is a hyphen.
    ["Rimsky\u2010Korsakov", "Rimsky-Korsakov"],
    ["Rimsky\u2011Korsakov", "Rimsky-Korsakov"],
    ["Rimsky\u2012Korsakov", "Rimsky-Korsakov"],
    ["Tulsov\u2013Ivanov", "Tulsov-Ivanov"],
    ["Tulsov\u2014Ivanov", "Tulsov-Ivanov"],
    // A dash between words stays a dash.
    ["Tulsov \u2014 Ivanov", "Tulsov \u2014 Ivanov"],
    ["\u2014Tulsov", "\u2014Tulsov"],
    // Unicode spaces are spaces.
    ["Tulsov\u00a0A.", "Tulsov A."],
    ["Tulsov\u2009A.", "Tulsov A."],
    ["Tulsov\u202fA.", "Tulsov A."],
    ["Tulsov\u3000A.", "Tulsov A."],
    // Soft hyphens and zero-width characters are dropped.
    ["Kuz\u00adnetsov", "Kuznetsov"],
    ["Zero\u200bwidth\u200c\u200d\u2060\ufeff", "Zerowidth"],
    ["Tulsov", "Tulsov"],
  ];
  for (const [text, typed] of cases) {
    assert.equal(keyboardText(text), typed, JSON.stringify(text));
  }
});

test("the first word, up to ASCII whitespace", () => {
  const cases = [
    ["Tulsov A.A.", "Tulsov"],
    ["  \tTulsov", "Tulsov"],
    ["Tulsov\u00a0A.", "Tulsov\u00a0A."],
    ["\v\fTulsov\rA", "Tulsov"],
    ["", ""],
    [" \t ", ""],
  ];
  for (const [text, word] of cases) {
    assert.equal(firstWord(text), word, JSON.stringify(text));
  }
});

test("a word in capitals as a student types it", () => {
  const cases = [
    ["TULSOV", "Tulsov"],
    ["SHCHUKIN", "Shchukin"],
    ["ЩУКИН", "Щукин"],
    ["RIMSKY-KORSAKOV", "Rimsky-Korsakov"],
    ["O'NEIL", "O'Neil"],
    // One letter is no word in capitals; a word with a small letter is
    // written as it is meant.
    ["A", "A"],
    ["A.", "A."],
    ["Tulsov", "Tulsov"],
    ["McDONALD", "McDONALD"],
    ["tulsov", "tulsov"],
    ["1234", "1234"],
  ];
  for (const [word, typed] of cases) {
    assert.equal(fromCapitals(word), typed, word);
  }
});
