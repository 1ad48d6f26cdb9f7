// A file opened from disk: what it is, and the list's text it gives, or
// the one sentence that says why it gives none. Each file is read within
// one budget (limits.js).

import { decodeText, emptyFile, encodingTitle } from "./encodings.js";
import { headerKind } from "./headings.js";
import { htmlSheets, isHtmlTable } from "./html.js";
import { binaryProbe, characters, fileBytes, firstRowsCells, linesUpTo, newBudget, refusal,
  rows as mostRows } from "./limits.js";
import { odsSheets } from "./ods.js";
import { readSheet, rowLines, sheetText } from "./sheet.js";
import { isSpreadsheetMl, spreadsheetMlSheets } from "./spreadsheetml.js";
import { shapeLines, students } from "./students.js";
import { xlsxSheets } from "./xlsx.js";
import { canInflate, entryText, inflateRaw, zipEntries } from "./zip.js";

function startsWith(bytes, signature) {
  return signature.every((byte, at) => bytes[at] === byte);
}

// Whether bytes hold a name as UTF-16LE, as an OLE2 file's directory
// names its streams.
function hasUtf16(bytes, name) {
  const wanted = Array.from(name).flatMap((letter) => [letter.charCodeAt(0), 0]);
  for (let at = bytes.indexOf(wanted[0]); at >= 0; at = bytes.indexOf(wanted[0], at + 1)) {
    if (wanted.every((byte, each) => bytes[at + each] === byte)) {
      return true;
    }
  }
  return false;
}

// A sentence with each one-letter word bound to the word after it by a
// no-break space, as the rest of the page writes them, so that no line
// ends in «в».
function bound(sentence) {
  return sentence.replace(/(^|[\s(«])([вкосуаиВКОСУАИ]) /g, "$1$2\u00a0");
}

// What to do with a file that is no list, and with one the page cannot
// read: a list in a Word document or an old Excel file is still a list.
const elsewhere = "откройте файл со списком (текст, CSV, .xlsx или .ods) или скопируйте фамилии " +
  "в поле выше";
const fromDocument = "скопируйте фамилии из документа в поле выше либо сохраните документ как " +
  "обычный текст (Файл → Сохранить как → «Обычный текст (*.txt)») и откройте этот файл";
const fromPdf = "скопируйте фамилии из документа в поле выше";
const fromOldSheet = "сохраните таблицу в Excel или LibreOffice Calc в формате .xlsx или CSV " +
  "(Файл → Сохранить как) либо скопируйте фамилии в поле выше";
const fromLocked = "откройте её в Excel, снимите пароль (Файл → Сведения → Защитить книгу) и " +
  "сохраните в формате .xlsx или CSV либо скопируйте фамилии в поле выше";
const fromNumbers = "экспортируйте её в Numbers в формате CSV или Excel (Файл → Экспортировать) " +
  "либо скопируйте фамилии в поле выше";

const kinds = {
  pdf: ["документ PDF", fromPdf],
  png: ["изображение PNG", null],
  jpeg: ["изображение JPEG", null],
  gif: ["изображение GIF", null],
  rar: ["архив RAR", null],
  sevenZip: ["архив 7-Zip", null],
  gzip: ["архив gzip", null],
  zip: ["архив ZIP", null],
  pptx: ["презентация PowerPoint (.pptx)", null],
  rtf: ["документ RTF", fromDocument],
  docx: ["документ Word (.docx)", fromDocument],
  doc: ["документ Word в старом формате (.doc)", fromDocument],
  odt: ["текстовый документ LibreOffice (.odt)", fromDocument],
  xls: ["таблица Excel в старом формате (.xls)", fromOldSheet],
  xlsb: ["двоичная книга Excel (.xlsb)", fromOldSheet],
  locked: ["таблица Excel, защищённая паролем", fromLocked],
  numbers: ["таблица Numbers", fromNumbers],
};

export const sentences = Object.fromEntries(Object.entries({
  "too large": "Файл слишком большой для списка группы: сохраните лист со списком отдельно " +
    "в формате CSV или скопируйте фамилии в поле выше.",
  damaged: "Похоже, файл повреждён: откройте его в Excel или LibreOffice Calc и сохраните " +
    "заново (в формате CSV или .xlsx) либо скопируйте фамилии в поле выше.",
  "too many rows": "В\u00a0файле больше " + String(mostRows).replace(/\B(?=(\d{3})+$)/g, "\u00a0") +
    " строк, а\u00a0столько в\u00a0списке группы не\u00a0бывает: сохраните лист со списком " +
    "отдельно в формате CSV или скопируйте фамилии в поле выше.",
  beyond: "Текст листа стоит дальше его последнего столбца (XFD) или строки (1\u00a0048\u00a0576), " +
    "где Excel и LibreOffice Calc его не пишут: откройте файл в программе, которая его сделала, " +
    "и сохраните список заново либо скопируйте фамилии в поле выше.",
  empty: emptyFile,
  own: "Страница не смогла прочитать файл из-за своей ошибки: скопируйте фамилии из файла " +
    "в поле выше.",
  "no inflate": "Этот браузер не может открыть файлы .xlsx и .ods: сохраните список в формате " +
    "CSV (в Excel или LibreOffice Calc: Файл → Сохранить как) либо скопируйте фамилии в поле выше.",
  unknown: "Этот файл не похож ни на текст, ни на таблицу: " + elsewhere + ".",
}).map(([reason, sentence]) => [reason, bound(sentence)]));

// The sentence for a file of a kind the page does not read.
export function kindSentence(kind) {
  if (kind === "unknown") {
    return sentences.unknown;
  }
  const [what, advice] = kinds[kind];
  return bound(advice ? "Похоже, это " + what + ", а такие файлы страница не читает: " + advice + "."
    : "Похоже, это " + what + ", а не список: " + elsewhere + ".");
}

const signatures = [
  [[0x25, 0x50, 0x44, 0x46], "pdf"],
  [[0x89, 0x50, 0x4e, 0x47], "png"],
  [[0xff, 0xd8, 0xff], "jpeg"],
  [[0x47, 0x49, 0x46, 0x38], "gif"],
  [[0x7b, 0x5c, 0x72, 0x74, 0x66], "rtf"],
  [[0x52, 0x61, 0x72, 0x21], "rar"],
  [[0x37, 0x7a, 0xbc, 0xaf], "sevenZip"],
  [[0x1f, 0x8b], "gzip"],
];

// The kind of a file that is no text and no zip, by its first bytes; ""
// for text.
export function binaryKind(bytes, name) {
  const known = signatures.find(([signature]) => startsWith(bytes, signature));
  if (known) {
    return known[1];
  }
  if (startsWith(bytes, [0xd0, 0xcf, 0x11, 0xe0])) {
    // Excel keeps a workbook with a password in an OLE2 file of its own,
    // its encrypted package beside the stream that says how.
    return hasUtf16(bytes, "EncryptionInfo") ? "locked" : /\.doc$/i.test(name) ? "doc" : "xls";
  }
  const start = bytes.subarray(0, binaryProbe);
  const utf16 = startsWith(bytes, [0xff, 0xfe]) || startsWith(bytes, [0xfe, 0xff]);
  return !utf16 && start.indexOf(0) >= 0 ? "unknown" : "";
}

// The sentence for a file too large to be read at all, by its size; ""
// for one that may be.
export function sizeSentence(size) {
  return size > fileBytes ? sentences["too large"] : "";
}

// An OpenDocument package's kind, by its mimetype entry.
async function mimetype(zip) {
  const entry = zip.entries.get("mimetype");
  if (!entry || entry.size > 256) {
    return "";
  }
  let text = "";
  for await (const piece of entryText(zip, entry)) {
    text += piece;
  }
  return text.trim();
}

function hasText(cells) {
  return cells.some((cell) => cell.trim() !== "");
}

// Reads a sheet on until it holds `shapeLines` rows past its first with
// text, as a list's shape is read from its first lines, or to its end.
async function readStart(sheet) {
  let first = -1;
  for (let checked = 0; first < 0 && !sheet.done;) {
    await readSheet(sheet, checked + shapeLines);
    for (; first < 0 && checked < sheet.rows.length; ++checked) {
      first = hasText(sheet.rows[checked]) ? checked : -1;
    }
  }
  if (first >= 0) {
    await readSheet(sheet, first + shapeLines);
  }
}

// A sheet's start, which its list is judged by: its rows up to
// `shapeLines` past its first with text; none for a sheet with no text.
function startOf(sheet) {
  const first = sheet.rows.findIndex(hasText);
  return first < 0 ? [] : sheet.rows.slice(0, first + shapeLines);
}

// Whether the first number in which two scores differ is the first's
// greater.
function firstGreater(score, other) {
  const at = score.findIndex((each, place) => each !== other[place]);
  return at >= 0 && score[at] > other[at];
}

// The sheet that holds the list, by the starts of the sheets with text:
// a visible one before a hidden one, then the one whose list has a header
// that names its surnames' column, else the one with the most names; the
// first of those that tie.
function listSheet(sheets) {
  let best = null;
  for (const sheet of sheets) {
    const read = students(sheetText(startOf(sheet)));
    const score = [sheet.hidden ? 0 : 1,
      read.left.some((each) => each.reason.startsWith("заголовок")) ? 1 : 0, read.rows.length];
    if (!best || firstGreater(score, best.score)) {
      best = { sheet, score };
    }
  }
  return best.sheet;
}

// The heading of the column that names each row's sheet, when every sheet
// is read.
export const sheetColumn = "Лист";

// Reads the sheets other than those read on, to their ends, for their
// rows' counts: a sheet that would pass the file's budget is given up
// where it stands, its count the rows read so far, since its list is not
// the one read.
async function countRows(sheets) {
  for (const sheet of sheets) {
    try {
      await readSheet(sheet);
    } catch (error) {
      if (!error.reason) {
        throw error;
      }
      sheet.stop();
      return;
    }
  }
}

// The rows of every sheet with text, each after a first cell that names
// its sheet, under a header whose first cell is «Лист»: the first sheet's
// header, when its first row is one, else a line of its own. The headers
// the later sheets repeat are left in, for the list's reader to know.
// Gives the rows and the places of the hidden ones.
function allSheetsRows(sheets) {
  const rows = [];
  const hidden = [];
  for (const sheet of sheets) {
    const hiddenRows = new Set(sheet.hiddenRows);
    sheet.rows.forEach((cells, at) => {
      if (hiddenRows.has(at)) {
        hidden.push(rows.length);
      }
      rows.push(cells.length === 0 ? cells : [sheet.name, ...cells]);
    });
  }
  const first = rows.findIndex((cells) => cells.length > 0);
  if (first >= 0 && rows[first].slice(1).some((cell) => headerKind(cell) !== null)) {
    rows[first] = [sheetColumn, ...rows[first].slice(1)];
    return { rows, hidden };
  }
  return { rows: [[sheetColumn], ...rows], hidden: hidden.map((at) => at + 1) };
}

// Whether a zip is an .xlsx: its workbook where Excel puts it, or an
// Office package of no other kind, whose relationships say where (see
// xlsx.js).
function isXlsx(entries) {
  return entries.has("xl/workbook.xml") || (zipKind(entries) === "zip" &&
    entries.has("_rels/.rels") && entries.has("[Content_Types].xml"));
}

// The kind of a zip that holds no spreadsheet the page reads.
function zipKind(entries) {
  const has = (name) => entries.has(name);
  return has("word/document.xml") ? "docx" : has("ppt/presentation.xml") ? "pptx"
    : has("xl/workbook.bin") ? "xlsb"
    : has("Index/Document.iwa") || has("Index.zip") || has("Metadata/Properties.plist") ? "numbers"
    : "zip";
}

// The list of a spreadsheet file, or the kind of the zip it is. The
// sheets' starts are read first, the list's sheet chosen by them (or the
// one `sheet` names, an index, or "all" for every sheet), and the others
// read only once it is, for their rows' counts; `firstRows` is told the
// list's first rows while the rest is still to read.
async function readZip(bytes, options) {
  const { inflate } = options;
  const entries = zipEntries(bytes);
  const zip = { bytes, entries, budget: newBudget(), inflate: inflate || inflateRaw };
  let read = null;
  if (isXlsx(entries)) {
    read = xlsxSheets;
  } else if (entries.has("content.xml")) {
    const type = await mimetype(zip);
    if (type.startsWith("application/vnd.oasis.opendocument.text")) {
      return { refused: kindSentence("odt") };
    }
    read = type.startsWith("application/vnd.oasis.opendocument.spreadsheet") ? odsSheets : null;
  }
  if (!read) {
    return { refused: kindSentence(zipKind(entries)) };
  }
  if (!inflate && !canInflate()) {
    return { refused: sentences["no inflate"] };
  }
  return listOf(await read(zip), options, { encodings: [], encoding: "" });
}

// The list of a file's sheets (see readFile), their starts read first, the
// list's sheet chosen by them (or the one `sheet` names, an index, or
// "all" for every sheet), and the others read only once it is, for their
// rows' counts; `firstRows` is told the list's first rows while the rest
// is still to read. `encoding` is the choices of the text they were read
// from, if any.
async function listOf(sheets, { firstRows, sheet: chosenSheet }, encoding) {
  for (const sheet of sheets) {
    await readStart(sheet);
  }
  const withText = sheets.filter((sheet) => startOf(sheet).length > 0);
  if (withText.length === 0) {
    throw refusal(sheets.some((sheet) => sheet.beyond) ? "beyond" : "empty");
  }
  const choices = (chosen) => ({
    sheets: sheets.map((each) => ({ name: each.name, rows: each.rows.length,
      hidden: Boolean(each.hidden) })),
    sheet: chosen, ...encoding,
  });
  if (chosenSheet === "all" && withText.length > 1) {
    for (const sheet of sheets) {
      await readSheet(sheet);
    }
    const all = allSheetsRows(withText);
    return { text: sheetText(all.rows), note: "Прочитаны все листы файла; в\u00a0первом " +
      "столбце\u00a0— название листа.", choices: choices("all"),
    hidden: rowLines(all.rows, all.hidden), hiddenColumns: [] };
  }
  const asked = Number.isInteger(chosenSheet) ? sheets[chosenSheet] : null;
  const chosen = asked && withText.includes(asked) ? asked
    : withText.length === 1 ? withText[0] : listSheet(withText);
  const note = withText.length === 1 ? ""
    : "Прочитан лист «" + chosen.name + "»; остальные листы файла пропущены.";
  const start = startOf(chosen);
  if (!chosen.done && firstRows &&
    start.reduce((sum, cells) => sum + cells.length, 0) <= firstRowsCells) {
    firstRows(sheetText(start), note);
  }
  await readSheet(chosen);
  await countRows(sheets.filter((each) => each !== chosen));
  return { text: sheetText(chosen.rows), note, choices: choices(sheets.indexOf(chosen)),
    hidden: rowLines(chosen.rows, chosen.hiddenRows),
    hiddenColumns: [...new Set(chosen.hiddenColumns)] };
}

// The note on a text file's encoding, for one a list is seldom in, so
// that a list misread is told from one read right; "" for one a list
// often is in.
function encodingNote(encoding) {
  return ["UTF-8", "Windows-1251", "UTF-16LE", "UTF-16BE"].includes(encoding) ? ""
    : "Кодировка файла: " + encodingTitle(encoding) + ".";
}

// A text file's list, in the encoding it reads as (or the one chosen).
async function readText(bytes, name, options) {
  const kind = binaryKind(bytes, name);
  if (kind) {
    return { refused: kindSentence(kind) };
  }
  const decoded = decodeText(bytes, options.encoding);
  if (decoded.text.length > characters) {
    throw refusal("too large");
  }
  if (linesUpTo(decoded.text, mostRows) > mostRows) {
    throw refusal("too many rows");
  }
  if (decoded.text.trim() === "") {
    throw refusal("empty");
  }
  const encoding = { encodings: decoded.encodings, encoding: decoded.encoding };
  const text = decoded.text.normalize("NFC");
  // A web page's tables and Excel's XML Spreadsheet 2003, which registers
  // save as .xls, are sheets as a workbook's are.
  const sheets = isSpreadsheetMl(text) ? spreadsheetMlSheets(text, newBudget())
    : isHtmlTable(text) ? htmlSheets(text, newBudget()) : null;
  if (sheets) {
    const found = await listOf(sheets, options, encoding);
    const said = [found.note, encodingNote(decoded.encoding)].filter(Boolean).join(" ");
    return { ...found, note: said };
  }
  return { text, note: encodingNote(decoded.encoding),
    choices: { sheets: [], sheet: 0, ...encoding }, hidden: [], hiddenColumns: [] };
}

// A file's list. Resolves to {text, note: what to say of where in the file
// the list was, or of its encoding, or ""; choices; hidden: the lines of
// the text that are rows the sheet hides, for the list's reader to leave
// out, and hiddenColumns: the columns it hides (see studentReader)} or
// {refused: the sentence to show}. `choices` is what was chosen and what could be:
// `sheets`, each sheet's {name, rows, hidden} ([] for a text file),
// `sheet`, the index of the one read or "all"; `encodings`, those a text
// file was read in ([] for a workbook), each {name, score}, the one chosen
// first, and `encoding`, its name. Of the options, `sheet` (an index or
// "all") and `encoding` (a name, see encodings.js) read the file again
// with that choice, one that does not apply chosen afresh; `inflate`
// replaces the browser's raw inflate (see zip.js), as node's tests do, and
// `firstRows(text, note)`, when given, is called with the text of a long
// sheet's first rows (at least its first `shapeLines`) as soon as they are
// read, before the rest is; a refusal may still follow. An error of the
// page's own code is no fault of the file's: it is logged and said as the
// page's.
export async function readFile(bytes, name, options = {}) {
  const tooLarge = sizeSentence(bytes.length);
  if (tooLarge) {
    return { refused: tooLarge };
  }
  try {
    if (startsWith(bytes, [0x50, 0x4b, 0x03, 0x04]) || startsWith(bytes, [0x50, 0x4b, 0x05, 0x06])) {
      return await readZip(bytes, options);
    }
    return await readText(bytes, name, options);
  } catch (error) {
    if (error.reason) {
      return { refused: sentences[error.reason] };
    }
    console.error(error);
    return { refused: sentences.own };
  }
}
