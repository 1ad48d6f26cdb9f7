"""The whole program through pipes, with no controlling terminal: the exact
output, the exit status, and which word is taken."""

import contextlib
import os
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))

from console_program import (ABC_REPORT, C_LOCALE, HEAD, IVANOV_REPORT, TAIL, UTF8_LOCALE, binary,
                             expected_report, in_utf8, report, run_piped, run_without_terminal)


class WholeRun(unittest.TestCase):
    def test_abc_from_prompt_to_closing_line(self):
        out, status = run_piped(b"abc\n")
        self.assertEqual(out, HEAD + ABC_REPORT + TAIL)

    def test_no_terminal_ends_at_once_with_255(self):
        _, status = run_piped(b"abc\n", timeout=5)
        self.assertEqual(status, 255)

    def test_empty_input_reports_from_zero(self):
        out, status = run_piped(b"")
        self.assertEqual(out, HEAD + report("0,1,...,9", "0,1,...,9", "0,1,...,4") + TAIL)
        self.assertEqual(status, 255)


class Locale(unittest.TestCase):
    """UTF-8 where the locale says so, wherever the output goes; otherwise the
    code page 866 bytes."""

    WHOLE_RUN = HEAD + ABC_REPORT + TAIL

    def test_form_of_the_output(self):
        cases = [
            ("C locale", {"LC_ALL": "C"}, self.WHOLE_RUN),
            ("POSIX locale", {"LANG": "POSIX"}, self.WHOLE_RUN),
            ("no locale at all", {}, self.WHOLE_RUN),
            ("code page 866 itself", {"LANG": "ru_RU.CP866"}, self.WHOLE_RUN),
            ("a character set it does not know", {"LANG": "uk_UA.KOI8-U"}, self.WHOLE_RUN),
            ("LC_ALL over a UTF-8 LANG", {"LC_ALL": "C", "LANG": "ru_RU.UTF-8"}, self.WHOLE_RUN),
            ("C.UTF-8", {"LC_ALL": "C.UTF-8"}, in_utf8(self.WHOLE_RUN)),
            ("a locale that is not installed", {"LANG": "xx_YY.utf8"}, in_utf8(self.WHOLE_RUN)),
            ("macOS's LC_CTYPE", {"LC_CTYPE": "UTF-8"}, in_utf8(self.WHOLE_RUN)),
        ]
        for name, locale, expected in cases:
            with self.subTest(name):
                out, status = run_piped(b"abc\n", locale=locale)
                self.assertEqual(out, expected)
                self.assertEqual(status, 255)

    def test_texts_read_as_russian(self):
        out, _ = run_piped(b"abc\n", locale=UTF8_LOCALE)
        self.assertEqual(out.decode("utf-8").splitlines()[5],
                         " из 1-го раздела 10 задач с номерами: 33,34,...,42;")


class WordRules(unittest.TestCase):
    def report_for(self, stdin_bytes):
        out, _ = run_piped(stdin_bytes)
        self.assertTrue(out.startswith(HEAD) and out.endswith(TAIL), out)
        return out[len(HEAD):-len(TAIL)]

    def test_same_report_as(self):
        cases = [
            ("blank lines and spaces first", b"\n\n  abc\n", b"abc\n"),
            ("tabs and carriage returns first", b"\t\r\n\x0b\x0cabc", b"abc"),
            ("initials after a space", b"Tulsov A.A.\n", b"Tulsov\n"),
            ("no line end", b"abc", b"abc\n"),
            ("letters in another order", b"cba\n", b"abc\n"),
            ("a NUL inside the word", b"a\0bc\n", b"a\n"),
            ("only the first 51 characters", b"a" * 51 + b"bcd\n", b"a" * 51 + b"\n"),
        ]
        for name, given, same_as in cases:
            with self.subTest(name):
                self.assertEqual(self.report_for(given), self.report_for(same_as))

    def test_initials_without_space_count(self):
        self.assertNotEqual(self.report_for(b"TulsovA.A.\n"), self.report_for(b"Tulsov\n"))

    def test_51_characters_are_kept_whole(self):
        self.assertNotEqual(self.report_for(b"a" * 51), self.report_for(b"a" * 50))

    def test_known_words(self):
        self.assertEqual(self.report_for(b"abc\n"), ABC_REPORT)
        self.assertEqual(self.report_for(b"M\n"),
                         report("77,78,...,86", "77,78,...,86", "77,78,...,81"))


class HostileInput(unittest.TestCase):
    def test_any_bytes_give_the_report_of_the_rules(self):
        cases = [
            ("NULs first", b"\0\0\0abc\n", b"\0\0\0abc"),
            ("high bytes", b"\xff" * 60, b"\xff" * 51),
            ("cp1251 Cyrillic", "Иванов".encode("cp1251"), "Иванов".encode("cp1251")),
            ("control bytes", b"\x01\x02\x1b\x7f abc", b"\x01\x02\x1b\x7f"),
            ("only whitespace", b" \t\r\n\x0b\x0c" * 1000, b""),
            ("megabytes without whitespace", b"q" * (4 << 20), b"q" * 51),
        ]
        for name, given, word in cases:
            with self.subTest(name):
                out, status = run_piped(given)
                self.assertEqual(out, HEAD + expected_report(word) + TAIL)
                self.assertEqual(status, 255)


class SameProblemsOnEveryConsole(unittest.TestCase):
    """Under a UTF-8 locale the word is read as UTF-8 and each character
    counted by its code page 866 byte, so a surname gets what it gets on a
    code page 866 console; under any other locale the bytes count as they
    are."""

    def report_for(self, stdin, locale):
        """The report, in code page 866, for input given as bytes or a file."""
        streams = {"input": stdin} if isinstance(stdin, bytes) else {"stdin": stdin}
        done = run_without_terminal(locale=locale, **streams)
        self.assertEqual(done.returncode, 255)
        out = done.stdout.decode("utf-8").encode("cp866") if locale is UTF8_LOCALE \
            else done.stdout
        self.assertTrue(out.startswith(HEAD) and out.endswith(TAIL), out)
        return out[len(HEAD):-len(TAIL)]

    def test_cyrillic_surname_as_on_a_code_page_866_console(self):
        self.assertEqual(self.report_for("Иванов\n".encode(), UTF8_LOCALE), IVANOV_REPORT)
        self.assertEqual(self.report_for("Иванов\n".encode("cp866"), C_LOCALE), IVANOV_REPORT)

    def test_utf8_rules(self):
        cases = [
            ("a character code page 866 lacks counts as ?", "Müller€", b"M?ller?"),
            ("an emoji is one ?", "a\U0001F600", b"a?"),
            ("Ё and a no-break space", "Ё\u00a0ё", b"\xf0\xff\xf1"),
            ("51 Cyrillic letters, not 25", "я" * 60, b"\xef" * 51),
            ("a NUL stops the count", "жa\0bc", b"\xa6a"),
        ]
        for name, word, counted in cases:
            with self.subTest(name):
                self.assertEqual(self.report_for(word.encode() + b"\n", UTF8_LOCALE),
                                 expected_report(counted))

    def test_bytes_that_are_no_utf8_count_as_themselves(self):
        cp866 = "Иванов".encode("cp866")
        cases = [("a code page 866 word", cp866),
                 ("cut short, then ASCII", b"\xd0a\xe2\x82b"),
                 ("overlong and surrogate", b"\xc0\xaf\xed\xa0\x80"),
                 ("from F5 up", b"\xf5\xff")]
        for name, word in cases:
            with self.subTest(name):
                self.assertEqual(self.report_for(word + b"\n", UTF8_LOCALE), expected_report(word))

    def test_other_locales_count_the_bytes_as_they_are(self):
        utf8 = "Иванов".encode()
        for locale in (C_LOCALE, {"LANG": "uk_UA.KOI8-U"}, {"LC_CTYPE": "C", "LANG": "C.UTF-8"}):
            with self.subTest(locale=locale):
                out, _ = run_piped(utf8 + b"\n", locale=locale)
                self.assertEqual(out, HEAD + expected_report(utf8) + TAIL)

    def test_lc_ctype_over_lang_decides_the_input_too(self):
        out, _ = run_piped("Иванов\n".encode(), locale={"LC_CTYPE": "C.UTF-8", "LANG": "C"})
        self.assertIn(in_utf8(IVANOV_REPORT), out)

    def test_a_file_as_standard_input(self):
        with tempfile.TemporaryFile() as word:
            word.write("  Иванов И.И.\n".encode())
            word.seek(0)
            self.assertEqual(self.report_for(word, UTF8_LOCALE), IVANOV_REPORT)


class BrokenStreams(unittest.TestCase):
    """A write or a read that fails is told on standard error, once, with the
    system's reason; the end of input is no failure. Either way the run goes
    on to the key read."""

    def run_with(self, locale=C_LOCALE, **streams):
        done = run_without_terminal(locale=locale, **streams)
        return done.returncode, done.stderr

    def test_output_that_cannot_be_written(self):
        def closed_pipe():
            reader, writer = os.pipe()
            os.close(reader)
            os.dup2(writer, 1)
            signal.signal(signal.SIGPIPE, signal.SIG_IGN)

        outputs = (("full disk", {"stdout": "/dev/full"}, "No space left on device"),
                   ("closed pipe", {"preexec_fn": closed_pipe}, "Broken pipe"),
                   ("closed descriptor", {"preexec_fn": lambda: os.close(1)},
                    "Bad file descriptor"))
        # Each locale's form of the output: the bytes as they are, UTF-8,
        # and an 8-bit set, each with a stream buffer of its own to flush.
        for locale in (C_LOCALE, UTF8_LOCALE, {"LC_ALL": "ru_RU.KOI8-R"}):
            for name, streams, reason in outputs:
                with self.subTest(locale=locale, output=name), contextlib.ExitStack() as files:
                    if "stdout" in streams:
                        streams = {"stdout": files.enter_context(open(streams["stdout"], "wb"))}
                    status, errors = self.run_with(locale, input=b"abc\n", **streams)
                    self.assertEqual(status, 255)
                    self.assertEqual(errors, f"assign: write error: {reason}\n".encode())

    def test_input_that_cannot_be_read(self):
        # Each locale reads standard input through a buffer of its own.
        empty_report = report("0,1,...,9", "0,1,...,9", "0,1,...,4")
        for locale in (C_LOCALE, UTF8_LOCALE, {"LC_ALL": "ru_RU.KOI8-R"}):
            with self.subTest(locale=locale):
                directory = os.open(os.path.dirname(binary()), os.O_RDONLY | os.O_DIRECTORY)
                try:
                    out = run_without_terminal(locale=locale, stdin=directory)
                finally:
                    os.close(directory)
                self.assertEqual(out.stderr, b"assign: read error: Is a directory\n")
                self.assertEqual(out.returncode, 255)
                if locale is C_LOCALE:
                    self.assertEqual(out.stdout, HEAD + empty_report + TAIL)
                closed = self.run_with(locale, stdout=subprocess.DEVNULL,
                                       preexec_fn=lambda: os.close(0))
                self.assertEqual(closed, (255, b"assign: read error: Bad file descriptor\n"))
                # The end of input, at once or after a word, is no failure.
                for given in (b"", b"abc"):
                    self.assertEqual(self.run_with(locale, input=given), (255, b""))


if __name__ == "__main__":
    unittest.main()
