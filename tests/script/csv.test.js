// RFC 4180 records and the separator of a list.
import assert from "node:assert/strict";
import { test } from "node:test";

import { readRecords, records, separatorOf } from "../../web/script/csv.js";

const cells = (text, separator) => records(text, separator).map((record) => record.cells);

test("quoted fields, doubled quotes and line breaks within quotes", () => {
  const cases = [
    ["a;b\r\nc;d", ";", [["a", "b"], ["c", "d"]]],
    ['"Ivanov; Ivan";x', ";", [["Ivanov; Ivan", "x"]]],
    ['"say ""hi""",x', ",", [['say "hi"', "x"]]],
    ['"two\nlines"\tx\ny', "\t", [["two\nlines", "x"], ["y"]]],
    // A lone quote, never closed, is a character of its cell, and the
    // lines after it are lines.
    ['"Ivanov\nPetrov\nSidorov', null, [['"Ivanov'], ["Petrov"], ["Sidorov"]]],
    ['"Иванов;И.\nПетров;П.\nСидоров;С.', ";", [['"Иванов', "И."], ["Петров", "П."],
      ["Сидоров", "С."]]],
    // So is one whose next quote, lines below, closes no field.
    ['"Иванов\nПетров\nO"Brien', null, [['"Иванов'], ["Петров"], ['O"Brien']]],
    ['"Иванов;И.\nПетров;П.\n"Сидоров";С.', ";", [['"Иванов', "И."], ["Петров", "П."],
      ["Сидоров", "С."]]],
    // What follows a closing quote stays in the cell.
    ['"Ivanov" jr;x', ";", [["Ivanov jr", "x"]]],
    // CR alone ends a line too; lines of empty cells are left out.
    ["a\r;\r\rb", ";", [["a"], ["b"]]],
  ];
  for (const [text, separator, expected] of cases) {
    assert.deepEqual(cells(text, separator), expected, JSON.stringify(text));
  }
});

test("every line end, and none after the last line", () => {
  for (const end of ["\n", "\r\n", "\r"]) {
    for (const last of ["", end]) {
      const text = ["Tulsov;A.", "", "Orlova;B.", '"Kim', 'Li";C.'].join(end) + last;
      assert.deepEqual(records(text, ";").map((record) => [record.line, record.cells]),
        [[1, ["Tulsov", "A."]], [3, ["Orlova", "B."]], [4, ["Kim" + end + "Li", "C."]]],
        JSON.stringify(text));
    }
  }
});

test("each record's first line and text as written", () => {
  const found = records('Ivanov\n"Petrov\nPetr"\n\nSidorov', null);
  assert.deepEqual(found.map((record) => [record.line, record.text]),
    [[1, "Ivanov"], [2, '"Petrov\nPetr"'], [5, "Sidorov"]]);
});

test("the separator splits more than half of the lines, tab before ; before ,", () => {
  const cases = [
    ["Ivanov\nPetrov\nSidorov", ""],
    ["Ivanov;Ivan\nPetrov;Petr\nSidorov", ";"],
    // Half of the lines is not more than half.
    ["Ivanov;Ivan\nPetrov\nSidorov;Sidor\nKozlov", ""],
    ["Ivanov,Ivan\nPetrov,Petr", ","],
    // On a tie the one tried first.
    ["Ivanov;Ivan,I.\nPetrov;Petr,P.", ";"],
    ["Ivanov\tIvan;I.\nPetrov\tPetr;P.", "\t"],
    // The one that splits the most lines.
    ["a,b;c\nd;e\nf;g", ";"],
  ];
  for (const [text, separator] of cases) {
    assert.equal(separatorOf(text), separator, JSON.stringify(text));
  }
});

test("a text read a few records at a time gives the records of one read", () => {
  const texts = [
    ['Tulsov;A.\r\n"Kim\r\nLi";B.\r\n\r\n;;\r\nOrlova;"say ""hi"""\r\nLast', ";"],
    ['"Иванов\nПетров\nO"Brien\n\n"two\rlines"\rend\r', null],
    ["a\tb\n\n\nc", "\t"],
  ];
  for (const [text, separator] of texts) {
    const whole = records(text, separator);
    for (const most of [1, 2, 3]) {
      const found = [];
      let next = { at: 0, line: 1 };
      for (let parts = 0; next.at < text.length; ++parts) {
        assert.ok(parts < text.length, "no progress");
        const part = readRecords(text, separator, next, most);
        found.push(...part.found);
        next = part.next;
      }
      assert.deepEqual(found, whole, JSON.stringify([text, most]));
    }
  }
});
