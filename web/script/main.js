// The page's script: starts the module and wires the page's controls to
// the student's view and the teacher's table.

import { start } from "./bridge.js";
import { emptyFile } from "./encodings.js";
import { readFile, sizeSentence } from "./file.js";
import { choosePrint, copyTable, dropFirstRows, fillAll, saveTable, showFirstRows, showRest,
  showTable } from "./table.js";
import { clearResult, showAsked, showResult } from "./view.js";

const byId = (id) => document.getElementById(id);

// The file being read, by its count: a later one, or an edit of the list,
// supersedes it.
let opened = 0;

// A file's refusal, said under the table of the list field as it was: a
// long list still being read is read to its end first, so that its length
// does not take the sentence's place when it comes.
function refuse(sentence) {
  dropFirstRows();
  fillAll();
  byId("table-status").textContent = sentence;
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

// The module's bytes from their base64 text: at once where the browser
// decodes base64 to bytes itself, through a binary string elsewhere.
function wasmBytes() {
  const base64 = byId("wasm").textContent;
  if (Uint8Array.fromBase64) {
    return Uint8Array.fromBase64(base64);
  }
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let at = 0; at < text.length; ++at) {
    bytes[at] = text.charCodeAt(at);
  }
  return bytes;
}

function failed() {
  byId("failure").hidden = false;
}

function started() {
  showAsked();
  if (byId("list").value) {
    showTable();
  }
}

byId("form").addEventListener("submit", (event) => {
  event.preventDefault();
  showResult();
});
byId("surname").addEventListener("input", clearResult);
byId("list").addEventListener("input", () => {
  ++opened;
  showTable();
});
byId("file").addEventListener("change", openFile);
byId("copy").addEventListener("click", copyTable);
byId("save").addEventListener("click", saveTable);
byId("print").addEventListener("click", () => window.print());
byId("teacher").addEventListener("toggle", choosePrint);
window.addEventListener("beforeprint", () => {
  choosePrint();
  fillAll();
});

try {
  start(wasmBytes(), failed).then(started, failed);
} catch {
  failed();
}
