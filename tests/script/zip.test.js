// The zip container: entries by the central directory, their text stored
// or deflated, and every archive that lies about itself refused.
import assert from "node:assert/strict";
import { test } from "node:test";

import { newBudget } from "../../web/script/limits.js";
import { canInflate, crc32, entryText, inflateRaw, zipEntries } from "../../web/script/zip.js";
import { nodeInflate, zipCentralExtra, zipLocalExtra, zipOf } from "./files.js";

const sheet = "<sheetData>" + "<row><c><v>Tulsov Иванов</v></c></row>".repeat(500) + "</sheetData>";

async function textOf(bytes, name, inflate = nodeInflate, budget = newBudget()) {
  const zip = { bytes, entries: zipEntries(bytes), budget, inflate };
  let text = "";
  for await (const piece of entryText(zip, zip.entries.get(name))) {
    text += piece;
  }
  return text;
}

test("the CRC-32 of zip", () => {
  assert.equal(crc32(new TextEncoder().encode("123456789")), 0xcbf43926);
  assert.equal(crc32(new Uint8Array(0)), 0);
});

test("stored and deflated entries, comments and zip(1)'s extra fields", async () => {
  const entries = [
    { name: "mimetype", data: "application/vnd.oasis.opendocument.spreadsheet", stored: true },
    // A comment of its own in the directory, which the next entry follows.
    { name: "first.xml", data: sheet, comment: "written by hand" },
    // zip(1)'s local extra field is longer than the directory's: the data
    // begins after the local one.
    { name: "zip1.xml", data: sheet + "<end/>", localExtra: zipLocalExtra,
      centralExtra: zipCentralExtra, comment: "zip -z" },
    { name: "Лист.xml", data: "<a>Ё</a>" },
  ];
  // The archive's comment holds an end record's signature of its own.
  const bytes = zipOf(entries, "PK\x05\x06 not the end");
  assert.deepEqual([...zipEntries(bytes).keys()], entries.map((entry) => entry.name));
  for (const entry of entries) {
    assert.equal(await textOf(bytes, entry.name), entry.data, entry.name);
  }
});

test("a streaming writer's ZIP64: the sizes and the directory from its own records", async () => {
  const entries = [{ name: "a.xml", data: sheet }, { name: "b.xml", data: "<b/>", stored: true }];
  const bytes = zipOf(entries, "", { zip64: true });
  assert.deepEqual([...zipEntries(bytes).keys()], ["a.xml", "b.xml"]);
  for (const entry of entries) {
    assert.equal(await textOf(bytes, entry.name), entry.data, entry.name);
  }
  // Full fields with no ZIP64 record to fill them, and a record past the
  // locator, are no archive.
  const noLocator = zipOf(entries, "", { zip64: true });
  const view = new DataView(noLocator.buffer);
  view.setUint32(noLocator.length - 42, 0, true);
  assert.throws(() => zipEntries(noLocator), (error) => error.reason === "damaged");
  const farRecord = zipOf(entries, "", { zip64: true });
  new DataView(farRecord.buffer).setUint32(farRecord.length - 34, farRecord.length, true);
  assert.throws(() => zipEntries(farRecord), (error) => error.reason === "damaged");
});

test("the browser's inflate where node has it, fed a step at a time", async (t) => {
  if (!canInflate()) {
    t.skip("this node has no DecompressionStream for deflate-raw");
    return;
  }
  const long = sheet.repeat(40);
  assert.equal(await textOf(zipOf([{ name: "a.xml", data: long }]), "a.xml", inflateRaw), long);
});

test("an archive that lies about itself is damaged", async () => {
  const good = zipOf([{ name: "a.xml", data: sheet }]);
  const end = good.length - 22;
  const at = (bytes, offset, value, size = 4) => {
    const copy = bytes.slice();
    const view = new DataView(copy.buffer);
    if (size === 2) {
      view.setUint16(offset, value, true);
    } else {
      view.setUint32(offset, value, true);
    }
    return copy;
  };
  const directory = new DataView(good.buffer).getUint32(end + 16, true);
  const packed = new DataView(good.buffer).getUint32(directory + 20, true);
  const cases = [
    ["no end record", good.slice(0, end)],
    ["the directory past the end", at(good, end + 16, good.length)],
    ["more entries than the directory holds", at(good, end + 10, 2, 2)],
    ["a local header past the end", zipOf([{ name: "a.xml", data: sheet, local: 1 << 30 }])],
    ["a local header that is none", zipOf([{ name: "a.xml", data: sheet, local: 4 }])],
    ["compressed data past the end", zipOf([{ name: "a.xml", data: sheet, compressed: 1 << 20 }])],
    ["short compressed data", zipOf([{ name: "a.xml", data: sheet, compressed: packed - 20 }])],
    ["a short size", zipOf([{ name: "a.xml", data: sheet, size: 100 }])],
    ["a long size", zipOf([{ name: "a.xml", data: sheet, size: sheet.length + 1 }])],
    ["a stored entry's short size", zipOf([{ name: "a.xml", data: sheet, stored: true,
      size: 10 }])],
    ["a wrong checksum", zipOf([{ name: "a.xml", data: sheet, checksum: 1 }])],
    ["deflated data that is none", zipOf([{ name: "a.xml", data: "\xff".repeat(64), stored: true,
      method: 8 }])],
    ["an unknown method", zipOf([{ name: "a.xml", data: sheet, method: 14 }])],
    ["an encrypted entry", zipOf([{ name: "a.xml", data: sheet, flags: 1 }])],
  ];
  for (const [name, bytes] of cases) {
    await assert.rejects(textOf(bytes, "a.xml"), (error) => error.reason === "damaged", name);
  }
  await assert.rejects(textOf(new Uint8Array(10), "a.xml"), (error) => error.reason === "damaged");
});

test("an entry that owns up to a size beyond the budget is never inflated", async () => {
  let inflated = 0;
  const counting = (data) => {
    ++inflated;
    return nodeInflate(data);
  };
  const bytes = zipOf([{ name: "a.xml", data: " ".repeat(41 * 1024 * 1024) }]);
  await assert.rejects(textOf(bytes, "a.xml", counting), (error) => error.reason === "too large");
  assert.equal(inflated, 0);
  // The budget is the file's: two entries that fit alone do not together.
  const budget = newBudget();
  const half = zipOf([{ name: "a.xml", data: " ".repeat(24 * 1024 * 1024) }]);
  await textOf(half, "a.xml", nodeInflate, budget);
  await assert.rejects(textOf(half, "a.xml", nodeInflate, budget),
    (error) => error.reason === "too large");
});

test("the end record: after the longest comment, and not the one inside a comment", async () => {
  const entries = [{ name: "a.xml", data: "<a>Tulsov</a>" }];
  // A whole end record of an empty archive inside the comment, its own
  // comment empty: it ends short of the file's end.
  const fake = "PK\x05\x06" + "\0".repeat(18);
  const cases = [
    ["a comment of 65,535 bytes", "x".repeat(65535)],
    ["an end record inside the comment", fake + " and more"],
    ["an end record at the comment's start, 65,535 bytes before the end", fake + "x".repeat(65513)],
  ];
  for (const [name, comment] of cases) {
    const bytes = zipOf(entries, comment);
    assert.deepEqual([...zipEntries(bytes).keys()], ["a.xml"], name);
    assert.equal(await textOf(bytes, "a.xml"), "<a>Tulsov</a>", name);
  }
});

test("of two entries of one name, the first is read; an entry is stopped at its size", async () => {
  const twice = zipOf([{ name: "a.xml", data: "<first/>" }, { name: "a.xml", data: "<second/>" }]);
  assert.equal(await textOf(twice, "a.xml"), "<first/>");
  // An entry that says 10 bytes and inflates to megabytes: refused at the
  // first piece past its size, the rest never inflated.
  let pieces = 0;
  const counting = async function* inflate(data) {
    for await (const piece of nodeInflate(data)) {
      ++pieces;
      yield piece;
    }
  };
  const lying = zipOf([{ name: "a.xml", data: "<a>" + " ".repeat(8 * 1024 * 1024) + "</a>",
    size: 10 }]);
  await assert.rejects(textOf(lying, "a.xml", counting), (error) => error.reason === "damaged");
  assert.ok(pieces <= 2, pieces);
});
