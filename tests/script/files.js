// What the readers' tests build: zip archives byte by byte (each field
// settable, to damage it), the .xlsx and .ods that spreadsheet programs
// write, and node's raw inflate in the place of the browser's.
import { Readable } from "node:stream";
import zlib from "node:zlib";

import { crc32 } from "../../web/script/zip.js";

const utf8 = new TextEncoder();

export function bytesOf(data) {
  return typeof data === "string" ? utf8.encode(data) : data;
}

// zlib's raw inflate, as a stream of pieces, as the page's inflateRaw.
export function nodeInflate(data) {
  return Readable.from([Buffer.from(data)]).pipe(zlib.createInflateRaw());
}

function header(fields) {
  const size = fields.reduce((sum, [bytes]) => sum + bytes, 0);
  const out = new Uint8Array(size);
  const view = new DataView(out.buffer);
  let at = 0;
  for (const [bytes, value] of fields) {
    if (bytes === 2) {
      view.setUint16(at, value, true);
    } else {
      view.setUint32(at, value, true);
    }
    at += bytes;
  }
  return out;
}

function joined(parts) {
  const out = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    out.set(part, at);
    at += part.length;
  }
  return out;
}

function uint64(value) {
  const out = new Uint8Array(8);
  new DataView(out.buffer).setBigUint64(0, BigInt(value), true);
  return out;
}

// A zip archive of `entries`, each {name, data, and optionally: stored
// (true for no compression), localExtra and centralExtra (bytes), comment,
// and the central directory's size, compressed, checksum, flags, method
// and local (the local header's place), to lie with};
// `comment` the archive's. `zip64` writes it as a streaming writer's
// ZIP64: each entry's sizes and place in its ZIP64 extra field, the
// directory's in the ZIP64 end record, the fields they leave full.
export function zipOf(entries, comment = "", { zip64 = false } = {}) {
  const locals = [];
  const centrals = [];
  const full = 0xffffffff;
  let offset = 0;
  for (const entry of entries) {
    const data = bytesOf(entry.data);
    const packed = entry.stored ? data : new Uint8Array(zlib.deflateRawSync(data));
    const name = bytesOf(entry.name);
    const localExtra = entry.localExtra || new Uint8Array(0);
    const sizes = [entry.size ?? data.length, entry.compressed ?? packed.length,
      entry.local ?? offset];
    const centralExtra = zip64 ? joined([header([[2, 1], [2, 24]]), ...sizes.map(uint64)])
      : entry.centralExtra || new Uint8Array(0);
    const note = bytesOf(entry.comment || "");
    const method = entry.stored ? 0 : 8;
    const crc = crc32(data);
    const local = joined([header([[4, 0x04034b50], [2, 20], [2, 0], [2, method], [2, 0], [2, 0],
      [4, crc], [4, packed.length], [4, data.length], [2, name.length], [2, localExtra.length]]),
    name, localExtra, packed]);
    centrals.push(joined([header([[4, 0x02014b50], [2, 0x031e], [2, zip64 ? 45 : 20],
      [2, entry.flags ?? 0], [2, entry.method ?? method],
      [2, 0], [2, 0], [4, entry.checksum ?? crc], [4, zip64 ? full : sizes[1]],
      [4, zip64 ? full : sizes[0]], [2, name.length], [2, centralExtra.length],
      [2, note.length], [2, 0], [2, 0], [4, 0], [4, zip64 ? full : sizes[2]]]), name,
    centralExtra, note]));
    locals.push(local);
    offset += local.length;
  }
  const directory = joined(centrals);
  const remark = bytesOf(comment);
  const end = header([[4, 0x06054b50], [2, 0], [2, 0], [2, zip64 ? 0xffff : entries.length],
    [2, zip64 ? 0xffff : entries.length], [4, zip64 ? full : directory.length],
    [4, zip64 ? full : offset], [2, remark.length]]);
  if (!zip64) {
    return joined([...locals, directory, end, remark]);
  }
  const record = joined([header([[4, 0x06064b50]]), uint64(44), header([[2, 45], [2, 45],
    [4, 0], [4, 0]]), uint64(entries.length), uint64(entries.length), uint64(directory.length),
  uint64(offset)]);
  const locator = joined([header([[4, 0x07064b50], [4, 0]]), uint64(offset + directory.length),
    header([[4, 1]])]);
  return joined([...locals, directory, record, locator, end, remark]);
}

// The extra fields zip(1) writes: in the local header the times and the
// owner (UT with two times, ux with the ids), in the central directory the
// one time and the empty ux, so that the two lengths differ.
export const zipLocalExtra = joined([header([[2, 0x5455], [2, 9]]), new Uint8Array(9),
  header([[2, 0x7875], [2, 11]]), new Uint8Array([1, 4, 0xe8, 3, 0, 0, 4, 0xe8, 3, 0, 0])]);
export const zipCentralExtra = joined([header([[2, 0x5455], [2, 5]]), new Uint8Array(5),
  header([[2, 0x7875], [2, 0]])]);

export const mainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
export const relationsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const packageNs = "http://schemas.openxmlformats.org/package/2006/relationships";

export function escaped(text) {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

// An .xlsx of `sheets`, each {name, rows: the sheetData's XML, or target:
// another sheet's part; state: "hidden" for a hidden sheet; cols: its
// <cols> element}, with the shared strings given (as text, or as the
// <si> elements' XML when `raw`).
export function xlsxOf(sheets, strings = [], { raw = false, more = [] } = {}) {
  const parts = [];
  const links = sheets.map((sheet, at) =>
    `<Relationship Id="rId${at + 1}" Type="${relationsNs}/worksheet" ` +
    `Target="${sheet.target || `worksheets/sheet${at + 1}.xml`}"/>`).join("");
  parts.push({ name: "[Content_Types].xml", data: "<Types/>" });
  parts.push({ name: "xl/workbook.xml", data: `<?xml version="1.0" encoding="UTF-8"?>` +
    `<workbook xmlns="${mainNs}" xmlns:r="${relationsNs}"><sheets>` + sheets.map((sheet, at) =>
    `<sheet name="${escaped(sheet.name)}" sheetId="${at + 1}" r:id="rId${at + 1}"` +
    `${sheet.state ? ` state="${sheet.state}"` : ""}/>`).join("") +
    "</sheets></workbook>" });
  parts.push({ name: "xl/_rels/workbook.xml.rels",
    data: `<Relationships xmlns="${packageNs}">${links}</Relationships>` });
  sheets.forEach((sheet, at) => {
    if (!sheet.target) {
      parts.push({ name: `xl/worksheets/sheet${at + 1}.xml`, data: `<worksheet xmlns="${mainNs}">` +
        `${sheet.cols || ""}<sheetData>${sheet.rows}</sheetData></worksheet>` });
    }
  });
  if (strings.length > 0) {
    parts.push({ name: "xl/sharedStrings.xml", data: `<sst xmlns="${mainNs}">` + strings.map(
      (text) => raw ? `<si>${text}</si>` : `<si><t>${escaped(text)}</t></si>`).join("") + "</sst>" });
  }
  return zipOf(parts.concat(more));
}

// An .xlsx row of inline strings: each cell's column and text.
export function xlsxRow(number, cells) {
  return `<row r="${number}">` + Object.entries(cells).map(([column, text]) =>
    `<c r="${column}${number}" t="inlineStr"><is><t>${escaped(text)}</t></is></c>`).join("") +
    "</row>";
}

export const tableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
export const textNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
const officeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
const styleNs = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";

// An .ods whose content's spreadsheet is `tables`, XML with the prefixes
// Calc writes (office, table, text, style), its automatic `styles` given.
export function odsOf(tables, { mimetype = "application/vnd.oasis.opendocument.spreadsheet",
  styles = "" } = {}) {
  return zipOf([
    { name: "mimetype", data: mimetype, stored: true },
    { name: "content.xml", data: `<?xml version="1.0" encoding="UTF-8"?><office:document-content ` +
      `xmlns:office="${officeNs}" xmlns:table="${tableNs}" xmlns:text="${textNs}" ` +
      `xmlns:style="${styleNs}"><office:automatic-styles>${styles}</office:automatic-styles><office:body>` +
      `<office:spreadsheet>${tables}</office:spreadsheet></office:body></office:document-content>` },
    { name: "META-INF/manifest.xml", data: "<manifest/>" },
  ]);
}

// An .ods table of rows, each a list of cells: a text, or [text, repeats],
// or null for an empty cell.
export function odsTable(name, rows) {
  return `<table:table table:name="${name}">` + rows.map((cells) => "<table:table-row>" +
    cells.map((cell) => cell === null ? "<table:table-cell/>" : Array.isArray(cell)
      ? `<table:table-cell table:number-columns-repeated="${cell[1]}"><text:p>${cell[0]}` +
        "</text:p></table:table-cell>"
      : `<table:table-cell><text:p>${cell}</text:p></table:table-cell>`).join("") +
    "</table:table-row>").join("") + "</table:table>";
}
