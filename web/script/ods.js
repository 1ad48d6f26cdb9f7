// OpenDocument's .ods: the tables of its content.xml, each as rows of
// cells, their repeats and spaces written out within the limits.

import { cellCharacters, cellRepeats, sheetColumns } from "./limits.js";
import { addRow, newSheet } from "./sheet.js";
import { children, descendants, parseXml } from "./xml.js";
import { zipText } from "./zip.js";

const tableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
const textNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";

// A cell's run of spaces, cut from one string: the browsers' slices share
// its characters, so that many runs in a cell take no memory of their own.
const spaces = " ".repeat(cellCharacters);

// An OpenDocument cell's text as shown: its paragraphs on lines of their
// own, its spaces (text:s) and tabs written out.
function odsText(node) {
  return Array.prototype.map.call(node.childNodes, (child) => {
    if (child.nodeType === 3) {
      return child.nodeValue;
    }
    if (child.localName === "s") {
      return spaces.slice(0, Number(child.getAttributeNS(textNs, "c")) || 1);
    }
    if (child.localName === "tab") {
      return "\t";
    }
    if (child.localName === "line-break") {
      return "\n";
    }
    return child.nodeType === 1 ? odsText(child) : "";
  }).join("");
}

function odsRows(tableElement) {
  const sheet = newSheet();
  for (const row of descendants(tableElement, "table-row")) {
    const cells = [];
    let pending = 0;
    const rowCells = children(row, "table-cell").concat(children(row, "covered-table-cell"))
      .sort((a, b) => a.compareDocumentPosition(b) & 2 ? 1 : -1);
    for (const cell of rowCells) {
      const times = Number(cell.getAttributeNS(tableNs, "number-columns-repeated")) || 1;
      const text = children(cell, "p").map(odsText).join("\n");
      if (text === "" || cells.length + pending >= sheetColumns) {
        pending += times;
        continue;
      }
      for (; pending > 0; --pending) {
        cells.push("");
      }
      const repeats = Math.min(times, cellRepeats, sheetColumns - cells.length);
      for (let each = 0; each < repeats; ++each) {
        cells.push(text);
      }
    }
    addRow(sheet, cells, Number(row.getAttributeNS(tableNs, "number-rows-repeated")) || 1);
  }
  return sheet.rows;
}

// The rows of each table of an .ods's zip entries.
export async function odsSheets(bytes, entries) {
  const content = parseXml(await zipText(bytes, entries["content.xml"]));
  return descendants(content, "table").filter((element) => element.namespaceURI === tableNs)
    .map(odsRows);
}
