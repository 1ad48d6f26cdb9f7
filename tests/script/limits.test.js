// The file's budget: each limit spent up to itself and no further, one
// budget a file, and the page let go while a file is read.
import assert from "node:assert/strict";
import { test } from "node:test";

import { cells, characters, inflatedBytes, linesUpTo, newBudget, pause, rows, sheets, spend,
  taskMilliseconds } from "../../web/script/limits.js";

test("each limit is spent up to itself, and a file past it is too large", () => {
  for (const [limit, most] of [["inflatedBytes", inflatedBytes], ["cells", cells],
    ["characters", characters], ["sheets", sheets]]) {
    const budget = newBudget();
    spend(budget, limit, most - 1);
    spend(budget, limit, 1);
    assert.throws(() => spend(budget, limit, 1), (error) => error.reason === "too large", limit);
    // Another file's budget is its own.
    spend(newBudget(), limit, most);
  }
  const budget = newBudget();
  spend(budget, "rows", rows);
  assert.throws(() => spend(budget, "rows", 1), (error) => error.reason === "too many rows");
});

test("a text's lines are counted up to one past the most", () => {
  const cases = [["", 5, 0], ["a", 5, 1], ["a\n", 5, 1], ["a\r\nb", 5, 2], ["a\rb\r", 5, 2],
    ["a\n".repeat(100), 5, 6], ["\n\n", 5, 2]];
  for (const [text, most, count] of cases) {
    assert.equal(linesUpTo(text, most), count, JSON.stringify(text));
  }
});

test("the reading lets the page run its other tasks once it has held it long enough", async () => {
  const budget = newBudget();
  let other = false;
  setTimeout(() => {
    other = true;
  }, 0);
  await pause(budget);
  assert.equal(other, false, "no pause before the task's time is up");
  budget.since -= taskMilliseconds;
  await pause(budget);
  assert.equal(other, true);
  assert.ok(Date.now() - budget.since < taskMilliseconds);
});
