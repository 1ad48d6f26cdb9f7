"""What the page's suites share: the page, opened alone from an empty
folder in the browser the suite was given, and the console program to hold
it to. CTest tells a suite the page (ASSIGN_PAGE), the program
(ASSIGN_PROGRAM) and the browser (ASSIGN_BROWSER: chromium, webkit or
firefox); by hand, from the source folder:

    ASSIGN_PAGE=build/web/assign.html ASSIGN_PROGRAM=build/assign \
        ASSIGN_BROWSER=firefox /usr/bin/python3 tests/page/SUITE.py"""

import os
import re
import shutil
import tempfile
import unittest
from contextlib import ExitStack
from pathlib import Path

from browser import browser, browser_name, with_script_first  # noqa: E402, F401


def page_path():
    """The built page: ASSIGN_PAGE, else the page build's own folder."""
    return os.path.abspath(os.environ.get("ASSIGN_PAGE") or "build-web/assign.html")


BROWSER = browser_name()

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

from console_program import HEAD, TAIL, UTF8_LOCALE, in_utf8, run_piped  # noqa: E402

WAIT = 10  # seconds for anything the page is to show

# Every test opens a copy of the page alone in an empty folder, so that it
# could not work if it needed any other file.
folder = tempfile.mkdtemp(prefix="assign-page-")
alone = Path(folder, "assign.html")
URL = alone.as_uri()
driver = None


def setUpModule():
    global driver
    shutil.copyfile(page_path(), alone)
    stack = ExitStack()
    unittest.addModuleCleanup(stack.close)
    unittest.addModuleCleanup(shutil.rmtree, folder, ignore_errors=True)
    driver = stack.enter_context(browser(BROWSER))


def program_report(text):
    """The console program's report for a typed text, under a UTF-8 locale:
    its whole output less the prompt before and the closing line after."""
    out, _ = run_piped(text.encode("utf-8") + b"\n", locale=UTF8_LOCALE)
    head, tail = in_utf8(HEAD), in_utf8(TAIL)
    assert out.startswith(head) and out.endswith(tail), out
    return out[len(head):-len(tail)]


def program_ranges(text):
    """The problems of the program's report for the text, each section's as
    "first–last"."""
    report = program_report(text).decode("utf-8")
    return [f"{first}\u2013{last}" for first, last in re.findall(r"(\d+),\d+,\.\.\.,(\d+)", report)]


def open_page(url=URL):
    driver.get(url)
    return driver.find_element(By.ID, "surname")


def text_of(element_id):
    return driver.execute_script(
        "return document.getElementById(arguments[0]).textContent", element_id)


def shown(element_id):
    return driver.execute_script(
        "var e = document.getElementById(arguments[0]);"
        "return !e.hidden && e.getClientRects().length > 0", element_id)


def wait_for(condition, timeout=WAIT):
    return WebDriverWait(driver, timeout).until(lambda _: condition())


def set_value(element, text):
    """Puts a text into a field as a paste does, in one piece: the drivers
    type only characters of the Basic Multilingual Plane, and slowly."""
    driver.execute_script(
        "arguments[0].value = arguments[1];"
        "arguments[0].dispatchEvent(new Event('input', {bubbles: true}))", element, text)


def type_word(field, word):
    field.clear()
    if 0 < len(word) < 100 and all(" " <= c <= "\uffff" for c in word):
        field.send_keys(word)
    else:
        set_value(field, word)
    assert field.get_property("value") == word


def ask(word):
    """Types the word into a freshly opened page, presses Enter and returns
    the report, as UTF-8, once the page has answered."""
    field = open_page()
    type_word(field, word)
    field.send_keys(Keys.ENTER)
    wait_for(lambda: shown("for") or shown("ask"))
    return text_of("report").encode("utf-8")


def paste_from_clipboard():
    """What the clipboard holds, pasted by Ctrl+V into a text area of its
    own, as a user pastes it."""
    driver.execute_script(
        "var area = document.createElement('textarea'); area.id = 'pasted';"
        "document.body.appendChild(area);")
    area = driver.find_element(By.ID, "pasted")
    area.click()
    if BROWSER == "firefox":
        driver.type_keys("v", held=[Keys.CONTROL])
    else:
        ActionChains(driver).key_down(Keys.CONTROL).send_keys("v").key_up(Keys.CONTROL).perform()
    wait_for(lambda: area.get_property("value"))
    text = area.get_property("value")
    driver.execute_script("document.body.removeChild(arguments[0])", area)
    return text


# The media a stylesheet may ask for. Chromium emulates them; for WebKit and
# Firefox, whose drivers cannot, the rules for the medium are turned on by
# hand.
def emulate(media="", scheme=""):
    if BROWSER == "chromium":
        features = [{"name": "prefers-color-scheme", "value": scheme}] if scheme else []
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                               {"media": media, "features": features})
        return
    driver.execute_script(
        "var wanted = arguments[0]; window.emulated = [];"
        "Array.prototype.forEach.call(document.styleSheets, function (sheet) {"
        "  Array.prototype.forEach.call(sheet.cssRules, function (rule) {"
        "    if (rule.media && wanted.indexOf(rule.media.mediaText) >= 0) {"
        "      window.emulated.push([rule, rule.media.mediaText]);"
        "      rule.media.mediaText = 'all';"
        "    }"
        "  });"
        "});"
        "if (wanted.indexOf('(prefers-color-scheme: dark)') >= 0) {"
        "  document.documentElement.style.colorScheme = 'dark';"
        # What a browser in the dark scheme paints behind the page: Firefox
        # keeps its light canvas for a scheme set on the root alone.
        "  document.documentElement.style.backgroundColor = 'Canvas';"
        "}",
        [m for m in (media, f"(prefers-color-scheme: {scheme})" if scheme else "") if m])


def end_emulation():
    if BROWSER == "chromium":
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "", "features": []})
    else:
        driver.execute_script(
            "window.emulated.forEach(function (change) { change[0].media.mediaText = change[1]; });"
            "document.documentElement.style.colorScheme = '';"
            "document.documentElement.style.backgroundColor = '';")


# The rows of the teacher's table, each its cells' texts: of a short table
# all in the document; of a long one, which holds only the rows near the
# view, those the view comes to as it is scrolled from the table's first
# row to its last, a view at a time, each row by its place (aria-rowindex).
TABLE_ROWS = """
var body = document.getElementById("rows");
var count = Number(document.getElementById("table").getAttribute("aria-rowcount") || 0) - 1;
function cells(tr) {
  return Array.prototype.map.call(tr.cells, function (td) { return td.textContent; });
}
if (count < 0) {
  return Array.prototype.map.call(body.rows, cells);
}
var found = [];
var before = window.scrollY;
window.scrollBy(0, body.getBoundingClientRect().top);
for (var steps = 0; steps < count; ++steps) {
  // The scroll told at once, not at the next frame.
  window.dispatchEvent(new Event("scroll"));
  var rows = body.querySelectorAll("tr:not(.spacer)");
  Array.prototype.forEach.call(rows, function (tr) {
    found[Number(tr.getAttribute("aria-rowindex")) - 2] = cells(tr);
  });
  var last = rows[rows.length - 1];
  if (Number(last.getAttribute("aria-rowindex")) - 1 >= count) {
    break;
  }
  window.scrollBy(0, Math.max(1, last.getBoundingClientRect().top));
}
window.scrollTo(0, before);
window.dispatchEvent(new Event("scroll"));
for (var at = 0; at < count; ++at) {
  if (!found[at]) {
    throw new Error("row " + (at + 1) + " of " + count + " never came into the document");
  }
}
return found;
"""


def table_rows():
    """The teacher's table as shown: each row's cells' texts (see
    TABLE_ROWS)."""
    return driver.execute_script(TABLE_ROWS)


# The rows of the teacher's table, as a screen reader tells them: a long
# table's length is its aria-rowcount (its head's row among them), a short
# one's the rows in the document. JavaScript, for the suites' own scripts.
ROW_COUNT = ("(document.getElementById('table').hasAttribute('aria-rowcount')"
             " ? document.getElementById('table').getAttribute('aria-rowcount') - 1"
             " : document.querySelectorAll('#rows tr').length)")


def row_count():
    return driver.execute_script("return " + ROW_COUNT)


def page_text():
    return alone.read_text(encoding="utf-8")


def variant(name, change):
    """A changed copy of the page, beside it, and its address."""
    path = Path(folder, name + ".html")
    path.write_text(change(page_text()), encoding="utf-8")
    return path.as_uri()


def main():
    unittest.main()
