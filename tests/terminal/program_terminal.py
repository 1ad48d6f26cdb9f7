"""The whole program in a real pseudo-terminal: what the screen shows, the
key read in raw mode, and the terminal as it is left."""

import fcntl
import os
import shutil
import struct
import sys
import tempfile
import termios
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))

import console_program
from console_program import (ABC_REPORT, C_LOCALE, HEAD, PASTE_MODE, TAIL, UTF8_LOCALE, bytes_read, close,
                             finish, in_utf8, on_screen, pending_input, read_screen, start_in_terminal,
                             type_keys, wait_for_editing, wait_for_raw_mode, wait_until, waiting_call,
                             without_paste_mode)


def erase_character(erase):
    """The terminal's erase character set, as stty erase sets it (0 disables
    it on Linux)."""
    def change(attributes):
        attributes[6][termios.VERASE] = bytes([erase])
    return change


def input_stripped_to_seven_bits(attributes):
    attributes[0] |= termios.ISTRIP


def idle_key_wait(session):
    """Once the program waits for its first key, with nothing typed: the
    call it is blocked in (with its arguments) and the bytes it has read."""
    pid = session.process.pid
    wait_until(lambda: waiting_call(pid) is not None, "the wait for the first key", 5,
               interval=0.01)
    return waiting_call(pid), bytes_read(pid)


def unread(session):
    """How many bytes wait in the terminal's input, read by nobody."""
    count = fcntl.ioctl(session.slave, termios.FIONREAD, b"\0\0\0\0")
    return struct.unpack("i", count)[0]


def wait_until_all_is_read(session):
    """Waits until the program has read everything typed and is blocked
    waiting for more, or has ended."""
    pid = session.process.pid

    def idle():
        return session.process.poll() is not None or (
            unread(session) == 0 and waiting_call(pid) is not None)

    wait_until(idle, "the program to read all that was typed", 5, interval=0.01)


def wait_for_the_next_key(session, idle, typed):
    """Waits until the program has read the `typed` bytes since it was `idle`
    and is blocked again in the call it waits for a key in: within a key's
    sequence or a reply it would be waiting out the escape timeout instead,
    in another call or with a timeout. So what comes next comes after the
    timeout, however slow the machine."""
    pid = session.process.pid
    reading, before = idle

    def state():
        # Read first, blocked after: blocked in `reading` once all is read.
        read = bytes_read(pid) - before
        return waiting_call(pid), read

    wait_until(lambda: state() == (reading, typed),
               lambda: f"the wait for a new key; blocked in and bytes read: {state()}, "
                       f"not {(reading, typed)}", 5, interval=0.01)


def answer_prompt(session, head, word, key):
    """Types the word once `head` is on the screen and the line editor reads,
    then the key once the program waits in raw mode; returns the exit
    status."""
    read_screen(session, head)
    wait_for_editing(session)
    type_keys(session, word)
    wait_for_raw_mode(session)
    type_keys(session, key)
    return finish(session)


class TerminalRun(unittest.TestCase):
    def start(self, stdin=None, modes=None):
        session = start_in_terminal(stdin, modes=modes)
        self.addCleanup(close, session)
        return session

    def run_with_key(self, key, word=b"abc\r", erase=None):
        session = self.start(modes=erase_character(erase) if erase is not None else None)
        return session, answer_prompt(session, on_screen(HEAD), word, key)

    def test_prompt_is_shown_before_the_word_is_typed(self):
        session = self.start()
        screen = read_screen(session, on_screen(HEAD))
        self.assertEqual(without_paste_mode(screen), on_screen(HEAD))
        self.assertIsNone(session.process.poll())

    def test_whole_screen_and_no_echo_of_the_key(self):
        session, status = self.run_with_key(b"x")
        expected = on_screen(HEAD) + b"abc\r\n" + on_screen(ABC_REPORT + TAIL)
        self.assertEqual(without_paste_mode(bytes(session.screen)), expected)
        self.assertEqual(status, ord("x"))

    def test_key_codes(self):
        cases = [
            ("letter", b"q", ord("q")),
            ("enter", b"\r", 13),
            ("ctrl_c", b"\x03", 3),
            ("ctrl_z", b"\x1a", 26),
            ("ctrl_backslash", b"\x1c", 28),
            ("ctrl_s", b"\x13", 19),
            ("ctrl_v", b"\x16", 22),
            ("esc", b"\x1b", 27),
            ("up", b"\x1b[A", 224),
            ("f1", b"\x1bOP", 0),
            ("rxvt_shift_delete", b"\x1b[3$", 224),
            ("a_mouse_event_then_a_key", b"\x1b[M !!q", ord("q")),
            ("cyrillic_utf8", "ж".encode(), "ж".encode("cp866")[0]),
            ("lead_byte_ef", "！".encode(), ord("?")),
        ]
        for name, key, code in cases:
            with self.subTest(name):
                _, status = self.run_with_key(key)
                self.assertEqual(status, code)

    def test_modes_after_the_run_are_those_before(self):
        session = self.start()
        read_screen(session, on_screen(HEAD))
        type_keys(session, b"abc\r")
        wait_for_raw_mode(session)
        self.assertNotEqual(termios.tcgetattr(session.slave), session.before)
        type_keys(session, b"\x03")
        self.assertEqual(finish(session), 3)
        self.assertEqual(termios.tcgetattr(session.slave), session.before)

    def test_backspace_is_the_erase_character(self):
        cases = [("erase DEL, Backspace sends DEL", 0x7F, b"\x7f", 8),
                 ("erase Ctrl+H, Backspace sends Ctrl+H", 0x08, b"\x08", 8),
                 ("erase Ctrl+H, DEL stays DEL", 0x08, b"\x7f", 127),
                 ("erase disabled", 0, b"\x7f", 127),
                 ("erase disabled, Ctrl+Space sends NUL", 0, b"\x00", 0)]
        for name, erase, key, code in cases:
            with self.subTest(name):
                _, status = self.run_with_key(key, erase=erase)
                self.assertEqual(status, code)

    def test_nothing_left_unread_after_an_escape_sequence(self):
        for key in (b"\x1b[A", b"\x1b[15;5~", b"\x1b[3$", b"\x1b[<0;3;4M\x1b[<0;3;4mx",
                    "я".encode(), "！".encode()):
            with self.subTest(key=key):
                session, _ = self.run_with_key(key)
                self.assertEqual(pending_input(session), b"")

    def test_replies_of_any_length_are_passed_over_whole(self):
        def attributes(size):
            reply = b"\x1b[?1" + b";1" * ((size - 5) // 2)
            return reply + b"1" * (size - 1 - len(reply)) + b"c"

        replies = [attributes(40), attributes(100), attributes(4000),
                   b"\x1b]11;rgb:ffff/ffff/dddd\x07", b"\x1b]11;rgb:ffff/ffff/dddd\x1b\\",
                   b"\x1bP>|XTerm(388)\x1b\\"]
        for reply in replies:
            with self.subTest(reply=reply[:12], size=len(reply)):
                session, status = self.run_with_key(reply + b"x")
                self.assertEqual(status, ord("x"))
                self.assertEqual(pending_input(session), b"")

    def test_a_second_key_typed_ahead_is_left_whole(self):
        session, status = self.run_with_key(b"\x1b[3$\x1b[A")
        self.assertEqual(status, 224)
        self.assertEqual(pending_input(session), b"\x1b[A")

    def test_a_sequence_split_across_writes_is_one_key(self):
        # The rest is typed as soon as the program has read the first part,
        # well within the escape timeout, and not before: the program has
        # had to wait for it.
        session = self.start()
        read_screen(session, on_screen(HEAD))
        type_keys(session, b"abc\r")
        wait_for_raw_mode(session)
        idle = idle_key_wait(session)
        type_keys(session, b"\x1b[")
        pid = session.process.pid
        wait_until(lambda: bytes_read(pid) - idle[1] == 2, "the first part read", 5,
                   interval=0.001)
        type_keys(session, b"A")
        self.assertEqual(finish(session), 224)
        self.assertEqual(pending_input(session), b"")

    def test_an_arrow_whose_rest_comes_late_is_still_the_arrow(self):
        # Over ssh an arrow's ESC and its rest may come apart: within
        # readline's half a second they are one key, and none of it is left.
        for late in (0.08, 0.25):
            with self.subTest(late=late):
                session = self.start()
                read_screen(session, on_screen(HEAD))
                type_keys(session, b"abc\r")
                wait_for_raw_mode(session)
                idle = idle_key_wait(session)
                type_keys(session, b"\x1b")
                wait_until(lambda: bytes_read(session.process.pid) - idle[1] == 1,
                           "the ESC read", 5, interval=0.001)
                time.sleep(late)
                type_keys(session, b"[D")
                self.assertEqual(finish(session), 224)
                self.assertEqual(pending_input(session), b"")

    def test_a_reply_cut_by_a_pause(self):
        # What lags behind a reply by more than the escape timeout is keys of
        # its own: the first byte after the pause ends the wait and the rest
        # is left unread, whether it is the rest of the reply or a key after
        # a reply cut off for good. A long reply is passed over as it comes,
        # a string from its start. The pause lasts until the program waits
        # for a new key, not for a while.
        long_reply = b"\x1b[?1" + b";1" * 40
        string = b"\x1b]11;rgb:ffff/"
        cases = [("long_reply_in_two_writes", long_reply, b";1c", b";", b"1c"),
                 ("string_in_two_writes", string, b"ffff/dddd\x07", b"f", b"fff/dddd\x07"),
                 ("long_reply_cut_off", long_reply, b"q", b"q", b""),
                 ("string_cut_off", string, b"q", b"q", b"")]
        for name, first, after_pause, key, left in cases:
            with self.subTest(name):
                session = self.start()
                read_screen(session, on_screen(HEAD))
                type_keys(session, b"abc\r")
                wait_for_raw_mode(session)
                idle = idle_key_wait(session)
                type_keys(session, first)
                wait_for_the_next_key(session, idle, len(first))
                self.assertIsNone(session.process.poll(), "the wait ended within the reply")
                type_keys(session, after_pause)
                self.assertEqual(finish(session), key[0])
                self.assertEqual(pending_input(session), left)

    def test_a_letter_whose_bytes_come_apart_is_one_key(self):
        # Over a slow link a letter's second byte may lag far behind the
        # escape timeout: the wait takes it all the same, and leaves nothing
        # of the letter for the shell.
        letter = "ж".encode()
        for name, locale, head in (("C", C_LOCALE, HEAD), ("C.UTF-8", UTF8_LOCALE, in_utf8(HEAD))):
            with self.subTest(name):
                session = start_in_terminal(locale=locale)
                self.addCleanup(close, session)
                read_screen(session, on_screen(head))
                type_keys(session, b"abc\r")
                wait_for_raw_mode(session)
                idle = idle_key_wait(session)
                type_keys(session, letter[:1])
                wait_until(lambda: bytes_read(session.process.pid) - idle[1] == 1,
                           "the first byte read", 5, interval=0.01)
                time.sleep(0.2)
                type_keys(session, letter[1:])
                self.assertEqual(finish(session), "ж".encode("cp866")[0])
                self.assertEqual(pending_input(session), b"")

    def test_eight_bits_pass_whatever_the_terminal_had_set(self):
        session = self.start(modes=input_stripped_to_seven_bits)
        status = answer_prompt(session, on_screen(HEAD), b"abc\r", "ж".encode())
        self.assertEqual(status, "ж".encode("cp866")[0])
        self.assertEqual(pending_input(session), b"")

    def test_key_typed_ahead_with_the_word_ends_the_wait(self):
        session = self.start()
        read_screen(session, on_screen(HEAD))
        type_keys(session, b"abc\rk")
        self.assertEqual(finish(session), ord("k"))
        self.assertIn(on_screen(ABC_REPORT + TAIL), session.screen)

    def test_initials_are_not_taken_for_the_key(self):
        session = self.start()
        read_screen(session, on_screen(HEAD))
        type_keys(session, b"Tulsov A.A.\r")
        wait_for_raw_mode(session)
        wait_until_all_is_read(session)
        self.assertIsNone(session.process.poll(), "the wait ended without a key")
        type_keys(session, b"z")
        self.assertEqual(finish(session), ord("z"))
        tulsov, _ = console_program.run_piped(b"Tulsov\n")
        self.assertIn(on_screen(tulsov[len(HEAD):]), session.screen)

    def test_word_from_a_file_key_from_the_terminal(self):
        with tempfile.TemporaryFile() as word:
            word.write(b"abc\n")
            word.seek(0)
            session = self.start(stdin=word)
            read_screen(session, on_screen(TAIL))
            wait_for_raw_mode(session)
            type_keys(session, b"m")
            self.assertEqual(finish(session), ord("m"))
        self.assertEqual(bytes(session.screen), on_screen(HEAD + ABC_REPORT + TAIL))


class ReadOnlyTerminal(unittest.TestCase):
    def test_the_line_from_dev_tty_is_edited(self):
        # `assign < /dev/tty`: standard input is the controlling terminal
        # opened for reading only; the editor opens it for both and edits.
        session = start_in_terminal(wrapper=("sh", "-c", 'exec "$0" < /dev/tty'))
        self.addCleanup(close, session)
        read_screen(session, on_screen(HEAD))
        wait_for_editing(session)
        type_keys(session, b"abx\x7fc\x1b[D\x1b[C\r")
        wait_for_raw_mode(session)
        type_keys(session, b"q")
        self.assertEqual(finish(session), ord("q"))
        self.assertIn(on_screen(ABC_REPORT), session.screen)
        self.assertIn(PASTE_MODE[0], session.screen)
        self.assertEqual(termios.tcgetattr(session.slave), session.before)

    def test_another_read_only_terminal_is_read_in_its_line_mode(self):
        # Standard input a terminal opened read-only that is not the
        # controlling one: nothing to echo to, so the terminal's own line
        # mode reads it, echo and all.
        other_master, other_slave = os.openpty()
        self.addCleanup(os.close, other_master)
        self.addCleanup(os.close, other_slave)
        with open(os.ttyname(other_slave), "rb", buffering=0) as stdin:
            session = start_in_terminal(stdin=stdin)
            self.addCleanup(close, session)
            read_screen(session, on_screen(HEAD))
        os.write(other_master, b"abc\r")
        wait_for_raw_mode(session)
        type_keys(session, b"q")
        self.assertEqual(finish(session), ord("q"))
        self.assertIn(on_screen(ABC_REPORT), session.screen)
        self.assertNotIn(PASTE_MODE[0], session.screen)


class Utf8Terminal(unittest.TestCase):
    """A terminal of today: a UTF-8 locale."""

    def run_abc(self, key, locale=UTF8_LOCALE, **options):
        session = start_in_terminal(locale=locale, **options)
        self.addCleanup(close, session)
        return session, answer_prompt(session, on_screen(in_utf8(HEAD)), b"abc\r", key)

    def test_whole_screen_and_a_cyrillic_key(self):
        session, status = self.run_abc("ж".encode())
        expected = on_screen(in_utf8(HEAD)) + b"abc\r\n" + on_screen(in_utf8(ABC_REPORT + TAIL))
        self.assertEqual(without_paste_mode(bytes(session.screen)), expected)
        self.assertEqual(status, "ж".encode("cp866")[0])

    def test_cyrillic_word_and_a_key_that_code_page_866_lacks(self):
        session = start_in_terminal(locale=UTF8_LOCALE)
        self.addCleanup(close, session)
        status = answer_prompt(session, on_screen(in_utf8(HEAD)), "Иванов\r".encode(), "€".encode())
        self.assertIn(on_screen(in_utf8(console_program.IVANOV_REPORT + TAIL)), session.screen)
        self.assertEqual(status, ord("?"))
        self.assertEqual(pending_input(session), b"")

    @unittest.skipUnless(shutil.which("strace"), "needs strace")
    def test_one_write_for_each_wait(self):
        with tempfile.NamedTemporaryFile("r", suffix=".strace") as log:
            wrapper = ("strace", "-qq", "-e", "trace=write", "-o", log.name)
            # LeakSanitizer cannot work under ptrace: a sanitizer build leaves
            # its leak check to the other tests.
            locale = dict(UTF8_LOCALE, ASAN_OPTIONS="detect_leaks=0")
            _, status = self.run_abc(b"x", locale=locale, wrapper=wrapper)
            writes = [line for line in log if line.startswith("write(1,")]
        self.assertEqual(status, ord("x"))
        self.assertEqual(len(writes), 2, writes)


if __name__ == "__main__":
    unittest.main()
