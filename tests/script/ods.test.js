// OpenDocument's .ods, built by the test: repeats, merged and covered
// cells, a cell's paragraphs, spaces and tabs, the tables.
import assert from "node:assert/strict";
import { test } from "node:test";

import { newBudget } from "../../web/script/limits.js";
import { odsSheets } from "../../web/script/ods.js";
import { zipEntries } from "../../web/script/zip.js";
import { nodeInflate, odsOf, odsTable } from "./files.js";

function read(tables) {
  const bytes = odsOf(tables);
  return odsSheets({ bytes, entries: zipEntries(bytes), budget: newBudget(), inflate: nodeInflate });
}

async function rowsOf(rowsXml) {
  const [sheet] = await read(`<table:table table:name="Группа">${rowsXml}</table:table>`);
  return sheet.rows;
}

const cell = (text, attributes = "") =>
  `<table:table-cell${attributes}><text:p>${text}</text:p></table:table-cell>`;
const row = (cells, attributes = "") => `<table:table-row${attributes}>${cells}</table:table-row>`;

test("repeated rows and cells written out, empty ones only before text", async () => {
  const found = await rowsOf(
    row(cell("Tulsov") + cell("A.", ' table:number-columns-repeated="2"')) +
    row('<table:table-cell table:number-columns-repeated="3"/>', ' table:number-rows-repeated="2"') +
    row('<table:table-cell table:number-columns-repeated="2"/>' + cell("Orlova") +
      '<table:table-cell table:number-columns-repeated="16000"/>', ' table:number-rows-repeated="2"') +
    // Text beyond the largest sheet's last column is not read.
    row(cell("Kim") + '<table:table-cell table:number-columns-repeated="1000000"/>' + cell("far")) +
    row('<table:table-cell table:number-columns-repeated="1024"/>',
      ' table:number-rows-repeated="1048000"'));
  assert.deepEqual(found, [["Tulsov", "A.", "A."], [], [], ["", "", "Orlova"], ["", "", "Orlova"],
    ["Kim"]]);
});

test("a merged cell over the cells it covers, which keep their places", async () => {
  const found = await rowsOf(
    row(cell("Фамилия, имя", ' table:number-columns-spanned="2" table:number-rows-spanned="2"') +
      // Calc keeps a covered cell's text when asked to; it is not shown.
      "<table:covered-table-cell><text:p>hidden</text:p></table:covered-table-cell>" +
      cell("Класс")) +
    row('<table:covered-table-cell table:number-columns-repeated="2"/>' + cell("10А")) +
    row(cell("Tulsov") + cell("Anton") + cell("10Б")));
  assert.deepEqual(found, [["Фамилия, имя", "", "Класс"], ["", "", "10А"],
    ["Tulsov", "Anton", "10Б"]]);
});

test("a cell's text as shown: paragraphs, spaces, tabs, spans, no annotation", async () => {
  const found = await rowsOf(row(
    "<table:table-cell><office:annotation><text:p>a note</text:p></office:annotation>" +
    '<text:p>Tulsov<text:s text:c="3"/>A.<text:tab/>A.</text:p>' +
    '<text:p><text:span text:style-name="T1">Ivanov<text:s/>I.</text:span><text:line-break/>x' +
    "</text:p></table:table-cell>" +
    // A run of spaces beyond a cell's 32,767 characters is cut there.
    cell('<text:s text:c="1000000000"/>P.')));
  assert.deepEqual(found.map((cells) => cells.map((text) => text.slice(0, 40))),
    [["Tulsov   A.\tA.\nIvanov I.\nx", " ".repeat(40)]]);
  assert.equal(found[0][1].length, 32767);
});

test("each table by its name, in order; none is damaged", async () => {
  const sheets = await read(odsTable("Пусто", []) + odsTable("Группа", [["Tulsov"]]));
  assert.deepEqual(sheets.map(({ name, rows, done }) => ({ name, rows, done })),
    [{ name: "Пусто", rows: [], done: true }, { name: "Группа", rows: [["Tulsov"]], done: true }]);
  await assert.rejects(read(""), (error) => error.reason === "damaged");
});

test("a table inside a cell adds no cells of its own to the row", async () => {
  const inner = "<table:table>" + row(cell("inner") + cell("cells")) + "</table:table>";
  const found = await rowsOf(
    row(`<table:table-cell><text:p>Tulsov</text:p>${inner}</table:table-cell>` + cell("A.")));
  assert.deepEqual(found, [["Tulsov", "A."]]);
});

test("repeats as a spreadsheet program would never write them", async () => {
  const cases = [
    // A negative or a broken count is one cell, never none.
    [row(cell("Tulsov", ' table:number-columns-repeated="-3"') + cell("A.")), [["Tulsov", "A."]]],
    [row(cell("Tulsov", ' table:number-columns-repeated="x"') + cell("A.")), [["Tulsov", "A."]]],
    [row(cell("Tulsov"), ' table:number-rows-repeated="-2"'), [["Tulsov"]]],
    // No more columns than the largest sheet's, however a cell repeats.
    [row(cell("x", ' table:number-columns-repeated="20000"')), [new Array(16384).fill("x")]],
    // A table within a cell is no row of the sheet's.
    [row(cell("Tulsov") + "<table:table-cell><table:table><table:table-row>" + cell("inner") +
      "</table:table-row></table:table></table:table-cell>" + cell("A.")),
    [["Tulsov", "", "A."]]],
  ];
  for (const [rows, expected] of cases) {
    assert.deepEqual(await rowsOf(rows), expected, rows.slice(0, 120));
  }
});
