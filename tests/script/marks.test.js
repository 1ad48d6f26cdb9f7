// The word each student of a list is counted by, and the marks of the
// table's rows.
import assert from "node:assert/strict";
import { test } from "node:test";

import { cellsOf, markAll, markRows, tableReader, tableRows } from "../../web/script/marks.js";

// The module's row, as far as the marks see it: code page 866 lacks every
// letter outside ASCII but Cyrillic and №, the word is cut at 51
// characters, and the problems are the word's own.
function count(word) {
  const counted = Array.from(word).slice(0, 51).map((each) =>
    (each.codePointAt(0) < 0x80 || /[\u0400-\u04ff№]/.test(each) ? each : "?")).join("");
  return { counted, ranges: [counted, counted.length, counted.charAt(0)].map(String) };
}

// Each row of a list as [line, name, word counted, marks].
const table = (list) => tableRows(list, count).rows.map((cells) =>
  [Number(cells[0]), cells[1], cells[2], cells[6]]);

test("the word each student is counted by, and its marks", () => {
  const passport = "кириллица → латиница, как в\u00a0загранпаспорте";
  const capitals = "в\u00a0списке заглавными";
  const typographic = "знаки из Word (’,\u00a0–\u00a0и\u00a0т.\u00a0п.) заменены обычными";
  const mixed = (word) => "в\u00a0слове смешаны кириллица и\u00a0латиница: учтено как " + word;
  const cases = [
    ["Tulsov A.A.", "Tulsov", ""],
    // Capitals as a student types them, Cyrillic ones too.
    ["TULSOV", "Tulsov", capitals],
    ["ЩУКИН Иван", "ЩУКИН\u00a0→ Shchukin", passport + "; " + capitals],
    ["КУЛИЧ", "КУЛИЧ\u00a0→ Kulich", passport + "; " + capitals],
    ["A", "A", ""],
    // As far as the program reads it: 51 characters.
    ["B".repeat(60), "B" + "b".repeat(50), capitals],
    ["smirnov", "smirnov", "первая буква строчная"],
    ["Ёлкина", "Ёлкина\u00a0→ Elkina", passport],
    // The list's spelling shown; the mark says what the program counts.
    ["Müller", "Müller", "ü нет в\u00a0кодовой странице CP866: фамилия учтена как M?ller"],
    ["Müllerö", "Müllerö",
      "ü и\u00a0ö нет в\u00a0кодовой странице CP866: фамилия учтена как M?ller?"],
    // A question mark the list itself holds is none the program made.
    ["Tül?ov", "Tül?ov", "ü нет в\u00a0кодовой странице CP866: фамилия учтена как T?l?ov"],
    // A character beyond 16 bits is one character, as the program reads it.
    ["Müll\u{1d538}r", "Müll\u{1d538}r",
      "ü и\u00a0\u{1d538} нет в\u00a0кодовой странице CP866: фамилия учтена как M?ll?r"],
    // A combining mark no letter composes with is shown on its letter.
    ["Mu\u0331ller", "Mu\u0331ller",
      "u\u0331 нет в\u00a0кодовой странице CP866: фамилия учтена как Mu?ller"],
    // Letters outside the passport's table keep their mark (which this
    // module's stand-in counts as code page 866's).
    ["Әлиев", "Әлиев\u00a0→ Әliev", "кириллица → латиница, как в\u00a0загранпаспорте; " +
      "не\u00a0из A–Z: Ә"],
    // A letter of the other alphabet inside a word is read as the word's.
    ["\u0421hernov", "Chernov", mixed("Chernov")],
    ["C\u043e\u043a\u043e\u043b\u043e\u0432", "Соколов\u00a0→ Sokolov",
      mixed("Соколов") + "; кириллица → латиница, как в\u00a0загранпаспорте"],
    // A double surname with spaces around its hyphen is one.
    ["Петрова - Водкина Анна", "Петрова-Водкина\u00a0→ Petrova-Vodkina",
      "пробелы у\u00a0дефиса двойной фамилии убраны; кириллица → латиница, как " +
      "в\u00a0загранпаспорте"],
    // A bad byte of a UTF-8 file.
    ["Tul\ufffdov", "Tul\ufffdov", "в\u00a0строке испорченный символ (\ufffd): проверьте " +
      "фамилию по\u00a0файлу; \ufffd нет в\u00a0кодовой странице CP866: фамилия учтена как " +
      "Tul?ov"],
    ["Tulsov№", "Tulsov№", "не\u00a0из A–Z: №"],
    // A typographic dash or apostrophe counts as a keyboard's.
    ["Tulsov\u2014Ivanov", "Tulsov-Ivanov", typographic],
    ["O\u2019Neil", "O'Neil", typographic],
    // The surname before a comma or a semicolon in its cell.
    ['"Tulsov, Anton"', "Tulsov", ""],
    ['"Tulsov; Anton"', "Tulsov", ""],
    // A separator first: the word from the text that holds the name.
    ['",Ivanov"', "Ivanov", ""],
    ["\u00a0,Ivanov", "Ivanov", ""],
  ];
  for (const [line, word, marks] of cases) {
    assert.deepEqual(table(line).map((row) => row.slice(2)), [[word, marks]], line);
  }
});

test("a word of lookalike letters alone is read in the alphabet of the list's others", () => {
  // «Сосо» with a Latin o: Cyrillic in a Cyrillic list, Latin in a Latin one.
  const word = "\u0421o\u0441o";
  assert.deepEqual(table(`Иванов\nПетров\n${word}\n`)[2][2], "Сосо\u00a0→ Soso");
  assert.deepEqual(table(`Tulsov\nOrlova\n${word}\n`)[2][2], "Coco");
});

test("a word the module counts as none still fills its row's cells", () => {
  const none = () => ({ counted: "", ranges: [] });
  assert.deepEqual(tableRows("Tulsov", none).rows, [["1", "Tulsov", "", "", "", "", ""]]);
});

test("First Last under an English Name header counts the last word", () => {
  const english = "похоже, имя стоит перед фамилией: учтено последнее слово";
  assert.deepEqual(table("Name,Email\nJohn Smith,js@school.org\nSmith J.,s@school.org\n" +
    "Mary Ann Lee,m@school.org\n"), [
    [2, "John Smith", "Smith", english + "; те же задачи, что и\u00a0в\u00a0строке 3"],
    [3, "Smith J.", "Smith", "те же задачи, что и\u00a0в\u00a0строке 2"],
    [4, "Mary Ann Lee", "Lee", english],
  ]);
  // A Russian header's names are surname first.
  assert.deepEqual(table("ФИО;Почта\nИван Петров;p@school.ru\n").map((row) => row[2]),
    ["Иван\u00a0→ Ivan"]);
});

const row = (line, text, ranges, found = {}) => ({ line, text, ranges: ranges.split(" "), found });
const noted = (rows) => markRows(rows).map((each) => each.noted);

test("a line written twice names its other copy; the same problems name the other line", () => {
  assert.deepEqual(noted([
    row(1, "Tulsov", "1 2 3"),
    row(2, "Petrov", "4 5 6", { capitals: true }),
    row(3, "Tulsov", "1 2 3"),
    row(4, "Tulsov A.", "1 2 3"),
    row(5, "Tulsov", "1 2 3"),
  ]), [
    "повторяется в\u00a0строке 3; те же задачи, что и\u00a0в\u00a0строке 4",
    "в\u00a0списке заглавными",
    "повторяется в\u00a0строке 1; те же задачи, что и\u00a0в\u00a0строке 4",
    "те же задачи, что и\u00a0в\u00a0строке 1",
    "повторяется в\u00a0строке 1; те же задачи, что и\u00a0в\u00a0строке 4",
  ]);
  // Two copies and nothing else alike: the copy alone.
  assert.deepEqual(noted([row(2, "Kim", "1 2 3"), row(7, "Kim", "1 2 3")]),
    ["повторяется в\u00a0строке 7", "повторяется в\u00a0строке 2"]);
});

test("no mark holds the semicolon that joins them", () => {
  const rows = [row(1, "Tulsov", "1 2 3", { typographic: true, passport: true, latin: true,
    capitals: true, capital: true, english: true }), row(2, "Tulsov", "1 2 3"),
  row(3, "Tulsova", "1 2 3", { latin: true })];
  Object.assign(rows[0], { lost: ["ü", "é"], counted: "M?ll?r" });
  Object.assign(rows[2], { lost: [], other: ["№", "Ї"], counted: "Tulsova№" });
  const marked = markRows(rows);
  assert.deepEqual(marked.map((each) => each.marked.length), [8, 2, 2]);
  for (const each of marked) {
    assert.equal(each.noted.split("; ").length, each.marked.length, each.noted);
  }
});

test("a line that reads as an object's property is a line like any other", () => {
  assert.deepEqual(noted([row(1, "constructor", "1 2 3"), row(2, "__proto__", "4 5 6"),
    row(3, "toString", "7 8 9")]), ["", "", ""]);
});

test("the marks any row has, for the note under the table", () => {
  assert.deepEqual([...tableRows("Иванов\nTulsov\nTulsov", count).marks].sort(),
    ["passport", "twice"]);
  assert.deepEqual([...tableRows("Tulsov\nOrlova", count).marks], []);
});

test("a list read in parts: each row's own marks at once, the whole list's once it is read", () => {
  const list = "Tulsov\nIVANOV\nPetrov\nKim\nTulsov\nPetrov A.\nKim\nOrlova\nKim\n";
  const whole = tableRows(list, count).rows;
  for (const most of [1, 2, 4]) {
    const read = tableReader(list, count);
    const shown = [];
    while (!read.done) {
      shown.push(...read.read(most).map((each) => cellsOf(each)[6]));
    }
    // Read in parts, a row has the marks of its own text alone.
    assert.deepEqual(shown, ["", "в\u00a0списке заглавными", "", "", "", "", "", "", ""]);
    // The whole list's pass marks the rows it names, and no other, early
    // ones too, and they end as one read marks them.
    assert.deepEqual(markAll(read.rows), [0, 2, 3, 4, 5, 6, 8], String(most));
    assert.deepEqual(read.rows.map(cellsOf), whole);
  }
  assert.deepEqual(whole.map((cells) => cells[6]).filter((_, at) => at !== 1 && at !== 7), [
    "повторяется в\u00a0строке 5", "те же задачи, что и\u00a0в\u00a0строке 6",
    "повторяется в\u00a0строке 7", "повторяется в\u00a0строке 1",
    "те же задачи, что и\u00a0в\u00a0строке 3", "повторяется в\u00a0строке 4",
    "повторяется в\u00a0строке 4"]);
});

test("the first rows marked among themselves keep those marks once the rest is read", () => {
  // The first screen's marks are a part of the whole list's: the rest adds
  // to them and changes none.
  const list = "Tulsov\nTulsov\nKim\nOrlova\nKim\nOrlova A.\n";
  const read = tableReader(list, count);
  read.read(3);
  markAll(read.rows);
  const early = read.rows.map((each) => each.noted);
  read.read(Infinity);
  const changed = markAll(read.rows);
  assert.deepEqual(early, ["повторяется в\u00a0строке 2", "повторяется в\u00a0строке 1", ""]);
  assert.deepEqual(changed, [2, 3, 4, 5]);
  assert.deepEqual(read.rows.slice(0, 2).map((each) => each.noted), early.slice(0, 2));
});
