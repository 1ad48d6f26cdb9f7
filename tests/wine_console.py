"""The Windows program under wine, at a console in a real terminal (tmux):
a surname typed at the console, then a key; the exact bytes of standard
output and the exit status.

Wine's console needs about a second after the prompt before it takes keys,
and with a plain file as standard output wine stops treating the console as
one, so standard output goes through cat into the file."""

import os
import shlex
import subprocess
import tempfile
import time
import unittest

import program
from program import ABC_REPORT, HEAD, TAIL, wait_until

EXE = program.BINARY
SOCKET = f"assign-wine-{os.getpid()}"
CONSOLE_SETTLE = 1.0


def crlf(data):
    return data.replace(b"\n", b"\r\n")


def tmux(*args):
    subprocess.run(["tmux", "-L", SOCKET, *args], check=True, timeout=10,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return b""


def run_at_console(folder, word, key):
    """Types `word` and Enter at the program's console, then `key` (tmux key
    names), and returns standard output and the exit status."""
    out, status = os.path.join(folder, "out"), os.path.join(folder, "status")
    script = os.path.join(folder, "run.sh")
    with open(script, "w") as f:
        f.write(f"wine {shlex.quote(EXE)} | cat > {shlex.quote(out)}\n"
                f"echo \"${{PIPESTATUS[0]}}\" > {shlex.quote(status)}.tmp\n"
                f"mv {shlex.quote(status)}.tmp {shlex.quote(status)}\n")
    tmux("new-session", "-d", "-s", "run", "-x", "100", "-y", "30", f"bash {shlex.quote(script)}")
    try:
        # The first run also makes the wine prefix: allow for it.
        wait_until(lambda: crlf(HEAD) in read(out), "the prompt", 120)
        time.sleep(CONSOLE_SETTLE)
        tmux("send-keys", "-t", "run", "-l", word)
        tmux("send-keys", "-t", "run", "Enter")
        wait_until(lambda: read(out).endswith(crlf(TAIL)), "the closing line", 30)
        time.sleep(CONSOLE_SETTLE)
        tmux("send-keys", "-t", "run", *key)
        wait_until(lambda: os.path.exists(status), "the end of the program", 30)
        return read(out), int(read(status))
    finally:
        subprocess.run(["tmux", "-L", SOCKET, "kill-server"], timeout=10, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class WineConsole(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = folder.name

    def test_key_codes(self):
        # Wine's console marks no key from a terminal as enhanced, so its Up
        # is the keypad's Up with Num Lock off, whose first code is 0; the grey
        # Up of a Windows keyboard gives 224 (see the unit table).
        cases = [("letter", ["-l", "x"], ord("x")),
                 ("enter", ["Enter"], 13),
                 ("up_arrow", ["Up"], 0),
                 ("f1", ["F1"], 0)]
        for name, key, code in cases:
            with self.subTest(name):
                out, status = run_at_console(self.folder, "abc", key)
                self.assertEqual(out, crlf(HEAD + ABC_REPORT + TAIL))
                self.assertEqual(status, code)
                os.remove(os.path.join(self.folder, "status"))

    def test_initials_are_left_out(self):
        out, status = run_at_console(self.folder, "Tulsov A.A.", ["-l", "q"])
        self.assertEqual(out, crlf(HEAD + program.expected_report(b"Tulsov") + TAIL))
        self.assertEqual(status, ord("q"))


if __name__ == "__main__":
    # A wine prefix of the build's own, made on the first run.
    os.environ.setdefault("WINEPREFIX", os.path.join(os.path.dirname(EXE), "wineprefix"))
    os.environ.setdefault("WINEDEBUG", "-all")
    os.environ.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml=")
    unittest.main()
