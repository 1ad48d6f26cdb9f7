// The page's own script: the student's report and the teacher's table, both
// computed by the program's code in the module. The module is reached only
// through what Emscripten documents: the factory's promise, Module.wasmBinary
// and onAbort handed in, the exported functions, _malloc and _free, and the
// runtime methods stringToUTF8, lengthBytesUTF8 and UTF8ToString.
"use strict";
(function () {
  var module = null;
  var asked = false; // the form was sent before the module was ready
  var shown = null; // the typed text that the report on screen is for
  var table = []; // the rows of the teacher's table on screen

  function byId(id) {
    return document.getElementById(id);
  }

  // Hands a text of any length to one of the module's functions on the
  // heap (never on the stack, which a long paste would overflow) and
  // returns the text that the function returns.
  function call(entry, text) {
    var size = module.lengthBytesUTF8(text) + 1;
    var pointer = module._malloc(size);
    module.stringToUTF8(text, pointer, size);
    var result = module.UTF8ToString(entry(pointer));
    module._free(pointer);
    return result;
  }

  // The word as a keyboard types it. Text copied from Word or a web page
  // holds characters that look like a keyboard's and count otherwise:
  // typographic apostrophes and dashes, no-break and other Unicode spaces,
  // soft hyphens and zero-width characters. Returns the text with them
  // replaced or dropped.
  function keyboardText(text) {
    return text.replace(/[\u00ad\u200b-\u200d\u2060\ufeff]/g, "")
      .replace(/[\u00a0\u1680\u2000-\u200a\u202f\u205f\u3000]/g, " ")
      .replace(/[\u2019\u2018\u02bc\u2032]/g, "'")
      .replace(/(\S)[\u2010-\u2014](?=\S)/g, "$1-");
  }

  // The first word, as the program takes it: up to ASCII whitespace.
  function firstWord(text) {
    var match = /[^\t\n\v\f\r ]+/.exec(text);
    return match ? match[0] : "";
  }

  // The Russian international passport's Latin spelling of a Cyrillic
  // word (ICAO Doc 9303). A capital's first Latin letter is a capital; the
  // rest follow the letters around it, so that ЩУКИН is SHCHUKIN and Щукин
  // Shchukin. Letters outside the table stay as they are.
  var passport = {
    "а": "a", "б": "b", "в": "v", "г": "g", "д": "d", "е": "e", "ё": "e", "ж": "zh",
    "з": "z", "и": "i", "й": "i", "к": "k", "л": "l", "м": "m", "н": "n", "о": "o",
    "п": "p", "р": "r", "с": "s", "т": "t", "у": "u", "ф": "f", "х": "kh", "ц": "ts",
    "ч": "ch", "ш": "sh", "щ": "shch", "ъ": "ie", "ы": "y", "ь": "", "э": "e", "ю": "iu",
    "я": "ia"
  };

  function isCapital(letter) {
    return letter !== letter.toLowerCase();
  }

  function passportSpelling(word) {
    var letters = Array.from(word);
    return letters.map(function (letter, at) {
      var latin = passport[letter.toLowerCase()];
      if (latin === undefined) {
        return letter;
      }
      if (!isCapital(letter)) {
        return latin;
      }
      var beside = letters[at + 1] || letters[at - 1] || "";
      var rest = beside !== "" && isCapital(beside) ? latin.slice(1).toUpperCase() : latin.slice(1);
      return latin.charAt(0).toUpperCase() + rest;
    }).join("");
  }

  function hasCyrillic(text) {
    return /[\u0400-\u04ff]/.test(text);
  }

  // The traps a counted word may fall into, each of which changes the
  // problems: letters that are not Latin (the keyboard layout is probably
  // Russian), a lower-case first letter while the example's is a capital,
  // all capitals (Caps Lock).
  function traps(word) {
    var first = Array.from(word)[0] || "";
    var letters = word.replace(/[^A-Za-z\u00c0-\u024f\u0400-\u04ff]/g, "");
    return {
      latin: /[^\x00-\x7f]/.test(word),
      capital: first !== first.toUpperCase(),
      capitals: letters.length > 1 && letters === letters.toUpperCase()
    };
  }

  // The student's view.

  function showOnly(shown) {
    ["ask", "for", "hints"].forEach(function (id) {
      byId(id).hidden = shown.indexOf(id) < 0;
    });
  }

  // The report as the program writes it, one block a line (see the style),
  // so that its text stays the program's, byte for byte.
  function showReport(text) {
    var report = byId("report");
    report.textContent = "";
    var lines = text.split("\n");
    lines.slice(0, -1).forEach(function (line) {
      var span = document.createElement("span");
      span.textContent = line + "\n";
      report.appendChild(span);
    });
  }

  function clearResult() {
    shown = null;
    showOnly([]);
    showReport("");
  }

  function showResult() {
    if (!module) {
      asked = true; // shown once the module is ready
      return;
    }
    var typed = byId("surname").value;
    if (typed === shown) {
      return; // the same report again: screen readers hear it once
    }
    shown = typed;
    var keyboard = keyboardText(typed);
    var word = call(module._assign_surname, keyboard).split("\t");
    if (word[0] === "") {
      showReport("");
      showOnly(["ask"]);
      return;
    }
    var found = traps(word[1]);
    found.typographic = firstWord(typed) !== word[1];
    found.passport = found.latin && hasCyrillic(word[1]);
    byId("word").textContent = word[0];
    byId("passport").textContent = found.passport ? passportSpelling(word[1]) : "";
    byId("typed").textContent = word[1];
    ["latin", "passport", "capital", "capitals", "typographic"].forEach(function (name) {
      byId("hint-" + name).hidden = !found[name] || (name === "latin" && found.passport);
    });
    var hinted = found.latin || found.capital || found.capitals || found.typographic;
    showOnly(hinted ? ["for", "hints"] : ["for"]);
    showReport(call(module._assign_report, keyboard));
  }

  // The teacher's list, read.

  // Splits a text into records by RFC 4180 with the separator given (null
  // for none: a record a line): a
  // field that begins with a quote runs to the closing quote, line breaks
  // and separators within it included, and "" in it is one quote. Each
  // record is {line: the line it starts on, from 1; cells; text: its lines
  // as written}.
  function records(text, separator) {
    var found = [];
    var cells = [];
    var cell = "";
    var line = 1;
    var start = 0;
    var first = 1;
    var at = 0;
    function endRecord(end) {
      cells.push(cell);
      found.push({ line: first, cells: cells, text: text.slice(start, end) });
      cells = [];
      cell = "";
    }
    while (at < text.length) {
      var c = text.charAt(at);
      // A lone quote, never closed, is a character of the cell.
      if (c === '"' && cell === "" && text.indexOf('"', at + 1) >= 0) {
        var close = at + 1;
        var quoted = "";
        for (;;) {
          var next = text.indexOf('"', close);
          if (next < 0) {
            quoted += text.slice(close);
            close = text.length;
            break;
          }
          quoted += text.slice(close, next);
          if (text.charAt(next + 1) === '"') {
            quoted += '"';
            close = next + 2;
          } else {
            close = next + 1;
            break;
          }
        }
        line += (quoted.match(/\r\n|\r|\n/g) || []).length;
        cell = quoted;
        at = close;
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
    if (cell !== "" || cells.length > 0 || start < text.length) {
      endRecord(text.length);
    }
    return found.filter(function (record) {
      return record.cells.some(function (each) {
        return each.trim() !== "";
      });
    });
  }

  // The separator of a list: of tab, semicolon and comma, the one that
  // splits the most lines into more than one cell, at least half of them
  // (a spreadsheet leaves a row's empty cells at its end out); none when no
  // one does (a list of one column).
  function separatorOf(text) {
    var best = { separator: "", lines: records(text, null).length / 2 };
    ["\t", ";", ","].forEach(function (separator) {
      if (text.indexOf(separator) < 0) {
        return;
      }
      var split = records(text, separator).filter(function (record) {
        return record.cells.length > 1;
      }).length;
      if (split > best.lines) {
        best = { separator: separator, lines: split };
      }
    });
    return best.separator;
  }

  // The headers that name the surname's column, as a cell reads in lower
  // case without its punctuation and spaces.
  var surnameHeaders = ["фамилия", "фио", "фамилияимя", "фамилияимяотчество", "ученик",
    "ученица", "студент", "студентка", "обучающийся", "surname", "lastname", "familyname",
    "name", "fullname", "student"];
  var nameHeaders = ["имя", "отчество", "имяотчество", "инициалы", "firstname", "givenname",
    "middlename", "patronymic", "initials"];
  var englishName = ["name", "fullname", "student"];

  function headerWord(cell) {
    return cell.toLowerCase().replace(/ё/g, "е").replace(/[^a-zа-я]/g, "");
  }

  // The titles a list may have above its header or its names.
  function looksLikeTitle(cell) {
    return /^(список|группа|класс|ведомость|журнал|list|group|class)(\s|$)/i.test(cell.trim());
  }

  // Whether a cell may hold a name: its first word has a letter and is no
  // e-mail address.
  function holdsName(cell) {
    var word = firstWord(keyboardText(withoutOrdinal(cell)));
    return /\p{L}/u.test(word) && !/.@.+\../.test(word);
  }

  // Whether a cell looks like a name, as a column of names mostly does: it
  // may hold one, and its first word has no digit (a number, a date, a
  // class such as 10А or ИВТ-21).
  function looksLikeName(cell) {
    return holdsName(cell) && !/\d/.test(firstWord(keyboardText(withoutOrdinal(cell))));
  }

  // A line of a one-column list without what may come before the name: a
  // separator of a column left empty, and the ordinal of a numbered list
  // ("1.", "2)", "10. ", "№ 3").
  function withoutOrdinal(cell) {
    // Only the ASCII spaces, which the program passes over too: a no-break
    // space is for the typographic rule to see.
    return cell.replace(/^[\t\n\v\f\r ;,]*(?:(?:№ *\d+ *[.)]?|\d+ *[.)]|\d+(?= +\D))[\t ]*)?/, "");
  }

  // The column of the surnames in records of several cells: the one its
  // header names, else the first that mostly holds names. Returns the
  // column, the header's record (or -1) and the columns of the given names
  // that follow it.
  function surnameColumn(found) {
    for (var at = 0; at < Math.min(found.length, 10); ++at) {
      var words = found[at].cells.map(headerWord);
      var column = -1;
      surnameHeaders.some(function (header) {
        column = words.indexOf(header);
        return column >= 0;
      });
      if (column >= 0) {
        var names = [];
        words.forEach(function (word, each) {
          if (each > column && nameHeaders.indexOf(word) >= 0) {
            names.push(each);
          }
        });
        return { column: column, header: at, names: names,
                 english: englishName.indexOf(words[column]) >= 0 };
      }
    }
    var width = Math.max.apply(null, found.map(function (record) {
      return record.cells.length;
    }));
    var mostly = [];
    for (var each = 0; each < width; ++each) {
      var filled = 0;
      var named = 0;
      found.forEach(function (record) {
        var cell = (record.cells[each] || "").trim();
        if (cell !== "") {
          ++filled;
          named += looksLikeName(cell) ? 1 : 0;
        }
      });
      mostly.push(filled > 0 && named * 2 > filled);
    }
    var chosen = Math.max(0, mostly.indexOf(true));
    var following = [];
    for (var next = chosen + 1; next < width && mostly[next] && following.length < 2; ++next) {
      following.push(next);
    }
    return { column: chosen, header: -1, names: following, english: false };
  }

  // The students of a list's text: for each, the line it starts on, the
  // name as the list has it, the surname cell, and the whole record's text;
  // and the lines left out, each with the reason.
  function students(text) {
    var separator = separatorOf(text);
    var found = records(text, separator || null);
    var result = { rows: [], left: [] };
    if (found.length === 0) {
      return result;
    }
    var columns = separator ? surnameColumn(found) : { column: 0, header: -1, names: [] };
    var named = false;
    found.forEach(function (record, at) {
      var column = columns.column;
      // A line shifted by a cell left empty still gives its student.
      if ((record.cells[column] || "").trim() === "") {
        column = record.cells.findIndex(holdsName);
      }
      var cell = column >= 0 ? record.cells[column] : "";
      if (!separator) {
        cell = withoutOrdinal(cell);
      }
      var reason = "";
      if (at === columns.header || surnameHeaders.concat(nameHeaders).indexOf(headerWord(cell)) >= 0) {
        reason = "заголовок";
      } else if (at < columns.header || (!named && looksLikeTitle(cell))) {
        reason = "название списка";
      } else if (!holdsName(cell)) {
        reason = "нет фамилии";
      }
      if (reason) {
        result.left.push({ line: record.line, reason: reason });
        return;
      }
      named = true;
      var name = [cell.trim()].concat(columns.names.map(function (each) {
        return (record.cells[each + column - columns.column] || "").trim();
      })).filter(Boolean).join(" ");
      result.rows.push({ line: record.line, name: name, surname: cell, text: record.text.trim(),
                         english: columns.english });
    });
    return result;
  }

  // The teacher's table.

  var marks = {
    typographic: "типографские символы заменены",
    passport: "кириллица: задачи подобраны по написанию латиницей, как в загранпаспорте; " +
      "студент, который наберёт фамилию иначе, получит другие задачи (написание можно " +
      "исправить в списке)",
    latin: "нелатинские буквы",
    capital: "первая буква строчная",
    capitals: "все буквы заглавные",
    english: "похоже, сначала имя, потом фамилия: задачи подобраны по первому слову",
    twice: "повторяется"
  };

  // A cell that a spreadsheet could take for a formula is kept as text.
  function asText(cell) {
    return /^[=+\-@]/.test(cell) ? "'" + cell : cell;
  }

  // A cell as a spreadsheet reads it back: quoted, its quotes doubled, when
  // it begins with a quote or holds a separator or a line break.
  function quoted(cell, special) {
    cell = asText(cell);
    return special.test(cell) || cell.charAt(0) === '"' ? '"' + cell.replace(/"/g, '""') + '"' : cell;
  }

  function tsvCell(cell) {
    return quoted(cell, /[\t\r\n]/);
  }

  function csvCell(cell) {
    return quoted(cell, /[;,"\r\n]/);
  }

  // One student's row: the word counted (by the program's reading of what
  // a keyboard types, a Cyrillic surname by its passport spelling), the
  // problems, and what is to be said about it.
  function tableRow(student) {
    // "Ivanov, Ivan" in one cell: the surname before the comma.
    var surname = student.surname.split(/[,;]/)[0];
    var typed = firstWord(surname);
    var keyboard = firstWord(keyboardText(surname));
    var word = hasCyrillic(keyboard) ? passportSpelling(keyboard) : keyboard;
    var row = call(module._assign_row, word).split("\t");
    var found = traps(row[0]);
    found.typographic = typed !== keyboard;
    found.passport = word !== keyboard;
    found.english = student.english && /^\p{Lu}\p{Ll}+\s+\p{Lu}\p{Ll}+$/u.test(student.surname.trim());
    return { line: student.line, name: student.name, text: student.text,
             counted: found.passport ? keyboard + " \u2192 " + row[0] : row[0],
             ranges: row.slice(1), found: found };
  }

  // The first row of a group with the same problems whose line is not the
  // row's own: the group's first, else the first that differs from it
  // (found once a group, so that a long list with many alike stays fast).
  function sameProblems(group, row) {
    if (group[0].text !== row.text) {
      return group[0];
    }
    if (group.other === undefined) {
      group.other = group.find(function (each) {
        return each.text !== group[0].text;
      }) || null;
    }
    return group.other;
  }

  // The rows of the table with their marks: a line written twice is
  // repeated; two students with the same problems (one surname, or two that
  // count alike) are told apart by the other's line.
  function tableRows(list) {
    var read = students(list);
    var rows = read.rows.map(tableRow);
    var byText = {};
    var byRanges = {};
    rows.forEach(function (row) {
      (byText[row.text] = byText[row.text] || []).push(row);
      (byRanges[row.ranges.join()] = byRanges[row.ranges.join()] || []).push(row);
    });
    return { left: read.left, rows: rows.map(function (row) {
      row.found.twice = byText[row.text].length > 1;
      var noted = Object.keys(marks).filter(function (mark) {
        return row.found[mark];
      }).map(function (mark) {
        return marks[mark];
      });
      var same = sameProblems(byRanges[row.ranges.join()], row);
      if (same) {
        noted.push("те же задачи, что в строке " + same.line);
      }
      return [String(row.line), row.name, row.counted].concat(row.ranges, [noted.join("; ")]);
    }) };
  }

  // A long table's rows still to be added: a 1,000-line list is 7,000
  // cells, which take the browser several times longer to lay out than the
  // module takes to count them. The first screenful goes in at once and the
  // rest in growing batches, each a task of its own, so the table shows as
  // soon as the list is in; printing takes them all first.
  var filling = null;

  function addRows(rows) {
    var cells = document.createDocumentFragment();
    rows.forEach(function (row) {
      var line = document.createElement("tr");
      row.forEach(function (cell, at) {
        line.appendChild(document.createElement(at === 1 ? "th" : "td")).textContent = cell;
      });
      line.firstChild.nextSibling.scope = "row";
      line.className = row[row.length - 1] ? "marked" : "";
      cells.appendChild(line);
    });
    byId("rows").appendChild(cells);
  }

  function fillMore(count) {
    var rows = filling.rows;
    var end = Math.min(rows.length, filling.next + count);
    addRows(rows.slice(filling.next, end));
    filling.next = end;
    if (end < rows.length) {
      // Each batch twice the last: the browser lays the table out again
      // between them, so a list of any length takes a few dozen layouts.
      filling.timer = setTimeout(fillMore, 0, Math.max(250, count * 2));
    } else {
      var done = filling.done;
      filling = null;
      done();
    }
  }

  function stopFilling() {
    if (filling) {
      clearTimeout(filling.timer);
      filling = null;
    }
  }

  function fillAll() {
    if (filling) {
      clearTimeout(filling.timer);
      fillMore(Infinity);
    }
  }

  // What printing prints: the table, with the teacher's part open and a
  // table in it; the student's view otherwise.
  function choosePrint() {
    document.documentElement.classList.toggle("print-table",
      byId("teacher").open && !byId("table").hidden);
  }

  function showLeft(left) {
    byId("left").hidden = left.length === 0;
    byId("left").textContent = left.length === 0 ? "" : "Не вошли в таблицу: " +
      left.map(function (each) {
        return "строка " + each.line + " — " + each.reason;
      }).join(", ") + ".";
  }

  function showTable() {
    stopFilling();
    var read = module ? tableRows(byId("list").value) : { rows: [], left: [] };
    var rows = read.rows;
    byId("rows").textContent = "";
    table = rows;
    ["table-box", "table-actions"].forEach(function (id) {
      byId(id).hidden = rows.length === 0;
    });
    byId("table").hidden = rows.length === 0;
    byId("marks-note").hidden = !rows.some(function (row) {
      return row[row.length - 1];
    });
    showLeft(read.left);
    choosePrint();
    var status = byId("table-status");
    if (rows.length === 0) {
      status.textContent = byId("list").value.trim() ? "В списке нет ни одной фамилии." : "";
      return;
    }
    // Told once the whole table is in, so that it is heard once.
    status.textContent = "";
    filling = { rows: rows, next: 0, timer: 0, done: function () {
      status.textContent = "Строк в таблице: " + rows.length + ".";
    } };
    fillMore(50);
  }

  var head = ["Строка", "Фамилия в списке", "Задачи по слову", "Раздел 1", "Раздел 2", "Раздел 4",
    "Замечания"];

  // The table with its head, each row's cells as `cell` writes them,
  // joined by `between` and ended by `end`: as copied and as saved.
  function tableText(cell, between, end) {
    return [head].concat(table).map(function (row) {
      return row.map(cell).join(between) + end;
    }).join("");
  }

  // Files.

  // A text file as a spreadsheet or Notepad saves it: UTF-16 or UTF-8 by
  // its byte order mark, UTF-8 when it reads as UTF-8, and otherwise
  // Windows-1251 ("ANSI" on a Russian Windows).
  function decodeList(bytes) {
    if (bytes[0] === 0xff && bytes[1] === 0xfe) {
      return new TextDecoder("utf-16le").decode(bytes);
    }
    if (bytes[0] === 0xfe && bytes[1] === 0xff) {
      return new TextDecoder("utf-16be").decode(bytes);
    }
    try {
      return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
    } catch (error) {
      return new TextDecoder("windows-1251").decode(bytes);
    }
  }

  function startsWith(bytes, signature) {
    return signature.every(function (byte, at) {
      return bytes[at] === byte;
    });
  }

  // The kind of a file that is no text, by its first bytes; "" for text.
  function binaryKind(bytes, name) {
    var kinds = [
      [[0x25, 0x50, 0x44, 0x46], "документ PDF"],
      [[0x89, 0x50, 0x4e, 0x47], "изображение PNG"],
      [[0xff, 0xd8, 0xff], "изображение JPEG"],
      [[0x47, 0x49, 0x46, 0x38], "изображение GIF"],
      [[0x7b, 0x5c, 0x72, 0x74, 0x66], "документ RTF"],
      [[0x52, 0x61, 0x72, 0x21], "архив RAR"],
      [[0x37, 0x7a, 0xbc, 0xaf], "архив 7-Zip"],
      [[0x1f, 0x8b], "архив gzip"]
    ];
    for (var at = 0; at < kinds.length; ++at) {
      if (startsWith(bytes, kinds[at][0])) {
        return kinds[at][1];
      }
    }
    if (startsWith(bytes, [0xd0, 0xcf, 0x11, 0xe0])) {
      return /\.doc$/i.test(name) ? "документ Word старого формата (.doc)"
        : "таблица Excel старого формата (.xls)";
    }
    var start = bytes.subarray(0, 4096);
    var utf16 = startsWith(bytes, [0xff, 0xfe]) || startsWith(bytes, [0xfe, 0xff]);
    return !utf16 && start.indexOf(0) >= 0 ? "двоичный файл" : "";
  }

  // What to do instead, for a file the page cannot read: how a list is
  // saved in a form it reads.
  function saveAs(forms) {
    return "список можно сохранить как " + forms + " в Excel или LibreOffice Calc («Сохранить " +
      "как») или просто скопировать фамилии в поле выше.";
  }

  function refusal(kind) {
    return "Это, похоже, " + kind + ", а не список группы: " + saveAs("CSV или .xlsx");
  }

  // The entries of a zip archive, by the central directory (a local
  // header written before its data may lack the sizes): name, method,
  // compressed size and where the data begins.
  function zipEntries(bytes) {
    var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    var end = -1;
    for (var at = bytes.length - 22; at >= Math.max(0, bytes.length - 65557); --at) {
      if (view.getUint32(at, true) === 0x06054b50) {
        end = at;
        break;
      }
    }
    if (end < 0) {
      return null;
    }
    var entries = {};
    var count = view.getUint16(end + 10, true);
    var next = view.getUint32(end + 16, true);
    for (var each = 0; each < count && next + 46 <= bytes.length; ++each) {
      if (view.getUint32(next, true) !== 0x02014b50) {
        return null;
      }
      var nameLength = view.getUint16(next + 28, true);
      var local = view.getUint32(next + 42, true);
      var name = new TextDecoder().decode(bytes.subarray(next + 46, next + 46 + nameLength));
      entries[name] = {
        method: view.getUint16(next + 10, true),
        size: view.getUint32(next + 20, true),
        data: local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true)
      };
      next += 46 + nameLength + view.getUint16(next + 30, true) + view.getUint16(next + 32, true);
    }
    return entries;
  }

  // The most an entry may inflate to: a group's sheet is a small part of
  // it, and a few kilobytes of deflate can stand for gigabytes.
  var inflatedRoom = 64 * 1024 * 1024;

  // An entry's text: stored as it is, or deflated. A deflated one that
  // outgrows `inflatedRoom` is given up, rejected with "too large".
  function zipText(bytes, entry) {
    var data = bytes.subarray(entry.data, entry.data + entry.size);
    if (entry.method === 0) {
      return Promise.resolve(new TextDecoder().decode(data));
    }
    var stream = new Blob([data]).stream().pipeThrough(new DecompressionStream("deflate-raw"));
    var reader = stream.getReader();
    var decoder = new TextDecoder();
    var parts = [];
    var inflated = 0;
    function take(read) {
      if (read.done) {
        parts.push(decoder.decode());
        return parts.join("");
      }
      inflated += read.value.length;
      if (inflated > inflatedRoom) {
        reader.cancel();
        throw new Error("too large");
      }
      parts.push(decoder.decode(read.value, { stream: true }));
      return reader.read().then(take);
    }
    return reader.read().then(take);
  }

  function canInflate() {
    try {
      return typeof DecompressionStream === "function" && !!new DecompressionStream("deflate-raw");
    } catch (error) {
      return false; // Chrome 80 to 102 know the class, not the format
    }
  }

  function xml(text) {
    return new DOMParser().parseFromString(text, "application/xml");
  }

  function children(element, name) {
    return Array.prototype.filter.call(element.childNodes, function (node) {
      return node.localName === name;
    });
  }

  function descendants(element, name) {
    return Array.prototype.slice.call(element.getElementsByTagNameNS("*", name));
  }

  // "B12" as its column, from 0.
  function columnOf(reference) {
    var letters = /^[A-Z]+/.exec(reference || "");
    return letters ? letters[0].split("").reduce(function (sum, letter) {
      return sum * 26 + letter.charCodeAt(0) - 64;
    }, 0) - 1 : -1;
  }

  // A sheet as rows of cells, each row's cells up to its last with text,
  // the rows up to the last that has any: a sheet's empty repeats (a
  // million rows) are never written out.
  function newSheet() {
    return { rows: [], empty: 0 };
  }

  // The largest sheet Excel and Calc make. A file that places a row, a
  // cell or a cell's text beyond them is none they wrote: what lies beyond
  // is not read, so that no repeat or place in it can take the page's time
  // and memory.
  var sheetRows = 1048576;
  var sheetColumns = 16384;
  var cellCharacters = 32767;

  function addRow(sheet, cells, times) {
    while (cells.length > 0 && cells[cells.length - 1] === "") {
      cells.pop();
    }
    if (cells.length === 0) {
      sheet.empty += times;
      return;
    }
    var room = sheetRows - sheet.rows.length - Math.max(sheet.empty, 0);
    if (room <= 0) {
      return;
    }
    for (; sheet.empty > 0; --sheet.empty) {
      sheet.rows.push([]);
    }
    for (var each = 0; each < Math.min(times, 1000, room); ++each) {
      sheet.rows.push(cells);
    }
  }

  function xlsxSheets(bytes, entries) {
    function read(name) {
      return entries[name] ? zipText(bytes, entries[name]).then(xml) : Promise.resolve(null);
    }
    return Promise.all([read("xl/workbook.xml"), read("xl/_rels/workbook.xml.rels"),
      read("xl/sharedStrings.xml")]).then(function (parts) {
      var targets = {};
      if (parts[1]) {
        descendants(parts[1], "Relationship").forEach(function (link) {
          var target = link.getAttribute("Target").replace(/^\/?(xl\/)?/, "");
          targets[link.getAttribute("Id")] = "xl/" + target;
        });
      }
      var shared = parts[2] ? descendants(parts[2], "si").map(function (item) {
        return descendants(item, "t").filter(function (t) {
          return t.parentNode.localName !== "rPh"; // phonetic readings are no text
        }).map(function (t) {
          return t.textContent;
        }).join("");
      }) : [];
      var names = descendants(parts[0], "sheet").map(function (sheet) {
        var id = sheet.getAttributeNS("http://schemas.openxmlformats.org/officeDocument/2006/relationships", "id");
        return targets[id];
      }).filter(function (name) {
        return entries[name];
      });
      return Promise.all(names.map(read)).then(function (sheets) {
        return sheets.map(function (sheet) {
          return xlsxRows(sheet, shared);
        });
      });
    });
  }

  function xlsxRows(document, shared) {
    var sheet = newSheet();
    var last = 0;
    descendants(document, "row").forEach(function (row) {
      var number = Number(row.getAttribute("r")) || last + 1;
      addRow(sheet, [], number - last - 1);
      last = number;
      var cells = [];
      children(row, "c").forEach(function (cell) {
        var column = columnOf(cell.getAttribute("r"));
        var at = column >= 0 ? column : cells.length;
        if (at >= sheetColumns) {
          return;
        }
        var type = cell.getAttribute("t");
        var value = children(cell, "v").map(function (v) {
          return v.textContent;
        }).join("");
        var text = type === "s" ? shared[Number(value)] || "" : type === "inlineStr"
          ? descendants(cell, "t").map(function (t) { return t.textContent; }).join("") : value;
        if (text !== "") {
          while (cells.length < at) {
            cells.push("");
          }
          cells[at] = text;
        }
      });
      addRow(sheet, cells, 1);
    });
    return sheet.rows;
  }

  var tableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
  var textNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";

  // A cell's run of spaces, cut from one string: the browsers' slices share
  // its characters, so that many runs in a cell take no memory of their own.
  var spaces = " ".repeat(cellCharacters);

  // An OpenDocument cell's text as shown: its paragraphs on lines of their
  // own, its spaces (text:s) and tabs written out.
  function odsText(node) {
    return Array.prototype.map.call(node.childNodes, function (child) {
      if (child.nodeType === 3) {
        return child.nodeValue;
      }
      if (child.localName === "s") {
        return spaces.slice(0, Number(child.getAttributeNS(textNs, "c")) || 1);
      }
      if (child.localName === "tab") {
        return "\t";
      }
      if (child.localName === "line-break") {
        return "\n";
      }
      return child.nodeType === 1 ? odsText(child) : "";
    }).join("");
  }

  function odsRows(tableElement) {
    var sheet = newSheet();
    descendants(tableElement, "table-row").forEach(function (row) {
      var cells = [];
      var pending = 0;
      children(row, "table-cell").concat(children(row, "covered-table-cell")).sort(function (a, b) {
        return a.compareDocumentPosition(b) & 2 ? 1 : -1;
      }).forEach(function (cell) {
        var times = Number(cell.getAttributeNS(tableNs, "number-columns-repeated")) || 1;
        var text = children(cell, "p").map(odsText).join("\n");
        if (text === "" || cells.length + pending >= sheetColumns) {
          pending += times;
          return;
        }
        for (; pending > 0; --pending) {
          cells.push("");
        }
        var repeats = Math.min(times, 100, sheetColumns - cells.length);
        for (var each = 0; each < repeats; ++each) {
          cells.push(text);
        }
      });
      addRow(sheet, cells, Number(row.getAttributeNS(tableNs, "number-rows-repeated")) || 1);
    });
    return sheet.rows;
  }

  function odsSheets(bytes, entries) {
    return zipText(bytes, entries["content.xml"]).then(function (text) {
      return descendants(xml(text), "table").filter(function (element) {
        return element.namespaceURI === tableNs;
      }).map(odsRows);
    });
  }

  // A sheet's rows as the list field holds them: tab-separated, quoted
  // where a cell holds a tab, a line break or begins with a quote.
  function sheetText(rows) {
    return rows.map(function (cells) {
      return cells.map(function (cell) {
        return /[\t\r\n]/.test(cell) || cell.charAt(0) === '"'
          ? '"' + cell.replace(/"/g, '""') + '"' : cell;
      }).join("\t");
    }).join("\n");
  }

  // The list of a spreadsheet file: the first sheet that holds names.
  // Resolves to {text} or {refused: the sentence to show}.
  function readZip(bytes) {
    var entries = zipEntries(bytes) || {};
    var spreadsheet = entries["xl/workbook.xml"] ? xlsxSheets
      : entries["content.xml"] && entries.mimetype ? odsSheets : null;
    if (!spreadsheet) {
      var kind = entries["word/document.xml"] ? "документ Word (.docx)"
        : entries["ppt/presentation.xml"] ? "презентация PowerPoint (.pptx)"
        : entries["content.xml"] ? "документ OpenDocument (.odt)" : "архив ZIP";
      return Promise.resolve({ refused: refusal(kind) });
    }
    if (!canInflate()) {
      return Promise.resolve({ refused: "Этот браузер не умеет читать файлы .xlsx и .ods: " +
        saveAs("CSV") });
    }
    return spreadsheet(bytes, entries).then(function (sheets) {
      var texts = sheets.map(sheetText);
      var named = texts.filter(function (text) {
        return students(text).rows.length > 0;
      });
      return { text: named.length > 0 ? named[0] : texts[0] || "" };
    });
  }

  function readFile(bytes, name) {
    if (startsWith(bytes, [0x50, 0x4b, 0x03, 0x04]) || startsWith(bytes, [0x50, 0x4b, 0x05, 0x06])) {
      // A damaged archive may throw at once as well as fail later.
      return Promise.resolve(bytes).then(readZip).catch(function (error) {
        var why = error.message === "too large" ? "Файл слишком велик для списка группы: "
          : "Файл не удалось прочитать — похоже, он повреждён: ";
        return { refused: why + saveAs("CSV или .xlsx") };
      });
    }
    var kind = binaryKind(bytes, name);
    return Promise.resolve(kind ? { refused: refusal(kind) } : { text: decodeList(bytes) });
  }

  function openFile() {
    var input = byId("file");
    var file = input.files[0];
    if (!file) {
      return;
    }
    var status = byId("table-status");
    var reader = new FileReader();
    reader.onload = function () {
      readFile(new Uint8Array(reader.result), file.name).then(function (read) {
        if (read.refused) {
          byId("list").value = "";
          showTable();
          status.textContent = read.refused;
        } else {
          byId("list").value = read.text;
          showTable();
        }
      });
    };
    reader.onerror = function () {
      status.textContent = "Не удалось прочитать файл.";
    };
    reader.readAsArrayBuffer(file);
    // The same file chosen again, after an edit, is read again.
    input.value = "";
  }

  function copyTable() {
    var status = byId("table-status");
    var refused = function () {
      status.textContent = "Браузер не дал скопировать таблицу: её можно сохранить в CSV.";
    };
    if (!navigator.clipboard) {
      refused();
      return;
    }
    navigator.clipboard.writeText(tableText(tsvCell, "\t", "\n")).then(function () {
      status.textContent = "Таблица скопирована: её можно вставить в Excel или LibreOffice Calc.";
    }, refused);
  }

  function saveTable() {
    var link = document.createElement("a");
    var csv = "\ufeff" + tableText(csvCell, ";", "\r\n");
    link.href = URL.createObjectURL(new Blob([csv], { type: "text/csv;charset=utf-8" }));
    link.download = "задачи группы.csv";
    document.body.appendChild(link);
    link.click();
    document.body.removeChild(link);
    setTimeout(function () {
      URL.revokeObjectURL(link.href);
    }, 60000);
  }

  // Starting.

  function failed() {
    module = null;
    byId("failure").hidden = false;
  }

  function started(instance) {
    module = instance;
    if (asked) {
      showResult();
    }
    if (byId("list").value) {
      showTable();
    }
  }

  // The module's bytes from their base64 text: at once where the browser
  // decodes base64 to bytes itself, through a binary string elsewhere.
  function wasmBinary() {
    var base64 = byId("wasm").textContent;
    if (Uint8Array.fromBase64) {
      return Uint8Array.fromBase64(base64);
    }
    var text = atob(base64);
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) {
      bytes[i] = text.charCodeAt(i);
    }
    return bytes;
  }

  byId("form").addEventListener("submit", function (event) {
    event.preventDefault();
    showResult();
  });
  byId("surname").addEventListener("input", clearResult);
  byId("list").addEventListener("input", showTable);
  byId("file").addEventListener("change", openFile);
  byId("copy").addEventListener("click", copyTable);
  byId("save").addEventListener("click", saveTable);
  byId("print").addEventListener("click", function () {
    window.print();
  });
  byId("teacher").addEventListener("toggle", choosePrint);
  window.addEventListener("beforeprint", function () {
    choosePrint();
    fillAll();
  });

  try {
    /* global assignModule */
    assignModule({ wasmBinary: wasmBinary(), onAbort: failed }).then(started, failed);
  } catch (error) {
    failed();
  }
})();
