// The traps of a counted word.
import assert from "node:assert/strict";
import { test } from "node:test";

import { traps } from "../../web/script/traps.js";

test("the traps of a word", () => {
  const cases = [
    ["Tulsov", { latin: false, capital: false, capitals: false }],
    ["tulsov", { latin: false, capital: true, capitals: false }],
    ["TULSOV", { latin: false, capital: false, capitals: true }],
    // One letter is no Caps Lock.
    ["A", { latin: false, capital: false, capitals: false }],
    ["A.", { latin: false, capital: false, capitals: false }],
    ["Иванов", { latin: true, capital: false, capitals: false }],
    ["Müller", { latin: true, capital: false, capitals: false }],
    ["O'NEIL", { latin: false, capital: false, capitals: true }],
  ];
  for (const [word, expected] of cases) {
    assert.deepEqual(traps(word), expected, word);
  }
});
