"""The line editor in a real terminal (xterm, rxvt-unicode or st) on a
virtual X display, typed at with real X key events (xdotool): the arrows,
Home, End, Delete and Insert as the terminal itself sends them edit the line
(st's Delete and Insert are ESC [ P and ESC [ 4 h), and none of the echo
reaches standard output.

    real_terminal.py --terminal xterm|urxvt|st

Needs Xvfb, xdotool and the terminal."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import termios
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))

import console_program
from console_program import C_LOCALE, UTF8_LOCALE, environment, wait_until

parser = argparse.ArgumentParser()
parser.add_argument("--terminal", choices=("xterm", "urxvt", "st"), default="xterm")
TERMINAL = parser.parse_known_args()[0].terminal
sys.argv = [sys.argv[0]]
TITLE = "assign-line-editing"


class RealTerminal(unittest.TestCase):
    def setUp(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                        "1024x768x24", "-nolisten", "tcp"],
                                       pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            self.env = dict(environment(C_LOCALE), DISPLAY=":" + f.readline().strip())
        del self.env["TERM"]  # the terminal names itself
        self.addCleanup(self.close_server)
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder, True)

    def close_server(self):
        self.server.terminate()
        self.server.wait(10)

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool", *arguments], env=self.env, check=True, timeout=20,
                              capture_output=True, text=True).stdout

    def start_terminal(self, options=(), locale=None):
        """The program in the terminal, its standard output to a file and its
        status to another once it ends; `options` for the terminal, and the
        locale for both."""
        script = (f'"{console_program.binary()}" > "{self.folder}/out"; '
                  f'echo $? > "{self.folder}/status"')
        env = dict(self.env, **(locale or {}))
        terminal = subprocess.Popen([TERMINAL, *options, "-T", TITLE, "-e", "sh", "-c", script],
                                    env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
        self.addCleanup(terminal.wait, 10)
        self.addCleanup(terminal.kill)
        found = self.xdotool("search", "--sync", "--onlyvisible", "--name", TITLE).split()
        self.xdotool("windowfocus", "--sync", found[0])
        return terminal

    def wait_for_modes(self, terminal, wanted, what):
        """Until the program, the terminal's grandchild under sh, has its
        terminal in the modes `wanted` holds of (as Linux's /proc shows them)."""
        def reached():
            pids = [terminal.pid]
            for _ in range(2):
                children = []
                for pid in pids:
                    try:
                        with open(f"/proc/{pid}/task/{pid}/children") as f:
                            children += [int(child) for child in f.read().split()]
                    except FileNotFoundError:
                        pass
                pids = children
            for pid in pids:
                try:
                    fd = os.open(f"/proc/{pid}/fd/0", os.O_RDONLY | os.O_NOCTTY)
                except OSError:
                    continue
                try:
                    return wanted(termios.tcgetattr(fd)[3])
                finally:
                    os.close(fd)
            return False
        wait_until(reached, what, 10)

    def wait_for_the_editor(self, terminal):
        self.wait_for_modes(terminal, lambda local: not local & termios.ICANON
                            and local & termios.ISIG, "the line editor's mode")

    def wait_for_the_key_wait(self, terminal):
        self.wait_for_modes(terminal, lambda local: not local & termios.ISIG, "the key wait")

    def status(self):
        path = os.path.join(self.folder, "status")
        return open(path).read().strip() if os.path.exists(path) else ""

    def test_the_terminals_own_keys_edit_the_line(self):
        terminal = self.start_terminal()
        self.wait_for_the_editor(terminal)
        self.xdotool("type", "--delay", "30", "xTlsoxx")
        # Insert overwrites the first x with v, and is pressed again.
        for key in ("Home", "Delete", "Right", "u", "End", "Left", "Left", "Insert", "v",
                    "Insert", "Delete", "End", "space", "A", "period", "Left", "BackSpace",
                    "Return"):
            self.xdotool("key", "--delay", "30", key)
        self.wait_for_the_key_wait(terminal)
        self.assertEqual(self.status(), "", "the line ended the wait")
        self.xdotool("key", "x")
        wait_until(lambda: self.status() != "", "the program's end", 10)
        self.assertEqual(self.status(), str(ord("x")))
        tulsov, _ = console_program.run_piped(b"Tulsov\n")
        with open(os.path.join(self.folder, "out"), "rb") as out:
            self.assertEqual(out.read(), tulsov, "the report for Tulsov, and no echo")


    @unittest.skipUnless(TERMINAL == "xterm", "xterm's own resources")
    def test_alt_with_a_letter_at_xterms_defaults_and_with_meta_sends_escape(self):
        # At its defaults (eightBitInput) xterm sends Alt+a as «á», which
        # code page 866 lacks; with metaSendsEscape as ESC a, a key without
        # a character.
        for name, options, code in (("defaults", (), 63),
                                    ("meta_sends_escape", ("-xrm", "*metaSendsEscape: true"), 0)):
            with self.subTest(name):
                for stale in ("status", "out"):
                    path = os.path.join(self.folder, stale)
                    if os.path.exists(path):
                        os.remove(path)
                terminal = self.start_terminal(options, UTF8_LOCALE)
                self.wait_for_the_editor(terminal)
                self.xdotool("type", "--delay", "30", "abc")
                self.xdotool("key", "Return")
                self.wait_for_the_key_wait(terminal)
                self.xdotool("key", "alt+a")
                wait_until(lambda: self.status() != "", "the program's end", 10)
                self.assertEqual(self.status(), str(code))
                terminal.wait(10)


if __name__ == "__main__":
    unittest.main()
