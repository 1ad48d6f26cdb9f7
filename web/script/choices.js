// What the controls above the table offer: the sheets of a workbook, the
// encodings of a text file and the columns of a list, each as the value
// the reader is asked again with and its label, from the choices the
// reader made and could have made. None where there is nothing to choose.

// A count as Russian typography writes it: thousands apart by a no-break
// space (5 000, 100 000).
export function grouped(count) {
  return String(count).replace(/\B(?=(\d{3})+$)/g, "\u00a0");
}

// «1 строка», «3 строки», «25 строк».
export function rowsCount(count) {
  const tens = count % 100;
  const ones = count % 10;
  const word = ones === 1 && tens !== 11 ? "строка"
    : ones >= 2 && ones <= 4 && (tens < 12 || tens > 14) ? "строки" : "строк";
  return grouped(count) + "\u00a0" + word;
}

// Each sheet with its count of rows, and every sheet in turn; none for a
// workbook of one sheet or a text file.
export function sheetOptions(choices) {
  const sheets = choices?.sheets ?? [];
  if (sheets.length < 2) {
    return [];
  }
  return [...sheets.map((sheet, at) => ({ value: String(at),
    label: sheet.name + " (" + (sheet.hidden ? "скрытый, " : "") + rowsCount(sheet.rows) + ")" })),
  { value: "all", label: "все листы" }];
}

// The encodings a text file can be read in, in an order that stays as
// the teacher tries one after another; none for a workbook.
export const encodingNames = ["UTF-8", "Windows-1251", "CP866", "KOI8-R", "ISO-8859-5", "UTF-16LE",
  "UTF-16BE"];

export function encodingOptions(choices) {
  return (choices?.encodings ?? []).length === 0 ? []
    : encodingNames.map((name) => ({ value: name, label: name }));
}

// A column's letter, as a spreadsheet names it: A, B, …, Z, AA.
export function columnLetter(index) {
  let letters = "";
  for (let at = index + 1; at > 0; at = Math.floor((at - 1) / 26)) {
    letters = String.fromCharCode(65 + ((at - 1) % 26)) + letters;
  }
  return letters;
}

// Each column by its letter and its header (or first cell); none for a
// list of one column.
export function columnOptions(columns) {
  const all = columns?.columns ?? [];
  if (all.length < 2) {
    return [];
  }
  return all.map((column) => ({ value: String(column.index),
    label: columnLetter(column.index) + (column.header ? ": " + column.header.slice(0, 40) : "") }));
}

// The sheet chosen as the reader's options take it: an index, or "all".
export function sheetValue(value) {
  return value === "all" ? "all" : Number(value);
}
