"""The teachers' Windows recipe as the zip's notes give it, class.cmd, under
wine at a console in tmux: it waits for one key for each surname (the key
is read from the console, whatever standard input is), prints a row of the
table after each key, and the rows are those the notes show; keys pressed
ahead, all at once, do as well, and redirected to a file the table lands in
it. The documents test checks that every document gives the same recipe."""

import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))

import doc_text
import wine_console
from console_program import wait_until
import wine_prefix
from wine_prefix import crlf, read
from wine_console import CONSOLE_SETTLE, end_tmux, tmux

RECIPE = doc_text.note_recipe(doc_text.WINDOWS_NOTE)
ROWS = RECIPE.output.split("\n")[:-1]


def crlf_bytes(text):
    """A text file as Notepad saves it, and as cmd writes one."""
    return crlf(text.encode())


def program_waiting():
    return subprocess.run(["pgrep", "-f", "-x", "assign.exe"], stdout=subprocess.DEVNULL,
                          check=False).returncode == 0


class ClassList(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(dir=wine_prefix.suite_folder())
        self.addCleanup(folder.cleanup)
        self.folder = folder.name
        shutil.copy(wine_console.EXE, os.path.join(self.folder, "assign.exe"))
        for name, text in (("class.txt", RECIPE.class_list), ("class.cmd", RECIPE.commands)):
            with open(os.path.join(self.folder, name), "wb") as f:
                f.write(crlf_bytes(text))
        self.out = os.path.join(self.folder, "out")
        self.status = os.path.join(self.folder, "status")

    def start(self, command):
        """Runs `command` in cmd at a console in the folder, its output
        through cat into a file: with a plain file as its standard output
        wine would not treat the console as one."""
        script = os.path.join(self.folder, "run.sh")
        with open(script, "w") as f:
            f.write(f"cd {shlex.quote(self.folder)}\n"
                    f"wine cmd /c {shlex.quote(command)} | cat > out\n"
                    "echo \"${PIPESTATUS[0]}\" > status.tmp\n"
                    "mv status.tmp status\n")
        tmux("new-session", "-d", "-s", "run", "-x", "100", "-y", "30", f"bash {shlex.quote(script)}")
        self.addCleanup(end_tmux)
        # The first run also makes the wine prefix: allow for it.
        wait_until(program_waiting, "the program for the first surname", 120)
        time.sleep(CONSOLE_SETTLE)

    def finish(self):
        wait_until(lambda: os.path.exists(self.status), "the end of class.cmd", 30)
        return int(read(self.status))

    def test_one_key_for_each_surname(self):
        self.start("class.cmd")
        for done, row in enumerate(ROWS):
            self.assertEqual(read(self.out), crlf_bytes("".join(r + "\n" for r in ROWS[:done])),
                             "a row came before its key")
            tmux("send-keys", "-t", "run", "Enter")
            wait_until(lambda: row.encode() in read(self.out), f"the row {row!r}", 30)
            if done + 1 < len(ROWS):
                wait_until(program_waiting, "the program for the next surname", 30)
                time.sleep(CONSOLE_SETTLE)
        self.finish()
        self.assertEqual(read(self.out), crlf_bytes(RECIPE.output))

    def test_keys_ahead_and_the_table_in_a_file(self):
        self.start("class.cmd > problems.txt")
        tmux("send-keys", "-t", "run", *["Enter"] * len(ROWS))
        self.finish()
        self.assertEqual(read(os.path.join(self.folder, "problems.txt")), crlf_bytes(RECIPE.output))

    def test_a_surname_piped_in_cmd_gets_its_key(self):
        # As doc/windows.md gives it for a terminal: the pipe made by cmd, so
        # that the key still comes from the console (a pipe made by the Unix
        # shell leaves wine's console without the terminal's keys).
        self.start("echo Tulsov| assign.exe")
        tmux("send-keys", "-t", "run", "a")
        self.assertEqual(self.finish(), 97)
        self.assertIn(ROWS[0].split(" ")[1].encode(), read(self.out))


if __name__ == "__main__":
    wine_prefix.make_prefix(wine_console.EXE)
    unittest.main()
