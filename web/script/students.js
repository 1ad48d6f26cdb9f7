// A list's rows as students: which column holds the surnames, which rows
// are no student (see headings.js), what comes before a name, and which
// word of it is the surname.

import { readRecords, records, separatorOf } from "./csv.js";
import { closingReason, headerKind, headingReason } from "./headings.js";
import { firstWord, keyboardText } from "./keyboard.js";
import { headerRecords } from "./limits.js";

// What may come before a name: space of any kind (a tab, a no-break space,
// an indent, a zero-width character, a byte order mark) and the separators
// of columns left empty.
const lead = /^[\s\u00ad\u200b-\u200d\u2060;,]+/;
// The ordinal of a numbered list: "1.", "2)", "10. ", "№ 3", "10 Tulsov".
const ordinal = /^(?:№\s*\d+\s*[.)]?|\d+\s*[.)]|\d+(?=\s+\D))/;

// A cell without what may come before the name: the space and separators
// before it, the ordinal of a numbered list and the space after that.
export function withoutOrdinal(cell) {
  return cell.replace(lead, "").replace(ordinal, "").replace(lead, "");
}

// Whether a name reads "First Last" (or "First Middle Last"), as a cell
// under an English «Name» header may.
export function firstThenLast(text) {
  return /^\p{Lu}[\p{L}'’-]*\p{Ll}(?:\s+\p{Lu}[\p{L}'’-]*\p{Ll}){1,2}$/u.test(text.trim());
}

// The surname's word of a name, as the list writes it and as a keyboard
// types it: the first word before a comma or a semicolon ("Ivanov, Ivan",
// "Tulsov; Anton"), or the last, for "First Last" under an English header.
export function surnameWord(text, last = false) {
  const pick = (part) => {
    if (!last) {
      return firstWord(part);
    }
    const words = part.split(/[\t\n\v\f\r ]+/).filter(Boolean);
    return words[words.length - 1] || "";
  };
  const before = text.split(/[,;]/)[0];
  return { written: pick(before), keyboard: pick(keyboardText(before)) };
}

// Whether a cell may hold a name: its surname's word has a letter and is
// no e-mail address.
function holdsName(cell) {
  const word = surnameWord(withoutOrdinal(cell)).keyboard;
  return /\p{L}/u.test(word) && !/.@.+\../.test(word);
}

// Whether a cell looks like a name, as a column of names mostly does: it
// may hold one, and its word has no digit (a number, a date, a class such
// as 10А or ИВТ-21).
function looksLikeName(cell) {
  return holdsName(cell) && !/\d/.test(surnameWord(withoutOrdinal(cell)).keyboard);
}

// The header among the first records that names the surname's column:
// that column, the header's record and the columns of the given names on
// either side of it; null for none.
function namedColumn(found) {
  for (let at = 0; at < Math.min(found.length, headerRecords); ++at) {
    const kinds = found[at].cells.map(headerKind);
    const column = kinds.findIndex((kind) => kind && kind.kind === "surname");
    if (column >= 0) {
      const names = [];
      kinds.forEach((kind, each) => {
        if (kind && kind.kind === "given") {
          names.push(each);
        }
      });
      return { column, header: at, names, english: kinds[column].english };
    }
  }
  return null;
}

// The column of the surnames in records of several cells: the one its
// header names, else the first that mostly holds names, with the columns
// of names that follow it.
function surnameColumn(found) {
  const named = namedColumn(found);
  if (named) {
    return named;
  }
  const width = found.reduce((widest, record) => Math.max(widest, record.cells.length), 0);
  const mostly = [];
  for (let each = 0; each < width; ++each) {
    let filled = 0;
    let names = 0;
    for (const record of found) {
      const cell = (record.cells[each] || "").trim();
      if (cell !== "") {
        ++filled;
        names += looksLikeName(cell) ? 1 : 0;
      }
    }
    mostly.push(filled > 0 && names * 2 > filled);
  }
  const chosen = Math.max(0, mostly.indexOf(true));
  const following = [];
  for (let next = chosen + 1; next < width && mostly[next] && following.length < 2; ++next) {
    following.push(next);
  }
  return { column: chosen, header: -1, names: following, english: false };
}

// Why a record is no student, or "": a header, a heading, a total or a
// signature, a title above the header, no name. `cell` is the surnames'.
function reasonLeft(record, at, columns, cell) {
  const filled = record.cells.filter((each) => each.trim() !== "");
  const heading = filled.length === 1 ? headingReason(filled[0].replace(lead, "")) : "";
  if (at === columns.header || headerKind(cell)) {
    return "заголовок";
  }
  return closingReason(filled) || heading || (at < columns.header ? "название списка" : "") ||
    (holdsName(cell) ? "" : "нет фамилии");
}

function endsLine(text) {
  return text.endsWith("\n") || text.endsWith("\r");
}

// How many lines from the top the list's shape is read from: its
// separator and its surnames' column, so that the first rows of a long list
// need not wait for the rest.
export const shapeLines = 100;

// The text of the first `count` lines.
function firstLines(text, count) {
  const ends = /\r\n|\r|\n/g;
  for (let each = 0; each < count; ++each) {
    if (!ends.exec(text)) {
      return text;
    }
  }
  return text.slice(0, ends.lastIndex);
}

// The shape of a list, from its first lines: its separator ("" for a list
// of one column) and its columns (see surnameColumn).
function shapeOf(text) {
  const start = firstLines(text, shapeLines);
  const separator = separatorOf(start);
  const found = records(start, separator || null);
  const columns = (separator ? surnameColumn(found) : namedColumn(found)) ||
    { column: 0, header: -1, names: [], english: false };
  return { separator, columns };
}

// A record as a student, or as a line left out with its reason; null for
// a line of separators and spaces alone (a row of empty cells). `at` is
// its place among the list's records.
function studentOf(record, at, columns) {
  if (record.cells.every((each) => each.replace(lead, "") === "")) {
    return null;
  }
  let column = columns.column;
  // A line shifted by a cell left empty still gives its student.
  if ((record.cells[column] || "").trim() === "") {
    column = record.cells.findIndex(holdsName);
  }
  const cell = column >= 0 ? withoutOrdinal(record.cells[column]).trim() : "";
  const reason = reasonLeft(record, at, columns, cell);
  if (reason) {
    return { left: { line: record.line, reason } };
  }
  const shift = column - columns.column;
  const shown = [column, ...columns.names.map((each) => each + shift)].sort((a, b) => a - b)
    .map((each) => (each === column ? cell : (record.cells[each] || "").trim()));
  return { row: { line: record.line, name: shown.filter(Boolean).join(" "), surname: cell,
    text: record.text.trim(), english: columns.english } };
}

// The students of a list's text read a part at a time, its shape taken
// from its first lines: `read(most)` reads at most `most` more records
// and gives their students as `students` does, `done` once the text is
// read, and `line`, the last line read so far.
export function studentReader(text) {
  const { separator, columns } = shapeOf(text);
  let next = { at: 0, line: 1 };
  let at = 0;
  const reader = { done: text.length === 0, line: 0 };
  reader.read = (most) => {
    const part = readRecords(text, separator || null, next, most);
    const result = { rows: [], left: [] };
    for (const record of part.found) {
      const found = studentOf(record, at++, columns);
      if (found && found.row) {
        result.rows.push(found.row);
      } else if (found) {
        result.left.push(found.left);
      }
    }
    next = part.next;
    reader.done = next.at >= text.length;
    reader.line = next.line - (reader.done && !endsLine(text) ? 0 : 1);
    return result;
  };
  return reader;
}

// How many lines a text has: a last one without its line end counts.
export function lineCount(text) {
  let count = 0;
  for (let at = 0; at < text.length; ++at) {
    const c = text.charCodeAt(at);
    if (c === 10 || (c === 13 && text.charCodeAt(at + 1) !== 10)) {
      ++count;
    }
  }
  return count + (text !== "" && !endsLine(text) ? 1 : 0);
}

// The students of a list's text: for each, the line it starts on, the name
// as the list has it, the text its surname is read from, the whole
// record's text and whether it stands under an English «Name» header; and
// the lines left out, each with the reason.
export function students(text) {
  return studentReader(text).read(Infinity);
}

// The sentence under the table that names the lines left out.
export function leftText(left) {
  return left.length === 0 ? "" : "Не вошли в\u00a0таблицу: " +
    left.map((each) => "строка " + each.line + "\u00a0— " + each.reason).join("; ") + ".";
}
