"""The Windows zips, 64-bit and 32-bit: what each holds, and the notes and
the licence as Notepad reads them: the sources' text with CR LF line ends
only, both notes UTF-8 with a byte order mark, the licence ASCII.

    python3 tests/release/release_zips.py
"""

import os
import sys
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import release_artifacts  # noqa: E402

BOM = b"\xef\xbb\xbf"
# Each text of the zip: its source in the tree, and what it starts with.
NOTES = (("README.ru.txt", "doc/ru/README.ru.txt", BOM), ("README.txt", "doc/README.txt", BOM),
         ("LICENSE.txt", "LICENSE", b""))
FILES = {"assign.exe", "assign.html"} | {note for note, _, _ in NOTES}


class Zips(unittest.TestCase):
    def each_zip(self):
        for name in ("win64", "win32"):
            with self.subTest(name), zipfile.ZipFile(release_artifacts.windows_zip(name)) as zip:
                yield name, zip

    def test_each_holds_the_exe_the_page_and_the_notes_in_one_folder(self):
        # Nothing whose links lead out of the zip (README.md), nothing
        # Notepad shows on one line (LICENSE).
        for name, zip in self.each_zip():
            names = zip.namelist()
            top = {entry.split("/")[0] for entry in names}
            self.assertEqual(len(top), 1)
            self.assertRegex(top.pop(), rf"^assign-[^/]*-{name}$")
            self.assertEqual({entry.split("/", 1)[1] for entry in names} - {""}, FILES)

    def test_the_notes_are_the_sources_for_notepad(self):
        for _, zip in self.each_zip():
            for note, source, start in NOTES:
                with self.subTest(note):
                    written = next(zip.read(entry) for entry in zip.namelist()
                                   if entry.endswith("/" + note))
                    with open(os.path.join(release_artifacts.SOURCE, source), "rb") as text:
                        self.assertEqual(written, start + text.read().replace(b"\n", b"\r\n"))
                    if not start:
                        self.assertTrue(written.isascii())


if __name__ == "__main__":
    unittest.main()
