// Excel's .xlsx, built by the test: shared and inline strings, rows and
// cells by their places, phonetic runs, the workbook's sheets.
import assert from "node:assert/strict";
import { test } from "node:test";

import { newBudget } from "../../web/script/limits.js";
import { readSheet } from "../../web/script/sheet.js";
import { partPath, xlsxSheets } from "../../web/script/xlsx.js";
import { zipEntries } from "../../web/script/zip.js";
import { mainNs, nodeInflate, relationsNs, xlsxOf, xlsxRow, zipOf } from "./files.js";

// The workbook's sheets, each read whole.
async function read(bytes, inflate = nodeInflate) {
  const sheets = await xlsxSheets({ bytes, entries: zipEntries(bytes), budget: newBudget(),
    inflate });
  for (const sheet of sheets) {
    await readSheet(sheet);
  }
  return sheets;
}

async function rowsOf(rows, strings = [], options = {}) {
  const [sheet] = await read(xlsxOf([{ name: "Лист1", rows }], strings, options));
  return sheet.rows;
}

test("cells by their places: shared, inline, numbers, gaps", async () => {
  const rows = '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="s"><v>1</v></c></row>' +
    // A row left out, a cell without its place after one with it.
    '<row r="3"><c r="B3" t="inlineStr"><is><t>Orlova</t></is></c><c t="s"><v>2</v></c></row>' +
    // A row without its number follows the last; a formula's value.
    '<row><c r="A4"><f>1+1</f><v>2</v></c><c r="B4" t="s"><v></v></c>' +
    '<c r="D4" t="inlineStr"><is><r><t>Ku</t></r><r><rPr><b/></rPr><t>zin</t></r></is></c></row>' +
    // Cells beyond the largest sheet's last column and row are not read.
    '<row r="5"><c r="XFD5" t="inlineStr"><is><t>last</t></is></c>' +
    '<c r="XFE5" t="inlineStr"><is><t>beyond</t></is></c></row>' +
    '<row r="1048577"><c r="A1048577" t="inlineStr"><is><t>beyond</t></is></c></row>';
  const found = await rowsOf(rows, ["Фамилия", "Имя", "Ivanov & Co"]);
  assert.deepEqual(found.slice(0, 4), [["Фамилия", "", "Имя"], [], ["", "Orlova", "Ivanov & Co"],
    ["2", "", "", "Kuzin"]]);
  assert.equal(found.length, 5);
  assert.equal(found[4].length, 16384);
  assert.equal(found[4][16383], "last");
});

test("cells without their places take the next column, after an empty one too", async () => {
  const inline = (text) => `<c t="inlineStr"><is><t>${text}</t></is></c>`;
  const cases = [
    [`<row>${inline("A")}<c/>${inline("C")}</row>`, [["A", "", "C"]]],
    [`<row><c r="B1"/>${inline("C")}<c t="s"><v>0</v></c></row>`, [["", "", "C", "Фамилия"]]],
    [`<row>${inline("A")}<c r="D1" t="inlineStr"><is><t>D</t></is></c>${inline("E")}</row>`,
      [["A", "", "", "D", "E"]]],
  ];
  for (const [rows, expected] of cases) {
    assert.deepEqual(await rowsOf(rows, ["Фамилия"]), expected, rows);
  }
});

test("a shared string the table has not makes the file damaged", async () => {
  for (const value of ["1", "9", "-1", "1.5", "x"]) {
    await assert.rejects(rowsOf(`<row r="1"><c r="A1" t="s"><v>${value}</v></c></row>`,
      ["Фамилия"]), (error) => error.reason === "damaged", value);
  }
});

test("text beyond the largest sheet is not read, and the sheet is told of it", async () => {
  const cases = [
    ['<row r="1"><c r="XFE1" t="inlineStr"><is><t>x</t></is></c></row>', true],
    ['<row r="1"><c r="AAAA1" t="inlineStr"><is><t>x</t></is></c></row>', true],
    ['<row r="1048577"><c r="A1048577" t="inlineStr"><is><t>x</t></is></c></row>', true],
    ['<row r="1"><c r="XFE1"/></row>', false],
    ['<row r="1"><c r="XFD1" t="inlineStr"><is><t>x</t></is></c></row>', false],
  ];
  for (const [rows, beyond] of cases) {
    const [sheet] = await read(xlsxOf([{ name: "Лист1", rows }]));
    assert.equal(sheet.beyond, beyond, rows);
  }
});

test("the workbook, its sheets and strings found through the package's relationships", async () => {
  const packageNs = "http://schemas.openxmlformats.org/package/2006/relationships";
  const type = (name) => `${relationsNs}/${name}`;
  const bytes = zipOf([
    { name: "[Content_Types].xml", data: "<Types/>" },
    { name: "_rels/.rels", data: `<Relationships xmlns="${packageNs}">` +
      `<Relationship Id="r0" Type="${type("extended-properties")}" Target="docProps/app.xml"/>` +
      `<Relationship Id="r1" Type="${type("officeDocument")}" Target="/book/main.xml"/>` +
      "</Relationships>" },
    { name: "book/main.xml", data: `<workbook xmlns="${mainNs}" xmlns:r="${relationsNs}">` +
      '<sheets><sheet name="Группа" r:id="s1"/><sheet name="Ещё" r:id="s2"/></sheets></workbook>' },
    { name: "book/_rels/main.xml.rels", data: `<Relationships xmlns="${packageNs}">` +
      `<Relationship Id="s1" Type="${type("worksheet")}" Target="sheets/one.xml"/>` +
      `<Relationship Id="s2" Type="${type("worksheet")}" Target="../other/two.xml"/>` +
      `<Relationship Id="t" Type="${type("sharedStrings")}" Target="text.xml"/>` +
      `<Relationship Id="x" Type="${type("hyperlink")}" Target="https://example.org/" ` +
      'TargetMode="External"/></Relationships>' },
    { name: "book/sheets/one.xml", data: `<worksheet xmlns="${mainNs}"><sheetData>` +
      '<row r="1"><c r="A1" t="s"><v>0</v></c></row></sheetData></worksheet>' },
    { name: "other/two.xml", data: `<worksheet xmlns="${mainNs}"><sheetData>` +
      xlsxRow(1, { A: "Orlova" }) + "</sheetData></worksheet>" },
    { name: "book/text.xml", data: `<sst xmlns="${mainNs}"><si><t>Tulsov</t></si></sst>` },
  ]);
  const sheets = await read(bytes);
  assert.deepEqual(sheets.map((sheet) => [sheet.name, sheet.rows]),
    [["Группа", [["Tulsov"]]], ["Ещё", [["Orlova"]]]]);
});

test("a relationship's target as a path in the package", () => {
  const cases = [
    ["xl/workbook.xml", "worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"],
    ["xl/workbook.xml", "/xl/worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"],
    ["xl/workbook.xml", "../sheets/a.xml", "sheets/a.xml"],
    ["xl/workbook.xml", "./a.xml", "xl/a.xml"],
    ["", "xl/workbook.xml", "xl/workbook.xml"],
  ];
  for (const [from, target, path] of cases) {
    assert.equal(partPath(from, target), path, target);
  }
});

test("phonetic runs are no part of a string's text", async () => {
  const phonetic = '<r><t>山田</t></r><rPh sb="0" eb="2"><t>ヤマダ</t></rPh>' +
    '<phoneticPr fontId="1"/>';
  const found = await rowsOf('<row r="1"><c r="A1" t="s"><v>0</v></c>' +
    `<c r="B1" t="inlineStr"><is>${phonetic}</is></c></row>`, [phonetic], { raw: true });
  assert.deepEqual(found, [["山田", "山田"]]);
});

test("the workbook's sheets in its order, each part read once", async () => {
  let inflated = 0;
  const counting = (data) => {
    ++inflated;
    return nodeInflate(data);
  };
  const bytes = xlsxOf([
    { name: "Инструкция", rows: xlsxRow(1, { A: "Заполните второй лист" }) },
    { name: "Группа", rows: xlsxRow(1, { A: "Tulsov" }) },
    // Named again, as its own path and as the workbook's absolute one.
    { name: "Снова", target: "worksheets/sheet2.xml" },
    { name: "И снова", target: "/xl/worksheets/sheet2.xml" },
  ]);
  const sheets = await read(bytes, counting);
  assert.deepEqual(sheets.map((sheet) => [sheet.name, sheet.rows]),
    [["Инструкция", [["Заполните второй лист"]]], ["Группа", [["Tulsov"]]]]);
  // The workbook, its relationships and the two sheets.
  assert.equal(inflated, 4);
});

test("a workbook with no sheet it can find is damaged", async () => {
  for (const bytes of [xlsxOf([]), xlsxOf([{ name: "Лист1", target: "worksheets/none.xml" }])]) {
    await assert.rejects(read(bytes), (error) => error.reason === "damaged");
  }
});
