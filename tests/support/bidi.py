"""Firefox (Debian's firefox-esr, Gecko) driven through WebDriver BiDi, the
protocol it speaks itself: Debian has no geckodriver. The driver and its
elements answer the part of Selenium's interface that the page's suites
use, so that each suite is written once for all three engines. It runs
over Debian's python3-websockets (asyncio), one command at a time.

What BiDi cannot give is computed in the page: an element's accessible
name from its labels and ARIA attributes (the suites' fields have simple
ones), its role from its role attribute."""

import asyncio
import base64
import itertools
import json
import os
import re
import select
import subprocess
import time
from contextlib import contextmanager

FIREFOX = "/usr/bin/firefox-esr"
START = 30  # seconds for Firefox to say where it listens

# A browser that does nothing of its own accord, saves downloads into the
# folder it is given without asking, and has the page's clock as fine as
# Chromium's (by default Firefox rounds performance.now() to a whole
# millisecond, which makes a figure of a few milliseconds a guess). Nothing
# in the background reaches the network: no updates (of Firefox, its
# add-ons, its search engines, its media plugins, its remote settings), no
# safe browsing lists, no telemetry, studies or crash reports, no captive
# portal or connectivity checks, no DNS prefetch, prediction or DNS over
# HTTPS, no push service, no location lookup. The machine may have no
# network, and a test's traffic is the page's alone.
PREFERENCES = {
    "privacy.reduceTimerPrecision": False,
    "browser.download.folderList": 2,
    "browser.download.useDownloadDir": True,
    "browser.download.always_ask_before_handling_new_types": False,
    "browser.download.start_downloads_in_tmp_dir": False,
    "browser.download.manager.showWhenStarting": False,
    "browser.shell.checkDefaultBrowser": False,
    "browser.aboutwelcome.enabled": False,
    "browser.startup.page": 0,
    "browser.startup.homepage": "about:blank",
    "browser.newtabpage.enabled": False,
    "browser.newtabpage.activity-stream.feeds.system.topstories": False,
    "browser.newtabpage.activity-stream.feeds.topsites": False,
    "browser.newtabpage.activity-stream.feeds.snippets": False,
    "browser.newtabpage.activity-stream.telemetry": False,
    "app.update.disabledForTesting": True,
    "app.update.auto": False,
    "app.normandy.enabled": False,
    "app.shield.optoutstudies.enabled": False,
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    "extensions.systemAddon.update.enabled": False,
    "extensions.blocklist.enabled": False,
    "browser.search.update": False,
    "browser.region.update.enabled": False,
    "browser.region.network.url": "",
    "services.settings.server": "data:,#remote-settings-dummy/v1",
    "media.gmp-manager.url": "",
    "media.gmp-manager.updateEnabled": False,
    "media.gmp-gmpopenh264.enabled": False,
    "media.gmp-gmpopenh264.autoupdate": False,
    "media.gmp-widevinecdm.enabled": False,
    "media.gmp-widevinecdm.autoupdate": False,
    "media.eme.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.blockedURIs.enabled": False,
    "browser.safebrowsing.downloads.enabled": False,
    "browser.safebrowsing.downloads.remote.enabled": False,
    "browser.safebrowsing.provider.google4.updateURL": "",
    "browser.safebrowsing.provider.mozilla.updateURL": "",
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.unified": False,
    "toolkit.telemetry.archive.enabled": False,
    "toolkit.telemetry.server": "",
    "browser.ping-centre.telemetry": False,
    "browser.crashReports.unsubmittedCheck.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "captivedetect.canonicalURL": "",
    "network.dns.disablePrefetch": True,
    "network.prefetch-next": False,
    "network.predictor.enabled": False,
    "network.http.speculative-parallel-limit": 0,
    "network.trr.mode": 5,
    "dom.push.connection.enabled": False,
    "dom.push.serverURL": "",
    "geo.provider.network.url": "",
    "browser.discovery.enabled": False,
}


class JavascriptException(Exception):
    pass


class NoSuchElementException(Exception):
    pass


def local_value(value):
    """A Python value as a BiDi argument."""
    if isinstance(value, Element):
        return {"sharedId": value.shared_id}
    if value is None:
        return {"type": "null"}
    if isinstance(value, bool):
        return {"type": "boolean", "value": value}
    if isinstance(value, (int, float)):
        return {"type": "number", "value": value}
    if isinstance(value, str):
        return {"type": "string", "value": value}
    if isinstance(value, (list, tuple)):
        return {"type": "array", "value": [local_value(item) for item in value]}
    if isinstance(value, dict):
        return {"type": "object",
                "value": [[key, local_value(item)] for key, item in value.items()]}
    raise TypeError(f"cannot hand {value!r} to the page")


def python_value(driver, remote):
    """A BiDi result as a Python value; a node as an element."""
    kind = remote["type"]
    if kind in ("undefined", "null"):
        return None
    if kind == "number":
        value = remote["value"]
        return float(value) if isinstance(value, str) else value
    if kind in ("string", "boolean"):
        return remote["value"]
    if kind in ("array", "nodelist", "htmlcollection"):
        return [python_value(driver, item) for item in remote.get("value", [])]
    if kind == "object":
        return {key if isinstance(key, str) else python_value(driver, key):
                python_value(driver, item) for key, item in remote.get("value", [])}
    if kind == "node":
        return Element(driver, remote["sharedId"])
    return remote.get("value")


class Element:
    """An element of the page, as Selenium's WebElement is used."""

    def __init__(self, driver, shared_id):
        self.driver, self.shared_id = driver, shared_id

    def __eq__(self, other):
        return isinstance(other, Element) and other.shared_id == self.shared_id

    def __hash__(self):
        return hash(self.shared_id)

    def run(self, script, *args):
        return self.driver.execute_script(script, self, *args)

    def get_property(self, name):
        return self.run("return arguments[0][arguments[1]]", name)

    def get_attribute(self, name):
        return self.run("return arguments[0].getAttribute(arguments[1])", name)

    @property
    def text(self):
        return self.run("return arguments[0].innerText")

    @property
    def tag_name(self):
        return self.run("return arguments[0].localName")

    @property
    def accessible_name(self):
        return self.run(
            "var e = arguments[0], text = function (node) {"
            "  return node.textContent.replace(/\\s+/g, ' ').trim(); };"
            "if (e.getAttribute('aria-labelledby')) {"
            "  return e.getAttribute('aria-labelledby').split(' ').map(function (id) {"
            "    return text(document.getElementById(id)); }).join(' '); }"
            "if (e.getAttribute('aria-label')) { return e.getAttribute('aria-label'); }"
            "if (e.labels && e.labels.length) { return text(e.labels[0]); }"
            "return text(e);")

    @property
    def aria_role(self):
        return self.get_attribute("role") or self.tag_name

    def click(self):
        self.run("arguments[0].scrollIntoView({block: 'center', inline: 'center'})")
        self.driver.perform([{"type": "pointer", "id": "mouse", "actions": [
            {"type": "pointerMove", "x": 0, "y": 0,
             "origin": {"type": "element", "element": {"sharedId": self.shared_id}}},
            {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]}])

    def clear(self):
        self.run("arguments[0].focus(); arguments[0].value = '';")

    def send_keys(self, *texts):
        text = "".join(texts)
        if self.run("return arguments[0].type === 'file'"):
            self.driver.command("input.setFiles", {
                "context": self.driver.context,
                "element": {"sharedId": self.shared_id}, "files": text.split("\n")})
            return
        # Focused with the caret at the end, as Selenium's drivers do.
        self.run("var e = arguments[0]; if (document.activeElement !== e) { e.focus();"
                 "  if (typeof e.value === 'string' && e.setSelectionRange) {"
                 "    e.setSelectionRange(e.value.length, e.value.length); } }")
        self.driver.type_keys(text)


class SwitchTo:
    def __init__(self, driver):
        self.driver = driver

    @property
    def active_element(self):
        return self.driver.execute_script("return document.activeElement")


class Driver:
    """Firefox, one tab, through BiDi."""

    def __init__(self, socket, loop):
        self.socket, self.loop = socket, loop
        self.ids = itertools.count(1)
        self.script_timeout = 30
        self.page_load_timeout = 30
        self.switch_to = SwitchTo(self)
        self.context = self.command("browsingContext.getTree", {})["contexts"][0]["context"]

    def command(self, method, params, timeout=60):
        number = next(self.ids)
        message = json.dumps({"id": number, "method": method, "params": params})

        async def exchange():
            await self.socket.send(message)
            while True:
                answer = json.loads(await self.socket.recv())
                if answer.get("id") == number:
                    return answer

        answer = self.loop.run_until_complete(asyncio.wait_for(exchange(), timeout))
        if answer.get("type") == "error" or "error" in answer and "result" not in answer:
            raise RuntimeError(f"{method}: {answer.get('error')}: {answer.get('message')}")
        return answer["result"]

    def call(self, declaration, args, await_promise, timeout):
        result = self.command("script.callFunction", {
            "functionDeclaration": declaration, "awaitPromise": await_promise,
            "target": {"context": self.context}, "arguments": [local_value(a) for a in args],
            "userActivation": True}, timeout + 5)
        if result["type"] == "exception":
            details = result["exceptionDetails"]
            raise JavascriptException(details.get("text", json.dumps(details)))
        return python_value(self, result["result"])

    def execute_script(self, script, *args):
        return self.call("function () {\n" + script + "\n}", args, False, self.script_timeout)

    def execute_async_script(self, script, *args):
        wrapped = ("function () { var args = Array.prototype.slice.call(arguments);"
                   " return new Promise(function (resolve) { args.push(resolve);"
                   " (function () {\n" + script + "\n}).apply(null, args); }); }")
        return self.call(wrapped, args, True, self.script_timeout)

    def get(self, url):
        self.command("browsingContext.navigate",
                     {"context": self.context, "url": url, "wait": "complete"},
                     self.page_load_timeout)

    def find_element(self, by, value):
        scripts = {"id": "return document.getElementById(arguments[0])",
                   "tag name": "return document.getElementsByTagName(arguments[0])[0] || null",
                   "css selector": "return document.querySelector(arguments[0])"}
        found = self.execute_script(scripts[by], value)
        if found is None:
            raise NoSuchElementException(f"{by} {value}")
        return found

    @property
    def title(self):
        return self.execute_script("return document.title")

    def set_page_load_timeout(self, seconds):
        self.page_load_timeout = seconds

    def set_script_timeout(self, seconds):
        self.script_timeout = seconds

    def set_window_size(self, width, height):
        self.command("browsingContext.setViewport", {
            "context": self.context, "viewport": {"width": width, "height": height}})

    def get_cookies(self):
        return self.command("storage.getCookies", {
            "partition": {"type": "context", "context": self.context}})["cookies"]

    def perform(self, sources):
        self.command("input.performActions", {"context": self.context, "actions": sources})

    def type_keys(self, text, held=()):
        """Types each character, `held` (WebDriver key codes such as
        Selenium's Keys.CONTROL) held down the while."""
        actions = [{"type": "keyDown", "value": key} for key in held]
        for character in text:
            actions += [{"type": "keyDown", "value": character},
                        {"type": "keyUp", "value": character}]
        actions += [{"type": "keyUp", "value": key} for key in reversed(held)]
        self.perform([{"type": "key", "id": "keyboard", "actions": actions}])

    def print_pdf(self):
        """The page printed as the browser prints it, a PDF."""
        data = self.command("browsingContext.print", {"context": self.context, "background": True})
        return base64.b64decode(data["data"])


def listening_address(process):
    """The WebSocket address Firefox prints once it listens."""
    deadline = time.monotonic() + START
    seen = b""
    while time.monotonic() < deadline:
        ready, _, _ = select.select([process.stderr], [], [], 0.5)
        if ready:
            chunk = os.read(process.stderr.fileno(), 4096)
            if not chunk:
                break
            seen += chunk
            found = re.search(rb"WebDriver BiDi listening on (ws://\S+)", seen)
            if found:
                return found.group(1).decode()
    raise RuntimeError("Firefox did not start its WebDriver BiDi: " + seen.decode(errors="replace"))


@contextmanager
def firefox_driver(profile, downloads, environment):
    """A fresh headless Firefox with its profile in the empty folder
    `profile`, saving downloads into `downloads`."""
    import websockets

    preferences = dict(PREFERENCES, **{"browser.download.dir": downloads})
    with open(os.path.join(profile, "user.js"), "w", encoding="utf-8") as user:
        for name, value in preferences.items():
            user.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
    # A release build of Firefox takes the remote settings' server from
    # its preference only with MOZ_REMOTE_SETTINGS_DEVTOOLS set.
    process = subprocess.Popen(
        [FIREFOX, "--headless", "--no-remote", "--profile", profile,
         "--remote-debugging-port=0", "about:blank"],
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
        env=dict(environment, MOZ_REMOTE_SETTINGS_DEVTOOLS="1"))
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)  # the legacy client of websockets 10 looks it up
    socket = None
    try:
        address = listening_address(process)
        socket = loop.run_until_complete(
            websockets.connect(address + "/session", max_size=None, open_timeout=START))
        loop.run_until_complete(socket.send(json.dumps(
            {"id": 0, "method": "session.new", "params": {"capabilities": {}}})))
        while json.loads(loop.run_until_complete(socket.recv())).get("id") != 0:
            pass
        driver = Driver(socket, loop)
        # Its processes, for the benchmark's figure of the content process's memory.
        driver.process = process
        yield driver
    finally:
        if socket is not None:
            try:
                # The last command: no answer is waited for.
                loop.run_until_complete(asyncio.wait_for(socket.send(json.dumps(
                    {"id": 2**31 - 1, "method": "browser.close", "params": {}})), 5))
                loop.run_until_complete(asyncio.wait_for(socket.close(), 5))
            except Exception:  # noqa: BLE001 - the browser may be gone already
                pass
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(10)
        process.stderr.close()
        loop.close()
