// Run by node at build time: puts the page together in one file. Into the
// template go the program's prompt and example (as its texts program writes
// them), the module (base64, in a data block that the page's script
// instantiates), the page's own script, and a content security policy that
// lets in exactly the page's inline script and style, by their hashes.
//
//   node assemble.js page.html script.js texts.js module.wasm out.html
"use strict";
const childProcess = require("child_process");
const crypto = require("crypto");
const fs = require("fs");

const [template, script, textsProgram, wasm, out] = process.argv.slice(2);

function escapeHtml(text) {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

// An inline script must not end early: none of ours holds "</script".
function inlineScript(file) {
  const text = fs.readFileSync(file, "utf8").trim();
  if (/<\/script/i.test(text)) {
    throw new Error(file + " holds </script");
  }
  return text;
}

// The prompt's and the example's lines, without the spaces around them.
const texts = childProcess.execFileSync(process.execPath, [textsProgram], { encoding: "utf8" })
  .split("\n").map((line) => line.trim()).filter((line) => line !== "");
if (texts.length !== 2) {
  throw new Error("the texts program wrote " + texts.length + " lines, not 2");
}

const parts = {
  prompt: escapeHtml(texts[0]),
  example: escapeHtml(texts[1]),
  wasm: fs.readFileSync(wasm).toString("base64"),
  script: inlineScript(script),
};
let page = fs.readFileSync(template, "utf8").replace(/{{(\w+)}}/g, (whole, name) =>
  name === "policy" ? whole : parts[name]);

function hashes(element) {
  const found = [];
  // A data block (a script of another type) runs nothing and needs none.
  const pattern = new RegExp("<" + element + "(?: [^>]*)?>([^]*?)</" + element + ">", "g");
  for (const match of page.matchAll(pattern)) {
    if (!/^<script [^>]*type=/.test(match[0])) {
      found.push("'sha256-" + crypto.createHash("sha256").update(match[1]).digest("base64") + "'");
    }
  }
  return found.join(" ");
}

page = page.replace("{{policy}}", "default-src 'none'; script-src " + hashes("script") +
  " 'wasm-unsafe-eval' 'unsafe-eval'; style-src " + hashes("style") +
  "; img-src data:; base-uri 'none'; form-action 'none'");
fs.writeFileSync(out, page);
