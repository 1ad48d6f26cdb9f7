// The teacher's table: each student's row counted by the module, its first
// rows shown at once and the rest read in the background, and copied,
// saved and printed.

import { taskMilliseconds } from "./limits.js";
import { cellsOf, markAll, marksUsed, tableReader } from "./marks.js";
import { columnOptions, grouped } from "./choices.js";
import { shortMarks } from "./paper.js";
import { leftText, lineCount, studentReader } from "./students.js";
import { covers, rowWindow, wholeRows } from "./visible.js";

const byId = (id) => document.getElementById(id);

let table = []; // the rows of the table on screen

// The module's calls the table counts with (see bridge.js), handed by the
// script that started it.
let bridge = { ready: () => false, row: null };

export function useBridge(given) {
  bridge = given;
}

// A cell that a spreadsheet could take for a formula is kept as text.
function asText(cell) {
  return /^[=+\-@]/.test(cell) ? "'" + cell : cell;
}

// A cell as a spreadsheet reads it back: quoted, its quotes doubled, when
// it begins with a quote or holds a separator or a line break.
function quoted(cell, special) {
  const text = asText(cell);
  return special.test(text) || text.charAt(0) === '"' ? '"' + text.replace(/"/g, '""') + '"' : text;
}

export function tsvCell(cell) {
  return quoted(cell, /[\t\r\n]/);
}

export function csvCell(cell) {
  return quoted(cell, /[;,"\r\n]/);
}

const head = ["Строка списка", "ФИО в списке", "Фамилия для расчёта", "Раздел 1", "Раздел 2",
  "Раздел 4", "Замечания"];

// The table with its head, each row's cells as `cell` writes them, joined
// by `between` and ended by `end`: as copied and as saved.
export function tableText(rows, cell, between, end) {
  return [head, ...rows].map((cells) => cells.map(cell).join(between) + end).join("");
}

// A long list is read in parts. Its first screenful of rows is read,
// counted and shown at once, in the task of the paste or the file; the rest
// is read a part at a time, each part a task of its own (so that the page
// answers a key or a click between them), and goes into the table once the
// last is read and the marks that need the whole list are known. Printing,
// copying and saving read what is left at once. The rows are kept as data;
// the document holds a short table whole and of a long one only the rows
// near the view (visible.js), put in again as it scrolls.
const firstScreen = 50;
const recordsAtOnce = 500;

let reading = null; // the list being read: its table so far and its rows made

let shownRows = []; // the rows the table shows: the whole table, or a list's first rows
let put = { first: 0, end: 0 }; // which of them are in the document
let elements = new Map(); // their rows' elements, by their places, to keep as they scroll
let rowHeight = 0; // a long table's row on screen, in pixels, once laid out
let printing = false; // the rows put in for paper, not for the view

function rowElement(row, at) {
  const line = document.createElement("tr");
  cellsOf(row).forEach((cell, place) => {
    line.appendChild(document.createElement(place === 1 ? "th" : "td")).textContent = cell;
  });
  // Its button that leaves it out, named for the ear, a cross to the eye
  // (the style's), so that the cell's text stays its line's number.
  const out = line.firstChild.appendChild(document.createElement("button"));
  out.type = "button";
  out.className = "out";
  out.dataset.line = row.line;
  out.setAttribute("aria-label", "Убрать строку " + row.line + " из\u00a0таблицы");
  line.firstChild.nextSibling.scope = "row";
  line.setAttribute("aria-rowindex", at + 2);
  line.lastChild.dataset.short = shortMarks(row);
  return marked(line, row);
}

// A row's element with its marks as they are now: the whole list's pass
// may have given it more since it was made.
function marked(line, row) {
  if (line.lastChild.textContent !== row.noted) {
    line.lastChild.textContent = row.noted;
    line.lastChild.dataset.short = shortMarks(row);
  }
  line.className = row.noted ? "marked" : "";
  return line;
}

// The room of the rows of a long table that are not in the document,
// before and after those that are; out of the document when there are
// none.
const spacers = [0, 1].map(() => {
  const line = document.createElement("tr");
  line.className = "spacer";
  line.setAttribute("aria-hidden", "true");
  line.appendChild(document.createElement("td")).colSpan = head.length;
  return line;
});

function placeSpacer(line, rows, body, first) {
  if (rows === 0) {
    line.remove();
    return;
  }
  line.firstChild.style.height = rows * rowHeight + "px";
  if (first ? body.firstChild !== line : body.lastChild !== line) {
    body[first ? "prepend" : "append"](line);
  }
}

// The rows to put into the document: a short table's all, a long one's
// near the view; null when those in the document still cover the view.
function wanted(again) {
  const count = shownRows.length;
  if (count <= wholeRows || printing) {
    return { first: 0, end: Math.min(count, wholeRows) };
  }
  const top = byId("rows").getBoundingClientRect().top;
  if (!again && covers(put, rowWindow(count, rowHeight, top, innerHeight, 0), count)) {
    return null;
  }
  return rowWindow(count, rowHeight, top, innerHeight);
}

// Puts into the document the rows that the view (or paper) needs. The
// elements of those already in stay where they are, untouched, so that
// one that has the keyboard's focus keeps it; `again` puts them in even
// where the rows in still cover the view (the rows or their marks
// changed).
function paint(again = true) {
  const range = wanted(again);
  if (!range) {
    return;
  }
  const long = shownRows.length > wholeRows && !printing;
  const body = byId("rows");
  for (const [at, line] of elements) {
    if (at < range.first || at >= range.end) {
      line.remove();
      elements.delete(at);
    }
  }
  // From the last row wanted to the first, each put in before the next.
  let next = long ? spacers[1].parentNode && spacers[1] : null;
  for (let at = range.end - 1; at >= range.first; --at) {
    let line = elements.get(at);
    if (line) {
      marked(line, shownRows[at]);
    } else {
      line = rowElement(shownRows[at], at);
      body.insertBefore(line, next);
      elements.set(at, line);
    }
    next = line;
  }
  put = range;
  body.classList.toggle("long", long);
  placeSpacer(spacers[0], long ? range.first : 0, body, true);
  placeSpacer(spacers[1], long ? shownRows.length - range.end : 0, body, false);
  if (long) {
    byId("table").setAttribute("aria-rowcount", shownRows.length + 1);
    measure(elements.get(range.first), elements.get(range.end - 1), range.end - range.first);
  } else {
    byId("table").removeAttribute("aria-rowcount");
  }
}

// A long table's rows are of one line each (see the style): their height,
// once laid out, places the rest. A new height puts the rows in again,
// once however the next measure comes out.
let measuring = false;

function measure(first, last, count) {
  if (!first || measuring) {
    return;
  }
  const height = (last.getBoundingClientRect().bottom - first.getBoundingClientRect().top) / count;
  if (height > 0 && Math.abs(height - rowHeight) > 0.5) {
    rowHeight = height;
    measuring = true;
    paint();
    measuring = false;
  }
}

// The rows a table shows, from the first; `kept` keeps the elements of
// those already shown, the same list's first rows.
function showRows(rows, kept = false) {
  shownRows = rows;
  if (!kept) {
    byId("rows").textContent = "";
    elements = new Map();
    put = { first: 0, end: 0 };
  }
  paint();
}

// The view scrolled or resized, or the teacher's part opened: the rows
// near it put in, where they are not already.
export function follow() {
  if (shownRows.length > wholeRows) {
    paint(false);
  }
}

export function resized() {
  if (shownRows.length > wholeRows) {
    rowHeight = 0;
    paint();
  }
}

function readMore() {
  const until = performance.now() + taskMilliseconds;
  do {
    reading.table.read(recordsAtOnce);
  } while (!reading.table.done && performance.now() < until);
  if (reading.table.done) {
    // The whole list's marks, a pass over every row, in a task of their
    // own, and the table shown in the next.
    reading.timer = setTimeout(() => {
      markAll(reading.table.rows);
      reading.timer = setTimeout(() => finish(true), 0);
    }, 0);
    return;
  }
  progress();
  reading.timer = setTimeout(readMore, 0);
}

// How far the list is read, in the status, unless a sentence stands there.
function progress() {
  if (reading.lines === 0) {
    reading.lines = lineCount(reading.text);
  }
  if (!reading.said) {
    byId("table-status").textContent = "Читаю строку " + grouped(reading.table.line) + " из " +
      grouped(reading.lines) + "\u2026";
  }
}

// The list read to its end: its rows marked again where the whole list
// changes their marks (unless `markedAll` already), all of them shown, and
// the length told once (or the sentence said meanwhile of a file refused).
function finish(markedAll = false) {
  const { table: read, note, said } = reading;
  reading = null;
  listRows = read.rows;
  listLeft = read.left;
  table = listRows.filter((row) => !removed.has(row.line));
  if (!markedAll || table.length < listRows.length) {
    markAll(table);
  }
  showWhole(note, said, true);
}

// The whole table shown, with its marks' note, the lines left out and its
// length (or `said` in its place); `kept` keeps the elements of the rows
// already shown, the same list's first rows.
function showWhole(note, said, kept) {
  showRows(table, kept);
  showNote(marksUsed(table));
  showLeft();
  showPrintNote();
  const status = byId("table-status");
  status.removeAttribute("aria-busy");
  if (table.length === 0) {
    showBox(false);
    status.textContent = said || (listText().trim() ? "В\u00a0списке нет ни одной фамилии." : "");
    return;
  }
  showBox(true);
  status.textContent = said || "Строк в\u00a0таблице: " + grouped(table.length) + "." +
    (note ? " " + note : "");
}

// The lines the teacher left out of the table, by their numbers, each
// brought back from the list under it; kept while the same list is read
// again by another column or start, and dropped for a new list.
let removed = new Set();
let listRows = []; // the whole list's rows, those left out too
let listLeft = []; // the lines the reader left out

export function leaveOut(line, out) {
  if (reading?.waiting) {
    return;
  }
  fillAll();
  const at = table.findIndex((row) => row.line === line);
  removed[out ? "add" : "delete"](line);
  table = listRows.filter((row) => !removed.has(row.line));
  markAll(table);
  showWhole(shownNote, "", false);
  // The keyboard's place: the row after the one left out, else the table.
  const next = out && elements.get(Math.min(at, table.length - 1));
  (next ? next.querySelector("button") : byId("table-box")).focus();
}

function stopReading() {
  if (reading) {
    clearTimeout(reading.timer);
    reading = null;
  }
}

// A sentence for the status in place of the table's length: a file
// refused while the list field's table is still read, which goes on.
export function say(sentence) {
  if (reading && !reading.waiting) {
    reading.said = sentence;
  }
  byId("table-status").textContent = sentence;
}

// The rest of the list read at once: for printing, copying and saving. A
// file still being read has no rest yet.
export function fillAll() {
  if (reading && !reading.waiting) {
    clearTimeout(reading.timer);
    if (!reading.table.done) {
      reading.table.read(Infinity);
    }
    finish();
  }
}

// A long table on paper: its first rows, as many as a short table has,
// and a sentence that says so and where the rest is. For paper, those rows
// are put in; after it, the rows near the view again.
function showPrintNote() {
  const note = byId("print-note");
  note.hidden = table.length <= wholeRows;
  note.textContent = note.hidden ? "" : "Напечатаны первые " + grouped(wholeRows) + " строк из " +
    grouped(table.length) + ". Вся таблица\u00a0— в\u00a0файле CSV (кнопка «Сохранить в\u00a0CSV»).";
}

export function forPaper(paper) {
  if (printing !== paper) {
    printing = paper;
    paint();
  }
}

// What printing prints: the table, with the teacher's part open and a
// table in it (not the first rows of a file still being read); the
// student's view otherwise.
export function choosePrint() {
  document.documentElement.classList.toggle("print-table",
    byId("teacher").open && !byId("table").hidden && !(reading && reading.waiting));
}

// The note under the table: its explanation of each mark a row has.
function showNote(used) {
  byId("marks-note").hidden = used.size === 0;
  for (const item of byId("marks-note").querySelectorAll("[data-mark]")) {
    item.hidden = !used.has(item.dataset.mark);
  }
}

function showBox(shown) {
  for (const id of ["table-box", "table-actions", "table"]) {
    byId(id).hidden = !shown;
  }
  choosePrint();
}

// The lines left out: the reader's, and the teacher's, each of these with
// its button to bring it back.
function showLeft(left = listLeft) {
  const out = listRows.filter((row) => removed.has(row.line));
  const all = [...left, ...out.map((row) => ({ line: row.line, reason: "убрана из\u00a0таблицы" }))]
    .sort((a, b) => a.line - b.line);
  const shown = byId("left");
  shown.hidden = all.length === 0;
  shown.textContent = leftText(all);
  for (const row of out) {
    const back = shown.appendChild(document.createElement("button"));
    back.type = "button";
    back.dataset.line = row.line;
    back.textContent = "Вернуть строку " + row.line;
  }
}

// Reads the first screenful of a list's rows, or as many as `count`.
function readFirst(read, count = firstScreen) {
  while (read.rows.length < count && !read.done) {
    read.read(count - read.rows.length);
  }
}

// A control above the table: its options, the one chosen, and its line
// shown only when there is a choice; the controls' box, when any is.
export function offer(id, options, value) {
  const control = byId(id);
  control.replaceChildren(...options.map((each) => new Option(each.label, each.value)));
  control.value = String(value);
  showChoice(id, options.length > 0);
}

function showChoice(id, shown) {
  byId(id).parentElement.hidden = !shown;
  byId("choices").hidden = [...byId("choices").querySelectorAll("p")].every((line) => line.hidden);
}

// The teacher's choice of the surnames' column and of the line the list
// starts on, kept while the same list is read again (another sheet or
// encoding of its file); a choice that no longer applies is made afresh
// by the reader. A new list starts afresh.
let choice = {};
let shownNote = "";

export function choose(change) {
  Object.assign(choice, change);
  showTable(shownNote);
}

export function startAfresh(keepChoice = false) {
  choice = keepChoice ? choice : {};
  removed = new Set();
}

// The rows and the columns the list's file hides (see readFile), left out
// as such; none once the list is edited and no longer the file's.
export function fileHides(hidden = [], hiddenColumns = []) {
  choice.hidden = hidden;
  choice.hiddenColumns = hiddenColumns;
}

// The columns and the start the reader chose and could have chosen. A
// reader that gives none leaves their controls out.
function showColumns(read, text) {
  const columns = read.choices ?? studentReader(text, choice).choices;
  offer("column", columnOptions(columns), columns?.column ?? "");
  byId("start").value = columns?.start ?? "";
  showChoice("start", Boolean(columns) && text.trim() !== "");
}

// The table of a list's text, its first screenful shown at once and the
// rest read after, unless `waiting`: the first rows of a file that is
// still being read, whose whole text `showRest` brings.
function showText(text, note, waiting) {
  stopReading();
  table = [];
  shownNote = note;
  const read = tableReader(text, bridge.row, choice);
  showColumns(read, text);
  reading = { table: read, text, note, lines: 0, timer: 0, waiting, said: "" };
  readFirst(read);
  // The marks the first rows give each other; those that need the rest
  // come with it.
  markAll(read.rows);
  showRows(read.rows.slice());
  if (read.done && !waiting) {
    finish();
    return;
  }
  showBox(true);
  showNote(marksUsed(read.rows));
  showLeft(read.left);
  // Busy while the rest is read: how far it is shows, and the table's
  // length is told once, when the whole table is in, so that it is heard
  // once. What a file still being read holds is not yet copied, saved or
  // printed.
  const status = byId("table-status");
  status.setAttribute("aria-busy", "true");
  status.textContent = waiting ? "Читаю файл\u2026" : "";
  byId("table-actions").hidden = waiting;
  if (waiting) {
    choosePrint();
  } else {
    reading.timer = setTimeout(readMore, 0);
  }
}

// A list too long to edit in the list field is kept out of it: each key
// typed there lays out all of the field's lines again, a second or more at
// 100,000 lines. The field is emptied, and a line under it says where the
// table's list is; a list typed or pasted there takes its place.
const fieldLines = 30000;
let heldList = "";

function listText() {
  return heldList || byId("list").value;
}

// Whether a text has more lines than `most`, read no further than that.
function longer(text, most) {
  const ends = /\r\n?|\n/g;
  let lines = 0;
  while (ends.exec(text) && ++lines <= most) {
    // Counting.
  }
  return lines > most;
}

// A list into the list field, or kept out of it when it is too long.
function putList(text) {
  heldList = longer(text, fieldLines) ? text : "";
  const note = byId("list-note");
  note.hidden = !heldList;
  if (heldList) {
    // Emptied and told in a task of its own: the field's layout takes as
    // long as its lines, and the table's first rows come first.
    setTimeout(() => {
      if (heldList === text) {
        byId("list").value = "";
        note.textContent = "В\u00a0списке " + grouped(lineCount(text)) + " строк: в\u00a0этом " +
          "поле его не\u00a0исправить, но таблица ниже построена по нему целиком. Если " +
          "вставить сюда другой список, таблица будет по нему.";
      }
    }, 0);
  } else if (byId("list").value !== text) {
    byId("list").value = text;
  }
}

// The list field edited: its list, kept out of it when too long, shown.
export function listEdited() {
  putList(byId("list").value);
  showTable();
}

// The table of the list, shown; none before the module is ready. `note`
// is said after the table's length (which sheet of a file it is).
export function showTable(note = "") {
  showText(bridge.ready() ? listText() : "", note, false);
}

// The first rows of a file still being read, shown as its table's start.
export function showFirstRows(text, note) {
  if (bridge.ready()) {
    showText(text, note, true);
  }
}

// The first rows of a file still being read given up, for the list
// field's own table: the file was refused after them, or another came.
export function dropFirstRows() {
  if (reading && reading.waiting) {
    showTable();
  }
}

// A file's whole text, once read, into the list field and its table. The
// first rows showFirstRows showed stay as they are, and the rest is read
// after them as a list's is; a file read whole before any showed (a short
// one) is shown as a new table.
export function showRest(text, note) {
  putList(text);
  if (!reading || !reading.waiting || !text.startsWith(reading.text)) {
    showTable(note);
    return;
  }
  const read = tableReader(text, bridge.row, choice);
  readFirst(read, reading.table.rows.length);
  markAll(read.rows);
  Object.assign(reading, { table: read, text, note, waiting: false });
  shownNote = note;
  byId("table-actions").hidden = false;
  choosePrint();
  // The file is read: what is still to come is the list's rest.
  progress();
  reading.timer = setTimeout(readMore, 0);
}

export function copyTable() {
  const status = byId("table-status");
  const refused = () => {
    status.textContent = "Браузер не дал скопировать таблицу: её можно сохранить в\u00a0CSV.";
  };
  if (!navigator.clipboard) {
    refused();
    return;
  }
  fillAll();
  navigator.clipboard.writeText(tableText(table.map(cellsOf), tsvCell, "\t", "\n")).then(() => {
    status.textContent =
      "Таблица скопирована: её можно вставить в\u00a0Excel или LibreOffice Calc.";
  }, refused);
}

export function saveTable() {
  const link = document.createElement("a");
  fillAll();
  const csv = "\ufeff" + tableText(table.map(cellsOf), csvCell, ";", "\r\n");
  link.href = URL.createObjectURL(new Blob([csv], { type: "text/csv;charset=utf-8" }));
  link.download = "задачи группы.csv";
  document.body.appendChild(link);
  link.click();
  document.body.removeChild(link);
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}
