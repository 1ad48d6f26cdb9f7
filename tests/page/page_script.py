"""The page's own script reaches the module only by WebAssembly's own API
and the exports that the module's link names, and only from its bridge:
the module is WebAssembly alone, with no JavaScript of Emscripten's, and
imports nothing. No other export of the module (those Emscripten adds for
its own runtime) is reached; a later Emscripten may rename or drop any of
them.

The page holds the script bundled and minified, its names shortened, in
two parts: the first script, and the teacher's part in a data block that
the first runs once the page is loaded. The rooms are read from their
sources (web/script), the property names the bundles reach from the
bundles. The page's security policy lets in these two scripts by their
hashes, and no script of the page evaluates text, so that 'unsafe-eval',
which older browsers need to compile WebAssembly, lets in nothing else.

    ASSIGN_PAGE=build-web/assign.html python3 tests/page/page_script.py"""

import base64
import hashlib
import os
import re
import unittest
from pathlib import Path

SOURCES = Path(__file__).resolve().parents[2] / "web" / "script"
BRIDGE = "bridge.js"


def page_path():
    """The built page: ASSIGN_PAGE, else the page build's own folder."""
    return Path(os.environ.get("ASSIGN_PAGE") or "build-web/assign.html")

# The exports the link names (web/CMakeLists.txt), the memory and the
# reactor's start.
EXPORTS = {"assign_report", "assign_surname", "assign_row", "malloc", "free", "memory",
           "_initialize"}


def scripts(html):
    """The page's scripts, as (type attribute or "", text)."""
    return [(kind, text) for kind, text in re.findall(
        r'<script(?: type="([^"]*)")?(?: id="[^"]*")?>(.*?)</script>', html, re.S)]


def policy(html):
    """The page's content security policy: its directives, each a list."""
    content = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">',
                        html).group(1)
    return {name: values for name, *values in
            (directive.split() for directive in content.split(";"))}


def sha256(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def leb128(data, at):
    """An unsigned LEB128 number at `at`: the number and where it ends."""
    number = shift = 0
    while True:
        byte = data[at]
        number |= (byte & 0x7F) << shift
        at += 1
        shift += 7
        if byte < 0x80:
            return number, at


def module_interface(wasm):
    """The module's imports, as a count, and its exports' names, read from
    its import and export sections."""
    assert wasm[:8] == b"\0asm\x01\0\0\0", wasm[:8]
    imports, exports = 0, set()
    at = 8
    while at < len(wasm):
        section, size_at = wasm[at], at + 1
        size, at = leb128(wasm, size_at)
        end = at + size
        if section == 2:
            imports, _ = leb128(wasm, at)
        elif section == 7:
            count, at = leb128(wasm, at)
            for _ in range(count):
                length, at = leb128(wasm, at)
                exports.add(wasm[at:at + length].decode("utf-8"))
                at += length + 1  # the name, then its kind
                _, at = leb128(wasm, at)  # and its index
        at = end
    return imports, exports


# Where a slash begins a regular expression rather than divides: after
# these characters and words.
REGEX_AFTER = set("(,=:[!&|?{};+-*%<>~^")
REGEX_AFTER_WORDS = {"return", "typeof", "case", "do", "else", "in", "of", "new", "void",
                     "delete", "throw", "yield", "await"}


def code_only(js):
    """The script without its comments, the contents of its strings, its
    template literals' text (their substitutions kept) and its regular
    expressions: each string and template becomes "", each regular
    expression / /."""
    out = []
    braces = []  # for each open brace: whether it opened a substitution
    at, length = 0, len(js)

    def last_significant():
        text = "".join(out[-40:]).rstrip()
        word = re.search(r"[\w$]+$", text)
        return (word.group(0) if word else text[-1:]) if text else ""

    def template(at):
        """Skips a template's text from `at`; returns where it stopped and
        whether at a substitution."""
        while at < length:
            c = js[at]
            if c == "\\":
                at += 2
            elif c == "`":
                return at + 1, False
            elif js.startswith("${", at):
                return at + 2, True
            else:
                at += 1
        return at, False

    while at < length:
        c = js[at]
        if js.startswith("//", at):
            at = js.find("\n", at)
            at = length if at < 0 else at
        elif js.startswith("/*", at):
            close = js.find("*/", at + 2)
            at = length if close < 0 else close + 2
            out.append(" ")
        elif c in "\"'":
            at += 1
            while at < length and js[at] != c and js[at] != "\n":
                at += 2 if js[at] == "\\" else 1
            at += 1
            out.append('""')
        elif c == "`" or (c == "}" and braces and braces[-1]):
            if c == "}":
                braces.pop()
            at, substitution = template(at + 1)
            if substitution:
                braces.append(True)
            out.append(' "" ')
        elif c == "/":
            before = last_significant()
            if before == "" or before in REGEX_AFTER or before in REGEX_AFTER_WORDS:
                at += 1
                in_class = False
                while at < length and (in_class or js[at] != "/") and js[at] != "\n":
                    if js[at] == "\\":
                        at += 1
                    elif js[at] == "[":
                        in_class = True
                    elif js[at] == "]":
                        in_class = False
                    at += 1
                at += 1
                while at < length and js[at].isalpha():
                    at += 1
                out.append(" / /")
            else:
                out.append(c)
                at += 1
        else:
            if c == "{":
                braces.append(False)
            elif c == "}" and braces:
                braces.pop()
            out.append(c)
            at += 1
    return "".join(out)


def sources():
    """The page's script as written: each room's code, by its file name."""
    return {path.name: code_only(path.read_text(encoding="utf-8"))
            for path in sorted(SOURCES.glob("*.js"))}


class OwnScript(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.html = page_path().read_text(encoding="utf-8")
        found = scripts(cls.html)
        cls.kinds = [kind for kind, _ in found]
        cls.wasm = base64.b64decode(found[0][1])
        cls.first, cls.teacher = found[1][1], found[2][1]
        cls.bundle = code_only(cls.first) + "\n" + code_only(cls.teacher)
        cls.rooms = sources()

    def test_the_page_holds_the_module_and_its_two_scripts(self):
        self.assertEqual(self.kinds, ["application/octet-stream", "", "text/plain"])
        self.assertIn('<script type="text/plain" id="teacher-script">', self.html)
        self.assertIn(BRIDGE, self.rooms)

    def test_the_policy_lets_in_the_two_scripts_and_webassembly_only(self):
        directives = policy(self.html)
        self.assertEqual(directives["script-src"],
                         [sha256(self.first), sha256(self.teacher),
                          "'wasm-unsafe-eval'", "'unsafe-eval'"])
        style = re.search(r"<style>(.*?)</style>", self.html, re.S).group(1)
        self.assertEqual(directives["style-src"], [sha256(style)])
        self.assertEqual(directives["default-src"], ["'none'"])
        # Nothing the policy's 'unsafe-eval' would let in: no text run as code.
        for name, code in [("first", code_only(self.first)),
                           ("teacher", code_only(self.teacher))]:
            with self.subTest(name):
                self.assertIsNone(re.search(
                    r"\beval\b|\bFunction\s*\(|set(Timeout|Interval)\(\s*\"\"", code))

    def test_the_teacher_part_reaches_the_module_by_the_first_scripts_bridge(self):
        # It starts no module of its own: the bridge is the first script's,
        # handed to its element.
        teacher = code_only(self.teacher)
        self.assertNotIn("WebAssembly", teacher)
        self.assertIn("document.currentScript.bridge", teacher)

    def test_the_module_imports_nothing_and_exports_what_its_link_names(self):
        imports, exports = module_interface(self.wasm)
        self.assertEqual(imports, 0)
        self.assertLessEqual(EXPORTS, exports)

    def test_the_module_is_reached_by_the_names_its_link_names_only(self):
        _, exports = module_interface(self.wasm)
        reached = set(re.findall(r"\bexports\??\.([\w$]+)", self.rooms[BRIDGE]))
        self.assertEqual(reached, EXPORTS)
        # The bundle keeps property names: what it reaches of the module's
        # exports, such as the stack functions Emscripten adds.
        names = set(re.findall(r"\.([\w$]+)", self.bundle))
        self.assertLessEqual(names & exports, EXPORTS)
        self.assertIn("WebAssembly.instantiate(", code_only(self.first))

    def test_only_the_bridge_reaches_the_module(self):
        names = EXPORTS | {"WebAssembly"}
        for room, code in self.rooms.items():
            if room != BRIDGE:
                with self.subTest(room=room):
                    self.assertEqual(set(re.findall(r"[\w$]+", code)) & names, set())

    def test_strings_templates_and_expressions_are_read_as_such(self):
        # A name in a string, a template's text or a regular expression is
        # none the script uses; one in a template's substitution is.
        code = code_only("const a = `Module ${wasmBinaryFile} `; const b = /Module/g;"
                         " const c = 'Module' + \"Module\"; // Module\n/* Module */ x / y / z")
        self.assertNotIn("Module", code)
        self.assertIn("wasmBinaryFile", code)
        self.assertIn("x / y / z", code)


if __name__ == "__main__":
    unittest.main()
