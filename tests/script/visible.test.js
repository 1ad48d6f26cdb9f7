// Which rows of a long table are put into the document: those in view and
// their spare rows, clamped to the table, and when the rows put in no
// longer cover the view.
import assert from "node:assert/strict";
import { test } from "node:test";

import { covers, edgeRows, rowWindow, spareRows } from "../../web/script/visible.js";

test("the rows in view and their spare rows, clamped to the table", () => {
  // count, height, top, view, spare: first, end
  for (const [given, expected] of [
    // The table's top at the view's top: its first screenful and the spare.
    [[1000, 20, 0, 400, 10], [0, 30]],
    // Below the view: none in view, only the spare rows at its start.
    [[1000, 20, 800, 400, 10], [0, 0]],
    // Scrolled to row 100 (at 2000 px above the view's top), and part of a row.
    [[1000, 20, -2000, 400, 10], [90, 130]],
    [[1000, 20, -2010, 400, 10], [90, 131]],
    // At the end: no row past the last.
    [[1000, 20, -19800, 400, 10], [980, 1000]],
    // Scrolled past the table.
    [[1000, 20, -30000, 400, 10], [1000, 1000]],
    // No height known yet (nothing laid out): the table's start.
    [[1000, 0, -5000, 400, 10], [0, 20]],
    [[5, 0, 0, 400, 10], [0, 5]],
  ]) {
    const { first, end } = rowWindow(...given);
    assert.deepEqual([first, end], expected, given.join(", "));
  }
  assert.deepEqual(rowWindow(10000, 20, 0, 400), { first: 0, end: 20 + spareRows });
});

test("the rows put in are put in again once the view nears their edge", () => {
  const put = { first: 100, end: 300 };
  for (const [inView, count, expected] of [
    [{ first: 150, end: 170 }, 1000, true],
    [{ first: 100 + edgeRows, end: 170 }, 1000, true],
    [{ first: 100 + edgeRows - 1, end: 170 }, 1000, false],
    [{ first: 200, end: 300 - edgeRows }, 1000, true],
    [{ first: 200, end: 300 - edgeRows + 1 }, 1000, false],
    // Far off, as after a jump to the end.
    [{ first: 900, end: 920 }, 1000, false],
    // The table ends where the rows put in end: no more rows to want.
    [{ first: 250, end: 300 }, 300, true],
  ]) {
    assert.equal(covers(put, inView, count), expected, JSON.stringify(inView));
  }
  // The table's start needs no rows before it.
  assert.equal(covers({ first: 0, end: 100 }, { first: 0, end: 20 }, 1000), true);
});
