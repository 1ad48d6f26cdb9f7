"""Signals and hangups during the key wait: the terminal's modes are always
put back, and the program ends or stops as the signal means."""

import os
import signal
import termios
import time
import unittest

from program import (HEAD, close, finish, on_screen, read_screen, start_in_terminal,
                     type_keys, wait_for_raw_mode)
import job_shell


class EndingSignals(unittest.TestCase):
    def waiting_session(self, ignored_signals=()):
        session = start_in_terminal(ignored_signals=ignored_signals)
        self.addCleanup(close, session)
        before = termios.tcgetattr(session.slave)
        read_screen(session, on_screen(HEAD))
        type_keys(session, b"abc\r")
        wait_for_raw_mode(session)
        return session, before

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
        time.sleep(0.2)
        self.assertIsNone(session.process.poll())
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


class JobControl(unittest.TestCase):
    def waiting_job(self, restore_modes):
        job = job_shell.start(restore_modes)
        self.addCleanup(job_shell.close, job)
        before = termios.tcgetattr(job.slave)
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

    def test_stop_restores_modes_and_continue_takes_raw_mode_again(self):
        # A shell that leaves the modes as the job left them: the program
        # must have put them back itself before it stopped.
        job, before = self.waiting_job(restore_modes=False)
        os.kill(job.pid, signal.SIGTSTP)
        self.assertEqual(job_shell.next_event(job), f"stopped {int(signal.SIGTSTP)}")
        self.assertEqual(termios.tcgetattr(job.slave), before)
        self.continue_and_press(job, before)

    def test_continue_after_sigstop_takes_raw_mode_again(self):
        # SIGSTOP cannot be caught: the shell puts its modes back, and the
        # program must take raw mode again when continued.
        job, before = self.waiting_job(restore_modes=True)
        os.kill(job.pid, signal.SIGSTOP)
        self.assertEqual(job_shell.next_event(job), f"stopped {int(signal.SIGSTOP)}")
        self.continue_and_press(job, before)


if __name__ == "__main__":
    unittest.main()
