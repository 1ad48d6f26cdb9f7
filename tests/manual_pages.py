"""The manual pages' markup: groff reads them without a single message, and
man shows each with its exit status section.

    python3 tests/manual_pages.py doc/assign.1 doc/ru/assign.1
"""

import os
import subprocess
import sys
import unittest

PAGES = sys.argv[1:]
del sys.argv[1:]

# Rendered as a reader's terminal would have them, whatever the caller's.
ENVIRONMENT = {**os.environ, "LC_ALL": "C.UTF-8", "MANWIDTH": "80"}
for name in ("LANG", "LANGUAGE", "MANOPT", "MANPAGER", "PAGER"):
    ENVIRONMENT.pop(name, None)

# The exit status section's heading, in the page's own language.
EXIT_HEADING = {"doc/assign.1": "EXIT STATUS", "doc/ru/assign.1": "КОД ЗАВЕРШЕНИЯ"}


def run(*command, page):
    """Runs the command on the page, named from its own folder: preconv
    (groff -k) writes the page's name into the input it gives groff, and
    groff warns of a name that is not ASCII."""
    return subprocess.run([*command, os.path.basename(page)], capture_output=True,
                          env=ENVIRONMENT, timeout=60, check=True, text=True,
                          cwd=os.path.dirname(os.path.abspath(page)))


class ManualPages(unittest.TestCase):
    def test_groff_has_nothing_to_say(self):
        # groff exits 0 after a warning, so any message at all fails.
        for page in PAGES:
            with self.subTest(page=page):
                done = run("groff", "-man", "-Tutf8", "-k", "-ww", "-z", page=page)
                self.assertEqual(done.stdout + done.stderr, "")

    def test_man_shows_the_exit_status(self):
        for page in PAGES:
            heading = next(h for tail, h in EXIT_HEADING.items() if page.endswith(tail))
            with self.subTest(page=page):
                lines = run("man", "-l", page=page).stdout.splitlines()
                self.assertIn(heading, lines)


if __name__ == "__main__":
    unittest.main()
