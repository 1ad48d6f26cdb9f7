// A spreadsheet's sheet as rows of cells, whichever format it came from,
// every row and cell written out spent from the file's budget; an entry's
// XML read into a sheet room; and a sheet as the list field holds it.

import { cellCharacters, sheetColumns, sheetRows, spend } from "./limits.js";
import { xmlScanner } from "./xml.js";
import { entryText } from "./zip.js";

const noCells = Object.freeze([]);

// Each row's cells up to its last with text, the rows up to the last that
// has any: a sheet's empty repeats (a million rows) are never written out.
// A sheet is read as its reader asks: `more()` reads on and resolves to
// whether any is left, `done` says it is read, `stop()` gives up the rest.
// `hidden` is whether the workbook hides it; `beyond`, whether it has text
// past its largest row or column, which is not read; `hiddenRows` and
// `hiddenColumns` the places of those it hides.
export function newSheet(name, budget) {
  return { name, rows: [], empty: 0, budget, done: false, hidden: false, beyond: false,
    hiddenRows: [], hiddenColumns: [],
    more: async () => false, stop() {} };
}

// Reads a sheet on until it has `count` rows or is read to its end.
export async function readSheet(sheet, count = Infinity) {
  while (!sheet.done && sheet.rows.length < count) {
    sheet.done = !(await sheet.more());
  }
  return sheet;
}

// Adds a row `times` times (a repeated row). The empty rows before it are
// written out with it; a row beyond the largest sheet is none a program
// wrote, and it is not read. A `hidden` row's places are kept in
// `sheet.hiddenRows`.
export function addRow(sheet, cells, times, hidden = false) {
  while (cells.length > 0 && cells[cells.length - 1] === "") {
    cells.pop();
  }
  if (cells.length === 0) {
    sheet.empty += times;
    return;
  }
  const room = sheetRows - sheet.rows.length - sheet.empty;
  if (room <= 0) {
    sheet.empty += times;
    sheet.beyond = true;
    return;
  }
  const written = Math.min(times, room);
  const characters = cells.reduce((sum, cell) => sum + cell.length, 0);
  spend(sheet.budget, "rows", sheet.empty + written);
  spend(sheet.budget, "cells", sheet.empty + written * (cells.length + 1));
  spend(sheet.budget, "characters", written * characters);
  for (; sheet.empty > 0; --sheet.empty) {
    sheet.rows.push(noCells);
  }
  for (let each = 0; each < written; ++each) {
    if (hidden) {
      sheet.hiddenRows.push(sheet.rows.length);
    }
    sheet.rows.push(cells);
  }
  sheet.empty = times - written;
}

// Adds the columns from `first` to `last` (from 0) to those the sheet
// hides, none beyond the largest sheet's.
export function hideColumns(sheet, first, last) {
  for (let column = Math.max(0, first); column <= Math.min(last, sheetColumns - 1); ++column) {
    sheet.hiddenColumns.push(column);
  }
}

// A cell's text as it is read, in pieces, kept to the longest a cell may
// hold: the text so far with the piece added.
export function addText(text, piece) {
  return text.length >= cellCharacters ? text
    : text.length + piece.length <= cellCharacters ? text + piece
    : text + piece.slice(0, cellCharacters - text.length);
}

// "B12" as its column, from 0; -1 for none; beyond the largest sheet for
// more than three letters.
export function columnOf(reference) {
  const letters = /^[A-Z]{1,4}/.exec(reference || "");
  if (!letters) {
    return -1;
  }
  return letters[0].length > 3 ? Infinity : letters[0].split("").reduce(
    (sum, letter) => sum * 26 + letter.charCodeAt(0) - 64, 0) - 1;
}

// Reads a zip entry's XML into `handler` (see xml.js) a piece at a time,
// as it is asked for, so that a sheet's first rows need not wait for the
// rest: `step()` reads the next piece inflated and resolves to whether any
// is left; `stop()` gives up the rest, and its inflating with it.
export function entryScan(zip, entry, handler) {
  const scanner = xmlScanner(handler);
  const pieces = entryText(zip, entry);
  let left = true;
  return {
    async step() {
      if (!left) {
        return false;
      }
      const next = await pieces.next();
      if (next.done) {
        scanner.end();
        left = false;
      } else {
        scanner.write(next.value);
      }
      return left;
    },
    stop() {
      left = false;
      pieces.return().catch(() => {});
    },
  };
}

// Reads a zip entry's XML into `handler` whole.
export async function scanEntry(zip, entry, handler) {
  const scan = entryScan(zip, entry, handler);
  let left = true;
  while (left) {
    left = await scan.step();
  }
}

// A row as a line of the list field: tab-separated, quoted where a cell
// holds a tab, a line break or begins with a quote.
function rowText(cells) {
  return cells.map((cell) =>
    /[\t\r\n]/.test(cell) || cell.charAt(0) === '"' ? '"' + cell.replace(/"/g, '""') + '"' : cell,
  ).join("\t");
}

// A sheet's rows as the list field holds them (see rowText).
export function sheetText(rows) {
  return rows.map(rowText).join("\n");
}

// The lines of the list field (see sheetText) that the rows at `places`
// start on, from 1: a cell's line breaks make its row more than one.
export function rowLines(rows, places) {
  const wanted = new Set(places);
  const lines = [];
  let line = 1;
  rows.forEach((cells, at) => {
    if (wanted.has(at)) {
      lines.push(line);
    }
    line += 1 + (rowText(cells).match(/\r\n|\r|\n/g) || []).length;
  });
  return lines;
}
