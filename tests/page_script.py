"""The page's own script reaches the module only through what Emscripten
documents: the factory, the two settings it is handed, the exported
functions and the runtime methods named in the link, and only from its
bridge. No name that the module's generated code declares is used by the
page's script unless the page's script declares it itself; a later
Emscripten may rename or drop any of them.

The page holds the script bundled and minified, its names shortened and so
alike the module's minified ones by chance: the names are read from its
sources (web/script), the property names and the factory's call from the
bundle too.

    ASSIGN_PAGE=build-web/assign.html python3 tests/page_script.py"""

import os
import re
import unittest
from pathlib import Path

SOURCES = Path(__file__).resolve().parent.parent / "web" / "script"
BRIDGE = "bridge.js"


def page_path():
    """The built page: ASSIGN_PAGE, else the page build's own folder."""
    return Path(os.environ.get("ASSIGN_PAGE") or "build-web/assign.html")

MODULE_NAMES = {"_assign_report", "_assign_surname", "_assign_row", "_malloc", "_free",
                "stringToUTF8", "lengthBytesUTF8", "UTF8ToString"}
SETTINGS = {"wasmBinary", "onAbort"}
FACTORY = "assignModule"


def scripts(html):
    """The page's scripts, as (type attribute or None, text)."""
    return [(kind, text) for kind, text in re.findall(
        r'<script(?: type="([^"]*)")?(?: id="[^"]*")?>(.*?)</script>', html, re.S)]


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


def declared(js):
    """The names a script declares: variables (destructured too), functions,
    parameters (of arrow functions too), imports."""
    name = r"[A-Za-z_$][\w$]*"
    names = set(re.findall(r"\b(?:function|var|let|const)\s+(" + name + ")", js))
    lists = re.findall(r"\b(?:var|let|const)\s*([\[{][^=]*?[\]}])\s*=", js)
    lists += re.findall(r"\bfunction\b[^(]*\(([^)]*)\)", js)
    lists += re.findall(r"\(([^()]*)\)\s*=>", js)
    lists += re.findall(r"\bimport\s*\{([^}]*)\}", js)
    for names_in in lists:
        # Each name, not a destructured key before its colon or an
        # imported name before its "as".
        names |= set(re.findall(r"(" + name + r")\s*(?![\w$:]|\s*\bas\b)", names_in))
    names |= set(re.findall(r"(" + name + r")\s*=>", js))
    return names


def sources():
    """The page's script as written: each room's code, by its file name."""
    return {path.name: code_only(path.read_text(encoding="utf-8"))
            for path in sorted(SOURCES.glob("*.js"))}


class OwnScript(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        found = scripts(page_path().read_text(encoding="utf-8"))
        cls.kinds = [kind for kind, _ in found]
        cls.module, cls.bundle = code_only(found[1][1]), code_only(found[2][1])
        cls.rooms = sources()
        cls.own = "\n".join(cls.rooms.values())

    def test_the_page_holds_the_module_its_bytes_and_its_own_script(self):
        self.assertEqual(self.kinds, ["application/octet-stream", "", ""])
        self.assertIn(f"var {FACTORY}", self.module)
        self.assertIn(BRIDGE, self.rooms)

    def test_the_module_is_reached_by_documented_names_only(self):
        reached = set(re.findall(r"\bmodule\.([\w$]+)", self.rooms[BRIDGE]))
        self.assertTrue(reached)
        self.assertLessEqual(reached, MODULE_NAMES)
        # The bundle keeps property names: what it reaches of the module's.
        self.assertLessEqual(set(re.findall(r"\.(_[\w$]+)", self.bundle)), MODULE_NAMES)
        for script in self.rooms[BRIDGE], self.bundle:
            handed = re.search(FACTORY + r"\(\{(.*?)\}\)", script, re.S).group(1)
            self.assertEqual(set(re.findall(r"([\w$]+)\s*:", handed)), SETTINGS)

    def test_only_the_bridge_reaches_the_module(self):
        names = MODULE_NAMES | SETTINGS | {FACTORY}
        for room, code in self.rooms.items():
            if room != BRIDGE:
                with self.subTest(room=room):
                    self.assertEqual(set(re.findall(r"[\w$]+", code)) & names, set())

    def foreign(self, own):
        """The names of the module's generated code that a script uses
        without declaring them itself."""
        used = set(re.findall(r"(?<![\w$.])[A-Za-z_$][\w$]*", own))
        theirs = declared(self.module) | set(re.findall(r'Module\["([\w$]+)"\]', self.module))
        return used & theirs - declared(own) - SETTINGS

    def test_no_name_of_the_generated_code_is_used(self):
        self.assertEqual(self.foreign(self.own), {FACTORY})

    def test_a_name_of_the_generated_code_would_be_found(self):
        # As the page once decoded the module with Emscripten's own helpers.
        reaching = self.own + "\nModule.ready; readyPromiseResolve(wasmBinaryFile);"
        self.assertEqual(self.foreign(reaching),
                         {FACTORY, "Module", "readyPromiseResolve", "wasmBinaryFile"})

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
