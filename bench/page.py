"""The page's figures, in each engine (headless Chromium, WebKitGTK and
headless Firefox), beside its floor's: its size, the time from opening it
to its first report, and the time to a teacher's table of 1,000 lines,
pasted and opened as an .xlsx file, each the median of several runs.

The floor is the page as it would be with nothing of its own to start: the
built page's HTML and style, its module and script replaced by a few lines
of plain JavaScript (FLOOR) that compute the same numbers for a Latin word
and fill the same report and table in one task. The page's figures are
given as ratios to the floor's, both measured in one run, their loads taken
in turn.

The first report: each load is opened from disk in the same browser; as
soon as the page's document is read, "abc" is put in the field and the form
sent, as by a student who presses Enter at once, and the time is taken when
the report is in the page (performance.now(), counted from the start of the
navigation). The script that does it runs first in a copy of the page, let
in by its hash, so that both browsers are timed alike. In Chromium it is
measured once more with the CPU slowed six times (DevTools' throttling), as
on a cheap phone.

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
table laid out; and each hostile file of tests/support/spreadsheets.py, timed from the file
field's change to the page's sentence or its whole table, while the
benchmark asks the page for its state every 50 ms and takes the longest
that call took (a task of the page's that holds it up shows there).

Firefox's clock is as fine as the others' (its profile turns off the
rounding of performance.now() to a whole millisecond; tests/support/bidi.py).

Each figure is one line of `line()`'s form, in the order figures() gives,
the form web/README.md shows (tests/docs/documents.py holds it to it). With
--parts it prints instead, for the first report in each engine, where the
page's time goes: the script's run, the module's decoding from base64 and
its compiling and instantiating, against the floor's script. With --first
it prints only the first report's figures (in Chromium at 6× CPU too), a
minute's run in place of ten.

    /usr/bin/python3 bench/page.py build-web/assign.html [--parts | --first] [chromium|webkit|firefox ...]

Needs what tests/page/web_page.py needs."""

import base64
import hashlib
import io
import os
import re
import statistics
import sys
import tempfile
import zipfile
from pathlib import Path
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests",
                                "support"))

import spreadsheets  # noqa: E402

LOADS = 25
TABLES = 15
FILES = 7

# The readers' figures: a long list read whole from an .xlsx against the
# same list pasted, and each hostile file's time to its answer.
READS = 7
LONG_PASTED = "{}: 10,000 lines pasted, all rows (ms)"
LONG_XLSX = "{}: a 10,000-row .xlsx, all rows (ms)"
HOSTILE = "{{}}: hostile {} (ms)"
LONGEST_CALL = "{}: hostile files, longest call (ms)"
READER_FIGURES = dict([(LONG_PASTED, ""), (LONG_XLSX, "within 1.5 times the list pasted")] +
                      [(HOSTILE.format(name), "within 3 s") for name in spreadsheets.HOSTILE] +
                      [(LONGEST_CALL, "within 1 s")])
NAMES = ["chromium", "webkit", "firefox"]
THROTTLED = "chromium 6× CPU"

# The figures of each engine, {} its name, each with its goal.
ENGINE_FIGURES = [
    ("{}: first report (ms)", ""),
    ("{}: floor's first report (ms)", ""),
    ("{}: first report / floor", "at most {}"),
    ("{}: the same, first load (ms)", ""),
    ("{}: a 1,000-line table shown (ms)", "no more than the first report"),
    ("{}: the same, first table (ms)", ""),
    ("{}: all its rows laid out (ms)", ""),
    ("{}: a 1,000-row .xlsx shown (ms)", ""),
]
# The table's figures of each engine, after its first report's (see
# measure_table).
TABLE_FIGURES = [
    ("{}: first 50 of 1,000 lines (ms)", ""),
    ("{}: floor's 1,000-line table (ms)", ""),
    ("{}: first 50 of 1,000 lines / floor", ""),
    ("{}: first 50 of 100,000 lines (ms)", ""),
    ("{}: first 50: 100,000 / 1,000 lines", "at most 1.50"),
    ("{}: all of 10,000 lines (ms)", ""),
    ("{}: floor's 10,000-line table (ms)", ""),
    ("{}: all of 10,000 lines / floor", "at most 1.20"),
    ("{}: first 50 of a 1,000-row .xlsx (ms)", ""),
    ("{}: first 50 of 100,000-row .xlsx (ms)", ""),
    ("{}: first 50: .xlsx 100,000 / 1,000", "at most 3.00"),
]
# The first report's ratio to the floor's: its goal in each engine.
RATIO_GOALS = {"chromium": "1.20", THROTTLED: "1.20", "webkit": "2.00", "firefox": "1.20"}


def figures():
    """Every figure in the order printed, with its goal: the sizes, then each
    engine's, Chromium's at 6× CPU after its own (the first report's only)."""
    shown = [("page size (bytes)", "at most 64 KiB (65,536 bytes)"), ("page size (KiB)", ""),
             ("floor's size (bytes)", ""), ("page size / floor", "")]
    for name in NAMES:
        for engine in [name, THROTTLED] if name == "chromium" else [name]:
            chosen = ENGINE_FIGURES if engine == name else ENGINE_FIGURES[:3]
            shown += [(figure.format(engine), goal.format(RATIO_GOALS[engine]))
                      for figure, goal in chosen]
        shown += [(figure.format(name), goal) for figure, goal in READER_FIGURES.items()]
        shown += [(figure.format(name), goal) for figure, goal in TABLE_FIGURES]
        shown += [(figure.format(name), goal.format(**REGISTER_GOALS[name]))
                  for figure, goal in REGISTER_FIGURES]
    return shown


# The floor's script: the same numbers (for a Latin word, whose characters
# are its bytes) and the same report and table, in one task each: for a
# list of distinct Latin names, as the benchmark's are, the same cells, the
# marks of rows with the same problems among them, and the same elements.
FLOOR = r"""
const byId = (id) => document.getElementById(id);
const firstWord = (text) => (/[^\t\n\v\f\r ]+/.exec(text) || [""])[0].slice(0, 51);
const ranges = (word) => [[1, 87, 77, 10], [2, 127, 118, 10], [4, 101, 97, 5]].map(([section, modulus, threshold, count]) => {
  const sum = [...word].reduce((total, letter) => total + (letter.charCodeAt(0) & 255), 0) % modulus;
  const first = sum > threshold ? sum - threshold : sum;
  return { section, count, first, last: first + count - 1 };
});
const cell = (row, text, at) => { row.appendChild(document.createElement(at === 1 ? "th" : "td")).textContent = text; };
byId("form").addEventListener("submit", (event) => {
  event.preventDefault();
  const word = firstWord(byId("surname").value);
  const lines = ranges(word).map((r, at) => ` из ${r.section}-го раздела ${r.count} задач с номерами: ${r.first},${r.first + 1},...,${r.last}${at < 2 ? ";" : "."}`);
  byId("word").textContent = word;
  byId("for").hidden = false;
  byId("report").replaceChildren(...["", "  Вам необходимо решить: ", ...lines, ""].map((line) => Object.assign(document.createElement("span"), { textContent: line + "\n" })));
});
byId("list").addEventListener("input", () => {
  const rows = document.createDocumentFragment();
  const lines = byId("list").value.split(/\r\n|\r|\n/).filter(firstWord);
  const problems = lines.map((line) => ranges(firstWord(line)).map((r) => r.first + "–" + r.last));
  const alike = new Map();
  problems.forEach((found, at) => alike.set(found.join(), [...(alike.get(found.join()) || []), at + 1].slice(0, 2)));
  lines.forEach((line, at) => {
    const row = rows.appendChild(document.createElement("tr"));
    const [first, second] = alike.get(problems[at].join());
    const same = second ? "те же задачи, что и\u00a0в\u00a0строке " + (first === at + 1 ? second : first) : "";
    [at + 1, line, firstWord(line), ...problems[at], same].forEach((text, at) => cell(row, text, at));
    row.cells[1].scope = "row";
    row.className = same ? "marked" : "";
  });
  byId("rows").replaceChildren(rows);
  byId("table-box").hidden = byId("table").hidden = false;
  byId("table-status").textContent = "Строк в таблице: " + lines.length + ".";
});
""".strip()


def floor_page(html):
    """The floor made from the built page: its data blocks (the module and
    the teacher's part) emptied, its own script replaced by FLOOR, and its
    policy letting in FLOOR alone."""
    html = re.sub(r'(<script type="[^"]*" id="[^"]*">).*?(</script>)', r"\1\2", html,
                  flags=re.S)
    own = re.findall(r"<script>(.*?)</script>", html, re.S)[-1]
    html = html.replace(f"<script>{own}</script>", f"<script>{FLOOR}</script>")
    digest = base64.b64encode(hashlib.sha256(FLOOR.encode()).digest()).decode()
    return re.sub(r"script-src [^;]*;", f"script-src 'sha256-{digest}';", html, count=1)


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

# The rows of a table, as a screen reader is told them: a long one's
# aria-rowcount, for only the rows near the view are in its document; a
# short one's rows (the floor's are always all there).
ROW_COUNT = """(document.getElementById("table").hasAttribute("aria-rowcount")
  ? document.getElementById("table").getAttribute("aria-rowcount") - 1
  : document.querySelectorAll("#rows tr").length)"""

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
    done([shown, performance.now() - start, """ + ROW_COUNT + """]);
  }
}).observe(status, {childList: true, characterData: true, subtree: true});
"""

def group(count):
    """A list of `count` surnames with initials, a line each."""
    return "\r\n".join(f"{chr(ord('A') + i % 26)}{'ovaeinskij'[:3 + i % 7]}{i} "
                       f"{chr(65 + i % 20)}.{chr(66 + i % 17)}." for i in range(count)) + "\r\n"


GROUP = group(1000)


def spreadsheet(names=GROUP):
    """The names as an .xlsx: a header, then surname, name, group."""
    strings = ["Фамилия", "Имя", "Группа"]
    rows = ['<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>'
            '<c r="C1" t="s"><v>2</v></c></row>']
    for number, entry in enumerate(names.split("\r\n")[:-1], 2):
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


# Where the first report's time goes, recorded by a script run first: the
# decoding of the module's base64 (atob or Uint8Array.fromBase64), its
# compiling and instantiating (at once, or by WebAssembly.instantiate to
# its promise kept), and the page's own script, from the end of this one to
# the document read (the data block between is text, parsed, not run),
# the decoding and a compiling at once included.
PARTS = """
window.parts = {base64: 0, compile: 0};
function timed(name, run) {
  return function () {
    var start = performance.now();
    var result = run.apply(this, arguments);
    window.parts[name] += performance.now() - start;
    return result;
  };
}
window.atob = timed("base64", window.atob);
if (Uint8Array.fromBase64) {
  Uint8Array.fromBase64 = timed("base64", Uint8Array.fromBase64);
}
["Module", "Instance"].forEach(function (name) {
  var made = WebAssembly[name];
  WebAssembly[name] = timed("compile", function () {
    return Reflect.construct(made, arguments);
  });
});
var instantiate = WebAssembly.instantiate;
WebAssembly.instantiate = function () {
  var start = performance.now();
  return instantiate.apply(this, arguments).then(function (result) {
    window.parts.compile += performance.now() - start;
    return result;
  });
};
document.addEventListener("DOMContentLoaded", function () {
  window.parts.script = performance.now() - window.parts.scriptStart;
});
window.parts.scriptStart = performance.now();
"""


def first_reports(driver, page_url, floor_url, count):
    """The first report's times of `count` loads each of the page and of
    the floor, taken in turn, so that both meet the machine alike."""
    page, floor = [], []
    for _ in range(count):
        page.append(first_report_ms(driver, page_url))
        floor.append(first_report_ms(driver, floor_url))
    return page, floor


def ratio(page, floor):
    return f"{statistics.median(page) / statistics.median(floor):.2f}"


def first_report_lines(engine, page, floor):
    """The first three figures of an engine: the page's first report, the
    floor's, and their ratio, with its goal."""
    (report, _), (floors, _), (ratio_figure, goal) = [
        (figure.format(engine), goal.format(RATIO_GOALS[engine]))
        for figure, goal in ENGINE_FIGURES[:3]]
    return [line(report, f"{statistics.median(page):.1f}", spread(page)),
            line(floors, f"{statistics.median(floor):.1f}", spread(floor)),
            line(ratio_figure, ratio(page, floor), f"{goal}; medians")]


def timed_pages(page, folder, script):
    """The page and its floor, each with `script` run first, as file URLs."""
    from browser import with_script_first

    html = page.read_text(encoding="utf-8")
    urls = []
    for name, text in [("timed.html", html), ("floor.html", floor_page(html))]:
        path = Path(folder, name)
        path.write_text(with_script_first(text, script), encoding="utf-8")
        urls.append(path.as_uri())
    return urls


def at_each_speed(driver, name):
    """The engine's name as its figures give it, at each speed it is timed
    at: Chromium's CPU as it is, then slowed six times."""
    yield name
    if name == "chromium":
        driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 6})
        yield THROTTLED
        driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 1})


def measure_first(name, page, folder):
    """The first report's figures alone, page and floor in turn: in Chromium
    at 6× CPU too."""
    from browser import browser

    page_url, floor_url = timed_pages(page, folder, ASK_AT_ONCE)
    lines = []
    with browser(name) as driver:
        for engine in at_each_speed(driver, name):
            lines += first_report_lines(engine, *first_reports(driver, page_url, floor_url, LOADS))
    print("\n".join(lines))


def measure(name, page, folder):
    from selenium.webdriver.support.ui import WebDriverWait

    from browser import browser

    page_url, floor_url = timed_pages(page, folder, ASK_AT_ONCE)
    Path(folder, "page.html").write_bytes(page.read_bytes())
    sheet = Path(folder, "group.xlsx")
    sheet.write_bytes(spreadsheet())
    with browser(name) as driver:
        first = first_report_ms(driver, page_url)
        loads, floors = first_reports(driver, page_url, floor_url, LOADS)
        driver.get(page.as_uri())
        WebDriverWait(driver, 10).until(lambda d: d.execute_script(
            "return document.getElementById('rows') !== null"))
        first_table = table_ms(driver)
        tables = [table_ms(driver) for _ in range(TABLES)]
        files = [xlsx_ms(driver, sheet) for _ in range(FILES)]
        if name == "chromium":
            driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 6})
            slowed = first_reports(driver, page_url, floor_url, LOADS)
            driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 1})
    shown = [time for time, _ in tables]
    whole = [time for _, time in tables]
    figures = [figure.format(name) for figure, _ in ENGINE_FIGURES]
    lines = first_report_lines(name, loads, floors)
    for figure, value, note in [
            (figures[3], first, ""),
            (figures[4], statistics.median(shown), f"{spread(shown)}; {ENGINE_FIGURES[4][1]}"),
            (figures[5], first_table[0], ""),
            (figures[6], statistics.median(whole), spread(whole)),
            (figures[7], statistics.median(files), spread(files))]:
        lines.append(line(figure, f"{value:.1f}", note))
    if name == "chromium":
        lines += first_report_lines(THROTTLED, *slowed)
    print("\n".join(lines))


# The table's times, from the page's handling of a paste (as TABLE_OF) to
# its first rows laid out and, unless only those are asked for, to the
# whole table laid out, its length told: in the page and in its floor
# alike, the status watched from before the paste. Asked for the first
# rows alone, the list is emptied at once, which stops the page's reading
# of the rest.
ROWS_OF = """
var done = arguments[arguments.length - 1];
var firstOnly = arguments[1];
var list = document.getElementById("list");
var status = document.getElementById("table-status");
var rows = document.getElementById("rows");
list.value = "";
list.dispatchEvent(new Event("input"));
list.value = arguments[0];
document.getElementById("teacher").getBoundingClientRect();
list.scrollHeight;
var first = null;
var whole = null;
var armed = false;
function measured() {
  if (first !== null && whole !== null) {
    observer.disconnect();
    done([first, whole, """ + ROW_COUNT + """]);
  }
}
// WebKit tells an observer of the paste's own changes as soon as its
// handler returns, the others after this script: either way the length
// told is seen.
var observer = new MutationObserver(function () {
  if (armed && whole === null && status.textContent.indexOf("Строк") === 0) {
    document.getElementById("table").getBoundingClientRect();
    whole = performance.now() - start;
    measured();
  }
});
observer.observe(status, {childList: true, characterData: true, subtree: true});
var start = performance.now();
armed = true;
list.dispatchEvent(new Event("input"));
document.getElementById("table").getBoundingClientRect();
first = performance.now() - start;
if (firstOnly) {
  observer.disconnect();
  var shown = """ + ROW_COUNT + """;
  list.value = "";
  list.dispatchEvent(new Event("input"));
  done([first, null, shown]);
} else {
  measured();
}
"""


def rows_ms(driver, text, first_only, rows):
    """The times to a pasted list's first rows and to its whole table."""
    first, whole, shown = driver.execute_async_script(ROWS_OF, text, first_only)
    assert shown == rows, (shown, rows)
    return first if first_only else whole


def open_for_tables(driver, url):
    """A page opened with its teacher's part open, so that its table is laid
    out as a teacher sees it."""
    from selenium.webdriver.support.ui import WebDriverWait

    driver.get(url)
    WebDriverWait(driver, 10).until(lambda d: d.execute_script(
        "return document.getElementById('rows') !== null"))
    driver.execute_script("document.getElementById('teacher').open = true;")


def measure_table(name, page, folder):
    """The table's figures in one engine, page and floor in turn, in one
    session: the first 50 rows of 1,000 and of 100,000 pasted lines, each
    whole table of 1,000 and 10,000 lines, and the first 50 rows of a
    1,000-row and a 100,000-row .xlsx."""
    from browser import browser

    page_url, floor_url = timed_pages(page, folder, "")
    Path(folder, "page.html").write_bytes(page.read_bytes())
    sheets = {}
    for count in (1000, 100_000):
        sheets[count] = Path(folder, f"group-{count}.xlsx")
        sheets[count].write_bytes(spreadsheet(group(count)))
    lists = {count: group(count) for count in (1000, 10_000, 100_000)}
    taken = {key: [] for key in ["1000", "floor 1000", "100000", "10000", "floor 10000"]}
    files = {1000: [], 100_000: []}
    with browser(name) as driver:
        for each in range(TABLES):
            open_for_tables(driver, page_url)
            # A paste not timed first: the first after a load runs the
            # page's script cold, and half again as long, and the one of
            # the two lists it fell on (in turn, an odd number of times)
            # would have its median among those.
            rows_ms(driver, lists[1000], True, 50)
            # The two lists' first rows in turn, first one then the other,
            # so that neither is always the first the page reads.
            for count in (1000, 100_000)[::1 if each % 2 else -1]:
                taken[str(count)].append(rows_ms(driver, lists[count], True, 50))
            taken["10000"].append(rows_ms(driver, lists[10_000], False, 10_000))
            open_for_tables(driver, floor_url)
            taken["floor 1000"].append(rows_ms(driver, lists[1000], False, 1000))
            taken["floor 10000"].append(rows_ms(driver, lists[10_000], False, 10_000))
        for _ in range(FILES):
            for count, path in sheets.items():
                files[count].append(xlsx_ms(driver, path))
    median = {key: statistics.median(times) for key, times in taken.items()}
    values = [
        (median["1000"], spread(taken["1000"])),
        (median["floor 1000"], spread(taken["floor 1000"])),
        (ratio(taken["1000"], taken["floor 1000"]), "medians"),
        (median["100000"], spread(taken["100000"])),
        (ratio(taken["100000"], taken["1000"]), "medians"),
        (median["10000"], spread(taken["10000"])),
        (median["floor 10000"], spread(taken["floor 10000"])),
        (ratio(taken["10000"], taken["floor 10000"]), "medians"),
        (statistics.median(files[1000]), spread(files[1000])),
        (statistics.median(files[100_000]), spread(files[100_000])),
        (ratio(files[100_000], files[1000]), "medians"),
    ]
    lines = []
    for (figure, goal), (value, note) in zip(TABLE_FIGURES, values):
        shown = value if isinstance(value, str) else f"{value:.1f}"
        lines.append(line(figure.format(name), shown, f"{goal}; {note}" if goal else note))
    print("\n".join(lines))


def parts(name, page, folder):
    """Where the first report's time goes, in the page and in its floor:
    medians of LOADS loads each (in Chromium at 6× CPU too)."""
    from browser import browser

    page_url, floor_url = timed_pages(page, folder, ASK_AT_ONCE + PARTS)
    with browser(name) as driver:
        for engine in at_each_speed(driver, name):
            taken = {"page": [], "floor": []}
            for _ in range(LOADS):
                for which, url in [("page", page_url), ("floor", floor_url)]:
                    report = first_report_ms(driver, url)
                    taken[which].append(dict(driver.execute_script("return window.parts"),
                                             report=report))
            for which, loads in taken.items():
                shown = {part: statistics.median(load[part] for load in loads)
                         for part in ["report", "script", "base64", "compile"]}
                print(f"{engine}: {which}: " + ", ".join(
                    f"{part} {time:.1f} ms" for part, time in shown.items()))


WHOLE_FROM_FILE = """
var file = document.getElementById("file");
var status = document.getElementById("table-status");
window.answered = null;
file.addEventListener("change", function () {
  var start = performance.now();
  new MutationObserver(function (changes, observer) {
    // The page's answer, not how far its reading of a long list is.
    if (status.textContent && !status.hasAttribute("aria-busy")) {
      observer.disconnect();
      document.getElementById("table").getBoundingClientRect();
      window.answered = [performance.now() - start, status.textContent,
                         """ + ROW_COUNT + """];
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
              f"{spread(files)}; {READER_FIGURES[LONG_XLSX]}: {ratio:.2f}")]
    for file_name, runs in zip(spreadsheets.HOSTILE, answers):
        times = [run[0] for run in runs]
        figure = HOSTILE.format(file_name)
        lines.append((figure, statistics.median(times), f"{spread(times)}; {READER_FIGURES[figure]}"))
    longest = max(run[3] for runs in answers for run in runs)
    lines.append((LONGEST_CALL, longest, READER_FIGURES[LONGEST_CALL]))
    for figure, value, note in lines:
        print(line(figure.format(name), f"{value:.1f}", note))


# A region's register: 100,000 rows of «№;Фамилия;Имя;Отчество;Класс»,
# as an .xlsx (about 2.4 MB) and as the CSV a register exports
# (Windows-1251, semicolons, CR LF), each timed from the file's choice to
# its whole table, its length told; then the view scrolled to its last row.
# "Held" is the longest a script call, asked every 50 ms, waited for its
# answer (or, in Chromium, the longest task its long-task observer saw).
# "Memory" is the peak resident size of the page's content process from
# the file's choice to the last row in view, each file opened in a fresh
# browser. And a text of 1,000,000 lines, timed to its refusal.
REGISTER_RUNS = 3
REGISTER_ROWS = 100_000
REGISTER_FIGURES = [
    ("{}: register .xlsx, whole table (ms)", "at most {time} ms"),
    ("{}: register CSV, whole table (ms)", "at most {time} ms"),
    ("{}: held, choice to whole table (ms)", "at most {held} ms"),
    ("{}: held, scrolling to its end (ms)", "at most {held} ms"),
    ("{}: content process's peak (MB)", "at most {memory} MB"),
    ("{}: 1,000,000-line text refused (ms)", "at most {time} ms"),
]
REGISTER_GOALS = {"chromium": {"time": 3000, "held": 100, "memory": 400},
                  "webkit": {"time": 6000, "held": 200, "memory": 800},
                  "firefox": {"time": 3000, "held": 100, "memory": 400}}

ROOTS = ["Иван", "Петр", "Сидор", "Смирн", "Кузнец", "Попов", "Васил", "Соколов", "Михайл",
         "Новик", "Федор", "Морозов", "Волков", "Алексе", "Лебед", "Семен", "Егор", "Павл",
         "Козл", "Степан", "Никола", "Орл", "Андре", "Макар", "Никит", "Захар", "Зайц", "Соловь",
         "Борисов", "Яковл", "Григорь", "Роман", "Воробь", "Сергее", "Кузьмин", "Фролов",
         "Александров", "Дмитри", "Корол", "Гусев"]
ENDINGS = ["ов", "ова", "ин", "ина", "ский", "ская", "енко", "ев", "ева", "ых"]
GIVEN = ["Анна", "Иван", "Мария", "Пётр", "Ольга", "Денис", "Елена", "Артём", "Юлия", "Глеб"]
PATRONYMIC = ["Ивановна", "Петрович", "Сергеевна", "Андреевич", "Олеговна", "Юрьевич"]


def register():
    """The register's rows: №, surname, name, patronymic, class."""
    rows = []
    for at in range(REGISTER_ROWS):
        surname = ROOTS[at % 40] + ENDINGS[at // 40 % 10] + ("" if at < 400 else "-" + ROOTS[at // 400 % 40] + ENDINGS[at // 16000 % 10])
        rows.append([str(at + 1), surname, GIVEN[at % 10], PATRONYMIC[at % 6],
                     f"{at % 11 + 1}{'АБВГ'[at % 4]}"])
    return rows


def register_files(folder):
    """The register as an .xlsx and as a CSV, and the text of a million
    lines, written into the folder."""
    rows = [["№", "Фамилия", "Имя", "Отчество", "Класс"]] + register()
    strings = {}
    xml = []
    for number, cells in enumerate(rows, 1):
        xml.append(f'<row r="{number}">' + "".join(
            f'<c r="{"ABCDE"[at]}{number}" t="s"><v>{strings.setdefault(cell, len(strings))}</v></c>'
            for at, cell in enumerate(cells)) + "</row>")
    files = {"register.xlsx": spreadsheets.xlsx([("Реестр", "".join(xml))], list(strings)),
             "register.csv": "".join(";".join(cells) + "\r\n" for cells in rows).encode("cp1251"),
             "million.txt": "".join(f"Ab{at}\n" for at in range(1_000_000)).encode()}
    paths = []
    for name, data in files.items():
        paths.append(Path(folder, name))
        paths[-1].write_bytes(data)
    return paths


def content_processes(driver, name):
    """The processes that hold the page: Chromium's renderers, Firefox's
    content processes, WebKit's web processes, of this browser alone."""
    from browser import descendants
    process = getattr(getattr(driver, "service", None), "process", None) or getattr(
        driver, "process", None)
    if process is None:
        return []
    mark = {"chromium": b"--type=renderer", "firefox": b"-contentproc",
            "webkit": b"WebKitWebProcess"}[name]
    found = []
    for pid in descendants(process.pid):
        try:
            if mark in Path("/proc", str(pid), "cmdline").read_bytes():
                found.append(pid)
        except OSError:
            continue
    return found


def reset_peaks(pids):
    for pid in pids:
        try:
            Path("/proc", str(pid), "clear_refs").write_text("5")
        except OSError:
            pass


def peak(pids):
    """The highest resident size (bytes) of the processes since the reset."""
    peaks = [0]
    for pid in pids:
        try:
            status = Path("/proc", str(pid), "status").read_text()
        except OSError:
            continue
        peaks += [int(entry.split()[1]) * 1024 for entry in status.splitlines()
                  if entry.startswith("VmHWM:")]
    return max(peaks)


LONG_TASKS = """
window.longestTask = 0;
if (window.PerformanceObserver && PerformanceObserver.supportedEntryTypes &&
    PerformanceObserver.supportedEntryTypes.indexOf("longtask") >= 0) {
  new PerformanceObserver(function (list) {
    list.getEntries().forEach(function (entry) {
      window.longestTask = Math.max(window.longestTask, entry.duration);
    });
  }).observe({entryTypes: ["longtask"]});
}
"""


def held_while(driver, until, limit=120):
    """Asks the page every 50 ms for `until`'s script's answer until it is
    true: the time to it (ms, the page's clock) and the longest a call
    waited (ms)."""
    import time

    longest = 0
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        asked = time.monotonic()
        answer = driver.execute_script(until)
        longest = max(longest, time.monotonic() - asked)
        if answer:
            return answer, longest * 1000
        time.sleep(max(0, 0.05 - (time.monotonic() - asked)))
    raise RuntimeError("the page never answered")


def register_run(driver, name, path, scroll):
    """One file of the register opened: the time to its answer, the longest
    held, and, with `scroll`, the longest held while the view is scrolled
    to its last row in twenty steps, and the content process's peak."""
    driver.get(Path(path).parent.joinpath("page.html").as_uri())
    driver.find_element("tag name", "summary").click()
    driver.execute_script(WHOLE_FROM_FILE + LONG_TASKS)
    if name == "chromium":
        driver.execute_cdp_cmd("HeapProfiler.collectGarbage", {})
    pids = content_processes(driver, name)
    reset_peaks(pids)
    driver.find_element("id", "file").send_keys(str(path))
    answer, held = held_while(driver, "return window.answered")
    held = max(held, driver.execute_script("return window.longestTask"))
    scrolled = None
    if scroll:
        driver.execute_script("window.longestTask = 0;")
        scrolled = 0
        # The table's end, where the view is to come to: its last row at the
        # view's foot.
        end = driver.execute_script("return scrollY + document.getElementById('rows')"
                                    ".getBoundingClientRect().bottom - innerHeight")
        for step in range(1, 21):
            _, took = held_while(driver, f"window.scrollTo(0, {end * step / 20}); return true;")
            scrolled = max(scrolled, took)
        last, took = held_while(driver, "var rows = document.querySelectorAll('#rows tr:not(.spacer)');"
                                " var last = rows[rows.length - 1].getBoundingClientRect();"
                                " return last.bottom > 0 && last.top < innerHeight"
                                " && rows[rows.length - 1].cells[0].textContent;")
        assert last == str(REGISTER_ROWS + 1), last
        scrolled = max(scrolled, took, driver.execute_script("return window.longestTask"))
    return answer, held, scrolled, peak(pids)


def measure_register(name, page, folder):
    """The register's figures in one engine (see REGISTER_FIGURES)."""
    from browser import browser

    Path(folder, "page.html").write_bytes(page.read_bytes())
    sheet, csv, million = register_files(folder)
    taken = {key: [] for key in ["xlsx", "csv", "held", "scrolled", "memory", "refused"]}
    # Each file opened in a browser of its own: one that keeps what a page
    # held until it needs the room (Firefox, WebKit) would start each next
    # run bigger by the last one's.
    for _ in range(REGISTER_RUNS):
        for key, path in [("xlsx", sheet), ("csv", csv)]:
            with browser(name) as driver:
                (time_ms, status, _), held, scrolled, memory = register_run(driver, name, path, True)
            assert status.startswith("Строк"), status
            taken[key].append(time_ms)
            taken["held"].append(held)
            taken["scrolled"].append(scrolled)
            taken["memory"].append(memory / 1e6)
    with browser(name) as driver:
        for _ in range(REGISTER_RUNS):
            (time_ms, status, _), _, _, _ = register_run(driver, name, million, False)
            taken["refused"].append(time_ms)
    goals = REGISTER_GOALS[name]
    for (figure, goal), key in zip(REGISTER_FIGURES, taken):
        values = taken[key]
        print(line(figure.format(name), f"{statistics.median(values):.1f}",
                   f"{goal.format(**goals)}; {spread(values)}"))


def main(page, names, breakdown=False, first=False, register_only=False):
    page = Path(page).resolve()
    from browser import NEEDS

    size = page.stat().st_size
    floor_size = len(floor_page(page.read_text(encoding="utf-8")).encode())
    goals = dict(figures())
    if not breakdown and not first:
        print(line("figure", "value", "goal"))
        for figure, value in [("page size (bytes)", str(size)),
                              ("page size (KiB)", f"{size / 1024:.1f}"),
                              ("floor's size (bytes)", str(floor_size)),
                              ("page size / floor", f"{size / floor_size:.2f}")]:
            print(line(figure, value, goals[figure]))
    with tempfile.TemporaryDirectory(prefix="assign-bench-") as folder:
        for name in names:
            missing = [path for path in NEEDS[name] if not os.access(path, os.X_OK)]
            if missing:
                print(f"{name}: left out, {missing[0]} is not installed")
                continue
            if breakdown:
                parts(name, page, folder)
            elif first:
                measure_first(name, page, folder)
            elif register_only:
                measure_register(name, page, folder)
            else:
                measure(name, page, folder)
                measure_reading(name, page, folder)
                measure_table(name, page, folder)
                measure_register(name, page, folder)


if __name__ == "__main__":
    arguments = sys.argv[1:]
    breakdown = "--parts" in arguments
    first = "--first" in arguments
    register_only = "--register" in arguments
    arguments = [argument for argument in arguments
                 if argument not in ("--parts", "--first", "--register")]
    main(arguments[0] if arguments else "build-web/assign.html", arguments[1:] or NAMES,
         breakdown, first, register_only)
