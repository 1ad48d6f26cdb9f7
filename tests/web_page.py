"""The page in a real browser, headless Chromium driven by Selenium: for
each word its report is the console program's output for that word under a
UTF-8 locale, byte for byte; the prompt and the example are the program's;
the page works by keyboard alone and on a phone's screen; it stands alone
and makes no request, from disk or from a web server.

    /usr/bin/python3 tests/web_page.py build-web/assign.html build/assign

Needs Debian's chromium, chromium-driver and python3-selenium."""

import os
import shutil
import sys
import tempfile
import threading
import unittest
from contextlib import ExitStack, contextmanager
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

# The page comes first; program.py takes the native program's path next.
PAGE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else "build-web/assign.html"

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

from browser import chromium, requests_made  # noqa: E402
from program import HEAD, TAIL, UTF8_LOCALE, in_utf8, run_piped  # noqa: E402

WAIT = 10  # seconds for anything the page is to show

# Every test opens a copy of the page alone in an empty folder, so that it
# could not work if it needed any other file.
folder = tempfile.mkdtemp(prefix="assign-page-")
alone = Path(folder, "assign.html")
URL = alone.as_uri()
driver = None


def setUpModule():
    global driver
    shutil.copyfile(PAGE, alone)
    stack = ExitStack()
    unittest.addModuleCleanup(stack.close)
    unittest.addModuleCleanup(shutil.rmtree, folder, ignore_errors=True)
    driver = stack.enter_context(chromium())


def program_report(word):
    """The console program's report for a typed word, under a UTF-8 locale:
    its whole output less the prompt before and the closing line after."""
    out, _ = run_piped(word.encode("utf-8") + b"\n", locale=UTF8_LOCALE)
    head, tail = in_utf8(HEAD), in_utf8(TAIL)
    assert out.startswith(head) and out.endswith(tail), out
    return out[len(head):-len(tail)]


def open_page(url=URL):
    requests_made(driver)  # only what happens from here on counts
    driver.get(url)
    return driver.find_element(By.ID, "surname")


def text_of(element_id):
    return driver.execute_script(
        "return document.getElementById(arguments[0]).textContent", element_id)


def type_word(field, word):
    field.clear()
    if all(ord(c) <= 0xFFFF for c in word):
        field.send_keys(word)
    else:
        # chromedriver types only characters of the Basic Multilingual Plane.
        driver.execute_script("arguments[0].value = arguments[1]", field, word)
    assert field.get_property("value") == word


def report_after(press):
    """The report that `press` brings up, as UTF-8, once it has changed."""
    before = text_of("report")
    press()
    WebDriverWait(driver, WAIT).until(lambda _: text_of("report") != before)
    return text_of("report").encode("utf-8")


def ask(word):
    """Types the word into a freshly opened page and presses Enter."""
    field = open_page()
    type_word(field, word)
    return report_after(lambda: field.send_keys(Keys.ENTER))


class Reports(unittest.TestCase):
    WORDS = [
        ("ASCII", "abc"),
        ("a surname with initials", "Tulsov A.A."),
        ("Cyrillic", "Иванов"),
        ("Ё and a no-break space", "Ёлкин\u00a0И.И."),
        ("characters code page 866 lacks", "Müller€"),
        ("a character beyond the Basic Multilingual Plane", "Ли😀"),
        ("longer than 51 characters", "a" * 51 + "bcd"),
        ("longer than 51 Cyrillic letters", "Ж" * 51 + "абв"),
        ("spaces before the word", "   abc"),
        ("only spaces", "   "),
        ("nothing at all", ""),
    ]

    def test_each_word_gets_the_programs_report(self):
        for name, word in self.WORDS:
            with self.subTest(name):
                self.assertEqual(ask(word), program_report(word))

    def test_a_second_word_gets_its_own_report(self):
        first = ask("abc")
        field = driver.find_element(By.ID, "surname")
        type_word(field, "Иванов")
        second = report_after(lambda: field.send_keys(Keys.ENTER))
        self.assertNotEqual(first, second)
        self.assertEqual(second, program_report("Иванов"))

    def test_every_way_of_asking_by_keyboard_or_button(self):
        def active():
            return driver.switch_to.active_element

        ways = [
            ("the button clicked", lambda: driver.find_element(By.TAG_NAME, "button").click()),
            ("Tab to the button, then Space",
             lambda: (active().send_keys(Keys.TAB), active().send_keys(Keys.SPACE))),
            ("Tab to the button, then Enter",
             lambda: (active().send_keys(Keys.TAB), active().send_keys(Keys.ENTER))),
        ]
        for name, press in ways:
            with self.subTest(name):
                field = open_page()
                # The field has the focus from the start: no pointer needed.
                self.assertEqual(active(), field)
                type_word(field, "Tulsov")
                self.assertEqual(report_after(press), program_report("Tulsov"))


class Page(unittest.TestCase):
    def test_prompt_and_example_are_the_programs(self):
        out, _ = run_piped(b"abc\n", locale=UTF8_LOCALE)
        prompt, example = (line.strip() for line in out.decode("utf-8").split("\n")[:2])
        field = open_page()
        WebDriverWait(driver, WAIT).until(lambda _: text_of("prompt"))
        # The prompt labels the field, the example describes it, and the
        # report is a live region that screen readers announce.
        self.assertEqual(field.accessible_name, prompt)
        self.assertEqual(text_of("example"), example)
        self.assertEqual(field.get_attribute("aria-describedby"), "example")
        self.assertEqual(driver.find_element(By.ID, "report").aria_role, "status")
        self.assertEqual(driver.find_element(By.ID, "report").get_attribute("aria-live"), "polite")

    def test_fits_a_phone(self):
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 360, "height": 740, "deviceScaleFactor": 3, "mobile": True})
        try:
            ask("Иванов")
            # Laid out at the phone's width (without a viewport it would be
            # 980 pixels, and its text tiny), with nothing to scroll sideways.
            width, scroll_width, body_px, report_px = driver.execute_script(
                "var e = document.documentElement;"
                "var px = function (id) { return parseFloat(getComputedStyle("
                "  id ? document.getElementById(id) : document.body).fontSize); };"
                "return [window.innerWidth, e.scrollWidth, px(), px('report')];")
            self.assertEqual(width, 360)
            self.assertLessEqual(scroll_width, width)
            self.assertGreaterEqual(body_px, 18)
            self.assertGreaterEqual(report_px, 16)
        finally:
            driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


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


class NothingElse(unittest.TestCase):
    """No request but the page's own, no cookie, no storage, no error: seen
    by the browser, opened from disk and from a web server, while in use."""

    def use_and_check(self, url):
        field = open_page(url)
        type_word(field, "abc")
        report_after(lambda: field.send_keys(Keys.ENTER))
        type_word(field, "Иванов")
        report_after(lambda: field.send_keys(Keys.ENTER))
        made = [request for request in requests_made(driver)
                if not request[1].startswith("chrome://")]  # the browser's own pages
        self.assertEqual(made, [(url, url)])
        self.assertEqual(driver.get_cookies(), [])
        self.assertEqual(driver.execute_script(
            "return [document.cookie, localStorage.length, sessionStorage.length]"), ["", 0, 0])
        databases = driver.execute_async_script(
            "var done = arguments[0]; indexedDB.databases().then(function (list) {"
            "  done(list.length); });")
        self.assertEqual(databases, 0)
        # Nothing in the page names another file: every address is data.
        addresses = driver.execute_script(
            "return Array.prototype.map.call(document.querySelectorAll("
            "  '[src], [href], [srcset], [action], [formaction], [poster], [data]'),"
            "  function (e) { return e.outerHTML; });")
        self.assertEqual(addresses, ['<link rel="icon" href="data:,">'])
        problems = [entry for entry in driver.get_log("browser")
                    if entry["level"] in ("SEVERE", "WARNING")]
        self.assertEqual(problems, [])

    def test_from_disk(self):
        self.use_and_check(URL)

    def test_from_a_web_server(self):
        with served(folder) as (url, lines):
            self.use_and_check(url)
        self.assertEqual(lines, ["GET /assign.html HTTP/1.1"])


if __name__ == "__main__":
    unittest.main()
