// The zip container that .xlsx and .ods files are: its entries, and an
// entry's text, stored or deflated.

import { inflatedBytes, zipEndSearch } from "./limits.js";

// The entries of a zip archive by name, by the central directory (a local
// header written before its data may lack the sizes): method, compressed
// size and where the data begins. Null for no archive.
export function zipEntries(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let end = -1;
  for (let at = bytes.length - 22; at >= Math.max(0, bytes.length - zipEndSearch); --at) {
    if (view.getUint32(at, true) === 0x06054b50) {
      end = at;
      break;
    }
  }
  if (end < 0) {
    return null;
  }
  const entries = {};
  const count = view.getUint16(end + 10, true);
  let next = view.getUint32(end + 16, true);
  for (let each = 0; each < count && next + 46 <= bytes.length; ++each) {
    if (view.getUint32(next, true) !== 0x02014b50) {
      return null;
    }
    const nameLength = view.getUint16(next + 28, true);
    const local = view.getUint32(next + 42, true);
    const name = new TextDecoder().decode(bytes.subarray(next + 46, next + 46 + nameLength));
    entries[name] = {
      method: view.getUint16(next + 10, true),
      size: view.getUint32(next + 20, true),
      data: local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true),
    };
    next += 46 + nameLength + view.getUint16(next + 30, true) + view.getUint16(next + 32, true);
  }
  return entries;
}

// An entry's text: stored as it is, or deflated. A deflated one that
// outgrows `inflatedBytes` is given up, rejected with "too large".
export async function zipText(bytes, entry) {
  const data = bytes.subarray(entry.data, entry.data + entry.size);
  if (entry.method === 0) {
    return new TextDecoder().decode(data);
  }
  const stream = new Blob([data]).stream().pipeThrough(new DecompressionStream("deflate-raw"));
  const reader = stream.getReader();
  const decoder = new TextDecoder();
  const parts = [];
  let inflated = 0;
  for (;;) {
    const read = await reader.read();
    if (read.done) {
      parts.push(decoder.decode());
      return parts.join("");
    }
    inflated += read.value.length;
    if (inflated > inflatedBytes) {
      reader.cancel();
      throw new Error("too large");
    }
    parts.push(decoder.decode(read.value, { stream: true }));
  }
}

export function canInflate() {
  try {
    return typeof DecompressionStream === "function" && !!new DecompressionStream("deflate-raw");
  } catch {
    return false; // Chrome 80 to 102 know the class, not the format
  }
}
