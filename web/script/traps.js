// The traps a counted word may fall into, which the student's view and the
// table's marks both tell: letters that are not Latin (the keyboard layout
// is probably Russian), a lower-case first letter while the example's is a
// capital, all capitals (Caps Lock).

export function traps(word) {
  const first = Array.from(word)[0] || "";
  const letters = word.replace(/[^A-Za-z\u00c0-\u024f\u0400-\u04ff]/g, "");
  return {
    latin: /[\u0080-\uffff]/.test(word),
    capital: first !== first.toUpperCase(),
    capitals: letters.length > 1 && letters === letters.toUpperCase(),
  };
}
