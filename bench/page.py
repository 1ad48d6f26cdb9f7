"""The page's figures, in headless Chromium and in WebKitGTK: its size, the
time from opening it to its first report, and the time to a teacher's table
of 1,000 lines, each the median of several runs.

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
laid out (the rest come in batches, each a task of its own).

    /usr/bin/python3 bench/page.py build-web/assign.html [chromium|webkit ...]

Needs what tests/web_page.py needs."""

import os
import statistics
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))

from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

from browser import NEEDS, browser, with_script_first  # noqa: E402

LOADS = 25
TABLES = 15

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


def first_report_ms(driver, url):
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
    timed = Path(folder, "timed.html")
    timed.write_text(with_script_first(page.read_text(encoding="utf-8"), ASK_AT_ONCE),
                     encoding="utf-8")
    with browser(name) as driver:
        first = first_report_ms(driver, timed.as_uri())
        loads = [first_report_ms(driver, timed.as_uri()) for _ in range(LOADS)]
        driver.get(page.as_uri())
        WebDriverWait(driver, 10).until(lambda d: d.execute_script(
            "return document.getElementById('rows') !== null"))
        first_table = table_ms(driver)
        tables = [table_ms(driver) for _ in range(TABLES)]
    print(f"{name + ': opening to first report (ms)':44} {statistics.median(loads):>8.1f}   "
          f"{spread(loads)}")
    print(f"{name + ': the same, first load (ms)':44} {first:>8.1f}")
    shown = [time for time, _ in tables]
    whole = [time for _, time in tables]
    print(f"{name + ': a 1,000-line table shown (ms)':44} {statistics.median(shown):>8.1f}   "
          f"{spread(shown)}; no more than the first report")
    print(f"{name + ': the same, first table (ms)':44} {first_table[0]:>8.1f}")
    print(f"{name + ': all its rows laid out (ms)':44} {statistics.median(whole):>8.1f}   "
          f"{spread(whole)}")


def main(page, names):
    page = Path(page).resolve()
    size = page.stat().st_size
    print(f"{'figure':44} {'value':>8}   goal")
    print(f"{'page size (bytes)':44} {size:>8}   at most 250 KB (256,000 bytes)")
    print(f"{'page size (KiB)':44} {size / 1024:>8.1f}")
    with tempfile.TemporaryDirectory(prefix="assign-bench-") as folder:
        for name in names:
            missing = [path for path in NEEDS[name] if not os.access(path, os.X_OK)]
            if missing:
                print(f"{name}: left out, {missing[0]} is not installed")
                continue
            measure(name, page, folder)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "build-web/assign.html",
         sys.argv[2:] or ["chromium", "webkit"])
