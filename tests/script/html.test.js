// A web page's tables as sheets, as electronic registers export them
// under the name .xls: rows and cells by their tags, closed or not.
import assert from "node:assert/strict";
import { test } from "node:test";

import { htmlSheets, isHtmlTable } from "../../web/script/html.js";
import { newBudget } from "../../web/script/limits.js";

const read = (text) => htmlSheets(text, newBudget()).map((sheet) =>
  ({ name: sheet.name, rows: sheet.rows, hidden: sheet.hiddenRows }));

test("a register's table: its rows and cells as shown", () => {
  const page = '<html xmlns:x="urn:schemas-microsoft-com:office:excel"><head>' +
    '<meta charset="windows-1251"><style>td { mso-number-format: "\\@"; }</style>' +
    "<title>Журнал</title></head><body><h1>Журнал группы</h1><table border=1>" +
    "<tr><th>№</th><th>ФИО</th><th colspan=2>Оценки</th></tr>" +
    "<tr><td>1</td><td>Иванов  Иван\n Иванович</td><td>5<td>4</tr>" +
    "<tr style='display:none'><td>2</td><td>Скрытый</td></tr>" +
    "<!-- <tr><td>3</td><td>Закомментирован</td></tr> -->" +
    "<tr><td>3</td><td>O&#39;Brien &amp; Co&nbsp;Ltd</td><td><b>Петров</b><br>Пётр</td></tr>" +
    "<tr><td>4<td>Kim</table><p>Подпись</p></body></html>";
  assert.equal(isHtmlTable(page), true);
  assert.deepEqual(read(page), [{ name: "Таблица 1", hidden: [2], rows: [
    ["№", "ФИО", "Оценки"],
    ["1", "Иванов Иван Иванович", "5", "4"],
    ["2", "Скрытый"],
    ["3", "O'Brien & Co\u00a0Ltd", "Петров\nПётр"],
    ["4", "Kim"],
  ] }]);
});

test("a table within a cell is the cell's text; two tables are two sheets", () => {
  const page = "<table><tr><td>Tulsov<table><tr><td>inner</td></tr></table></td></tr></table>" +
    "<table><tr><td>Orlova</td></tr></table>";
  assert.deepEqual(read(page).map((sheet) => [sheet.name, sheet.rows]),
    [["Таблица 1", [["Tulsov\ninner"]]], ["Таблица 2", [["Orlova"]]]]);
});

test("what is a web page of a table, and what is not", () => {
  const cases = [
    ["<!DOCTYPE html><html><body><table><tr><td>a</td></tr></table>", true],
    ["\ufeff  <table><tr><td>a</td></tr></table>", true],
    ["<html><body><p>no table</p></body></html>", false],
    ["Tulsov\n<table>\n", false],
    ["Фамилия\tИмя\n", false],
  ];
  for (const [text, expected] of cases) {
    assert.equal(isHtmlTable(text), expected, text);
  }
});
