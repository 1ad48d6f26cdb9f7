"""The teacher's table on the page, in each engine: a list pasted or opened
from files in each encoding a spreadsheet or Notepad saves, with either
line end, blank lines and no last line end; every row the console
program's problems for the word the student types; the marks; the copied
text and the saved CSV file byte for byte, formulas guarded and quotes
doubled; the print style; lists of 1,000 and 100,000 lines, and a long
list's first rows shown while the rest is read, its marks and its total
known once it is.

    ASSIGN_BROWSER=webkit /usr/bin/python3 tests/page/page_table.py   # see page_common.py

Needs what tests/page/web_page.py needs."""

import os
import re
import shutil
import subprocess
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))

import page_common as page
import spreadsheets
from browser import printed_pdf
from page_common import (By, emulate, end_emulation, open_page, program_ranges, set_value,
                         setUpModule, shown, table_rows, text_of, variant, wait_for,
                         with_script_first)

assert setUpModule  # run by unittest

LOWER, CAPITALS, PASSPORT = "первая буква строчная", "в\u00a0списке заглавными", "кириллица"
HEAD = ["Строка списка", "ФИО в списке", "Фамилия для расчёта", "Раздел 1", "Раздел 2", "Раздел 4",
        "Замечания"]


def same_as(line):
    return f"те же задачи, что и\u00a0в\u00a0строке {line}"


# Each line of a one-column list, and its row: the name shown, the word
# the student types (the program's problems are for it), the word shown,
# and the marks (None: no row).
LIST = [
    ("Tulsov A.A.", ("Tulsov A.A.", "Tulsov", "Tulsov", [same_as(11)])),
    ("", None),
    ("Petrov", ("Petrov", "Petrov", "Petrov", [])),
    ("Sidorova Anna", ("Sidorova Anna", "Sidorova", "Sidorova", [])),
    ("Иванов И.И.", ("Иванов И.И.", "Ivanov", "Иванов\u00a0→ Ivanov", [PASSPORT])),
    ("   ", None),
    ("smirnov", ("smirnov", "smirnov", "smirnov", [LOWER])),
    ("=Petrov", ("=Petrov", "=Petrov", "=Petrov", [])),
    ("+Petrov", ("+Petrov", "+Petrov", "+Petrov", [])),
    ("-Petrov", ("-Petrov", "-Petrov", "-Petrov", [])),
    ("  Tulsov", ("Tulsov", "Tulsov", "Tulsov", [same_as(1)])),
    ("@Petrov", ("@Petrov", "@Petrov", "@Petrov", [])),
    ("O\"Bri\"en", ("O\"Bri\"en", "O\"Bri\"en", "O\"Bri\"en", [])),
    # In capitals, counted as a student types it.
    ("B" * 60 + " longer than the program reads", ("B" * 60 + " longer than the program reads",
                                                   "B" + "b" * 59, "B" + "b" * 50, [CAPITALS])),
    ("Ёлкина", ("Ёлкина", "Elkina", "Ёлкина\u00a0→ Elkina", [PASSPORT])),  # no line end in the files
]


def expected_rows(lines):
    """The rows as the console program gives them: its problems for the
    word each student types."""
    rows = []
    for number, (_, expected) in enumerate(lines, 1):
        if expected is not None:
            name, typed, word, marks = expected
            rows.append([str(number), name, word] + program_ranges(typed) + [marks])
    return rows


def without_marks(rows):
    return [row[:6] for row in rows]


ROWS = expected_rows(LIST)


def check_marks(case, found, rows):
    """Each row's marks hold the expected ones, and only a row with none
    has none."""
    for cells, row in zip(found, rows):
        for mark in row[6]:
            case.assertIn(mark, cells[6])
        if not row[6]:
            case.assertEqual(cells[6], "", cells)


# The same list as the files a teacher may have: each encoding, each line end.
ENCODINGS = [
    ("UTF-8", lambda text: text.encode("utf-8")),
    ("UTF-8 with a byte order mark", lambda text: text.encode("utf-8-sig")),
    ("UTF-16 little-endian with a byte order mark",
     lambda text: b"\xff\xfe" + text.encode("utf-16-le")),
    ("UTF-16 big-endian with a byte order mark",
     lambda text: b"\xfe\xff" + text.encode("utf-16-be")),
    ("Windows-1251", lambda text: text.encode("cp1251")),
]
LINE_ENDS = [("LF", "\n"), ("CR LF", "\r\n"), ("CR", "\r")]


def driver():
    return page.driver


def open_teacher():
    """The page opened, and its teacher's part opened as a user opens it."""
    open_page()
    driver().find_element(By.TAG_NAME, "summary").click()
    return driver().find_element(By.ID, "list")


def table_in():
    """Waits for the whole table: a long one's rows come in batches, and the
    count of its rows is told once the last is in."""
    wait_for(lambda: shown("table") and text_of("table-status").startswith("Строк в\u00a0таблице"))


def pasted(text):
    area = open_teacher()
    set_value(area, text)
    table_in()


class Lists(unittest.TestCase):
    def test_each_encoding_opened_from_a_file(self):
        # Each encoding once, with each line end in turn: every pair of them
        # is the unit tests' (tests/script/encodings.test.js, csv.test.js).
        for at, (encoding, encode) in enumerate(ENCODINGS):
            ending_name, ending = LINE_ENDS[at % len(LINE_ENDS)]
            with self.subTest(encoding=encoding, line_end=ending_name):
                path = Path(page.folder, "group.txt")
                path.write_bytes(encode(ending.join(line for line, _ in LIST)))
                open_teacher()
                driver().find_element(By.ID, "file").send_keys(str(path))
                table_in()
                self.assertEqual(without_marks(table_rows()), without_marks(ROWS))
                check_marks(self, table_rows(), ROWS)
                self.assertEqual(text_of("table-status"), f"Строк в\u00a0таблице: {len(ROWS)}.")
                self.assertTrue(shown("marks-note"))

    def test_a_pasted_list_and_its_marks(self):
        pasted("\n".join(line for line, _ in LIST))
        self.assertEqual(without_marks(table_rows()), without_marks(ROWS))
        check_marks(self, table_rows(), ROWS)
        marked = driver().execute_script(
            "return Array.prototype.map.call(document.querySelectorAll('#rows tr'),"
            "  function (tr) { return tr.className === 'marked'; })")
        self.assertEqual(marked, [bool(row[6]) for row in ROWS])
        # The note under the table explains each mark the rows have, and no
        # other.
        explained = driver().execute_script(
            "return Array.prototype.filter.call(document.querySelectorAll('#marks-note li'),"
            "  function (li) { return li.getClientRects().length > 0; })"
            "  .map(function (li) { return li.dataset.mark; })")
        self.assertEqual(explained, ["passport", "capitals", "capital", "same"])

    def test_the_readers_own_marks_are_explained(self):
        # A double surname with spaced hyphen and a word of both alphabets:
        # the note explains the marks the reader gives them, each once.
        pasted("Петрова - Водкина\nC\u043e\u043a\u043e\u043b\u043e\u0432\n")
        explained = driver().execute_script(
            "return Array.prototype.filter.call(document.querySelectorAll('#marks-note li'),"
            "  function (li) { return li.getClientRects().length > 0; })"
            "  .map(function (li) { return li.dataset.mark; })")
        self.assertEqual(explained, ["passport", "joined", "mixed"])

    def test_the_table_follows_the_list(self):
        area = open_teacher()
        set_value(area, "Tulsov\n")
        wait_for(lambda: shown("table"))
        set_value(area, "Tulsov\nabc\n")
        self.assertEqual([row[2] for row in table_rows()], ["Tulsov", "abc"])
        for name, text, status in [("numbers only", "1\n2.\n17;3\n",
                                    "В\u00a0списке нет ни одной фамилии."),
                                   ("blank lines only", "\n  \r\n\t\n", ""),
                                   ("nothing", "", "")]:
            with self.subTest(name):
                set_value(area, text)
                self.assertFalse(shown("table"))
                self.assertFalse(shown("table-actions"))
                self.assertEqual(text_of("table-status"), status)

    def test_a_list_pasted_before_the_teachers_part_runs_is_shown(self):
        # The teacher's part runs once the page is loaded: a paste before
        # that (as the document is read) is shown when it runs.
        open_page(variant("pasted-early", lambda text: with_script_first(text, (
            "document.addEventListener('DOMContentLoaded', function () {"
            "  var list = document.getElementById('list');"
            "  list.value = 'Tulsov\\nOrlova';"
            "  list.dispatchEvent(new Event('input'));"
            "});"))))
        wait_for(lambda: text_of("table-status") == "Строк в\u00a0таблице: 2.")
        self.assertEqual([row[2] for row in table_rows()], ["Tulsov", "Orlova"])

    def test_1000_lines(self):
        lines = [f"{chr(ord('A') + i % 26)}{'bcdefghij'[:1 + i % 9]}{i} {i % 7}.{i % 5}."
                 for i in range(1000)]
        pasted("\r\n".join(lines) + "\r\n")
        rows = table_rows()
        self.assertEqual(len(rows), 1000)
        self.assertEqual(without_marks(rows), without_marks(expected_rows(
            [(line, (line, line.split()[0], line.split()[0], [])) for line in lines])))

    def test_a_long_list_shows_its_first_rows_while_the_rest_is_read(self):
        # The first line written again at the end, a total under the list:
        # both known only once the whole list is read.
        lines = [f"Tulsov{i}" for i in range(19_998)] + ["Tulsov0", "Итого: 19998"]
        area = open_teacher()
        driver().execute_script(RECORD)
        set_value(area, "\n".join(lines))
        wait_for(lambda: text_of("table-status").startswith("Строк в\u00a0таблице"), 120)
        seen = driver().execute_script("return window.seen")
        reading = [each for each in seen if each[0].startswith("Читаю")]
        self.assertTrue(reading, seen)
        read = []
        for status, rows, mark, highlight, busy in reading:
            found = re.fullmatch(r"Читаю строку (\d{1,3}(?:\u00a0\d{3})*) из 20\u00a0000\u2026",
                                 status)
            self.assertTrue(found, status)
            read.append(int(found[1].replace("\u00a0", "")))
            # The first screenful shown, the rest kept until it is all read;
            # the first row not yet marked as written twice; the status busy
            # until the table's length is told.
            self.assertEqual((rows, mark, highlight, busy), (50, "", "", True))
        self.assertEqual(read, sorted(read))
        self.assertLess(read[-1], 20_000)
        # The mark that came last highlights its row as a mark does.
        self.assertEqual(seen[-1], ["Строк в\u00a0таблице: 19\u00a0999.", 19_999,
                                    "повторяется в\u00a0строке 19999", "marked", False])
        self.assertEqual(text_of("left"), "Не вошли в\u00a0таблицу: строка 20000\u00a0— итог.")
        self.assertEqual(table_rows()[-1][:2], ["19999", "Tulsov0"])

    def test_100000_lines(self):
        # The module is called once a row, so that its memory holds one row
        # however long the list. Only the rows near the view are in the
        # document, and the view scrolled to the table's end finds its last
        # rows there. The list is kept out of the field, where each key would
        # lay out its 100,000 lines again.
        lines = [f"Tulsov{i}" for i in range(100_000)]
        area = open_teacher()
        set_value(area, "\n".join(lines))
        wait_for(lambda: text_of("table-status").startswith("Строк в\u00a0таблице"), 120)
        self.assertEqual(text_of("table-status"), "Строк в\u00a0таблице: 100\u00a0000.")
        self.assertFalse(shown("failure"))
        self.assertEqual(area.get_property("value"), "")
        self.assertEqual(text_of("list-note"), LIST_NOTE.format("100\u00a0000"))
        self.assertEqual(page.row_count(), 100_000)
        # Scrolled to the table's end until its last row is laid out in view:
        # the rows' heights the table guessed are measured as they are drawn,
        # so that a busy browser may take more than one scroll to settle.
        def scrolled_to_end():
            return driver().execute_script(
                "var body = document.getElementById('rows');"
                "window.scrollBy(0, body.getBoundingClientRect().bottom - innerHeight);"
                "window.dispatchEvent(new Event('scroll'));"
                "var rows = body.querySelectorAll('tr:not(.spacer)');"
                "return [rows.length, Array.prototype.map.call(rows[rows.length - 1].cells,"
                "  function (td) { return td.textContent; }).slice(0, 6),"
                "  rows[rows.length - 1].getBoundingClientRect().bottom <= innerHeight + 1];")
        wait_for(lambda: scrolled_to_end()[2])
        last = scrolled_to_end()
        self.assertLess(last[0], 500)
        self.assertEqual(last[1:], [["100000", "Tulsov99999", "Tulsov99999"] +
                                    program_ranges("Tulsov99999"), True])
        self.assertEqual(row_headers(), [True] * len(row_headers()))
        # A list typed into the field takes the long one's place.
        set_value(area, "Orlova")
        wait_for(lambda: text_of("table-status") == "Строк в\u00a0таблице: 1.")
        self.assertFalse(shown("list-note"))
        self.assertEqual([cells[2] for cells in table_rows()], ["Orlova"])

    def test_rows_keep_their_places_as_a_long_table_scrolls(self):
        # Every row of a table too long to be whole comes into the document
        # in its place as the view passes it, its name its row's header.
        lines = [f"Tulsov{i}" for i in range(4999)] + ["Tulsov0"]
        pasted("\n".join(lines))
        self.assertLess(driver().execute_script("return document.querySelectorAll('#rows tr').length"),
                        500)
        rows = table_rows()
        self.assertEqual([row[:3] for row in rows], [[str(at), name, name] for at, name in
                                                     enumerate(lines, 1)])
        self.assertEqual(rows[0][6], "повторяется в\u00a0строке 5000")
        self.assertEqual(row_headers(), [True] * len(row_headers()))

    def test_the_keyboard_goes_row_by_row_through_a_long_table(self):
        # Tab from row to row past the rows first put in: each next row is
        # there when the keyboard comes to it, and the focus is never lost
        # as the rows around it change.
        if page.BROWSER == "firefox":
            self.skipTest("Firefox's keys, through BiDi, do not move the focus")
        pasted("\n".join(f"Tulsov{i}" for i in range(5000)))
        driver().execute_script("document.querySelector('#rows button').focus()")
        names = []
        for _ in range(250):
            focused = driver().execute_script("return document.activeElement")
            names.append(focused.get_attribute("aria-label"))
            focused.send_keys(page.Keys.TAB)
        self.assertEqual(names, [f"Убрать строку {line} из\u00a0таблицы" for line in range(1, 251)])

    def test_printed_and_copied_whole_while_it_is_read(self):
        # Printing and copying as soon as the list is pasted take every row
        # of it, not the first rows read: paper the first 2,000 of them and
        # a sentence that says so, the copy all.
        area = open_teacher()
        lines = [f"Tulsov{i}" for i in range(5000)] + ["Tulsov0"]
        found = driver().execute_script(
            "arguments[0].value = arguments[1];"
            "arguments[0].dispatchEvent(new Event('input', {bubbles: true}));"
            "var status = document.getElementById('table-status').textContent;"
            "window.dispatchEvent(new Event('beforeprint'));"
            "var rows = document.querySelectorAll('#rows tr');"
            "var found = [status, rows.length, rows[0].lastChild.textContent,"
            "  rows[rows.length - 1].cells[0].textContent,"
            "  document.getElementById('table-status').textContent,"
            "  document.getElementById('print-note').textContent];"
            "window.dispatchEvent(new Event('afterprint'));"
            "return found.concat([document.querySelectorAll('#rows tr').length < 500]);",
            area, "\n".join(lines))
        self.assertEqual(found, ["", 2000, "повторяется в\u00a0строке 5001", "2000",
                                 "Строк в\u00a0таблице: 5\u00a0001.",
                                 "Напечатаны первые 2\u00a0000 строк из 5\u00a0001. Вся таблица\u00a0—"
                                 " в\u00a0файле CSV (кнопка «Сохранить в\u00a0CSV»).", True])
        if page.BROWSER != "webkit":
            text = pdf_text(printed_pdf_of_table())
            if text is not None:
                self.assertIn("Напечатаны первые 2 000 строк из 5 001", " ".join(text.split()))
                self.assertIn("Tulsov1999", text)
                self.assertNotIn("Tulsov2000", text)
        # Saved in the task of the paste, before any of the rest is read.
        downloads = empty_downloads()
        driver().execute_script(
            "arguments[0].value = arguments[1];"
            "arguments[0].dispatchEvent(new Event('input', {bubbles: true}));"
            "document.getElementById('save').click();", area, "\n".join(lines))
        saved = saved_csv(downloads).decode("utf-8-sig").split("\r\n")
        self.assertEqual(len(saved), 5001 + 2)
        self.assertEqual(saved[-2].split(";")[:3], ["5001", "Tulsov0", "Tulsov0"])
        driver().find_element(By.ID, "copy").click()
        wait_for(lambda: "скопирована" in text_of("table-status"), 60)
        copied = page.paste_from_clipboard().split("\n")
        self.assertEqual(len(copied), 5001 + 2)

    def test_a_short_file_opened_while_a_long_one_is_read_gets_its_own_rows(self):
        # While a long sheet's first rows are shown and the rest is read,
        # printing prints the student's view, not those rows as if they
        # were the table; a short file opened then gets its own rows only.
        # Both are done in the page as soon as the first rows are in.
        long_file = Path(page.folder, "register.xlsx")
        long_file.write_bytes(spreadsheets.group_xlsx([f"Tulsov{i} A." for i in range(50_000)]))
        open_teacher()
        driver().execute_script(MEANWHILE, "Orlova\nЩукин\n")
        driver().find_element(By.ID, "file").send_keys(str(long_file))
        wait_for(lambda: text_of("table-status") == "Строк в\u00a0таблице: 2.", 60)
        self.assertEqual(driver().execute_script("return window.printed"), [False, 50])
        rows = table_rows()
        self.assertEqual([cells[:2] for cells in rows], [["1", "Orlova"], ["2", "Щукин"]])
        self.assertTrue(rows[1][2].endswith("Shchukin"), rows)
        self.assertEqual(driver().find_element(By.ID, "list").get_property("value"),
                         "Orlova\nЩукин\n")
        self.assertFalse(driver().execute_script(
            "return document.getElementById('table-status').hasAttribute('aria-busy')"))

    def test_a_file_refused_while_a_long_list_is_read_keeps_its_sentence(self):
        area = open_teacher()
        lines = [f"Tulsov{i}" for i in range(20_000)]
        # The file is chosen while the rest of the list is read, on any
        # machine but one that reads 20,000 lines before the next command.
        set_value(area, "\n".join(lines))
        path = Path(page.folder, "empty.txt")
        path.write_bytes(b"")
        driver().find_element(By.ID, "file").send_keys(str(path))
        # Once nothing is being read, nothing more can change the status.
        wait_for(lambda: text_of("table-status") and not driver().execute_script(
            "return document.getElementById('table-status').hasAttribute('aria-busy')"), 120)
        self.assertEqual(text_of("table-status"), "Файл пуст.")
        self.assertEqual(len(table_rows()), 20_000)
        self.assertEqual(area.get_property("value"), "\n".join(lines))


# Records the status line, the rows in the table (a long one's by its
# aria-rowcount), the first row's marks and highlight, and whether the
# status is busy, each time the status changes.
RECORD = """
var status = document.getElementById("table-status");
window.seen = [];
new MutationObserver(function () {
  var rows = document.querySelectorAll("#rows tr");
  window.seen.push([status.textContent, """ + page.ROW_COUNT + """,
    rows.length ? rows[0].lastChild.textContent : null, rows.length ? rows[0].className : null,
    status.getAttribute("aria-busy") === "true"]);
}).observe(status, {childList: true, characterData: true, subtree: true});
"""

# Once a file's first rows are shown while the rest of it is read: what
# printing would print (the table or not, and its rows), then another file
# of the text given opened in the file field.
MEANWHILE = """
var text = arguments[0];
var status = document.getElementById("table-status");
window.printed = null;
new MutationObserver(function (changes, observer) {
  if (status.textContent !== "Читаю файл\u2026") {
    return;
  }
  observer.disconnect();
  window.dispatchEvent(new Event("beforeprint"));
  window.printed = [document.documentElement.classList.contains("print-table"),
                    document.querySelectorAll("#rows tr").length];
  window.dispatchEvent(new Event("afterprint"));
  var files = new DataTransfer();
  files.items.add(new File([text], "group.txt", {type: "text/plain"}));
  var input = document.getElementById("file");
  input.files = files.files;
  input.dispatchEvent(new Event("change"));
}).observe(status, {childList: true, characterData: true, subtree: true});
"""

LIST_NOTE = ("В\u00a0списке {} строк: в\u00a0этом поле его не\u00a0исправить, но таблица ниже "
             "построена по нему целиком. Если вставить сюда другой список, таблица будет по нему.")


def row_headers():
    """Whether each row in the document has its name as its header."""
    return driver().execute_script(
        "return Array.prototype.map.call(document.querySelectorAll('#rows tr:not(.spacer)'),"
        "  function (tr) { return tr.cells[1].tagName === 'TH' && tr.cells[1].scope === 'row'"
        "    && tr.cells[0].tagName === 'TD'; });")


def printed_pdf_of_table():
    """The page printed as a user prints it: the page told before and after."""
    driver().execute_script("window.dispatchEvent(new Event('beforeprint'))")
    try:
        return printed_pdf(driver())
    finally:
        driver().execute_script("window.dispatchEvent(new Event('afterprint'))")


def as_text(cell):
    """A cell that a spreadsheet would take for a formula starts with an
    apostrophe."""
    return "'" + cell if cell[:1] in ("=", "+", "-", "@") else cell


def quoted(cell, special):
    cell = as_text(cell)
    if cell.startswith('"') or any(c in cell for c in special):
        return '"' + cell.replace('"', '""') + '"'
    return cell


def tsv(rows):
    return "".join("\t".join(quoted(cell, "\t\r\n") for cell in row) + "\n"
                   for row in [HEAD] + rows)


def csv_bytes(rows):
    return "\ufeff".encode() + "".join(";".join(quoted(cell, ';,"\r\n') for cell in row) + "\r\n"
                                       for row in [HEAD] + rows).encode()


# A list whose cells a spreadsheet must be kept from misreading: formulas,
# quotes, a tab and a line break inside a quoted cell.
TRICKY = ("Фамилия\tИмя\n=Petrov\t+1\n-Petrov\t@x\nO\"Bri\"en\tSean\n\"\"\"Kim\"\" Li\"\tA\n"
          "\"Tab\tin\"\tB\n\"Two\nlines\"\tC\n")


def controls():
    """The controls above the table: for each, whether it is shown, its
    options' labels and the value chosen; and the names in the table."""
    return driver().execute_script(
        "var found = {};"
        "['sheet', 'encoding', 'column', 'start'].forEach(function (id) {"
        "  var control = document.getElementById(id);"
        "  found[id] = [!control.parentElement.hidden && !document.getElementById('choices').hidden,"
        "    Array.prototype.map.call(control.options || [], function (o) { return o.text; }),"
        "    control.value];"
        "});"
        "found.names = Array.prototype.map.call(document.querySelectorAll('#rows tr'),"
        "  function (tr) { return tr.cells[1].textContent; });"
        "return found;")


def choose(control, value):
    """A control set as a user sets it: its value, then its change told."""
    driver().execute_script(
        "var control = document.getElementById(arguments[0]); control.value = arguments[1];"
        "control.dispatchEvent(new Event(control.tagName === 'SELECT' ? 'change' : 'input'));",
        control, value)


BOOK = spreadsheets.xlsx([
    ("Группа 1", spreadsheets.inline_row(1, {"A": "№", "B": "Фамилия", "C": "Имя"}) +
     spreadsheets.inline_row(2, {"A": "1", "B": "Tulsov", "C": "Anton"}) +
     spreadsheets.inline_row(3, {"A": "2", "B": "Orlova", "C": "Anna"})),
    ("Группа 2", spreadsheets.inline_row(1, {"A": "№", "B": "Фамилия", "C": "Имя"}) +
     spreadsheets.inline_row(2, {"A": "1", "B": "Petrov", "C": "Ivan"}))])


class Controls(unittest.TestCase):
    """The controls above the table show what the reader chose and change
    it at once, keeping the other choices where they still apply."""

    def open(self, name, data):
        path = Path(page.folder, name)
        path.write_bytes(data)
        driver().find_element(By.ID, "file").send_keys(str(path))
        wait_for(lambda: text_of("table-status").startswith("Строк в\u00a0таблице"))
        if not controls()["sheet"][1] and not controls()["encoding"][1]:
            self.skipTest("the reader gives no choices")

    def test_the_sheet_the_column_and_the_start_of_a_workbook(self):
        open_teacher()
        self.open("book.xlsx", BOOK)
        found = controls()
        self.assertEqual(found["sheet"], [True, ["Группа 1 (3\u00a0строки)",
                                                 "Группа 2 (2\u00a0строки)", "все листы"], "0"])
        self.assertEqual(found["column"][:2], [True, ["A: №", "B: Фамилия", "C: Имя"]])
        self.assertEqual(found["encoding"][0], False)
        self.assertEqual(found["names"], ["Tulsov Anton", "Orlova Anna"])
        # Every sheet in turn, the sheet's name in a column of its own.
        choose("sheet", "all")
        wait_for(lambda: len(controls()["names"]) == 3)
        self.assertEqual(controls()["column"][1][0], "A: Лист")
        # The given names' column as the surnames', kept for another sheet.
        choose("sheet", "0")
        wait_for(lambda: controls()["names"] == ["Tulsov Anton", "Orlova Anna"])
        choose("column", "2")
        wait_for(lambda: [row[2] for row in table_rows()] == ["Anton", "Anna"])
        choose("sheet", "1")
        wait_for(lambda: [row[2] for row in table_rows()] == ["Ivan"])
        self.assertEqual(controls()["column"][2], "2")
        # The list started on its third line: the first student's left out.
        choose("start", "3")
        wait_for(lambda: text_of("table-status") == "В\u00a0списке нет ни одной фамилии.")
        self.assertEqual(controls()["start"][:1], [True])
        # On a phone's 360 px the controls fit, and the page never scrolls
        # sideways.
        if page.BROWSER == "chromium":
            driver().execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": 360, "height": 740, "deviceScaleFactor": 3, "mobile": True})
        else:
            driver().set_window_size(360, 740)
        try:
            widths = driver().execute_script(
                "var box = document.getElementById('choices').getBoundingClientRect();"
                "return [document.documentElement.scrollWidth, window.innerWidth, box.right];")
        finally:
            if page.BROWSER == "chromium":
                driver().execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
            else:
                driver().set_window_size(1280, 900)
        self.assertLessEqual(widths[0], widths[1], widths)
        self.assertLessEqual(widths[2], widths[1], widths)
        # A new paste starts afresh: no file's controls, the reader's column.
        set_value(driver().find_element(By.ID, "list"), "Фамилия;Имя\nTulsov;Anton\n")
        wait_for(lambda: controls()["names"] == ["Tulsov Anton"])
        found = controls()
        self.assertEqual([found["sheet"][0], found["encoding"][0], found["column"][2]],
                         [False, False, "0"])

    def test_the_encoding_of_a_text_file(self):
        open_teacher()
        self.open("dos.txt", "Иванов\nПетрова\n".encode("cp866"))
        found = controls()
        self.assertEqual(found["encoding"], [True, ["UTF-8", "Windows-1251", "CP866", "KOI8-R",
                                                    "ISO-8859-5", "UTF-16LE", "UTF-16BE"], "CP866"])
        self.assertEqual(found["sheet"][0], False)
        self.assertEqual(found["names"], ["Иванов", "Петрова"])
        choose("encoding", "Windows-1251")
        wait_for(lambda: controls()["names"] != ["Иванов", "Петрова"])
        choose("encoding", "CP866")
        wait_for(lambda: controls()["names"] == ["Иванов", "Петрова"])
        # By the keyboard alone: the start typed into its field.
        start = driver().find_element(By.ID, "start")
        start.clear()
        start.send_keys("2")
        wait_for(lambda: controls()["names"] == ["Петрова"])
        self.assertEqual(text_of("table-status"), "Строк в\u00a0таблице: 1. Кодировка файла: "
                         "кодовая страница CP866.")


class LeftOut(unittest.TestCase):
    """Each row can be left out of the table, and brought back from the
    list under it, by the mouse or the keyboard; the status, the marks and
    the copies follow."""

    def press(self, element):
        # Firefox's keys, through BiDi, reach a button but do not press it.
        if page.BROWSER == "firefox":
            element.click()
        else:
            element.send_keys(page.Keys.ENTER)

    def lines(self):
        return [row[0] for row in table_rows()]

    def test_rows_left_out_and_brought_back(self):
        pasted("Tulsov\nOrlova\nPetrov\nTulsov\n")
        self.assertIn("повторяется", table_rows()[0][6])
        # By the mouse: the second row out, the status and the list following.
        driver().find_element(By.CSS_SELECTOR, "#rows tr:nth-child(2) button").click()
        wait_for(lambda: text_of("table-status") == "Строк в\u00a0таблице: 3.")
        self.assertEqual(self.lines(), ["1", "3", "4"])
        self.assertEqual(text_of("left"), "Не вошли в\u00a0таблицу: строка 2\u00a0— убрана "
                         "из\u00a0таблицы.Вернуть строку 2")
        # By the keyboard: the row after it has the focus, and goes too.
        focused = driver().execute_script("return document.activeElement")
        self.assertEqual(focused.get_attribute("aria-label"), "Убрать строку 3 из\u00a0таблицы")
        self.press(focused)
        wait_for(lambda: text_of("table-status") == "Строк в\u00a0таблице: 2.")
        # The last row out: the first is no longer written twice.
        driver().find_element(By.CSS_SELECTOR, "#rows tr:nth-child(2) button").click()
        wait_for(lambda: self.lines() == ["1"])
        self.assertEqual(table_rows()[0][6], "")
        # What is saved is what is seen.
        downloads = empty_downloads()
        driver().find_element(By.ID, "save").click()
        self.assertEqual(saved_csv(downloads), csv_bytes(table_rows()))
        # Brought back, by the keyboard, in the list's order, marks again.
        self.press(driver().find_element(By.CSS_SELECTOR, "#left button[data-line='4']"))
        wait_for(lambda: self.lines() == ["1", "4"])
        self.assertIn("повторяется", table_rows()[0][6])
        for line in ("2", "3"):
            driver().find_element(By.CSS_SELECTOR, f"#left button[data-line='{line}']").click()
        wait_for(lambda: self.lines() == ["1", "2", "3", "4"])
        self.assertFalse(shown("left"))
        self.assertEqual(text_of("table-status"), "Строк в\u00a0таблице: 4.")
        # A new list starts afresh.
        driver().find_element(By.CSS_SELECTOR, "#rows tr:nth-child(1) button").click()
        wait_for(lambda: self.lines() == ["2", "3", "4"])
        set_value(driver().find_element(By.ID, "list"), "Tulsov\nOrlova\n")
        wait_for(lambda: self.lines() == ["1", "2"])


class Out(unittest.TestCase):
    def setUp(self):
        pasted("\n".join(line for line, _ in LIST))

    def test_copied_as_tab_separated_text(self):
        for name, text in [("the list", "\n".join(line for line, _ in LIST)),
                           ("formulas, quotes, tabs and line breaks", TRICKY)]:
            with self.subTest(name):
                pasted(text)
                driver().find_element(By.ID, "copy").click()
                wait_for(lambda: "скопирована" in text_of("table-status"))
                self.assertEqual(text_of("table-status"),
                                 "Таблица скопирована: её можно вставить в\u00a0Excel или LibreOffice "
                                 "Calc.")
                expected = tsv(table_rows())
                if page.BROWSER == "webkit":
                    # WebKitGTK pastes the marks' no-break spaces as spaces;
                    # the saved file below has them byte for byte.
                    expected = expected.replace("\u00a0", " ")
                self.assertEqual(page.paste_from_clipboard(), expected)
        # The cells that need it are guarded and quoted.
        copied = tsv(table_rows())
        for cell in ["\t'=Petrov +1\t'=Petrov\t", "\t'-Petrov @x\t'-Petrov\t",
                     '\t"""Kim"" Li A"\t"""Kim"""\t', '\t"Tab\tin B"\tTab\t',
                     '\t"Two\nlines C"\tTwo\t', '\tO"Bri"en Sean\tO"Bri"en\t']:
            self.assertIn(cell, copied)

    def test_saved_as_csv_for_a_russian_spreadsheet(self):
        downloads = empty_downloads()
        driver().find_element(By.ID, "save").click()
        data = saved_csv(downloads)
        # UTF-8 with a byte order mark, semicolons, CR LF; the ranges with an
        # en dash, which no spreadsheet reads as a date ("1-12" would be).
        self.assertEqual(data, csv_bytes(table_rows()))
        self.assertIn("\u2013".encode(), data)
        # Every quote doubled, the formulas guarded, the marks with commas
        # quoted.
        text = data.decode("utf-8-sig")
        for cell in ['"O""Bri""en"', "'=Petrov", "'-Petrov", "'+Petrov", "'@Petrov"]:
            self.assertIn(cell, text)
        self.assertRegex(text, r';"кириллица[^"]*,[^"]*"')

    def test_printed_alone_black_on_white(self):
        for scheme in ("light", "dark"):
            with self.subTest(scheme=scheme):
                emulate(media="print", scheme=scheme)
                try:
                    seen = driver().execute_script(
                        "var table = document.getElementById('table');"
                        "var note = document.getElementById('marks-note');"
                        "return Array.prototype.filter.call(document.querySelectorAll('body *'),"
                        "  function (e) { return e.getClientRects().length > 0"
                        "    && getComputedStyle(e).visibility === 'visible'"
                        "    && !table.contains(e) && !e.contains(table)"
                        "    && !note.contains(e); })"
                        "  .map(function (e) { return e.tagName + '#' + e.id; });")
                    self.assertEqual(seen, [])
                    colours = driver().execute_script(
                        "var cell = document.querySelector('#rows td');"
                        "return [getComputedStyle(cell).color,"
                        "  getComputedStyle(document.body).backgroundColor,"
                        "  getComputedStyle(cell).borderTopColor];")
                    self.assertEqual(colours, ["rgb(0, 0, 0)", "rgb(255, 255, 255)",
                                               "rgb(0, 0, 0)"])
                finally:
                    end_emulation()


def empty_downloads():
    """The downloads folder, with no file saved before in it: the files of
    earlier saves go, the folders stay (WebKitGTK keeps folders of its own
    there, by-app, that may not be removed)."""
    downloads = Path(driver().downloads_folder)
    downloads.mkdir(parents=True, exist_ok=True)
    for path in downloads.rglob("*"):
        if path.is_file():
            path.unlink()
    return downloads


def saved_csv(downloads):
    """The bytes of the one file saved, once it is in the downloads."""
    deadline = time.monotonic() + page.WAIT
    saved = []
    while not saved and time.monotonic() < deadline:
        time.sleep(0.1)
        saved = [path for path in downloads.rglob("*.csv") if path.is_file()]
    assert [path.name for path in saved] == ["задачи группы.csv"], saved
    return saved[0].read_bytes()


def visible_on_paper():
    """The elements that print, by their tags and ids, with the media
    emulated as print."""
    emulate(media="print")
    try:
        return driver().execute_script(
            "return Array.prototype.filter.call(document.querySelectorAll('body *'),"
            "  function (e) { return e.getClientRects().length > 0"
            "    && getComputedStyle(e).visibility === 'visible'; })"
            "  .map(function (e) { return e.tagName.toLowerCase() + (e.id ? '#' + e.id : ''); });")
    finally:
        end_emulation()


def pdf_text(pdf):
    """The text of a PDF, by pdftotext; None where it is not installed."""
    if not shutil.which("pdftotext"):
        return None
    done = subprocess.run(["pdftotext", "-layout", "-", "-"], input=pdf, capture_output=True,
                          timeout=60, check=True)
    return done.stdout.decode("utf-8")


def ask_tulsov():
    field = open_page()
    page.type_word(field, "Tulsov A.A.")
    field.send_keys(page.Keys.ENTER)
    wait_for(lambda: shown("for"))


class Printing(unittest.TestCase):
    """Printing prints what the user is looking at: the student's word and
    problems, or the teacher's table when that part is open with a table."""

    def test_the_students_view_prints_its_word_and_problems_alone(self):
        for name, teacher in [("the teacher's part closed", False),
                              ("the teacher's part open, with no table", True)]:
            with self.subTest(name):
                ask_tulsov()
                if teacher:
                    driver().find_element(By.TAG_NAME, "summary").click()
                seen = visible_on_paper()
                self.assertEqual([e for e in seen if e not in ("main", "span")],
                                 ["h1", "div#result", "p#for", "span#word", "pre#report"])

    def test_the_table_prints_alone_once_the_teacher_has_one(self):
        ask_tulsov()
        driver().find_element(By.TAG_NAME, "summary").click()
        set_value(driver().find_element(By.ID, "list"), "Tulsov\nOrlova\n")
        table_in()
        seen = [e for e in visible_on_paper() if e != "main"]
        self.assertEqual(seen[:2], ["details#teacher", "div#table-box"])
        self.assertNotIn("pre#report", seen)
        self.assertNotIn("button", [e.split("#")[0] for e in seen])

    def test_a_long_list_with_marks_prints_25_rows_a_page(self):
        # Each mark short on paper, explained once by the note printed under
        # the table: 300 students with a mark each, at least 25 rows a page
        # (Chromium's and Firefox's paper is Letter, shorter than A4).
        if page.BROWSER == "webkit":
            self.skipTest("WebKitWebDriver cannot print to PDF")
        roots = ["Иван", "Петр", "Смирн", "Кузнец", "Соколов", "Морозов", "Волков", "Лебед",
                 "Козл", "Новик"]
        given = ["Анна", "Иван", "Мария", "Пётр", "Ольга", "Денис"]
        names = [f"{roots[i % 10]}{['ов', 'ова', 'ин', 'ина', 'ский'][i // 10 % 5]} "
                 f"{given[i // 50]}" for i in range(300)]
        open_teacher()
        set_value(driver().find_element(By.ID, "list"), "\n".join(names))
        table_in()
        text = pdf_text(printed_pdf_of_table())
        if text is None:
            self.skipTest("pdftotext (poppler-utils) is not installed")
        pages = text.split("\f")
        self.assertGreaterEqual(pages[0].count("лат."), 25, pages[0])
        # The marks' long text nowhere, their legend once.
        words = " ".join(text.split())
        self.assertNotIn("как в загранпаспорте", words)
        self.assertEqual(words.count("«Кириллица → латиница»"), 1, words[-2000:])
        # A range whole on its line: each is a number, a dash and a number.
        self.assertRegex(words, r"\d+–\d+ \d+–\d+ \d+–\d+")

    def test_printed_to_pdf(self):
        if page.BROWSER == "webkit":
            self.skipTest("WebKitWebDriver cannot print to PDF")
        ask_tulsov()
        text = pdf_text(printed_pdf(driver()))
        if text is None:
            self.skipTest("pdftotext (poppler-utils) is not installed")
        report = page.program_report("Tulsov").decode("utf-8")
        for line in report.strip().split("\n"):
            self.assertIn(" ".join(line.split()), " ".join(text.split()))
        for absent in ("Показать задачи", "Для преподавателя", "Введи"):
            self.assertNotIn(absent, text)
        driver().find_element(By.TAG_NAME, "summary").click()
        set_value(driver().find_element(By.ID, "list"), "Tulsov\nOrlova\n")
        table_in()
        text = pdf_text(printed_pdf(driver()))
        self.assertIn("Orlova", text)
        self.assertIn(program_ranges("Orlova")[0], text)
        for absent in ("Вам необходимо решить", "Скопировать таблицу", "Введи"):
            self.assertNotIn(absent, text)


if __name__ == "__main__":
    page.main()
