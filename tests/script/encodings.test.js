// A text file's bytes as text: each encoding a spreadsheet or Notepad
// saves a list in, with and without its byte order mark.
import assert from "node:assert/strict";
import { test } from "node:test";

import { decodeList } from "../../web/script/encodings.js";

const list = "Щукин\r\nTulsov\nЁлкина";
const utf16 = (text, littleEndian) => {
  const bytes = new Uint8Array(2 + text.length * 2);
  const view = new DataView(bytes.buffer);
  view.setUint16(0, 0xfeff, littleEndian);
  for (let at = 0; at < text.length; ++at) {
    view.setUint16(2 + at * 2, text.charCodeAt(at), littleEndian);
  }
  return bytes;
};
const utf8 = (text) => new TextEncoder().encode(text);
// Windows-1251: ASCII as it is, А–я at 0xc0–0xff, Ё at 0xa8 and ё at 0xb8.
const cp1251 = (text) => Uint8Array.from(Array.from(text), (letter) => {
  const code = letter.charCodeAt(0);
  return code < 0x80 ? code : letter === "Ё" ? 0xa8 : letter === "ё" ? 0xb8 : code - 0x410 + 0xc0;
});

test("each encoding of a list, its byte order mark left out", () => {
  const cases = [
    ["UTF-8", utf8(list)],
    ["UTF-8 with a byte order mark", new Uint8Array([0xef, 0xbb, 0xbf, ...utf8(list)])],
    ["UTF-16 little-endian", utf16(list, true)],
    ["UTF-16 big-endian", utf16(list, false)],
    ["Windows-1251", cp1251(list)],
  ];
  for (const [name, bytes] of cases) {
    assert.equal(decodeList(bytes), list, name);
  }
});

test("text that is not UTF-8 is Windows-1251, all of it", () => {
  // One byte that cannot be UTF-8 late in the file decides for the whole.
  const bytes = new Uint8Array([...utf8("Tulsov\n"), ...cp1251("Иванов")]);
  assert.equal(decodeList(bytes), "Tulsov\nИванов");
  // Bytes that read as UTF-8 are UTF-8, though Windows-1251 reads them too.
  assert.equal(decodeList(utf8("Ёлкина")), "Ёлкина");
});

test("a file of nothing, or of its byte order mark alone, is empty text", () => {
  for (const bytes of [[], [0xef, 0xbb, 0xbf], [0xff, 0xfe], [0xfe, 0xff]]) {
    assert.equal(decodeList(new Uint8Array(bytes)), "", JSON.stringify(bytes));
  }
});
