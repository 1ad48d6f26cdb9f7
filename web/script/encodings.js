// A text file's bytes as text, as a spreadsheet or Notepad saves it.

// What a file that holds no text says: an empty file, blank lines, a byte
// order mark alone, a sheet of empty cells.
export const emptyFile = "Файл пуст.";

// UTF-16 or UTF-8 by its byte order mark, UTF-8 when it reads as UTF-8,
// and otherwise Windows-1251 ("ANSI" on a Russian Windows).
export function decodeList(bytes) {
  if (bytes[0] === 0xff && bytes[1] === 0xfe) {
    return new TextDecoder("utf-16le").decode(bytes);
  }
  if (bytes[0] === 0xfe && bytes[1] === 0xff) {
    return new TextDecoder("utf-16be").decode(bytes);
  }
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return new TextDecoder("windows-1251").decode(bytes);
  }
}
