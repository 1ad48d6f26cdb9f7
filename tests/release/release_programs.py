"""The release's programs are the build's: the .deb's, the .rpm's, the
tarball's and each standalone one (the ARM ones under qemu-user) give the
same output and exit status as the build's program (ASSIGN_PROGRAM) for a
table of words, under each form of the output, with no terminal.

    python3 tests/release/release_programs.py
"""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import console_program  # noqa: E402
import release_artifacts  # noqa: E402
from release_hardening import program  # noqa: E402

WORDS = ("abc", "Tulsov", "Tulsov A.A.", "", "Иванов", "~!@#", "a" * 62)
LOCALES = ("C", "C.UTF-8", "ru_RU.KOI8-R")
# Each standalone program's emulator, where it is not this machine's.
EMULATORS = {"x86_64": [], "aarch64": ["qemu-aarch64"], "armhf": ["qemu-arm"],
             "armel": ["qemu-arm", "-cpu", "arm1176"]}


def run(command, locale, word):
    """Output and status, in a new session with no terminal."""
    environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": locale,
                   "HOME": os.environ.get("HOME", "/")}
    result = subprocess.run(command, input=(word + "\n").encode(), capture_output=True,
                            env=environment, start_new_session=True, timeout=60, check=False)
    return result.stdout, result.returncode


class Programs(unittest.TestCase):
    def assert_same(self, name, command):
        for locale in LOCALES:
            for word in WORDS:
                with self.subTest(name, locale=locale, word=word):
                    self.assertEqual(run(command, locale, word),
                                     run([console_program.binary()], locale, word))

    def test_the_packages_programs(self):
        for artifact in (release_artifacts.deb(), release_artifacts.rpm(),
                         release_artifacts.default_tarball()):
            self.assert_same(os.path.basename(artifact), [program(self, artifact)])

    def test_the_standalone_programs(self):
        for name, emulator in EMULATORS.items():
            path = program(self, release_artifacts.standalone(name))
            self.assert_same(name, emulator + [path])


if __name__ == "__main__":
    unittest.main()
