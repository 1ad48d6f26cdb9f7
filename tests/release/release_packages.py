"""The release's packages and tarballs: what each holds, and what the .deb
and the .rpm say of themselves (their control fields, changelog, licence,
relocation, languages and requirements).

    python3 tests/release/release_packages.py
"""

import os
import re
import subprocess
import sys
import tarfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import release_artifacts  # noqa: E402
from release_artifacts import output  # noqa: E402

# What every standalone tarball holds under its one top folder.
STANDALONE_FILES = {"README", "bin/assign", "share/man/man1/assign.1.gz",
                    "share/man/ru/man1/assign.1.gz", "share/doc/assign/README.md",
                    "share/doc/assign/README.ru.md", "share/doc/assign/LICENSE",
                    "share/doc/assign/assign.html"}


def newest_entry():
    """doc/changelog's newest entry: version, maintainer, time, lines."""
    with open(os.path.join(release_artifacts.SOURCE, "doc", "changelog"),
              encoding="utf-8") as changelog:
        lines = changelog.read().split("\n")
    version = re.match(r"assign \(([^)]+)\)", lines[0])[1]
    end = next(n for n, line in enumerate(lines) if line.startswith(" -- "))
    maintainer = re.match(r" -- (.*>)", lines[end])[1]
    return version, maintainer, release_artifacts.epoch(), lines[1:end]


def files(tarball):
    """The tarball's files and folders, under its one top folder."""
    with tarfile.open(tarball) as archive:
        names = archive.getnames()
    top = names[0].split("/")[0]
    return top, names, {name[len(top) + 1:] for name in names if name != top}


class Deb(unittest.TestCase):
    def test_its_control_fields(self):
        version, maintainer, _, _ = newest_entry()
        fields = output("dpkg-deb", "-f", release_artifacts.deb())
        for field, value in (("Package", "assign"), ("Version", version),
                             ("Architecture", "amd64"), ("Maintainer", maintainer),
                             ("Section", "education"), ("Priority", "optional")):
            with self.subTest(field):
                self.assertIn(f"\n{field}: {value}\n", "\n" + fields)
        # Computed from the program: the C library and the C++ runtime.
        depends = re.search(r"^Depends: (.*)$", fields, re.M)[1]
        for library in ("libc6", "libstdc++6"):
            self.assertRegex(depends, rf"(^|, ){re.escape(library)} \(>= ")

    def test_its_files(self):
        contents = output("dpkg-deb", "--contents", release_artifacts.deb())
        for path in ("usr/bin/assign", "usr/share/man/man1/assign.1.gz",
                     "usr/share/man/ru/man1/assign.1.gz", "usr/share/doc/assign/copyright",
                     "usr/share/doc/assign/changelog.gz", "usr/share/doc/assign/README.ru.md"):
            with self.subTest(path):
                self.assertRegex(contents, rf" \./{re.escape(path)}\n")
        # Debian's copyright file is its licence; the page is no program's.
        self.assertNotRegex(contents, r"LICENSE|assign\.html")


class Rpm(unittest.TestCase):
    def query(self, *options):
        return output("rpm", "-qp", *options, release_artifacts.rpm(),
                      env=dict(os.environ, LC_ALL="C", TZ="UTC0"))

    def test_its_files(self):
        self.assertEqual(self.query("-l").split("\n"), [
            "/usr/bin/assign", "/usr/share/doc/assign", "/usr/share/doc/assign/LICENSE",
            "/usr/share/doc/assign/README.md", "/usr/share/doc/assign/README.ru.md",
            "/usr/share/man/man1/assign.1.gz", "/usr/share/man/ru/man1/assign.1.gz", ""])

    def test_its_newest_changelog_entry_is_the_changelogs(self):
        version, maintainer, epoch, lines = newest_entry()
        entry = [f"* {time.strftime('%a %b %d %Y', time.gmtime(epoch))} {maintainer}"
                 f" - {version}-1"]
        entry += [re.sub(r"^  \* ", "- ", re.sub(r"^    ", "  ", line))
                  for line in lines if line.startswith("  ")]
        written = self.query("--changelog").split("\n\n")[0]
        self.assertEqual(written.split("\n"), entry)

    def test_its_licence_relocation_and_languages(self):
        self.assertEqual(self.query("-L"), "/usr/share/doc/assign/LICENSE\n")
        self.assertEqual(self.query("--qf", "%{PREFIXES}"), "(none)")
        languages = self.query("--qf", "[%{FILELANGS} %{FILENAMES}\n]")
        self.assertEqual([line for line in languages.split("\n") if line and line[0] != " "],
                         ["ru /usr/share/man/ru/man1/assign.1.gz"])

    def test_its_requirements_are_the_programs_libraries(self):
        requires = self.query("--requires").split("\n")
        for library in ("libc.so.6()(64bit)", "libstdc++.so.6()(64bit)"):
            self.assertIn(library, requires)


class Tarballs(unittest.TestCase):
    def test_each_standalone_tarball_holds_the_same_files(self):
        for processor in release_artifacts.STANDALONE:
            with self.subTest(processor):
                tarball = release_artifacts.standalone(processor)
                top, names, held = files(tarball)
                self.assertRegex(top, rf"^assign-[^/]*-Linux-{processor}-static$")
                # One top folder, an entry of its own.
                self.assertTrue(all(name == top or name.startswith(top + "/")
                                    for name in names))
                self.assertIn(top, names)
                self.assertEqual({name for name in held
                                  if not any(other.startswith(name + "/") for other in held)},
                                 STANDALONE_FILES)

    def test_the_default_tarball_holds_the_same_but_the_page(self):
        _, _, held = files(release_artifacts.default_tarball())
        _, _, standalone = files(release_artifacts.standalone("x86_64"))
        self.assertEqual(held, standalone - {"share/doc/assign/assign.html"})


if __name__ == "__main__":
    unittest.main()
