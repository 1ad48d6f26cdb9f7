"""The page checked by axe-core in each engine in every state it has:
empty, a report, reports with hints, the empty field's request, the
teacher's table with marks and rows left out, a table too long to be
whole, the controls above a workbook's table, a file refused, the failure
advice, and each of them in the dark scheme. No violation of any impact, best practices and WCAG AAA rules
included.

    ASSIGN_BROWSER=firefox /usr/bin/python3 tests/page/page_a11y.py   # see page_common.py

Needs what tests/page/web_page.py needs, and axe-core installed by `npm ci` in
tests/page (its version is pinned there)."""

import json
import os
import sys
import unittest
from pathlib import Path

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))

from browser import skip

AXE = Path(__file__).resolve().parent / "node_modules" / "axe-core" / "axe.min.js"
if not AXE.is_file():
    skip(f"{AXE} is missing: run npm ci in tests/page")

import page_common as page  # noqa: E402
import spreadsheets  # noqa: E402
from page_common import (By, Keys, emulate, end_emulation, open_page, set_value,  # noqa: E402
                         setUpModule, shown, type_word, variant, wait_for)

assert setUpModule  # run by unittest

# Every rule of these tags; axe leaves out its experimental rules by itself.
TAGS = ["wcag2a", "wcag2aa", "wcag2aaa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"]


def driver():
    return page.driver


def violations():
    """axe's violations on the page as it stands, each as its rule, its
    impact and the elements it found."""
    if not driver().execute_script("return typeof axe !== 'undefined'"):
        driver().execute_script(AXE.read_text(encoding="utf-8"))
    found = driver().execute_async_script(
        "var done = arguments[arguments.length - 1];"
        "axe.run(document, {runOnly: {type: 'tag', values: arguments[0]},"
        "  resultTypes: ['violations']}).then(function (results) {"
        "  done(JSON.stringify(results.violations)); }, function (error) {"
        "  done(JSON.stringify([{id: 'axe failed', impact: String(error), nodes: []}])); });",
        TAGS)
    return [(v["id"], v["impact"], [node["html"][:120] for node in v["nodes"]])
            for v in json.loads(found)]


def asked(word):
    def state():
        field = open_page()
        type_word(field, word)
        field.send_keys(Keys.ENTER)
        wait_for(lambda: shown("for") or shown("ask"))
    return state


def table():
    open_page()
    driver().find_element(By.TAG_NAME, "summary").click()
    set_value(driver().find_element(By.ID, "list"), "Tulsov A.A.\nиванов\nTulsov\n")
    wait_for(lambda: shown("table"))


def table_with_left_out_rows():
    open_page()
    driver().find_element(By.TAG_NAME, "summary").click()
    set_value(driver().find_element(By.ID, "list"),
              "Список группы\n№;Фамилия;Имя\n1;Щукин;Иван\n2;O\u2019Brien;Sean\n3;;\n"
              "4;TULSOV;A\n")
    wait_for(lambda: shown("table") and shown("left"))


def long_table():
    """A table too long to be whole, scrolled into its middle: its rows
    near the view in the document, the rest in spacers; the list kept out
    of the field, with the line that says so."""
    open_page()
    driver().find_element(By.TAG_NAME, "summary").click()
    set_value(driver().find_element(By.ID, "list"),
              "\n".join(f"Tulsov{i}" for i in range(40_000)))
    wait_for(lambda: driver().execute_script(
        "return document.getElementById('table-status').textContent.indexOf('Строк') === 0"), 60)
    driver().execute_script(
        "var body = document.getElementById('rows');"
        "window.scrollBy(0, body.getBoundingClientRect().top + body.offsetHeight / 2);")
    wait_for(lambda: driver().execute_script(
        "return document.querySelectorAll('#rows tr.spacer').length === 2"))


def steered():
    """A workbook of two sheets opened: the controls above its table."""
    open_page()
    driver().find_element(By.TAG_NAME, "summary").click()
    path = Path(page.folder, "book.xlsx")
    path.write_bytes(spreadsheets.xlsx([
        ("Группа 1", spreadsheets.inline_row(1, {"A": "Фамилия", "B": "Имя"}) +
         spreadsheets.inline_row(2, {"A": "Tulsov", "B": "Anton"})),
        ("Группа 2", spreadsheets.inline_row(1, {"A": "Фамилия"}) +
         spreadsheets.inline_row(2, {"A": "Orlova"}))]))
    driver().find_element(By.ID, "file").send_keys(str(path))
    wait_for(lambda: driver().execute_script(
        "return document.getElementById('table-status').textContent.indexOf('Строк') === 0"))


def refused_file():
    open_page()
    driver().find_element(By.TAG_NAME, "summary").click()
    path = Path(page.folder, "scan.pdf")
    path.write_bytes(b"%PDF-1.4\n%%EOF\n")
    driver().find_element(By.ID, "file").send_keys(str(path))
    wait_for(lambda: driver().execute_script(
        "return document.getElementById('table-status').textContent"))


def failure():
    open_page(variant("refused", lambda text: text.replace(" 'wasm-unsafe-eval' 'unsafe-eval'", "")))
    wait_for(lambda: shown("failure"))


STATES = [
    ("empty", open_page),
    ("a report", asked("Tulsov A.A.")),
    ("a report with hints", asked("иванов")),
    ("a report with the typographic and capitals hints", asked("TULSOV\u00a0A.A.")),
    ("the empty field's request", asked("  ")),
    ("the teacher's table", table),
    ("the table with rows left out and every kind of mark", table_with_left_out_rows),
    ("a table too long to be whole", long_table),
    ("the controls above a workbook's table", steered),
    ("a file refused", refused_file),
    ("the failure advice", failure),
]


class Accessibility(unittest.TestCase):
    def test_every_state_in_either_scheme(self):
        for name, reach in STATES:
            for scheme in ("light", "dark"):
                with self.subTest(state=name, scheme=scheme):
                    reach()
                    emulate(scheme=scheme)
                    try:
                        self.assertEqual(violations(), [])
                    finally:
                        end_emulation()


if __name__ == "__main__":
    page.main()
