// The teacher's part: wires the teacher's controls to the table and the
// file readers. The page's first script (main.js) runs it from its data
// block once the page is loaded and the module started, and hands its
// script element the bridge it started, so that the module is started once.

import { encodingOptions, sheetOptions, sheetValue } from "./choices.js";
import { emptyFile } from "./encodings.js";
import { readFile, sizeSentence } from "./file.js";
import { choose, choosePrint, copyTable, dropFirstRows, fileHides, fillAll, follow, forPaper,
  leaveOut, listEdited, offer, resized, saveTable, say, showFirstRows, showRest, startAfresh,
  useBridge } from "./table.js";

const byId = (id) => document.getElementById(id);

// The file being read, by its count: a later one, or an edit of the list,
// supersedes it.
let opened = 0;

// A file's refusal, said under the table of the list field as it was: a
// long list still being read goes on, and the sentence stays in place of
// its length when it comes.
function refuse(sentence) {
  dropFirstRows();
  say(sentence);
}

// The file whose list the table shows, to read again with another sheet
// or encoding: its bytes and name.
let shownFile = null;

// A file's list read, into the list field and its table, or its refusal
// under them, the field left as it was; `options` are the sheet and the
// encoding chosen. The controls then offer the file's other sheets and
// encodings.
async function readList(source, current, options = {}) {
  const firstRows = (text, note) => {
    if (current === opened) {
      showFirstRows(text, note);
    }
  };
  const read = await readFile(source.bytes, source.name, { ...options, firstRows });
  if (current !== opened) {
    return;
  }
  const refused = read.refused || (read.text.trim() === "" ? emptyFile : "");
  if (refused) {
    refuse(refused);
    // Another sheet or encoding refused: the controls say what is shown.
    offerChoices(shownChoices);
    return;
  }
  // Read again: the rows left out, lines of another reading, come back.
  if (options.sheet !== undefined || options.encoding) {
    startAfresh(true);
  }
  shownFile = source;
  fileHides(read.hidden, read.hiddenColumns);
  showRest(read.text, read.note);
  offerChoices(read.choices);
}

// The sheets and the encodings of the file shown, as the controls offer
// them.
let shownChoices = null;

function offerChoices(choices) {
  shownChoices = choices;
  offer("sheet", sheetOptions(choices), choices?.sheet ?? "");
  offer("encoding", encodingOptions(choices), choices?.encoding ?? "");
}

// A file opened from disk, read here and never sent. A long sheet's first
// rows are shown while the rest is read.
function openFile() {
  const input = byId("file");
  const file = input.files[0];
  if (!file) {
    return;
  }
  const current = ++opened;
  const tooLarge = sizeSentence(file.size);
  if (tooLarge) {
    refuse(tooLarge);
    input.value = "";
    return;
  }
  const reader = new FileReader();
  reader.onload = () => {
    if (current === opened) {
      startAfresh();
      readList({ bytes: new Uint8Array(reader.result), name: file.name }, current);
    }
  };
  reader.onerror = () => {
    if (current === opened) {
      refuse("Не удалось прочитать файл.");
    }
  };
  reader.readAsArrayBuffer(file);
  // The same file chosen again, after an edit, is read again.
  input.value = "";
}

// The file read again with another sheet or encoding, the column and the
// start kept where they still apply.
function readAgain(options) {
  if (shownFile) {
    readList(shownFile, ++opened, options);
  }
}

useBridge(document.currentScript.bridge);
// An edit of the list is no longer its file's; a new paste (or a text
// put there at once) is a new list, read afresh.
byId("list").addEventListener("input", (event) => {
  ++opened;
  shownFile = null;
  fileHides();
  offerChoices(null);
  if (!event.inputType || event.inputType.startsWith("insertFrom")) {
    startAfresh();
  }
  listEdited();
});
byId("sheet").addEventListener("change", () => readAgain({ sheet: sheetValue(byId("sheet").value) }));
byId("encoding").addEventListener("change", () => readAgain({ encoding: byId("encoding").value }));
// A row left out of the table, or a line brought back, by its button.
for (const [id, out] of [["rows", true], ["left", false]]) {
  byId(id).addEventListener("click", (event) => {
    const button = event.target.closest("button");
    if (button) {
      leaveOut(Number(button.dataset.line), out);
    }
  });
}
byId("column").addEventListener("change", () => choose({ column: Number(byId("column").value) }));
byId("start").addEventListener("input", () => {
  const start = Number(byId("start").value);
  choose({ start: Number.isInteger(start) && start >= 1 ? start : undefined });
});
byId("file").addEventListener("change", openFile);
byId("copy").addEventListener("click", copyTable);
byId("save").addEventListener("click", saveTable);
byId("print").addEventListener("click", () => window.print());
byId("teacher").addEventListener("toggle", () => {
  choosePrint();
  resized();
});
window.addEventListener("scroll", follow, { passive: true });
window.addEventListener("resize", resized);
window.addEventListener("beforeprint", () => {
  choosePrint();
  fillAll();
  forPaper(true);
});
window.addEventListener("afterprint", () => forPaper(false));
// What came before this part ran: a list in the field (a browser keeps a
// form's text over a reload, and a paste may come first on a slow
// machine), a file chosen, the teacher's part opened.
choosePrint();
if (byId("file").files.length > 0) {
  openFile();
} else if (byId("list").value) {
  listEdited();
}
