// Every limit on what a file may make the page read, in one place, and the
// budget that counts against them. A few kilobytes of a file can stand for
// gigabytes of text or millions of cells, and the page must stay
// responsive whatever a file holds. The budget is one per file: it counts
// across every entry and sheet read, as they are read, so that no shape of
// a file (many sheets, one sheet named many times, repeats, padding) gets
// more than a list would.
//
// The limits are sized for the largest real list, a region's register of
// 100,000 rows (about 12 MB of sheet XML and 5 MB of shared strings in an
// .xlsx), with room to spare; not for the largest sheet a spreadsheet
// program allows.

// The largest file read at all, before a byte of it is looked at.
export const fileBytes = 32 * 1024 * 1024;

// Every byte taken out of a zip's entries, stored or inflated, together.
export const inflatedBytes = 40 * 1024 * 1024;

// Every cell written out, the empty ones before a cell with text and every
// repeat included, and every row (a line of the list), together.
export const cells = 4 * 1024 * 1024;

// Every character of the list's cells, together, and of a text file.
export const characters = 16 * 1024 * 1024;

// The sheets read of one workbook.
export const sheets = 256;

// The rows (a sheet's rows, its empty ones between included, or a text's
// lines) read of one file: twice the largest real list, and a table the
// teacher's page can still hold and scroll.
export const rows = 200000;

// The most compressed bytes handed to the inflater at once: deflate makes
// up to about a thousand bytes of one, so that a step inflates at most a
// few megabytes before the budget is asked again.
export const inflateStep = 16 * 1024;

// How far from a zip's end its end record may lie: its 22 bytes and a
// comment of at most 65,535.
export const zipEndSearch = 22 + 65535;

// The largest sheet Excel and Calc make. A file that places a row, a cell
// or a cell's text beyond them is none they wrote: what lies beyond is not
// read.
export const sheetRows = 1048576;
export const sheetColumns = 16384;
export const cellCharacters = 32767;

// The most cells (the empty ones before a cell with text included) that a
// long sheet's first rows may have to be shown while the rest is read. A
// list's first hundred rows have a few thousand; a sheet whose rows are
// each 16,384 cells wide spends its budget in a few hundred and is
// refused, not shown first at the cost of a second or more.
export const firstRowsCells = 65536;

// How many records from the top a header of a list may stand at.
export const headerRecords = 10;

// How much of a file's start is looked at to tell a binary file from text.
export const binaryProbe = 4096;

// How long the reading of a file, or of a long list into the table, may
// hold the page before it lets the browser answer the user (and anything
// else) in between.
export const taskMilliseconds = 40;

// A file given up: `reason` is "too large" (a limit reached), "too many
// rows" (past `rows`), "damaged" (no zip, no XML, no sheet where one must
// be) or "empty".
export function refusal(reason) {
  const error = new Error(reason);
  error.reason = reason;
  return error;
}

// A file's budget: what has been spent of each limit, and when the page
// was last let go.
export function newBudget() {
  return { inflatedBytes: 0, cells: 0, characters: 0, sheets: 0, rows: 0, since: Date.now() };
}

const limits = { inflatedBytes, cells, characters, sheets, rows };

// Spends `amount` of one limit; past it, the file is too large (has too
// many rows).
export function spend(budget, limit, amount) {
  budget[limit] += amount;
  if (budget[limit] > limits[limit]) {
    throw refusal(limit === "rows" ? "too many rows" : "too large");
  }
}

// How many lines a text has, counted only up to `most + 1`, so that a
// text of millions stops being counted where it is refused.
export function linesUpTo(text, most) {
  const ends = /\r\n|\r|\n/g;
  let count = 0;
  while (count <= most && ends.exec(text)) {
    ++count;
  }
  return count + (/[^\r\n]$/.test(text) ? 1 : 0);
}

// Lets the browser run its other tasks once the reading has held it for
// `taskMilliseconds`; resolves at once otherwise.
export function pause(budget) {
  if (Date.now() - budget.since < taskMilliseconds) {
    return Promise.resolve();
  }
  return new Promise((resolve) => setTimeout(() => {
    budget.since = Date.now();
    resolve();
  }, 0));
}
