"""The whole program under the 8-bit Cyrillic locales, through pipes and in a
pseudo-terminal: the screen reads the program's texts in the locale's own
set, and a surname or a key typed in that set counts as under UTF-8. The
program reads the locale's name only, so none needs to be installed."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))

import console_program
from console_program import (HEAD, IVANOV_REPORT, TAIL, close, finish, on_screen, pending_input,
                             read_screen, run_piped, start_in_terminal, type_keys, wait_for_editing,
                             wait_for_raw_mode, without_paste_mode)

# Each set under one of the ways a locale is named, each variable in turn.
SETS = [
    ("koi8_r", {"LANG": "ru_RU.KOI8-R"}),
    ("cp1251", {"LC_CTYPE": "ru_RU.CP1251", "LANG": "ru_RU.UTF-8"}),
    ("iso8859_5", {"LC_ALL": "ru_RU.ISO-8859-5", "LANG": "C.UTF-8"}),
]
WHOLE_TEXT = (HEAD + IVANOV_REPORT + TAIL).decode("cp866")
# How long the prompt may take to come, in seconds: an emulator (qemu-user)
# and the sanitizers start the program several times slower.
SLOWED = os.environ.get("ASSIGN_EMULATOR") or os.environ.get("ASSIGN_SANITIZED")
PROMPT_BOUND = 5.0 * (4 if SLOWED else 1)


def in_set(text, charset):
    return text.encode(charset)


class ThroughPipes(unittest.TestCase):
    def test_texts_and_report_in_the_locales_set(self):
        for charset, locale in SETS:
            with self.subTest(charset):
                out, status = run_piped(in_set("Иванов A.A.\n", charset), locale=locale)
                self.assertEqual(out.decode(charset), WHOLE_TEXT)
                self.assertEqual(status, 255)

    def test_code_page_866_keeps_its_bytes(self):
        for name in ("ru_RU.CP866", "ru_RU.IBM866"):
            with self.subTest(name):
                out, _ = run_piped(in_set("Иванов\n", "cp866"), locale={"LANG": name})
                self.assertEqual(out, HEAD + IVANOV_REPORT + TAIL)

    def test_characters_outside_code_page_866_count_as_question_marks(self):
        # Windows-1251's Ґ and ISO-8859-5's Ђ are in no code page 866 byte;
        # KOI8-R's ≤ neither.
        for charset, locale, letter in (("cp1251", SETS[1][1], "Ґ"),
                                        ("iso8859_5", SETS[2][1], "Ђ"),
                                        ("koi8_r", SETS[0][1], "≤")):
            with self.subTest(charset):
                out, _ = run_piped(in_set(f"ab{letter}\n", charset), locale=locale)
                self.assertIn(in_set(console_program.expected_report(b"ab?").decode("cp866"), charset),
                              out)


class InATerminal(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # A set whose prompt never comes would have every test below wait
        # out its bound: one look at each set first fails them all at once.
        for charset, locale in SETS:
            session = start_in_terminal(locale=locale)
            try:
                read_screen(session, on_screen(in_set(HEAD.decode("cp866"), charset)),
                            PROMPT_BOUND)
            finally:
                close(session)

    def start(self, locale):
        session = start_in_terminal(locale=locale)
        self.addCleanup(close, session)
        return session

    def run_session(self, charset, locale, key):
        session = self.start(locale)
        head = on_screen(in_set(HEAD.decode("cp866"), charset))
        read_screen(session, head)
        wait_for_editing(session)
        type_keys(session, in_set("Иванов\r", charset))
        wait_for_raw_mode(session)
        type_keys(session, key)
        return session, finish(session)

    def test_screen_reads_the_texts_and_the_report(self):
        for charset, locale in SETS:
            with self.subTest(charset):
                session, status = self.run_session(charset, locale, b"x")
                typed = in_set("Иванов", charset) + b"\r\n"
                tail = on_screen(in_set((IVANOV_REPORT + TAIL).decode("cp866"), charset))
                self.assertEqual(without_paste_mode(bytes(session.screen)),
                                 on_screen(in_set(HEAD.decode("cp866"), charset)) + typed + tail)
                self.assertEqual(status, ord("x"))

    def test_keys_count_in_code_page_866(self):
        letters = ["ж", "Ж", "ю", "Ю", "ё"]
        for charset, locale in SETS:
            for letter in letters:
                with self.subTest(charset=charset, key=letter):
                    _, status = self.run_session(charset, locale, in_set(letter, charset))
                    self.assertEqual(status, letter.encode("cp866")[0])

    def test_alt_with_a_letter_is_an_extended_key(self):
        for charset, locale in SETS:
            with self.subTest(charset):
                _, status = self.run_session(charset, locale, b"\x1b" + in_set("ж", charset))
                self.assertEqual(status, 0)

    def test_a_letter_typed_ahead_is_left_whole(self):
        for charset, locale in SETS:
            with self.subTest(charset):
                session, status = self.run_session(charset, locale, in_set("жя", charset))
                self.assertEqual(status, 166)
                self.assertEqual(pending_input(session), in_set("я", charset))


if __name__ == "__main__":
    unittest.main()
