// Excel's .xlsx, built by the test: shared and inline strings, rows and
// cells by their places, phonetic runs, the workbook's sheets.
import assert from "node:assert/strict";
import { test } from "node:test";

import { newBudget } from "../../web/script/limits.js";
import { readSheet } from "../../web/script/sheet.js";
import { xlsxSheets } from "../../web/script/xlsx.js";
import { zipEntries } from "../../web/script/zip.js";
import { nodeInflate, xlsxOf, xlsxRow } from "./files.js";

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
    '<row><c r="A4"><f>1+1</f><v>2</v></c><c r="B4" t="s"><v>9</v></c>' +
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
