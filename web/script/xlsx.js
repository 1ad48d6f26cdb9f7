// Excel's .xlsx: the workbook's sheets in its order, each as rows of
// cells, with shared and inline strings. Each entry is read once, however
// many sheets name it.

import { refusal, sheetColumns, spend } from "./limits.js";
import { addRow, addText, columnOf, entryScan, hideColumns, newSheet, scanEntry } from "./sheet.js";
import { expanded } from "./xml.js";

const relationshipsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The workbook's sheets, in its order: each one's name and relationship.
async function workbookSheets(zip, entry) {
  const found = [];
  await scanEntry(zip, entry, {
    open(element) {
      if (element.name === "sheet") {
        found.push({ name: element.attributes.name || "",
          link: element.attributes[expanded(relationshipsNs, "id")],
          hidden: /hidden/i.test(element.attributes.state || "") });
      }
    },
    close() {},
    text() {},
  });
  return found;
}

// A part's path from a relationship's target: one that begins with "/"
// from the package's root, any other from the folder of the part whose
// relationships name it, ".." and "." taken as they read.
export function partPath(from, target) {
  const parts = target.startsWith("/") ? [] : from.split("/").slice(0, -1);
  for (const part of target.split("/")) {
    if (part === "..") {
      parts.pop();
    } else if (part !== "." && part !== "") {
      parts.push(part);
    }
  }
  return parts.join("/");
}

// Where a part's relationships are: beside it, in _rels, named after it.
function relationshipsOf(part) {
  const at = part.lastIndexOf("/");
  return part.slice(0, at + 1) + "_rels/" + part.slice(at + 1) + ".rels";
}

// A part's relationships: each one's id, the last word of its type
// ("officeDocument", "worksheet", "sharedStrings") and the path of the part
// it points at. None for a part with no relationships.
async function relationships(zip, part) {
  const entry = zip.entries.get(relationshipsOf(part));
  const found = [];
  if (!entry) {
    return found;
  }
  await scanEntry(zip, entry, {
    open(element) {
      if (element.name === "Relationship" && element.attributes.TargetMode !== "External") {
        found.push({ id: element.attributes.Id, type: (element.attributes.Type || "")
          .split("/").pop(), path: partPath(part, element.attributes.Target || "") });
      }
    },
    close() {},
    text() {},
  });
  return found;
}

// The workbook's part: the one the package's relationships name as its
// document, else where Excel puts it.
async function workbookPart(zip) {
  const root = await relationships(zip, "");
  const document = root.find((each) => each.type === "officeDocument" &&
    zip.entries.has(each.path));
  return document ? document.path : "xl/workbook.xml";
}

// The shared strings, each its runs' text: a phonetic reading (rPh), which
// Excel shows above Japanese text, is no part of it. They are read only as
// far as a cell asks (`upTo(index)`): Excel writes them in the order the
// cells first use them, so that a sheet's first rows need the first of a
// register's hundred thousand.
function sharedStrings(zip, entry) {
  const shared = { strings: [], upTo: async () => {} };
  if (!entry) {
    return shared;
  }
  const strings = shared.strings;
  let item = null;
  let phonetic = 0;
  let inText = false;
  const scan = entryScan(zip, entry, {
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
  let left = true;
  shared.upTo = async (index) => {
    while (left && strings.length <= index) {
      left = await scan.step();
    }
  };
  return shared;
}

// A row's cells as the list has them, its shared strings read: each at
// its column (one without follows the one before, an empty one too), none
// beyond the largest sheet's last, which the sheet is told of
// (`sheet.beyond`). A shared string the table has not is a damaged file.
function rowCells(placed, strings, sheet) {
  const cells = [];
  let next = 0;
  for (const cell of placed) {
    const at = cell.at >= 0 ? cell.at : next;
    next = at + 1;
    let text = cell.type === "inlineStr" ? cell.inline : cell.value;
    if (cell.type === "s") {
      const index = Number(cell.value);
      if (cell.value.trim() !== "" && !(Number.isInteger(index) && index >= 0 &&
          index < strings.length)) {
        throw refusal("damaged");
      }
      text = cell.value.trim() === "" ? "" : strings[index];
    }
    if (text !== "" && at >= sheetColumns) {
      sheet.beyond = true;
    } else if (text !== "") {
      while (cells.length < at) {
        cells.push("");
      }
      cells[at] = text;
    }
  }
  return cells;
}

// The highest shared string that rows' cells name, -1 for none.
function lastShared(rows) {
  let last = -1;
  for (const row of rows) {
    for (const cell of row.placed) {
      if (cell.type === "s") {
        last = Math.max(last, Number(cell.value) || 0);
      }
    }
  }
  return last;
}

// One sheet's rows, read a piece at a time (see sheet.js): each row at its
// number, each cell at its column (rows and cells without them follow the
// last), a cell's text its shared string, its inline string or its value
// as written. A piece's rows go into the sheet once the shared strings
// they name are read.
function sheetRows(zip, entry, name, shared) {
  const sheet = newSheet(name, zip.budget);
  const pending = []; // the piece's rows: their cells placed, and how many times each is written
  let last = 0;
  let placed = null;
  let hidden = false; // the row's, as the sheet hides it
  let cell = null;
  let phonetic = 0;
  let inText = false;
  const scan = entryScan(zip, entry, {
    open(element) {
      if (element.name === "col" && /^(1|true)$/.test(element.attributes.hidden || "")) {
        hideColumns(sheet, Number(element.attributes.min) - 1, Number(element.attributes.max) - 1);
      } else if (element.name === "row") {
        const number = Number(element.attributes.r) || last + 1;
        if (number - last > 1) {
          pending.push({ placed: [], times: number - last - 1 });
        }
        last = Math.max(last, number);
        placed = [];
        hidden = /^(1|true)$/.test(element.attributes.hidden || "");
      } else if (element.name === "c" && placed) {
        const column = columnOf(element.attributes.r);
        cell = { at: column, type: element.attributes.t || "", value: "", inline: "" };
      } else if (element.name === "rPh") {
        ++phonetic;
      } else if (cell && (element.name === "v" || element.name === "t")) {
        inText = element.name === "v" || phonetic === 0;
      }
    },
    close(element) {
      if (element.name === "row" && placed) {
        pending.push({ placed, times: 1, hidden });
        placed = null;
      } else if (element.name === "c" && cell) {
        placed.push(cell);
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
  sheet.more = async () => {
    const left = await scan.step();
    // Once the sheet is read, the strings are read to their end, so that
    // their checksum vouches for those the rows took.
    await shared.upTo(left ? lastShared(pending) : Infinity);
    for (const row of pending) {
      addRow(sheet, rowCells(row.placed, shared.strings, sheet), row.times, row.hidden);
    }
    pending.length = 0;
    return left;
  };
  sheet.stop = () => scan.stop();
  return sheet;
}

// The sheets of an .xlsx, each the workbook names, in its order, as sheet
// rooms with no row read yet (see sheet.js). The workbook, its sheets and
// its shared strings are found through the package's relationships, as
// any writer may place them. `zip` is {bytes, entries, budget, inflate}
// (see zip.js).
export async function xlsxSheets(zip) {
  const entry = (name) => zip.entries.get(name);
  const workbook = await workbookPart(zip);
  if (!entry(workbook)) {
    throw refusal("damaged");
  }
  const named = await workbookSheets(zip, entry(workbook));
  const links = await relationships(zip, workbook);
  const strings = links.find((each) => each.type === "sharedStrings");
  const shared = sharedStrings(zip, entry(strings ? strings.path
    : partPath(workbook, "sharedStrings.xml")));
  // Each part by its place in the file, read once: a sheet named again, or
  // under another name, is the same sheet.
  const read = new Set();
  const result = [];
  for (const sheet of named) {
    const link = links.find((each) => each.id === sheet.link);
    const part = link ? entry(link.path) : null;
    if (!part || read.has(part.local)) {
      continue;
    }
    read.add(part.local);
    spend(zip.budget, "sheets", 1);
    const rows = sheetRows(zip, part, sheet.name, shared);
    rows.hidden = sheet.hidden;
    result.push(rows);
  }
  if (result.length === 0) {
    throw refusal("damaged"); // a workbook with no sheet
  }
  return result;
}
