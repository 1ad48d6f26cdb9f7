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

  // The traps a typed word may fall into: letters that are not Latin (the
  // keyboard layout is probably Russian), and a first letter that is not a
  // capital, while the example's is. Either one changes the problems.
  function traps(typed) {
    var first = typed.charAt(0);
    return {
      latin: /[^\x00-\x7f]/.test(typed),
      capital: first === first.toLowerCase() || first !== first.toUpperCase()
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
    var word = call(module._assign_surname, typed).split("\t");
    if (word[0] === "") {
      showReport("");
      showOnly(["ask"]);
      return;
    }
    var found = traps(word[1]);
    byId("word").textContent = word[0];
    byId("hint-latin").hidden = !found.latin;
    byId("hint-capital").hidden = !found.capital;
    showOnly(found.latin || found.capital ? ["for", "hints"] : ["for"]);
    showReport(call(module._assign_report, typed));
  }

  // The teacher's table.

  var marks = { latin: "нелатинские буквы", capital: "первая буква не заглавная",
                twice: "повторяется" };

  // A cell that a spreadsheet could take for a formula is kept as text.
  function asText(cell) {
    return /^[=+\-@]/.test(cell) ? "'" + cell : cell;
  }

  function csvCell(cell) {
    cell = asText(cell);
    return /[;"\r\n]/.test(cell) ? '"' + cell.replace(/"/g, '""') + '"' : cell;
  }

  function tableRows(list) {
    var text = call(module._assign_table, list);
    var rows = text === "" ? [] : text.slice(0, -1).split("\n").map(function (row) {
      return row.split("\t");
    });
    var count = {};
    rows.forEach(function (row) {
      count[row[0]] = (count[row[0]] || 0) + 1;
    });
    return rows.map(function (row) {
      var found = traps(row[1]);
      found.twice = count[row[0]] > 1;
      var noted = Object.keys(marks).filter(function (mark) {
        return found[mark];
      }).map(function (mark) {
        return marks[mark];
      });
      return [row[0], row[2], row[3], row[4], noted.join(", ")];
    });
  }

  // A long table's rows still to be added: a 1,000-line list is 5,000
  // cells, which take the browser several times longer to lay out than the
  // module takes to count them. The first screenful goes in at once and the
  // rest in batches, each a task of its own, so the table shows as soon as
  // the list is in; printing takes them all first.
  var filling = null;

  function addRows(rows) {
    var cells = document.createDocumentFragment();
    rows.forEach(function (row) {
      var line = document.createElement("tr");
      row.forEach(function (cell) {
        line.appendChild(document.createElement("td")).textContent = cell;
      });
      line.className = row[4] ? "marked" : "";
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
      filling.timer = setTimeout(fillMore, 0, 250);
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

  function showTable() {
    stopFilling();
    var rows = module ? tableRows(byId("list").value) : [];
    byId("rows").textContent = "";
    table = rows;
    ["table", "table-actions"].forEach(function (id) {
      byId(id).hidden = rows.length === 0;
    });
    byId("marks-note").hidden = !rows.some(function (row) {
      return row[4];
    });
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

  // The table with its head, each row's cells as `cell` writes them,
  // joined by `between` and ended by `end`: as copied and as saved.
  function tableText(cell, between, end) {
    var head = ["Фамилия", "Раздел 1", "Раздел 2", "Раздел 4", "Отметки"];
    return [head].concat(table).map(function (row) {
      return row.map(cell).join(between) + end;
    }).join("");
  }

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

  function openFile() {
    var file = byId("file").files[0];
    if (!file) {
      return;
    }
    var reader = new FileReader();
    reader.onload = function () {
      byId("list").value = decodeList(new Uint8Array(reader.result));
      showTable();
    };
    reader.onerror = function () {
      byId("table-status").textContent = "Не удалось прочитать файл.";
    };
    reader.readAsArrayBuffer(file);
  }

  function copyTable() {
    var status = byId("table-status");
    var refused = function () {
      status.textContent = "Браузер не дал скопировать таблицу: сохраните её в CSV.";
    };
    if (!navigator.clipboard) {
      refused();
      return;
    }
    navigator.clipboard.writeText(tableText(asText, "\t", "\n")).then(function () {
      status.textContent = "Таблица скопирована: её можно вставить в электронную таблицу.";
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
  window.addEventListener("beforeprint", fillAll);

  try {
    /* global assignModule */
    assignModule({ wasmBinary: wasmBinary(), onAbort: failed }).then(started, failed);
  } catch (error) {
    failed();
  }
})();
