// A list's text as students: the surnames' column, its header and the
// lines that are no student, what comes before a name, and the names
// shown.
import assert from "node:assert/strict";
import { test } from "node:test";

import { leftText, lineCount, shapeLines, studentReader, students, surnameWord, withoutOrdinal }
  from "../../web/script/students.js";

// A list read: each student as "line: name [surname's text]", each line
// left out as "line: reason".
function read(text) {
  const found = students(text);
  return {
    rows: found.rows.map((row) => `${row.line}: ${row.name} [${row.surname}]`),
    left: found.left.map((each) => `${each.line}: ${each.reason}`),
  };
}

function check(cases) {
  for (const [name, text, rows, left = []] of cases) {
    assert.deepEqual(read(text), { rows, left }, name);
  }
}

test("the kinds of list a school keeps", () => {
  check([
    ["a register's export: a № column, a title above the header, a row with no name",
      "Список группы ИВТ-21\r\n№;Фамилия;Имя;Отчество;E-mail\r\n" +
      "1;Иванов;Иван;Иванович;ivanov@school.ru\r\n2;Tulsov;Anton;;tulsov@school.ru\r\n" +
      "3;;;;\r\n4;Ivanov;Nikolai;K.;nk@school.ru\r\n",
      ["3: Иванов Иван Иванович [Иванов]", "4: Tulsov Anton [Tulsov]",
        "6: Ivanov Nikolai K. [Ivanov]"],
      ["1: название списка", "2: заголовок", "5: нет фамилии"]],
    ["Excel's Unicode text: tabs, a column of classes",
      "Фамилия\tИмя\tКласс\nЩукин\tИван\t10А\nTulsov\tAnton\t10А\n",
      ["2: Щукин Иван [Щукин]", "3: Tulsov Anton [Tulsov]"], ["1: заголовок"]],
    ["Google Sheets' quoted fields, a line break and a quote inside",
      '"Фамилия, имя",Примечание\r\n"Tulsov, Anton",ok\r\n"Orlova, Anna","two\r\nlines"\r\n' +
      '"O""Brien, Sean",""\r\n',
      ["2: Tulsov, Anton [Tulsov, Anton]", "3: Orlova, Anna [Orlova, Anna]",
        '5: O"Brien, Sean [O"Brien, Sean]'], ["1: заголовок"]],
    ["a one-column export, each name quoted with its comma",
      '"Tulsov, Anton"\r\n"Orlova, Anna"\r\n',
      ["1: Tulsov, Anton [Tulsov, Anton]", "2: Orlova, Anna [Orlova, Anna]"]],
    ["tabs, spaces and empty first cells before a name",
      "Tulsov\tA.\n\tOrlova\tB.\n   Kim\tC.\n\t\tGusev\tD.\n",
      ["1: Tulsov A. [Tulsov]", "2: Orlova B. [Orlova]", "3: Kim C. [Kim]",
        "4: Gusev D. [Gusev]"]],
    ["an empty first cell in a CSV", "Tulsov;A.;1\n;Orlova;B.\nKim;C.;3\n",
      ["1: Tulsov A. [Tulsov]", "2: Orlova B. [Orlova]", "3: Kim C. [Kim]"]],
    ["a one-column list with tabs, spaces and separators before names",
      "\tTulsov\n  Orlova\n;Kim\n,Gusev\n; ,Lee\nPetrov\n",
      ["1: Tulsov [Tulsov]", "2: Orlova [Orlova]", "3: Kim [Kim]", "4: Gusev [Gusev]",
        "5: Lee [Lee]", "6: Petrov [Petrov]"]],
    ["a numbered list with a title and a header",
      "Список группы ИВТ-21\nФамилия\n1. Tulsov A.A.\n2) Orlova\n3.Kim\n10. Gusev\n№ 11 Petrov\n",
      ["3: Tulsov A.A. [Tulsov A.A.]", "4: Orlova [Orlova]", "5: Kim [Kim]", "6: Gusev [Gusev]",
        "7: Petrov [Petrov]"], ["1: название списка", "2: заголовок"]],
    ["a line with a stray quote, and the lines after it",
      '"Иванов\nПетров\nO"Brien\n', ['1: "Иванов ["Иванов]', "2: Петров [Петров]",
        '3: O"Brien [O"Brien]']],
    ["blank lines and lines of empty cells", "\n  \r\n\t\n;;\n\u200b\n", []],
    ["nothing", "", []],
  ]);
});

test("the surnames' column: named by its header, else the first of names", () => {
  check([
    ["a header below a title line", "Список группы\nГруппа;Фамилия;Имя\nИВТ;Tulsov;Anton\n",
      ["3: Tulsov Anton [Tulsov]"], ["1: название списка", "2: заголовок"]],
    ["a header below two title lines", "Ведомость\n2024\n№;ФИО\n1;Tulsov A.A.\n2;Orlova\n",
      ["4: Tulsov A.A. [Tulsov A.A.]", "5: Orlova [Orlova]"],
      ["1: название списка", "2: название списка", "3: заголовок"]],
    ["the given name's column before the surname's", "Имя;Фамилия\nAnton;Tulsov\nAnna;Orlova\n",
      ["2: Anton Tulsov [Tulsov]", "3: Anna Orlova [Orlova]"], ["1: заголовок"]],
    ["a column half names, half numbers, before the names",
      "Tulsov;Kim\n17;Lee\nOrlova;Pak\n18;Roh\n",
      ["1: Kim [Kim]", "2: Lee [Lee]", "3: Pak [Pak]", "4: Roh [Roh]"]],
    ["a column mostly names, one a number", "Tulsov;1\nOrlova;2\n17;3\n",
      ["1: Tulsov [Tulsov]", "2: Orlova [Orlova]"], ["3: нет фамилии"]],
    ["a headerless surname, name and patronymic", "Tulsov;Anton;Petrovich\nOrlova;Anna;Ivanovna\n",
      ["1: Tulsov Anton Petrovich [Tulsov]", "2: Orlova Anna Ivanovna [Orlova]"]],
    ["no more than two names' columns beside the surname", "Tulsov;Anton;Petrovich;Jr\n" +
      "Orlova;Anna;Ivanovna;Sr\n", ["1: Tulsov Anton Petrovich [Tulsov]",
      "2: Orlova Anna Ivanovna [Orlova]"]],
    ["a column of e-mail addresses and classes before the names",
      "t@school.ru;10А;Tulsov\no@school.ru;10Б;Orlova\n",
      ["1: Tulsov [Tulsov]", "2: Orlova [Orlova]"]],
    ["a cell that holds only an e-mail address", "Tulsov\nt@school.ru\nOrlova\n",
      ["1: Tulsov [Tulsov]", "3: Orlova [Orlova]"], ["2: нет фамилии"]],
    ["a cell of a surname and a name, split by a semicolon inside quotes",
      '"Tulsov; Anton"\n"Orlova; Anna"\n',
      ["1: Tulsov; Anton [Tulsov; Anton]", "2: Orlova; Anna [Orlova; Anna]"]],
  ]);
});

test("each header that names the surnames' column, after a column of words", () => {
  for (const header of ["Фамилия", "ФИО", "Ф.И.О.", "Фамилия, имя", "Ученик", "Студент",
    "Surname", "Last name", "Name", "Student", "ФАМИЛИЯ", "surname", "ФИО обучающегося",
    "ФИО ученика", "ФИО учащегося", "Обучающиеся", "Фамилия И.О.", "Фамилия Имя Отчество"]) {
    check([[header, `Группа;${header};Почта\nИВТ;Tulsov;t@school.ru\nИВТ;Orlova;o@school.ru\n`,
      ["2: Tulsov [Tulsov]", "3: Orlova [Orlova]"], ["1: заголовок"]]]);
  }
  // An English header's names may read "First Last"; a Russian one's not.
  assert.equal(students("Name\nJohn Smith\n").rows[0].english, true);
  assert.equal(students("ФИО\nИван Петров\n").rows[0].english, false);
});

test("headings, totals and signatures inside a list, each with its reason", () => {
  check([
    ["a school's list of two classes",
      "Группа 10А\n1. Tulsov\n2. Orlova\nИтого: 2\n5А класс\n1. Kim\nВсего учащихся: 25\n" +
      "10А\nGusev\nКлассный руководитель: Смирнова Т.П.\n",
      ["2: Tulsov [Tulsov]", "3: Orlova [Orlova]", "6: Kim [Kim]", "9: Gusev [Gusev]"],
      ["1: название группы", "4: итог", "5: название класса", "7: итог", "8: название класса",
        "10: подпись"]],
    ["a college's CSV with groups between its rows",
      "№;Фамилия;Имя\nГруппа 1;;\n1;Tulsov;Anton\nГруппа 2;;\n1;Orlova;Anna\nИтого:;2;\n" +
      ";Куратор:;Смирнова Т.П.\n",
      ["3: Tulsov Anton [Tulsov]", "5: Orlova Anna [Orlova]"],
      ["1: заголовок", "2: название группы", "4: название группы", "6: итог", "7: подпись"]],
    ["a Latin list", "Group 2\nTulsov\nOrlova\nTotal: 2\nClass 5A\nKim\n",
      ["2: Tulsov [Tulsov]", "3: Orlova [Orlova]", "6: Kim [Kim]"],
      ["1: название группы", "4: итог", "5: название класса"]],
    ["the title «Группа 10А»", "Группа 10А\nTulsov\n", ["2: Tulsov [Tulsov]"],
      ["1: название группы"]],
    ["a header written again under a heading", "Фамилия;Имя\nTulsov;Anton\nГруппа 2;\n" +
      "Фамилия;Имя\nOrlova;Anna\n", ["2: Tulsov Anton [Tulsov]", "5: Orlova Anna [Orlova]"],
      ["1: заголовок", "3: название группы", "4: заголовок"]],
  ]);
});

test("what comes before a name: space of any kind, separators, an ordinal", () => {
  const cases = [
    ["1. Tulsov A.A.", "Tulsov A.A."],
    ["2) Orlova", "Orlova"],
    ["3.Kim", "Kim"],
    ["10. Gusev", "Gusev"],
    ["10 Tulsov", "Tulsov"],
    ["№ 11 Petrov", "Petrov"],
    ["№11. Petrov", "Petrov"],
    ["\t1. Tulsov A.A.", "Tulsov A.A."],
    ["\u00a01. Tulsov", "Tulsov"],
    ["\u00a0\u00a0\u00a012. Tulsov", "Tulsov"],
    ["    1.\u00a0Tulsov", "Tulsov"],
    ["\u2003\u200b1) Tulsov", "Tulsov"],
    ["\ufeffTulsov", "Tulsov"],
    [",Ivanov", "Ivanov"],
    ["; ,Ivanov", "Ivanov"],
    ["1. ,Ivanov", "Ivanov"],
    // No ordinal: a name with digits, a number alone.
    ["Tulsov 2", "Tulsov 2"],
    ["17", "17"],
    ["2024-09-01", "2024-09-01"],
  ];
  for (const [cell, name] of cases) {
    assert.equal(withoutOrdinal(cell), name, JSON.stringify(cell));
  }
  check([
    ["an indented numbered list",
      "\t1. Tulsov A.A.\n\t2. Orlova\n\t3. Kim\n",
      ["1: Tulsov A.A. [Tulsov A.A.]", "2: Orlova [Orlova]", "3: Kim [Kim]"]],
    ["a numbered list indented by no-break spaces",
      "\u00a01. Tulsov\n\u00a02. Orlova\n\u00a010 Kim\n",
      ["1: Tulsov [Tulsov]", "2: Orlova [Orlova]", "3: Kim [Kim]"]],
    ["an ordinal in a column of its own and in the surname's",
      "1.;Tulsov;Anton\n2.;2. Orlova;Anna\n",
      ["1: Tulsov Anton [Tulsov]", "2: Orlova Anna [Orlova]"]],
  ]);
});

test("the surname's word of a name", () => {
  const cases = [
    ["Tulsov A.A.", false, "Tulsov", "Tulsov"],
    ["Tulsov, Anton", false, "Tulsov", "Tulsov"],
    ["Tulsov; Anton", false, "Tulsov", "Tulsov"],
    ["Tulsov\u00a0A.A.", false, "Tulsov\u00a0A.A.", "Tulsov"],
    ["Tulsov\u2014Ivanov A.", false, "Tulsov\u2014Ivanov", "Tulsov-Ivanov"],
    ["John Smith", true, "Smith", "Smith"],
    ["Mary Ann O\u2019Neil", true, "O\u2019Neil", "O'Neil"],
    // Initials before the surname, as orders write it.
    ["Е. М. Абрамович", false, "Абрамович", "Абрамович"],
    ["Е.М. Абрамович", false, "Абрамович", "Абрамович"],
    ["J. Smith", false, "Smith", "Smith"],
    ["А.", false, "А.", "А."],
    ["Абрамович Е. М.", false, "Абрамович", "Абрамович"],
    // A double surname written with spaces around its hyphen or dash is
    // one surname; a dash before a note is not.
    ["Петрова - Водкина Анна", false, "Петрова-Водкина", "Петрова-Водкина", true],
    ["Петрова \u2013 Водкина", false, "Петрова-Водкина", "Петрова-Водкина", true],
    ["Иванов - староста", false, "Иванов", "Иванов"],
    ["Иванов -", false, "Иванов", "Иванов"],
  ];
  for (const [text, last, written, keyboard, joined] of cases) {
    assert.deepEqual(surnameWord(text, last), joined ? { written, keyboard, joined }
      : { written, keyboard }, text);
  }
});

test("the lines left out, in one sentence", () => {
  assert.equal(leftText([]), "");
  assert.equal(leftText([{ line: 1, reason: "название списка" }, { line: 2, reason: "заголовок" }]),
    "Не вошли в\u00a0таблицу: строка 1\u00a0— название списка; строка 2\u00a0— заголовок.");
});

// A list read a few records at a time, as the table reads a long one: its
// rows and lines left out, and how far it had read after each part.
function readInParts(text, most) {
  const reader = studentReader(text);
  const found = { rows: [], left: [], lines: [] };
  while (!reader.done) {
    const part = reader.read(most);
    found.rows.push(...part.rows);
    found.left.push(...part.left);
    found.lines.push(reader.line);
  }
  return found;
}

test("a list read in parts gives the students of one read, and how far it is", () => {
  const lists = [
    "Список группы ИВТ-21\r\n№;Фамилия;Имя\r\n1;Иванов;Иван\r\n2;Tulsov;Anton\r\n3;;\r\n" +
      "\r\nИтого: 2\r\n",
    'Фамилия\tИмя\n"Kim\nLi"\tA\n\tOrlova\tB\nГруппа 2\nGusev\tC',
    '"Иванов\nПетров\n\n\nO"Brien\rKim\r',
  ];
  for (const text of lists) {
    const whole = students(text);
    for (const most of [1, 2, 5]) {
      const parts = readInParts(text, most);
      assert.deepEqual({ rows: parts.rows, left: parts.left }, { rows: whole.rows, left: whole.left },
        JSON.stringify([text, most]));
      // Each part ends further on, the last at the list's last line.
      assert.deepEqual(parts.lines, [...parts.lines].sort((a, b) => a - b));
      assert.equal(parts.lines[parts.lines.length - 1], lineCount(text), JSON.stringify(text));
    }
  }
  assert.deepEqual(readInParts("", 5), { rows: [], left: [], lines: [] });
});

test("a long list's shape is its first lines', and a total late in it is no row", () => {
  const names = Array.from({ length: shapeLines }, (_, at) => "Tulsov" + "abcdefghij"[at % 10]);
  // Lines with a semicolon further down would have made it a list of two
  // columns, read whole; its first lines are of one.
  const text = [...names, ...Array(shapeLines * 2).fill("Orlova;17"), "Итого: 300",
    "Классный руководитель: Смирнова Т.П."].join("\n");
  const found = readInParts(text, 50);
  assert.equal(found.rows.length, shapeLines * 3);
  assert.equal(found.rows[shapeLines].name, "Orlova;17");
  assert.deepEqual(found.left, [{ line: shapeLines * 3 + 1, reason: "итог" },
    { line: shapeLines * 3 + 2, reason: "подпись" }]);
});

test("a text's lines, a last one without its line end counted", () => {
  const cases = [["", 0], ["a", 1], ["a\n", 1], ["a\r\nb", 2], ["a\r\rb\r", 3], ["\n\n", 2]];
  for (const [text, count] of cases) {
    assert.equal(lineCount(text), count, JSON.stringify(text));
  }
});

test("a name column is a column of names: judged by its cells, then by its header", () => {
  check([
    ["a form's «Имя» of account names, all one, beside «Фамилия и имя ученика»",
      "Имя;Фамилия и имя ученика;Класс\nАноним;Tulsov Anton;10А\nАноним;Orlova Anna;10А\n" +
      "Аноним;Kim Lee;10А\n",
      ["2: Tulsov Anton [Tulsov Anton]", "3: Orlova Anna [Orlova Anna]", "4: Kim Lee [Kim Lee]"],
      ["1: заголовок"]],
    ["a given name's column of one name is still the given names'",
      "Фамилия;Имя\nTulsov;Anton\nOrlov;Anton\nKim;Anton\n",
      ["2: Tulsov Anton [Tulsov]", "3: Orlov Anton [Orlov]", "4: Kim Anton [Kim]"],
      ["1: заголовок"]],
    ["«Фамилия» wins over an English «Name» before it",
      "Name;Фамилия\nanonymous;Tulsov\nanonymous;Orlova\nanonymous;Kim\n",
      ["2: Tulsov [Tulsov]", "3: Orlova [Orlova]", "4: Kim [Kim]"], ["1: заголовок"]],
    ["of two named columns, the one whose cells are not all one value",
      "Student;Student\nGuest;Tulsov\nGuest;Orlova\nGuest;Kim\n",
      ["2: Tulsov [Tulsov]", "3: Orlova [Orlova]", "4: Kim [Kim]"], ["1: заголовок"]],
    ["no header: a column of a few letters repeated is no column of names",
      "м;Tulsov\nж;Orlova\nм;Kim\nж;Lee\nм;Pak\nж;Roh\n",
      ["1: Tulsov [Tulsov]", "2: Orlova [Orlova]", "3: Kim [Kim]", "4: Lee [Lee]",
        "5: Pak [Pak]", "6: Roh [Roh]"]],
    ["no header: a column of one role repeated, a header's word though it is",
      "Ученик;Tulsov;A.\nУченик;Orlova;B.\nУченик;Kim;C.\nУченик;Lee;D.\n",
      ["1: Tulsov A. [Tulsov]", "2: Orlova B. [Orlova]", "3: Kim C. [Kim]", "4: Lee D. [Lee]"]],
    ["a Ukrainian college's header", "№;Прізвище, ім’я;Група\n1;Ткаченко Олена;ІП-21\n" +
      "2;Коваль Іван;ІП-21\n", ["2: Ткаченко Олена [Ткаченко Олена]",
      "3: Коваль Іван [Коваль Іван]"], ["1: заголовок"]],
    ["a Kazakh school's header", "Аты-жөні;Сынып\nАхметов Ерлан;5А\nСерікова Әйгерім;5А\n",
      ["2: Ахметов Ерлан [Ахметов Ерлан]", "3: Серікова Әйгерім [Серікова Әйгерім]"],
      ["1: заголовок"]],
  ]);
});

test("lines that are no name are left out, each with its reason", () => {
  check([
    ["a page's header and footer, the number alone changing",
      "МБОУ СОШ № 5, 10А\t1\nTulsov\nOrlova\nСтраница 1 из 2\nМБОУ СОШ № 5, 10А\t2\nKim\n" +
      "Page 2\n- 3 -\n",
      ["2: Tulsov [Tulsov]", "3: Orlova [Orlova]", "6: Kim [Kim]"],
      ["1: колонтитул страницы", "4: колонтитул страницы", "5: колонтитул страницы",
        "7: колонтитул страницы", "8: колонтитул страницы"]],
    ["a number within a word is no page's: Tulsov1, Tulsov2",
      "Tulsov1\nTulsov2\nTulsov3\n", ["1: Tulsov1 [Tulsov1]", "2: Tulsov2 [Tulsov2]",
        "3: Tulsov3 [Tulsov3]"]],
    ["two students of one name, numbered, are no page",
      "1. Иванов Иван\n2. Иванов Иван\n", ["1: Иванов Иван [Иванов Иван]",
        "2: Иванов Иван [Иванов Иван]"]],
    ["a report's sections and its legend",
      "1. Сводка\nВсего: 2\n2. Результаты\nTulsov\nOrlova\nУсловные обозначения: н\u00a0— не был\n",
      ["4: Tulsov [Tulsov]", "5: Orlova [Orlova]"],
      ["1: название раздела", "2: итог", "3: название раздела", "6: условные обозначения"]],
    ["an order's title lines",
      "ПРИКАЗ № 112-у\nО допуске к экзамену\nДопустить к экзамену студентов группы ИСП-31:\n" +
      "1. Е. М. Абрамович\n2. Петрова - Водкина А. С.\n",
      ["4: Е. М. Абрамович [Е. М. Абрамович]", "5: Петрова - Водкина А. С. [Петрова - Водкина А. С.]"],
      ["1: название списка", "2: текст, а не фамилия", "3: текст, а не фамилия"]],
    ["a gradebook's summary rows",
      "ФИО;01.09;08.09\nTulsov A.;5;4\nOrlova B.;4;5\nСредняя оценка по курсу;4,5;4,5\n" +
      ";01.09;08.09\n;10;9\n",
      ["2: Tulsov A. [Tulsov A.]", "3: Orlova B. [Orlova B.]"],
      ["1: заголовок", "4: текст, а не фамилия", "5: нет фамилии", "6: нет фамилии"]],
    ["a cell of more than 200 characters", `Tulsov\n${"Очень длинное примечание ".repeat(9)}\n`,
      ["1: Tulsov [Tulsov]"], ["2: ячейка длиннее 200 знаков"]],
    ["a meeting's organiser, by the role column",
      "Имя участника;Роль;Время\nTulsov Anton;Участник;45 мин\nСмирнова Т.П.;Организатор;60 мин\n" +
      "Orlova Anna;Участник;44 мин\n",
      ["2: Tulsov Anton [Tulsov Anton]", "4: Orlova Anna [Orlova Anna]"],
      ["1: заголовок", "3: не студент (Организатор)"]],
  ]);
});

test("the columns and the start a list could be read by, and a choice read again", () => {
  const list = "Список группы\n№;Фамилия;Имя;Почта\n1;Tulsov;Anton;t@school.ru\n" +
    "2;Orlova;Anna;o@school.ru\n";
  const columns = [{ index: 0, header: "№", names: false },
    { index: 1, header: "Фамилия", names: true }, { index: 2, header: "Имя", names: true },
    { index: 3, header: "Почта", names: false }];
  const cases = [
    [{}, { columns, column: 1, start: 2 }, ["3: Tulsov Anton", "4: Orlova Anna"],
      ["1: название списка", "2: заголовок"]],
    // The names' column chosen: the surname read from it.
    [{ column: 2 }, { columns, column: 2, start: 2 }, ["3: Anton", "4: Anna"],
      ["1: название списка", "2: заголовок"]],
    // A column the text lacks is chosen afresh.
    [{ column: 7 }, { columns, column: 1, start: 2 }, ["3: Tulsov Anton", "4: Orlova Anna"],
      ["1: название списка", "2: заголовок"]],
    // The list's start chosen below its first student.
    [{ start: 4 }, { columns: [{ index: 0, header: "2", names: false },
      { index: 1, header: "Orlova", names: true }, { index: 2, header: "Anna", names: true },
      { index: 3, header: "o@school.ru", names: false }], column: 1, start: 4 },
    ["4: Orlova Anna"], ["1: выше начала списка", "2: выше начала списка", "3: выше начала списка"]],
  ];
  for (const [choice, choices, rows, left] of cases) {
    const found = students(list, choice);
    assert.deepEqual(found.choices, choices, JSON.stringify(choice));
    assert.deepEqual(found.rows.map((row) => `${row.line}: ${row.name}`), rows, JSON.stringify(choice));
    assert.deepEqual(found.left.map((each) => `${each.line}: ${each.reason}`), left,
      JSON.stringify(choice));
    // The reader read in parts offers the same.
    assert.deepEqual(studentReader(list, choice).choices, choices, JSON.stringify(choice));
  }
  // A list of one column: its one column, and where its names start.
  assert.deepEqual(students("Список\nTulsov\nOrlova\n").choices,
    { columns: [{ index: 0, header: "Список", names: true }], column: 0, start: 2 });
});

test("decomposed letters are composed before anything else", () => {
  const found = students("\u0418\u0306\u043e\u0301\u0433\u0438\nMu\u0308ller\n");
  assert.deepEqual(found.rows.map((row) => row.surname), ["\u0419\u043e\u0301\u0433\u0438",
    "M\u00fcller"]);
});

test("a hidden column holds no names unless no visible column does", () => {
  const cases = [
    // A hidden column of old surnames before the visible ones.
    ["headerless", "Ivanova;Tulsov\nPetrova;Orlova\nSidorova;Kim\n", [0], [1],
      ["1: Tulsov [Tulsov]", "2: Orlova [Orlova]", "3: Kim [Kim]"]],
    // Its header too: a hidden «ФИО» over an old spelling.
    ["under headers", "ФИО;Фамилия;Отчество\nTulsova A.;Tulsov;Petrovich\nOrlova B.;Orlov;Ivanovich\n",
      [0, 2], [1], ["2: Tulsov [Tulsov]", "3: Orlov [Orlov]"]],
    // No visible column of names: the hidden one is read.
    ["all hidden", "Tulsov;1\nOrlova;2\n", [0], [0], ["1: Tulsov [Tulsov]", "2: Orlova [Orlova]"]],
  ];
  for (const [name, text, hiddenColumns, column, rows] of cases) {
    const found = students(text, { hiddenColumns });
    assert.equal(found.choices.column, column[0], name);
    assert.deepEqual(found.rows.map((row) => `${row.line}: ${row.name} [${row.surname}]`), rows,
      name);
  }
});

test("rules no list had met: each as a teacher's list has it", () => {
  check([
    ["no column of names: none taken from a column of numbers or addresses",
      "17;t@school.ru\n18;o@school.ru\n", [], ["1: нет фамилии", "2: нет фамилии"]],
    ["a record of several cells is no heading by its first cell",
      "10А;Tulsov;Anton\n10А;Orlova;Anna\n10Б;Kim;Lee\n",
      ["1: Tulsov Anton [Tulsov]", "2: Orlova Anna [Orlova]", "3: Kim Lee [Kim]"]],
    ["a header on the eighth line, under a form's titles",
      "Министерство;;\nКолледж;;\nВедомость;;\nГруппа ИСП-31;;\nКурс 3;;\nСеместр 1;;\n" +
      "Предмет;;\n№;Фамилии;Оценка\n1;Tulsov;5\n2;Orlova;4\n",
      ["9: Tulsov [Tulsov]", "10: Orlova [Orlova]"],
      ["1: название списка", "2: название списка", "3: название списка", "4: название группы",
        "5: название списка", "6: название списка", "7: название списка", "8: заголовок"]],
    ["a group's code alone as its heading", "Б-21\nTulsov\nOrlova\n",
      ["2: Tulsov [Tulsov]", "3: Orlova [Orlova]"], ["1: название группы"]],
    ["a count of students with a full stop", "Tulsov\nOrlova\nУчащихся: 25.\n",
      ["1: Tulsov [Tulsov]", "2: Orlova [Orlova]"], ["3: итог"]],
    ["a line break of a lone CR inside quotes is a line", 'Фамилия;Примечание\r"Tulsov";"a\rb"\r' +
      "Orlova;c\r", ["2: Tulsov [Tulsov]", "4: Orlova [Orlova]"], ["1: заголовок"]],
  ]);
});

test("a long report's page footers are found in its first pages and left out to its end", () => {
  // 200 pages of 30 students, each with its footer: the footers past the
  // lines the pages are judged by are the same footer still.
  const lines = [];
  for (let page = 1; page <= 200; ++page) {
    for (let student = 0; student < 30; ++student) {
      lines.push(`Tulsov${page}x${student}`);
    }
    lines.push(`Страница ${page} из 200`);
  }
  const { rows, left } = students(lines.join("\n") + "\n");
  assert.equal(rows.length, 6000);
  assert.equal(left.length, 200);
  assert.deepEqual(left.at(-1), { line: lines.length, reason: "колонтитул страницы" });
});
