// What is to be said about a row of the table: the word each student is
// counted by, and the marks of the table.

import { fromCapitals } from "./keyboard.js";
import { hasCyrillic, passportSpelling } from "./passport.js";
import { firstThenLast, studentReader, surnameWord } from "./students.js";
import { traps } from "./traps.js";

// The characters of a word that the program counts as "?": those code page
// 866 lacks, which it reads as a question mark, a combining mark shown
// with the letter it sits on. `counted` is the word as the program counts
// it, cut where the program cuts it.
function lostCharacters(word, counted) {
  const typed = Array.from(word);
  const lost = Array.from(counted).map((each, at) => {
    if (each !== "?" || typed[at] === "?") {
      return "";
    }
    return /\p{M}/u.test(typed[at]) && at > 0 ? typed[at - 1] + typed[at] : typed[at];
  }).filter(Boolean);
  return Array.from(new Set(lost));
}

// The letters of one alphabet that look like the other's, Cyrillic to
// Latin; and back.
const latinLookalike = {
  "А": "A", "В": "B", "Е": "E", "К": "K", "М": "M", "Н": "H", "О": "O", "Р": "P", "С": "C",
  "Т": "T", "Х": "X", "У": "Y", "І": "I", "Ј": "J", "Ѕ": "S", "а": "a", "е": "e", "о": "o",
  "р": "p", "с": "c", "у": "y", "х": "x", "і": "i", "ј": "j", "ѕ": "s",
};
const cyrillicLookalike = Object.fromEntries(Object.entries(latinLookalike)
  .map(([cyrillic, latin]) => [latin, cyrillic]));

function isCyrillic(letter) {
  return /\p{Script=Cyrillic}/u.test(letter);
}

function isLatin(letter) {
  return /\p{Script=Latin}/u.test(letter);
}

// A word with letters of both alphabets («Сhernov» with a Cyrillic С,
// «Cоколов» with a Latin C) in the alphabet of its letters that have no
// lookalike; on a tie, in `prefer`'s ("latin" or "cyrillic"). A word of one
// alphabet is as it is.
export function oneAlphabet(word, prefer = "cyrillic") {
  const letters = Array.from(word);
  if (!letters.some(isCyrillic) || !letters.some(isLatin)) {
    return word;
  }
  const latin = letters.filter((each) => isLatin(each) && !cyrillicLookalike[each]).length;
  const cyrillic = letters.filter((each) => isCyrillic(each) && !latinLookalike[each]).length;
  const toLatin = latin > cyrillic || (latin === cyrillic && prefer === "latin");
  const table = toLatin ? latinLookalike : cyrillicLookalike;
  return letters.map((each) => table[each] || each).join("");
}

// Each mark of a row, in the order the table gives them. None holds a
// semicolon, which joins them.
export const marks = {
  typographic: () => "знаки из Word (’,\u00a0–\u00a0и\u00a0т.\u00a0п.) заменены обычными",
  joined: () => "пробелы у\u00a0дефиса двойной фамилии убраны",
  mixed: (row) => "в\u00a0слове смешаны кириллица и\u00a0латиница: учтено как " + row.unmixed,
  broken: () => "в\u00a0строке испорченный символ (\ufffd): проверьте фамилию по\u00a0файлу",
  passport: () => "кириллица → латиница, как в\u00a0загранпаспорте",
  latin: (row) => (row.lost.length > 0
    ? row.lost.join(" и\u00a0") + " нет в\u00a0кодовой странице CP866: фамилия учтена как " +
      row.counted
    : "не\u00a0из A–Z: " + row.other.join(", ")),
  capitals: () => "в\u00a0списке заглавными",
  capital: () => "первая буква строчная",
  english: () => "похоже, имя стоит перед фамилией: учтено последнее слово",
  twice: (row) => "повторяется в\u00a0строке " + row.twice,
  same: (row) => "те же задачи, что и\u00a0в\u00a0строке " + row.same,
};

// One student's row: the word counted (what a keyboard types for the
// surname, in one alphabet; a Cyrillic one by its passport spelling, one
// in capitals as a student types it), the problems and what is to be said
// about them. `count` is the module's row; `prefer`, the alphabet of most
// of the list's surnames so far, settles a word of lookalikes alone.
function tableRow(student, count, prefer) {
  const english = student.english && firstThenLast(student.surname);
  const { written, keyboard: typed, joined } = surnameWord(student.surname, english);
  const keyboard = oneAlphabet(typed, prefer);
  const passport = hasCyrillic(keyboard) ? passportSpelling(keyboard) : keyboard;
  const word = fromCapitals(passport);
  const counted = count(word);
  const found = {
    typographic: written !== typed && !joined,
    joined: Boolean(joined),
    mixed: keyboard !== typed,
    broken: student.text.includes("\ufffd"),
    passport: passport !== keyboard,
    capitals: word !== passport,
    capital: traps(word).capital,
    english,
  };
  // Not A–Z: what code page 866 lacks, and what it has (№, Ї). A word of
  // ASCII alone, as most are, has neither, and is cut where its characters
  // are its code units.
  const ascii = /^[\0-\x7f]*$/.test(word);
  const lost = ascii ? [] : lostCharacters(word, counted.counted);
  const other = ascii ? [] : Array.from(new Set(Array.from(counted.counted).filter((each) =>
    each.codePointAt(0) > 0x7f)));
  found.latin = lost.length > 0 || other.length > 0;
  // Three ranges, even for a word the module counts as none.
  const ranges = [0, 1, 2].map((at) => counted.ranges[at] || "");
  // The word as the list spells it, as far as the program reads it.
  const read = ascii ? word.slice(0, counted.counted.length)
    : Array.from(word).slice(0, Array.from(counted.counted).length).join("");
  // The arrow stays on the line of the word before it.
  return { line: student.line, name: student.name, text: student.text,
    shown: found.passport ? keyboard + "\u00a0\u2192 " + read : read, counted: counted.counted,
    lost, other, ranges, found, unmixed: keyboard };
}

function groupBy(rows, key) {
  const groups = new Map();
  for (const row of rows) {
    const name = key(row);
    if (!groups.has(name)) {
      groups.set(name, []);
    }
    groups.get(name).push(row);
  }
  return groups;
}

// The first row of a group other than `row`, whose line is not the row's
// own text: the group's first, else the first that differs from it (found
// once a group, so that a long list with many alike stays fast).
function sameProblems(group, row) {
  if (group[0].text !== row.text) {
    return group[0];
  }
  if (group.other === undefined) {
    group.other = group.find((each) => each.text !== group[0].text) || null;
  }
  return group.other;
}

const markNames = Object.keys(marks);

// A row's marks by their names, `marked`, and `noted`, their text: those
// its own text gives (`found`) and those of its lines `twice` and `same`.
function note(row) {
  const marked = [];
  for (const mark of markNames) {
    if (mark === "twice" ? row.twice > 0 : mark === "same" ? row.same > 0 : row.found[mark]) {
      marked.push(mark);
    }
  }
  row.marked = marked;
  row.noted = marked.length === 0 ? "" : marked.map((mark) => marks[mark](row)).join("; ");
}

// The marks of each row: a line written twice names the line of its other
// copy; two students with the same problems (one surname, or two that
// count alike) are told apart by the other's line. Each row gets `marked`,
// the names of its marks, and `noted`, their text.
export function markRows(rows) {
  const byText = groupBy(rows, (row) => row.text);
  const byRanges = groupBy(rows, (row) => row.ranges.join("\t"));
  for (const row of rows) {
    const copies = byText.get(row.text);
    row.twice = copies.length > 1 ? (copies[0] === row ? copies[1] : copies[0]).line : 0;
    const same = row.ranges[0] !== "" ? sameProblems(byRanges.get(row.ranges.join("\t")), row)
      : null;
    row.same = same ? same.line : 0;
    note(row);
  }
  return rows;
}

// The whole list's pass, once every row is read: the marks that need the
// other rows («повторяется», «те же задачи»), and the places of the rows
// whose marks it changed, shown earlier with those their own text gave.
export function markAll(rows) {
  const before = rows.map((row) => row.noted);
  markRows(rows);
  const changed = [];
  rows.forEach((row, at) => {
    if (row.noted !== before[at]) {
      changed.push(at);
    }
  });
  return changed;
}

// A row as the table's cells: the list's line, the name, the word counted,
// the problems, the marks.
export function cellsOf(row) {
  return [String(row.line), row.name, row.shown, ...row.ranges, row.noted];
}

// A list's table read a part at a time (see studentReader): `read(most)`
// counts the students of at most `most` more records and gives their rows,
// each marked by itself alone until `markAll`; `rows` and `left` hold
// what is read so far, `done` and `line` say how far. `count` gives a
// word's row: the word as the program counts it and the problems' ranges.
// `choice` is the teacher's column and start (see studentReader), and
// `choices` what the reader chose and could have.
export function tableReader(list, count, choice = {}) {
  const students = studentReader(list, choice);
  const read = { rows: [], left: [], done: students.done, line: 0, choices: students.choices };
  const alphabets = { latin: 0, cyrillic: 0 };
  read.read = (most) => {
    const part = students.read(most);
    const rows = part.rows.map((student) => {
      const row = tableRow(student, count,
        alphabets.latin > alphabets.cyrillic ? "latin" : "cyrillic");
      alphabets[hasCyrillic(row.unmixed) ? "cyrillic" : "latin"] += 1;
      return row;
    });
    for (const row of rows) {
      row.twice = 0;
      row.same = 0;
      note(row);
      read.rows.push(row);
    }
    for (const each of part.left) {
      read.left.push(each);
    }
    read.done = students.done;
    read.line = students.line;
    return rows;
  };
  return read;
}

// The names of the marks the rows have, for the note under the table.
export function marksUsed(rows) {
  const used = new Set();
  for (const row of rows) {
    for (const mark of row.marked) {
      used.add(mark);
    }
  }
  return used;
}

// The table of a list read whole: its rows as cells, the names of the
// marks any row has, and the lines left out.
export function tableRows(list, count) {
  const read = tableReader(list, count);
  read.read(Infinity);
  markAll(read.rows);
  return { left: read.left, marks: marksUsed(read.rows), rows: read.rows.map(cellsOf) };
}
