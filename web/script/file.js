// A file opened from disk: what it is, and the list's text it gives, or
// the one sentence that says why it gives none.

import { decodeList } from "./encodings.js";
import { binaryProbe } from "./limits.js";
import { odsSheets } from "./ods.js";
import { sheetText } from "./sheet.js";
import { students } from "./students.js";
import { xlsxSheets } from "./xlsx.js";
import { canInflate, zipEntries } from "./zip.js";

function startsWith(bytes, signature) {
  return signature.every((byte, at) => bytes[at] === byte);
}

const signatures = [
  [[0x25, 0x50, 0x44, 0x46], "документ PDF"],
  [[0x89, 0x50, 0x4e, 0x47], "изображение PNG"],
  [[0xff, 0xd8, 0xff], "изображение JPEG"],
  [[0x47, 0x49, 0x46, 0x38], "изображение GIF"],
  [[0x7b, 0x5c, 0x72, 0x74, 0x66], "документ RTF"],
  [[0x52, 0x61, 0x72, 0x21], "архив RAR"],
  [[0x37, 0x7a, 0xbc, 0xaf], "архив 7-Zip"],
  [[0x1f, 0x8b], "архив gzip"],
];

// The kind of a file that is no text, by its first bytes; "" for text.
export function binaryKind(bytes, name) {
  const known = signatures.find(([signature]) => startsWith(bytes, signature));
  if (known) {
    return known[1];
  }
  if (startsWith(bytes, [0xd0, 0xcf, 0x11, 0xe0])) {
    return /\.doc$/i.test(name) ? "документ Word старого формата (.doc)"
      : "таблица Excel старого формата (.xls)";
  }
  const start = bytes.subarray(0, binaryProbe);
  const utf16 = startsWith(bytes, [0xff, 0xfe]) || startsWith(bytes, [0xfe, 0xff]);
  return !utf16 && start.indexOf(0) >= 0 ? "двоичный файл" : "";
}

// What to do instead, for a file the page cannot read: how a list is saved
// in a form it reads.
function saveAs(forms) {
  return "список можно сохранить как " + forms + " в Excel или LibreOffice Calc («Сохранить " +
    "как») или просто скопировать фамилии в поле выше.";
}

function refusal(kind) {
  return "Это, похоже, " + kind + ", а не список группы: " + saveAs("CSV или .xlsx");
}

// The list of a spreadsheet file: the first sheet that holds names.
async function readZip(bytes) {
  const entries = zipEntries(bytes) || {};
  const spreadsheet = entries["xl/workbook.xml"] ? xlsxSheets
    : entries["content.xml"] && entries.mimetype ? odsSheets : null;
  if (!spreadsheet) {
    const kind = entries["word/document.xml"] ? "документ Word (.docx)"
      : entries["ppt/presentation.xml"] ? "презентация PowerPoint (.pptx)"
      : entries["content.xml"] ? "документ OpenDocument (.odt)" : "архив ZIP";
    return { refused: refusal(kind) };
  }
  if (!canInflate()) {
    return { refused: "Этот браузер не умеет читать файлы .xlsx и .ods: " + saveAs("CSV") };
  }
  const texts = (await spreadsheet(bytes, entries)).map(sheetText);
  const named = texts.find((text) => students(text).rows.length > 0);
  return { text: named !== undefined ? named : texts[0] || "" };
}

// A file's list. Resolves to {text} or {refused: the sentence to show}.
export async function readFile(bytes, name) {
  if (startsWith(bytes, [0x50, 0x4b, 0x03, 0x04]) || startsWith(bytes, [0x50, 0x4b, 0x05, 0x06])) {
    try {
      return await readZip(bytes);
    } catch (error) {
      const why = error.message === "too large" ? "Файл слишком велик для списка группы: "
        : "Файл не удалось прочитать — похоже, он повреждён: ";
      return { refused: why + saveAs("CSV или .xlsx") };
    }
  }
  const kind = binaryKind(bytes, name);
  return kind ? { refused: refusal(kind) } : { text: decodeList(bytes) };
}
