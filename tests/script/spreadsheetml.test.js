// Excel's XML Spreadsheet 2003: worksheets of rows of cells, placed by
// their indexes, hidden rows told.
import assert from "node:assert/strict";
import { test } from "node:test";

import { newBudget } from "../../web/script/limits.js";
import { isSpreadsheetMl, spreadsheetMlSheets } from "../../web/script/spreadsheetml.js";

const spreadsheet = (worksheets) => '<?xml version="1.0"?>\n' +
  '<?mso-application progid="Excel.Sheet"?>\n' +
  '<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet" ' +
  'xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">' + worksheets + "</Workbook>";

test("worksheets, rows and cells at their indexes, merged cells and hidden rows", () => {
  const text = spreadsheet('<Worksheet ss:Name="ИСП-31"><Table>' +
    '<Row><Cell ss:MergeAcross="1"><Data ss:Type="String">Список</Data></Cell>' +
    '<Cell><Data ss:Type="Number">2024</Data></Cell></Row>' +
    '<Row ss:Index="3"><Cell><Data ss:Type="String">Фамилия</Data></Cell>' +
    '<Cell ss:Index="3"><Data ss:Type="String">Имя</Data></Cell></Row>' +
    '<Row ss:Hidden="1"><Cell><Data ss:Type="String">Скрытый</Data></Cell></Row>' +
    '<Row><Cell><Data ss:Type="String">O&apos;Brien</Data></Cell></Row>' +
    '</Table></Worksheet><Worksheet ss:Name="Пусто"><Table/></Worksheet>');
  assert.equal(isSpreadsheetMl(text), true);
  const sheets = spreadsheetMlSheets(text, newBudget());
  assert.deepEqual(sheets.map((sheet) => [sheet.name, sheet.rows, sheet.hiddenRows]), [
    ["ИСП-31", [["Список", "", "2024"], [], ["Фамилия", "", "Имя"], ["Скрытый"], ["O'Brien"]],
      [3]],
    ["Пусто", [], []],
  ]);
});

test("what is an XML Spreadsheet, and what is not", () => {
  const cases = [
    [spreadsheet(""), true],
    ['<?xml version="1.0"?><html/>', false],
    ["Tulsov\n", false],
  ];
  for (const [text, expected] of cases) {
    assert.equal(isSpreadsheetMl(text), expected, text);
  }
});
