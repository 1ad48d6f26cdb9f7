"""The manual pages' markup: groff reads them without a single message, and
man shows each with its exit status section; where the locale is missing,
man (in the C locale then) loses the Cyrillic, as the pages' notes say, and
the Russian page needs the UTF-8 locale they name.

    python3 tests/docs/manual_pages.py
"""

import gzip
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))

import doc_text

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
        for page in doc_text.MANUALS:
            with self.subTest(page=page):
                done = run("groff", "-man", "-Tutf8", "-k", "-ww", "-z",
                           page=os.path.join(doc_text.SOURCE, page))
                self.assertEqual(done.stdout + done.stderr, "")

    def test_man_shows_the_exit_status(self):
        for page in doc_text.MANUALS:
            with self.subTest(page=page):
                shown = run("man", "-l", page=os.path.join(doc_text.SOURCE, page)).stdout
                lines = shown.splitlines()
                self.assertIn(EXIT_HEADING[page], lines)

    def test_no_word_is_broken_at_80_columns(self):
        # The pages turn hyphenation off (.nh): groff's English patterns split
        # commands and file names (prob-lems.txt, as-sign), and a hyphenation
        # point inside a word, as after an opening bracket, left "(-" at a
        # line's end. A line may still end at a hyphen the text has: the two
        # halves joined are then a word of the page shown on one long line.
        for page in doc_text.MANUALS:
            path = os.path.join(doc_text.SOURCE, page)
            lines = [line.strip() for line in run("man", "-l", page=path).stdout.splitlines()]
            words = set(run("env", "MANWIDTH=1000", "man", "-l", page=path).stdout.split())
            for line, after in zip(lines, lines[1:]):
                with self.subTest(page=page, line=line):
                    self.assertNotRegex(line, r"[(\[«][‐-]?$")
                    if line.endswith(("‐", "-")) and after:
                        joined = line.split()[-1] + after.split()[0]
                        self.assertTrue(joined in words, f"{joined} is no word of the page")

    def test_the_russian_page_quotes_messages_in_guillemets(self):
        # Italics are lost at a terminal: a message the text cites runs into
        # the sentence unless «» mark it. Shown on a line of its own, it needs
        # none.
        page = os.path.join(doc_text.SOURCE, doc_text.MANUALS[1])
        lines = [line.strip() for line in run("man", "-l", page=page).stdout.splitlines()]
        text = " ".join(" ".join(lines).split())
        prompt = "Введи с клавиатуры свою фамилию с инициалами, используя латинские буквы!"
        for message in (prompt, "Нажми любую клавишу!"):
            with self.subTest(message):
                cited = text.count(message) - lines.count(message)
                self.assertGreater(text.count(message), 0)
                self.assertEqual(text.count(f"«{message}»"), cited)

    def test_man_without_the_locale_loses_the_cyrillic(self):
        # A locale that is not generated leaves man in the C locale.
        english = os.path.join(doc_text.SOURCE, doc_text.MANUALS[0])
        shown = subprocess.run(["man", "-l", os.path.basename(english)], capture_output=True,
                               timeout=60, env={**ENVIRONMENT, "LC_ALL": "C"}, check=True,
                               cwd=os.path.dirname(english)).stdout
        self.assertIn(b"EXIT STATUS", shown)
        self.assertNotIn("Введи".encode(), shown)
        for name in doc_text.MANUALS:
            with self.subTest(name):
                self.assertIn("Cyrillic lost" if name == doc_text.MANUALS[0] else
                              "русские тексты программы в ней\nпропадают", doc_text.read(name))

    def test_man_l_ru_needs_the_utf8_locale_the_notes_name(self):
        # Installed as a package installs it; under LC_ALL=C man cannot
        # write the Cyrillic, under the command the notes give it does.
        command = ["man", "-L", "ru", "assign"]
        for name in doc_text.MANUALS:
            with self.subTest(name):
                self.assertIn(r"\%LC_ALL=C.UTF\-8\ man\ \-L\ ru\ assign", doc_text.read(name))
        with tempfile.TemporaryDirectory() as folder:
            pages = os.path.join(folder, "man", "ru", "man1")
            os.makedirs(pages)
            with open(os.path.join(doc_text.SOURCE, doc_text.MANUALS[1]), "rb") as source, \
                    gzip.open(os.path.join(pages, "assign.1.gz"), "wb") as page:
                page.write(source.read())
            env = {**ENVIRONMENT, "MANPATH": os.path.join(folder, "man")}
            for locale, shown in (("C", False), ("C.UTF-8", True)):
                with self.subTest(locale=locale):
                    out = subprocess.run(command, capture_output=True, timeout=60, check=True,
                                         env={**env, "LC_ALL": locale}).stdout
                    self.assertEqual("КОД ЗАВЕРШЕНИЯ".encode() in out, shown)
                    self.assertIn(b"ASSIGN(1)", out)


if __name__ == "__main__":
    unittest.main()
