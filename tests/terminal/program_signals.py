"""Signals and hangups during the key wait: the terminal's modes are always
put back, and the program ends or stops as the signal means."""

import fcntl
import os
import select
import shlex
import signal
import socket
import struct
import sys
import tempfile
import termios
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))

from console_program import (HEAD, PASTE_MODE, TAIL, binary, bytes_read, close, is_editing,
                             pending_input, drain_screen, expected_report, finish,
                             is_raw, on_screen, read_screen, start_bash, start_in_terminal, type_keys,
                             wait_for_editing, wait_for_raw_mode, wait_until, waiting_call)
import job_shell

# qemu-user may stop itself with SIGSTOP, whichever signal stopped the
# program it runs (it does for a signal that the program's handler did not
# take): under an emulator a stop's own signal cannot always be seen.
EMULATED = bool(os.environ.get("ASSIGN_EMULATOR"))


def stopped_events(number):
    """The scripted shell's lines for its job stopped by `number`."""
    events = {f"stopped {int(number)}"}
    return events | {f"stopped {int(signal.SIGSTOP)}"} if EMULATED else events


def signal_pending(pid, number):
    """Whether the signal waits to be taken by the process (blocked, or not
    yet delivered), as Linux's /proc tells."""
    with open(f"/proc/{pid}/status") as f:
        fields = dict(line.split(":", 1) for line in f)
    bit = 1 << (int(number) - 1)
    return any(int(fields[name], 16) & bit for name in ("SigPnd", "ShdPnd"))


def set_editing_modes(slave):
    """Modes of the shell's own (line editing, say), unlike any the program
    saved: returned as the terminal reports them back."""
    editing = termios.tcgetattr(slave)
    editing[3] &= ~(termios.ICANON | termios.ECHO)
    termios.tcsetattr(slave, termios.TCSANOW, editing)
    return termios.tcgetattr(slave)


class EndingSignals(unittest.TestCase):
    def waiting_session(self, ignored_signals=()):
        session = start_in_terminal(ignored_signals=ignored_signals)
        self.addCleanup(close, session)
        read_screen(session, on_screen(HEAD))
        type_keys(session, b"abc\r")
        wait_for_raw_mode(session)
        return session, session.before

    def test_signal_from_outside_restores_modes_and_ends_by_it(self):
        for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT):
            with self.subTest(signal.Signals(number).name):
                session, before = self.waiting_session()
                session.process.send_signal(number)
                self.assertEqual(finish(session), -number)
                self.assertEqual(termios.tcgetattr(session.slave), before)

    def test_signal_ignored_at_start_stays_ignored(self):
        session, _ = self.waiting_session(ignored_signals=(signal.SIGTERM,))
        session.process.send_signal(signal.SIGTERM)
        # Taken before the key is typed: the program could not end by it
        # after the key.
        wait_until(lambda: not signal_pending(session.process.pid, signal.SIGTERM),
                   "SIGTERM taken", 5, interval=0.01)
        type_keys(session, b"y")
        self.assertEqual(finish(session), ord("y"))

    def test_hangup_ends_the_wait(self):
        # Closing the terminal's far side is a hangup. Its SIGHUP ends the
        # program; with SIGHUP ignored, the failed read ends it with -1.
        for ignored, status in (((), -signal.SIGHUP), ((signal.SIGHUP,), 255)):
            with self.subTest(sighup_ignored=bool(ignored)):
                session, _ = self.waiting_session(ignored_signals=ignored)
                os.close(session.master)
                session.master = -1
                self.assertEqual(finish(session), status)


def shown_after(session, start, text, count=1):
    """Reads the screen until `text` has been shown `count` times past
    `start`; returns what came after `start`."""
    def shown():
        drain_screen(session, 0.05)
        return session.screen[start:].count(text) >= count
    wait_until(shown, lambda: f"{text!r} {count} times; after: {bytes(session.screen[start:])!r}",
               5)
    return bytes(session.screen[start:])


class LineEditor(unittest.TestCase):
    """Signals while the line is edited, with the program as its own session
    leader (`xterm -e assign`, `ssh -t host assign`)."""

    def editing_session(self, typed):
        session = start_in_terminal()
        self.addCleanup(close, session)
        read_screen(session, on_screen(HEAD))
        wait_for_editing(session)
        shown = len(session.screen)
        type_keys(session, typed)
        shown_after(session, shown, typed)
        return session, termios.tcgetattr(session.slave)

    def finish_line(self, session, keys, word):
        type_keys(session, keys)
        wait_for_raw_mode(session)
        type_keys(session, b"q")
        self.assertEqual(finish(session), ord("q"))
        self.assertIn(on_screen(expected_report(word)), session.screen)
        self.assertEqual(termios.tcgetattr(session.slave), session.before)

    def test_an_ending_signal_while_output_is_suspended(self):
        # Output suspended on the terminal's own side (as Ctrl+S does; on
        # Linux the master's side would not stop the program's writes), and
        # a key whose echo cannot go out, or none: each ending signal, from
        # kill or from the keyboard, still ends the program by itself within
        # a second, the modes put back. Paste bracketing's switch back, which
        # cannot go out either, is dropped.
        for name, echo, key, number in (("sigterm", True, None, signal.SIGTERM),
                                        ("sigint", True, None, signal.SIGINT),
                                        ("sigquit", True, None, signal.SIGQUIT),
                                        ("sighup", True, None, signal.SIGHUP),
                                        ("ctrl_c", True, b"\x03", signal.SIGINT),
                                        ("ctrl_backslash", True, b"\x1c", signal.SIGQUIT),
                                        ("sigterm_with_no_echo", False, None, signal.SIGTERM)):
            with self.subTest(name):
                if EMULATED and number == signal.SIGQUIT:
                    # qemu-user ends a program that a core-dumping signal
                    # ends only after writing its own line on it to the
                    # terminal, which cannot go out.
                    self.skipTest("a core-dumping signal under an emulator")
                session, _ = self.editing_session(b"Tul")
                pid = session.process.pid
                termios.tcflow(session.slave, termios.TCOOFF)
                self.addCleanup(termios.tcflow, session.slave, termios.TCOON)
                if echo:
                    before = bytes_read(pid)
                    type_keys(session, b"s")
                    # Read, and blocked since: in the echo, which cannot go out.
                    wait_until(lambda: bytes_read(pid) > before and waiting_call(pid) is not None,
                               "the key read and its echo waiting", 5, interval=0.01)
                if key is None:
                    session.process.send_signal(number)
                else:
                    type_keys(session, key)
                self.assertEqual(finish(session, timeout=1.0), -number)
                self.assertEqual(termios.tcgetattr(session.slave), session.before)

    def test_ctrl_z_that_nothing_could_continue_goes_on_editing(self):
        # No shell could continue the program, so the kernel discards its
        # stop: the editor takes its modes back at once (paste bracketing
        # too), draws the line again and edits on.
        session, editing = self.editing_session(b"Tulsv")
        shown = len(session.screen)
        type_keys(session, b"\x1a")
        after = shown_after(session, shown, PASTE_MODE[0])
        self.assertLess(after.index(PASTE_MODE[1]), after.index(PASTE_MODE[0]))
        shown_after(session, shown, b"Tulsv")
        self.assertEqual(termios.tcgetattr(session.slave), editing)
        self.finish_line(session, b"\x1b[Do\r", b"Tulsov")

    def test_a_signal_just_before_the_read_is_drawn_at_once(self):
        # A change of size or a continue that comes while the editor writes
        # the echo, held up here by the terminal's output being suspended:
        # the line is drawn again before the editor waits for the next key.
        def resize(session):
            fcntl.ioctl(session.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 40, 0, 0))

        def send_sigcont(session):
            session.process.send_signal(signal.SIGCONT)

        for name, send in (("SIGWINCH", resize), ("SIGCONT", send_sigcont)):
            with self.subTest(name):
                session, _ = self.editing_session(b"Tulsov")
                pid = session.process.pid
                wait_until(lambda: waiting_call(pid) is not None, "the wait for a key", 5,
                           interval=0.01)
                idle = waiting_call(pid)
                termios.tcflow(session.slave, termios.TCOOFF)
                shown = len(session.screen)
                type_keys(session, b"x")
                wait_until(lambda: waiting_call(pid) not in (None, idle), "the echo held up", 5,
                           interval=0.01)
                send(session)
                termios.tcflow(session.slave, termios.TCOON)
                shown_after(session, shown, b"\r\x1b[J")
                self.finish_line(session, b"\r", b"Tulsovx")


class JobControl(unittest.TestCase):
    def waiting_job(self, restore_modes):
        job = job_shell.start(restore_modes)
        self.addCleanup(job_shell.close, job)
        before = job.before
        read_screen(job, on_screen(HEAD))
        type_keys(job, b"abc\r")
        wait_for_raw_mode(job)
        return job, before

    def continue_and_press(self, job, before):
        job_shell.resume(job)
        wait_for_raw_mode(job)
        type_keys(job, b"g")
        self.assertEqual(job_shell.next_event(job), f"exited {ord('g')}")
        self.assertEqual(termios.tcgetattr(job.slave), before)

    def test_a_stop_within_a_keys_sequence_at_the_key_wait(self):
        # ESC, a stop and fg, then the rest of the arrow: still the arrow,
        # and nothing of it is left for the shell.
        job, before = self.waiting_job(restore_modes=False)
        read = bytes_read(job.pid)
        type_keys(job, b"\x1b")
        wait_until(lambda: bytes_read(job.pid) > read, "the ESC read", 5, interval=0.001)
        self.stop(job, before)
        job_shell.resume(job)
        wait_for_raw_mode(job)
        type_keys(job, b"[A")
        self.assertEqual(job_shell.next_event(job), "exited 224")
        self.assertEqual(pending_input(job), b"")

    def test_a_line_editors_sequence_split_by_a_stop_and_bg(self):
        # ESC of an arrow, then a stop, bg (where the read stops the program
        # again) and fg before the rest: the arrow still moves the cursor,
        # the line is not emptied.
        job = job_shell.start(restore_modes=True)
        self.addCleanup(job_shell.close, job)
        read_screen(job, on_screen(HEAD))
        wait_until(lambda: is_editing(job) and waiting_call(job.pid) is not None,
                   "the line editor's wait", 5, interval=0.01)
        type_keys(job, b"Tulsv")
        read_screen(job, b"Tulsv")
        read = bytes_read(job.pid)
        type_keys(job, b"\x1b")
        wait_until(lambda: bytes_read(job.pid) > read, "the ESC read", 5, interval=0.001)
        os.kill(job.pid, signal.SIGTSTP)
        self.assertIn(job_shell.next_event(job), stopped_events(signal.SIGTSTP))
        job_shell.resume_in_background(job)
        self.assertIn(job_shell.next_event(job), stopped_events(signal.SIGTTIN))
        job_shell.resume(job)
        wait_until(lambda: is_editing(job), "the line editor's mode after fg", 5, interval=0.01)
        type_keys(job, b"[Do\r")
        wait_for_raw_mode(job)
        type_keys(job, b"q")
        self.assertEqual(job_shell.next_event(job), f"exited {ord('q')}")
        read_screen(job, on_screen(expected_report(b"Tulsov")))

    def test_stop_restores_modes_and_continue_takes_raw_mode_again(self):
        # A shell that leaves the modes as the job left them: the program
        # must have put them back itself before it stopped.
        job, before = self.waiting_job(restore_modes=False)
        self.stop(job, before)
        self.continue_and_press(job, before)

    def stop(self, job, before, number=signal.SIGTSTP):
        os.kill(job.pid, number)
        self.assertIn(job_shell.next_event(job), stopped_events(number))
        self.assertEqual(termios.tcgetattr(job.slave), before)

    def test_bg_leaves_the_terminal_to_the_shell_and_fg_takes_it_again(self):
        # In the background the program must not take raw mode; its read
        # stops it by SIGTTIN, with the shell's modes left as they are.
        job, before = self.waiting_job(restore_modes=False)
        self.stop(job, before)
        job_shell.resume_in_background(job)
        self.assertIn(job_shell.next_event(job), stopped_events(signal.SIGTTIN))
        self.assertEqual(termios.tcgetattr(job.slave), before)
        self.continue_and_press(job, before)

    def test_stopped_again_after_a_continue(self):
        # The handler is put back after each stop.
        job, before = self.waiting_job(restore_modes=False)
        for _ in range(2):
            self.stop(job, before)
            job_shell.resume(job)
            wait_for_raw_mode(job)
        self.stop(job, before)
        self.continue_and_press(job, before)

    def test_sigttin_and_sigttou_from_outside_stop_as_sigtstp_does(self):
        for number in (signal.SIGTTIN, signal.SIGTTOU):
            with self.subTest(signal.Signals(number).name):
                job, before = self.waiting_job(restore_modes=False)
                self.stop(job, before, number)
                self.continue_and_press(job, before)

    def test_in_the_background_the_shells_own_modes_stay(self):
        # The shell sets modes of its own (line editing, say) before it
        # continues the job in the background: neither the continued job nor
        # its stop by SIGTTIN nor its end by a signal may put the modes it
        # saved, or raw mode, over them.
        for number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal.Signals(number).name):
                job, before = self.waiting_job(restore_modes=False)
                self.stop(job, before)
                editing = set_editing_modes(job.slave)
                job_shell.resume_in_background(job)
                self.assertIn(job_shell.next_event(job), stopped_events(signal.SIGTTIN))
                self.assertEqual(termios.tcgetattr(job.slave), editing)
                os.kill(job.pid, number)
                job_shell.resume_in_background(job)  # as a shell's kill continues a stopped job
                self.assertEqual(job_shell.next_event(job), f"killed {int(number)}")
                self.assertEqual(termios.tcgetattr(job.slave), editing)

    def test_ended_after_sigstop_leaves_the_shells_new_modes(self):
        # SIGSTOP cannot be caught: the program stops with raw mode still
        # its own, the shell puts its modes back and then sets others. Ended
        # from there by kill (the signal, then the SIGCONT that a shell's kill
        # adds for a stopped job), out of the foreground, the program must
        # not put its saved modes over the shell's.
        for number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal.Signals(number).name):
                job, before = self.waiting_job(restore_modes=True)
                os.kill(job.pid, signal.SIGSTOP)
                self.assertIn(job_shell.next_event(job), stopped_events(signal.SIGSTOP))
                self.assertEqual(termios.tcgetattr(job.slave), before)
                editing = set_editing_modes(job.slave)
                os.kill(job.pid, number)
                job_shell.resume_in_background(job)
                self.assertEqual(job_shell.next_event(job), f"killed {int(number)}")
                self.assertEqual(termios.tcgetattr(job.slave), editing)

    def test_continue_after_sigstop_takes_raw_mode_again(self):
        # SIGSTOP cannot be caught: the shell puts its modes back, and the
        # program must take raw mode again when continued.
        job, before = self.waiting_job(restore_modes=True)
        os.kill(job.pid, signal.SIGSTOP)
        self.assertIn(job_shell.next_event(job), stopped_events(signal.SIGSTOP))
        self.continue_and_press(job, before)


SHIM = job_shell.terminal_hold()


@unittest.skipUnless(SHIM, "the shim is preloaded into the program itself, built and not "
                     "under an emulator or a sanitizer")
class ForcedTimings(unittest.TestCase):
    """A signal or a key exactly where only a busy machine would put it:
    the program is held by the shim (tests/support/terminal_hold.cpp) after
    a read, a wait or a count of the bytes waiting, told by the test when to
    go on."""

    def held_job(self, point, many_files=False):
        ours, theirs = socket.socketpair()
        self.addCleanup(ours.close)
        os.set_inheritable(theirs.fileno(), True)
        env = {"LD_PRELOAD": SHIM, "ASSIGN_HOLD": point, "ASSIGN_HOLD_FD": str(theirs.fileno())}
        job = job_shell.start(restore_modes=True, many_files=many_files, extra_env=env)
        theirs.close()
        self.addCleanup(job_shell.close, job)
        read_screen(job, on_screen(HEAD))
        wait_until(lambda: is_editing(job) and waiting_call(job.pid) is not None,
                   "the line editor's wait", 5, interval=0.01)
        return job, ours

    def held(self, hold):
        if not select.select([hold], [], [], 5)[0]:
            raise AssertionError("the program was not held")
        self.assertEqual(hold.recv(1), b"h")

    def stop_while_held(self, job, hold):
        """Ctrl+Z typed while the program is held, then the program let go:
        it stops by the signal the key sent."""
        type_keys(job, b"\x1a")
        wait_until(lambda: signal_pending(job.pid, signal.SIGTSTP), "Ctrl+Z's signal", 5,
                   interval=0.01)
        hold.send(b"g")
        self.assertIn(job_shell.next_event(job), stopped_events(signal.SIGTSTP))

    def type_held(self, job, hold, keys):
        """Types the keys one by one, each let through once it is read."""
        for key in keys:
            type_keys(job, bytes([key]))
            self.held(hold)
            hold.send(b"r")

    def finish_line(self, job, keys, word, balanced=True):
        type_keys(job, keys)
        wait_for_raw_mode(job)
        type_keys(job, b"q")
        self.assertEqual(job_shell.next_event(job), f"exited {ord('q')}")
        screen = read_screen(job, on_screen(expected_report(word)))
        if balanced:  # bracketed paste switched off each time it was switched on
            self.assertEqual(screen.count(PASTE_MODE[0]), screen.count(PASTE_MODE[1]))

    def test_a_stop_during_enters_echo_past_fd_setsize(self):
        # `< /dev/tty` after 1,100 open files: the terminal cannot be waited
        # on, and the signals come through the write itself. A stop during
        # the echo of Enter, the line's last write: the line is entered, and
        # the program stops all the same before it goes on.
        job, hold = self.held_job("line_feed", many_files=True)
        type_keys(job, b"Tulsov")
        read_screen(job, PASTE_MODE[0] + b"Tulsov")
        type_keys(job, b"\r")
        self.held(hold)
        os.kill(job.pid, signal.SIGTSTP)
        hold.send(b"g")
        self.assertIn(job_shell.next_event(job), stopped_events(signal.SIGTSTP))
        job_shell.resume(job)
        self.finish_line(job, b"", b"Tulsov")

    def test_a_stop_and_a_resize_in_one_look_past_fd_setsize(self):
        # Both noted before the program looks: after the stop and fg the
        # line of two rows is drawn again from the cursor's row, not over
        # the shell's line above it.
        line = b"Tulsov " + b"y" * 80
        job, hold = self.held_job("read", many_files=True)
        self.type_held(job, hold, line[:-1])
        type_keys(job, line[-1:])
        self.held(hold)
        os.kill(job.pid, signal.SIGWINCH)
        os.kill(job.pid, signal.SIGTSTP)
        hold.send(b"g")
        self.assertIn(job_shell.next_event(job), stopped_events(signal.SIGTSTP))
        shown = len(drain_screen(job, 0.05))
        job_shell.resume(job)
        wait_until(lambda: b"\r\x1b[J" + line in drain_screen(job, 0.05)[shown:],
                   "the line drawn again after fg", 5)
        self.assertNotIn(b"\x1b[1A", job.screen[shown:], "drawn from the row above")
        self.finish_line(job, b"\r", b"Tulsov")

    def test_a_resize_just_before_the_read_past_fd_setsize(self):
        # Past FD_SETSIZE the read itself lets the signals through: a resize
        # that came just before it is acted on first, the line drawn again
        # at once, not once a key comes. (The first hold is the paste mode's
        # switch, written before the wait for the first key.)
        job, hold = self.held_job("unblock", many_files=True)
        self.held(hold)
        hold.send(b"r")
        self.held(hold)
        fcntl.ioctl(job.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 60, 0, 0))
        wait_until(lambda: signal_pending(job.pid, signal.SIGWINCH), "the resize's signal", 5,
                   interval=0.01)
        shown = len(drain_screen(job, 0.05))
        hold.send(b"g")
        wait_until(lambda: b"\r\x1b[J" in drain_screen(job, 0.05)[shown:],
                   "the line drawn again", 5)
        self.finish_line(job, b"Tulsov\r", b"Tulsov")

    def test_sigterm_just_before_a_write_that_cannot_go_out_past_fd_setsize(self):
        # Past FD_SETSIZE the write itself lets the signals through, and it
        # blocks while output is suspended: a SIGTERM that came just before
        # is acted on first, and ends the program within a second.
        job, hold = self.held_job("unblock", many_files=True)
        self.held(hold)
        termios.tcflow(job.slave, termios.TCOOFF)
        self.addCleanup(termios.tcflow, job.slave, termios.TCOON)
        os.kill(job.pid, signal.SIGTERM)
        wait_until(lambda: signal_pending(job.pid, signal.SIGTERM), "the signal", 5,
                   interval=0.01)
        hold.send(b"g")
        self.assertEqual(job_shell.next_event(job, timeout=1.0), f"killed {int(signal.SIGTERM)}")
        self.assertEqual(termios.tcgetattr(job.slave), job.before)

    def test_sigstop_between_the_wait_and_the_read_then_bg(self):
        # Stopped once the wait has found a key and before it is read, then
        # continued in the background: the read there fails (EIO), which is
        # no read error; the program stops again and, after fg, reads on.
        job, hold = self.held_job("wait")
        type_keys(job, b"T")
        self.held(hold)
        os.kill(job.pid, signal.SIGSTOP)
        self.assertIn(job_shell.next_event(job), stopped_events(signal.SIGSTOP))
        job_shell.resume_in_background(job)
        hold.send(b"g")
        self.assertIn(job_shell.next_event(job), stopped_events(signal.SIGTTIN))
        job_shell.resume(job)
        wait_until(lambda: is_editing(job), "the line editor's mode after fg", 5, interval=0.01)
        # SIGSTOP cannot be caught: switched on again after it, never off.
        self.finish_line(job, b"ulsov\r", b"Tulsov", balanced=False)

    def test_ctrl_z_between_the_wait_and_the_read(self):
        # The wait has seen a key, and Ctrl+Z throws it away before the
        # read: the read finds nothing, and must not block there with the
        # stop held until another key.
        job, hold = self.held_job("wait")
        type_keys(job, b"T")
        self.held(hold)
        self.stop_while_held(job, hold)
        job_shell.resume(job)
        wait_until(lambda: is_editing(job), "the line editor's mode after fg", 5, interval=0.01)
        self.finish_line(job, b"Tulsov\r", b"Tulsov")

    def test_ctrl_z_within_a_burst(self):
        # Ctrl+Z typed while the rest of a burst waits: the terminal throws
        # the rest away. After fg the line is drawn again at once, not once
        # a key comes for the bytes that no longer wait.
        job, hold = self.held_job("count")
        type_keys(job, b"Tulsv")
        self.held(hold)
        self.stop_while_held(job, hold)
        shown = len(drain_screen(job, 0.05))
        job_shell.resume(job)
        wait_until(lambda: b"\r\x1b[JT" in drain_screen(job, 0.05)[shown:],
                   "the line drawn again after fg", 5)
        self.finish_line(job, b"ulsov\r", b"Tulsov")


def foreground_group(pid):
    """The foreground process group of the terminal that `pid` runs on, as
    Linux's /proc tells (the test holds no terminal of its own to ask)."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[5])  # tpgid, the eighth field


def program_process(shell):
    """The program's pid among the shell's children, as Linux's /proc tells:
    the child that runs it, by itself or as an emulator's argument."""
    pid = shell.process.pid
    with open(f"/proc/{pid}/task/{pid}/children") as f:
        children = f.read().split()
    for child in children:
        with open(f"/proc/{child}/cmdline", "rb") as f:
            words = f.read().split(b"\0")
        if os.path.basename(binary()).encode() in (os.path.basename(word) for word in words):
            return int(child)
    raise AssertionError(f"the program is not among the shell's children {children}")


def process_state(pid):
    """The process's state letter and how often it has given up the CPU (a
    stop is one time more), or None when it has ended."""
    try:
        with open(f"/proc/{pid}/status") as f:
            fields = dict(line.split(":", 1) for line in f)
    except (FileNotFoundError, ProcessLookupError):  # reaped before or while it was read
        return None
    state = fields["State"].split()[0]
    return None if state in ("Z", "X") else (state, int(fields["voluntary_ctxt_switches"]))


def stopped_since(pid, switches):
    """Whether the process has stopped since it had given up the CPU
    `switches` times."""
    state = process_state(pid)
    if state is None:
        raise AssertionError("the program ended")
    return state[0] == "T" and state[1] > switches


def wait_for_screen_count(session, text, count):
    """Reads the screen until `text` has been shown `count` times. (Only
    where the shell waits for input: a job's change while it runs a builtin,
    bg or kill, it tells only before a later prompt.)"""
    def shown():
        drain_screen(session, 0.05)
        return session.screen.count(text) >= count
    wait_until(shown, lambda: f"{text!r} {count} times; screen: {bytes(session.screen)!r}", 5)


class RealShell(unittest.TestCase):
    """bash itself, interactive with job control and without line editing,
    so that its own modes are canonical with echo."""

    def run_command(self, shell, command):
        """Types a command line; returns once the shell has read it (the
        screen shows its echo)."""
        type_keys(shell, command + b"\r")
        read_screen(shell, command + b"\r\n")

    def start_waiting_for_a_key(self):
        """bash, and the program run from it in the foreground, its word
        typed and its key wait begun; with the shell's modes before it."""
        shell = start_bash(self)
        before = termios.tcgetattr(shell.slave)
        type_keys(shell, shlex.quote(binary()).encode() + b"\r")
        read_screen(shell, on_screen(HEAD))
        type_keys(shell, b"abc\r")
        wait_for_raw_mode(shell)
        return shell, before

    def status_of_last_command(self, shell):
        type_keys(shell, b"echo status:$?\r")
        read_screen(shell, b"status:")
        wait_until(lambda: drain_screen(shell, 0.05).endswith(b"\r\n$ "), "the status", 5)
        return int(bytes(shell.screen).rsplit(b"status:", 1)[1].split(b"\r")[0])

    def assert_a_key_ends_the_wait(self, shell, before):
        """The program takes raw mode, a key without Enter ends its wait
        with the key's code, and the shell's modes `before` are back."""
        wait_for_raw_mode(shell)
        type_keys(shell, b"g")
        wait_until(lambda: not is_raw(shell), "the end of the wait", 5)
        self.assertEqual(self.status_of_last_command(shell), ord("g"))
        self.assertEqual(termios.tcgetattr(shell.slave), before)

    def test_second_in_a_pipeline_takes_the_key_without_enter(self):
        # cat list | assign: the program is not its process group's leader
        # (cat is), and its group holds the terminal all the same.
        shell = start_bash(self)
        before = termios.tcgetattr(shell.slave)
        with tempfile.NamedTemporaryFile(suffix=".txt") as word:
            word.write(b"abc\n")
            word.flush()
            command = f"cat {shlex.quote(word.name)} | {shlex.quote(binary())}"
            self.run_command(shell, command.encode())
            read_screen(shell, on_screen(TAIL))
            self.assert_a_key_ends_the_wait(shell, before)

    def test_started_in_the_background_waits_for_fg(self):
        # echo abc | assign &: the word comes from the pipe, and the key read
        # stops the program until fg, the terminal left as the shell has it.
        shell = start_bash(self)
        before = termios.tcgetattr(shell.slave)
        self.run_command(shell, b"echo abc | " + shlex.quote(binary()).encode() + b" &")
        wait_for_screen_count(shell, b"Stopped", 1)
        self.assertIn(on_screen(TAIL), shell.screen)
        self.assertEqual(termios.tcgetattr(shell.slave), before)
        self.run_command(shell, b"fg")
        self.assert_a_key_ends_the_wait(shell, before)

    def test_ended_in_the_background_leaves_the_shells_new_modes(self):
        # The shell's modes changed (stty -echo) while the program waited for
        # fg: ended by kill, which also continues it, it must leave them.
        for name in ("TERM", "HUP"):
            with self.subTest(name):
                shell = start_bash(self)
                self.run_command(shell, b"echo abc | " + shlex.quote(binary()).encode() + b" &")
                wait_for_screen_count(shell, b"Stopped", 1)
                self.run_command(shell, b"stty -echo")
                wait_until(lambda: not termios.tcgetattr(shell.slave)[3] & termios.ECHO,
                           "stty -echo", 5)
                modes = termios.tcgetattr(shell.slave)
                pid = program_process(shell)
                type_keys(shell, b"kill -" + name.encode() + b" %1\r")
                wait_until(lambda: process_state(pid) is None, "the end of the program", 5)
                self.assertEqual(termios.tcgetattr(shell.slave), modes)

    def test_ended_after_sigstop_leaves_the_shells_new_modes(self):
        # Stopped by SIGSTOP in the foreground, with raw mode taken and no
        # handler to give it up: bash puts its modes back, stty -echo changes
        # them, and kill %1 ends the program from the background.
        shell, before = self.start_waiting_for_a_key()
        pid = program_process(shell)
        os.kill(pid, signal.SIGSTOP)
        wait_for_screen_count(shell, b"Stopped", 1)
        wait_until(lambda: termios.tcgetattr(shell.slave) == before, "the shell's modes", 5)
        self.run_command(shell, b"stty -echo")
        wait_until(lambda: not termios.tcgetattr(shell.slave)[3] & termios.ECHO, "stty -echo", 5)
        modes = termios.tcgetattr(shell.slave)
        type_keys(shell, b"kill %1\r")
        wait_until(lambda: process_state(pid) is None, "the end of the program", 5)
        self.assertEqual(termios.tcgetattr(shell.slave), modes)

    def test_stop_bg_fg_from_a_real_shell(self):
        shell, before = self.start_waiting_for_a_key()
        os.killpg(foreground_group(shell.process.pid), signal.SIGTSTP)
        wait_for_screen_count(shell, b"Stopped", 1)
        self.assertEqual(termios.tcgetattr(shell.slave), before)
        # bg: the program reads in the background and is stopped by SIGTTIN,
        # the terminal still the shell's.
        pid = program_process(shell)
        _, switches = process_state(pid)
        type_keys(shell, b"bg\r")
        wait_until(lambda: stopped_since(pid, switches), "the program stopped again", 5)
        self.assertEqual(termios.tcgetattr(shell.slave), before)
        type_keys(shell, b"fg\r")
        self.assert_a_key_ends_the_wait(shell, before)


if __name__ == "__main__":
    unittest.main()
