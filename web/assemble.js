// Run by node at build time: puts the page together in one file. Into the
// template go the program's prompt and example (as its texts program writes
// them), the module (base64, in a data block that the page's script
// instantiates), the page's first script, the teacher's part (in a data
// block that the first script runs once the page is loaded), and a content
// security policy that lets in exactly these two scripts and the page's
// style, by their hashes.
//
//   node assemble.js page.html script.js teacher.js texts.js module.wasm out.html
"use strict";
const childProcess = require("child_process");
const crypto = require("crypto");
const fs = require("fs");

const [template, script, teacher, textsProgram, wasm, out] = process.argv.slice(2);

function escapeHtml(text) {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

// An inline script must not end early, nor run on past its end tag: none
// of ours holds "</script", or "<!--" with "<script" after it, which makes
// the parser pass over the next "</script>" (the XML room's "<!--" is
// harmless alone).
function inlineScript(file) {
  const text = fs.readFileSync(file, "utf8").trim();
  if (/<\/script|<!--[^]*<script/i.test(text)) {
    throw new Error(file + " holds </script, or <!-- and then <script");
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
  teacher: inlineScript(teacher),
};
// The template's comments and indents are for its readers, not the
// browser's (the template holds no text whose spaces show): they go
// before the parts come in, which hold none of the template's.
// So does the space around the style's braces, semicolons, commas, child
// combinators and after its colons (no selector of its has a space after
// a colon), none of which stands in a string of the style's.
let page = fs.readFileSync(template, "utf8").replace(/<!--[^]*?-->\n?/g, "")
  .replace(/\/\*[^]*?\*\/\n?/g, "").replace(/\n[ \t]+/g, "\n")
  .replace(/<style>[^]*?<\/style>/, (style) => style.replace(/\s*([{};,>])\s*/g, "$1")
    .replace(/:\s+/g, ":"))
  .replace(/{{(\w+)}}/g, (whole, name) => name === "policy" ? whole : parts[name]);

function hash(text) {
  return "'sha256-" + crypto.createHash("sha256").update(text).digest("base64") + "'";
}

// The hashes of the page's elements of a kind. A data block (a script of
// another type) runs nothing and needs none, but for the teacher's part,
// which the first script runs as a script of its own.
function hashes(element) {
  const found = [];
  const pattern = new RegExp("<" + element + "(?: [^>]*)?>([^]*?)</" + element + ">", "g");
  for (const match of page.matchAll(pattern)) {
    if (!/^<script [^>]*type=/.test(match[0])) {
      found.push(hash(match[1]));
    }
  }
  return found;
}

page = page.replace("{{policy}}", "default-src 'none'; script-src " +
  [...hashes("script"), hash(parts.teacher)].join(" ") +
  " 'wasm-unsafe-eval' 'unsafe-eval'; style-src " + hashes("style").join(" ") +
  "; img-src data:; base-uri 'none'; form-action 'none'");
fs.writeFileSync(out, page);
