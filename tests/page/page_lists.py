"""The teacher's table from the kinds of class list a school keeps, each
opened from a file the test writes (and two a spreadsheet program saved,
kept in tests/fixtures): CSV in three encodings and with each separator, a
№ column, a title and a header row, a school's numbered list with its
headings, totals and signature, typographic characters, Cyrillic names
with every letter of the passport table, capitals, two students with one
surname, letters code page 866 lacks, an .xlsx and an .ods, and empty
files (the files refused, and the hostile ones, are tests/page/page_hostile.py's).
Each row's problems are the console program's for the word the student
types: the passport spelling of a Cyrillic surname, a surname in capitals
as typed. The rules themselves, case by case, are the unit tests'
(tests/script).

    ASSIGN_PAGE=build/web/assign.html ASSIGN_PROGRAM=build/assign \\
        ASSIGN_BROWSER=firefox /usr/bin/python3 tests/page/page_lists.py

Needs what tests/page/web_page.py needs."""

import io
import os
import sys
import unittest
import zipfile
from pathlib import Path
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))

import page_common as page
from page_common import (By, open_page, program_ranges, set_value, setUpModule, shown, table_rows,
                         text_of, wait_for)

assert setUpModule  # run by unittest

FIXTURES = Path(__file__).resolve().parents[1] / "fixtures"

PASSPORT = "кириллица → латиница, как в\u00a0загранпаспорте"
TYPOGRAPHIC = "знаки из Word"
CAPITALS = "в\u00a0списке заглавными"
LOWER = "первая буква строчная"
ENGLISH = "похоже, имя стоит перед фамилией: учтено последнее слово"


def same_as(line):
    return f"те же задачи, что и\u00a0в\u00a0строке {line}"


def twice(line):
    return f"повторяется в\u00a0строке {line}"


def lost(letters, counted):
    return f"{letters} нет в\u00a0кодовой странице CP866: фамилия учтена как {counted}"


def left(*lines):
    """The sentence under the table for the lines left out, each (line,
    reason)."""
    return "Не вошли в\u00a0таблицу: " + "; ".join(
        f"строка {line}\u00a0— {reason}" for line, reason in lines) + "."


def driver():
    return page.driver


def opened(name, data):
    """The page with the file opened in its teacher's part; the table, or
    the status where no table comes."""
    path = Path(page.folder, name)
    path.write_bytes(data)
    open_page()
    driver().find_element(By.TAG_NAME, "summary").click()
    driver().find_element(By.ID, "file").send_keys(str(path))
    wait_for(lambda: text_of("table-status"))


def row(line, name, typed, marks=(), shown_as=None):
    """An expected row: the list's line, the name as the list has it, the
    word the student types (its problems the program's) and the marks it
    must carry; `shown_as` the word column where it is not the typed word."""
    return (line, name, typed, list(marks), shown_as or typed)


def text_file(text, encoding):
    if encoding == "utf-16":
        return b"\xff\xfe" + text.encode("utf-16-le")
    if encoding == "utf-8-bom":
        return text.encode("utf-8-sig")
    return text.encode(encoding)


# A register's export: a № column, the surname in its own column, the name
# and patronymic beside it, a title above the header, a row with no name.
REGISTER = ("Список группы ИВТ-21\r\n"
            "№;Фамилия;Имя;Отчество;E-mail\r\n"
            "1;Иванов;Иван;Иванович;ivanov@school.ru\r\n"
            "2;Tulsov;Anton;;tulsov@school.ru\r\n"
            "3;;;;\r\n"
            "4;Ivanov;Nikolai;K.;nk@school.ru\r\n")
REGISTER_ROWS = [
    row(3, "Иванов Иван Иванович", "Ivanov", [PASSPORT, same_as(6)], "Иванов\u00a0→ Ivanov"),
    row(4, "Tulsov Anton", "Tulsov"),
    row(6, "Ivanov Nikolai K.", "Ivanov", [same_as(3)]),
]
REGISTER_LEFT = left((1, "название списка"), (2, "заголовок"), (5, "нет фамилии"))

# A school's list of two classes: each line numbered after a tab, a
# no-break space or an indent, a surname in capitals, a heading over each
# class, their totals and the class teacher's signature.
SCHOOL = ("Группа 10А\n\t1. TULSOV Anton\n\u00a02. Щукин Иван\n   3. Orlova Anna\nИтого: 3\n"
          "5А класс\n1.\u00a0Kim Li\nВсего учащихся: 1\n"
          "Классный руководитель: Смирнова Т.П.\n")
SCHOOL_ROWS = [
    row(2, "TULSOV Anton", "Tulsov", [CAPITALS]),
    row(3, "Щукин Иван", "Shchukin", [PASSPORT], "Щукин\u00a0→ Shchukin"),
    row(4, "Orlova Anna", "Orlova"),
    row(7, "Kim Li", "Kim"),
]
SCHOOL_LEFT = left((1, "название группы"), (5, "итог"), (6, "название класса"), (8, "итог"),
                   (9, "подпись"))

# Every letter of the passport table, in names.
CYRILLIC = "\n".join([
    "Абвгдеёжзий", "Клмнопрстуф", "Хцчшщъыьэюя", "Щукин", "ЩУКИН", "Ёлкина", "Объедков",
    "Жуков", "Цой", "Юдин", "Яковлев", "Хрущёв",
])
CYRILLIC_ROWS = [
    row(1, "Абвгдеёжзий", "Abvgdeezhzii", [PASSPORT], "Абвгдеёжзий\u00a0→ Abvgdeezhzii"),
    row(2, "Клмнопрстуф", "Klmnoprstuf", [PASSPORT], "Клмнопрстуф\u00a0→ Klmnoprstuf"),
    row(3, "Хцчшщъыьэюя", "Khtschshshchieyeiuia", [PASSPORT],
        "Хцчшщъыьэюя\u00a0→ Khtschshshchieyeiuia"),
    row(4, "Щукин", "Shchukin", [PASSPORT], "Щукин\u00a0→ Shchukin"),
    row(5, "ЩУКИН", "Shchukin", [PASSPORT, CAPITALS], "ЩУКИН\u00a0→ Shchukin"),
    row(6, "Ёлкина", "Elkina", [PASSPORT], "Ёлкина\u00a0→ Elkina"),
    row(7, "Объедков", "Obieedkov", [PASSPORT], "Объедков\u00a0→ Obieedkov"),
    row(8, "Жуков", "Zhukov", [PASSPORT], "Жуков\u00a0→ Zhukov"),
    row(9, "Цой", "Tsoi", [PASSPORT], "Цой\u00a0→ Tsoi"),
    row(10, "Юдин", "Iudin", [PASSPORT], "Юдин\u00a0→ Iudin"),
    row(11, "Яковлев", "Iakovlev", [PASSPORT], "Яковлев\u00a0→ Iakovlev"),
    row(12, "Хрущёв", "Khrushchev", [PASSPORT], "Хрущёв\u00a0→ Khrushchev"),
]


def column_list(separator):
    return separator.join(["Фамилия", "Имя", "Класс"]) + "\n" + "\n".join(
        separator.join(cells) for cells in [["Щукин", "Иван", "10А"], ["Tulsov", "Anton", "10А"],
                                            ["Orlova", "Anna", "10Б"]]) + "\n"


COLUMN_ROWS = [
    row(2, "Щукин Иван", "Shchukin", [PASSPORT], "Щукин\u00a0→ Shchukin"),
    row(3, "Tulsov Anton", "Tulsov"),
    row(4, "Orlova Anna", "Orlova"),
]
HEADER_LEFT = left((1, "заголовок"))

# Each kind of list: its file's name and bytes, the rows, what is left out.
KINDS = [
    ("a register's CSV, Windows-1251, semicolons", "register.csv",
     text_file(REGISTER, "cp1251"), REGISTER_ROWS, REGISTER_LEFT),
    ("the same in UTF-8 with a byte order mark", "register.csv",
     text_file(REGISTER, "utf-8-bom"), REGISTER_ROWS, REGISTER_LEFT),
    ("Excel's Unicode text: UTF-16, tabs", "list.txt",
     text_file(column_list("\t"), "utf-16"), COLUMN_ROWS, HEADER_LEFT),
    ("a CSV with commas, UTF-8", "list.csv", text_file(column_list(","), "utf-8"),
     COLUMN_ROWS, HEADER_LEFT),
    ("a school's numbered list: ordinals after any space, headings, totals, a signature",
     "school.txt", text_file(SCHOOL, "utf-8"), SCHOOL_ROWS, SCHOOL_LEFT),
    ("typographic characters from Word and web pages", "word.txt",
     text_file("O\u2019Brien\n\u00a0Petrov\nKuz\u00adnetsov\nRimsky\u2011Korsakov\n"
               "Tulsov\u00a0A.A.\nZero\u200bwidth\n", "utf-8"),
     # Space before a name is no part of it, of whatever kind.
     [row(1, "O\u2019Brien", "O'Brien", [TYPOGRAPHIC]), row(2, "Petrov", "Petrov"),
      row(3, "Kuz\u00adnetsov", "Kuznetsov", [TYPOGRAPHIC]),
      row(4, "Rimsky\u2011Korsakov", "Rimsky-Korsakov", [TYPOGRAPHIC]),
      row(5, "Tulsov\u00a0A.A.", "Tulsov", [TYPOGRAPHIC]),
      row(6, "Zero\u200bwidth", "Zerowidth", [TYPOGRAPHIC])], ""),
    ("Cyrillic names, every letter of the passport table", "cyrillic.txt",
     text_file(CYRILLIC, "cp1251"), CYRILLIC_ROWS, ""),
    ("capitals, lower case, one surname twice, a line twice", "marks.txt",
     text_file("IVANOV I.I.\nivanov\nIvanov N.K.\nIvanov K.S.\nTulsov\nTulsov\n", "utf-8"),
     # Capitals counted as a student types them.
     [row(1, "IVANOV I.I.", "Ivanov", [CAPITALS, same_as(3)]),
      row(2, "ivanov", "ivanov", [LOWER]),
      row(3, "Ivanov N.K.", "Ivanov", [same_as(1)]), row(4, "Ivanov K.S.", "Ivanov", [same_as(1)]),
      row(5, "Tulsov", "Tulsov", [twice(6)]), row(6, "Tulsov", "Tulsov", [twice(5)])], ""),
    ("letters code page 866 lacks: two names that count alike", "alike.txt",
     text_file("Tulsov\u20ac\nTulsov\u2122\nM\u00fcller\n", "utf-8"),
     [row(1, "Tulsov\u20ac", "Tulsov\u20ac", [lost("\u20ac", "Tulsov?"), same_as(2)]),
      row(2, "Tulsov\u2122", "Tulsov\u2122", [lost("\u2122", "Tulsov?"), same_as(1)]),
      row(3, "M\u00fcller", "M\u00fcller", [lost("\u00fc", "M?ller")])], ""),
    ("the register in code page 866, as a DOS program saves it", "register.csv",
     text_file(REGISTER, "cp866"), REGISTER_ROWS, REGISTER_LEFT),
    # KOI8-R has no «№».
    ("the register in KOI8-R", "register.csv", text_file(REGISTER.replace("№", "N"), "koi8-r"),
     REGISTER_ROWS, REGISTER_LEFT),
    ("an electronic register's web page saved as .xls, in Windows-1251", "journal.xls",
     text_file("<html><head><meta charset=windows-1251></head><body><h1>Журнал</h1><table>"
               "<tr><th>№</th><th>Фамилия</th><th>Имя</th></tr>"
               "<tr><td>1</td><td>Щукин</td><td>Иван</td></tr>"
               "<tr><td>2</td><td>Tulsov</td><td>Anton</td></tr></table></body></html>",
               "cp1251"),
     [row(2, "Щукин Иван", "Shchukin", [PASSPORT], "Щукин\u00a0→ Shchukin"),
      row(3, "Tulsov Anton", "Tulsov")], HEADER_LEFT),
    ("an order: its title lines, initials before the surname, a spaced hyphen", "order.txt",
     text_file("ПРИКАЗ № 112-у\nО допуске к экзамену\n"
               "Допустить к экзамену студентов группы ИСП-31:\n1. Е. М. Tulsov\n"
               "2. Orlova - Vodkina A. S.\n", "utf-8"),
     [row(4, "Е. М. Tulsov", "Tulsov"),
      row(5, "Orlova - Vodkina A. S.", "Orlova-Vodkina", ["пробелы у\u00a0дефиса"])],
     left((1, "название списка"), (2, "текст, а не фамилия"), (3, "текст, а не фамилия"))),
    ("letters of the other alphabet inside a word", "mixed.txt",
     text_file("\u0421hernov\nTulsov\nOrlova\n", "utf-8"),
     [row(1, "\u0421hernov", "Chernov", ["смешаны кириллица и\u00a0латиница"]),
      row(2, "Tulsov", "Tulsov"), row(3, "Orlova", "Orlova")], ""),
    ("an English list whose Name column holds given names first", "english.csv",
     text_file("Name,Email\nJohn Smith,js@school.org\nSmith J.,s@school.org\n", "utf-8"),
     [row(2, "John Smith", "Smith", [ENGLISH, same_as(3)]), row(3, "Smith J.", "Smith", [same_as(2)])],
     HEADER_LEFT),
]


def shared_strings(strings):
    items = "".join(f"<si><t xml:space=\"preserve\">{escape(text)}</t></si>" for text in strings)
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<sst xmlns="http://schemas.'
            f'openxmlformats.org/spreadsheetml/2006/main">{items}</sst>')


def xlsx(first_sheet, second_sheet, strings, unseekable=False):
    """An .xlsx of two sheets, the cells' XML as given; written to a stream
    that cannot seek, its entries have their sizes only in the central
    directory (a data descriptor after each)."""
    main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    relations = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    package = "http://schemas.openxmlformats.org/package/2006/relationships"
    parts = {
        "[Content_Types].xml": '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats'
                               '.org/package/2006/content-types"/>',
        "_rels/.rels": f'<?xml version="1.0"?><Relationships xmlns="{package}"/>',
        "xl/workbook.xml": f'<?xml version="1.0"?><workbook xmlns="{main}" xmlns:r="{relations}">'
                           '<sheets><sheet name="Титул" sheetId="1" r:id="rId1"/>'
                           '<sheet name="Группа" sheetId="2" r:id="rId2"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels":
            f'<?xml version="1.0"?><Relationships xmlns="{package}">'
            f'<Relationship Id="rId1" Type="{relations}/worksheet" Target="worksheets/sheet1.xml"/>'
            f'<Relationship Id="rId2" Type="{relations}/worksheet" Target="/xl/worksheets/s2.xml"/>'
            '</Relationships>',
        "xl/worksheets/sheet1.xml": f'<?xml version="1.0"?><worksheet xmlns="{main}"><sheetData>'
                                    f'{first_sheet}</sheetData></worksheet>',
        "xl/worksheets/s2.xml": f'<?xml version="1.0"?><worksheet xmlns="{main}"><sheetData>'
                                f'{second_sheet}</sheetData></worksheet>',
        "xl/sharedStrings.xml": shared_strings(strings),
    }
    out = io.BytesIO()

    class Unseekable(io.RawIOBase):
        def writable(self):
            return True

        def write(self, data):
            return out.write(data)

    with zipfile.ZipFile(Unseekable() if unseekable else out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, text in parts.items():
            archive.writestr(name, text.encode("utf-8"))
    return out.getvalue()


def long_xlsx(names):
    """An .xlsx of a title sheet and a sheet of a header and `names`, as
    shared strings in the order the cells use them."""
    rows = ['<row r="1"><c r="A1" t="s"><v>0</v></c></row>'] + [
        f'<row r="{at}"><c r="A{at}" t="s"><v>{at - 1}</v></c></row>'
        for at in range(2, len(names) + 2)]
    return xlsx('<row r="1"><c r="A1"><v>2024</v></c></row>', "".join(rows), ["Фамилия"] + names)


def checksum_at(data, name):
    """Where the zip's central directory gives an entry's checksum."""
    at = data.index(b"PK\x01\x02")
    while not data[at + 46:].startswith(name.encode()):
        at = data.index(b"PK\x01\x02", at + 4)
    return at + 16


# Records, each time the status changes, the status, the rows in the
# table (a long one's told by its aria-rowcount), whether the first of
# them is the one first shown, and whether the table's actions are hidden.
RECORD = """
var status = document.getElementById("table-status");
window.seen = [];
window.firstRow = null;
new MutationObserver(function () {
  var rows = document.querySelectorAll("#rows tr");
  window.firstRow = window.firstRow || rows[0] || null;
  window.seen.push([status.textContent, """ + page.ROW_COUNT + """, rows[0] === window.firstRow,
                    document.getElementById("table-actions").hidden]);
}).observe(status, {childList: true, characterData: true, subtree: true});
"""


def open_teacher_recording():
    """The page with its teacher's part open, its status recorded; the list
    field."""
    open_page()
    driver().find_element(By.TAG_NAME, "summary").click()
    driver().execute_script(RECORD)
    return driver().find_element(By.ID, "list")


XLSX_STRINGS = ["Фамилия", "Имя", "Щукин", "Иван", "Tulsov", "Anton"]
XLSX = xlsx('<row r="1"><c r="A1"><v>2024</v></c></row>',
            # The header, a gap of a row, a cell left empty, an inline string,
            # a number, and a shared string with two runs.
            '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>'
            '<row r="2"><c r="A2" t="s"><v>2</v></c><c r="B2" t="s"><v>3</v></c></row>'
            '<row r="4"><c r="A4" t="s"><v>4</v></c><c r="C4"><v>5</v></c></row>'
            '<row r="5"><c r="B5" t="inlineStr"><is><t>Orlova</t></is></c>'
            '<c r="C5" t="inlineStr"><is><t>Anna</t></is></c></row>'
            '<row r="6"><c r="A6"><v>17</v></c></row>',
            XLSX_STRINGS, unseekable=True)
XLSX_ROWS = [row(2, "Щукин Иван", "Shchukin", [PASSPORT], "Щукин\u00a0→ Shchukin"),
             row(4, "Tulsov", "Tulsov"), row(5, "Orlova Anna", "Orlova")]


def ods(rows_xml):
    office = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
    table = "urn:oasis:names:tc:opendocument:xmlns:table:1.0"
    text = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"
    content = (f'<?xml version="1.0" encoding="UTF-8"?><office:document-content '
               f'xmlns:office="{office}" xmlns:table="{table}" xmlns:text="{text}">'
               '<office:body><office:spreadsheet>'
               '<table:table table:name="Пусто"><table:table-row table:number-rows-repeated='
               '"1048576"><table:table-cell table:number-columns-repeated="1024"/>'
               '</table:table-row></table:table>'
               f'<table:table table:name="Группа">{rows_xml}</table:table>'
               '</office:spreadsheet></office:body></office:document-content>')
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as archive:
        archive.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet",
                         zipfile.ZIP_STORED)
        archive.writestr("content.xml", content.encode("utf-8"), zipfile.ZIP_DEFLATED)
        archive.writestr("META-INF/manifest.xml", "<manifest/>", zipfile.ZIP_DEFLATED)
    return out.getvalue()


def ods_row(*cells, repeated=1):
    made = "".join(f'<table:table-cell table:number-columns-repeated="{times}"/>' if text is None
                   else f"<table:table-cell><text:p>{text}</text:p></table:table-cell>"
                   for text, times in cells)
    return f'<table:table-row table:number-rows-repeated="{repeated}">{made}</table:table-row>'


ODS = ods(ods_row(("Список 10А", 1)) + ods_row(("Ученик", 1), ("Имя", 1)) +
          ods_row(("Щукин", 1), ("Иван", 1)) +
          ods_row((None, 3), repeated=2) +
          # An empty cell repeated before a name, spaces written as text:s.
          ods_row((None, 2), ("Tulsov<text:s/>A.A.", 1)) +
          ods_row(("Orlova", 1), (None, 16000)) +
          ods_row((None, 1024), repeated=1048000))
ODS_ROWS = [row(3, "Щукин Иван", "Shchukin", [PASSPORT], "Щукин\u00a0→ Shchukin"),
            row(6, "Tulsov A.A.", "Tulsov"), row(7, "Orlova", "Orlova")]
ODS_LEFT = left((1, "название списка"), (2, "заголовок"))

# The two a spreadsheet program saved (LibreOffice Calc, from a
# semicolon-separated list of a № column, surnames, names and a group).
SAVED_ROWS = [row(2, "Щукин Иван", "Shchukin", [PASSPORT], "Щукин\u00a0→ Shchukin"),
              row(3, "Tulsov Anton", "Tulsov"),
              row(4, "Ёлкина Мария", "Elkina", [PASSPORT], "Ёлкина\u00a0→ Elkina"),
              row(5, "O\u2019Brien Sean", "O'Brien", [TYPOGRAPHIC])]

# A register's row hidden in the workbook: left out, and said so.
HIDDEN_XLSX = xlsx('<row r="1"><c r="A1"><v>2024</v></c></row>',
                   "".join(f'<row r="{at}"{hidden}><c r="A{at}" t="s"><v>{2 * at - 2}</v></c>'
                           f'<c r="B{at}" t="s"><v>{2 * at - 1}</v></c></row>'
                           for at, hidden in ((1, ""), (2, ""), (3, ' hidden="1"'), (4, ""))),
                   ["Фамилия", "Имя", "Tulsov", "Anton", "Orlova", "Anna", "Kim", "Lee"])

SPREADSHEETS = [
    ("an .xlsx with a hidden row", "hidden.xlsx", HIDDEN_XLSX,
     [row(2, "Tulsov Anton", "Tulsov"), row(4, "Kim Lee", "Kim")],
     left((1, "заголовок"), (3, "скрытая строка"))),
    ("an .xlsx written with data descriptors, its names on the second sheet", "group.xlsx",
     XLSX, XLSX_ROWS, left((1, "заголовок"), (6, "нет фамилии"))),
    ("an .ods with repeated rows and cells, a million empty rows", "group.ods", ODS, ODS_ROWS,
     ODS_LEFT),
    ("an .xlsx saved by LibreOffice Calc", "saved.xlsx",
     (FIXTURES / "list_libreoffice.xlsx").read_bytes(), SAVED_ROWS, HEADER_LEFT),
    ("an .ods saved by LibreOffice Calc", "saved.ods",
     (FIXTURES / "list_libreoffice.ods").read_bytes(), SAVED_ROWS, HEADER_LEFT),
]


class Kinds(unittest.TestCase):
    def check(self, name, data, rows, left):
        opened(name, data)
        wait_for(lambda: text_of("table-status").startswith("Строк в\u00a0таблице"))
        found = table_rows()
        self.assertEqual([cells[:3] for cells in found],
                         [[str(line), shown_name, word] for line, shown_name, _, _, word in rows])
        for cells, (line, _, typed, marks, _) in zip(found, rows):
            with self.subTest(line=line):
                # The problems the program gives for the word the student types.
                self.assertEqual(cells[3:6], program_ranges(typed))
                for mark in marks:
                    self.assertIn(mark, cells[6])
                if not marks:
                    self.assertEqual(cells[6], "")
        self.assertEqual(text_of("left"), left)
        self.assertEqual(shown("left"), bool(left))

    def test_each_kind_of_list(self):
        for name, file_name, data, rows, left in KINDS:
            with self.subTest(name):
                self.check(file_name, data, rows, left)

    def test_a_file_with_no_text_is_empty(self):
        for name, data in [("nothing", b""), ("blank lines", b"\r\n  \n\t\n"),
                           ("a UTF-8 byte order mark alone", b"\xef\xbb\xbf"),
                           ("a UTF-16 byte order mark and blank lines",
                            b"\xff\xfe" + "\r\n \r\n".encode("utf-16-le"))]:
            with self.subTest(name):
                opened("empty.txt", data)
                self.assertEqual(text_of("table-status"), "Файл пуст.")
                self.assertFalse(shown("table"))
                self.assertFalse(shown("left"))

    def test_spreadsheets_read_in_the_page(self):
        for name, file_name, data, rows, left in SPREADSHEETS:
            with self.subTest(name):
                self.check(file_name, data, rows, left)
                # The list field holds the sheet as tab-separated text, to edit.
                lines = driver().find_element(By.ID, "list").get_property("value").split("\n")
                self.assertIn("\t", lines[rows[0][0] - 1])
                # Up to the last row with text: no empty repeats written out.
                self.assertLess(len(lines), 10)
                self.assertNotEqual(lines[-1].strip(), "")

    def test_a_long_register_shows_its_first_rows_and_never_its_total(self):
        # A register's export of 12,000 students, its title and header on
        # top and its total and signature under them: the lines that are no
        # student judged as they are read, the last ones long after the
        # first rows are shown.
        names = [f"{i};Tulsov{i};Anton" for i in range(1, 12_001)]
        text = ("Список группы ИВТ-21\r\n№;Фамилия;Имя\r\n" + "\r\n".join(names) +
                "\r\nИтого: 12000\r\nКлассный руководитель: Смирнова Т.П.\r\n")
        path = Path(page.folder, "register.csv")
        path.write_bytes(text_file(text, "cp1251"))
        open_teacher_recording()
        driver().find_element(By.ID, "file").send_keys(str(path))
        wait_for(lambda: text_of("table-status").startswith("Строк в\u00a0таблице"), 60)
        # Each status with the rows in the table as it was said.
        seen = [each[:2] for each in driver().execute_script("return window.seen")]
        reading = [each for each in seen if each[0].startswith("Читаю строку ")]
        self.assertTrue(reading, seen)
        for status, rows in reading:
            self.assertTrue(status.endswith(" из 12\u00a0004\u2026"), status)
            self.assertEqual(rows, 50, status)
        self.assertEqual(seen[-1], ["Строк в\u00a0таблице: 12\u00a0000.", 12_000])
        self.assertEqual(text_of("left"), left((1, "название списка"), (2, "заголовок"),
                                               (12_003, "итог"), (12_004, "подпись")))
        self.assertEqual(table_rows()[-1][:3], ["12002", "Tulsov12000 Anton", "Tulsov12000"])

    def test_a_long_xlsx_shows_its_first_rows_while_the_rest_is_read(self):
        # 20,000 students on the workbook's second sheet: the first rows
        # are shown while the file is still being inflated, and stay (the
        # same elements) when the rest comes in after them.
        names = [f"Tulsov{i}" for i in range(1, 20_001)]
        path = Path(page.folder, "long.xlsx")
        path.write_bytes(long_xlsx(names))
        open_teacher_recording()
        driver().find_element(By.ID, "file").send_keys(str(path))
        wait_for(lambda: text_of("table-status").startswith("Строк в\u00a0таблице"), 60)
        seen = driver().execute_script("return window.seen")
        self.assertEqual(seen[0], ["Читаю файл\u2026", 50, True, True], seen[:3])
        self.assertEqual(seen[-1], ["Строк в\u00a0таблице: 20\u00a0000. Прочитан лист «Группа»;"
                                    " остальные листы файла пропущены.", 20_000, True, False])
        self.assertTrue(driver().execute_script(
            "return document.querySelector('#rows tr') === window.firstRow"))
        self.assertEqual(driver().find_element(By.ID, "list").get_property("value"),
                         "Фамилия\n" + "\n".join(names))
        self.assertEqual(table_rows()[-1][:3], ["20001", "Tulsov20000", "Tulsov20000"])

    def test_a_long_xlsx_refused_after_its_first_rows_leaves_the_list_as_it_was(self):
        # Its sheet's checksum, which only the sheet's end shows, is wrong.
        data = bytearray(long_xlsx([f"Tulsov{i}" for i in range(1, 20_001)]))
        data[checksum_at(data, "xl/worksheets/s2.xml")] ^= 1
        path = Path(page.folder, "damaged.xlsx")
        path.write_bytes(bytes(data))
        area = open_teacher_recording()
        set_value(area, "Orlova")
        wait_for(lambda: text_of("table-status").startswith("Строк в\u00a0таблице"))
        driver().find_element(By.ID, "file").send_keys(str(path))
        wait_for(lambda: text_of("table-status").startswith("Похоже, файл повреждён"), 60)
        seen = driver().execute_script("return window.seen")
        self.assertIn(["Читаю файл\u2026", 50], [each[:2] for each in seen])
        self.assertEqual(area.get_property("value"), "Orlova")
        self.assertEqual([cells[:3] for cells in table_rows()], [["1", "Orlova", "Orlova"]])
        self.assertFalse(driver().execute_script(
            "return document.getElementById('table-status').hasAttribute('aria-busy')"))

    def test_the_same_file_opened_again_after_an_edit_is_read_again(self):
        path = Path(page.folder, "group.txt")
        path.write_bytes(b"Tulsov\n")
        open_page()
        driver().find_element(By.TAG_NAME, "summary").click()
        driver().find_element(By.ID, "file").send_keys(str(path))
        wait_for(lambda: text_of("table-status").startswith("Строк в\u00a0таблице"))
        path.write_bytes(b"Tulsov\nOrlova\n")
        driver().find_element(By.ID, "file").send_keys(str(path))
        wait_for(lambda: len(table_rows()) == 2)
        self.assertEqual([cells[2] for cells in table_rows()], ["Tulsov", "Orlova"])


if __name__ == "__main__":
    page.main()
