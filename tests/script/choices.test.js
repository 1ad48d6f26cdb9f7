// The controls' offers: each sheet with its rows and every sheet, every
// encoding in one order, the columns by letter and header, and nothing
// where there is nothing to choose.
import assert from "node:assert/strict";
import { test } from "node:test";

import { columnLetter, columnOptions, encodingNames, encodingOptions, rowsCount, sheetOptions,
  sheetValue } from "../../web/script/choices.js";

test("a count of rows in Russian", () => {
  for (const [count, text] of [[1, "1 строка"], [2, "2 строки"], [4, "4 строки"], [5, "5 строк"],
    [11, "11 строк"], [12, "12 строк"], [14, "14 строк"], [21, "21 строка"], [22, "22 строки"],
    [111, "111 строк"], [1001, "1\u00a0001 строка"], [100000, "100\u00a0000 строк"], [0, "0 строк"]]) {
    assert.equal(rowsCount(count), text.replace(" строк", "\u00a0строк"), String(count));
  }
});

test("each sheet with its rows, a hidden one said, and every sheet in turn", () => {
  assert.deepEqual(sheetOptions({ sheets: [{ name: "Группа 1", rows: 25, hidden: false },
    { name: "Служебный", rows: 3, hidden: true }], sheet: 0 }), [
    { value: "0", label: "Группа 1 (25\u00a0строк)" },
    { value: "1", label: "Служебный (скрытый, 3\u00a0строки)" },
    { value: "all", label: "все листы" }]);
  for (const none of [undefined, null, { sheets: [] }, { sheets: [{ name: "Лист1", rows: 5 }] }]) {
    assert.deepEqual(sheetOptions(none), []);
  }
  assert.equal(sheetValue("all"), "all");
  assert.equal(sheetValue("2"), 2);
});

test("every encoding, in one order whichever was chosen, and none for a workbook", () => {
  for (const chosen of ["CP866", "KOI8-R"]) {
    const offered = encodingOptions({ encodings: [{ name: chosen, score: 9 },
      { name: "Windows-1251", score: 2 }], encoding: chosen }).map((each) => each.value);
    assert.deepEqual(offered, encodingNames);
  }
  assert.deepEqual(encodingOptions({ encodings: [] }), []);
  assert.deepEqual(encodingOptions(undefined), []);
});

test("the columns by letter and header", () => {
  assert.deepEqual(["A", "B", "Z", "AA", "AZ", "BA", "XFD"].map((letter) => letter),
    [0, 1, 25, 26, 51, 52, 16383].map(columnLetter));
  assert.deepEqual(columnOptions({ columns: [{ index: 0, header: "№", names: false },
    { index: 1, header: "Фамилия", names: true }, { index: 2, header: "", names: true }] }), [
    { value: "0", label: "A: №" }, { value: "1", label: "B: Фамилия" }, { value: "2", label: "C" }]);
  assert.deepEqual(columnOptions({ columns: [{ index: 0, header: "ФИО", names: true }] }), []);
  assert.deepEqual(columnOptions(undefined), []);
});
