// The passport spelling of Cyrillic surnames.
import assert from "node:assert/strict";
import { test } from "node:test";

import { hasCyrillic, passportSpelling } from "../../web/script/passport.js";

test("each letter as the passport spells it", () => {
  const cases = [
    ["Иванов", "Ivanov"],
    ["Щукин", "Shchukin"],
    ["Ёлкина", "Elkina"],
    ["Объедков", "Obieedkov"],
    ["Жуков", "Zhukov"],
    ["Цой", "Tsoi"],
    ["Юдина", "Iudina"],
    ["Яковлев", "Iakovlev"],
    ["Хабибуллин", "Khabibullin"],
    ["Гончарь", "Gonchar"],
    ["Эльдарова", "Eldarova"],
    ["Рыбаков", "Rybakov"],
    // The table's letters of the other alphabets.
    ["Їжак", "Izhak"],
    ["Євтушенко", "Ievtushenko"],
    ["Ґалаґан", "Galagan"],
    ["Ігнатенко", "Ignatenko"],
    ["Ўладзімір", "Uladzimir"],
    ["Ђорђе", "Dorde"],
    ["Јован", "Jovan"],
    ["Љубиша", "Ljubisha"],
    ["Њего", "Njego"],
    ["Џаја", "Dzaja"],
    ["Ѓорѓи", "Gorgi"],
    ["Ќосе", "Kose"],
    ["Ѕвезда", "Dzvezda"],
  ];
  for (const [word, latin] of cases) {
    assert.equal(passportSpelling(word), latin, word);
  }
});

test("a capital's letters follow the letters beside it", () => {
  const cases = [
    ["ЩУКИН", "SHCHUKIN"],
    // The last letter follows the one before it: never KULICh.
    ["КУЛИЧ", "KULICH"],
    ["ГОНЧАРЬ", "GONCHAR"],
    ["ЦОЙ", "TSOI"],
    ["ОБЪЕДКОВ", "OBIEEDKOV"],
    ["ЖУК", "ZHUK"],
    ["Ж", "Zh"],
    ["иЖ", "iZh"],
    ["ЮЯ", "IUIA"],
    // A hyphen or an apostrophe is no capital: the letter before it
    // follows the word's other side.
    ["Ю-Ли", "Iu-Li"],
    ["Щ-Ким", "Shch-Kim"],
  ];
  for (const [word, latin] of cases) {
    assert.equal(passportSpelling(word), latin, word);
  }
});

test("letters outside the table stay as they are", () => {
  assert.equal(passportSpelling("Müller"), "Müller");
  assert.equal(passportSpelling("Иванов-Tulsov"), "Ivanov-Tulsov");
  // Kazakh letters, which the table has not, are left for their mark.
  for (const letter of ["ә", "ғ", "қ", "ң", "ө", "ұ", "ү", "Ә", "Ө"]) {
    assert.equal(passportSpelling("Б" + letter + "к"), "B" + letter + "k", letter);
  }
});

test("Cyrillic is found in a word", () => {
  assert.equal(hasCyrillic("Tulsov"), false);
  assert.equal(hasCyrillic("Tulsоv"), true); // a Cyrillic о
});
