// The student's view: the typed word, its hints, and the program's report.

import { ready, report, surname } from "./bridge.js";
import { firstWord, fromCapitals, keyboardText } from "./keyboard.js";
import { hasCyrillic, passportSpelling } from "./passport.js";
import { traps } from "./traps.js";

const byId = (id) => document.getElementById(id);

let asked = false; // the form was sent before the module was ready
let shown = null; // the typed text that the report on screen is for

function showOnly(parts) {
  for (const id of ["ask", "for", "hints"]) {
    byId(id).hidden = !parts.includes(id);
  }
}

// The report as the program writes it, one block a line (see the style),
// so that its text stays the program's, byte for byte.
function showReport(text) {
  const shownReport = byId("report");
  shownReport.textContent = "";
  for (const line of text.split("\n").slice(0, -1)) {
    const span = document.createElement("span");
    span.textContent = line + "\n";
    shownReport.appendChild(span);
  }
}

// The Latin spelling a Cyrillic word is to be typed in: the passport's,
// with a capital first and the rest small, as in the example, so that the
// hint for ИВАНОВ or иванов is never the spelling the next hint calls
// wrong.
function suggested(word) {
  const latin = fromCapitals(passportSpelling(word));
  return latin.charAt(0).toUpperCase() + latin.slice(1);
}

export function clearResult() {
  shown = null;
  showOnly([]);
  showReport("");
}

export function showResult() {
  if (!ready()) {
    asked = true; // shown once the module is ready
    return;
  }
  const typed = byId("surname").value;
  if (typed === shown) {
    return; // the same report again: screen readers hear it once
  }
  shown = typed;
  const keyboard = keyboardText(typed);
  const word = surname(keyboard);
  if (word.counted === "") {
    showReport("");
    showOnly(["ask"]);
    return;
  }
  const found = traps(word.typed);
  found.typographic = firstWord(typed) !== word.typed;
  found.passport = found.latin && hasCyrillic(word.typed);
  byId("word").textContent = word.counted;
  byId("passport").textContent = found.passport ? suggested(word.typed) : "";
  byId("typed").textContent = word.typed;
  for (const name of ["latin", "passport", "capital", "capitals", "typographic"]) {
    byId("hint-" + name).hidden = !found[name] || (name === "latin" && found.passport);
  }
  const hinted = found.latin || found.capital || found.capitals || found.typographic;
  showOnly(hinted ? ["for", "hints"] : ["for"]);
  showReport(report(keyboard));
}

// Once the module is ready: the report asked for before it.
export function showAsked() {
  if (asked) {
    showResult();
  }
}
