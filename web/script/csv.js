// A list's text as records: CSV and TSV by RFC 4180, and the separator a
// list is written with.

// The quoted field that begins at `at`: its text, "" in it one quote, and
// where it ends, after its closing quote. null for a lone quote, which is
// a character of its cell: one never closed, or one whose next quote,
// lines below, is followed by more of a cell, so that a stray quote
// (`"Иванов`) never swallows the list's next lines into one cell.
function quotedField(text, at, separator) {
  let close = at + 1;
  let quoted = "";
  for (;;) {
    const next = text.indexOf('"', close);
    if (next < 0) {
      return null;
    }
    quoted += text.slice(close, next);
    if (text.charAt(next + 1) !== '"') {
      close = next + 1;
      break;
    }
    quoted += '"';
    close = next + 2;
  }
  const after = text.charAt(close);
  const ends = close >= text.length || after === separator || after === "\r" || after === "\n";
  return ends || !/[\r\n]/.test(quoted) ? { text: quoted, end: close } : null;
}

// Splits a text into records by RFC 4180 with the separator given (null
// for none: a record a line): a field that begins with a quote runs to the
// closing quote, line breaks and separators within it included, and "" in
// it is one quote. Each record is {line: the line it starts on, from 1;
// cells; text: its lines as written}. Records of empty cells are left out.
export function records(text, separator) {
  return readRecords(text, separator, { at: 0, line: 1 }, Infinity).found;
}

// The records of a text from `from` ({at: the character, line: its line},
// a record's start), at most `most` of them, empty ones counted: the
// records with text among them and where the next begins, so that a long
// list is read a part at a time.
export function readRecords(text, separator, from, most) {
  const found = [];
  let cells = [];
  let cell = "";
  let line = from.line;
  let start = from.at;
  let first = line;
  let at = start;
  let ended = 0;
  const endRecord = (end) => {
    cells.push(cell);
    if (cells.some((each) => each.trim() !== "")) {
      found.push({ line: first, cells, text: text.slice(start, end) });
    }
    ++ended;
    cells = [];
    cell = "";
  };
  const lineEnd = /\r\n?|\n/g;
  let quote = -1; // the next quote at or after `at`, found once for many lines
  while (at < text.length && ended < most) {
    // A line with no quote, as most are, is split as it is.
    if (at === start && cells.length === 0 && cell === "") {
      lineEnd.lastIndex = at;
      const ending = lineEnd.exec(text);
      const end = ending ? ending.index : text.length;
      if (quote < at && quote !== Infinity) {
        quote = text.indexOf('"', at);
        quote = quote < 0 ? Infinity : quote;
      }
      if (quote >= end) {
        const whole = text.slice(at, end);
        cells = separator ? whole.split(separator) : [whole];
        cell = cells.pop();
        if (!ending) {
          at = end;
          break;
        }
        endRecord(end);
        at = lineEnd.lastIndex;
        ++line;
        start = at;
        first = line;
        continue;
      }
    }
    const c = text.charAt(at);
    const quoted = c === '"' && cell === "" ? quotedField(text, at, separator) : null;
    if (quoted) {
      line += (quoted.text.match(/\r\n|\r|\n/g) || []).length;
      cell = quoted.text;
      at = quoted.end;
      // Anything between the closing quote and the separator is kept.
      while (at < text.length && text.charAt(at) !== separator && !/[\r\n]/.test(text.charAt(at))) {
        cell += text.charAt(at);
        ++at;
      }
      continue;
    }
    if (c === separator) {
      cells.push(cell);
      cell = "";
    } else if (c === "\r" || c === "\n") {
      endRecord(at);
      at += c === "\r" && text.charAt(at + 1) === "\n" ? 2 : 1;
      ++line;
      start = at;
      first = line;
      continue;
    } else {
      cell += c;
    }
    ++at;
  }
  if (ended < most && (cell !== "" || cells.length > 0 || start < text.length)) {
    endRecord(text.length);
    start = text.length;
  }
  return { found, next: { at: start, line } };
}

// The separator of a list: of tab, semicolon and comma, the one that splits
// the most lines into more than one cell, more than half of them (a
// spreadsheet leaves a row's empty cells at its end out); "" when none does
// (a list of one column).
export function separatorOf(text) {
  let best = { separator: "", lines: records(text, null).length / 2 };
  for (const separator of ["\t", ";", ","]) {
    if (text.indexOf(separator) < 0) {
      continue;
    }
    const split = records(text, separator).filter((record) => record.cells.length > 1).length;
    if (split > best.lines) {
      best = { separator, lines: split };
    }
  }
  return best.separator;
}
