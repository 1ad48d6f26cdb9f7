// Every limit on what a file may make the page read, in one place: a few
// kilobytes of a file can stand for gigabytes of text or millions of cells,
// and the page must stay responsive whatever a file holds.

// The most one zip entry may inflate to: a group's sheet is a small part
// of it.
export const inflatedBytes = 64 * 1024 * 1024;

// How far from a zip's end its end record may lie: its 22 bytes and a
// comment of at most 65,535.
export const zipEndSearch = 22 + 65535;

// The largest sheet Excel and Calc make. A file that places a row, a cell
// or a cell's text beyond them is none they wrote: what lies beyond is not
// read, so that no repeat or place in it can take the page's time and
// memory.
export const sheetRows = 1048576;
export const sheetColumns = 16384;
export const cellCharacters = 32767;

// The most times a repeated row, or a repeated cell of an .ods row, is
// written out: a list repeats no student's row or cell more.
export const rowRepeats = 1000;
export const cellRepeats = 100;

// How many records from the top a header of a list may stand at.
export const headerRecords = 10;

// How much of a file's start is looked at to tell a binary file from text.
export const binaryProbe = 4096;
