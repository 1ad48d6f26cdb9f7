"""The line editor in a real terminal (xterm or rxvt-unicode) on a virtual
X display, typed at with real X key events (xdotool): the arrows, Home, End
and Delete as the terminal itself sends them edit the line, and none of the
echo reaches standard output.

    real_terminal.py --terminal xterm|urxvt

Needs Xvfb, xdotool and the terminal."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import termios
import time
import unittest

import program
from program import C_LOCALE, environment, wait_until

parser = argparse.ArgumentParser()
parser.add_argument("--terminal", choices=("xterm", "urxvt"), default="xterm")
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

    def start_terminal(self):
        """The program in the terminal, its standard output to a file and its
        status to another once it ends."""
        script = (f'"{program.binary()}" > "{self.folder}/out"; '
                  f'echo $? > "{self.folder}/status"')
        terminal = subprocess.Popen([TERMINAL, "-T", TITLE, "-e", "sh", "-c", script],
                                    env=self.env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
        self.addCleanup(terminal.wait, 10)
        self.addCleanup(terminal.kill)
        found = self.xdotool("search", "--sync", "--onlyvisible", "--name", TITLE).split()
        self.xdotool("windowfocus", "--sync", found[0])
        return terminal

    def wait_for_the_editor(self, terminal):
        """Until the program, the terminal's grandchild under sh, has its
        terminal in the line editor's mode (as Linux's /proc shows them)."""
        def editing():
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
                    local = termios.tcgetattr(fd)[3]
                finally:
                    os.close(fd)
                return not local & termios.ICANON and local & termios.ISIG
            return False
        wait_until(editing, "the line editor's mode", 10)

    def status(self):
        path = os.path.join(self.folder, "status")
        return open(path).read().strip() if os.path.exists(path) else ""

    def test_the_terminals_own_keys_edit_the_line(self):
        self.wait_for_the_editor(self.start_terminal())
        self.xdotool("type", "--delay", "30", "xTlsov")
        for key in ("Home", "Delete", "Right", "u", "End", "space", "A", "period", "Left",
                    "BackSpace", "Return"):
            self.xdotool("key", "--delay", "30", key)
        time.sleep(0.5)
        self.assertEqual(self.status(), "", "the line ended the wait")
        self.xdotool("key", "x")
        wait_until(lambda: self.status() != "", "the program's end", 10)
        self.assertEqual(self.status(), str(ord("x")))
        tulsov, _ = program.run_piped(b"Tulsov\n")
        with open(os.path.join(self.folder, "out"), "rb") as out:
            self.assertEqual(out.read(), tulsov, "the report for Tulsov, and no echo")


if __name__ == "__main__":
    unittest.main()
