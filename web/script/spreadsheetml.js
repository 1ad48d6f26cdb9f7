// Excel's XML Spreadsheet 2003, which older registers and Excel itself
// save as .xls or .xml: one XML text of worksheets, each a table of rows
// of cells, read by the XML scanner into sheets.

import { sheetColumns, spend } from "./limits.js";
import { addRow, addText, newSheet } from "./sheet.js";
import { expanded, xmlScanner } from "./xml.js";

const ss = "urn:schemas-microsoft-com:office:spreadsheet";

// Whether a text is an XML Spreadsheet 2003, by its root's namespace and
// its processing instruction, within its start.
export function isSpreadsheetMl(text) {
  const start = text.slice(0, 4096);
  return /^[\s\ufeff]*<\?xml/.test(start) && start.includes(ss) && /<(\w+:)?Workbook\b/.test(start);
}

function number(element, name) {
  const value = Math.floor(Number(element.attributes[expanded(ss, name)]));
  return Number.isFinite(value) ? value : 0;
}

// The worksheets of an XML Spreadsheet 2003, in its order, each a sheet
// read whole (see sheet.js): a row or a cell at its ss:Index (1-based),
// else after the one before; a merged cell's columns (ss:MergeAcross)
// kept; a hidden row (ss:Hidden) told as one. `budget` is the file's.
export function spreadsheetMlSheets(text, budget) {
  const sheets = [];
  let sheet = null;
  let row = null;
  let cell = null;
  let data = false;
  let last = 0; // the last row's number
  const scanner = xmlScanner({
    open(element) {
      if (element.namespace !== ss) {
        return;
      }
      if (element.name === "Worksheet") {
        spend(budget, "sheets", 1);
        sheet = newSheet(element.attributes[expanded(ss, "Name")] || "", budget);
        last = 0;
      } else if (element.name === "Row" && sheet) {
        const index = number(element, "Index");
        if (index > last + 1) {
          addRow(sheet, [], index - last - 1);
        }
        last = Math.max(last + 1, index);
        row = { cells: [], hidden: number(element, "Hidden") === 1 };
      } else if (element.name === "Cell" && row) {
        const index = number(element, "Index");
        while (row.cells.length < Math.min(index - 1, sheetColumns)) {
          row.cells.push("");
        }
        cell = { text: "", merged: Math.max(0, number(element, "MergeAcross")) };
      } else if (element.name === "Data" && cell) {
        data = true;
      }
    },
    close(element) {
      if (element.namespace !== ss) {
        return;
      }
      if (element.name === "Data") {
        data = false;
      } else if (element.name === "Cell" && cell && row) {
        if (row.cells.length < sheetColumns) {
          row.cells.push(cell.text);
          for (let each = 0; each < cell.merged && row.cells.length < sheetColumns; ++each) {
            row.cells.push("");
          }
        }
        cell = null;
      } else if (element.name === "Row" && row && sheet) {
        addRow(sheet, row.cells, 1, row.hidden);
        row = null;
      } else if (element.name === "Worksheet" && sheet) {
        sheet.done = true;
        sheets.push(sheet);
        sheet = null;
      }
    },
    text(piece) {
      if (data) {
        cell.text = addText(cell.text, piece);
      }
    },
  });
  scanner.write(text);
  scanner.end();
  return sheets;
}
