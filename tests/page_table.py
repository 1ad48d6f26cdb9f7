"""The teacher's table on the page, in Chromium or WebKitGTK: lists pasted
or opened from files in each encoding a spreadsheet or Notepad saves, with
either line end, blank lines, no last line end, and columns; every row the
console program's problems for its word; the marks; the copied text and the
saved CSV file byte for byte; the print style; a list of 1,000 lines.

    /usr/bin/python3 tests/page_table.py build-web/assign.html build/assign --browser webkit

Needs what tests/web_page.py needs."""

import shutil
import time
import unittest
from pathlib import Path

import page_common as page
from page_common import (By, emulate, end_emulation, open_page, program_ranges, set_value,
                         setUpModule, shown, text_of, wait_for)

assert setUpModule  # run by unittest

LATIN, CAPITAL, TWICE = "нелатинские буквы", "первая буква не заглавная", "повторяется"
HEAD = ["Фамилия", "Раздел 1", "Раздел 2", "Раздел 4", "Отметки"]

# Each line of the list, the word its row shows (None: no row) and the
# row's marks.
LIST = [
    ("Tulsov A.A.", "Tulsov", [TWICE]),
    ("", None, []),
    ("Petrov\t3\tгруппа 2", "Petrov", []),
    ("Sidorova;Anna;2", "Sidorova", []),
    ("Kuznetsov, I. I.", "Kuznetsov", []),
    ("   ", None, []),
    (";Orlov", None, []),
    ("Иванов И.И.", "Иванов", [LATIN]),
    ("smirnov", "smirnov", [CAPITAL]),
    ("=Petrov", "=Petrov", [CAPITAL]),
    ("  Tulsov", "Tulsov", [TWICE]),
    ("B" * 60 + ";longer than the program reads", "B" * 51, []),
    ("Ёлкина", "Ёлкина", [LATIN]),  # the last line, without a line end in the files
]


def expected_rows(lines):
    """The rows as the console program gives them: its problems for the
    first column of each line with a word."""
    rows = []
    for line, word, marks in lines:
        if word is not None:
            column = line.replace(";", "\t").replace(",", "\t").split("\t")[0]
            rows.append([word] + program_ranges(column) + [", ".join(marks)])
    return rows


ROWS = expected_rows(LIST)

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
LINE_ENDS = [("LF", "\n"), ("CR LF", "\r\n")]


def driver():
    return page.driver


def table_rows():
    return driver().execute_script(
        "return Array.prototype.map.call(document.querySelectorAll('#rows tr'), function (tr) {"
        "  return Array.prototype.map.call(tr.cells, function (td) { return td.textContent; });"
        "});")


def open_teacher():
    """The page opened, and its teacher's part opened as a user opens it."""
    open_page()
    driver().find_element(By.TAG_NAME, "summary").click()
    return driver().find_element(By.ID, "list")


def table_in():
    """Waits for the whole table: a long one's rows come in batches, and the
    count of its rows is told once the last is in."""
    wait_for(lambda: shown("table") and text_of("table-status").startswith("Строк в таблице"))


def pasted(text):
    area = open_teacher()
    set_value(area, text)
    table_in()


class Lists(unittest.TestCase):
    def test_each_encoding_and_line_end_opened_from_a_file(self):
        for encoding, encode in ENCODINGS:
            for ending_name, ending in LINE_ENDS:
                with self.subTest(encoding=encoding, line_end=ending_name):
                    path = Path(page.folder, "group.txt")
                    path.write_bytes(encode(ending.join(line for line, _, _ in LIST)))
                    open_teacher()
                    driver().find_element(By.ID, "file").send_keys(str(path))
                    table_in()
                    self.assertEqual(table_rows(), ROWS)
                    self.assertEqual(text_of("table-status"), f"Строк в таблице: {len(ROWS)}.")
                    self.assertTrue(shown("marks-note"))

    def test_a_pasted_list_and_its_marks(self):
        pasted("\n".join(line for line, _, _ in LIST))
        self.assertEqual(table_rows(), ROWS)
        marked = driver().execute_script(
            "return Array.prototype.map.call(document.querySelectorAll('#rows tr'),"
            "  function (tr) { return tr.className === 'marked'; })")
        self.assertEqual(marked, [bool(row[4]) for row in ROWS])

    def test_the_table_follows_the_list(self):
        area = open_teacher()
        set_value(area, "Tulsov\n")
        wait_for(lambda: shown("table"))
        set_value(area, "Tulsov\nabc\n")
        self.assertEqual([row[0] for row in table_rows()], ["Tulsov", "abc"])
        for name, text, status in [("no word before a column", ";Orlov\n,Petrov\n",
                                    "В списке нет ни одной фамилии."),
                                   ("blank lines only", "\n  \r\n\t\n", ""),
                                   ("nothing", "", "")]:
            with self.subTest(name):
                set_value(area, text)
                self.assertFalse(shown("table"))
                self.assertFalse(shown("table-actions"))
                self.assertEqual(text_of("table-status"), status)

    def test_1000_lines(self):
        lines = [f"{chr(ord('A') + i % 26)}{'bcdefghij'[:1 + i % 9]}{i} {i % 7}.{i % 5}."
                 for i in range(1000)]
        pasted("\r\n".join(lines) + "\r\n")
        rows = table_rows()
        self.assertEqual(len(rows), 1000)
        self.assertEqual(rows, expected_rows([(line, line.split()[0], []) for line in lines]))


def tsv(rows):
    return "".join("\t".join(row) + "\n" for row in [HEAD] + rows)


def csv_bytes(rows):
    return "\ufeff".encode() + "".join(";".join(row) + "\r\n" for row in [HEAD] + rows).encode()


# In either file a cell that a spreadsheet would take for a formula starts
# with an apostrophe.
AS_TEXT = [[("'" + cell if cell.startswith("=") else cell) for cell in row] for row in ROWS]


class Out(unittest.TestCase):
    def setUp(self):
        pasted("\n".join(line for line, _, _ in LIST))

    def test_copied_as_tab_separated_text(self):
        driver().find_element(By.ID, "copy").click()
        wait_for(lambda: "скопирована" in text_of("table-status"))
        self.assertEqual(page.paste_from_clipboard(), tsv(AS_TEXT))

    def test_saved_as_csv_for_a_russian_spreadsheet(self):
        downloads = Path(driver().downloads_folder)
        shutil.rmtree(downloads)
        downloads.mkdir()
        driver().find_element(By.ID, "save").click()
        deadline = time.monotonic() + page.WAIT
        saved = []
        while not saved and time.monotonic() < deadline:
            time.sleep(0.1)
            saved = [path for path in downloads.rglob("*.csv") if path.is_file()]
        self.assertEqual([path.name for path in saved], ["задачи группы.csv"])
        # UTF-8 with a byte order mark, semicolons, CR LF; the ranges with an
        # en dash, which no spreadsheet reads as a date ("1-12" would be).
        self.assertEqual(saved[0].read_bytes(), csv_bytes(AS_TEXT))
        self.assertIn("\u2013".encode(), saved[0].read_bytes())

    def test_printed_whole_while_its_rows_are_still_coming(self):
        area = open_teacher()
        lines = [f"Tulsov{i}" for i in range(1000)]
        printed = driver().execute_script(
            "arguments[0].value = arguments[1];"
            "arguments[0].dispatchEvent(new Event('input', {bubbles: true}));"
            "window.dispatchEvent(new Event('beforeprint'));"
            "return document.querySelectorAll('#rows tr').length;", area, "\n".join(lines))
        self.assertEqual(printed, 1000)

    def test_printed_alone_black_on_white(self):
        for scheme in ("light", "dark"):
            with self.subTest(scheme=scheme):
                emulate(media="print", scheme=scheme)
                try:
                    seen = driver().execute_script(
                        "var table = document.getElementById('table');"
                        "return Array.prototype.filter.call(document.querySelectorAll('body *'),"
                        "  function (e) { return e.getClientRects().length > 0"
                        "    && getComputedStyle(e).visibility === 'visible'"
                        "    && !table.contains(e) && !e.contains(table); })"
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


if __name__ == "__main__":
    page.main()
