"""The surname line edited at a terminal, in a real pseudo-terminal: one
table of cases, each checked on the word the report is for, the screen as a
terminal emulator (pyte) renders it, and the modes and unread input after
the run; then signals in the middle of a line, a change of width, and a
stop, bg and fg from a real bash."""

import fcntl
import os
import platform
import shlex
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unicodedata
import unittest
from dataclasses import dataclass, field

import pyte

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))

import console_program
from console_program import (HEAD, PASTE_MODE, UTF8_LOCALE, Session, close,
                             drain_screen, environment, expected_report, finish, on_screen, pending_input,
                             read_screen, start_bash, take_terminal, type_keys, wait_until)
import job_shell

KOI8_LOCALE = {"LC_ALL": "ru_RU.KOI8-R"}
ISO_8859_5_LOCALE = {"LC_ALL": "ru_RU.ISO-8859-5"}
CODEC = {"C": "cp866", "C.UTF-8": "utf-8", "ru_RU.KOI8-R": "koi8_r",
         "ru_RU.ISO-8859-5": "iso8859_5"}

LEFT, RIGHT, HOME, END = b"\x1b[D", b"\x1b[C", b"\x1b[H", b"\x1b[F"
DELETE, INSERT = b"\x1b[3~", b"\x1b[2~"
CTRL_LEFT, CTRL_RIGHT = b"\x1b[1;5D", b"\x1b[1;5C"
PASTE_BEGINS, PASTE_ENDS = b"\x1b[200~", b"\x1b[201~"


@dataclass
class Shown:
    """Among the keys: wait until what the program shows since the last key
    was typed ends with these bytes."""
    data: bytes


@dataclass
class Late:
    """Among the keys: the next comes this many seconds late, on purpose."""
    seconds: float


@dataclass
class Case:
    name: str
    keys: list            # each written on its own, or a Shown or Late among them
    word: bytes           # what the report is for, in code page 866
    rows: list            # the screen's rows of the line, as rendered (None: not checked)
    locale: dict = field(default_factory=lambda: UTF8_LOCALE)
    term: str = "xterm"   # None: unset
    columns: int = 80
    screen_rows: int = 50
    erase: int = 0x7F
    ahead: bytes = b""    # typed before the program starts, echoed by the terminal
    stdin: bytes = None   # standard input from a file holding these bytes
    read_only: bool = False  # standard input the terminal, opened for reading alone
    # How the line is read: "full" editing, "plain" (raw, with no cursor
    # control) or "canonical" (the terminal's own line mode).
    mode: str = "full"
    bells: int = 0        # BEL rung while the line is edited (None: not checked)
    redraws: int = None   # times the line is drawn again (None: not checked)
    starts: bytes = b""   # what is shown first of the line, after the paste mode's switch
    # Timings forced by the shim (tests/support/terminal_hold.cpp), preloaded
    # into the program with these settings; the case is left out without it.
    shim: dict = None


def nfc(text):
    """A row as pyte keeps it: a letter and its marks composed."""
    return unicodedata.normalize("NFC", text)


def cases():
    home_end = [("csi", HOME, END), ("vt220", b"\x1b[1~", b"\x1b[4~"),
                ("ss3", b"\x1bOH", b"\x1bOF"), ("rxvt", b"\x1b[7~", b"\x1b[8~"),
                ("sun", b"\x1b[214z", b"\x1b[220z"), ("mach", HOME, b"\x1b[Y"),
                ("ctrl_a_ctrl_e", b"\x01", b"\x05")]
    long_line = b"x" * 75 + b"Tulsov" + b"y" * 69
    marks = "a\u0300" * 60 + "Tulsov"
    return [
        Case("left_then_a_letter", [b"Tulsv", LEFT, b"o", b"\r"], b"Tulsov", ["Tulsov"]),
        Case("home_right_and_a_letter", [b"Tlsov", HOME, RIGHT, b"u", b"\r"], b"Tulsov",
             ["Tulsov"]),
        *[Case(f"home_and_end_{name}", [b"ulso", home, b"T", end, b"v\r"], b"Tulsov",
               ["Tulsov"]) for name, home, end in home_end],
        Case("ctrl_b_and_ctrl_f", [b"Tlsov", *[b"\x02"] * 5, b"\x06", b"u\r"], b"Tulsov",
             ["Tulsov"]),
        Case("backspace_del", [b"Tulsox", b"\x7f", b"v\r"], b"Tulsov", ["Tulsov"]),
        Case("backspace_ctrl_h_as_erase", [b"Tulsox", b"\x08", b"v\r"], b"Tulsov", ["Tulsov"],
             erase=0x08),
        Case("del_while_erase_is_ctrl_h", [b"Tulsox", b"\x7f", b"v\r"], b"Tulsov", ["Tulsov"],
             erase=0x08),
        Case("delete", [b"xTulsov", HOME, DELETE, b"\r"], b"Tulsov", ["Tulsov"]),
        # st sends these unless a program has switched keypad mode on.
        Case("delete_st", [b"xTulsov", HOME, b"\x1b[P", b"\r"], b"Tulsov", ["Tulsov"]),
        Case("insert_st", [b"Tulsxx", LEFT, LEFT, b"\x1b[4h", b"ov\r"], b"Tulsov", ["Tulsov"]),
        Case("insert_ansi_cons25", [b"Tulsxx", LEFT, LEFT, b"\x1b[L", b"ov\r"], b"Tulsov",
             ["Tulsov"]),
        Case("ctrl_d_on_a_line", [b"xTulsov", HOME, b"\x04", b"\r"], b"Tulsov", ["Tulsov"]),
        Case("ctrl_u", [b"Petrov Tulsov", *[LEFT] * 6, b"\x15", b"\r"], b"Tulsov", ["Tulsov"]),
        Case("ctrl_k", [b"Tulsov Petrov", *[LEFT] * 7, b"\x0b", b"\r"], b"Tulsov", ["Tulsov"]),
        Case("ctrl_w", [b"Petrov", b"\x17", b"Tulsov\r"], b"Tulsov", ["Tulsov"]),
        Case("insert_overwrites", [b"Tulsxx", LEFT, LEFT, INSERT, b"ov\r"], b"Tulsov",
             ["Tulsov"]),
        Case("overwrite_replaces_a_whole_letter", ["Tulsoж".encode(), LEFT, INSERT, b"v\r"],
             b"Tulsov", ["Tulsov"]),
        Case("ctrl_left_and_right", [b"A.A. Tulsv", CTRL_LEFT, CTRL_LEFT, CTRL_RIGHT, b"\x15",
                                     END, LEFT, b"o\r"], b"Tulsov", ["Tulsov"]),
        Case("tab_is_whitespace", [b"\tTulsov\tA.A.\r"], b"Tulsov", ["        Tulsov  A.A."]),
        Case("tab_at_a_pending_wrap", [b"x" * 30 + b"\tTulsov\r"], b"x" * 30,
             ["x" * 30, " " * 8 + "Tulsov"], columns=30),
        Case("a_control_character_goes_in", [b"Tul\x07sov\r"], b"Tul\x07sov", ["Tul^Gsov"]),
        Case("ctrl_s_goes_in", [b"Tul\x13sov\r"], b"Tul\x13sov", ["Tul^Ssov"]),
        Case("a_c1_control_is_shown_as_a_question_mark", ["Tul\u0085sov\r".encode()],
             b"Tul?sov", ["Tul?sov"]),
        # In ISO-8859-5 the bytes 0x80 to 0x9F are those controls too: 0x9B
        # is CSI, and CSI 2 J would clear the screen.
        Case("a_c1_control_of_iso_8859_5_is_shown_as_a_question_mark", [b"Tul\x9b2Jsov\r"],
             b"Tul?2Jsov", ["Tul?2Jsov"], locale=ISO_8859_5_LOCALE),
        # In code page 866 (LANG=C) the same bytes are letters: each a
        # character, Backspace erasing one.
        Case("code_page_866_letters_are_one_byte_each",
             ["Краб".encode("cp866"), b"\x7f", b"\r"], "Кра".encode("cp866"), ["Кра"],
             locale={"LC_ALL": "C"}),
        Case("keys_passed_over_whole", [b"Tul", b"\x1b[A", b"\x1b[B", b"\x1bOP", b"\x1bx",
                                        b"\x1b[M !!", b"\x1b[<0;3;4M", b"sov\r"], b"Tulsov",
             ["Tulsov"]),
        Case("keypad_operators", [b"Tulsov", *[b"\x1bO" + bytes([c]) for c in b"jklmno"], b"\r"],
             b"Tulsov*+,-./", ["Tulsov*+,-./"]),
        Case("esc_empties_the_line", [b"Petrov", b"\x1b", Shown(b"\r\x1b[J"), b"Tulsov\r"],
             b"Tulsov", ["Tulsov"]),
        # A clock that jumps on (a suspended laptop, an adjusted clock): the
        # escape timeout is over at once, never a wait of a negative time.
        Case("esc_with_a_clock_that_jumps", [b"Petrov", b"\x1b", Shown(b"\r\x1b[J"),
                                              b"Tulsov\r"], b"Tulsov", ["Tulsov"],
             shim={"ASSIGN_CLOCK_JUMPS": "1"}),
        # Over ssh an arrow's ESC and its rest may come apart: within half a
        # second they are the arrow, as readline has it.
        *[Case(f"an_arrow_whose_rest_is_{int(late * 1000)}_ms_late",
               [b"Tulsv", Shown(b"Tulsv"), b"\x1b", Late(late), b"[D", b"o\r"], b"Tulsov",
               ["Tulsov"]) for late in (0.08, 0.25)],
        Case("ctrl_d_on_an_empty_line_ends_the_input", [b"\x04"], b"", []),
        Case("enter_as_line_feed", [b"Tulsov\n"], b"Tulsov", ["Tulsov"]),
        Case("enter_on_an_empty_line_waits_for_the_word", [b"\r", b"Tulsov\r"], b"Tulsov",
             ["", "Tulsov"]),
        # Before the editor's first read: every line echoed, blank ones too.
        Case("blank_lines_typed_ahead_in_one_burst", [b"\r\r  Tulsov A.A.\r"], b"Tulsov",
             ["", "", "  Tulsov A.A."]),
        Case("cyrillic_utf8", ["Иванв".encode(), LEFT, "о\r".encode()],
             "Иванов".encode("cp866"), ["Иванов"]),
        Case("cyrillic_koi8_r", ["Иванв".encode("koi8_r"), LEFT, "о\r".encode("koi8_r")],
             "Иванов".encode("cp866"), ["Иванов"], locale=KOI8_LOCALE),
        Case("wide_characters", ["字漢Tulsov".encode(), HOME, DELETE, b"\r"], b"?Tulsov",
             ["漢Tulsov"]),
        # Wide by Unicode, and once taken for one column: a line of two rows
        # is redrawn from its first.
        *[Case(f"{name}_in_a_wrapped_line", [f"Tulsv {wide}{'y' * 10}".encode(), HOME,
                                              *[RIGHT] * 4, b"o\r"], b"Tulsov",
               [f"Tulsov {wide}yyyyy", "y" * 5], columns=30)
          for name, wide in (("emoji", "\u2705\u26a1\u2b50\u23f0" * 2 + "\u2705"),
                             ("tangut_and_kana", "\U00017000\U00017001\U0001b001" * 3))],
        # A session leader's Ctrl+Z is discarded (xterm -e, ssh -t): the
        # screen is as it was, and the line is drawn again from its first row.
        Case("ctrl_z_at_a_session_leader_redraws_in_place",
             [b"Tulsov " + b"y" * 53, Shown(b"y" * 53), b"\x1a",
              Shown(b"\r\x1b[JTulsov " + b"y" * 53), b"\r"], b"Tulsov",
             ["Tulsov " + "y" * 23, "y" * 30], columns=30),
        Case("combining_marks_go_with_their_letter",
             ["e\u0301Tulsove\u0301".encode(), b"\x7f", HOME, DELETE, b"\r"], b"Tulsov",
             ["Tulsov"]),
        # 60 marks of no width in a line of three rows: Home goes up two.
        Case("zero_width_marks_in_a_wrapped_line", [marks.encode(), HOME, b"x\r"],
             ("x" + marks).encode("cp866", "replace")[:51],
             [nfc("x" + marks[:58]), nfc(marks[58:118]), nfc(marks[118:])], columns=30),
        Case("long_line_edited_in_its_middle",
             [long_line, HOME, *[b"\x06"] * 75, b" ", b"\r"], b"x" * 51,
             ["x" * 75 + " Tuls", "ov" + "y" * 69]),
        # Keys that arrive in one read: the line drawn again once, at Enter.
        Case("keys_in_one_read_redrawn_once", [b"Tulsv" + LEFT + b"o" + END + b"\r"], b"Tulsov",
             ["Tulsov"], redraws=1),
        # ... even where the terminal counts short what waits (one byte at a
        # time, say): more is read before the line is drawn.
        Case("keys_in_one_read_counted_short", [b"Tulsv" + LEFT + b"o" + END + b"\r"], b"Tulsov",
             ["Tulsov"], redraws=1, shim={"ASSIGN_FIONREAD_AT_MOST": "1"}),
        Case("bracketed_paste_of_three_lines",
             [PASTE_BEGINS + b"Tulsov A.A.\rIvanov I.I.\rPetrov P.P." + PASTE_ENDS], b"Tulsov",
             ["Tulsov A.A."]),
        Case("a_paste_whose_first_lines_are_blank",
             [PASTE_BEGINS + b"\nTulsov A.A.\nIvanov B.B.\n" + PASTE_ENDS], b"Tulsov",
             ["", "Tulsov A.A."]),
        # The paste's rest a while after its first line: dropped all the same.
        Case("a_paste_whose_rest_is_late",
             [PASTE_BEGINS + b"Tulsov A.A.\r", Shown(b"A.A.\r\n"), Late(0.3),
              b"Ivanov I.I.\r" + PASTE_ENDS], b"Tulsov", ["Tulsov A.A."]),
        Case("a_paste_edited_after", [PASTE_BEGINS + b"Tulsv" + PASTE_ENDS, LEFT, b"o\r"],
             b"Tulsov", ["Tulsov"]),
        # 10,000 characters, typed and pasted: the line stops at its room,
        # the word is cut as ever (the screen is past the emulator's rows).
        Case("ten_thousand_characters_typed", [b"a" * 10000 + b" Tulsov\r"], b"a" * 51, None,
             bells=None),
        Case("ten_thousand_characters_pasted",
             [PASTE_BEGINS + b"b" * 10000 + b"\rTulsov" + PASTE_ENDS], b"b" * 51, None, bells=1),
        # A full line: the bell for each key typed.
        Case("a_full_line_rings_for_each_key",
             [b"c" * 4095, Shown(b"c" * 10), b"d", Shown(b"\a"), b"e", Shown(b"\a"), b"\r"],
             b"c" * 51, None, bells=2),
        # The terminal echoed what was typed ahead, before the prompt: the
        # first key draws the line whole.
        Case("typed_ahead_part_line", [b"sov\r"], b"Tulsov", ["Tulsov"], ahead=b"Tul",
             starts=b"\r\x1b[JTul"),
        Case("typed_ahead_whole_line", [], b"Tulsov", [], ahead=b"Tulsov\r", mode="canonical"),
        # No cursor control: echoed and erased as canonical mode does, the
        # keys that would move the cursor passed over.
        *[Case(f"term_{name}_reads_without_cursor_control",
               [b"Tulsv", LEFT, b"o", HOME, b"\x7f\x7fov\r"], b"Tulsov", ["Tulsov"], term=term,
               mode="plain") for name, term in (("dumb", "dumb"), ("empty", ""),
                                                 ("unset", None))],
        # What was typed ahead, which the terminal echoed before the prompt,
        # is echoed again where the line is edited.
        Case("term_dumb_typed_ahead_shown_in_the_line", [b"sov\r"], b"Tulsov", ["Tulsov"],
             ahead=b"Tul", term="dumb", mode="plain"),
        # Emacs edits the line in its own buffer.
        Case("term_emacs_reads_as_canonical_mode", [b"Tulsv\x1b[Do\r"], b"Tulsv\x1b[Do",
             ["Tulsv^[[Do"], term="emacs", mode="canonical"),
        Case("standard_input_from_a_file", [], b"Tulsov", [], stdin=b"Tulsov\n",
             mode="canonical"),
        # `< /dev/tty`: the editor could not echo there, so the terminal's own
        # line mode reads the line and echoes it.
        Case("terminal_opened_read_only", [b"Tulsov\r"], b"Tulsov", ["Tulsov"],
             read_only=True, mode="canonical"),
    ]


def start(case, locale=None, stderr=None, ignored_signals=()):
    """The program in a new pseudo-terminal of the case's width, after what
    the case types ahead; standard error is the terminal too unless given."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ,
                struct.pack("HHHH", case.screen_rows, case.columns, 0, 0))
    attributes = termios.tcgetattr(slave)
    attributes[6][termios.VERASE] = bytes([case.erase])
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    attributes = termios.tcgetattr(slave)  # as the terminal reports them back
    if case.ahead:
        os.write(master, case.ahead)
    stdin = slave
    if case.stdin is not None:
        stdin = tempfile.TemporaryFile()
        stdin.write(case.stdin)
        stdin.seek(0)
    elif case.read_only:
        stdin = os.open(os.ttyname(slave), os.O_RDONLY | os.O_NOCTTY)
    env = environment(dict(locale or case.locale, TERM=case.term or ""))
    if case.shim is not None:
        env.update(case.shim, LD_PRELOAD=SHIM)
    if case.term is None:
        del env["TERM"]
    process = subprocess.Popen([console_program.binary()], stdin=stdin, stdout=slave,
                               stderr=stderr if stderr is not None else slave,
                               start_new_session=True, env=env,
                               preexec_fn=take_terminal(ignored_signals))
    if case.read_only:
        os.close(stdin)  # the program has its own
    session = Session(process, master, slave)
    session.before = attributes
    return session


def unread(session):
    """How many bytes wait in the terminal's input, read by nobody."""
    count = fcntl.ioctl(session.slave, termios.FIONREAD, b"\0\0\0\0")
    return struct.unpack("i", count)[0]


# The system calls that wait on the terminal, by the host's numbers: read,
# select, pselect6, poll and ppoll.
WAITING_CALLS = {"x86_64": {0, 23, 270, 7, 271}, "aarch64": {63, 72, 73}}


def reading(pid):
    """Whether the program (or its emulator) waits on the terminal in a
    system call, as Linux's /proc shows it; elsewhere taken to be."""
    calls = WAITING_CALLS.get(platform.machine())
    if calls is None:
        return True
    try:
        with open(f"/proc/{pid}/syscall") as f:
            number = f.read().split()[0]
    except OSError:  # not ours to look at: taken to be waiting
        return True
    return number.isdigit() and int(number) in calls


def modes(session):
    return termios.tcgetattr(session.slave)[3]


def editing(session):
    """The line editor's mode: line editing off, the signal keys on."""
    local = modes(session)
    return not local & termios.ICANON and local & termios.ISIG


def waiting_for_the_key(session):
    return not modes(session) & termios.ISIG


def emulated(screen_bytes, codec, columns, rows=50):
    screen = pyte.Screen(columns, rows)
    pyte.Stream(screen).feed(screen_bytes.decode(codec, "replace"))
    return screen


def rendered(screen_bytes, codec, columns, rows=50):
    return [row.rstrip() for row in emulated(screen_bytes, codec, columns, rows).display]


def line_rows(rows):
    """The rows between the prompt's blank line and the report's."""
    example = next(i for i, row in enumerate(rows) if "(Например: Tulsov A.A.)" in row)
    report = next(i for i, row in enumerate(rows) if row.startswith("  Вам необходимо"))
    return rows[example + 2:report - 1]


def type_case_keys(session, keys):
    mark = len(session.screen)
    for key in keys:
        if isinstance(key, Shown):
            wait_until(lambda: drain_screen(session, 0.01)[mark:].endswith(key.data),
                       lambda: f"{key.data!r} shown: {bytes(session.screen[mark:])[-80:]!r}", 5,
                       interval=0.01)
        elif isinstance(key, Late):
            time.sleep(key.seconds)
        else:
            mark = len(drain_screen(session, 0))
            type_keys(session, key)


def the_edited_line(screen, report):
    """What the program showed from the prompt to the report."""
    start = screen.index(b"A.A.)")
    return screen[start:screen.index(report[:10], start)]


SHIM = job_shell.terminal_hold()


class LineEditing(unittest.TestCase):
    def test_the_table(self):
        for case in cases():
            if case.shim is not None and not SHIM:
                continue
            with self.subTest(case.name):
                self.run_case(case)

    def run_case(self, case):
        session = start(case)
        self.addCleanup(close, session)
        before = session.before
        codec = CODEC[case.locale["LC_ALL"]]
        read_screen(session, on_screen(HEAD.decode("cp866").encode(codec)[-10:]))
        if case.mode != "canonical":
            wait_until(lambda: editing(session), "the line editor's mode", 5, interval=0.01)
        type_case_keys(session, case.keys)
        wait_until(lambda: waiting_for_the_key(session) or session.process.poll() is not None,
                   "the key wait", 5, interval=0.01)
        self.assertIsNone(session.process.poll(), "the wait ended without a key")
        self.assertEqual(unread(session), 0, "input left unread")
        type_keys(session, b"q")
        self.assertEqual(finish(session), ord("q"))
        screen = bytes(session.screen)
        report = expected_report(case.word).decode("cp866").encode(codec)
        self.assertIn(report.replace(b"\n", b"\r\n"), screen)
        if case.rows is not None:
            self.assertEqual(line_rows(rendered(screen, codec, case.columns)), case.rows)
        self.assertEqual(termios.tcgetattr(session.slave), before)
        self.assertEqual(pending_input(session), b"")
        line = the_edited_line(screen, report)
        if case.bells is not None:
            self.assertEqual(line.count(b"\a"), case.bells)
        self.assertTrue(line.split(b"A.A.) \r\n\r\n", 1)[1].replace(PASTE_MODE[0], b"", 1)
                        .startswith(case.starts), line)
        if case.redraws is not None:
            self.assertEqual(line.count(b"\x1b[J"), case.redraws)
        if case.mode == "plain":
            self.assertNotIn(b"\x1b", line, "no escape sequence sent")
        # Bracketed paste asked for while the line is edited, and only then.
        on, off = PASTE_MODE
        self.assertEqual(screen.count(on), screen.count(off))
        if case.mode == "full":
            self.assertGreater(screen.count(on), 0)
            self.assertLess(screen.rindex(off), screen.index(report[:10]))
        else:
            self.assertEqual(screen.count(on), 0)

    def test_signals_in_the_middle_of_a_line(self):
        # Ctrl+C and Ctrl+\\ as canonical mode has them, and signals from
        # outside: the modes put back, the paste bracketing off, the end by
        # the signal.
        for name, key, number in (("ctrl_c", b"\x03", signal.SIGINT),
                                  ("ctrl_backslash", b"\x1c", signal.SIGQUIT),
                                  ("sigterm", None, signal.SIGTERM),
                                  ("sighup", None, signal.SIGHUP)):
            with self.subTest(name):
                session = start(Case(name, [], b"", []))
                self.addCleanup(close, session)
                read_screen(session, b"A.A.)")
                wait_until(lambda: editing(session), "the line editor's mode", 5, interval=0.01)
                type_keys(session, b"Qwz")
                read_screen(session, b"Qwz")
                if key is None:
                    session.process.send_signal(number)
                else:
                    type_keys(session, key)
                self.assertEqual(finish(session), -number)
                self.assertEqual(termios.tcgetattr(session.slave), session.before)
                # Bracketing off after it was last asked for; once the program
                # is gone, the terminal may show what others write to it.
                on, off = PASTE_MODE
                screen = bytes(session.screen)
                self.assertGreater(screen.rfind(off), screen.rfind(on), screen[-40:])
                self.assertEqual(pending_input(session), b"")

    def test_a_second_key_typed_ahead_stays_for_the_shell(self):
        case = Case("ahead", [], b"", [])
        session = start(case)
        self.addCleanup(close, session)
        read_screen(session, b"A.A.)")
        wait_until(lambda: editing(session), "the line editor's mode", 5, interval=0.01)
        type_keys(session, b"Tulsov\rxy")
        self.assertEqual(finish(session), ord("x"))
        self.assertEqual(pending_input(session), b"y")


    def test_a_failed_read_is_said_as_a_read_error(self):
        # The terminal's far side closed, SIGHUP ignored: the editor's read
        # fails (EIO), and the program says so as of any failed read.
        with tempfile.TemporaryFile() as errors:
            session = start(Case("hangup", [], b"", []), stderr=errors,
                            ignored_signals=(signal.SIGHUP,))
            self.addCleanup(close, session)
            read_screen(session, b"A.A.)")
            wait_until(lambda: editing(session), "the line editor's mode", 5, interval=0.01)
            type_keys(session, b"Qwz")
            read_screen(session, b"Qwz")
            # A read begun after the hangup would find the end of input.
            wait_until(lambda: reading(session.process.pid), "the editor's read", 5,
                       interval=0.01)
            os.close(session.master)
            session.master = -1
            self.assertEqual(finish(session), 255)
            errors.seek(0)
            self.assertIn(b"assign: read error: Input/output error\n", errors.read())

    def test_the_width_is_read_again_when_it_changes(self):
        # 60 columns of text fill one row of 80 and two of 40: after the
        # change, Home goes up a row from the line's end.
        session = start(Case("resized", [], b"", []))
        self.addCleanup(close, session)
        read_screen(session, b"A.A.)")
        wait_until(lambda: editing(session), "the line editor's mode", 5, interval=0.01)
        type_keys(session, b"a" * 60)
        read_screen(session, b"a" * 60)
        type_keys(session, HOME)
        read_screen(session, b"a" * 60 + b"\r")
        fcntl.ioctl(session.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 40, 0, 0))
        read_screen(session, b"\r\x1b[J" + b"a" * 60 + b"\x1b[1A\r")
        type_keys(session, b"\r")
        wait_until(lambda: waiting_for_the_key(session), "the key wait", 5, interval=0.01)
        type_keys(session, b"q")
        self.assertEqual(finish(session), ord("q"))

    def test_a_two_row_line_is_redrawn_from_its_first_row(self):
        # 100 characters at 80 columns, the cursor on the second row: after
        # a change of width the line is drawn again from the row above.
        session = start(Case("resized", [], b"", []))
        self.addCleanup(close, session)
        read_screen(session, b"A.A.)")
        wait_until(lambda: editing(session), "the line editor's mode", 5, interval=0.01)
        type_keys(session, b"a" * 100)
        read_screen(session, b"a" * 100)
        fcntl.ioctl(session.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 40, 0, 0))
        read_screen(session, b"\x1b[1A\r\x1b[J" + b"a" * 100)
        type_keys(session, b"\r")
        wait_until(lambda: waiting_for_the_key(session), "the key wait", 5, interval=0.01)
        type_keys(session, b"q")
        self.assertEqual(finish(session), ord("q"))

    def test_a_line_taller_than_the_screen_is_shown_at_the_cursor(self):
        # 150 characters in 20 columns and 5 rows: eight rows, three of them
        # scrolled away. Home and what is typed there show the line's first
        # rows, the cursor on the top one.
        case = Case("tall", [], b"", [], columns=20, screen_rows=5)
        session = start(case)
        self.addCleanup(close, session)
        read_screen(session, b"A.A.)")
        wait_until(lambda: editing(session), "the line editor's mode", 5, interval=0.01)
        type_keys(session, b"y" * 150)
        # Echoed, or drawn at once should the keys have come with the mode.
        def at_the_end():
            screen = emulated(drain_screen(session, 0.01), "utf-8", 20, 5)
            return (screen.display[-1].rstrip() == "y" * 10
                    and (screen.cursor.y, screen.cursor.x) == (4, 10))
        wait_until(at_the_end, "the line's end on the screen", 5, interval=0.01)
        type_keys(session, HOME)
        read_screen(session, b"\x1b[4A\r")
        for key in b"Tulsov ":
            type_keys(session, bytes([key]))
            read_screen(session, b"\r\x1b[J" + b"Tulsov "[:b"Tulsov ".index(key) + 1])
        read_screen(session, b"\r\x1b[JTulsov " + b"y" * 93 + b"\x1b[4A\r\x1b[7C")
        screen = emulated(bytes(session.screen), "utf-8", 20, 5)
        self.assertEqual(screen.display[0], "Tulsov " + "y" * 13)
        self.assertEqual((screen.cursor.y, screen.cursor.x), (0, 7))
        type_keys(session, b"\r")
        wait_until(lambda: waiting_for_the_key(session), "the key wait", 5, interval=0.01)
        type_keys(session, b"q")
        self.assertEqual(finish(session), ord("q"))
        self.assertIn(expected_report(b"Tulsov").replace(b"\n", b"\r\n")
                      .decode("cp866").encode(), bytes(session.screen))


class RealShell(unittest.TestCase):
    """Ctrl+Z in the line and fg from bash: the shell's modes while stopped,
    the line redrawn after fg and edited on."""

    def test_ctrl_z_then_fg_redraws_the_line(self):
        shell = start_bash(self)
        slave = shell.slave
        before = termios.tcgetattr(slave)
        type_keys(shell, b"TERM=xterm " + shlex.quote(console_program.binary()).encode() + b"\r")
        read_screen(shell, b"A.A.)")
        wait_until(lambda: editing(shell), "the line editor's mode", 5, interval=0.01)
        # Two rows: a stop and fg draw it again whole.
        line = b"Tlsov " + b"y" * 80
        type_keys(shell, line)
        read_screen(shell, line)
        type_keys(shell, b"\x1a")
        read_screen(shell, b"Stopped")
        wait_until(lambda: drain_screen(shell, 0.05).endswith(b"$ "), "the prompt", 5)
        self.assertEqual(termios.tcgetattr(slave), before)
        until_stopped = bytes(shell.screen).split(b"Stopped")[0]
        self.assertEqual(until_stopped.count(PASTE_MODE[0]), until_stopped.count(PASTE_MODE[1]))
        # bg: continued in the background, the program draws nothing and
        # its read stops it again.
        shown = len(shell.screen)
        type_keys(shell, b"bg\r")
        wait_until(lambda: drain_screen(shell, 0.05)[shown:].count(b"Stopped") > 0,
                   "the stop in the background", 5)
        self.assertNotIn(b"\x1b[J", shell.screen[shown:])
        self.assertEqual(termios.tcgetattr(slave), before)
        shown = len(shell.screen)
        type_keys(shell, b"fg\r")
        wait_until(lambda: editing(shell), "the line editor's mode after fg", 5, interval=0.01)
        # On the screen before any key, from its first row, below the job's
        # command that fg shows; looked for after fg, since the line was
        # drawn so before.
        wait_until(lambda: b"\r\x1b[J" + line in drain_screen(shell, 0.05)[shown:],
                   "the line drawn again after fg", 5)
        self.assertEqual(shell.screen[shown:].count(PASTE_MODE[0]), 1,
                         "bracketed paste asked for once after fg")
        rows = rendered(bytes(shell.screen), "cp866", 80)
        fg_row = max(i for i, row in enumerate(rows) if row.endswith("fg"))
        # The job's command takes more than a row where the program's path
        # is long.
        line_row = next(i for i in range(fg_row + 1, len(rows)) if rows[i].startswith("Tlsov "))
        command = rows[fg_row + 1:line_row]
        self.assertTrue(command and all(command), command)
        self.assertTrue("".join(command).rstrip("'").endswith("assign"), command)
        self.assertEqual(rows[line_row:line_row + 2], ["Tlsov " + "y" * 74, "y" * 6])
        type_keys(shell, HOME + RIGHT + b"u\r")
        wait_until(lambda: waiting_for_the_key(shell), "the key wait", 5, interval=0.01)
        type_keys(shell, b"g")
        wait_until(lambda: modes(shell) & termios.ICANON, "the end of the wait", 5)
        type_keys(shell, b"echo status:$?\r")
        read_screen(shell, b"status:103")
        self.assertEqual(termios.tcgetattr(slave), before)
        rows = rendered(bytes(shell.screen), "cp866", 80)
        after_fg = rows[max(i for i, row in enumerate(rows) if row.endswith("fg")):]
        self.assertIn("Tulsov " + "y" * 73, after_fg, "the line redrawn after fg, then edited")
        tulsov, _ = console_program.run_piped(b"Tulsov\n")
        self.assertIn(tulsov.split(b"\n")[5].decode("cp866").rstrip(), rows)


if __name__ == "__main__":
    unittest.main()
