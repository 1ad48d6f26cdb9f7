"""The page's own script, read out of the built page, reaches the module
only through what Emscripten documents: the factory, the two settings it is
handed, the exported functions and the runtime methods named in the link.
No name that the module's generated code declares is used by the page's
script unless the page's script declares it itself; a later Emscripten may
rename or drop any of them.

    ASSIGN_PAGE=build-web/assign.html python3 tests/page_script.py"""

import os
import re
import unittest
from pathlib import Path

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


def code_only(js):
    """The script without its comments, the contents of its strings and its
    regular expressions."""
    js = re.sub(r"/\*.*?\*/", " ", js, flags=re.S)
    js = re.sub(r"//[^\n]*", " ", js)
    js = re.sub(r'"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'', '""', js)
    # A regular expression literal, where an operand begins, and its flags.
    literal = r"/(?:[^/\\\[\n]|\\.|\[(?:[^\]\\\n]|\\.)*\])+/[a-z]*"
    return re.sub(r"([(,=:\[!&|?{};]|\breturn)\s*" + literal, r"\1 / /", js)


def declared(js):
    """The names a script declares: variables, functions, parameters."""
    names = set(re.findall(r"\b(?:function|var|let|const)\s+([A-Za-z_$][\w$]*)", js))
    for parameters in re.findall(r"\bfunction\b[^(]*\(([^)]*)\)", js):
        names |= {name.strip() for name in parameters.split(",") if name.strip()}
    return names


class OwnScript(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        found = scripts(page_path().read_text(encoding="utf-8"))
        cls.kinds = [kind for kind, _ in found]
        cls.module, cls.own = code_only(found[1][1]), code_only(found[2][1])

    def test_the_page_holds_the_module_its_bytes_and_its_own_script(self):
        self.assertEqual(self.kinds, ["application/octet-stream", "", ""])
        self.assertIn(f"var {FACTORY}", self.module)

    def test_the_module_is_reached_by_documented_names_only(self):
        reached = set(re.findall(r"\bmodule\.([\w$]+)", self.own))
        self.assertTrue(reached)
        self.assertLessEqual(reached, MODULE_NAMES)
        handed = re.search(FACTORY + r"\(\{(.*?)\}\)", self.own, re.S).group(1)
        self.assertEqual(set(re.findall(r"([\w$]+)\s*:", handed)), SETTINGS)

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


if __name__ == "__main__":
    unittest.main()
