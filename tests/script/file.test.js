// A file opened: its kind and the sentence that refuses it, the sheet that
// holds the list, and every hostile file stopped by the file's one budget.
import assert from "node:assert/strict";
import { test } from "node:test";

import { readFile, sentences, sizeSentence } from "../../web/script/file.js";
import { fileBytes } from "../../web/script/limits.js";
import { students } from "../../web/script/students.js";
import { nodeInflate, odsOf, relationsNs, xlsxOf, xlsxRow, zipOf } from "./files.js";

const read = (bytes, name = "list.xlsx") => readFile(bytes, name, { inflate: nodeInflate });

const tulsov = xlsxRow(1, { A: "Tulsov" });
const oleFile = new Uint8Array([0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1, ...new Array(504)]);

test("files that are no list, and lists the page cannot read, each with its sentence", async () => {
  const field = "в\u00a0поле выше";
  const notList = (kind) => `Похоже, это ${kind}, а\u00a0не список: откройте файл со списком ` +
    `(текст, CSV, .xlsx или .ods) или скопируйте фамилии ${field}.`;
  const cannot = (kind, advice) => `Похоже, это ${kind}, а\u00a0такие файлы страница не читает: ` +
    `${advice}.`;
  const document = (kind) => cannot(kind, `скопируйте фамилии из документа ${field} либо ` +
    "сохраните документ как обычный текст (Файл → Сохранить как → «Обычный текст (*.txt)») " +
    "и\u00a0откройте этот файл");
  const oldSheet = (kind) => cannot(kind, "сохраните таблицу в\u00a0Excel или LibreOffice Calc " +
    "в\u00a0формате .xlsx или CSV (Файл → Сохранить как) либо скопируйте фамилии " + field);
  // An OLE2 file whose directory names the stream of a password's
  // encryption, as Excel writes a workbook it locked.
  const locked = new Uint8Array(oleFile);
  locked.set(Array.from("EncryptionInfo").flatMap((letter) => [letter.charCodeAt(0), 0]), 300);
  const cases = [
    ["a.pdf", "%PDF-1.4\n", cannot("документ PDF", `скопируйте фамилии из документа ${field}`)],
    ["a.png", new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a]), notList("изображение PNG")],
    ["a.jpg", new Uint8Array([0xff, 0xd8, 0xff, 0xe0]), notList("изображение JPEG")],
    ["a.rar", "Rar!\x1a\x07", notList("архив RAR")],
    ["a.gz", new Uint8Array([0x1f, 0x8b, 8, 0]), notList("архив gzip")],
    ["a.zip", zipOf([{ name: "list.txt", data: "Tulsov" }]), notList("архив ZIP")],
    ["a.pptx", zipOf([{ name: "ppt/presentation.xml", data: "<p/>" }]),
      notList("презентация PowerPoint (.pptx)")],
    ["a.bin", new Uint8Array([1, 2, 0, 3]), "Этот файл не похож ни на текст, ни на таблицу: " +
      `откройте файл со списком (текст, CSV, .xlsx или .ods) или скопируйте фамилии ${field}.`],
    ["a.docx", zipOf([{ name: "word/document.xml", data: "<w/>" }]),
      document("документ Word (.docx)")],
    ["a.doc", oleFile, document("документ Word в\u00a0старом формате (.doc)")],
    ["a.rtf", "{\\rtf1 Tulsov}", document("документ RTF")],
    ["a.odt", odsOf("", { mimetype: "application/vnd.oasis.opendocument.text" }),
      document("текстовый документ LibreOffice (.odt)")],
    ["a.xls", oleFile, oldSheet("таблица Excel в\u00a0старом формате (.xls)")],
    ["a.xlsb", zipOf([{ name: "xl/workbook.bin", data: "\x83\x01" }]),
      oldSheet("двоичная книга Excel (.xlsb)")],
    ["a.xlsx", locked, cannot("таблица Excel, защищённая паролем", "откройте её в\u00a0Excel, " +
      "снимите пароль (Файл → Сведения → Защитить книгу) и\u00a0сохраните в\u00a0формате .xlsx " +
      `или CSV либо скопируйте фамилии ${field}`)],
    ["a.numbers", zipOf([{ name: "Index/Document.iwa", data: "\0" }]), cannot("таблица Numbers",
      "экспортируйте её в\u00a0Numbers в\u00a0формате CSV или Excel (Файл → Экспортировать) " +
      `либо скопируйте фамилии ${field}`)],
  ];
  for (const [name, data, sentence] of cases) {
    const bytes = typeof data === "string" ? new TextEncoder().encode(data) : data;
    assert.deepEqual(await read(bytes, name), { refused: sentence }, name);
  }
});

test("each sentence is one, with a no-break space before a dash and after a one-letter word", () => {
  for (const sentence of Object.values(sentences)) {
    assert.match(sentence, /^[А-ЯЁ][^.!?]*(\.[a-z][^.!?]*)*\.$/u, sentence);
    assert.doesNotMatch(sentence, / —/u, sentence);
    assert.doesNotMatch(sentence, /(^|\s)[вкосуаи] /iu, sentence);
  }
});

test("empty files: no text, blank lines, a byte order mark, a sheet of empty cells", async () => {
  const cases = [
    ["", "list.txt"], ["\r\n\r\n  \t\n", "list.txt"], ["\ufeff", "list.csv"],
    [new Uint8Array([0xff, 0xfe]), "list.txt"],
    [xlsxOf([{ name: "Лист1", rows: '<row r="1"><c r="A1"/></row>' }, { name: "Лист2", rows: "" }]),
      "list.xlsx"],
  ];
  for (const [data, name] of cases) {
    const bytes = typeof data === "string" ? new TextEncoder().encode(data) : data;
    assert.deepEqual(await read(bytes, name), { refused: sentences.empty }, JSON.stringify(data));
  }
});

test("the sheet that holds the list, and which it was when there are others", async () => {
  const instructions = { name: "Инструкция", rows: xlsxRow(1, { A: "Заполните лист «Группа»" }) +
    xlsxRow(2, { A: "Фамилии по алфавиту" }) + xlsxRow(3, { A: "Без отчества" }) };
  const headed = { name: "Группа", rows: xlsxRow(1, { A: "Фамилия" }) + tulsov.replace(/1/g, "2") };
  const most = { name: "Второй", rows: xlsxRow(1, { A: "Tulsov" }) + xlsxRow(2, { A: "Orlova" }) };
  const fewer = { name: "Первый", rows: tulsov };
  const cases = [
    // A surname header wins over more lines of text.
    [[instructions, headed], "Фамилия\nTulsov", "Группа"],
    // Without one, the most names.
    [[fewer, most], "Tulsov\nOrlova", "Второй"],
    // An empty sheet is none to tell of.
    [[{ name: "Пусто", rows: "" }, fewer], "Tulsov", ""],
  ];
  for (const [sheets, text, sheet] of cases) {
    const note = sheet ? `Прочитан лист «${sheet}»; остальные листы файла пропущены.` : "";
    const found = await read(xlsxOf(sheets));
    assert.deepEqual({ text: found.text, note: found.note }, { text, note }, sheet);
  }
});

// The rows of an .xlsx sheet, its sheet XML given.
const sheetOf = (rows, more) => xlsxOf([{ name: "Лист1", rows }], [], { more });

// Each hostile file: what no spreadsheet program writes, made to take the
// page's time and memory. Each gets a sentence or its table.
function hostile() {
  const xfd = Array.from({ length: 20000 }, (_, at) =>
    `<row r="${at + 1}"><c r="XFD${at + 1}" t="inlineStr"><is><t>x</t></is></c></row>`).join("");
  const wide = '<table:table table:name="T"><table:table-row table:number-rows-repeated="1000">' +
    '<table:table-cell table:number-columns-repeated="16384"><text:p>x</text:p></table:table-cell>' +
    "</table:table-row></table:table>";
  const spaces = '<table:table table:name="T"><table:table-row><table:table-cell><text:p>Tulsov' +
    '<text:s text:c="32767"/>'.repeat(20000) + "</text:p></table:table-cell></table:table-row>" +
    "</table:table>";
  const big = "<row/>".repeat(10 * 1024 * 1024);
  const named = [{ name: "Лист1", rows: tulsov + big }].concat(Array.from({ length: 39 },
    (_, at) => ({ name: `Лист${at + 2}`, target: "worksheets/sheet1.xml" })));
  const manySheets = Array.from({ length: 60000 }, (_, at) => ({ name: `${at}`, rows: tulsov }));
  const junk = Array.from({ length: 60000 }, (_, at) => ({ name: `junk/${at}`, data: "", stored: true }));
  const attribute = `<row r="1" spans="${"1".repeat(12 * 1024 * 1024)}">` +
    '<c r="A1" t="inlineStr"><is><t>Tulsov</t></is></c></row>';
  const nested = "<x>".repeat(100000) + tulsov + "</x>".repeat(100000);
  const laughs = '<!DOCTYPE w [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">' +
    '<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;">]>';
  const xlsxWith = (prefix, cell, lies = {}) => zipOf([
    { name: "xl/workbook.xml", data: `<workbook xmlns:r="${relationsNs}"><sheets>` +
      '<sheet name="a" r:id="1"/></sheets></workbook>' },
    { name: "xl/_rels/workbook.xml.rels", data: '<Relationships><Relationship Id="1" ' +
      'Target="s.xml"/></Relationships>' },
    { name: "xl/s.xml", data: `${prefix}<worksheet><sheetData><row><c t="inlineStr"><is><t>` +
      `${cell}</t></is></c></row></sheetData></worksheet>`, ...lies },
  ]);
  return [
    ["one cell at column XFD on each of 20,000 rows", sheetOf(xfd), "too large"],
    ["an .ods row of 16,384 columns repeated a thousand times", odsOf(wide), "too large"],
    ["a cell of 20,000 runs of 32,767 spaces", odsOf(spaces), "Tulsov" + " ".repeat(32761)],
    ["one 60 MB sheet named by 40 sheet entries", xlsxOf(named), "too large"],
    ["63 MB of empty rows", sheetOf(tulsov + "<row/>".repeat(11 * 1024 * 1024)), "too large"],
    ["60,000 zip entries, each a sheet", xlsxOf(manySheets), "too large"],
    ["60,000 zip entries beside a sheet", sheetOf(tulsov, junk), "Tulsov"],
    ["a 12 MB attribute", sheetOf(attribute), "Tulsov"],
    ["nesting 100,000 deep", sheetOf(nested), "Tulsov"],
    ["malformed XML", sheetOf('<row><c t="inlineStr"><is><t>Tulsov</t></is></row>'), "damaged"],
    ["entity expansion", xlsxWith(laughs, "&c;"), "damaged"],
    ["an external entity", xlsxWith('<!DOCTYPE w [<!ENTITY e SYSTEM "file:///etc/passwd">]>', "&e;"),
      "damaged"],
    ["a sound one", xlsxWith("", "Tulsov"), "Tulsov"],
    ["a short size in the central directory", xlsxWith("", "Tulsov", { size: 10 }), "damaged"],
    ["a wrong size in the central directory", xlsxWith("", "Tulsov", { size: 1000 }), "damaged"],
    ["a short compressed size", xlsxWith("", "Tulsov", { compressed: 5 }), "damaged"],
    ["a damaged zip", new Uint8Array([0x50, 0x4b, 3, 4, 0, 0]), "damaged"],
    ["a workbook with no sheet", xlsxOf([]), "damaged"],
    ["a sheet's entry missing", xlsxOf([{ name: "a", target: "worksheets/none.xml" }]), "damaged"],
    ["a cell of text escaped", sheetOf(xlsxRow(1, { A: "O'Brien & <Co>" })),
      "O'Brien & <Co>"],
  ];
}

test("every hostile file gets its sentence or its table", async () => {
  for (const [name, bytes, expected] of hostile()) {
    const found = await read(bytes);
    if (sentences[expected]) {
      assert.deepEqual(found, { refused: sentences[expected] }, name);
    } else {
      assert.equal(found.text, expected, name);
    }
  }
});

test("a region's register of 100,000 rows is read whole", async () => {
  const school = "Муниципальное бюджетное общеобразовательное учреждение";
  const strings = [school];
  const rows = [];
  for (let number = 1; number <= 100000; ++number) {
    strings.push(`Иванов${number}`, `Ивановна${number % 5000}`);
    rows.push(`<row r="${number}"><c r="A${number}" t="s"><v>${strings.length - 2}</v></c>` +
      `<c r="B${number}" t="s"><v>${strings.length - 1}</v></c><c r="C${number}"><v>${number % 11}` +
      `</v></c><c r="D${number}" t="s"><v>0</v></c></row>`);
  }
  const sheetXml = rows.join("");
  assert.ok(sheetXml.length > 12e6, sheetXml.length);
  const found = await read(xlsxOf([{ name: "Реестр", rows: sheetXml }], strings));
  const lines = found.text.split("\n");
  assert.equal(lines.length, 100000);
  assert.equal(lines[99999], `Иванов100000\tИвановна0\t${100000 % 11}\t${school}`);
});

// Node's inflate, counting the pieces it has given of every entry.
function countingInflate() {
  const counted = { pieces: 0 };
  counted.inflate = async function* inflate(data) {
    for await (const piece of nodeInflate(data)) {
      ++counted.pieces;
      yield piece;
    }
  };
  return counted;
}

// A long sheet of shared strings, and its rows as the list field holds them.
function longSheet(name, count, { header = "" } = {}) {
  const strings = [];
  const rows = [];
  const lines = [];
  if (header) {
    rows.push(xlsxRow(1, { A: header }));
    lines.push(header);
  }
  for (let number = rows.length + 1; rows.length < count; ++number) {
    strings.push(`Ivanov${number}`);
    rows.push(`<row r="${number}"><c r="A${number}" t="s"><v>${strings.length - 1}</v></c>` +
      `<c r="B${number}"><v>${number % 7}</v></c></row>`);
    lines.push(`Ivanov${number}\t${number % 7}`);
  }
  return { sheet: { name, rows: rows.join("") }, strings, text: lines.join("\n") };
}

// Several long sheets in one workbook, their shared strings in one table,
// in the order the cells first use them or, `reversed`, the other way round.
function workbookOf(sheets, { reversed = false } = {}) {
  const strings = [];
  const parts = sheets.map(({ sheet, strings: own }) => {
    const base = strings.length;
    strings.push(...own);
    return { ...sheet, rows: sheet.rows.replace(/<v>(\d+)<\/v><\/c><c r="B/g,
      (_, at) => `<v>${base + Number(at)}</v></c><c r="B`) };
  });
  if (!reversed) {
    return xlsxOf(parts, strings);
  }
  const last = strings.length - 1;
  return xlsxOf(parts.map((part) => ({ ...part, rows: part.rows.replace(
    /<v>(\d+)<\/v><\/c><c r="B/g, (_, at) => `<v>${last - Number(at)}</v></c><c r="B`) })),
  strings.slice().reverse());
}

test("a long sheet's first rows are told before the rest is read, and the rest follows", async () => {
  const one = longSheet("Группа", 20000);
  const other = longSheet("Другой", 20000);
  const headed = longSheet("Список", 20000, { header: "Фамилия" });
  const note = (name) => `Прочитан лист «${name}»; остальные листы файла пропущены.`;
  const cases = [
    ["one sheet", workbookOf([one]), one.text, "", true],
    // Its first rows need the last strings: all of them are read first.
    ["its shared strings the other way round", workbookOf([one], { reversed: true }), one.text, "",
      false],
    // The list's sheet chosen by the sheets' starts; the other one given up.
    ["the second of two, by its header", workbookOf([other, headed]), headed.text, note("Список"),
      true],
  ];
  for (const [name, bytes, text, expected, early] of cases) {
    const counting = countingInflate();
    const told = [];
    const found = await readFile(bytes, "list.xlsx", { inflate: counting.inflate,
      firstRows: (first, firstNote) => told.push({ first, firstNote, pieces: counting.pieces }) });
    assert.deepEqual({ text: found.text, note: found.note }, { text, note: expected }, name);
    // Every sheet's rows counted, the one given up too, once the list's is read.
    assert.deepEqual(found.choices.sheets.map((sheet) => sheet.rows),
      name.startsWith("the second") ? [20000, 20000] : [20000], name);
    assert.equal(told.length, 1, name);
    const [{ first, firstNote, pieces }] = told;
    assert.equal(firstNote, expected, name);
    // Whole rows from the top, at least the hundred the list's shape is read from.
    assert.ok(text.startsWith(first + "\n"), name);
    assert.ok(first.split("\n").length >= 100, name);
    assert.ok(!early || pieces * 4 < counting.pieces, `${name}: ${pieces} of ${counting.pieces}`);
  }
});

// Where the central directory gives an entry's checksum.
function checksumAt(bytes, name) {
  const wanted = new TextEncoder().encode(name);
  for (let at = 0; at + 46 <= bytes.length; ++at) {
    const central = bytes[at] === 0x50 && bytes[at + 1] === 0x4b && bytes[at + 2] === 1 &&
      bytes[at + 3] === 2;
    if (central && wanted.every((byte, each) => bytes[at + 46 + each] === byte)) {
      return at + 16;
    }
  }
  throw new Error(`no ${name} in the central directory`);
}

test("a short sheet is told whole, once; a fault found after the first rows still refuses", async () => {
  const told = [];
  const firstRows = (first) => told.push(first);
  const short = await readFile(workbookOf([longSheet("Группа", 99)]), "list.xlsx",
    { inflate: nodeInflate, firstRows });
  assert.equal(short.text.split("\n").length, 99);
  assert.deepEqual(told, []);
  // Rows each a cell at column XFD, which the budget refuses after a few
  // hundred: not shown first, a table of millions of empty cells.
  const xfd = Array.from({ length: 2000 }, (_, at) =>
    `<row r="${at + 1}"><c r="XFD${at + 1}" t="inlineStr"><is><t>x</t></is></c></row>`).join("");
  const wide = await readFile(xlsxOf([{ name: "Лист1", rows: xfd }]), "list.xlsx",
    { inflate: nodeInflate, firstRows });
  assert.deepEqual(wide, { refused: sentences["too large"] });
  assert.deepEqual(told, []);
  // A checksum, which only its entry's end can show, made wrong: the
  // sheet's, or its strings', of which the first rows need the first few.
  for (const entry of ["xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"]) {
    const damaged = workbookOf([longSheet("Группа", 20000)]);
    damaged[checksumAt(damaged, entry)] ^= 1;
    told.length = 0;
    const found = await readFile(damaged, "list.xlsx", { inflate: nodeInflate, firstRows });
    assert.deepEqual(found, { refused: sentences.damaged }, entry);
    assert.equal(told.length, 1, entry);
  }
});

// A text in an 8-bit encoding, by the browser's own decoder run backwards.
function encoded(label, text) {
  if (label === "utf-8") {
    return new TextEncoder().encode(text);
  }
  const decoder = new TextDecoder(label);
  const byByte = new Map();
  for (let byte = 255; byte >= 0; --byte) {
    byByte.set(decoder.decode(new Uint8Array([byte])), byte);
  }
  return Uint8Array.from(Array.from(text), (letter) => byByte.get(letter));
}

test("a text file's encodings: the one chosen first, and a choice read again", async () => {
  const list = "Фамилия\r\nЩукин\r\nЁлкина\r\nПетрова\r\n";
  const cases = [
    ["windows-1251", "Windows-1251", ""],
    ["ibm866", "CP866", "Кодировка файла: кодовая страница CP866."],
    ["koi8-r", "KOI8-R", "Кодировка файла: KOI8-R."],
    ["utf-8", "UTF-8", ""],
  ];
  for (const [label, encoding, note] of cases) {
    const found = await read(encoded(label, list), "list.txt");
    assert.equal(found.text, list, label);
    assert.equal(found.note, note, label);
    assert.deepEqual(found.choices.sheets, [], label);
    assert.equal(found.choices.encoding, encoding, label);
    assert.equal(found.choices.encodings[0].name, encoding, label);
    assert.deepEqual(found.choices.encodings.map((each) => each.name).sort(),
      ["CP866", "ISO-8859-5", "KOI8-R", "UTF-8", "Windows-1251"], label);
  }
  // The teacher's choice is read in, though the text reads worse in it.
  const chosen = await readFile(encoded("koi8-r", list), "list.txt", { encoding: "Windows-1251" });
  assert.equal(chosen.choices.encoding, "Windows-1251");
  assert.equal(chosen.choices.encodings[0].name, "Windows-1251");
  assert.equal(chosen.text, new TextDecoder("windows-1251").decode(encoded("koi8-r", list)));
  // A name no decoder has is no choice.
  const unknown = await readFile(encoded("koi8-r", list), "list.txt", { encoding: "EBCDIC" });
  assert.equal(unknown.choices.encoding, "KOI8-R");
});

test("a workbook's sheets: their counts, the one read, one chosen, and all of them", async () => {
  const first = { name: "ИСП-31", rows: xlsxRow(1, { A: "Фамилия", B: "Имя" }) +
    xlsxRow(2, { A: "Tulsov", B: "Anton" }) + xlsxRow(3, { A: "Orlova", B: "Anna" }) };
  const second = { name: "ИСП-32", rows: xlsxRow(1, { A: "Фамилия", B: "Имя" }) +
    xlsxRow(2, { A: "Kim", B: "Lee" }) };
  const empty = { name: "Пусто", rows: "" };
  const hidden = { name: "Служебный", state: "hidden", rows: xlsxRow(1, { A: "Фамилия" }) +
    xlsxRow(2, { A: "Gusev" }) + xlsxRow(3, { A: "Pak" }) + xlsxRow(4, { A: "Roh" }) };
  const workbook = xlsxOf([hidden, first, empty, second]);
  const sheets = [{ name: "Служебный", rows: 4, hidden: true },
    { name: "ИСП-31", rows: 3, hidden: false }, { name: "Пусто", rows: 0, hidden: false },
    { name: "ИСП-32", rows: 2, hidden: false }];
  const cases = [
    // A hidden sheet is no list while a visible one is.
    [{}, 1, "Фамилия\tИмя\nTulsov\tAnton\nOrlova\tAnna"],
    [{ sheet: 3 }, 3, "Фамилия\tИмя\nKim\tLee"],
    [{ sheet: 0 }, 0, "Фамилия\nGusev\nPak\nRoh"],
    // A sheet with no text, or none at all, is no choice: chosen afresh.
    [{ sheet: 2 }, 1, "Фамилия\tИмя\nTulsov\tAnton\nOrlova\tAnna"],
    [{ sheet: 9 }, 1, "Фамилия\tИмя\nTulsov\tAnton\nOrlova\tAnna"],
  ];
  for (const [options, sheet, text] of cases) {
    const found = await readFile(workbook, "list.xlsx", { inflate: nodeInflate, ...options });
    assert.deepEqual(found.choices, { sheets, sheet, encodings: [], encoding: "" },
      JSON.stringify(options));
    assert.equal(found.text, text, JSON.stringify(options));
  }
  const all = await readFile(xlsxOf([first, empty, second]), "list.xlsx",
    { inflate: nodeInflate, sheet: "all" });
  assert.equal(all.choices.sheet, "all");
  assert.equal(all.text, "Лист\tФамилия\tИмя\nИСП-31\tTulsov\tAnton\nИСП-31\tOrlova\tAnna\n" +
    "ИСП-32\tФамилия\tИмя\nИСП-32\tKim\tLee");
  // Each row read with its sheet's name before it; the header the second
  // sheet repeats is no student.
  const listed = students(all.text);
  assert.deepEqual(listed.rows.map((row) => row.name), ["Tulsov Anton", "Orlova Anna", "Kim Lee"]);
  assert.deepEqual(listed.left, [{ line: 1, reason: "заголовок" }, { line: 4, reason: "заголовок" }]);
  // Sheets without a header get one of their own.
  const bare = await readFile(xlsxOf([{ name: "А", rows: xlsxRow(1, { A: "Tulsov" }) },
    { name: "Б", rows: xlsxRow(1, { A: "Kim" }) }]), "list.xlsx", { inflate: nodeInflate,
    sheet: "all" });
  assert.equal(bare.text, "Лист\nА\tTulsov\nБ\tKim");
});

test("an .ods sheet its style hides is a hidden sheet, no list while another is", async () => {
  const styles = '<style:style style:name="ta1" style:family="table"><style:table-properties ' +
    'table:display="true"/></style:style><style:style style:name="ta2" style:family="table">' +
    '<style:table-properties table:display="false"/></style:style>';
  const table = (name, style, names) => `<table:table table:name="${name}" ` +
    `table:style-name="${style}">` + names.map((each) => "<table:table-row><table:table-cell>" +
    `<text:p>${each}</text:p></table:table-cell></table:table-row>`).join("") + "</table:table>";
  const found = await read(odsOf(table("Служебный", "ta2", ["Фамилия", "Gusev", "Pak"]) +
    table("Группа", "ta1", ["Tulsov"]), { styles }), "list.ods");
  assert.deepEqual(found.choices.sheets, [{ name: "Служебный", rows: 3, hidden: true },
    { name: "Группа", rows: 1, hidden: false }]);
  assert.equal(found.text, "Tulsov");
});

test("an error of the page's own code is the page's, logged, not a damaged file", async (t) => {
  const logged = [];
  t.mock.method(console, "error", (error) => logged.push(error));
  const own = await readFile(xlsxOf([{ name: "Лист1", rows: tulsov }]), "list.xlsx", {
    inflate: nodeInflate, firstRows: () => {},
  });
  assert.equal(own.text, "Tulsov");
  // A fault of ours while the sheet is read (here, in the code told of its
  // first rows) is said as ours.
  const sheet = longSheet("Группа", 200);
  const broken = await readFile(workbookOf([sheet]), "list.xlsx", { inflate: nodeInflate,
    firstRows: () => null.rows });
  assert.deepEqual(broken, { refused: sentences.own });
  assert.equal(logged.length, 1);
  assert.ok(logged[0] instanceof TypeError);
  // The inflater's report of data that is no deflate stays the file's.
  const bad = await readFile(xlsxOf([{ name: "Лист1", rows: tulsov }]), "list.xlsx", {
    inflate: async function* inflate() {
      yield* [];
      throw new Error("invalid stored block lengths");
    } });
  assert.deepEqual(bad, { refused: sentences.damaged });
  assert.equal(logged.length, 1);
});

test("a file of more rows than a list has is refused with the limit named", async () => {
  const sentence = "В\u00a0файле больше 200\u00a0000 строк, а\u00a0столько в\u00a0списке группы " +
    "не\u00a0бывает: сохраните лист со списком отдельно в\u00a0формате CSV или скопируйте " +
    "фамилии в\u00a0поле выше.";
  assert.equal(sentences["too many rows"], sentence);
  const repeated = (times) => odsOf('<table:table table:name="T">' +
    `<table:table-row table:number-rows-repeated="${times}"><table:table-cell><text:p>Tulsov` +
    "</text:p></table:table-cell></table:table-row></table:table>");
  const lines = (count) => new TextEncoder().encode("Tulsov\n".repeat(count));
  const cases = [
    ["an .ods row repeated 200,001 times", repeated(200001), "list.ods", sentence],
    ["a text of 200,001 lines", lines(200001), "list.txt", sentence],
    ["an .ods row repeated 200,000 times", repeated(200000), "list.ods", ""],
    ["a text of 200,000 lines", lines(200000), "list.txt", ""],
  ];
  for (const [name, bytes, file, refused] of cases) {
    const found = await read(bytes, file);
    if (refused) {
      assert.deepEqual(found, { refused }, name);
    } else {
      assert.equal(found.text.split("\n").filter(Boolean).length, 200000, name);
    }
  }
});

test("text only beyond the last column or row a spreadsheet writes is said so, not «пуст»",
  async () => {
    const beyond = "Текст листа стоит дальше его последнего столбца (XFD) или строки " +
      "(1\u00a0048\u00a0576), где Excel и\u00a0LibreOffice Calc его не пишут: откройте файл " +
      "в\u00a0программе, которая его сделала, и\u00a0сохраните список заново либо скопируйте " +
      "фамилии в\u00a0поле выше.";
    const cases = [
      ['<row r="1"><c r="XFE1" t="inlineStr"><is><t>Tulsov</t></is></c></row>', beyond],
      ['<row r="1048577"><c r="A1048577" t="inlineStr"><is><t>Tulsov</t></is></c></row>', beyond],
      ['<row r="1"><c r="XFE1"/></row>', sentences.empty],
    ];
    for (const [rows, sentence] of cases) {
      assert.deepEqual(await read(xlsxOf([{ name: "Лист1", rows }])), { refused: sentence }, rows);
    }
    const ods = odsOf('<table:table table:name="T"><table:table-row><table:table-cell ' +
      'table:number-columns-repeated="16384"/><table:table-cell><text:p>Tulsov</text:p>' +
      "</table:table-cell></table:table-row></table:table>");
    assert.deepEqual(await read(ods, "list.ods"), { refused: beyond });
  });

test("a register's web page saved as .xls, and Excel's XML Spreadsheet, read as tables", async () => {
  const page = "<html><head><meta http-equiv=Content-Type content='text/html; charset=windows-1251'>" +
    "</head><body><table><tr><td>№</td><td>Фамилия</td><td>Имя</td></tr>" +
    "<tr><td>1</td><td>Щукин</td><td>Егор</td></tr><tr><td>2</td><td>Ёлкина</td><td>Анна</td></tr>" +
    "</table></body></html>";
  const fromPage = await read(encoded("windows-1251", page), "journal.xls");
  assert.equal(fromPage.text, "№\tФамилия\tИмя\n1\tЩукин\tЕгор\n2\tЁлкина\tАнна");
  assert.equal(fromPage.choices.encoding, "Windows-1251");
  assert.deepEqual(fromPage.choices.sheets, [{ name: "Таблица 1", rows: 3, hidden: false }]);
  const workbook = '<?xml version="1.0"?><Workbook xmlns="urn:schemas-microsoft-com:office:' +
    'spreadsheet" xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet"><Worksheet ss:Name="Г">' +
    "<Table><Row><Cell><Data>Фамилия</Data></Cell></Row><Row><Cell><Data>Tulsov</Data></Cell>" +
    "</Row></Table></Worksheet></Workbook>";
  const fromXml = await read(new TextEncoder().encode(workbook), "list.xls");
  assert.equal(fromXml.text, "Фамилия\nTulsov");
  assert.deepEqual(fromXml.choices.sheets, [{ name: "Г", rows: 2, hidden: false }]);
});

test("a sheet's hidden rows: kept in the text, told to the list's reader as hidden", async () => {
  const xlsx = xlsxOf([{ name: "Лист1", rows: xlsxRow(1, { A: "Фамилия" }) +
    xlsxRow(2, { A: "Tulsov" }) + xlsxRow(3, { A: "Скрытов" }).replace("<row", '<row hidden="1"') +
    xlsxRow(4, { A: 'Orlova\nAnna' }) + xlsxRow(5, { A: "Kim" }).replace("<row", '<row hidden="true"') }]);
  const ods = odsOf('<table:table table:name="T">' +
    "<table:table-row><table:table-cell><text:p>Фамилия</text:p></table:table-cell></table:table-row>" +
    "<table:table-row><table:table-cell><text:p>Tulsov</text:p></table:table-cell></table:table-row>" +
    '<table:table-row table:visibility="collapse"><table:table-cell><text:p>Скрытов</text:p>' +
    "</table:table-cell></table:table-row>" +
    "<table:table-row><table:table-cell><text:p>Orlova</text:p><text:p>Anna</text:p>" +
    '</table:table-cell></table:table-row><table:table-row table:visibility="filter">' +
    "<table:table-cell><text:p>Kim</text:p></table:table-cell></table:table-row></table:table>");
  for (const [name, bytes] of [["list.xlsx", xlsx], ["list.ods", ods]]) {
    const found = await read(bytes, name);
    assert.equal(found.text, 'Фамилия\nTulsov\nСкрытов\n"Orlova\nAnna"\nKim', name);
    // The line after a cell of two lines is one further on.
    assert.deepEqual(found.hidden, [3, 6], name);
    const listed = students(found.text, { hidden: found.hidden });
    assert.deepEqual(listed.rows.map((row) => row.line), [2, 4], name);
    assert.deepEqual(listed.left, [{ line: 1, reason: "заголовок" },
      { line: 3, reason: "скрытая строка" }, { line: 6, reason: "скрытая строка" }], name);
  }
  // Every sheet read: their hidden rows at their lines of the whole.
  const every = await readFile(xlsxOf([{ name: "А", rows: xlsxRow(1, { A: "Tulsov" }) },
    { name: "Б", rows: xlsxRow(1, { A: "Скрытов" }).replace("<row", '<row hidden="1"') +
      xlsxRow(2, { A: "Kim" }) }]), "list.xlsx", { inflate: nodeInflate, sheet: "all" });
  assert.equal(every.text, "Лист\nА\tTulsov\nБ\tСкрытов\nБ\tKim");
  assert.deepEqual(every.hidden, [3]);
});

test("a sheet's hidden columns are told to the list's reader", async () => {
  // Columns A and C to D hidden, as Excel writes it.
  const xlsx = xlsxOf([{ name: "Лист1", cols: '<cols><col min="1" max="1" hidden="1"/>' +
    '<col min="3" max="4" hidden="true"/><col min="5" max="5" width="9"/></cols>',
  rows: xlsxRow(1, { A: "anon1", B: "Tulsov" }) + xlsxRow(2, { A: "anon2", B: "Orlova" }) }]);
  assert.deepEqual((await read(xlsx)).hiddenColumns, [0, 2, 3]);
  const ods = odsOf('<table:table table:name="T"><table:table-column table:visibility="collapse"/>' +
    '<table:table-column table:number-columns-repeated="2"/>' +
    '<table:table-column table:visibility="collapse" table:number-columns-repeated="2"/>' +
    "<table:table-row><table:table-cell><text:p>anon1</text:p></table:table-cell>" +
    "<table:table-cell><text:p>Tulsov</text:p></table:table-cell></table:table-row></table:table>");
  assert.deepEqual((await read(ods, "list.ods")).hiddenColumns, [0, 3, 4]);
});

test("the edges of a file's kind and size", async () => {
  // Exactly the largest file is read; a byte more is not.
  assert.equal(sizeSentence(fileBytes), "");
  assert.equal(sizeSentence(fileBytes + 1), sentences["too large"]);
  // An empty zip is an archive, not an unknown binary file.
  const empty = new Uint8Array([0x50, 0x4b, 5, 6, ...new Array(18).fill(0)]);
  assert.match((await read(empty, "list.zip")).refused, /^Похоже, это архив ZIP/u);
  // A name in capitals is the same name.
  assert.match((await read(oleFile, "LIST.DOC")).refused, /документ Word в\u00a0старом формате/u);
  // Of two sheets alike, the first.
  const tie = await read(xlsxOf([{ name: "Первый", rows: xlsxRow(1, { A: "Tulsov" }) },
    { name: "Второй", rows: xlsxRow(1, { A: "Orlova" }) }]));
  assert.equal(tie.text, "Tulsov");
});

test("shared strings are spent from the cells' budget", async () => {
  const strings = "<si/>".repeat(4.5 * 1024 * 1024);
  const bytes = xlsxOf([{ name: "Лист1", rows: '<row r="1"><c r="A1" t="s"><v>0</v></c></row>' }],
    [strings], { raw: true });
  assert.deepEqual(await read(bytes), { refused: sentences["too large"] });
});

test("a long sheet's first rows keep its leading empty rows, so that lines stay", async () => {
  const sheet = longSheet("Группа", 20000);
  const shifted = { ...sheet.sheet, rows: sheet.sheet.rows.replace(/r="(\d+)"/g,
    (_, number) => `r="${Number(number) + 3}"`).replace(/r="([A-Z]+)(\d+)"/g,
    (_, column, number) => `r="${column}${Number(number) + 3}"`) };
  const told = [];
  const found = await readFile(workbookOf([{ ...sheet, sheet: shifted }]), "list.xlsx",
    { inflate: nodeInflate, firstRows: (first) => told.push(first) });
  assert.ok(found.text.startsWith("\n\n\nIvanov1\t1"), found.text.slice(0, 20));
  assert.equal(told.length, 1);
  assert.ok(told[0].startsWith("\n\n\nIvanov1\t1"), told[0].slice(0, 20));
});

test("a sheet is judged by the 100 rows from its first with text, however far down", async () => {
  // 149 empty rows, a title, 89 rows of notes (long, of digits, no names)
  // that inflate in several pieces, then the header and the names.
  let seed = 1;
  const noise = () => Array.from({ length: 1000 }, () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return (seed >> 16).toString(16).slice(-1);
  }).join("");
  let rows = xlsxRow(150, { A: "Список группы" });
  for (let number = 151; number < 240; ++number) {
    rows += xlsxRow(number, { A: "7" + noise() });
  }
  rows += xlsxRow(240, { A: "Фамилия" }) + xlsxRow(241, { A: "Tulsov" });
  const other = { name: "Другой", rows: xlsxRow(1, { A: "Orlova" }) + xlsxRow(2, { A: "Kim" }) };
  const found = await read(xlsxOf([other, { name: "Список", rows }]));
  assert.equal(found.choices.sheet, 1);
  assert.ok(found.text.endsWith("Фамилия\nTulsov"));
});
