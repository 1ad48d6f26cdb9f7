// A web page's tables as sheets: what many electronic registers export and
// name .xls, and what Excel saves as «Веб-страница». A small scanner of
// the table, row and cell tags and the text between them; it needs no
// DOM, and reads any HTML a browser would show as a table, tags left
// unclosed included.

import { sheetColumns, spend } from "./limits.js";
import { addRow, addText, newSheet } from "./sheet.js";

// Whether a text is a web page with a table, as such a file begins.
export function isHtmlTable(text) {
  const start = text.slice(0, 4096).replace(/^[\s\ufeff]+/, "").toLowerCase();
  return /^<(!doctype html|html|head|meta|body|table|style)\b/.test(start) &&
    /<table\b/i.test(text);
}

// The named entities a register writes, and any character reference.
const named = { amp: "&", lt: "<", gt: ">", quot: '"', apos: "'", nbsp: "\u00a0", laquo: "«",
  raquo: "»", ndash: "\u2013", mdash: "\u2014", hellip: "\u2026", numero: "№", shy: "\u00ad" };

function decoded(text) {
  return text.replace(/&(?:#[xX]([0-9a-fA-F]{1,6})|#([0-9]{1,7})|([A-Za-z]+));?/g,
    (match, hex, decimal, name) => {
      const code = hex !== undefined ? parseInt(hex, 16) : decimal !== undefined
        ? parseInt(decimal, 10) : -1;
      if (code >= 0) {
        return code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff)
          ? String.fromCodePoint(code) : "\ufffd";
      }
      return named[name.toLowerCase()] || match;
    });
}

// The elements whose text is never shown.
const unshown = new Set(["script", "style", "head", "title"]);

// A cell's number of columns, from its colspan, within the sheet's.
function span(attributes) {
  const found = /\bcolspan\s*=\s*["']?(\d+)/i.exec(attributes);
  return found ? Math.max(1, Math.min(Number(found[1]), sheetColumns)) : 1;
}

// Whether a row's style or attributes hide it.
function hidden(attributes) {
  return /\bhidden\b|display\s*:\s*none/i.test(attributes);
}

// The tables of a web page's text, each a sheet read whole (see sheet.js):
// a table within a cell is no table of its own, its text the cell's. A
// cell's text is as shown: runs of space as one, a <br> or a paragraph a
// line. `budget` is the file's. A hidden row is told as one.
export function htmlSheets(text, budget) {
  const sheets = [];
  const tag = /<!--[\s\S]*?(?:-->|$)|<(\/?)([A-Za-z][A-Za-z0-9]*)\b([^>]*)>/g;
  let depth = 0; // the tables open
  let sheet = null;
  let row = null;
  let cell = null;
  let skipped = ""; // the unshown element being passed over
  let at = 0;
  const addCell = () => {
    if (cell && row) {
      row.cells.push(cell.text.split("\n").map((line) => line.trim()).join("\n").trim());
      for (let each = 1; each < cell.span; ++each) {
        row.cells.push("");
      }
    }
    cell = null;
  };
  const addRowOf = () => {
    addCell();
    if (row && sheet) {
      addRow(sheet, row.cells.slice(0, sheetColumns), 1, row.hidden);
    }
    row = null;
  };
  for (let found = tag.exec(text); ; found = tag.exec(text)) {
    const end = found ? found.index : text.length;
    if (cell && !skipped && end > at) {
      cell.text = addText(cell.text, decoded(text.slice(at, end).replace(/[ \t\r\n\f]+/g, " ")));
    }
    if (!found) {
      break;
    }
    at = tag.lastIndex;
    const [, closing, rawName, attributes] = found;
    if (rawName === undefined) {
      continue; // a comment
    }
    const name = rawName.toLowerCase();
    if (skipped) {
      skipped = closing && name === skipped ? "" : skipped;
      continue;
    }
    if (unshown.has(name) && !closing) {
      skipped = name;
    } else if (name === "table" && !closing && ++depth === 1) {
      spend(budget, "sheets", 1);
      sheet = newSheet("Таблица " + (sheets.length + 1), budget);
    } else if (name === "table" && closing && depth > 0 && --depth === 0) {
      addRowOf();
      sheet.done = true;
      sheets.push(sheet);
      sheet = null;
    } else if (depth > 1) {
      if (cell && (name === "br" || name === "tr" || (closing && name === "p"))) {
        cell.text = addText(cell.text, "\n");
      }
    } else if (name === "tr" && depth === 1) {
      addRowOf();
      row = closing ? null : { cells: [], hidden: hidden(attributes) };
    } else if ((name === "td" || name === "th") && depth === 1) {
      addCell();
      if (!closing) {
        row = row || { cells: [], hidden: false };
        cell = { text: "", span: span(attributes) };
      }
    } else if (cell && (name === "br" || (closing && (name === "p" || name === "div")))) {
      cell.text = addText(cell.text, "\n");
    }
  }
  if (sheet) {
    addRowOf();
    sheet.done = true;
    sheets.push(sheet);
  }
  return sheets;
}
