"""Debian's Chromium, headless, driven by Selenium through Debian's
chromedriver, for the page's tests and its benchmark. Selenium is Debian's
python3-selenium, so this runs under /usr/bin/python3."""

import json
import os
import shutil
import tempfile
from contextlib import contextmanager

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

# A browser that does nothing of its own accord: no first-run pages, no
# background fetches, no updates, no sync. The machine may have no network.
FLAGS = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"]


@contextmanager
def chromium():
    """A fresh headless Chromium with a profile of its own, logging every
    network event and the console; closed, and its profile removed, after."""
    profile = tempfile.mkdtemp(prefix="assign-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in FLAGS + [f"--user-data-dir={profile}"]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to run as root with it
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    driver = None
    try:
        driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        driver.set_page_load_timeout(30)
        driver.set_script_timeout(30)
        yield driver
    finally:
        if driver is not None:
            driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def requests_made(driver):
    """Every request the browser has started since the last call, as
    (URL, URL of the document that made it), each cut at 200 characters: a
    data: URL may be long."""
    made = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            params = message["params"]
            made.append((params["request"]["url"][:200], params.get("documentURL", "")[:200]))
    return made
