"""The browsers of the page's tests and its benchmark, one of each engine:
Debian's Chromium, headless, through Debian's chromedriver, and WebKitGTK's
MiniBrowser (the engine of every browser on an iPhone) through Debian's
WebKitWebDriver, on an X server of its own (Xvfb) when there is no display,
both driven by Selenium (Debian's python3-selenium, so this runs under
/usr/bin/python3); and Debian's firefox-esr, headless, through WebDriver
BiDi (bidi.py), with the same interface.

A suite takes the browser's name from the environment, ASSIGN_BROWSER
(chromium, webkit or firefox; chromium when unset); when that browser, its
driver or a module it needs is missing it prints one line, "skipped:
<reason>", and exits with code 77."""

import base64
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
from contextlib import ExitStack, contextmanager

SKIPPED = 77

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
WEBKITDRIVER = "/usr/bin/WebKitWebDriver"
XVFB = "/usr/bin/Xvfb"

# A browser that does nothing of its own accord: no first-run pages, no
# background fetches, no updates, no sync. The machine may have no network.
FLAGS = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"]


def browser_environment(**more):
    """The browser's environment: a user's UTF-8 locale, whatever the
    caller's (under the C locale Chromium cannot save a download with a
    Cyrillic name), and `more`."""
    return dict(os.environ, LC_ALL="C.UTF-8", **more)


NEEDS = {
    "chromium": [CHROMIUM, CHROMEDRIVER],
    "webkit": [MINIBROWSER, WEBKITDRIVER, XVFB],
    "firefox": ["/usr/bin/firefox-esr"],
}
# Firefox's suites use Selenium's names for keys and its wait too.
MODULES = {"chromium": ["selenium"], "webkit": ["selenium"], "firefox": ["selenium", "websockets"]}


def skip(reason):
    print(f"skipped: {reason}")
    sys.exit(SKIPPED)


def browser_name():
    """The browser the suite runs in, ASSIGN_BROWSER, having skipped when it
    cannot run here."""
    name = os.environ.get("ASSIGN_BROWSER") or "chromium"
    if name not in NEEDS:
        sys.exit(f"unknown browser {name}: chromium, webkit or firefox")
    for path in NEEDS[name]:
        if not os.access(path, os.X_OK):
            skip(f"{path} is not installed")
    for module in MODULES[name]:
        try:
            __import__(module)
        except ImportError:
            skip(f"the Python module {module} (python3-{module}) is not installed")
    return name


@contextmanager
def chromium_driver(downloads):
    """A fresh headless Chromium with a profile of its own, logging every
    network event and the console, saving downloads into `downloads`."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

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
        driver = webdriver.Chrome(service=Service(CHROMEDRIVER, env=browser_environment()),
                                  options=options)
        driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": downloads})
        yield driver
    finally:
        if driver is not None:
            driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


@contextmanager
def x_display():
    """The display to show windows on: the one there is, or else a new
    Xvfb's for the length of the block."""
    if os.environ.get("DISPLAY"):
        yield os.environ["DISPLAY"]
        return
    read, write = os.pipe()
    server = subprocess.Popen([XVFB, "-displayfd", str(write), "-nolisten", "tcp",
                               "-screen", "0", "1280x1024x24"],
                              pass_fds=[write], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as numbers:
        number = numbers.readline().strip()
    try:
        if not number:
            raise RuntimeError("Xvfb did not start")
        yield f":{number}"
    finally:
        server.terminate()
        server.wait(10)


@contextmanager
def webkit_driver(downloads):
    """A fresh MiniBrowser, whose downloads land in `downloads` (WebKitGTK
    saves them into the home folder, given it here)."""
    from selenium.webdriver.remote.webdriver import WebDriver
    from selenium.webdriver.webkitgtk.options import Options
    from selenium.webdriver.webkitgtk.service import Service

    with x_display() as display:
        options = Options()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        service = Service(WEBKITDRIVER, env=browser_environment(DISPLAY=display, HOME=downloads))
        service.start()
        driver = None
        try:
            driver = WebDriver(command_executor=service.service_url, options=options)
            driver._is_remote = False  # files to send are on this machine, as WebKitGTK's own class says
            # Its processes, for the benchmark's figure of the web process's memory.
            driver.process = service.process
            yield driver
        finally:
            if driver is not None:
                driver.quit()
            service.stop()


@contextmanager
def firefox(downloads):
    from bidi import firefox_driver

    with firefox_driver(downloads, browser_environment()) as driver:
        yield driver


@contextmanager
def browser(name):
    """The browser by its name, its timeouts set, with `downloads_folder`
    and `browser_name` ("chromium", "webkit" or "firefox") set on the
    driver."""
    with ExitStack() as stack:
        downloads = tempfile.mkdtemp(prefix="assign-downloads-")
        stack.callback(shutil.rmtree, downloads, ignore_errors=True)
        start = {"chromium": chromium_driver, "webkit": webkit_driver, "firefox": firefox}[name]
        driver = stack.enter_context(start(downloads))
        driver.set_page_load_timeout(30)
        driver.set_script_timeout(30)
        driver.downloads_folder = downloads
        driver.browser_name = name
        yield driver


def requests_made(driver):
    """Every request Chromium has started since the last call, as (URL, URL
    of the document that made it), each cut at 200 characters: a data: URL
    may be long."""
    made = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            params = message["params"]
            made.append((params["request"]["url"][:200], params.get("documentURL", "")[:200]))
    return made


def with_script_first(page, script):
    """The page's HTML with a script of the caller's run before all others,
    let in by its hash as the page's own scripts are."""
    digest = base64.b64encode(hashlib.sha256(script.encode()).digest()).decode()
    page = page.replace("<script type=", f"<script>{script}</script>\n<script type=", 1)
    return page.replace("script-src ", f"script-src 'sha256-{digest}' ", 1)


def printed_pdf(driver):
    """The page as the browser prints it, a PDF: Chromium's Page.printToPDF,
    Firefox's browsingContext.print; None where the driver has no way."""
    if driver.browser_name == "chromium":
        return base64.b64decode(driver.execute_cdp_cmd("Page.printToPDF", {})["data"])
    if driver.browser_name == "firefox":
        return driver.print_pdf()
    return None
