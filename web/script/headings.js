// The lines of a list that are no student: the header over the columns,
// the titles and the headings of groups and classes, the totals and the
// signatures under a group. Each is known by its words, as a teacher
// knows it, not by a closed list of whole lines.

// A cell's words in lower case, ё as е, without punctuation, the letters
// of an abbreviation as one word: «Ф. И. О. учащегося» is фио, учащегося.
// An apostrophe is within a word (Ukrainian «ім'я»), and dropped.
function wordsOf(cell) {
  const words = [];
  let letters = false; // the last word is an abbreviation's letters so far
  for (const word of cell.toLowerCase().replace(/ё/g, "е").replace(/['\u2019\u02bc]/g, "")
    .split(/[^\p{L}]+/u)) {
    if (word === "") {
      continue;
    }
    if (word.length === 1 && letters) {
      words[words.length - 1] += word;
    } else {
      words.push(word);
      letters = word.length === 1;
    }
  }
  return words;
}

// The words of a header over the surnames' column, each in the forms a
// header gives it: a surname, a full name, or a student of any kind
// (ученик, учащийся, обучающийся, студент and the like), in Russian and in
// the languages Russian schools and colleges also keep lists in
// (Ukrainian «Прізвище», «ПІБ»; Belarusian «Прозвішча»; Kazakh «Тегі»,
// «Аты-жөні»). Whole words, so that no surname (Фамильев, Студентов) is
// taken for one.
const surnameWords = new RegExp("^(фамили[яи]|фио|прізвище|прізвища|піб|прозвішча|тегі|жөні|" +
  "учени(к|ка|ки|ков|ца|цы)|учн(я|і|ів)|учень|участни(к|ка|ки|ков|ца|цы)|" +
  "(уча|обучаю)щ(ийся|егося|иеся|ихся|аяся|ейся)|студент(а|ы|ов|ка|ки)?|" +
  "курсант(а|ы|ов)?|слушател(ь|я|и|ей)|воспитанни(к|ка|ки|ков)|" +
  "surnames?|last|lastname|family|names?|fullname|full|students?|pupils?|learners?)$");
// The words of a header over a given name, a patronymic or initials.
const givenWords = new RegExp("^(имя|имена|отчество|отчества|инициалы|ио|імя|аты|батькові|" +
  "бацьку|" +
  "first|given|middle|patronymic|initials|forenames?)$");
// The words that may stand beside those in a header: how the name is
// written, and the s of "Pupil's".
const otherHeaderWords = new RegExp("^(s|и|і|та|полностью|латиницей|кириллицей|на|по|в|русском|" +
  "английском|языке|of|the|in|latin|english)$");
// Of the headers over a name, those that an English list gives, whose
// cells may read "First Last"; and those that name the surname alone.
const englishWords = /^(names?|fullname|full|students?|pupils?|learners?)$/;
const surnameOnly = /^(фамили[яи]|фио|прізвище|прізвища|піб|прозвішча|тегі|жөні|surnames?|last|lastname|family)$/;
// The header over a column of roles, which tells a meeting's organiser
// from its students.
const roleHeader = /^(роль|role|статус|status)$/;

// What a header cell names: "surname" for the surnames' column (its
// `english` whether it is an English «Name» header, its `surname` whether
// it names the surname itself, as «Фамилия» and «ФИО» do), "given" for a
// given name, patronymic or initials, "role" for a participant's role,
// null for none of them.
export function headerKind(cell) {
  if (/\d/.test(cell)) {
    return null;
  }
  const words = wordsOf(cell);
  const has = (kind) => words.some((word) => kind.test(word));
  if (words.length === 1 && roleHeader.test(words[0])) {
    return { kind: "role" };
  }
  if (words.length === 0 || words.some((word) => !surnameWords.test(word) &&
      !givenWords.test(word) && !otherHeaderWords.test(word))) {
    return null;
  }
  // «Фамилия, имя» names the surnames; «Имя», «First name», «И.О.» a given
  // name.
  if (has(givenWords) && !has(surnameOnly)) {
    return { kind: "given", english: false };
  }
  if (!has(surnameWords)) {
    return null;
  }
  return { kind: "surname", english: !has(surnameOnly) && has(englishWords),
    surname: has(surnameOnly) };
}

// A group's code alone: ИВТ-21, ПИ-101, ИС-22-1.
const groupCode = /^\p{Lu}{1,6}[-\u2013]?\d{1,4}(?:[-\u2013]\d{1,3})?\p{Lu}?$/u;
// A class alone or with its word: 10А, 5 Б, 11-В, 5А класс, 10 кл.,
// 2 группа, 1-я подгруппа.
const classCode = new RegExp("^\\d{1,2}(?:\\s*[-\u2013]?\\s*(\\p{L}))?(?:-?я)?\\s*" +
  "(класс|кл\\.?|class|form|группа|подгруппа|group)?$", "iu");
// The words that begin a title or a heading. The English ones are names
// too (List, Class), so they count only before a number or a class's
// letter, or alone; List only as "List of …" or "List:".
const titleWord = new RegExp("^(?:(?:список|ведомость|журнал|приказ|распоряжение|протокол|" +
  "выписка)(?:\\s|$)|list(?:\\s+of\\s|\\s*:))", "iu");
// The titles of a report's sections, a numbered one too («1. Сводка»,
// «Участники»), and a legend's label («Условные обозначения: …»).
const sectionWord = new RegExp("^(?:\\d+(?:\\.\\d+)*\\.?\\s*)?(?:сводка|участники|итоги|результаты|" +
  "сведения|содержание|приложение|summary|participants|attendees|results|contents)" +
  "(?:\\s+\\p{Ll}.*)?\\s*:?$", "iu");
const legendWord = /^(?:условные\s+обозначения|обозначения|примечани[ея]|пояснени[ея]|legend|notes?)\s*(?::|$)/iu;
const groupWord = /^(?:(?:подгруппа|группа)(?:\s|$)|(?:sub)?group(?:\s+(?:\S*\d|\S{1,2}$)|$))/i;
const classWord = /^(?:класс(?:\s|$)|(?:class|form)(?:\s+(?:\S*\d|\S{1,2}$)|$))/i;

// The heading a line that holds only `text` is, as its reason: the title
// of a list, a group's or a class's heading; "" for none.
export function headingReason(text) {
  const line = text.trim();
  if (titleWord.test(line)) {
    return "название списка";
  }
  if (sectionWord.test(line)) {
    return "название раздела";
  }
  if (legendWord.test(line)) {
    return "условные обозначения";
  }
  if (groupWord.test(line) || groupCode.test(line)) {
    return "название группы";
  }
  const number = classCode.exec(line);
  if (classWord.test(line) || (number && (number[1] || number[2]))) {
    return /групп|group/i.test(number ? number[2] || "" : "") ? "название группы"
      : "название класса";
  }
  return "";
}

// The words that begin a total («Итого: 16», «Всего учащихся: 25», «Total:
// 3») and those of a signature under a list («Классный руководитель:
// Смирнова Т.П.», «Куратор группы …»).
const totalWords = /^(итого|всего|total|totals|количество|кол|число)$/;
const signatureWords = new RegExp("^(классный|руководитель|куратор|преподаватель|учитель|" +
  "директор|завуч|заведующий|зав|составил|составила|подпись|signature|signed|teacher|tutor|" +
  "curator)$");

// Whether a line whose cells with text are `cells` is a total or a
// signature, by its first cell, as its reason; "" for neither. A label and its colon count
// only when their words are a total's, a signature's or a count of
// students, so that «Иванов: 5» stays a student.
export function closingReason(cells) {
  const first = cells[0].trim();
  const words = wordsOf(first);
  if (words.length === 0) {
    return "";
  }
  if (totalWords.test(words[0])) {
    return "итог";
  }
  if (signatureWords.test(words[0])) {
    return "подпись";
  }
  // «Учащихся: 25», «Students: 3»: the students counted.
  const label = /^([^:]+):\s*\d+\.?$/.exec(cells.filter((cell) => cell.trim()).join(" ").trim());
  if (label && wordsOf(label[1]).every((word) => surnameWords.test(word) ||
      /^(человек|учеников|детей)$/.test(word))) {
    return "итог";
  }
  return "";
}
