"""The manual pages' markup: groff reads them without a single message, and
man shows each with its exit status section; where the locale is missing,
man (in the C locale then) loses the Cyrillic, as the pages' notes say.

    python3 tests/manual_pages.py
"""

import os
import subprocess
import unittest

import doc_text

# Rendered as a reader's terminal would have them, whatever the caller's.
ENVIRONMENT = {**os.environ, "LC_ALL": "C.UTF-8", "MANWIDTH": "80"}
for name in ("LANG", "LANGUAGE", "MANOPT", "MANPAGER", "PAGER"):
    ENVIRONMENT.pop(name, None)

# The exit status section's heading, in the page's own language.
EXIT_HEADING = {"doc/assign.1": "EXIT STATUS", "doc/ru/assign.1": "КОД ЗАВЕРШЕНИЯ"}


def run(*command):
    return subprocess.run(command, capture_output=True, env=ENVIRONMENT, timeout=60,
                          check=True, text=True)


class ManualPages(unittest.TestCase):
    def test_groff_has_nothing_to_say(self):
        # groff exits 0 after a warning, so any message at all fails.
        for page in doc_text.MANUALS:
            with self.subTest(page=page):
                done = run("groff", "-man", "-Tutf8", "-k", "-ww", "-z",
                           os.path.join(doc_text.SOURCE, page))
                self.assertEqual(done.stdout + done.stderr, "")

    def test_man_shows_the_exit_status(self):
        for page in doc_text.MANUALS:
            with self.subTest(page=page):
                lines = run("man", "-l", os.path.join(doc_text.SOURCE, page)).stdout.splitlines()
                self.assertIn(EXIT_HEADING[page], lines)

    def test_man_without_the_locale_loses_the_cyrillic(self):
        # A locale that is not generated leaves man in the C locale.
        english = os.path.join(doc_text.SOURCE, doc_text.MANUALS[0])
        shown = subprocess.run(["man", "-l", english], capture_output=True, timeout=60,
                               env={**ENVIRONMENT, "LC_ALL": "C"}, check=True).stdout
        self.assertIn(b"EXIT STATUS", shown)
        self.assertNotIn("Введи".encode(), shown)
        for name in doc_text.MANUALS:
            with self.subTest(name):
                self.assertIn("Cyrillic lost" if name == doc_text.MANUALS[0] else
                              "кириллица в ней теряется", doc_text.read(name))


if __name__ == "__main__":
    unittest.main()
