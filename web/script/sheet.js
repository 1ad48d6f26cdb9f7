// A spreadsheet's sheet as rows of cells, whichever format it came from,
// and as the list field holds it.

import { rowRepeats, sheetRows } from "./limits.js";

// Each row's cells up to its last with text, the rows up to the last that
// has any: a sheet's empty repeats (a million rows) are never written out.
export function newSheet() {
  return { rows: [], empty: 0 };
}

export function addRow(sheet, cells, times) {
  while (cells.length > 0 && cells[cells.length - 1] === "") {
    cells.pop();
  }
  if (cells.length === 0) {
    sheet.empty += times;
    return;
  }
  const room = sheetRows - sheet.rows.length - Math.max(sheet.empty, 0);
  if (room <= 0) {
    return;
  }
  for (; sheet.empty > 0; --sheet.empty) {
    sheet.rows.push([]);
  }
  for (let each = 0; each < Math.min(times, rowRepeats, room); ++each) {
    sheet.rows.push(cells);
  }
}

// "B12" as its column, from 0; -1 for none.
export function columnOf(reference) {
  const letters = /^[A-Z]+/.exec(reference || "");
  return letters ? letters[0].split("").reduce(
    (sum, letter) => sum * 26 + letter.charCodeAt(0) - 64, 0) - 1 : -1;
}

// A sheet's rows as the list field holds them: tab-separated, quoted where
// a cell holds a tab, a line break or begins with a quote.
export function sheetText(rows) {
  return rows.map((cells) => cells.map((cell) =>
    /[\t\r\n]/.test(cell) || cell.charAt(0) === '"' ? '"' + cell.replace(/"/g, '""') + '"' : cell,
  ).join("\t")).join("\n");
}
