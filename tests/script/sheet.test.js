// A sheet's rows: written out within the budget, its cells' text kept to
// a cell's length, columns by their letters, and the text of the list.
import assert from "node:assert/strict";
import { test } from "node:test";

import { cellCharacters, newBudget } from "../../web/script/limits.js";
import { addRow, addText, columnOf, newSheet, rowLines, sheetText } from "../../web/script/sheet.js";

test("rows written out, empty ones only before a row with text, all spent", () => {
  const budget = newBudget();
  const sheet = newSheet("Лист1", budget);
  addRow(sheet, ["Tulsov", "", ""], 1);
  addRow(sheet, ["", ""], 3);
  addRow(sheet, ["Ivanov", "I."], 2);
  addRow(sheet, [], 1048576);
  assert.deepEqual(sheet.rows, [["Tulsov"], [], [], [], ["Ivanov", "I."], ["Ivanov", "I."]]);
  // Each row a cell of its own, its cells, and their characters.
  assert.equal(budget.cells, 2 + 3 + 2 * 3);
  assert.equal(budget.characters, 6 + 2 * 8);
  // A row beyond the largest sheet is not read.
  addRow(sheet, ["Orlova"], 1);
  assert.equal(sheet.rows.length, 6);
});

test("a repeated row past the budget makes the file too large", () => {
  const sheet = newSheet("Лист1", newBudget());
  assert.throws(() => addRow(sheet, new Array(16384).fill("x"), 1000),
    (error) => error.reason === "too large");
});

test("a cell's text is kept to the longest a cell may hold", () => {
  let text = "";
  for (let each = 0; each < 3; ++each) {
    text = addText(text, " ".repeat(20000));
  }
  assert.equal(text.length, cellCharacters);
});

test("columns by their letters, and the list's text", () => {
  const cases = [["A1", 0], ["Z9", 25], ["AA1", 26], ["XFD1", 16383], ["ABCD1", Infinity],
    ["1", -1], [undefined, -1]];
  for (const [reference, column] of cases) {
    assert.equal(columnOf(reference), column, reference);
  }
  assert.equal(sheetText([["Tulsov", "a\tb"], [], ['"q', "x\ny"]]),
    'Tulsov\t"a\tb"\n\n"""q"\t"x\ny"');
  // A cell of a lone carriage return is quoted too: unquoted, it ends a line.
  assert.equal(sheetText([["Tulsov", "a\rb"], ["Orlova"]]), 'Tulsov\t"a\rb"\nOrlova');
  assert.deepEqual(rowLines([["a"], ["b\r\nc", "d\re"], [], ["f"]], [0, 1, 2, 3]), [1, 2, 5, 6]);
});
