// A list's rows as students: which column holds the surnames, which rows
// are no student (see headings.js), what comes before a name, and which
// word of it is the surname.

import { records, separatorOf } from "./csv.js";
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

// The students of a list's text: for each, the line it starts on, the name
// as the list has it, the text its surname is read from, the whole
// record's text and whether it stands under an English «Name» header; and
// the lines left out, each with the reason.
export function students(text) {
  const separator = separatorOf(text);
  const found = records(text, separator || null);
  const result = { rows: [], left: [] };
  if (found.length === 0) {
    return result;
  }
  const columns = (separator ? surnameColumn(found) : namedColumn(found)) ||
    { column: 0, header: -1, names: [], english: false };
  found.forEach((record, at) => {
    // A line of separators and spaces alone is a row of empty cells.
    if (record.cells.every((each) => each.replace(lead, "") === "")) {
      return;
    }
    let column = columns.column;
    // A line shifted by a cell left empty still gives its student.
    if ((record.cells[column] || "").trim() === "") {
      column = record.cells.findIndex(holdsName);
    }
    const cell = column >= 0 ? withoutOrdinal(record.cells[column]).trim() : "";
    const reason = reasonLeft(record, at, columns, cell);
    if (reason) {
      result.left.push({ line: record.line, reason });
      return;
    }
    const shift = column - columns.column;
    const shown = [column, ...columns.names.map((each) => each + shift)].sort((a, b) => a - b)
      .map((each) => (each === column ? cell : (record.cells[each] || "").trim()));
    result.rows.push({ line: record.line, name: shown.filter(Boolean).join(" "), surname: cell,
      text: record.text.trim(), english: columns.english });
  });
  return result;
}

// The sentence under the table that names the lines left out.
export function leftText(left) {
  return left.length === 0 ? "" : "Не вошли в\u00a0таблицу: " +
    left.map((each) => "строка " + each.line + "\u00a0— " + each.reason).join("; ") + ".";
}
