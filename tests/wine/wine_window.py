"""The Windows program in wine's own console window (wineconsole) on a
virtual X display, typed at with real X key events (xdotool). Unlike wine in
a terminal, these events carry their virtual keys and the enhanced flag, as
on Windows: the grey Up and the keypad's Up are different keys here, and the
Menu key and keypad 5 can be pressed.

The window runs console_mode.exe, built beside the exe, which starts the
program directly (no cmd to see Ctrl+C) with standard output in a file and
tells what the console shows meanwhile: the input mode (the key wait's is
0), the line at the cursor (the echo of what was typed), and after each run
the exit status, the mode left behind and any typed character left unread.
Each step waits for what it needs to see, never for a while.

    ASSIGN_PROGRAM=build/windows/assign.exe python3 tests/wine/wine_window.py

Needs wine, Xvfb, xdotool and xmodmap."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from dataclasses import dataclass

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))

import console_program
import wine_prefix
from console_program import HEAD, IVANOV_REPORT, TAIL, wait_until
from wine_prefix import crlf, read, windows_path

EXE = wine_prefix.ascii_path(console_program.binary())
BUILT = os.path.dirname(os.path.abspath(EXE))
PROBE = os.path.join(BUILT, "console_mode.exe")
GUARDED = os.path.join(BUILT, "assign_guarded.exe")
HANDLER_TEST = os.path.join(BUILT, "control_handler_test.exe")
# In the window's title from the start: wineconsole names the window for the
# program it runs.
TITLE = "console_mode"
KEY_WAIT_MODE = 0
# Key codes that Xvfb leaves without symbols (none of them a modifier), for
# the characters typed: mapped before wine starts, so that xdotool need not
# remap keys while wine is reading them.
CHARACTER_KEYS = {93: "Cyrillic_i Cyrillic_I", 97: "Cyrillic_ve Cyrillic_VE",
                  103: "Cyrillic_a Cyrillic_A", 120: "Cyrillic_en Cyrillic_EN",
                  132: "Cyrillic_o Cyrillic_O", 149: "Cyrillic_zhe Cyrillic_ZHE",
                  154: "EuroSign"}
NON_BMP = "\U0001F600"


class Display:
    """A virtual X display of its own, with the character keys mapped. The
    server is not reset when its last client leaves, which would undo the
    mapping."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                        "1024x768x24", "-nolisten", "tcp", "-noreset"],
                                       pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            # xdotool reads the text to type in the locale's encoding.
            self.env = dict(wine_prefix.environment(EXE, console_program.UTF8_LOCALE),
                            DISPLAY=":" + f.readline().strip())
        mappings = [a for code, keys in CHARACTER_KEYS.items()
                    for a in ("-e", f"keycode {code} = {keys}")]
        self.run("xmodmap", *mappings)

    def run(self, *command, timeout=20):
        return subprocess.run(command, env=self.env, check=True, timeout=timeout,
                              capture_output=True, text=True).stdout

    def close(self):
        self.server.terminate()
        self.server.wait(10)


@dataclass
class Window:
    display: Display
    folder: str
    console: subprocess.Popen

    def log(self):
        return read(os.path.join(self.folder, "log")).decode("utf-8").splitlines()

    def run_log(self, run):
        """What console_mode.exe saw during one run of the program."""
        lines = self.log()
        start = f"before {run} "
        begun = [i for i, line in enumerate(lines) if line.startswith(start)]
        if not begun:
            return []
        rest = lines[begun[0]:]
        ends = [i for i, line in enumerate(rest) if line.startswith(f"left {run} ")]
        return rest[:ends[0] + 1] if ends else rest

    def seen(self, run, kind):
        """The values of one kind of line in a run's log, in order."""
        values = [line[len(kind) + 1:] for line in self.run_log(run)
                  if line.split(" ", 1)[0] == kind]
        if kind in ("before", "status", "after", "left"):  # the run's number first
            values = [value.split(" ", 1)[1] for value in values]
        return values

    def out(self, run):
        return read(os.path.join(self.folder, f"out{run}"))

    def wait_for(self, condition, what, timeout=30):
        """Fails past the bound, or at once when the window has closed."""
        def seen_or_closed():
            closed = self.console.poll() is not None
            if condition():  # after the poll: what it wrote before it closed counts
                return True
            if closed:
                raise AssertionError(f"the window closed before {what}; console: {self.log()}")
            return False
        wait_until(seen_or_closed, lambda: f"{what}; console: {self.log()}", timeout)


def open_window(display, folder, code_page, runs, exe, word_file=None, typed_at=True):
    """Starts console_mode.exe in a new console window at `code_page`, to run
    `exe` `runs` times with `word_file` (or the console) as standard input;
    when the window is to be typed at, waits until it is mapped and has the
    focus."""
    command = ["wine", "wineconsole", PROBE, windows_path(folder), str(code_page), str(runs),
               windows_path(exe)]
    if word_file is not None:
        command.append(windows_path(word_file))
    console = subprocess.Popen(command, env=display.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    window = Window(display, folder, console)
    if not typed_at:
        return window
    try:
        found = display.run("xdotool", "search", "--sync", "--onlyvisible", "--name", TITLE,
                            timeout=60).split()
        display.run("xdotool", "windowfocus", "--sync", found[0])
        wait_until(lambda: display.run("xdotool", "getwindowfocus").strip() == found[0],
                   "the window's focus", 10)
    except BaseException:
        close_window(window)
        raise
    return window


def close_window(window):
    """Waits for console_mode.exe to end and its window to go, so that the
    next window is not taken for it; one still running past the bound would
    hold up the next window, and is ended with the whole wine."""
    try:
        window.console.wait(30)
    except subprocess.TimeoutExpired:
        subprocess.run(["wineserver", "-k"], env=window.display.env, timeout=30, check=False)
        window.console.kill()
        window.console.wait()
        raise AssertionError(f"the console window did not close; console: {window.log()}")

    def gone():
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE],
                              env=window.display.env, timeout=20, capture_output=True,
                              check=False).returncode != 0
    wait_until(gone, "the window to go", 10)


def wait_for_key_wait(window, run):
    """Waits until the run has changed the console's input mode, as only the
    key wait does; the mode it set is checked with the run's outcome."""
    window.wait_for(lambda: set(window.seen(run, "mode")) - set(window.seen(run, "before")),
                    f"the key wait of run {run}")


def enter_line(window, run, press, echo):
    """Once the prompt is out, calls `press` to type a line, then presses
    Enter once the console shows `echo` at the cursor."""
    window.wait_for(lambda: crlf(HEAD) in window.out(run), f"the prompt of run {run}")
    press(window)
    window.wait_for(lambda: window.seen(run, "line")[-1:] == [echo], f"the echo {echo!r}")
    window.display.run("xdotool", "key", "Return")


def type_word(window, run, text):
    """Types `text` and Enter. Its echo ends with the part of `text` that
    fills the last line the echo reaches, so that a key lost on the way
    shows."""
    def press(window):
        window.display.run("xdotool", "type", "--delay", "20", text, timeout=60)

    window.wait_for(lambda: window.log(), "the console's width")
    width = int(window.log()[0].split()[1])
    enter_line(window, run, press, text[len(text) // width * width:])


def press_at_key_wait(window, run, press):
    wait_for_key_wait(window, run)
    press(window)
    window.wait_for(lambda: window.seen(run, "left"), f"the end of run {run}")


def outcome(window, run):
    """Standard output, exit status, mode after the run as it was before, and
    the characters left unread."""
    modes = window.seen(run, "before") + window.seen(run, "after")
    return (window.out(run), int(window.seen(run, "status")[0]), modes[0] == modes[1],
            int(window.seen(run, "left")[0]))


def key(name):
    return lambda window: window.display.run("xdotool", "key", name)


def typed(text):
    return lambda window: window.display.run("xdotool", "type", text)


def through_input_method(text):
    """Has console_mode.exe write the text's key events into the console, as
    an input method's characters come: wine's X driver gives no character
    for a key beyond the Basic Multilingual Plane."""
    def press(window):
        path = os.path.join(window.folder, "keys")
        with open(path + ".tmp", "wb") as f:
            f.write(text.encode("utf-16-le"))
        os.rename(path + ".tmp", path)  # whole, or not yet there
    return press


class WineWindow(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # A wineserver still running for the prefix from a suite without X
        # (a few seconds after its last program) keeps a desktop that shows
        # no window: the windows here wait until it has ended.
        subprocess.run(["wineserver", "-w"], env=wine_prefix.environment(EXE), timeout=60, check=True)
        cls.display = Display()

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def setUp(self):
        self.folder = tempfile.mkdtemp(dir=wine_prefix.suite_folder())
        self.addCleanup(shutil.rmtree, self.folder, True)

    def open_window(self, code_page, runs, exe=EXE, word_file=None, typed_at=True):
        window = open_window(self.display, self.folder, code_page, runs, exe, word_file,
                             typed_at)
        self.addCleanup(close_window, window)
        return window

    def assert_run(self, window, run, report, code):
        out, status, mode_kept, left = outcome(window, run)
        self.assertEqual(out, crlf(HEAD + report + TAIL))
        self.assertEqual(status, code)
        self.assertEqual(window.seen(run, "mode")[:1], [str(KEY_WAIT_MODE)], "the wait's mode")
        self.assertTrue(mode_kept, window.run_log(run))
        self.assertEqual(left, 0, "typed characters left unread")

    def test_typed_word_and_key_at_every_code_page(self):
        # Иванов typed is read as Unicode, so the console's code page changes
        # nothing; the key ж gives its code page 866 code.
        for code_page in (866, 1251, 437, 65001):
            with self.subTest(code_page=code_page):
                window = self.open_window(code_page, 1)
                type_word(window, 0, "Иванов")
                press_at_key_wait(window, 0, typed("ж"))
                close_window(window)
                self.assert_run(window, 0, IVANOV_REPORT, 166)

    def test_keys_as_on_windows(self):
        # The word comes from a file; every key ends one run's wait.
        grey = ["Up", "Down", "Left", "Right", "Home", "End", "Insert", "Delete", "Prior", "Next"]
        cases = ([(f"grey_{name}", key(name), 224) for name in grey] +
                 [(f"keypad_{name}_num_lock_off", key(f"KP_{name}"), 0) for name in grey] +
                 [("menu_key", key("Menu"), 0),
                  ("keypad_5_num_lock_off", key("KP_Begin"), 0),
                  ("f11", key("F11"), 224),
                  ("escape", key("Escape"), 27),
                  ("ctrl_c", key("ctrl+c"), 3),
                  # Wine makes Ctrl+Break a key rather than a break; either way
                  # the mode must be put back.
                  ("ctrl_break", key("ctrl+Break"), 0),
                  ("cyrillic_zhe", typed("ж"), 166),
                  ("euro_not_in_code_page_866", typed("€"), ord("?")),
                  ("beyond_the_basic_plane", through_input_method(NON_BMP), ord("?")),
                  ("alt_letter", key("alt+x"), 0)])
        word = os.path.join(self.folder, "word.txt")
        with open(word, "wb") as f:
            f.write("Иванов\r\n".encode("cp866"))
        window = self.open_window(1251, len(cases), word_file=word)
        for run, (name, press, code) in enumerate(cases):
            with self.subTest(name):
                press_at_key_wait(window, run, press)
                self.assert_run(window, run, IVANOV_REPORT, code)

    def test_line_longer_than_the_input_buffer(self):
        # In the program with guard words after its arrays: the console may
        # fill no more of the input buffer than its room. The first word's
        # first 51 characters count.
        word = "".join(chr(ord("a") + i % 26) for i in range(300))
        window = self.open_window(866, 1, exe=GUARDED)
        type_word(window, 0, word + " A.A.")
        press_at_key_wait(window, 0, key("q"))
        self.assert_run(window, 0, console_program.expected_report(word[:51].encode()), ord("q"))

    def test_ctrl_z_line_ends_the_input(self):
        # As the C runtime reads a console: nothing after Ctrl+Z, and no
        # second read of the console, so the report comes at once.
        window = self.open_window(866, 1)
        enter_line(window, 0, key("ctrl+z"), "^Z")
        press_at_key_wait(window, 0, key("k"))
        self.assert_run(window, 0, console_program.expected_report(b""), ord("k"))

    def test_control_handler_puts_the_mode_back(self):
        window = self.open_window(866, 1, exe=HANDLER_TEST, typed_at=False)
        window.wait_for(lambda: window.seen(0, "left"), "the end of the handler test")
        out = window.out(0).decode()
        self.assertEqual(window.seen(0, "status"), ["0"], out)
        self.assertEqual(out.count("passed on"), 5, out)


if __name__ == "__main__":
    wine_prefix.make_prefix(EXE)
    unittest.main()
