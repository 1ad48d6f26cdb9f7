// The traps of a counted word and the marks of the table's rows.
import assert from "node:assert/strict";
import { test } from "node:test";

import { marks, rowMarks, traps } from "../../web/script/marks.js";

test("the traps of a word", () => {
  const cases = [
    ["Tulsov", { latin: false, capital: false, capitals: false }],
    ["tulsov", { latin: false, capital: true, capitals: false }],
    ["TULSOV", { latin: false, capital: false, capitals: true }],
    // One letter is no Caps Lock.
    ["A", { latin: false, capital: false, capitals: false }],
    ["Иванов", { latin: true, capital: false, capitals: false }],
    ["O'NEIL", { latin: false, capital: false, capitals: true }],
  ];
  for (const [word, expected] of cases) {
    assert.deepEqual(traps(word), expected, word);
  }
});

const row = (line, text, ranges, found = {}) => ({ line, text, ranges: ranges.split(" "), found });

test("a line written twice, and two rows with the same problems", () => {
  const rows = [
    row(1, "Tulsov", "1 2 3"),
    row(2, "Petrov", "4 5 6", { capitals: true }),
    row(3, "Tulsov", "1 2 3"),
    row(4, "Tulsov A.", "1 2 3"),
  ];
  assert.deepEqual(rowMarks(rows), [
    marks.twice + "; те же задачи, что в строке 4",
    marks.capitals,
    marks.twice + "; те же задачи, что в строке 4",
    "те же задачи, что в строке 1",
  ]);
});

test("a line that reads as an object's property is a line like any other", () => {
  const rows = [row(1, "constructor", "1 2 3"), row(2, "__proto__", "4 5 6"),
    row(3, "toString", "7 8 9")];
  assert.deepEqual(rowMarks(rows), ["", "", ""]);
});
