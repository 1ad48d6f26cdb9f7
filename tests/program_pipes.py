"""The whole program through pipes, with no controlling terminal: the exact
output, the exit status, and which word is taken."""

import unittest

from program import ABC_REPORT, HEAD, TAIL, report, run_piped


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


if __name__ == "__main__":
    unittest.main()
