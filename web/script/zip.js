// The zip container that .xlsx and .ods files are: its entries by the
// central directory, and an entry's text, stored or deflated, in pieces as
// it is inflated, every byte spent from the file's budget and checked
// against the sizes and the checksum the directory gives.

import { inflateStep, pause, refusal, spend, zipEndSearch } from "./limits.js";

function damaged() {
  return refusal("damaged");
}

const zip64Marker = 0xffffffff;

// A number of 8 bytes, as ZIP64 writes them; beyond the file's size for
// one past what a number holds exactly, which no list of ours has.
function uint64(view, at) {
  const value = view.getBigUint64(at, true);
  return value > BigInt(Number.MAX_SAFE_INTEGER) ? Infinity : Number(value);
}

// Where the central directory is and how many entries it has: from the
// end record, or from the ZIP64 end record that its locator, just before
// it, points at when the end record's fields are full (0xffff, 0xffffffff),
// as a streaming writer leaves them. `end` is where the directory must end.
function directoryOf(view, end) {
  const found = { count: view.getUint16(end + 10, true), size: view.getUint32(end + 12, true),
    start: view.getUint32(end + 16, true), end };
  const full = found.count === 0xffff || found.size === zip64Marker || found.start === zip64Marker;
  const locator = end - 20;
  if (locator < 0 || view.getUint32(locator, true) !== 0x07064b50) {
    if (full) {
      throw damaged(); // full fields with no ZIP64 record to say more
    }
    return found;
  }
  const record = uint64(view, locator + 8);
  if (record + 56 > locator || view.getUint32(record, true) !== 0x06064b50) {
    throw damaged();
  }
  return { count: uint64(view, record + 32), size: uint64(view, record + 40),
    start: uint64(view, record + 48), end: record };
}

// An entry's sizes and local header's place: those its central header
// gives, each that is full (0xffffffff) read from its ZIP64 extra field
// (id 1) in their order instead.
function entrySizes(view, header, nameLength, extraLength) {
  const sizes = { compressed: view.getUint32(header + 20, true),
    size: view.getUint32(header + 24, true), local: view.getUint32(header + 42, true) };
  const full = ["size", "compressed", "local"].filter((field) => sizes[field] === zip64Marker);
  if (full.length === 0) {
    return sizes;
  }
  const extra = header + 46 + nameLength;
  for (let at = extra; at + 4 <= extra + extraLength;) {
    const id = view.getUint16(at, true);
    const length = view.getUint16(at + 2, true);
    if (id === 1 && length >= full.length * 8) {
      full.forEach((field, each) => {
        sizes[field] = uint64(view, at + 4 + each * 8);
      });
      return sizes;
    }
    at += 4 + length;
  }
  throw damaged(); // a full field with no ZIP64 value for it
}

// The entries of a zip archive by name, from its central directory (a
// local header written before its data may lack the sizes): method, flags,
// sizes, checksum and where its local header is, ZIP64's too. The first of
// two entries of one name is the one read. Throws the "damaged" refusal
// for no archive or a directory that runs outside the file.
export function zipEntries(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  // The end record whose comment ends the file; else, for a file with
  // bytes after it, the last whose comment fits. A record inside another's
  // comment ends short of the file's end.
  let end = -1;
  for (let at = bytes.length - 22; at >= Math.max(0, bytes.length - zipEndSearch); --at) {
    if (view.getUint32(at, true) !== 0x06054b50) {
      continue;
    }
    const after = at + 22 + view.getUint16(at + 20, true);
    if (after === bytes.length) {
      end = at;
      break;
    }
    if (after < bytes.length && end < 0) {
      end = at;
    }
  }
  if (end < 0) {
    throw damaged();
  }
  const directory = directoryOf(view, end);
  let next = directory.start;
  const names = new TextDecoder();
  const entries = new Map();
  for (let each = 0; each < directory.count; ++each) {
    if (next + 46 > directory.end || view.getUint32(next, true) !== 0x02014b50) {
      throw damaged();
    }
    const nameLength = view.getUint16(next + 28, true);
    const extraLength = view.getUint16(next + 30, true);
    // The entry's own extra field and comment, which its local header need
    // not repeat: zip(1) writes a longer extra field there than here.
    const length = 46 + nameLength + extraLength + view.getUint16(next + 32, true);
    if (next + length > directory.end) {
      throw damaged();
    }
    const name = names.decode(bytes.subarray(next + 46, next + 46 + nameLength));
    if (!entries.has(name)) {
      entries.set(name, {
        flags: view.getUint16(next + 8, true),
        method: view.getUint16(next + 10, true),
        checksum: view.getUint32(next + 16, true),
        ...entrySizes(view, next, nameLength, extraLength),
      });
    }
    next += length;
  }
  return entries;
}

// The entry's data: after its local header, whose own name and extra field
// lengths say where it begins.
function entryData(bytes, entry) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const local = entry.local;
  if (local + 30 > bytes.length || view.getUint32(local, true) !== 0x04034b50) {
    throw damaged();
  }
  const start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
  if (start + entry.compressed > bytes.length) {
    throw damaged();
  }
  return bytes.subarray(start, start + entry.compressed);
}

const crcTable = new Int32Array(256).map((_, at) => {
  let c = at;
  for (let bit = 0; bit < 8; ++bit) {
    c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  }
  return c;
});

// The CRC-32 of zip and PNG, continued over `bytes` from `crc` (0 to begin).
export function crc32(bytes, crc = 0) {
  let c = ~crc;
  for (let at = 0; at < bytes.length; ++at) {
    c = crcTable[(c ^ bytes[at]) & 0xff] ^ (c >>> 8);
  }
  return ~c >>> 0;
}

// The browser's raw inflate, fed `inflateStep` bytes at a time.
export async function* inflateRaw(data) {
  const stream = new DecompressionStream("deflate-raw");
  const writer = stream.writable.getWriter();
  const reader = stream.readable.getReader();
  const written = (async () => {
    for (let at = 0; at < data.length; at += inflateStep) {
      await writer.write(data.subarray(at, at + inflateStep));
    }
    await writer.close();
  })();
  written.catch(() => {}); // told by the reader
  try {
    for (;;) {
      const read = await reader.read();
      if (read.done) {
        break;
      }
      yield read.value;
    }
  } finally {
    reader.cancel().catch(() => {});
  }
}

function* stored(data) {
  for (let at = 0; at < data.length; at += inflateStep) {
    yield data.subarray(at, at + inflateStep);
  }
}

// An entry's text as UTF-8, in pieces as it is inflated. `zip` is
// {bytes, budget, inflate}: the archive, the file's budget and the inflate
// to use (inflateRaw in the page). Its size is spent before a byte is
// inflated, so that a file that owns up to being too large is not inflated
// at all; one that inflates to more than it says, or to other bytes than
// its checksum, is damaged.
export async function* entryText(zip, entry) {
  const data = entryData(zip.bytes, entry);
  if ((entry.flags & 1) !== 0 || (entry.method !== 0 && entry.method !== 8)) {
    throw damaged(); // encrypted, or a method no spreadsheet program uses
  }
  spend(zip.budget, "inflatedBytes", entry.size);
  const decoder = new TextDecoder();
  let crc = 0;
  let size = 0;
  const source = entry.method === 0 ? stored(data) : zip.inflate(data);
  const pieces = source[Symbol.asyncIterator] ? source[Symbol.asyncIterator]()
    : source[Symbol.iterator]();
  try {
    for (;;) {
      let next = null;
      try {
        next = await pieces.next();
      } catch (error) {
        throw error.reason ? error : damaged(); // the inflater's own error: no deflate data
      }
      if (next.done) {
        break;
      }
      const piece = next.value;
      size += piece.length;
      if (size > entry.size) {
        throw damaged();
      }
      crc = crc32(piece, crc);
      yield decoder.decode(piece, { stream: true });
      await pause(zip.budget);
    }
  } finally {
    // Given up early (a sheet not read on), the inflating stops with it.
    Promise.resolve(pieces.return && pieces.return()).catch(() => {});
  }
  if (size !== entry.size || crc !== entry.checksum) {
    throw damaged();
  }
  yield decoder.decode();
}

export function canInflate() {
  try {
    return typeof DecompressionStream === "function" && !!new DecompressionStream("deflate-raw");
  } catch {
    return false; // Chrome 80 to 102 know the class, not the format
  }
}
