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
import re
import shutil
import subprocess
import sys
import tempfile
from contextlib import ExitStack, contextmanager
from pathlib import Path

SKIPPED = 77

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
WEBKITDRIVER = "/usr/bin/WebKitWebDriver"
XVFB = "/usr/bin/Xvfb"

# A browser that does nothing of its own accord: no first-run pages, no
# background fetches, no updates of itself or its components, no safe
# browsing lists, no metrics or crash reports, no sync, no DNS prefetch or
# preconnection. The machine may have no network, and a test's traffic is
# the page's alone.
FLAGS = ["--headless", "--disable-gpu", "--no-first-run", "--no-default-browser-check",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--disable-default-apps", "--disable-extensions", "--disable-breakpad",
         "--disable-domain-reliability", "--disable-client-side-phishing-detection",
         "--safebrowsing-disable-auto-update", "--metrics-recording-only", "--no-pings",
         "--dns-prefetch-disable",
         "--disable-features=OptimizationHints,MediaRouter,DialMediaRouteProvider,Translate,"
         "AutofillServerCommunication,CertificateTransparencyComponentUpdater,"
         "NetworkTimeServiceQuerying,SafeBrowsingBetterTelemetry,InterestFeedContentSuggestions",
         # And what no switch turns off (the account's cookie check, the
         # extensions' update check, the default search engine's
         # preconnection) finds no address: no name but the loopback's
         # resolves. A page's own request is still made, and logged.
         "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1"]
# The same, as the profile's preferences: no network prediction (DNS
# prefetch, preconnection), no safe browsing.
CHROMIUM_PREFERENCES = {"net": {"network_prediction_options": 2},
                        "safebrowsing": {"enabled": False}}
# The browser's own, for every profile: no probe of whether the Internet is
# reachable over IPv6 (a UDP socket connected to a public address).
CHROMIUM_LOCAL_STATE = {"net": {"ipv6_reachability_override_enabled": True}}
# WebKitGTK's MiniBrowser takes its settings as switches: no DNS prefetch,
# no <a ping>.
MINIBROWSER_FLAGS = ["--automation", "--enable-dns-prefetching=false",
                     "--enable-hyperlink-auditing=false"]


def browser_environment(home, **more):
    """The browser's environment: a user's UTF-8 locale, whatever the
    caller's (under the C locale Chromium cannot save a download with a
    Cyrillic name), a home and a runtime folder of its own (`home`, from
    own_folders), and `more`. A session bus that the browser starts itself
    (dbus-x11's autolaunch) mounts its document portal in the runtime
    folder, or, where there is none, in the home's .cache/doc."""
    environment = dict(os.environ, LC_ALL="C.UTF-8", HOME=home.home,
                       XDG_RUNTIME_DIR=home.runtime, XDG_CONFIG_HOME=home.config,
                       XDG_CACHE_HOME=os.path.join(home.home, ".cache"),
                       XDG_DATA_HOME=os.path.join(home.home, ".local", "share"),
                       XDG_STATE_HOME=os.path.join(home.home, ".local", "state"), **more)
    # gio's proxy lookup (libproxy) asks the network for a proxy's address.
    environment["GIO_USE_PROXY_RESOLVER"] = "dummy"
    environment["GSETTINGS_BACKEND"] = "memory"
    return environment


class Folders:
    """The folders a browser is given: `home`, `runtime` (0700, as the
    XDG_RUNTIME_DIR a login gives), `config` and `downloads`, each apart,
    in one folder, `top`."""

    def __init__(self, top):
        self.top = top
        for name in ("home", "runtime", "config", "downloads", "profile"):
            os.mkdir(os.path.join(top, name), 0o700)
            setattr(self, name, os.path.join(top, name))


def mounts_inside(folder):
    """The mount points at or inside `folder`, deepest first (mountinfo
    writes a space, tab, newline or backslash in a path as an octal
    escape)."""
    folder = os.path.realpath(folder)
    found = []
    with open("/proc/self/mountinfo", encoding="utf-8", errors="surrogateescape") as mounts:
        for line in mounts:
            point = re.sub(r"\\([0-7]{3})", lambda m: chr(int(m[1], 8)), line.split()[4])
            if point == folder or point.startswith(folder + "/"):
                found.append(point)
    return sorted(found, key=len, reverse=True)


def remove_folder(folder):
    """Removes a folder the suite made, having first detached what is
    mounted inside it (a document portal's FUSE file system), so that a
    portal still running can neither keep it nor make its removal fail."""
    for point in mounts_inside(folder):
        for command in (["fusermount3", "-u", "-z", point], ["fusermount", "-u", "-z", point],
                        ["umount", "-l", point]):
            if shutil.which(command[0]) and subprocess.run(
                    command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                    timeout=30, check=False).returncode == 0:
                break
    shutil.rmtree(folder)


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
def chromium_driver(folders):
    """A fresh headless Chromium with a profile of its own, logging every
    network event and the console, saving downloads into the downloads
    folder."""
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in FLAGS + [f"--user-data-dir={folders.profile}"]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to run as root with it
    options.add_experimental_option("prefs", CHROMIUM_PREFERENCES)
    options.add_experimental_option("localState", CHROMIUM_LOCAL_STATE)
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    driver = None
    try:
        driver = webdriver.Chrome(service=Service(CHROMEDRIVER, env=browser_environment(folders)),
                                  options=options)
        driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": folders.downloads})
        yield driver
    finally:
        if driver is not None:
            driver.quit()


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
def webkit_driver(folders):
    """A fresh MiniBrowser, whose downloads land in the downloads folder
    (WebKitGTK saves them into the user's Downloads folder of
    user-dirs.dirs, named here)."""
    from selenium.webdriver.remote.webdriver import WebDriver
    from selenium.webdriver.webkitgtk.options import Options
    from selenium.webdriver.webkitgtk.service import Service

    with open(os.path.join(folders.config, "user-dirs.dirs"), "w", encoding="utf-8") as dirs:
        dirs.write(f'XDG_DOWNLOAD_DIR="{folders.downloads}"\n')
    with x_display() as display:
        options = Options()
        options.binary_location = MINIBROWSER
        for flag in MINIBROWSER_FLAGS:
            options.add_argument(flag)
        service = Service(WEBKITDRIVER, env=browser_environment(folders, DISPLAY=display))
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
def firefox(folders):
    from bidi import firefox_driver

    with firefox_driver(folders.profile, folders.downloads,
                        browser_environment(folders)) as driver:
        yield driver


@contextmanager
def browser(name):
    """The browser by its name, its timeouts set, with `downloads_folder`
    and `browser_name` ("chromium", "webkit" or "firefox") set on the
    driver. Its folders (Folders) are removed after it, whatever is
    mounted in them."""
    with ExitStack() as stack:
        folders = Folders(tempfile.mkdtemp(prefix="assign-browser-"))
        stack.callback(remove_folder, folders.top)
        start = {"chromium": chromium_driver, "webkit": webkit_driver, "firefox": firefox}[name]
        driver = stack.enter_context(start(folders))
        driver.set_page_load_timeout(30)
        driver.set_script_timeout(30)
        driver.downloads_folder = folders.downloads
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


def descendants(parent):
    """The processes under `parent`, from /proc: a browser's own, which the
    suites and the benchmark measure."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                stat = Path("/proc", entry, "stat").read_text()
            except OSError:
                continue
            children.setdefault(int(stat[stat.rindex(")") + 2:].split()[1]), []).append(int(entry))
    found, waiting = [], [parent]
    while waiting:
        for child in children.get(waiting.pop(), []):
            found.append(child)
            waiting.append(child)
    return found
