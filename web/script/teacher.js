// The teacher's part: wires the teacher's controls to the table and the
// file readers. The page's first script (main.js) runs it from its data
// block once the page is loaded and the module started, and hands its
// script element the bridge it started, so that the module is started once.

import { emptyFile } from "./encodings.js";
import { readFile, sizeSentence } from "./file.js";
import { choosePrint, copyTable, dropFirstRows, fillAll, follow, forPaper, resized, saveTable, say,
  listEdited, showFirstRows, showRest, useBridge } from "./table.js";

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

// A file opened from disk, read here and never sent: its list goes into
// the list field, or its refusal under it, the field left as it was. A
// long sheet's first rows are shown while the rest is read.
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
  const firstRows = (text, note) => {
    if (current === opened) {
      showFirstRows(text, note);
    }
  };
  const reader = new FileReader();
  reader.onload = async () => {
    const read = await readFile(new Uint8Array(reader.result), file.name, { firstRows });
    if (current !== opened) {
      return;
    }
    const refused = read.refused || (read.text.trim() === "" ? emptyFile : "");
    if (refused) {
      refuse(refused);
      return;
    }
    showRest(read.text, read.note);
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

useBridge(document.currentScript.bridge);
byId("list").addEventListener("input", () => {
  ++opened;
  listEdited();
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
