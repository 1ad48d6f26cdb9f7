// The lines of a list that are no student: headers, titles, the headings
// of groups and classes, totals and signatures, known by their words.
import assert from "node:assert/strict";
import { test } from "node:test";

import { closingReason, headerKind, headingReason } from "../../web/script/headings.js";

test("the headers over a list's names, by their words", () => {
  const surname = { kind: "surname", english: false };
  const english = { kind: "surname", english: true };
  const given = { kind: "given", english: false };
  const cases = [
    ["Фамилия", surname], ["ФАМИЛИЯ", surname], ["ФИО", surname], ["Ф.И.О.", surname],
    ["Фамилия, имя", surname], ["Фамилия Имя Отчество", surname], ["Фамилия И.О.", surname],
    ["ФИО обучающегося", surname], ["ФИО ученика", surname], ["ФИО учащегося", surname],
    ["Ф. И. О. студента", surname], ["Обучающиеся", surname], ["Учащийся", surname],
    ["Ученик", surname], ["Ученица", surname], ["Студент", surname], ["Студенты", surname],
    ["ФИО (полностью)", surname], ["Фамилия (латиницей)", surname],
    ["Surname", surname], ["surname", surname], ["Last name", surname],
    ["Family name", surname],
    ["Name", english], ["Full name", english], ["Student", english], ["Student name", english],
    ["Pupil's name", english],
    ["Имя", given], ["Отчество", given], ["Имя, отчество", given], ["И.О.", given],
    ["Инициалы", given], ["First name", given], ["Given name", given],
    ["Middle name", given],
    // No name's header: another column's, or a student's name.
    ["Почта", null], ["Класс", null], ["№", null], ["Дата рождения", null], ["", null],
    ["Фамильев", null], ["Студентов Иван", null], ["Ученик Иванов", null], ["Tulsov", null],
    ["Учащихся: 25", null],
  ];
  for (const [cell, kind] of cases) {
    assert.deepEqual(headerKind(cell), kind, cell);
  }
});

test("the titles and headings of lists, groups and classes", () => {
  const cases = [
    ["Список группы ИВТ-21", "название списка"],
    ["СПИСОК", "название списка"],
    ["Ведомость", "название списка"],
    ["List of students", "название списка"],
    ["Группа 10А", "название группы"],
    ["Группа 2", "название группы"],
    ["Подгруппа 1", "название группы"],
    ["2 группа", "название группы"],
    ["1-я подгруппа", "название группы"],
    ["ИВТ-21", "название группы"],
    ["ИС-22-1", "название группы"],
    ["Group 2", "название группы"],
    ["5А класс", "название класса"],
    ["10А", "название класса"],
    ["10 А", "название класса"],
    ["11-В", "название класса"],
    ["10 кл.", "название класса"],
    ["Класс 5Б", "название класса"],
    ["Class 5A", "название класса"],
    // Names, and names that begin as a heading's word does.
    ["Tulsov", ""],
    ["Иванов Иван", ""],
    ["List", ""],
    ["List: 10A", "название списка"],
    ["List Friedrich", ""],
    ["Classen Anna", ""],
    ["Groupe", ""],
    ["Tulsov99", ""],
    ["Ab0 0.0.", ""],
    ["17", ""],
  ];
  for (const [line, reason] of cases) {
    assert.equal(headingReason(line), reason, line);
  }
});

test("totals and signatures under a list", () => {
  const cases = [
    [["Итого: 16"], "итог"],
    [["Итого:", "16"], "итог"],
    [["ИТОГО"], "итог"],
    [["Всего учащихся: 25"], "итог"],
    [["Всего: 25 человек"], "итог"],
    [["Кол-во учащихся: 25"], "итог"],
    [["Учащихся: 25"], "итог"],
    [["Total: 3"], "итог"],
    [["Students: 3"], "итог"],
    [["Классный руководитель: Смирнова Т.П."], "подпись"],
    [["Классный руководитель:", "", "Смирнова Т.П."], "подпись"],
    [["Куратор группы Смирнова Т.П."], "подпись"],
    [["Преподаватель: Иванова И.И."], "подпись"],
    [["Teacher: Mrs Smith"], "подпись"],
    // Students, with what a teacher writes beside them.
    [["Иванов: 5"], ""],
    [["Иванов: болеет"], ""],
    [["Tulsov", "Anton"], ""],
    [["1", "Tulsov"], ""],
  ];
  for (const [cells, reason] of cases) {
    assert.equal(closingReason(cells), reason, cells.join("|"));
  }
});
