// The marks on paper: each short, the lines of a repeat and of the same
// problems kept, none for a row with none.
import assert from "node:assert/strict";
import { test } from "node:test";

import { shortMarks } from "../../web/script/paper.js";

test("each mark short, in the row's order", () => {
  for (const [row, expected] of [
    [{ marked: [] }, ""],
    [{ marked: ["passport"] }, "лат."],
    [{ marked: ["typographic", "passport", "latin", "capitals", "capital", "english"] },
      "Word, лат., 866, загл., строч., имя"],
    [{ marked: ["passport", "twice", "same"], twice: 12, same: 104 },
      "лат., повт.\u00a012, =\u00a0104"],
    [{ marked: ["joined", "mixed", "broken"] }, "дефис, смеш., испорч."],
    // A mark that has no short form: its name.
    [{ marked: ["unknown"] }, "unknown"],
  ]) {
    assert.equal(shortMarks(row), expected, row.marked.join());
  }
});
