// The page's first script: starts the module and wires the student's view.
// The teacher's part (teacher.js and the rooms it needs, bundled on their
// own) waits in the page as text and runs once the page is loaded, so that
// a student's first report waits on none of it.

import * as bridge from "./bridge.js";
import { clearResult, showAsked, showResult } from "./view.js";

const byId = (id) => document.getElementById(id);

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

// The teacher's part, run as a script of its own from its data block: the
// page's policy lets it in by its hash, as it does this one. It reaches the
// module through the bridge its element is handed, this script's.
function runTeacher() {
  const script = document.createElement("script");
  script.bridge = { ready: bridge.ready, row: bridge.row };
  script.textContent = byId("teacher-script").textContent;
  document.body.appendChild(script);
}

byId("form").addEventListener("submit", (event) => {
  event.preventDefault();
  showResult();
});
byId("surname").addEventListener("input", clearResult);

let started = Promise.resolve();
try {
  started = bridge.start(wasmBytes(), failed).then(showAsked, failed);
} catch {
  failed();
}
// This script runs as the page is read, before its load. The teacher's part
// comes after both the load and the module's start, so that it finds the
// module ready, or failed for good.
const loaded = document.readyState === "complete" ? Promise.resolve()
  : new Promise((resolve) => window.addEventListener("load", resolve, { once: true }));
Promise.all([loaded, started]).then(runTeacher);
