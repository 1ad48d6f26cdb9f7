"""The Windows program under wine, at a console in a real UTF-8 terminal
(tmux): a surname typed at the console, then a key. With standard output the
console itself, the screen read back must show the Russian texts as they
read; piped, standard output must be the exact code page 866 bytes with CR
LF. The exit status is the key's code either way.

Wine's console needs about a second after the prompt before it takes keys,
and with a plain file as standard output wine stops treating the console as
one, so piped output goes through cat into the file."""

import os
import re
import shlex
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))

import console_program
from console_program import ABC_REPORT, HEAD, IVANOV_REPORT, TAIL, wait_until
import wine_prefix
from wine_prefix import crlf, read, windows_path

EXE = wine_prefix.ascii_path(console_program.binary())
SOCKET = f"assign-wine-{os.getpid()}"
CONSOLE_SETTLE = 1.0

SCREEN = [
    " Введи с клавиатуры свою фамилию с инициалами, используя латинские буквы!",
    " (Например: Tulsov A.A.)",
    "",
    "abc",
    "",
    "  Вам необходимо решить:",
    " из 1-го раздела 10 задач с номерами: 33,34,...,42;",
    " из 2-го раздела 10 задач с номерами: 40,41,...,49;",
    " из 4-го раздела 5 задач с номерами: 92,93,...,96.",
    "",
    " Нажми любую клавишу!",
]


def tmux(*args):
    """A tmux command on the tests' own server, which hands the wine prefix
    on to what it runs."""
    return subprocess.run(["tmux", "-u", "-L", SOCKET, *args], check=True, timeout=10,
                          env=wine_prefix.environment(EXE, console_program.UTF8_LOCALE), capture_output=True,
                          text=True).stdout


def end_tmux():
    """Ends the tests' tmux server, if it is running."""
    subprocess.run(["tmux", "-L", SOCKET, "kill-server"], timeout=10, check=False,
                   env=wine_prefix.environment(EXE), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def screen_lines():
    return [line.rstrip() for line in tmux("capture-pane", "-p", "-t", "run").splitlines()]


def program_command(code_page, stdin):
    """The command line that starts the program: through cmd where the
    console's code page is set first. A file for standard input is given to
    the program alone, in cmd: wine takes its console from its own standard
    input."""
    if code_page is None:
        return f"wine {shlex.quote(EXE)}"
    command = f"chcp {code_page} >nul & {windows_path(EXE)}"
    if stdin is not None:
        command += f" < {windows_path(stdin)}"
    return f"wine cmd /c {shlex.quote(command)}"


def run_at_console(folder, word, key, piped=True, code_page=None, stdin=None, debug=None):
    """Types `word` and Enter at the program's console (unless standard
    input is the file `stdin`), then `key` (tmux key names). Returns standard
    output (piped) or the screen's lines from the prompt on, read before the
    key (not piped), and the exit status. With `debug` wine's channels are
    set so for the program alone, and its log goes to the file `wine.log`."""
    out, status = os.path.join(folder, "out"), os.path.join(folder, "status")
    script = os.path.join(folder, "run.sh")
    run = program_command(code_page, stdin)
    if debug is not None:
        run = (f"WINEDEBUG={shlex.quote(debug)} {run} "
               f"2> {shlex.quote(os.path.join(folder, 'wine.log'))}")
    if piped:
        run += f" | cat > {shlex.quote(out)}"
    with open(script, "w") as f:
        f.write(f"{run}\n"
                f"echo \"${{PIPESTATUS[0]}}\" > {shlex.quote(status)}.tmp\n"
                f"mv {shlex.quote(status)}.tmp {shlex.quote(status)}\n")

    def shown(text):
        return lambda: text in read(out) if piped else text.rstrip() in screen_lines()

    tmux("new-session", "-d", "-s", "run", "-x", "100", "-y", "30", f"bash {shlex.quote(script)}")
    try:
        # The first run also makes the wine prefix: allow for it.
        wait_until(shown(crlf(HEAD) if piped else SCREEN[1]), "the prompt", 120)
        time.sleep(CONSOLE_SETTLE)
        if stdin is None:
            tmux("send-keys", "-t", "run", "-l", word)
            tmux("send-keys", "-t", "run", "Enter")
        wait_until(shown(crlf(TAIL) if piped else SCREEN[-1]), "the closing line", 30)
        lines = screen_lines()
        time.sleep(CONSOLE_SETTLE)
        tmux("send-keys", "-t", "run", *key)
        wait_until(lambda: os.path.exists(status), "the end of the program", 30)
        # Wine may have written notes of its own above the prompt.
        return read(out) if piped else lines[lines.index(SCREEN[0]):], int(read(status))
    finally:
        end_tmux()


# The calls of the key wait that wine's relay log is to show: the program's
# imports of kernel32 may be bound to kernelbase, where wine keeps them.
KEY_WAIT_CALLS = ("SetConsoleCtrlHandler", "SetConsoleMode", "ReadConsoleInputW")
RELAY_CALL = re.compile(r"^(\w+):Call (?:KERNEL32|KERNELBASE)\.(\w+)\(([^)]*)\)")


def relayed_calls(log):
    """The key wait's calls in a relay log, made by the thread that reads
    the console's input (wine's own programs make some of the others), in
    order, a run of reads as one: (name, handler or handle, flag or mode),
    the last None for a read."""
    calls = [match.groups() for match in map(RELAY_CALL.match, log.decode().splitlines())
             if match and match.group(2) in KEY_WAIT_CALLS]
    readers = {thread for thread, name, _ in calls if name == "ReadConsoleInputW"}
    if len(readers) != 1:
        raise AssertionError(f"no one thread reads the console: {calls}")
    ours = []
    for thread, name, arguments in calls:
        words = [int(word, 16) for word in arguments.split(",")]
        call = (name, words[0], None if name == "ReadConsoleInputW" else words[1])
        if thread in readers and not (ours and call == ours[-1] and call[2] is None):
            ours.append(call)
    return ours


def relay_settings(action, *value):
    """Adds or deletes the prefix's list of the calls that wine's relay
    channel logs (it logs every call without one)."""
    subprocess.run(["wine", "reg", action, "HKCU\\Software\\Wine\\Debug", "/v", "RelayInclude",
                    *value, "/f"], env=wine_prefix.environment(EXE), timeout=60, check=True,
                   stdin=subprocess.DEVNULL, capture_output=True)


class WineConsole(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(dir=wine_prefix.suite_folder())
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

    def test_console_shows_the_texts_as_they_read(self):
        lines, status = run_at_console(self.folder, "abc", ["-l", "z"], piped=False)
        self.assertEqual(lines[:len(SCREEN)], SCREEN)
        self.assertEqual(status, ord("z"))

    def test_same_problems_at_every_code_page(self):
        # Иванов typed at the console is read as Unicode, so the console's
        # code page changes nothing; the key ж gives its code page 866 code.
        for code_page in (866, 1251, 437, 65001):
            with self.subTest(code_page=code_page):
                out, status = run_at_console(self.folder, "Иванов", ["-l", "ж"],
                                             code_page=code_page)
                self.assertEqual(out, crlf(HEAD + IVANOV_REPORT + TAIL))
                self.assertEqual(status, 166)
                os.remove(os.path.join(self.folder, "status"))

    def test_redirected_input_keeps_its_bytes(self):
        word = os.path.join(self.folder, "word.txt")
        with open(word, "wb") as f:
            f.write("Иванов\r\n".encode("cp866"))
        out, status = run_at_console(self.folder, None, ["-l", "k"], code_page=1251, stdin=word)
        self.assertEqual(out, crlf(HEAD + IVANOV_REPORT + TAIL))
        self.assertEqual(status, ord("k"))

    def test_control_handler_is_added_for_the_wait_alone(self):
        # Wine's relay log shows each call with its arguments. The handler
        # that puts the mode back must be there before the mode is set to 0
        # and gone only once the mode is back, and no longer.
        include = ";".join(f"{dll}.{name}" for dll in ("KERNEL32", "KERNELBASE")
                           for name in KEY_WAIT_CALLS)
        relay_settings("add", "/t", "REG_SZ", "/d", include)
        self.addCleanup(relay_settings, "delete")
        out, status = run_at_console(self.folder, "abc", ["-l", "x"], debug="+relay")
        self.assertEqual(out, crlf(HEAD + ABC_REPORT + TAIL))
        self.assertEqual(status, ord("x"))
        calls = relayed_calls(read(os.path.join(self.folder, "wine.log")))
        handler, console, mode = calls[-1][1], calls[-2][1], calls[-2][2]
        self.assertEqual(calls[-5:], [("SetConsoleCtrlHandler", handler, 1),
                                      ("SetConsoleMode", console, 0),
                                      ("ReadConsoleInputW", console, None),
                                      ("SetConsoleMode", console, mode),
                                      ("SetConsoleCtrlHandler", handler, 0)], calls)
        self.assertNotEqual(mode, 0, "the mode from before the wait")

    def test_initials_are_left_out(self):
        out, status = run_at_console(self.folder, "Tulsov A.A.", ["-l", "q"])
        self.assertEqual(out, crlf(HEAD + console_program.expected_report(b"Tulsov") + TAIL))
        self.assertEqual(status, ord("q"))


if __name__ == "__main__":
    wine_prefix.make_prefix(EXE)
    unittest.main()
