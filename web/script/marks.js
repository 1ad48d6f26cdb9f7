// What is to be said about a counted word and about a row of the table:
// the traps that change a word's problems, and the marks of the table.

// The traps a counted word may fall into: letters that are not Latin (the
// keyboard layout is probably Russian), a lower-case first letter while the
// example's is a capital, all capitals (Caps Lock).
export function traps(word) {
  const first = Array.from(word)[0] || "";
  const letters = word.replace(/[^A-Za-z\u00c0-\u024f\u0400-\u04ff]/g, "");
  return {
    latin: /[\u0080-\uffff]/.test(word),
    capital: first !== first.toUpperCase(),
    capitals: letters.length > 1 && letters === letters.toUpperCase(),
  };
}

// Each mark of a row, in the order the table gives them.
export const marks = {
  typographic: "типографские символы заменены",
  passport: "кириллица: задачи подобраны по написанию латиницей, как в загранпаспорте; " +
    "студент, который наберёт фамилию иначе, получит другие задачи (написание можно " +
    "исправить в списке)",
  latin: "нелатинские буквы",
  capital: "первая буква строчная",
  capitals: "все буквы заглавные",
  english: "похоже, сначала имя, потом фамилия: задачи подобраны по первому слову",
  twice: "повторяется",
};

// Whether a cell under an English «Name» header reads "First Last".
export function firstThenLast(cell) {
  return /^\p{Lu}\p{Ll}+\s+\p{Lu}\p{Ll}+$/u.test(cell.trim());
}

// The first row of a group with the same problems whose line is not the
// row's own: the group's first, else the first that differs from it (found
// once a group, so that a long list with many alike stays fast).
function sameProblems(group, row) {
  if (group[0].text !== row.text) {
    return group[0];
  }
  if (group.other === undefined) {
    group.other = group.find((each) => each.text !== group[0].text) || null;
  }
  return group.other;
}

function groupBy(rows, key) {
  const groups = new Map();
  for (const row of rows) {
    const name = key(row);
    if (!groups.has(name)) {
      groups.set(name, []);
    }
    groups.get(name).push(row);
  }
  return groups;
}

// The marks of each row ({text, ranges, line, found}), joined: a line
// written twice is repeated; two students with the same problems (one
// surname, or two that count alike) are told apart by the other's line.
export function rowMarks(rows) {
  const byText = groupBy(rows, (row) => row.text);
  const byRanges = groupBy(rows, (row) => row.ranges.join());
  return rows.map((row) => {
    const found = { ...row.found, twice: byText.get(row.text).length > 1 };
    const noted = Object.keys(marks).filter((mark) => found[mark]).map((mark) => marks[mark]);
    const same = sameProblems(byRanges.get(row.ranges.join()), row);
    if (same) {
      noted.push("те же задачи, что в строке " + same.line);
    }
    return noted.join("; ");
  });
}
