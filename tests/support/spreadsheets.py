"""The spreadsheets the page's hostile suite (tests/page/page_hostile.py) and its
benchmark (bench/page.py) open: .xlsx and .ods files built here, and the
hostile ones, which no spreadsheet program writes and which are made to
take the page's time and memory. Each hostile file is (what it is, its
file name, its bytes, what the page must give: "too large", "damaged", or
the words of its table's rows)."""

import io
import zipfile
from xml.sax.saxutils import escape

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELATIONS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PACKAGE = "http://schemas.openxmlformats.org/package/2006/relationships"
OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
TABLE = "urn:oasis:names:tc:opendocument:xmlns:table:1.0"
TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"


def archive(parts, stored=()):
    """A zip of the parts (name: text or bytes), deflated but for those
    named in `stored`."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as written:
        for name, data in parts.items():
            data = data.encode("utf-8") if isinstance(data, str) else data
            written.writestr(name, data, zipfile.ZIP_STORED if name in stored else None)
    return out.getvalue()


def xlsx(sheets, strings=(), more=None):
    """An .xlsx of sheets, each (name, its sheetData's XML, or None to name
    the first sheet's part again), with the shared strings given."""
    parts = {
        "[Content_Types].xml": "<Types/>",
        "xl/workbook.xml": f'<workbook xmlns="{MAIN}" xmlns:r="{RELATIONS}"><sheets>' + "".join(
            f'<sheet name="{escape(name)}" sheetId="{at + 1}" r:id="rId{at + 1}"/>'
            for at, (name, _) in enumerate(sheets)) + "</sheets></workbook>",
        "xl/_rels/workbook.xml.rels": f'<Relationships xmlns="{PACKAGE}">' + "".join(
            f'<Relationship Id="rId{at + 1}" Type="{RELATIONS}/worksheet" '
            f'Target="worksheets/sheet{1 if rows is None else at + 1}.xml"/>'
            for at, (_, rows) in enumerate(sheets)) + "</Relationships>",
    }
    for at, (_, rows) in enumerate(sheets):
        if rows is not None:
            parts[f"xl/worksheets/sheet{at + 1}.xml"] = (
                f'<worksheet xmlns="{MAIN}"><sheetData>{rows}</sheetData></worksheet>')
    if strings:
        parts["xl/sharedStrings.xml"] = f'<sst xmlns="{MAIN}">' + "".join(
            f"<si><t>{escape(text)}</t></si>" for text in strings) + "</sst>"
    parts.update(more or {})
    return archive(parts)


def inline_row(number, cells):
    """An .xlsx row of inline strings, by column."""
    return f'<row r="{number}">' + "".join(
        f'<c r="{column}{number}" t="inlineStr"><is><t>{escape(text)}</t></is></c>'
        for column, text in cells.items()) + "</row>"


def ods(tables, content=None):
    """An .ods of tables' XML (Calc's prefixes), or of a content.xml given."""
    content = content or (
        f'<?xml version="1.0" encoding="UTF-8"?><office:document-content xmlns:office="{OFFICE}" '
        f'xmlns:table="{TABLE}" xmlns:text="{TEXT}"><office:body><office:spreadsheet>{tables}'
        "</office:spreadsheet></office:body></office:document-content>")
    return archive({"mimetype": "application/vnd.oasis.opendocument.spreadsheet",
                    "content.xml": content, "META-INF/manifest.xml": "<manifest/>"},
                   stored=("mimetype",))


def ods_row(*cells, repeated=1):
    """An .ods row of (text or None for empty, repeats) cells."""
    made = "".join(f'<table:table-cell table:number-columns-repeated="{times}"/>' if text is None
                   else f'<table:table-cell table:number-columns-repeated="{times}">'
                   f"<text:p>{text}</text:p></table:table-cell>" for text, times in cells)
    return f'<table:table-row table:number-rows-repeated="{repeated}">{made}</table:table-row>'


def group_xlsx(names):
    """A group's list as Excel saves it: a header, then surname, initials
    and group in shared strings and numbers."""
    strings = ["Фамилия", "Имя", "Группа"]
    rows = ['<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>'
            '<c r="C1" t="s"><v>2</v></c></row>']
    for number, entry in enumerate(names, 2):
        surname, initials = entry.split(" ")
        strings += [surname, initials]
        rows.append(f'<row r="{number}"><c r="A{number}" t="s"><v>{len(strings) - 2}</v></c>'
                    f'<c r="B{number}" t="s"><v>{len(strings) - 1}</v></c>'
                    f'<c r="C{number}"><v>{number % 4 + 1}</v></c></row>')
    return xlsx([("Группа", "".join(rows))], strings)


TULSOV = inline_row(1, {"A": "Tulsov"})


def with_sizes(data, name, **sizes):
    """The zip with an entry's sizes in the central directory changed:
    compressed, size."""
    data = bytearray(data)
    entry = data.find(b"PK\x01\x02")
    while entry >= 0:
        length = int.from_bytes(data[entry + 28:entry + 30], "little")
        if data[entry + 46:entry + 46 + length] == name.encode():
            break
        entry = data.find(b"PK\x01\x02", entry + 4)
    for field, offset in (("compressed", 20), ("size", 24)):
        if field in sizes:
            data[entry + offset:entry + offset + 4] = sizes[field].to_bytes(4, "little")
    return bytes(data)


# The hostile files' names, in their order.
HOSTILE = ("xfd.xlsx", "wide.ods", "spaces.ods", "named.xlsx", "empty.xlsx", "entries.xlsx",
           "attribute.xlsx", "nested.xlsx", "prefixes.xlsx", "malformed.xlsx", "laughs.xlsx", "external.xlsx",
           "short.xlsx", "compressed.xlsx", "past.xlsx", "beyond.ods", "beyond.xlsx",
           "inflating.ods")


def hostile():
    """Every hostile file (some are tens of megabytes inflated)."""
    xfd = "".join(f'<row r="{n}"><c r="XFD{n}" t="inlineStr"><is><t>x</t></is></c></row>'
                  for n in range(1, 20001))
    wide = ('<table:table table:name="T">'
            + ods_row(("x", 16384), repeated=1000) + "</table:table>")
    spaces = ('<table:table table:name="T"><table:table-row><table:table-cell><text:p>Tulsov'
              + '<text:s text:c="32767"/>' * 20000
              + "</text:p></table:table-cell></table:table-row></table:table>")
    sheet = (f'<?xml version="1.0"?><worksheet xmlns="{MAIN}"><sheetData>{{}}'
             "</sheetData></worksheet>")
    laughs = ('<!DOCTYPE worksheet [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">'
              '<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;">]>')
    external = '<!DOCTYPE worksheet [<!ENTITY e SYSTEM "file:///etc/passwd">]>'

    def own_sheet(text):
        return xlsx([("Лист1", "")], more={"xl/worksheets/sheet1.xml": text})

    old_ods = ods('<table:table table:name="Группа">'
                  + ods_row(("Tulsov", 1)) + ods_row((None, 10 ** 9), ("Ivanov", 1))
                  + ods_row(('Petrov<text:s text:c="1000000000"/>P.', 1))
                  + ods_row((None, 1), repeated=10 ** 9) + ods_row(("Orlova", 1)) + "</table:table>")
    old_xlsx = xlsx([("Лист1", '<row r="1"><c r="A1" t="inlineStr"><is><t>Tulsov</t></is></c></row>'
                     '<row r="2"><c r="ZZZZZZZZ2" t="inlineStr"><is><t>Ivanov</t></is></c></row>'
                     '<row r="1000000000"><c r="A1000000000" t="inlineStr"><is><t>Orlova</t>'
                     "</is></c></row>")])
    inflating = archive({"mimetype": "application/vnd.oasis.opendocument.spreadsheet",
                         "content.xml": b" " * (80 * 1024 * 1024)})
    past_end = bytearray(xlsx([("Лист1", TULSOV)]))
    entry = past_end.rfind(b"PK\x01\x02")
    past_end[entry + 42:entry + 46] = (len(past_end) + 1000).to_bytes(4, "little")
    sound = xlsx([("Лист1", TULSOV + inline_row(2, {"A": "Orlova"}))])
    files = [
        ("one cell at column XFD on each of 20,000 rows", "xfd.xlsx", xlsx([("Лист1", xfd)]),
         "too large"),
        ("an .ods row of 16,384 columns repeated a thousand times", "wide.ods", ods(wide),
         "too large"),
        ("a cell of 20,000 runs of 32,767 spaces", "spaces.ods", ods(spaces), ["Tulsov"]),
        ("one 60 MB sheet named by 40 sheet entries", "named.xlsx",
         xlsx([("Лист1", TULSOV + "<row/>" * (10 * 1024 * 1024))] + [(f"Лист{n}", None)
                                                                     for n in range(2, 41)]),
         "too large"),
        ("63 MB of empty rows", "empty.xlsx",
         xlsx([("Лист1", TULSOV + "<row/>" * (11 * 1024 * 1024))]), "too large"),
        ("60,000 zip entries", "entries.xlsx",
         xlsx([(f"Лист{n}", TULSOV) for n in range(60000)]), "too large"),
        ("a 12 MB attribute", "attribute.xlsx",
         xlsx([("Лист1", f'<row r="1" spans="{"1" * (12 * 1024 * 1024)}">'
                         '<c r="A1" t="inlineStr"><is><t>Tulsov</t></is></c></row>')]), ["Tulsov"]),
        ("nesting 100,000 deep", "nested.xlsx",
         xlsx([("Лист1", "<x>" * 100000 + TULSOV + "</x>" * 100000)]), ["Tulsov"]),
        # Each level binds a prefix of its own: a lookup that walked every
        # binding in scope would take the square of the depth.
        ("nesting 40,000 deep, a namespace declared at each level", "prefixes.xlsx",
         xlsx([("Лист1", "".join(f'<x xmlns:p{n}="urn:{n}">' for n in range(40000)) + TULSOV +
                "</x>" * 40000)]), ["Tulsov"]),
        ("malformed XML", "malformed.xlsx",
         xlsx([("Лист1", '<row><c t="inlineStr"><is><t>Tulsov</t></is></row>')]), "damaged"),
        ("entity expansion", "laughs.xlsx",
         own_sheet(laughs + sheet.format(inline_row(1, {"A": "&d;"}).replace("&amp;", "&"))),
         "damaged"),
        ("an external entity", "external.xlsx",
         own_sheet(external + sheet.format(inline_row(1, {"A": "&e;"}).replace("&amp;", "&"))),
         "damaged"),
        ("a short size in the central directory", "short.xlsx",
         with_sizes(sound, "xl/worksheets/sheet1.xml", size=10), "damaged"),
        ("a wrong compressed size in the central directory", "compressed.xlsx",
         with_sizes(sound, "xl/worksheets/sheet1.xml", compressed=20), "damaged"),
        ("a local header past the end", "past.xlsx", bytes(past_end), "damaged"),
        ("repeats and places beyond the largest sheet (.ods)", "beyond.ods", old_ods,
         ["Tulsov", "Petrov"]),
        ("places beyond the largest sheet (.xlsx)", "beyond.xlsx", old_xlsx, ["Tulsov"]),
        ("content that inflates past any list", "inflating.ods", inflating, "too large"),
    ]
    assert tuple(file_name for _, file_name, _, _ in files) == HOSTILE
    return files
