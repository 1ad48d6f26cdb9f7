// The teacher's table: each student's row counted by the module, its first
// rows shown at once and the rest read in the background, and copied,
// saved and printed.

import { taskMilliseconds } from "./limits.js";
import { cellsOf, markAll, marksUsed, tableReader } from "./marks.js";
import { leftText, lineCount } from "./students.js";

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
// answers a key or a click between them), its rows made off the document,
// and goes in as one, laid out once, when the last is read and the marks
// that need the whole list are known. Printing, copying and saving read
// what is left at once.
const firstScreen = 50;
const recordsAtOnce = 500;

let reading = null; // the list being read: its table so far and its rows made

function rowElement(cells) {
  const line = document.createElement("tr");
  cells.forEach((cell, at) => {
    line.appendChild(document.createElement(at === 1 ? "th" : "td")).textContent = cell;
  });
  line.firstChild.nextSibling.scope = "row";
  line.className = cells[cells.length - 1] ? "marked" : "";
  return line;
}

function addRows(rows, into) {
  for (const each of rows) {
    into.appendChild(rowElement(cellsOf(each)));
  }
}

// A count as Russian typography writes it: thousands apart by a no-break
// space (5 000, 100 000).
function grouped(count) {
  return String(count).replace(/\B(?=(\d{3})+$)/g, "\u00a0");
}

function readMore() {
  const until = performance.now() + taskMilliseconds;
  if (reading.lines === 0) {
    reading.lines = lineCount(reading.text);
  }
  do {
    addRows(reading.table.read(recordsAtOnce), reading.rest);
  } while (!reading.table.done && performance.now() < until);
  if (reading.table.done) {
    finish();
    return;
  }
  byId("table-status").textContent = "Читаю строку " + grouped(reading.table.line) + " из " +
    grouped(reading.lines) + "\u2026";
  reading.timer = setTimeout(readMore, 0);
}

// The list read to its end: the rows marked again where the whole list
// changes their marks, the rest of them in, and the length told once.
function finish() {
  const { table: read, note, rest } = reading;
  // The first rows are in the table, the rest still off the document: the
  // places of both in order, so that each is found at once.
  const shown = byId("rows").children;
  const early = shown.length;
  for (const at of markAll(read.rows)) {
    const element = at < early ? shown[at] : rest.children[at - early];
    const noted = read.rows[at].noted;
    element.lastChild.textContent = noted;
    element.className = noted ? "marked" : "";
  }
  byId("rows").appendChild(rest);
  reading = null;
  table = read.rows;
  showNote(marksUsed(read.rows));
  showLeft(read.left);
  const status = byId("table-status");
  status.removeAttribute("aria-busy");
  if (read.rows.length === 0) {
    showBox(false);
    status.textContent = byId("list").value.trim() ? "В\u00a0списке нет ни одной фамилии." : "";
    return;
  }
  showBox(true);
  status.textContent = "Строк в\u00a0таблице: " + grouped(read.rows.length) + "." +
    (note ? " " + note : "");
}

function stopReading() {
  if (reading) {
    clearTimeout(reading.timer);
    reading = null;
  }
}

// The rest of the list read at once: for printing, copying and saving. A
// file still being read has no rest yet.
export function fillAll() {
  if (reading && !reading.waiting) {
    clearTimeout(reading.timer);
    addRows(reading.table.read(Infinity), reading.rest);
    finish();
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

function showLeft(left) {
  byId("left").hidden = left.length === 0;
  byId("left").textContent = leftText(left);
}

// Reads the first screenful of a list's rows, or as many as `count`.
function readFirst(read, count = firstScreen) {
  while (read.rows.length < count && !read.done) {
    read.read(count - read.rows.length);
  }
}

// The table of a list's text, its first screenful shown at once and the
// rest read after, unless `waiting`: the first rows of a file that is
// still being read, whose whole text `showRest` brings.
function showText(text, note, waiting) {
  stopReading();
  byId("rows").textContent = "";
  table = [];
  const read = tableReader(text, bridge.row);
  reading = { table: read, text, note, rest: document.createDocumentFragment(),
    lines: 0, timer: 0, waiting };
  readFirst(read);
  // The marks the first rows give each other; those that need the rest
  // come with it.
  markAll(read.rows);
  addRows(read.rows, byId("rows"));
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

// The table of the list field, shown; none before the module is ready.
// `note` is said after the table's length (which sheet of a file it is).
export function showTable(note = "") {
  showText(bridge.ready() ? byId("list").value : "", note, false);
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
  byId("list").value = text;
  if (!reading || !reading.waiting || !text.startsWith(reading.text)) {
    showTable(note);
    return;
  }
  const read = tableReader(text, bridge.row);
  readFirst(read, reading.table.rows.length);
  markAll(read.rows);
  Object.assign(reading, { table: read, text, note, waiting: false });
  byId("table-actions").hidden = false;
  choosePrint();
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
