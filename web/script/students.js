// A list's rows as students: which column holds the surnames, which rows
// are headers, titles or no student, and what comes before a name.

import { records, separatorOf } from "./csv.js";
import { firstWord, keyboardText } from "./keyboard.js";
import { headerRecords } from "./limits.js";

// The headers that name the surname's column, as a cell reads in lower case
// without its punctuation and spaces.
const surnameHeaders = ["фамилия", "фио", "фамилияимя", "фамилияимяотчество", "ученик",
  "ученица", "студент", "студентка", "обучающийся", "surname", "lastname", "familyname",
  "name", "fullname", "student"];
const nameHeaders = ["имя", "отчество", "имяотчество", "инициалы", "firstname", "givenname",
  "middlename", "patronymic", "initials"];
const englishName = ["name", "fullname", "student"];

function headerWord(cell) {
  return cell.toLowerCase().replace(/ё/g, "е").replace(/[^a-zа-я]/g, "");
}

// The titles a list may have above its header or its names.
function looksLikeTitle(cell) {
  return /^(список|группа|класс|ведомость|журнал|list|group|class)(\s|$)/i.test(cell.trim());
}

// A line of a one-column list without what may come before the name: a
// separator of a column left empty, and the ordinal of a numbered list
// ("1.", "2)", "10. ", "№ 3").
export function withoutOrdinal(cell) {
  // Only the ASCII spaces, which the program passes over too: a no-break
  // space is for the typographic rule to see.
  return cell.replace(/^[\t\n\v\f\r ;,]*(?:(?:№ *\d+ *[.)]?|\d+ *[.)]|\d+(?= +\D))[\t ]*)?/, "");
}

// Whether a cell may hold a name: its first word has a letter and is no
// e-mail address.
function holdsName(cell) {
  const word = firstWord(keyboardText(withoutOrdinal(cell)));
  return /\p{L}/u.test(word) && !/.@.+\../.test(word);
}

// Whether a cell looks like a name, as a column of names mostly does: it
// may hold one, and its first word has no digit (a number, a date, a class
// such as 10А or ИВТ-21).
function looksLikeName(cell) {
  return holdsName(cell) && !/\d/.test(firstWord(keyboardText(withoutOrdinal(cell))));
}

// The header among the first records that names the surname's column:
// that column, the header's record and the columns of the given names that
// follow it; null for none.
function namedColumn(found) {
  for (let at = 0; at < Math.min(found.length, headerRecords); ++at) {
    const words = found[at].cells.map(headerWord);
    const header = surnameHeaders.find((each) => words.includes(each));
    if (header !== undefined) {
      const column = words.indexOf(header);
      const names = [];
      words.forEach((word, each) => {
        if (each > column && nameHeaders.includes(word)) {
          names.push(each);
        }
      });
      return { column, header: at, names, english: englishName.includes(header) };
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

// The students of a list's text: for each, the line it starts on, the name
// as the list has it, the surname cell, the whole record's text and whether
// it stands under an English «Name» header; and the lines left out, each
// with the reason.
export function students(text) {
  const separator = separatorOf(text);
  const found = records(text, separator || null);
  const result = { rows: [], left: [] };
  if (found.length === 0) {
    return result;
  }
  const columns = separator ? surnameColumn(found) : { column: 0, header: -1, names: [] };
  let named = false;
  found.forEach((record, at) => {
    let column = columns.column;
    // A line shifted by a cell left empty still gives its student.
    if ((record.cells[column] || "").trim() === "") {
      column = record.cells.findIndex(holdsName);
    }
    let cell = column >= 0 ? record.cells[column] : "";
    if (!separator) {
      cell = withoutOrdinal(cell);
    }
    let reason = "";
    const word = headerWord(cell);
    if (at === columns.header || surnameHeaders.includes(word) || nameHeaders.includes(word)) {
      reason = "заголовок";
    } else if (at < columns.header || (!named && looksLikeTitle(cell))) {
      reason = "название списка";
    } else if (!holdsName(cell)) {
      reason = "нет фамилии";
    }
    if (reason) {
      result.left.push({ line: record.line, reason });
      return;
    }
    named = true;
    const name = [cell.trim()].concat(columns.names.map((each) =>
      (record.cells[each + column - columns.column] || "").trim())).filter(Boolean).join(" ");
    result.rows.push({ line: record.line, name, surname: cell, text: record.text.trim(),
      english: columns.english });
  });
  return result;
}
