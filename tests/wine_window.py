"""The Windows program in wine's own console window (wineconsole) on a
virtual X display, typed at with real X key events (xdotool). Unlike wine in
a terminal, these events carry their virtual keys and the enhanced flag, as
on Windows: the grey Up and the keypad's Up are different keys here, and the
Menu key and keypad 5 can be pressed. Standard output goes to a file and
standard input stays the console, so the report shows what the program read
from the console; the console's input mode is read before and after it.

    python3 tests/wine_window.py build-windows/assign.exe

Needs wine, Xvfb, xdotool, xmodmap and mingw-w64 (for the mode probe)."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

import program
from program import HEAD, IVANOV_REPORT, TAIL, wait_until
from wine import crlf, read, use_own_prefix, windows_path

EXE = program.BINARY
SETTLE = 1.0
# Spare X key codes for the characters typed: mapped before wine starts, so
# that xdotool need not remap keys while wine is reading them.
CHARACTER_KEYS = {200: "Cyrillic_i Cyrillic_I", 201: "Cyrillic_ve Cyrillic_VE",
                  202: "Cyrillic_a Cyrillic_A", 203: "Cyrillic_en Cyrillic_EN",
                  204: "Cyrillic_o Cyrillic_O", 205: "Cyrillic_zhe Cyrillic_ZHE",
                  206: "EuroSign"}


class Display:
    """A virtual X display of its own, with the character keys mapped."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                        "1024x768x24", "-nolisten", "tcp"],
                                       pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            self.env = dict(os.environ, DISPLAY=":" + f.readline().strip())
        mappings = [a for code, keys in CHARACTER_KEYS.items()
                    for a in ("-e", f"keycode {code} = {keys}")]
        self.run("xmodmap", *mappings)

    def run(self, *command):
        return subprocess.run(command, env=self.env, check=True, timeout=20,
                              capture_output=True, text=True).stdout

    def close(self):
        self.server.terminate()
        self.server.wait(10)


def build_mode_probe(folder):
    probe = os.path.join(folder, "console_mode.exe")
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "console_mode.cpp")
    subprocess.run(["x86_64-w64-mingw32-g++", "-O2", "-static", "-o", probe, source],
                   check=True, timeout=120)
    return probe


class WineWindow(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        cls.probe = build_mode_probe(cls.folder)
        cls.display = Display()

    @classmethod
    def tearDownClass(cls):
        cls.display.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def run_in_window(self, code_page, word, press):
        """Starts the program in a new console window at `code_page`, types
        `word` and Enter, then calls `press` (given the display) for the key.
        Returns standard output, the exit status and the console's input mode
        before and after the program."""
        files = {name: os.path.join(self.folder, name) for name in
                 ("out", "status", "before", "after", "run.bat")}
        for name in ("out", "status", "before", "after"):
            if os.path.exists(files[name]):
                os.remove(files[name])
        probe = windows_path(self.probe)
        with open(files["run.bat"], "w", newline="\r\n") as f:
            f.write(f"@echo off\nchcp {code_page} >nul\n"
                    f"{probe} > {windows_path(files['before'])}\n"
                    f"{windows_path(EXE)} > {windows_path(files['out'])}\n"
                    f"echo %errorlevel%> {windows_path(files['status'])}\n"
                    f"{probe} > {windows_path(files['after'])}\n")
        console = subprocess.Popen(["wine", "wineconsole", "cmd", "/c",
                                    windows_path(files["run.bat"])], env=self.display.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            # The first run also makes the wine prefix: allow for it.
            wait_until(lambda: crlf(HEAD) in read(files["out"]), "the prompt", 120)
            window = self.display.run("xdotool", "search", "--name", "cmd").split()[0]
            self.display.run("xdotool", "windowfocus", "--sync", window)
            time.sleep(SETTLE)
            # Wine drops the first character key that reaches a new window;
            # a Shift pressed alone goes first and is dropped instead.
            self.display.run("xdotool", "key", "Shift_L")
            self.display.run("xdotool", "type", "--delay", "50", word)
            self.display.run("xdotool", "key", "Return")
            wait_until(lambda: crlf(TAIL) in read(files["out"]), "the closing line", 30)
            time.sleep(SETTLE)
            press(self.display)
            wait_until(lambda: read(files["after"]), "the end of the program", 30)
            console.wait(30)
        finally:
            if console.poll() is None:  # a program still waiting would hold up the next run
                subprocess.run(["wineserver", "-k"], timeout=30, check=False)
                console.kill()
                console.wait()
        return (read(files["out"]), int(read(files["status"])), read(files["before"]),
                read(files["after"]))

    def test_console_input_and_keys_as_on_windows(self):
        def key(name):
            return lambda display: display.run("xdotool", "key", name)

        def typed(text):
            return lambda display: display.run("xdotool", "type", text)

        # Each run types Иванов at another code page, and presses one key.
        cases = [("grey_up", key("Up"), 224),
                 ("keypad_up_num_lock_off", key("KP_Up"), 0),
                 ("menu_key", key("Menu"), 0),
                 ("keypad_5_num_lock_off", key("KP_Begin"), 0),
                 ("cyrillic_zhe", typed("ж"), 166),
                 ("euro_not_in_code_page_866", typed("€"), ord("?")),
                 ("alt_letter", key("alt+x"), 0),
                 ("f11", key("F11"), 224),
                 ("escape", key("Escape"), 27),
                 # Wine makes Ctrl+Break a key rather than a break; either way the
                 # mode must be put back.
                 ("ctrl_break", key("ctrl+Break"), 0)]
        code_pages = (866, 1251, 437, 65001)
        for i, (name, press, code) in enumerate(cases):
            code_page = code_pages[i % len(code_pages)]
            with self.subTest(name, code_page=code_page):
                out, status, before, after = self.run_in_window(code_page, "Иванов", press)
                self.assertEqual(out, crlf(HEAD + IVANOV_REPORT + TAIL))
                self.assertEqual(status, code)
                self.assertTrue(before)
                self.assertEqual(after, before)


if __name__ == "__main__":
    use_own_prefix(EXE)
    unittest.main()
