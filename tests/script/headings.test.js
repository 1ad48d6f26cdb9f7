// The lines of a list that are no student: headers, titles, the headings
// of groups and classes, totals and signatures, known by their words.
import assert from "node:assert/strict";
import { test } from "node:test";

import { closingReason, headerKind, headingReason } from "../../web/script/headings.js";

test("the headers over a list's names, by their words", () => {
  // `surname`: a header that names the surname itself, which wins over a
  // student's or a name's.
  const surname = { kind: "surname", english: false, surname: true };
  const student = { kind: "surname", english: false, surname: false };
  const english = { kind: "surname", english: true, surname: false };
  const given = { kind: "given", english: false };
  const cases = [
    ["Фамилия", surname], ["ФАМИЛИЯ", surname], ["ФИО", surname], ["Ф.И.О.", surname],
    ["Фамилия, имя", surname], ["Фамилия Имя Отчество", surname], ["Фамилия И.О.", surname],
    ["ФИО обучающегося", surname], ["ФИО ученика", surname], ["ФИО учащегося", surname],
    ["Ф. И. О. студента", surname], ["Обучающиеся", student], ["Учащийся", student],
    ["Ученик", student], ["Ученица", student], ["Студент", student], ["Студенты", student],
    ["ФИО (полностью)", surname], ["Фамилия (латиницей)", surname],
    ["Surname", surname], ["surname", surname], ["Last name", surname],
    ["Family name", surname], ["Фамилии", surname], ["ФИО учащёгося", surname],
    // The languages Russian schools and colleges also keep lists in, and
    // a surname and a name joined by «и».
    ["Прізвище", surname], ["Прізвище, ім’я", surname], ["ПІБ", surname], ["ПІБ учня", surname], ["Учень", student],
    ["Прозвішча", surname], ["Прозвішча і імя", surname], ["Аты-жөні", surname], ["Тегі", surname],
    ["Фамилия и имя", surname], ["Фамилия и имя ученика", surname], ["Ім’я", given],
    ["Імя", given], ["По батькові", given],
    // A column of roles, which tells the organiser of a meeting from its
    // students.
    ["Роль", { kind: "role" }], ["Role", { kind: "role" }], ["Роль в группе", null],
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
    // An order's title, a report's sections, a legend.
    ["ПРИКАЗ № 112-у", "название списка"],
    ["Распоряжение от 1 сентября", "название списка"],
    ["Протокол № 3", "название списка"],
    ["1. Сводка", "название раздела"],
    ["2.1 Участники", "название раздела"],
    ["Участники", "название раздела"],
    ["Участники олимпиады:", "название раздела"],
    ["Participants", "название раздела"],
    ["Условные обозначения: н — не был, б — болел", "условные обозначения"],
    ["Примечание:", "условные обозначения"],
    ["Legend", "условные обозначения"],
    // Surnames that begin as those words do.
    ["Приказчиков", ""],
    ["Сводкина", ""],
    ["Итогова Анна", ""],
    ["Участникова", ""],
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
