"""The student's view of the page in a real browser of each engine
(Chromium, WebKitGTK, Firefox): for each word its report is the console
program's output under a UTF-8 locale, byte for byte, for what a keyboard
types (typographic characters replaced), named for the word counted, with
hints where the word falls into a trap; no stale report and no
assignment for an empty field; a paste of any length; the prompt and the
example the program's from the start; advice where WebAssembly cannot run;
by keyboard alone and on a phone's screen; it stands alone and makes no
request, from disk or from a web server.

    ASSIGN_BROWSER=chromium /usr/bin/python3 tests/page/web_page.py   # see page_common.py

Needs Debian's python3-selenium and chromium with chromium-driver, or
webkit2gtk-driver with xvfb, or firefox-esr with python3-websockets."""

import os
import re
import sys
import threading
import unittest
from contextlib import contextmanager
from html.parser import HTMLParser
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))

import page_common as page
from page_common import (BROWSER, URL, WAIT, By, Keys, ask, open_page, program_report,
                         run_piped, set_value, setUpModule, shown, text_of, type_word,
                         UTF8_LOCALE, variant, wait_for, with_script_first)
from browser import requests_made

assert setUpModule  # run by unittest


HINTS = ("latin", "passport", "capital", "capitals", "typographic")


def hints_shown():
    return [name for name in HINTS if shown("hint-" + name)]


class Reports(unittest.TestCase):
    # The word typed, the text the program is given for it (what a keyboard
    # types: typographic characters replaced), the word the program counts
    # (its first, cut to 51 characters, each character code page 866 lacks
    # a question mark), the hints the page gives, and the passport spelling
    # offered for a Cyrillic word.
    WORDS = [
        ("ASCII", "Abc", "Abc", "Abc", [], ""),
        ("a surname with initials", "Tulsov A.A.", "Tulsov A.A.", "Tulsov", [], ""),
        ("lower case", "tulsov a.a.", "tulsov a.a.", "tulsov", ["capital"], ""),
        ("all capitals", "TULSOV A.A.", "TULSOV A.A.", "TULSOV", ["capitals"], ""),
        ("Cyrillic", "Иванов", "Иванов", "Иванов", ["passport"], "Ivanov"),
        # The spelling offered is the one to type: never one the next hint
        # calls wrong.
        ("Cyrillic in lower case", "иванов", "иванов", "иванов", ["passport", "capital"],
         "Ivanov"),
        ("Cyrillic in capitals", "ЩУКИН", "ЩУКИН", "ЩУКИН", ["passport", "capitals"], "Shchukin"),
        ("Ё and a no-break space", "Ёлкин\u00a0И.И.", "Ёлкин И.И.", "Ёлкин",
         ["passport", "typographic"], "Elkin"),
        ("a typographic apostrophe", "O\u2019Neil", "O'Neil", "O'Neil", ["typographic"], ""),
        ("a soft hyphen and a non-breaking hyphen", "Kuz\u00adnetsova\u2011Orlova",
         "Kuznetsova-Orlova", "Kuznetsova-Orlova", ["typographic"], ""),
        ("characters code page 866 lacks", "Müller€", "Müller€", "M?ller?", ["latin"], ""),
        ("a character beyond the Basic Multilingual Plane", "Ли😀", "Ли😀", "Ли?", ["passport"],
         "Li😀"),
        ("longer than 51 characters", "A" * 51 + "bcd", "A" * 51 + "bcd", "A" * 51, [], ""),
        ("longer than 51 Cyrillic letters", "Ж" * 51 + "абв", "Ж" * 51 + "абв", "Ж" * 51,
         ["passport"], "ZH" * 50 + "Zhabv"),
        ("spaces before the word", "   Abc", "   Abc", "Abc", [], ""),
        ("a digit first", "1abc", "1abc", "1abc", [], ""),
    ]

    def test_each_word_gets_the_programs_report_for_the_word_counted(self):
        for name, typed, keyboard, counted, hints, passport in self.WORDS:
            with self.subTest(name):
                self.assertEqual(ask(typed), program_report(keyboard))
                self.assertEqual(text_of("word"), counted)
                self.assertEqual(hints_shown(), hints)
                self.assertFalse(shown("ask"))
                if "passport" in hints:
                    self.assertIn(f"как в\u00a0загранпаспорте ({passport}).",
                                  text_of("hint-passport"))
                if "latin" in hints:
                    # ü or € is no Russian layout's.
                    self.assertNotIn("раскладк", text_of("hint-latin"))
                if "typographic" in hints:
                    self.assertIn(f"«{keyboard.split()[0]}»", text_of("hint-typographic"))

    def test_each_hint_on_a_line_of_its_own(self):
        ask("иванов")
        tops = driver().execute_script(
            "return Array.prototype.filter.call(document.querySelectorAll('#hints li'),"
            "  function (li) { return !li.hidden; }).map(function (li) {"
            "  return li.getBoundingClientRect(); }).map(function (box) {"
            "  return [box.top, box.bottom]; })")
        self.assertEqual(len(tops), 2)
        self.assertGreater(tops[1][0], tops[0][1])

    def test_an_empty_field_asks_for_the_surname(self):
        for name, typed in [("nothing at all", ""), ("only spaces", "   "),
                            ("tabs and spaces", " \t ")]:
            with self.subTest(name):
                self.assertEqual(ask(typed), b"")
                self.assertTrue(shown("ask"))
                self.assertFalse(shown("for"))
                self.assertEqual(hints_shown(), [])

    def test_a_paste_of_100000_characters(self):
        for name, letter in [("Latin", "A"), ("Cyrillic", "Ж")]:
            with self.subTest(name):
                typed = letter * 100_000
                self.assertEqual(ask(typed), program_report(typed))
                self.assertEqual(text_of("word"), letter * 51)

    def test_a_second_word_never_shows_the_first_report(self):
        first = ask("Abc")
        field = driver().find_element(By.ID, "surname")
        field.send_keys(Keys.BACKSPACE)
        # Changed, and not yet sent: no report, and no word it would be for.
        self.assertEqual(text_of("report"), "")
        self.assertFalse(shown("for"))
        type_word(field, "Иванов")
        self.assertEqual(text_of("report"), "")
        field.send_keys(Keys.ENTER)
        wait_for(lambda: shown("for"))
        second = text_of("report").encode("utf-8")
        self.assertNotEqual(first, second)
        self.assertEqual(second, program_report("Иванов"))
        self.assertEqual(text_of("word"), "Иванов")

    def test_the_same_word_after_an_edit_gets_its_report_again(self):
        report = ask("Tulsov")
        field = driver().find_element(By.ID, "surname")
        field.send_keys(Keys.BACKSPACE)
        self.assertEqual(text_of("report"), "")
        field.send_keys("v")
        field.send_keys(Keys.ENTER)
        wait_for(lambda: shown("for"))
        self.assertEqual(text_of("report").encode("utf-8"), report)

    def test_a_report_asked_for_again_is_not_announced_again(self):
        field = open_page()
        type_word(field, "Tulsov")
        field.send_keys(Keys.ENTER)
        wait_for(lambda: shown("for"))
        driver().execute_script(
            "window.changes = 0; new MutationObserver(function (list) {"
            "  window.changes += list.length; }).observe(document.getElementById('result'),"
            "  {childList: true, subtree: true, characterData: true, attributes: true});")
        field.send_keys(Keys.ENTER)
        driver().find_element(By.TAG_NAME, "button").click()
        self.assertEqual(driver().execute_script("return window.changes"), 0)
        # The report and what goes with it are in one live region.
        result = driver().find_element(By.ID, "result")
        self.assertEqual(result.aria_role, "status")
        for part in ("for", "hints", "report"):
            self.assertTrue(driver().execute_script(
                "return arguments[0].contains(document.getElementById(arguments[1]))",
                result, part))

    def test_every_way_of_asking_by_keyboard_or_button(self):
        def active():
            return driver().switch_to.active_element

        ways = [
            ("the button clicked", lambda: driver().find_element(By.TAG_NAME, "button").click()),
            ("Tab to the button, then Space",
             lambda: (active().send_keys(Keys.TAB), active().send_keys(Keys.SPACE))),
            ("Tab to the button, then Enter",
             lambda: (active().send_keys(Keys.TAB), active().send_keys(Keys.ENTER))),
        ]
        for name, press in ways:
            if BROWSER == "firefox" and name != "the button clicked":
                # Firefox's keys sent through WebDriver BiDi reach a button
                # but do not press it (firefox-esr 153), so no key can be
                # seen to work there.
                continue
            with self.subTest(name):
                field = open_page()
                # The field has the focus from the start: no pointer needed.
                # (autofocus is applied at the page's first rendering, which
                # a loaded machine may hold back.)
                wait_for(lambda: active() == field)
                type_word(field, "Tulsov")
                press()
                wait_for(lambda: shown("for"))
                self.assertEqual(text_of("report").encode("utf-8"), program_report("Tulsov"))


def driver():
    return page.driver


class Texts(HTMLParser):
    """The text of each element with an id in a page's HTML as written."""

    def __init__(self):
        super().__init__()
        self.open, self.texts = [], {}

    def handle_starttag(self, tag, attrs):
        element_id = dict(attrs).get("id")
        self.open.append(element_id)
        if element_id:
            self.texts[element_id] = ""

    def handle_endtag(self, tag):
        if self.open:
            self.open.pop()

    def handle_data(self, data):
        for element_id in self.open:
            if element_id:
                self.texts[element_id] += data


class PageWords(HTMLParser):
    """The page's own words as written, outside its scripts and style and
    the program's prompt and example."""

    def __init__(self):
        super().__init__()
        self.open, self.words = [], []

    def handle_starttag(self, tag, attrs):
        if tag not in ("meta", "link", "input", "br"):
            self.open.append((tag, dict(attrs).get("id")))

    def handle_endtag(self, tag):
        if self.open:
            self.open.pop()

    def handle_data(self, data):
        if not any(tag in ("script", "style") or element in ("prompt", "example")
                   for tag, element in self.open):
            self.words.append(data)


def typography_faults(text):
    """The places where a line could break before a dash or after a word of
    one letter: each wants a no-break space."""
    return re.findall(r"\S*[ \t\r\n]+—|(?<!\w)[вВсСкКиИаАоОуУяЯ][ \t\r\n]+\S*", text)


def written_texts():
    parser = Texts()
    parser.feed(page.page_text())
    return {key: " ".join(value.split()) for key, value in parser.texts.items()}


class Page(unittest.TestCase):
    def test_prompt_and_example_are_the_programs_from_the_start(self):
        out, _ = run_piped(b"abc\n", locale=UTF8_LOCALE)
        prompt, example = (line.strip() for line in out.decode("utf-8").split("\n")[:2])
        # In the HTML itself, before any script has run.
        self.assertEqual(written_texts()["prompt"], prompt)
        self.assertEqual(written_texts()["example"], example)
        field = open_page()
        # The prompt labels the field and the example describes it.
        self.assertEqual(field.accessible_name, prompt)
        self.assertEqual(text_of("example"), example)
        self.assertEqual(field.get_attribute("aria-describedby"), "example")
        self.assertEqual(field.get_attribute("autocapitalize"), "words")
        self.assertEqual(driver().find_element(By.TAG_NAME, "h1").text, "Задачи по фамилии")

    def test_no_line_breaks_before_a_dash_or_after_a_one_letter_word(self):
        words = PageWords()
        words.feed(page.page_text())
        self.assertEqual(typography_faults("".join(words.words)), [])
        # And what the script writes: the lines left out, the marks.
        open_page()
        driver().execute_script("document.getElementById('teacher').open = true")
        set_value(driver().find_element(By.ID, "list"),
                  "Список группы\nЩУКИН\nTulsov\nTulsov\nM\u00fcller\nИтого: 3\n")
        wait_for(lambda: shown("table"))
        written = " ".join([text_of("left"), text_of("table-status")] + [
            cells[-1] for cells in page.table_rows()])
        self.assertIn("Не вошли", written)
        self.assertEqual(typography_faults(written), [])

    def narrow(self):
        """A phone's width where the browser can give one; the narrowest
        window it allows otherwise."""
        if BROWSER == "chromium":
            driver().execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": 360, "height": 740, "deviceScaleFactor": 3, "mobile": True})
        else:
            driver().set_window_size(360, 740)

    def wide(self):
        if BROWSER == "chromium":
            driver().execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        else:
            driver().set_window_size(1280, 900)

    def line_boxes(self):
        """For each line of the report, the left edge of each line it takes
        on screen, top to bottom."""
        return driver().execute_script(
            "return Array.prototype.map.call(document.querySelectorAll('#report span'),"
            "  function (span) {"
            "    var range = document.createRange(); range.selectNodeContents(span);"
            "    var lines = {};"
            "    Array.prototype.forEach.call(range.getClientRects(), function (box) {"
            "      var top = Math.round(box.top);"
            "      if (box.width > 0 && !(lines[top] <= box.left)) { lines[top] = box.left; }"
            "    });"
            "    return Object.keys(lines).sort(function (a, b) { return a - b; })"
            "      .map(function (top) { return lines[top]; }); });")

    def test_fits_a_phone_and_each_section_reads_as_one_item(self):
        self.narrow()
        try:
            ask("иванов")
            # The problems, and the first of the hints, on the first screen.
            report, hint, height = driver().execute_script(
                "var box = function (id) { return document.getElementById(id)"
                "  .getBoundingClientRect(); };"
                "return [box('report').bottom, box('hints').top, window.innerHeight];")
            self.assertLessEqual(report, height)
            self.assertLess(hint, height)
            driver().execute_script("document.getElementById('teacher').open = true")
            set_value(driver().find_element(By.ID, "list"),
                      "Щукин Иван\nRimsky-Korsakov\tNikolai\nTulsov\tAnton\nTulsov\tA.\n")
            wait_for(lambda: shown("table"))
            # Laid out at the phone's width (without a viewport it would be
            # 980 pixels, and its text tiny), with nothing to scroll sideways.
            width, scroll_width, body_px, report_px = driver().execute_script(
                "var e = document.documentElement;"
                "var px = function (id) { return parseFloat(getComputedStyle("
                "  id ? document.getElementById(id) : document.body).fontSize); };"
                "return [window.innerWidth, e.scrollWidth, px(), px('report')];")
            if BROWSER == "chromium":
                self.assertEqual(width, 360)
            self.assertLess(width, 600)
            self.assertLessEqual(scroll_width, width)
            # The table scrolls in its own box, its names in view as it does.
            box, name = driver().execute_script(
                "var box = document.getElementById('table-box');"
                "box.scrollLeft = box.scrollWidth;"
                "var cell = document.querySelector('#rows th').getBoundingClientRect();"
                "var edge = box.getBoundingClientRect();"
                "return [[box.scrollWidth, box.clientWidth, box.scrollLeft],"
                "  [cell.left - edge.left, cell.right - edge.left]];")
            self.assertGreater(box[0], box[1])
            self.assertGreater(box[2], 0)
            self.assertGreaterEqual(name[0], -1)
            self.assertLess(name[1], width)
            # Scrolled a little, the row numbers pass under the pinned names
            # unseen: every point of a name's cell, its edges too, is that
            # cell's, and the cell is opaque.
            seen = driver().execute_script(
                "var box = document.getElementById('table-box');"
                "box.scrollIntoView();"
                "var found = [];"
                "[8, 20, 40].forEach(function (left) {"
                "  box.scrollLeft = left;"
                "  var cell = document.querySelector('#rows th');"
                "  var rect = cell.getBoundingClientRect();"
                "  var paint = getComputedStyle(cell).backgroundColor;"
                "  if (/^rgba\\(.*, 0\\)$|^transparent$/.test(paint)) { found.push([left, paint]); }"
                "  for (var x = Math.ceil(rect.left); x < rect.right; x += 1) {"
                "    var at = document.elementFromPoint(x, rect.top + rect.height / 2);"
                "    if (!at || at.closest('th, td') !== cell) {"
                "      found.push([left, x - rect.left, at && at.closest('th, td')"
                "        && at.closest('th, td').textContent]);"
                "    }"
                "  }"
                "});"
                "return found;")
            self.assertEqual(seen, [])
            # Over the pinned names, their own header, and no other column's.
            over = driver().execute_script(
                "document.getElementById('table-box').scrollIntoView();"
                "var cell = document.querySelector('#rows th').getBoundingClientRect();"
                "var head = document.querySelector('thead tr').getBoundingClientRect();"
                "var x = cell.left + cell.width / 2, y = head.top + head.height / 2;"
                "var at = document.elementFromPoint(x, y);"
                "return at && at.closest('th') ? at.closest('th').textContent : null;")
            self.assertEqual(over, "ФИО в\u00a0списке")
            self.assertGreaterEqual(body_px, 18)
            self.assertGreaterEqual(report_px, 16)
            # Each section's line wraps under its own start, indented.
            sections = self.line_boxes()[2:5]
            for lefts in sections:
                self.assertGreater(len(lefts), 1, sections)
                self.assertTrue(all(left > lefts[0] for left in lefts[1:]), sections)
        finally:
            self.wide()
        # At a desktop each line of the report is one line, as at a console.
        ask("Иванов")
        self.assertTrue(all(len(lefts) <= 1 for lefts in self.line_boxes()))


class Failure(unittest.TestCase):
    """A browser where the module cannot run: the advice, with the label,
    the heading and the example still there; and where the teacher's part
    cannot, the student's view all the same."""

    CASES = [
        ("WebAssembly missing", lambda text: with_script_first(text, "delete window.WebAssembly;")),
        ("WebAssembly refused by the browser's policy",
         lambda text: text.replace(" 'wasm-unsafe-eval' 'unsafe-eval'", "")),
    ]

    def test_the_advice_is_shown(self):
        for name, change in self.CASES:
            with self.subTest(name):
                field = open_page(variant("failing", change))
                wait_for(lambda: shown("failure"))
                self.assertIn("в\u00a0другом браузере", text_of("failure"))
                self.assertEqual(driver().find_element(By.ID, "failure").aria_role, "alert")
                self.assertTrue(field.accessible_name.startswith("Введи"))
                self.assertTrue(shown("example") and shown("prompt"))
                self.assertEqual(driver().find_element(By.TAG_NAME, "h1").text,
                                 "Задачи по фамилии")
                type_word(field, "Tulsov")
                field.send_keys(Keys.ENTER)
                self.assertEqual(text_of("report"), "")

    def test_either_keyword_alone_lets_webassembly_run(self):
        # Newer browsers need 'wasm-unsafe-eval', older ones 'unsafe-eval'.
        for keyword in ("'wasm-unsafe-eval'", "'unsafe-eval'"):
            with self.subTest(keyword):
                field = open_page(variant("one-keyword", lambda text: text.replace(
                    " 'wasm-unsafe-eval' 'unsafe-eval'", " " + keyword)))
                type_word(field, "Tulsov")
                field.send_keys(Keys.ENTER)
                wait_for(lambda: shown("for"))
                self.assertEqual(text_of("report").encode("utf-8"), program_report("Tulsov"))

    def test_a_browser_that_cannot_decode_base64_to_bytes_itself(self):
        field = open_page(variant("older", lambda text: with_script_first(
            text, "delete Uint8Array.fromBase64;")))
        type_word(field, "Tulsov")
        field.send_keys(Keys.ENTER)
        wait_for(lambda: shown("for"))
        self.assertEqual(text_of("report").encode("utf-8"), program_report("Tulsov"))

    def test_the_students_view_needs_nothing_of_the_teachers_part(self):
        # The teacher's part changed, so that the policy refuses it when the
        # first script runs it: the student's report is the first's alone.
        field = open_page(variant("teacher-refused", lambda text: text.replace(
            '<script type="text/plain" id="teacher-script">',
            '<script type="text/plain" id="teacher-script">document.title = "teacher";', 1)))
        type_word(field, "Tulsov")
        field.send_keys(Keys.ENTER)
        wait_for(lambda: shown("for"))
        self.assertEqual(text_of("report").encode("utf-8"), program_report("Tulsov"))
        self.assertEqual(driver().title, "Задачи по фамилии")

    def test_a_script_not_hashed_does_not_run(self):
        open_page(variant("foreign", lambda text: text.replace(
            "<script type=", "<script>document.title = 'foreign';</script>\n<script type=", 1)))
        self.assertEqual(driver().title, "Задачи по фамилии")


@contextmanager
def served(directory):
    """A web server on the loopback address for the folder, for the length
    of the block; yields the page's address and the request lines it got."""
    lines = []

    class Handler(SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=directory, **kwargs)

        def log_request(self, code="-", size="-"):
            lines.append(self.requestline)

        def log_message(self, *args):
            pass

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_port}/assign.html", lines
    finally:
        server.shutdown()
        server.server_close()
        thread.join(WAIT)


def own_globals():
    return driver().execute_script("return Object.getOwnPropertyNames(window)")


class NothingElse(unittest.TestCase):
    """No request but the page's own, no cookie, no storage, no error, and
    no name of the module's code reached: seen by the browser, opened from
    disk and from a web server, while in use."""

    def use_and_check(self, url):
        if BROWSER == "chromium":
            # Only what happens from here on counts.
            requests_made(driver())
            driver().get_log("browser")
        field = open_page(url)
        for word in ("Abc", "Иванов"):
            type_word(field, word)
            field.send_keys(Keys.ENTER)
            wait_for(lambda: text_of("word") == word)
        set_value(driver().find_element(By.ID, "list"), "Tulsov\nИванов\n")
        wait_for(lambda: shown("table"))
        if BROWSER == "chromium":
            made = [request for request in requests_made(driver())
                    if not request[1].startswith("chrome://")]  # the browser's own pages
            self.assertEqual(made, [(url, url)])
            problems = [entry for entry in driver().get_log("browser")
                        if entry["level"] in ("SEVERE", "WARNING")]
            self.assertEqual(problems, [])
        self.assertEqual(driver().execute_script(
            "return performance.getEntriesByType('resource').length"), 0)
        self.assertEqual(driver().get_cookies(), [])
        self.assertEqual(driver().execute_script(
            "return [document.cookie, localStorage.length, sessionStorage.length]"), ["", 0, 0])
        databases = driver().execute_async_script(
            "var done = arguments[0]; indexedDB.databases().then(function (list) {"
            "  done(list.length); });")
        self.assertEqual(databases, 0)
        # Nothing in the page names another file: every address is data.
        addresses = driver().execute_script(
            "return Array.prototype.map.call(document.querySelectorAll("
            "  '[src], [href], [srcset], [action], [formaction], [poster], [data]'),"
            "  function (e) { return e.outerHTML; });")
        self.assertEqual(addresses, ['<link rel="icon" href="data:,">'])

    def test_from_disk(self):
        self.use_and_check(URL)

    def test_from_a_web_server(self):
        with served(page.folder) as (url, lines):
            self.use_and_check(url)
        self.assertEqual(lines, ["GET /assign.html HTTP/1.1"])

    def test_the_page_adds_no_global_name(self):
        # Read at once, before the driver's own helpers add names of theirs.
        driver().get(variant("blank", lambda text: ""))
        blank = set(own_globals())
        driver().get(URL)
        self.assertEqual(sorted(set(own_globals()) - blank), [])


if __name__ == "__main__":
    page.main()
