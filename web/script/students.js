// A list's rows as students: which column holds the surnames, which rows
// are no student (see headings.js), what comes before a name, and which
// word of it is the surname.

import { readRecords, records, separatorOf } from "./csv.js";
import { closingReason, headerKind, headingReason } from "./headings.js";
import { keyboardText } from "./keyboard.js";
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

// A word of initials alone: «Е.», «Е.М.», «J.».
const initials = /^(?:\p{Lu}\.){1,3}$/u;
// A double surname written with spaces around its hyphen or dash
// («Петрова - Водкина»), as its first two words.
const spacedHyphen = /^(\S*\p{L})[\t ]+[-\u2010-\u2014][\t ]+(?=\p{Lu})/u;

// The surname's word among a part's words: the first that is no initial
// («Е. М. Абрамович», as orders write it), or the last, for "First Last".
function pickWord(part, last) {
  const words = part.split(/[\t\n\v\f\r ]+/).filter(Boolean);
  if (last) {
    return words[words.length - 1] || "";
  }
  return words.find((word) => !initials.test(word)) || words[0] || "";
}

// The surname's word of a name, as the list writes it and as a keyboard
// types it: the first word before a comma or a semicolon ("Ivanov, Ivan",
// "Tulsov; Anton") that is no initial, or the last, for "First Last" under
// an English header; a double surname with spaces around its hyphen
// joined (`joined`).
export function surnameWord(text, last = false) {
  let before = text.split(/[,;]/)[0];
  const spaced = last ? null : spacedHyphen.exec(keyboardText(before).trimStart());
  if (spaced) {
    before = keyboardText(before).trimStart().replace(spacedHyphen, "$1-");
  }
  const found = { written: pickWord(before, last), keyboard: pickWord(keyboardText(before), last) };
  return spaced ? { ...found, joined: true } : found;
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

const noColumns = new Set();

// A cell's text as its column's cells are told apart: trimmed, in one case.
function valueOf(cell) {
  return (cell || "").trim().toLowerCase();
}

// What each column of records holds: how many cells have text, how many
// of them look like names, and whether they are a few values repeated (a
// form's account names, all «Аноним»; a column of classes, roles or
// sexes), which no column of names is.
function columnStats(found, width, hidden = noColumns) {
  const stats = [];
  for (let each = 0; each < width; ++each) {
    let filled = 0;
    let names = 0;
    const values = new Set();
    for (const record of found) {
      const cell = (record.cells[each] || "").trim();
      if (cell !== "") {
        ++filled;
        names += looksLikeName(cell) ? 1 : 0;
        values.add(valueOf(cell));
      }
    }
    const repeated = filled >= 3 && values.size * 3 <= filled;
    stats.push({ filled, repeated, names: filled > 0 && names * 2 > filled && !repeated });
  }
  // A hidden column holds no names while a visible one does.
  if (stats.some((each, column) => each.names && !hidden.has(column))) {
    hidden.forEach((column) => {
      if (stats[column]) {
        stats[column].names = false;
      }
    });
  }
  return stats;
}

// Whether a column's cells are mostly whole names, of two words or more,
// as a meeting's list gives them under «Имя».
function wholeNames(found, column) {
  const cells = found.map((record) => (record.cells[column] || "").trim()).filter(Boolean);
  const whole = cells.filter((cell) => looksLikeName(cell) && /\S\s+\S/.test(cell));
  return cells.length > 0 && whole.length * 2 > cells.length;
}

// How surely a header names the surnames: «Фамилия» and «ФИО» more than a
// bare «Name» or «Ученик».
function headerRank(kind) {
  return kind && kind.kind === "surname" ? (kind.surname ? 2 : 1) : 0;
}

// What each cell of a record names as a header (see headerKind), null
// for a record that names no surnames' column. A hidden column's header
// names nothing while a visible one names the surnames, and a hidden
// given name is no part of the names; a meeting's «Имя участника» over
// whole names is the names' column.
function headerKinds(record, below, hidden) {
  const kinds = record.cells.map(headerKind);
  const visible = kinds.some((kind, each) => kind && kind.kind === "surname" && !hidden.has(each));
  kinds.forEach((kind, each) => {
    if (kind && hidden.has(each) && (visible || kind.kind === "given")) {
      kinds[each] = null;
    }
  });
  if (!kinds.some((kind) => kind && kind.kind === "surname")) {
    const whole = kinds.findIndex((kind, each) => kind && kind.kind === "given" &&
      wholeNames(below, each));
    if (whole < 0) {
      return null;
    }
    kinds[whole] = { kind: "surname", english: false, surname: false };
  }
  return kinds;
}

// Whether a header's surname word is its column's value, repeated in the
// other records («Ученик» on every row of a column of roles).
function valueNotHeader(found, at, kinds) {
  const stats = columnStats(found, kinds.length);
  return kinds.some((kind, each) => kind && kind.kind === "surname" && stats[each].repeated &&
    found.some((record, other) => other !== at &&
      valueOf(record.cells[each]) === valueOf(found[at].cells[each])));
}

// Of the columns a header names, the one named most surely whose cells
// below are not all one value; the first of those that tie.
function surestColumn(kinds, stats) {
  const rank = (each) => headerRank(kinds[each]) * 2 + (stats[each].repeated ? 0 : 1);
  let column = -1;
  kinds.forEach((kind, each) => {
    if (headerRank(kind) > 0 && (column < 0 || rank(each) > rank(column))) {
      column = each;
    }
  });
  return column;
}

// The header among the first records that names the surname's column:
// that column, the header record's line and the columns of the given
// names on either side of it; null for none.
function namedColumn(found, hidden) {
  for (let at = 0; at < Math.min(found.length, headerRecords); ++at) {
    const below = found.slice(at + 1);
    const kinds = headerKinds(found[at], below, hidden);
    if (!kinds || valueNotHeader(found, at, kinds)) {
      continue;
    }
    const stats = columnStats(below, kinds.length, hidden);
    const column = surestColumn(kinds, stats);
    // A given name's column of one value repeated beside a column of whole
    // names (a form's «Имя» of account names) is no part of the names.
    const whole = wholeNames(below, column);
    const names = [];
    kinds.forEach((kind, each) => {
      if (kind && kind.kind === "given" && !(whole && stats[each].repeated)) {
        names.push(each);
      }
    });
    const role = kinds.findIndex((kind) => kind && kind.kind === "role");
    return { column, header: found[at].line, names, english: kinds[column].english, role,
      headers: found[at].cells };
  }
  return null;
}

// The columns that follow `column` and hold names too, two at most: a
// headerless given name and patronymic.
function followingNames(stats, column) {
  const following = [];
  for (let next = column + 1; next < stats.length && stats[next].names && following.length < 2;
    ++next) {
    following.push(next);
  }
  return following;
}

// The column of the surnames in records of several cells: the one its
// header names, else the first that holds names, with the columns of
// names that follow it. `chosen`, a column the records have, is taken
// instead.
function surnameColumn(found, chosen, hidden) {
  const width = found.reduce((widest, record) => Math.max(widest, record.cells.length), 0);
  const named = namedColumn(found, hidden);
  const stats = columnStats(named ? found.filter((record) => record.line > named.header) : found,
    width, hidden);
  let columns = named;
  if (!columns) {
    const column = Math.max(0, stats.findIndex((each) => each.names));
    columns = { column, header: 0, names: followingNames(stats, column), english: false, role: -1,
      headers: [] };
  }
  if (Number.isInteger(chosen) && chosen >= 0 && chosen < width && chosen !== columns.column) {
    columns = { ...columns, column: chosen, english: false,
      names: named ? columns.names.filter((each) => each !== chosen)
        : followingNames(stats, chosen) };
  }
  return { ...columns, stats, width };
}

// The columns a list could be read by, for the teacher to choose from:
// each one's header (or its first cell with text) and whether it holds
// names.
function columnChoices(found, columns) {
  const choices = [];
  for (let index = 0; index < columns.width; ++index) {
    const header = (columns.headers[index] || "").trim() ||
      ((found.find((record) => (record.cells[index] || "").trim() !== "") || { cells: [] })
        .cells[index] || "").trim();
    choices.push({ index, header, names: columns.stats[index].names });
  }
  return choices;
}

// The longest cell a name is read from: a longer one is a note or a
// paragraph pasted into the list.
export const nameCharacters = 200;

// A line a report's pages repeat, with its number alone changing:
// «Страница 3 из 10», «Page 2», «Лист 4», «- 5 -».
const pageLine = /^(?:(?:страница|стр|page|p|лист|sheet|с)\.?\s*\d+(?:\s*(?:из|of|\/)\s*\d+)?|[-\u2013\u2014]\s*\d+\s*[-\u2013\u2014]|\d+\s*(?:\/|из|of)\s*\d+)$/iu;

// A line's text with each number that stands alone as «#»: a page's
// number, never the digits of a word (Tulsov12, 10А).
function pageKey(text) {
  return text.replace(/(?<![\p{L}\d])\d+(?![\p{L}\d])/gu, "#");
}

// How many of a list's first lines its pages' headers and footers are
// found in: a printed page holds a few dozen lines, so each comes twice
// there, and a register of 100,000 lines is not read whole before its
// first rows show.
const pageShapeLines = 2000;

// The lines of one cell with text that a text repeats with only their
// numbers changing, as a page's header or footer does, by their text with
// each number as «#»: those of two or more spellings. An ordinal in front
// of a name is no part of it, so that two students of one name are no
// page.
function pageLines(text, separator) {
  const spellings = new Map();
  for (const line of text.split(/\r\n|\r|\n/)) {
    const cells = (separator ? line.split(separator) : [line]).filter((cell) => cell.trim());
    const trimmed = cells.length === 1 ? withoutOrdinal(cells[0]).trim() : "";
    const key = pageKey(trimmed);
    if (trimmed.length === 0 || trimmed.length > 100 || !key.includes("#")) {
      continue;
    }
    if (!spellings.has(key)) {
      spellings.set(key, new Set());
    }
    spellings.get(key).add(trimmed);
  }
  const found = new Set();
  for (const [key, spelt] of spellings) {
    if (spelt.size > 1) {
      found.add(key);
    }
  }
  return found;
}

// The words a row's role names when it is no student's: a meeting's
// organiser, a course's teacher, a guest.
const notStudent = new RegExp("^(организатор|организаторы|преподаватель|учитель|ведущий|" +
  "ведущая|куратор|гость|наблюдатель|администратор|модератор|владелец|соорганизатор|" +
  "organizer|organiser|co-organizer|presenter|host|co-host|teacher|instructor|guest|owner|" +
  "moderator|administrator|admin|observer)$", "iu");

// Words a line of text has and a name has not: the small words of a
// Russian sentence or title («О допуске к экзамену», «Средняя оценка по
// курсу»). Not English ones: a Latin list's names hold some (de, la, van),
// and its notes beside a name more.
const sentenceWords = /^(о|об|к|ко|по|в|во|на|для|из|от|с|со|за|при|и|или|не)$/u;

// Whether a cell reads as a sentence or a title, not a name: three words
// or more, one of them a small word of a sentence, or a colon at its end
// («Допустить к экзамену студентов группы ИСП-31:»).
function readsAsText(cell) {
  const words = cell.split(/\s+/).filter(Boolean);
  return (words.length >= 3 && words.some((word) => sentenceWords.test(word))) ||
    (words.length >= 2 && /:$/.test(cell));
}

// Why a record is no student, or "": above where the list starts, a header, a
// heading, a total or a signature, a page's header or footer, a title above
// the header, a role that is no student's, a sentence, a cell too long, no
// name. `cell` is the surnames'.
function reasonLeft(record, columns, cell, pages) {
  if (columns.hiddenLines.has(record.line)) {
    return "скрытая строка";
  }
  if (record.line < columns.start) {
    return "выше начала списка";
  }
  const filled = record.cells.filter((each) => each.trim() !== "");
  const alone = filled.length === 1 ? filled[0].replace(lead, "").trim() : "";
  if (record.line === columns.header || headerKind(cell)) {
    return "заголовок";
  }
  const role = columns.role >= 0 ? (record.cells[columns.role] || "").trim() : "";
  const closing = closingReason(filled);
  if (closing) {
    return closing;
  }
  const heading = alone ? headingReason(alone) : "";
  if (!heading && alone && (pageLine.test(withoutOrdinal(alone)) ||
      pages.has(pageKey(withoutOrdinal(alone))))) {
    return "колонтитул страницы";
  }
  return heading ||
    (record.line < columns.header ? "название списка" : "") ||
    (notStudent.test(role) ? "не студент (" + role + ")" : "") ||
    (cell.length > nameCharacters ? "ячейка длиннее " + nameCharacters + " знаков" : "") ||
    (readsAsText(cell) ? "текст, а не фамилия" : "") ||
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

// The first line of a list among its first records: its header's, else
// the first student's; 1 for a list with neither.
function firstLine(found, columns, pages) {
  if (columns.header > 0) {
    return columns.header;
  }
  const first = found.find((record) => {
    const student = studentOf(record, columns, pages);
    return student && student.row;
  });
  return first ? first.line : 1;
}

// The shape of a list, from its first lines (from the line it starts on,
// when chosen): its separator ("" for a list of one column), its columns
// (see surnameColumn), the line it starts on and the columns it could be
// read by; and, from the whole text, its pages' headers and footers.
function shapeOf(text, choice) {
  const chosenStart = Number.isInteger(choice.start) && choice.start > 1 ? choice.start : 0;
  const start = firstLines(text, Math.max(chosenStart - 1, 0) + shapeLines);
  const separator = separatorOf(start);
  const pages = pageLines(firstLines(text, pageShapeLines), separator);
  const found = records(start, separator || null).filter((record) => record.line >= chosenStart);
  const columns = surnameColumn(found, separator ? choice.column : 0,
    new Set(Array.isArray(choice.hiddenColumns) ? choice.hiddenColumns : []));
  if (!separator) {
    // A list of one column: a header names it, or none does.
    Object.assign(columns, { column: 0, names: [], role: -1 });
  }
  columns.start = chosenStart;
  columns.hiddenLines = new Set(Array.isArray(choice.hidden) ? choice.hidden : []);
  const choices = { columns: columnChoices(found, columns), column: columns.column,
    start: chosenStart || firstLine(found, columns, pages) };
  return { separator, columns, choices, pages };
}

// A record as a student, or as a line left out with its reason; null for
// a line of separators and spaces alone (a row of empty cells).
function studentOf(record, columns, pages) {
  if (record.cells.every((each) => each.replace(lead, "") === "")) {
    return null;
  }
  let column = columns.column;
  // A line shifted by a cell left empty still gives its student.
  if ((record.cells[column] || "").trim() === "") {
    column = record.cells.findIndex(holdsName);
  }
  const cell = column >= 0 ? withoutOrdinal(record.cells[column]).trim() : "";
  const reason = reasonLeft(record, columns, cell, pages);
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
// read, and `line`, the last line read so far. `choice` is the teacher's:
// `column`, the index of the surnames' column, and `start`, the line the
// list starts on; and the file's: `hidden`, the lines of rows its sheet
// hides (see readFile), left out as such, and `hiddenColumns`, the columns
// it hides, which hold no names while a visible one does; `choices` says what was chosen and what could be (see
// shapeOf). A column the text lacks is chosen afresh. The text's letters
// are composed first (a «й» written as «и» and its breve is one letter).
export function studentReader(text, choice = {}) {
  const list = text.normalize("NFC");
  const { separator, columns, choices, pages } = shapeOf(list, choice || {});
  let next = { at: 0, line: 1 };
  const reader = { done: list.length === 0, line: 0, choices };
  reader.read = (most) => {
    const part = readRecords(list, separator || null, next, most);
    const result = { rows: [], left: [] };
    for (const record of part.found) {
      const found = studentOf(record, columns, pages);
      if (found && found.row) {
        result.rows.push(found.row);
      } else if (found) {
        result.left.push(found.left);
      }
    }
    next = part.next;
    reader.done = next.at >= list.length;
    reader.line = next.line - (reader.done && !endsLine(list) ? 0 : 1);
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
// record's text and whether it stands under an English «Name» header; the
// lines left out, each with the reason; and the choices made (see
// studentReader).
export function students(text, choice = {}) {
  const reader = studentReader(text, choice);
  return { ...reader.read(Infinity), choices: reader.choices };
}

// The sentence under the table that names the lines left out.
export function leftText(left) {
  return left.length === 0 ? "" : "Не вошли в\u00a0таблицу: " +
    left.map((each) => "строка " + each.line + "\u00a0— " + each.reason).join("; ") + ".";
}
