// Excel's .xlsx: the workbook's sheets in its order, each as rows of cells,
// with shared and inline strings.

import { sheetColumns } from "./limits.js";
import { addRow, columnOf, newSheet } from "./sheet.js";
import { children, descendants, parseXml } from "./xml.js";
import { zipText } from "./zip.js";

const relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

function texts(elements) {
  return elements.map((t) => t.textContent).join("");
}

function xlsxRows(document, shared) {
  const sheet = newSheet();
  let last = 0;
  for (const row of descendants(document, "row")) {
    const number = Number(row.getAttribute("r")) || last + 1;
    addRow(sheet, [], number - last - 1);
    last = number;
    const cells = [];
    for (const cell of children(row, "c")) {
      const column = columnOf(cell.getAttribute("r"));
      const at = column >= 0 ? column : cells.length;
      if (at >= sheetColumns) {
        continue;
      }
      const type = cell.getAttribute("t");
      const value = texts(children(cell, "v"));
      const text = type === "s" ? shared[Number(value)] || ""
        : type === "inlineStr" ? texts(descendants(cell, "t")) : value;
      if (text !== "") {
        while (cells.length < at) {
          cells.push("");
        }
        cells[at] = text;
      }
    }
    addRow(sheet, cells, 1);
  }
  return sheet.rows;
}

// The rows of each sheet of an .xlsx's zip entries.
export async function xlsxSheets(bytes, entries) {
  const read = async (name) => entries[name] ? parseXml(await zipText(bytes, entries[name])) : null;
  const [workbook, links, strings] = await Promise.all([read("xl/workbook.xml"),
    read("xl/_rels/workbook.xml.rels"), read("xl/sharedStrings.xml")]);
  const targets = {};
  if (links) {
    for (const link of descendants(links, "Relationship")) {
      const target = link.getAttribute("Target").replace(/^\/?(xl\/)?/, "");
      targets[link.getAttribute("Id")] = "xl/" + target;
    }
  }
  const shared = strings ? descendants(strings, "si").map((item) =>
    // Phonetic readings are no text.
    texts(descendants(item, "t").filter((t) => t.parentNode.localName !== "rPh"))) : [];
  const names = descendants(workbook, "sheet")
    .map((sheet) => targets[sheet.getAttributeNS(relationships, "id")])
    .filter((name) => entries[name]);
  const sheets = await Promise.all(names.map(read));
  return sheets.map((sheet) => xlsxRows(sheet, shared));
}
