// Excel's .xlsx: the workbook's sheets in its order, each as rows of
// cells, with shared and inline strings. Each entry is read once, however
// many sheets name it.

import { refusal, sheetColumns, spend } from "./limits.js";
import { addRow, addText, columnOf, newSheet, scanEntry } from "./sheet.js";
import { expanded } from "./xml.js";

const relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The workbook's sheets, in its order: each one's name and relationship.
async function workbookSheets(zip, entry) {
  const found = [];
  await scanEntry(zip, entry, {
    open(element) {
      if (element.name === "sheet") {
        found.push({ name: element.attributes.name || "",
          link: element.attributes[expanded(relationships, "id")] });
      }
    },
    close() {},
    text() {},
  });
  return found;
}

// The parts the workbook's relationships point at, by their ids.
async function workbookTargets(zip, entry) {
  const targets = new Map();
  await scanEntry(zip, entry, {
    open(element) {
      if (element.name === "Relationship") {
        const target = (element.attributes.Target || "").replace(/^\/?(xl\/)?/, "");
        targets.set(element.attributes.Id, "xl/" + target);
      }
    },
    close() {},
    text() {},
  });
  return targets;
}

// The shared strings, each its runs' text: a phonetic reading (rPh), which
// Excel shows above Japanese text, is no part of it.
async function sharedStrings(zip, entry) {
  const strings = [];
  let item = null;
  let phonetic = 0;
  let inText = false;
  await scanEntry(zip, entry, {
    open(element) {
      if (element.name === "si") {
        item = "";
      } else if (element.name === "rPh") {
        ++phonetic;
      } else if (element.name === "t") {
        inText = item !== null && phonetic === 0;
      }
    },
    close(element) {
      if (element.name === "si" && item !== null) {
        spend(zip.budget, "cells", 1);
        strings.push(item);
        item = null;
      } else if (element.name === "rPh") {
        --phonetic;
      } else if (element.name === "t") {
        inText = false;
      }
    },
    text(piece) {
      if (inText) {
        item = addText(item, piece);
      }
    },
  });
  return strings;
}

// One sheet's rows: each row at its number, each cell at its column
// (rows and cells without them follow the last), a cell's text its shared
// string, its inline string or its value as written.
async function sheetRows(zip, entry, name, shared) {
  const sheet = newSheet(name, zip.budget);
  let last = 0;
  let cells = null;
  let cell = null;
  let phonetic = 0;
  let inText = false;
  await scanEntry(zip, entry, {
    open(element) {
      if (element.name === "row") {
        const number = Number(element.attributes.r) || last + 1;
        addRow(sheet, [], Math.max(0, number - last - 1));
        last = Math.max(last, number);
        cells = [];
      } else if (element.name === "c" && cells) {
        const column = columnOf(element.attributes.r);
        cell = { at: column >= 0 ? column : cells.length, type: element.attributes.t || "",
          value: "", inline: "" };
      } else if (element.name === "rPh") {
        ++phonetic;
      } else if (cell && (element.name === "v" || element.name === "t")) {
        inText = element.name === "v" || phonetic === 0;
      }
    },
    close(element) {
      if (element.name === "row" && cells) {
        addRow(sheet, cells, 1);
        cells = null;
      } else if (element.name === "c" && cell) {
        const text = cell.type === "s" ? shared[Number(cell.value)] || ""
          : cell.type === "inlineStr" ? cell.inline : cell.value;
        if (text !== "" && cell.at < sheetColumns) {
          while (cells.length < cell.at) {
            cells.push("");
          }
          cells[cell.at] = text;
        }
        cell = null;
      } else if (element.name === "rPh") {
        --phonetic;
      } else if (element.name === "v" || element.name === "t") {
        inText = false;
      }
    },
    text(piece) {
      if (inText) {
        if (cell.type === "inlineStr") {
          cell.inline = addText(cell.inline, piece);
        } else {
          cell.value = addText(cell.value, piece);
        }
      }
    },
  });
  return sheet;
}

// The sheets of an .xlsx: {name, rows} for each the workbook names, in its
// order. `zip` is {bytes, entries, budget, inflate} (see zip.js).
export async function xlsxSheets(zip) {
  const entry = (name) => zip.entries.get(name);
  const named = await workbookSheets(zip, entry("xl/workbook.xml"));
  const links = entry("xl/_rels/workbook.xml.rels");
  const targets = links ? await workbookTargets(zip, links) : new Map();
  const strings = entry("xl/sharedStrings.xml");
  const shared = strings ? await sharedStrings(zip, strings) : [];
  // Each part by its place in the file, read once: a sheet named again, or
  // under another name, is the same sheet.
  const read = new Set();
  const result = [];
  for (const sheet of named) {
    const part = entry(targets.get(sheet.link));
    if (!part || read.has(part.local)) {
      continue;
    }
    read.add(part.local);
    spend(zip.budget, "sheets", 1);
    result.push({ name: sheet.name, rows: (await sheetRows(zip, part, sheet.name, shared)).rows });
  }
  if (result.length === 0) {
    throw refusal("damaged"); // a workbook with no sheet
  }
  return result;
}
