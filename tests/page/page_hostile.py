"""The files the teacher's table refuses, and the hostile spreadsheets
(tests/support/spreadsheets.py), opened in the page: each gets its sentence or its
table while the page keeps answering, the list field is never emptied by
a refusal, and in Chromium the renderer's resident memory stays under
400 MB (read from /proc, for the renderer this suite's browser started).
What each file gives is the readers' rule, held by tests/script; here is
what needs a browser: the page's wiring, its time and its memory.

    ASSIGN_PAGE=build/web/assign.html ASSIGN_PROGRAM=build/assign \\
        ASSIGN_BROWSER=firefox /usr/bin/python3 tests/page/page_hostile.py

Needs what tests/page/web_page.py needs."""

import io
import os
import sys
import time
import unittest
import zipfile
from pathlib import Path

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))

import page_common as page
import spreadsheets
from browser import descendants
from page_common import By, open_page, set_value, setUpModule, shown, table_rows, text_of

assert setUpModule  # run by unittest

TOO_LARGE = ("Файл слишком большой для списка группы: сохраните лист со списком отдельно "
             "в\u00a0формате CSV или скопируйте фамилии в\u00a0поле выше.")
DAMAGED = ("Похоже, файл повреждён: откройте его в\u00a0Excel или LibreOffice Calc "
           "и\u00a0сохраните заново (в\u00a0формате CSV или .xlsx) либо скопируйте фамилии "
           "в\u00a0поле выше.")
SENTENCES = {"too large": TOO_LARGE, "damaged": DAMAGED}

# Bounds on a state the page shows, generous for a loaded machine: the
# page's answer to a file, and to each script call while it reads one
# (bench/page.py gives the times).
ANSWER = 30
CALL = 5
RESIDENT_LIMIT = 400 * 1000 * 1000


def driver():
    return page.driver


def renderers():
    """The renderer processes of this suite's Chromium; none in the other
    browsers, which give no such figure."""
    process = getattr(getattr(driver(), "service", None), "process", None)
    if page.BROWSER != "chromium" or process is None:
        return []
    found = []
    for pid in descendants(process.pid):
        try:
            if b"--type=renderer" in Path("/proc", str(pid), "cmdline").read_bytes():
                found.append(pid)
        except OSError:
            continue
    return found


def reset_peaks():
    """The renderers' garbage collected and their peaks of resident memory
    set to what they hold now, so that the next peak is one file's."""
    if page.BROWSER == "chromium":
        driver().execute_cdp_cmd("HeapProfiler.collectGarbage", {})
    for pid in renderers():
        try:
            Path("/proc", str(pid), "clear_refs").write_text("5")
        except OSError:
            pass


def renderers_peak():
    """The highest resident memory (bytes) a renderer has had since the
    last reset (VmHWM), or None where there is no figure."""
    peaks = []
    for pid in renderers():
        try:
            status = Path("/proc", str(pid), "status").read_text()
        except OSError:
            continue
        peaks += [int(line.split()[1]) * 1024 for line in status.splitlines()
                  if line.startswith("VmHWM:")]
    return max(peaks) if peaks else None


def with_list(text):
    """A fresh page with the teacher's part open and `text` in its list
    field, the status then cleared so that the next one is the file's."""
    open_page()
    driver().find_element(By.TAG_NAME, "summary").click()
    if text:
        set_value(driver().find_element(By.ID, "list"), text)
        page.wait_for(lambda: text_of("table-status").startswith("Строк в\u00a0таблице"))
    driver().execute_script("document.getElementById('table-status').textContent = ''")


def answer_to(name, data):
    """Opens the file and waits for the page's answer, each script call
    of the wait returning within its bound: the page keeps answering."""
    path = Path(page.folder, name)
    path.write_bytes(data)
    driver().find_element(By.ID, "file").send_keys(str(path))
    opened = time.monotonic()
    while True:
        asked = time.monotonic()
        # The page's answer, not how far its reading of a long list is.
        status, busy = driver().execute_script(
            "var status = document.getElementById('table-status');"
            "return [status.textContent, status.hasAttribute('aria-busy')]")
        answered = time.monotonic() - asked
        assert answered < CALL, f"a script call took {answered:.1f} s"
        if status and not busy:
            return status
        assert time.monotonic() - opened < ANSWER, "no answer"
        time.sleep(0.05)


class Hostile(unittest.TestCase):
    def test_each_hostile_file_gets_its_sentence_or_its_table(self):
        for name, file_name, data, expected in spreadsheets.hostile():
            with self.subTest(name):
                with_list("Orlova")
                reset_peaks()
                status = answer_to(file_name, data)
                field = driver().find_element(By.ID, "list").get_property("value")
                if isinstance(expected, str):
                    self.assertEqual(status, SENTENCES[expected])
                    # The list there was is still there, and its table.
                    self.assertEqual(field, "Orlova")
                    self.assertEqual([cells[2] for cells in table_rows()], ["Orlova"])
                else:
                    self.assertTrue(status.startswith("Строк в\u00a0таблице"), status)
                    self.assertEqual([cells[2] for cells in table_rows()], expected)
                peak = renderers_peak()
                if peak is not None:
                    self.assertLess(peak, RESIDENT_LIMIT, f"{peak / 1e6:.0f} MB")

    def test_files_that_are_no_list_are_refused_and_the_field_kept(self):
        def docx():
            out = io.BytesIO()
            with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
                archive.writestr("[Content_Types].xml", "<Types/>")
                archive.writestr("word/document.xml", "<w:document/>")
            return out.getvalue()

        png = (b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06"
               b"\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\rIDATx\x9cc\xf8\x0f\x00\x00\x01\x01"
               b"\x00\x05\x18\xd8N\x00\x00\x00\x00IEND\xaeB`\x82")
        for file_name, data, kind, before in [
                ("group.docx", docx(),
                 "документ Word (.docx), а\u00a0такие файлы страница не читает", ""),
                ("photo.png", png, "изображение PNG, а\u00a0не список", "Orlova")]:
            with self.subTest(file_name):
                with_list(before)
                status = answer_to(file_name, data)
                self.assertTrue(status.startswith(f"Похоже, это {kind}: "), status)
                self.assertEqual(driver().find_element(By.ID, "list").get_property("value"),
                                 before)
                self.assertEqual(shown("table"), bool(before))

    def test_a_file_too_large_is_refused_before_it_is_read(self):
        with_list("Orlova")
        status = answer_to("huge.csv", b"Tulsov\n" * (5 * 1024 * 1024))
        self.assertEqual(status, TOO_LARGE)
        self.assertEqual(driver().find_element(By.ID, "list").get_property("value"), "Orlova")

    def test_the_sheet_read_is_named_when_there_are_others(self):
        data = spreadsheets.xlsx([("Инструкция", spreadsheets.inline_row(1, {"A": "Заполните"})),
                                  ("Группа", spreadsheets.inline_row(1, {"A": "Фамилия"})
                                   + spreadsheets.inline_row(2, {"A": "Tulsov"}))])
        with_list("")
        status = answer_to("group.xlsx", data)
        self.assertEqual(status, "Строк в\u00a0таблице: 1. Прочитан лист «Группа»; остальные листы "
                                 "файла пропущены.")
        self.assertEqual([cells[2] for cells in table_rows()], ["Tulsov"])

    def test_a_browser_that_cannot_inflate_asks_for_csv(self):
        for name, script in [("no DecompressionStream", "delete window.DecompressionStream;"),
                             ("one that refuses deflate-raw",
                              "window.DecompressionStream = function (format) {"
                              "  throw new TypeError(format); };")]:
            with self.subTest(name):
                open_page(page.variant("older", lambda text: page.with_script_first(text, script)))
                driver().find_element(By.TAG_NAME, "summary").click()
                status = answer_to("group.xlsx", spreadsheets.xlsx([("Лист1", spreadsheets.TULSOV)]))
                self.assertEqual(status, "Этот браузер не может открыть файлы .xlsx и\u00a0.ods: "
                                         "сохраните список в\u00a0формате CSV (в\u00a0Excel или "
                                         "LibreOffice Calc: Файл → Сохранить как) либо скопируйте "
                                         "фамилии в\u00a0поле выше.")


if __name__ == "__main__":
    page.main()
