// The table on paper: each row's marks short, so that a row takes a line,
// and the note under the table, which prints with it, explains each once.

const short = { typographic: "Word", passport: "лат.", latin: "866", capitals: "загл.",
  capital: "строч.", joined: "дефис", mixed: "смеш.", broken: "испорч.", english: "имя" };

export function shortMarks(row) {
  return (row.marked ?? []).map((mark) => (mark === "twice" ? "повт.\u00a0" + row.twice
    : mark === "same" ? "=\u00a0" + row.same : short[mark] ?? mark)).join(", ");
}
