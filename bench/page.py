"""The page's figures: its size, and the time from opening it to its first
report in headless Chromium, the median of several loads. Each load is
opened from disk in the same browser; as soon as the page's document is
read, "abc" is put in the field and the form sent, as by a student who
presses Enter at once, and the time is taken when the report is in the page
(performance.now(), counted from the start of the navigation).

    /usr/bin/python3 bench/page.py build-web/assign.html

Needs Debian's chromium, chromium-driver and python3-selenium."""

import os
import statistics
import sys
from pathlib import Path

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))

from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

from browser import chromium  # noqa: E402

LOADS = 25

# Run in each new document before its own scripts.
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


def first_report_ms(driver, url):
    driver.get(url)
    return WebDriverWait(driver, 10).until(
        lambda d: d.execute_script("return window.firstReport"))


def main(page):
    page = Path(page).resolve()
    with chromium() as driver:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": ASK_AT_ONCE})
        first = first_report_ms(driver, page.as_uri())
        times = [first_report_ms(driver, page.as_uri()) for _ in range(LOADS)]
    size = page.stat().st_size
    print(f"{'figure':34} {'value':>10}   target")
    print(f"{'page size (bytes)':34} {size:>10}   at most 300 KB")
    print(f"{'page size (KiB)':34} {size / 1024:>10.1f}")
    print(f"{'opening to first report (ms)':34} {statistics.median(times):>10.1f}   under 200, "
          f"median of {LOADS} loads ({min(times):.1f} to {max(times):.1f})")
    print(f"{'the same, first load (ms)':34} {first:>10.1f}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "build-web/assign.html")
