"""The page's figures, in each engine (headless Chromium, WebKitGTK and
headless Firefox): its size, the time from opening it to its first report,
and the time to a teacher's table of 1,000 lines, pasted and opened as an
.xlsx file, each the median of several runs.

The first report: each load is opened from disk in the same browser; as
soon as the page's document is read, "abc" is put in the field and the form
sent, as by a student who presses Enter at once, and the time is taken when
the report is in the page (performance.now(), counted from the start of the
navigation). The script that does it runs first in a copy of the page, let
in by its hash, so that both browsers are timed alike.

The table: a list of 1,000 surnames with initials is put into the
teacher's text area at once, as a paste; the times are from the page's
handling of it (the input event, after the text area has laid out its text)
to the table shown, its first rows laid out, and to the last of its rows
laid out (the rest come in batches, each a task of its own). The .xlsx: the
same 1,000 names in a spreadsheet of a header and surname, name and group
columns, opened through the file field; the time is from the field's change
to the table's first rows laid out.

The readers: a list of 10,000 names with a header and a name and a group
column, pasted as above (tab-separated, as copied from the sheet) and as a
10,000-row .xlsx opened through the file field, each timed to its whole
table laid out; and each hostile file of tests/spreadsheets.py, timed from the file
field's change to the page's sentence or its whole table, while the
benchmark asks the page for its state every 50 ms and takes the longest
that call took (a task of the page's that holds it up shows there).

Each figure is one line of `line()`'s form, the form web/README.md shows
(tests/documents.py holds it to it).

    /usr/bin/python3 bench/page.py build-web/assign.html [chromium|webkit|firefox ...]

Needs what tests/web_page.py needs."""

import io
import os
import statistics
import sys
import tempfile
import zipfile
from pathlib import Path
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))

import spreadsheets  # noqa: E402

LOADS = 25
TABLES = 15
FILES = 7

# The figures, each with its goal; {} is the browser's name.
FIGURES = {
    "page size (bytes)": "at most 250 KB (256,000 bytes)",
    "page size (KiB)": "",
    "{}: opening to first report (ms)": "",
    "{}: the same, first load (ms)": "",
    "{}: a 1,000-line table shown (ms)": "no more than the first report",
    "{}: the same, first table (ms)": "",
    "{}: all its rows laid out (ms)": "",
    "{}: a 1,000-row .xlsx shown (ms)": "",
}
# The readers' figures: a long list read whole from an .xlsx against the
# same list pasted, and each hostile file's time to its answer.
READS = 7
LONG_PASTED = "{}: 10,000 lines pasted, all rows (ms)"
LONG_XLSX = "{}: a 10,000-row .xlsx, all rows (ms)"
HOSTILE = "{{}}: hostile {} (ms)"
LONGEST_CALL = "{}: hostile files, longest call (ms)"
FIGURES.update({LONG_PASTED: "", LONG_XLSX: "within 1.5 times the list pasted"})
FIGURES.update({HOSTILE.format(name): "within 3 s" for name in spreadsheets.HOSTILE})
FIGURES[LONGEST_CALL] = "within 1 s"
NAMES = ["chromium", "webkit", "firefox"]


def line(figure, value, note=""):
    """One figure's line: its name, its value, and its spread or goal."""
    return f"{figure:44} {value:>8}   {note}".rstrip()

ASK_AT_ONCE = """
document.addEventListener("DOMContentLoaded", function () {
  var report = document.getElementById("report");
  new MutationObserver(function (changes, observer) {
    if (report.textContent) {
      window.firstReport = performance.now();
      observer.disconnect();
    }
  }).observe(report, {childList: true, characterData: true, subtree: true});
  document.getElementById("surname").value = "abc";
  document.getElementById("form").requestSubmit();
});
"""

TABLE_OF = """
var done = arguments[arguments.length - 1];
var list = document.getElementById("list");
var status = document.getElementById("table-status");
list.value = "";
list.dispatchEvent(new Event("input"));
list.value = arguments[0];
// The text area's own layout of the pasted text (its scroll height asks for
// it) is the browser's, the same on any page, and not the table's: it is
// done before the clock starts, with the last table gone.
document.getElementById("teacher").getBoundingClientRect();
list.scrollHeight;
var start = performance.now();
list.dispatchEvent(new Event("input"));
document.getElementById("table").getBoundingClientRect();
var shown = performance.now() - start;
new MutationObserver(function (changes, observer) {
  if (status.textContent.indexOf("Строк") === 0) {
    observer.disconnect();
    document.getElementById("table").getBoundingClientRect();
    done([shown, performance.now() - start, document.querySelectorAll("#rows tr").length]);
  }
}).observe(status, {childList: true, characterData: true, subtree: true});
"""

GROUP = "\r\n".join(f"{chr(ord('A') + i % 26)}{'ovaeinskij'[:3 + i % 7]}{i} {chr(65 + i % 20)}.{chr(66 + i % 17)}."
                    for i in range(1000)) + "\r\n"


def spreadsheet():
    """The 1,000 names as an .xlsx: a header, then surname, name, group."""
    strings = ["Фамилия", "Имя", "Группа"]
    rows = ['<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>'
            '<c r="C1" t="s"><v>2</v></c></row>']
    for number, entry in enumerate(GROUP.split("\r\n")[:-1], 2):
        surname, initials = entry.split(" ")
        strings += [surname, initials]
        rows.append(f'<row r="{number}"><c r="A{number}" t="s"><v>{len(strings) - 2}</v></c>'
                    f'<c r="B{number}" t="s"><v>{len(strings) - 1}</v></c>'
                    f'<c r="C{number}"><v>{number % 4 + 1}</v></c></row>')
    main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    relations = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    package = "http://schemas.openxmlformats.org/package/2006/relationships"
    parts = {
        "xl/workbook.xml": f'<workbook xmlns="{main}" xmlns:r="{relations}"><sheets>'
                           '<sheet name="Группа" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels":
            f'<Relationships xmlns="{package}"><Relationship Id="rId1" '
            f'Type="{relations}/worksheet" Target="worksheets/sheet1.xml"/></Relationships>',
        "xl/worksheets/sheet1.xml": f'<worksheet xmlns="{main}"><sheetData>{"".join(rows)}'
                                    '</sheetData></worksheet>',
        "xl/sharedStrings.xml": f'<sst xmlns="{main}">' + "".join(
            f"<si><t>{escape(text)}</t></si>" for text in strings) + "</sst>",
    }
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, text in parts.items():
            archive.writestr(name, text.encode("utf-8"))
    return out.getvalue()


OPENED = """
var file = document.getElementById("file");
var rows = document.getElementById("rows");
window.opened = null;
file.addEventListener("change", function () {
  var start = performance.now();
  new MutationObserver(function (changes, observer) {
    if (rows.firstChild) {
      observer.disconnect();
      document.getElementById("table").getBoundingClientRect();
      window.opened = [performance.now() - start, rows.querySelectorAll("tr").length];
    }
  }).observe(rows, {childList: true});
}, {once: true});
rows.textContent = "";
"""


def xlsx_ms(driver, path):
    """The time from choosing the file to the table's first rows laid out."""
    from selenium.webdriver.support.ui import WebDriverWait

    driver.get(Path(path).parent.joinpath("page.html").as_uri())
    driver.execute_script(OPENED)
    driver.find_element("id", "file").send_keys(str(path))
    shown, rows = WebDriverWait(driver, 30).until(
        lambda d: d.execute_script("return window.opened"))
    assert rows >= 50, rows
    return shown


def first_report_ms(driver, url):
    from selenium.webdriver.support.ui import WebDriverWait

    driver.get(url)
    return WebDriverWait(driver, 10).until(
        lambda d: d.execute_script("return window.firstReport"))


def table_ms(driver):
    """The times from the paste to the table shown (its first rows laid
    out) and to the whole table laid out."""
    shown, whole, rows = driver.execute_async_script(TABLE_OF, GROUP)
    assert rows == 1000, rows
    return shown, whole


def spread(times):
    return f"median of {len(times)} ({min(times):.1f} to {max(times):.1f})"


def measure(name, page, folder):
    from selenium.webdriver.support.ui import WebDriverWait

    from browser import browser, with_script_first

    timed = Path(folder, "timed.html")
    timed.write_text(with_script_first(page.read_text(encoding="utf-8"), ASK_AT_ONCE),
                     encoding="utf-8")
    Path(folder, "page.html").write_bytes(page.read_bytes())
    sheet = Path(folder, "group.xlsx")
    sheet.write_bytes(spreadsheet())
    with browser(name) as driver:
        first = first_report_ms(driver, timed.as_uri())
        loads = [first_report_ms(driver, timed.as_uri()) for _ in range(LOADS)]
        driver.get(page.as_uri())
        WebDriverWait(driver, 10).until(lambda d: d.execute_script(
            "return document.getElementById('rows') !== null"))
        first_table = table_ms(driver)
        tables = [table_ms(driver) for _ in range(TABLES)]
        files = [xlsx_ms(driver, sheet) for _ in range(FILES)]
    shown = [time for time, _ in tables]
    whole = [time for _, time in tables]
    figures = list(FIGURES)
    for figure, value, note in [
            (figures[2], statistics.median(loads), spread(loads)),
            (figures[3], first, ""),
            (figures[4], statistics.median(shown), f"{spread(shown)}; {FIGURES[figures[4]]}"),
            (figures[5], first_table[0], ""),
            (figures[6], statistics.median(whole), spread(whole)),
            (figures[7], statistics.median(files), spread(files))]:
        print(line(figure.format(name), f"{value:.1f}", note))


WHOLE_FROM_FILE = """
var file = document.getElementById("file");
var status = document.getElementById("table-status");
window.answered = null;
file.addEventListener("change", function () {
  var start = performance.now();
  new MutationObserver(function (changes, observer) {
    if (status.textContent) {
      observer.disconnect();
      document.getElementById("table").getBoundingClientRect();
      window.answered = [performance.now() - start, status.textContent,
                         document.querySelectorAll("#rows tr").length];
    }
  }).observe(status, {childList: true, characterData: true, subtree: true});
}, {once: true});
status.textContent = "";
"""

LONG_GROUP = [f"{chr(ord('A') + i % 26)}{'ovaeinskij'[:3 + i % 7]}{i} {chr(65 + i % 20)}."
              f"{chr(66 + i % 17)}." for i in range(10000)]


def answer_ms(driver, path):
    """The time from choosing the file to the page's answer: its sentence,
    or its whole table laid out; with the answer, the rows shown and the
    longest a script call took while the page read it."""
    import time

    driver.get(Path(path).parent.joinpath("page.html").as_uri())
    driver.find_element("tag name", "summary").click()
    driver.execute_script(WHOLE_FROM_FILE)
    driver.find_element("id", "file").send_keys(str(path))
    longest = 0
    for _ in range(600):
        asked = time.monotonic()
        answered = driver.execute_script("return window.answered")
        longest = max(longest, time.monotonic() - asked)
        if answered:
            return answered[0], answered[1], answered[2], longest * 1000
        time.sleep(0.05)
    raise RuntimeError(f"no answer to {path}")


def pasted_whole_ms(driver, text, rows):
    """The time from a paste to the whole table laid out."""
    _, whole, shown = driver.execute_async_script(TABLE_OF, text)
    assert shown == rows, shown
    return whole


def measure_reading(name, page, folder):
    """The readers' figures in one engine: the 10,000-row list pasted and
    as an .xlsx, each read whole, and each hostile file's answer."""
    from selenium.webdriver.support.ui import WebDriverWait

    from browser import browser

    Path(folder, "page.html").write_bytes(page.read_bytes())
    sheet = Path(folder, "long.xlsx")
    sheet.write_bytes(spreadsheets.group_xlsx(LONG_GROUP))
    hostile = []
    for _, file_name, data, _ in spreadsheets.hostile():
        Path(folder, file_name).write_bytes(data)
        hostile.append(Path(folder, file_name))
    with browser(name) as driver:
        # The same rows as the sheet's, copied from it: tab-separated.
        text = "\n".join(["Фамилия\tИмя\tГруппа"] + [
            entry.replace(" ", "\t") + f"\t{number % 4 + 1}"
            for number, entry in enumerate(LONG_GROUP, 2)])
        # Each paste and each file in turn, so that a load on the machine
        # falls on both alike.
        pasted, files = [], []
        for _ in range(READS):
            driver.get(page.as_uri())
            WebDriverWait(driver, 10).until(lambda d: d.execute_script(
                "return document.getElementById('rows') !== null"))
            # Pasted into the teacher's part open, as the file is opened
            # from it: its table is laid out in both.
            driver.find_element("tag name", "summary").click()
            pasted.append(pasted_whole_ms(driver, text, 10000))
            time_ms, status, rows, _ = answer_ms(driver, sheet)
            assert rows == 10000 and status.startswith("Строк"), status
            files.append(time_ms)
        answers = [[answer_ms(driver, path) for _ in range(3)] for path in hostile]
    ratio = statistics.median(files) / statistics.median(pasted)
    lines = [(LONG_PASTED, statistics.median(pasted), spread(pasted)),
             (LONG_XLSX, statistics.median(files),
              f"{spread(files)}; {FIGURES[LONG_XLSX]}: {ratio:.2f}")]
    for file_name, runs in zip(spreadsheets.HOSTILE, answers):
        times = [run[0] for run in runs]
        figure = HOSTILE.format(file_name)
        lines.append((figure, statistics.median(times), f"{spread(times)}; {FIGURES[figure]}"))
    longest = max(run[3] for runs in answers for run in runs)
    lines.append((LONGEST_CALL, longest, FIGURES[LONGEST_CALL]))
    for figure, value, note in lines:
        print(line(figure.format(name), f"{value:.1f}", note))


def main(page, names):
    page = Path(page).resolve()
    from browser import NEEDS

    size = page.stat().st_size
    print(line("figure", "value", "goal"))
    print(line("page size (bytes)", str(size), FIGURES["page size (bytes)"]))
    print(line("page size (KiB)", f"{size / 1024:.1f}"))
    with tempfile.TemporaryDirectory(prefix="assign-bench-") as folder:
        for name in names:
            missing = [path for path in NEEDS[name] if not os.access(path, os.X_OK)]
            if missing:
                print(f"{name}: left out, {missing[0]} is not installed")
                continue
            measure(name, page, folder)
            measure_reading(name, page, folder)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "build-web/assign.html",
         sys.argv[2:] or NAMES)
