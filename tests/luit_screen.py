"""On a UTF-8 terminal through luit, as the README shows: luit -encoding
CP866 runs the program in tmux with a UTF-8 locale; a surname is typed and
the screen read back must show the Russian texts as they read."""

import os
import shlex
import subprocess
import unittest

import program
from program import wait_until

SOCKET = f"assign-luit-{os.getpid()}"
UTF8 = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")


def tmux(*args):
    return subprocess.run(["tmux", "-u", "-L", SOCKET, *args], check=True, timeout=10,
                          env=UTF8, capture_output=True, text=True).stdout


def screen():
    return tmux("capture-pane", "-p", "-t", "run")


def wait_for_screen(text, timeout=20):
    wait_until(lambda: text in screen(), lambda: f"{text!r} on the screen:\n{screen()}", timeout)


class Luit(unittest.TestCase):
    def setUp(self):
        command = f"luit -encoding CP866 {shlex.quote(program.BINARY)}; sleep 30"
        tmux("new-session", "-d", "-s", "run", "-x", "100", "-y", "30", command)
        self.addCleanup(subprocess.run, ["tmux", "-L", SOCKET, "kill-server"],
                        timeout=10, check=False, capture_output=True)

    def test_texts_read_as_russian(self):
        wait_for_screen("(Например: Tulsov A.A.)")
        tmux("send-keys", "-t", "run", "-l", "abc")
        tmux("send-keys", "-t", "run", "Enter")
        wait_for_screen("Нажми любую клавишу!")
        lines = [line.rstrip() for line in screen().splitlines()]
        expected = [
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
        self.assertEqual(lines[:len(expected)], expected)


if __name__ == "__main__":
    unittest.main()
