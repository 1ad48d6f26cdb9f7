// The teacher's table: each student's row counted by the module, shown in
// batches, and copied, saved and printed.

import { ready, row } from "./bridge.js";
import { tableRows } from "./marks.js";
import { leftText } from "./students.js";

const byId = (id) => document.getElementById(id);

let table = []; // the rows of the table on screen, as lists of cells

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

// A long table's rows still to be added: a 1,000-line list is 7,000 cells,
// which take the browser several times longer to lay out than the module
// takes to count them. The first screenful goes in at once and the rest in
// growing batches, each a task of its own, so the table shows as soon as
// the list is in; printing takes them all first.
let filling = null;

function addRows(rows) {
  const cells = document.createDocumentFragment();
  for (const cellsOfRow of rows) {
    const line = document.createElement("tr");
    cellsOfRow.forEach((cell, at) => {
      line.appendChild(document.createElement(at === 1 ? "th" : "td")).textContent = cell;
    });
    line.firstChild.nextSibling.scope = "row";
    line.className = cellsOfRow[cellsOfRow.length - 1] ? "marked" : "";
    cells.appendChild(line);
  }
  byId("rows").appendChild(cells);
}

function fillMore(count) {
  const rows = filling.rows;
  const end = Math.min(rows.length, filling.next + count);
  addRows(rows.slice(filling.next, end));
  filling.next = end;
  if (end < rows.length) {
    // Each batch twice the last: the browser lays the table out again
    // between them, so a list of any length takes a few dozen layouts.
    filling.timer = setTimeout(fillMore, 0, Math.max(250, count * 2));
  } else {
    const done = filling.done;
    filling = null;
    done();
  }
}

function stopFilling() {
  if (filling) {
    clearTimeout(filling.timer);
    filling = null;
  }
}

export function fillAll() {
  if (filling) {
    clearTimeout(filling.timer);
    fillMore(Infinity);
  }
}

// What printing prints: the table, with the teacher's part open and a
// table in it; the student's view otherwise.
export function choosePrint() {
  document.documentElement.classList.toggle("print-table",
    byId("teacher").open && !byId("table").hidden);
}

// The note under the table: its explanation of each mark a row has.
function showNote(used) {
  byId("marks-note").hidden = used.size === 0;
  for (const item of byId("marks-note").querySelectorAll("[data-mark]")) {
    item.hidden = !used.has(item.dataset.mark);
  }
}

// The table of the list field, shown; none before the module is ready.
// `note` is said after the table's length (which sheet of a file it is).
export function showTable(note = "") {
  stopFilling();
  const read = ready() ? tableRows(byId("list").value, row)
    : { rows: [], left: [], marks: new Set() };
  const rows = read.rows;
  byId("rows").textContent = "";
  table = rows;
  for (const id of ["table-box", "table-actions"]) {
    byId(id).hidden = rows.length === 0;
  }
  byId("table").hidden = rows.length === 0;
  showNote(read.marks);
  byId("left").hidden = read.left.length === 0;
  byId("left").textContent = leftText(read.left);
  choosePrint();
  const status = byId("table-status");
  if (rows.length === 0) {
    status.textContent = byId("list").value.trim() ? "В\u00a0списке нет ни одной фамилии." : "";
    return;
  }
  // Told once the whole table is in, so that it is heard once.
  status.textContent = "";
  filling = { rows, next: 0, timer: 0, done: () => {
    status.textContent = "Строк в\u00a0таблице: " + rows.length + "." + (note ? " " + note : "");
  } };
  fillMore(50);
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
  navigator.clipboard.writeText(tableText(table, tsvCell, "\t", "\n")).then(() => {
    status.textContent =
      "Таблица скопирована: её можно вставить в\u00a0Excel или LibreOffice Calc.";
  }, refused);
}

export function saveTable() {
  const link = document.createElement("a");
  const csv = "\ufeff" + tableText(table, csvCell, ";", "\r\n");
  link.href = URL.createObjectURL(new Blob([csv], { type: "text/csv;charset=utf-8" }));
  link.download = "задачи группы.csv";
  document.body.appendChild(link);
  link.click();
  document.body.removeChild(link);
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}
