// OpenDocument's .ods: the tables of its content.xml, each as rows of
// cells, their repeats written out as the budget allows.

import { cellCharacters, refusal, sheetColumns, spend } from "./limits.js";
import { addRow, addText, hideColumns, newSheet, scanEntry } from "./sheet.js";
import { expanded } from "./xml.js";

const tableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
const textNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
const styleNs = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";

// A cell's run of spaces, cut from one string: the browsers' slices share
// its characters, so that many runs in a cell take no memory of their own.
const spaces = " ".repeat(cellCharacters);

function count(element, name) {
  return Math.max(1, Math.floor(Number(element.attributes[expanded(tableNs, name)])) || 1);
}

// Adds a cell to a row's cells, `times` times: the empty ones before it
// are written out with it, and none beyond the largest sheet.
function addCell(row, text, times) {
  const cells = row.cells;
  if (text === "" || cells.length + row.pending >= sheetColumns) {
    row.beyond = row.beyond || text !== "";
    row.pending += times;
    return;
  }
  for (; row.pending > 0; --row.pending) {
    cells.push("");
  }
  for (let each = Math.min(times, sheetColumns - cells.length); each > 0; --each) {
    cells.push(text);
  }
}

// The tables of an .ods, in its order, each read whole as a sheet room
// (see sheet.js): they are all in one entry, content.xml, so that whether
// another follows the list's is known only at its end. `zip` is {bytes,
// entries, budget, inflate} (see zip.js). A cell's text is as shown: its
// paragraphs on lines of their own, its spaces (text:s) and tabs written
// out, and no annotation. A cell covered by a merged one keeps its place
// and shows nothing, as in Calc. A table whose style does not display it
// is a hidden sheet.
export async function odsSheets(zip) {
  const sheets = [];
  let depth = 0; // of the element open
  let tables = 0; // open tables, one within another
  let sheet = null;
  let row = null;
  let cell = null;
  let paragraph = 0; // the depth of the cell's paragraph being read, 0 for none
  let style = ""; // the table style being read
  const hiddenStyles = new Set(); // the table styles that hide their tables
  await scanEntry(zip, zip.entries.get("content.xml"), {
    open(element) {
      ++depth;
      const { name, namespace } = element;
      if (namespace === styleNs && name === "style") {
        style = element.attributes[expanded(styleNs, "name")] || "";
      } else if (namespace === styleNs && name === "table-properties" && style &&
        element.attributes[expanded(tableNs, "display")] === "false") {
        hiddenStyles.add(style);
      }
      if (namespace === tableNs) {
        if (name === "table" && ++tables === 1) {
          spend(zip.budget, "sheets", 1);
          sheet = newSheet(element.attributes[expanded(tableNs, "name")] || "", zip.budget);
          sheet.hidden = hiddenStyles.has(element.attributes[expanded(tableNs, "style-name")]);
          sheet.columns = 0; // the columns its table-column elements have described
        } else if (name === "table-column" && sheet && tables === 1) {
          const times = count(element, "number-columns-repeated");
          if (/^(collapse|filter)$/.test(element.attributes[expanded(tableNs, "visibility")] || "")) {
            hideColumns(sheet, sheet.columns, sheet.columns + times - 1);
          }
          sheet.columns = Math.min(sheet.columns + times, sheetColumns);
        } else if (name === "table-row" && sheet && tables === 1) {
          row = { cells: [], pending: 0, times: count(element, "number-rows-repeated"),
            hidden: /^(collapse|filter)$/.test(element.attributes[expanded(tableNs, "visibility")] ||
              "") };
        } else if ((name === "table-cell" || name === "covered-table-cell") && row &&
          tables === 1) {
          cell = { times: count(element, "number-columns-repeated"), covered: name !== "table-cell",
            text: "", paragraphs: 0, depth };
        }
      } else if (namespace === textNs && cell && !cell.covered) {
        if (name === "p" && depth === cell.depth + 1) {
          if (cell.paragraphs++ > 0) {
            cell.text = addText(cell.text, "\n");
          }
          paragraph = depth;
        } else if (paragraph > 0 && name === "s") {
          const times = Number(element.attributes[expanded(textNs, "c")]) || 1;
          cell.text = addText(cell.text, spaces.slice(0, Math.max(1, Math.min(times, cellCharacters))));
        } else if (paragraph > 0 && name === "tab") {
          cell.text = addText(cell.text, "\t");
        } else if (paragraph > 0 && name === "line-break") {
          cell.text = addText(cell.text, "\n");
        }
      }
    },
    close(element) {
      const { name, namespace } = element;
      if (depth === paragraph) {
        paragraph = 0;
      }
      if (namespace === styleNs && name === "style") {
        style = "";
      }
      --depth;
      if (namespace !== tableNs) {
        return;
      }
      if (name === "table" && --tables === 0 && sheet) {
        sheet.done = true;
        sheets.push(sheet);
        sheet = null;
      } else if (name === "table-row" && row && tables === 1) {
        addRow(sheet, row.cells, row.times, row.hidden);
        sheet.beyond = sheet.beyond || Boolean(row.beyond);
        row = null;
      } else if ((name === "table-cell" || name === "covered-table-cell") && cell &&
        tables === 1) {
        addCell(row, cell.covered ? "" : cell.text, cell.times);
        cell = null;
      }
    },
    text(piece) {
      if (paragraph > 0) {
        cell.text = addText(cell.text, piece);
      }
    },
  });
  if (sheets.length === 0) {
    throw refusal("damaged"); // a spreadsheet with no table
  }
  return sheets;
}
