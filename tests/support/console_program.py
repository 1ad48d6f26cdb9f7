"""Shared pieces of the whole-program tests: the program's texts as they
should read, the locale each run is given, bounded runs through pipes with
no controlling terminal, and sessions in a pseudo-terminal."""

import fcntl
import os
import resource
import select
import shutil
import signal
import subprocess
import tempfile
import termios
import time
from dataclasses import dataclass, field


def binary():
    """The program under test: ASSIGN_PROGRAM, as CTest sets it, or else the
    default build's, run from the source folder."""
    return os.path.abspath(os.environ.get("ASSIGN_PROGRAM", "build/assign"))


PROMPT = " Введи с клавиатуры свою фамилию с инициалами, используя латинские буквы! \n"
EXAMPLE = " (Например: Tulsov A.A.) \n\n"
CLOSING = " Нажми любую клавишу!\n"


def report(section_1, section_2, section_4):
    """The report as the console shows it, in code page 866."""
    text = ("\n  Вам необходимо решить: \n из 1-го раздела 10 задач с номерами: "
            f"{section_1};\n"
            f" из 2-го раздела 10 задач с номерами: {section_2};\n"
            f" из 4-го раздела 5 задач с номерами: {section_4}.\n\n")
    return text.encode("cp866")


ABC_REPORT = report("33,34,...,42", "40,41,...,49", "92,93,...,96")
# Иванов, counted by its code page 866 bytes on every console.
IVANOV_REPORT = report("10,11,...,19", "78,79,...,87", "58,59,...,62")
HEAD = (PROMPT + EXAMPLE).encode("cp866")
TAIL = CLOSING.encode("cp866")


def in_utf8(data):
    """Code page 866 output as a UTF-8 locale gets it."""
    return data.decode("cp866").encode("utf-8")


# The output's form follows the locale, and whoever runs the tests may have
# any: every run gets one of these, in place of the caller's.
C_LOCALE = {"LC_ALL": "C"}
UTF8_LOCALE = {"LC_ALL": "C.UTF-8"}


def environment(locale):
    """The caller's environment with `locale` in place of its own, and a
    terminal of today named in TERM (the line editor's condition) unless
    `locale` names one itself."""
    env = {name: value for name, value in os.environ.items()
           if name not in ("LC_ALL", "LC_CTYPE", "LANG")}
    env["TERM"] = "xterm"
    env.update(locale)
    return env


def expected_report(word):
    """The report that the rule gives for a word as extraction stores it."""
    counted = word.split(b"\0")[0]
    total = sum(counted)
    lists = []
    for modulus, threshold, last in ((87, 77, 9), (127, 118, 9), (101, 97, 4)):
        first = total % modulus
        if first > threshold:
            first -= threshold
        lists.append(f"{first},{first + 1},...,{first + last}")
    return report(*lists)


def run_without_terminal(timeout=10, locale=C_LOCALE, **streams):
    """Runs the program in a new session, so that it has no terminal to wait
    on; standard output and error are captured unless `streams` says else."""
    streams = {"stdout": subprocess.PIPE, "stderr": subprocess.PIPE, **streams}
    return subprocess.run([binary()], start_new_session=True, timeout=timeout, check=False,
                          env=environment(locale), **streams)


def run_piped(stdin_bytes, timeout=10, locale=C_LOCALE):
    """The program's standard output and exit status for the given input."""
    done = run_without_terminal(timeout, locale, input=stdin_bytes)
    return done.stdout, done.returncode


def wait_until(condition, what, timeout, interval=0.05):
    """Polls `condition` until it holds; fails past the bound, saying what
    was awaited (`what` may be a function, to describe the state then)."""
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what() if callable(what) else what}")
        time.sleep(interval)


# --- In a pseudo-terminal -------------------------------------------------

@dataclass
class Session:
    process: subprocess.Popen
    master: int
    slave: int
    screen: bytearray = field(default_factory=bytearray)
    # The terminal's modes before the program started, as the terminal
    # reports them back: what it must leave.
    before: list = None


def take_terminal(ignored_signals=()):
    """For preexec_fn, in a child started in a new session with the terminal
    as its standard output: the terminal becomes its controlling terminal, as
    a login shell's would. No core files from the signal tests."""
    def child():
        fcntl.ioctl(1, termios.TIOCSCTTY, 0)
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        for number in ignored_signals:
            signal.signal(number, signal.SIG_IGN)
    return child


def start_in_terminal(stdin=None, ignored_signals=(), locale=C_LOCALE, wrapper=(), modes=None):
    """Starts the program with a new pseudo-terminal as its controlling
    terminal and standard output; standard input is the terminal too unless
    a file object is given. `wrapper` is a command to run it under. `modes`,
    if given, changes the terminal's attributes (a list, as tcgetattr gives
    it) before the program starts, as stty would have."""
    master, slave = os.openpty()
    if modes is not None:
        attributes = termios.tcgetattr(slave)
        modes(attributes)
        termios.tcsetattr(slave, termios.TCSANOW, attributes)
    before = termios.tcgetattr(slave)
    process = subprocess.Popen([*wrapper, binary()], stdin=stdin if stdin is not None else slave,
                               stdout=slave, stderr=slave, start_new_session=True,
                               env=environment(locale),
                               preexec_fn=take_terminal(ignored_signals))
    return Session(process, master, slave, before=before)


def read_screen(session, until, timeout=5.0):
    """Reads what the program shows until `until` is in it; fails after the
    bound."""
    deadline = time.monotonic() + timeout
    while until not in session.screen:
        left = deadline - time.monotonic()
        if left <= 0:
            raise AssertionError(f"{until!r} not shown; screen: {bytes(session.screen)!r}")
        ready, _, _ = select.select([session.master], [], [], left)
        if ready:
            session.screen += os.read(session.master, 4096)
    return bytes(session.screen)


def drain_screen(session, quiet=0.2):
    """Whatever else reaches the screen until it has been quiet for a while."""
    while select.select([session.master], [], [], quiet)[0]:
        try:
            chunk = os.read(session.master, 4096)
        except OSError:
            break
        if not chunk:
            break
        session.screen += chunk
    return bytes(session.screen)


def is_raw(session):
    """Whether the key wait's raw mode is on: the line editor's has ICANON
    off too, but keeps the signal keys."""
    return not termios.tcgetattr(session.slave)[3] & termios.ISIG


def wait_for_raw_mode(session, timeout=5.0):
    """Keys for the key wait may be sent only once its raw mode is on: before
    it, Ctrl+C would still be a signal, and the line would still be read."""
    def ended():
        return session.process is not None and session.process.poll() is not None

    wait_until(lambda: is_raw(session) or ended(), "raw mode", timeout, interval=0.01)
    if ended():
        raise AssertionError("the program ended without entering raw mode")


def is_editing(session):
    """Whether the line editor's mode is on: line editing off, the signal
    keys on."""
    local = termios.tcgetattr(session.slave)[3]
    return not local & termios.ICANON and bool(local & termios.ISIG)


def wait_for_editing(session, timeout=5.0):
    """A line whose screen is checked byte for byte is typed once the editor
    waits for its first key: typed before, the terminal's own line mode
    echoes what came first, or the editor takes what came with its mode for
    typed ahead, and draws it once more."""
    def ended():
        return session.process.poll() is not None

    def waiting():
        return is_editing(session) and waiting_call(session.process.pid) is not None

    wait_until(lambda: waiting() or ended(), "the line editor's wait for a key", timeout,
               interval=0.01)
    if ended():
        raise AssertionError("the program ended without editing the line")


def waiting_call(pid):
    """The system call the process is blocked in, its number and arguments,
    or None while it runs, as Linux's /proc tells (an emulator's process is
    blocked in the host's calls). The wait for a key and the wait within
    one differ in the call or in its timeout argument."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            fields = f.read().split()
    except OSError:  # ending: no call to tell
        return None
    if not fields or fields[0] in ("running", "-1"):  # -1: blocked outside any call
        return None
    return tuple(fields[:7])


def bytes_read(pid):
    """How many bytes the process has read so far, from anywhere."""
    with open(f"/proc/{pid}/io") as f:
        return int(dict(line.split(": ") for line in f)["rchar"])


def type_keys(session, data):
    os.write(session.master, data)


def finish(session, timeout=5.0):
    """The exit status, after the program has ended (killed past the bound)."""
    try:
        status = session.process.wait(timeout)
    except subprocess.TimeoutExpired:
        session.process.kill()
        session.process.wait()
        raise AssertionError("the program did not end") from None
    if session.master >= 0:
        drain_screen(session, quiet=0.05)
    return status


def close(session):
    if session.process.poll() is None:
        session.process.kill()
        session.process.wait()
    for fd in (session.master, session.slave):
        if fd >= 0:
            os.close(fd)


def start_bash(test):
    """bash itself in a new pseudo-terminal, interactive with job control and
    without line editing, so that its own modes are canonical with echo; it
    reports a job's stop at once (set -b), not at the next prompt. Closed
    with the test."""
    home = tempfile.mkdtemp()
    test.addCleanup(shutil.rmtree, home, True)
    master, slave = os.openpty()
    env = environment(C_LOCALE)
    env.update(HOME=home, PS1="$ ", TERM="dumb")
    bash = subprocess.Popen(["bash", "--norc", "--noprofile", "--noediting", "-i"],
                            stdin=slave, stdout=slave, stderr=slave, env=env,
                            start_new_session=True, preexec_fn=take_terminal())
    session = Session(bash, master, slave)
    test.addCleanup(close, session)
    read_screen(session, b"$ ")
    type_keys(session, b"set -b\r")
    read_screen(session, b"set -b\r\n$ ")
    return session


def pending_input(session):
    """Bytes still unread in the terminal's input queue."""
    attributes = termios.tcgetattr(session.slave)
    raw = list(attributes)
    raw[3] &= ~termios.ICANON  # a line not yet ended is readable this way too
    raw[6] = list(raw[6])
    raw[6][termios.VMIN] = 0
    raw[6][termios.VTIME] = 0
    termios.tcsetattr(session.slave, termios.TCSANOW, raw)
    try:
        return os.read(session.slave, 4096)
    except BlockingIOError:
        return b""
    finally:
        termios.tcsetattr(session.slave, termios.TCSANOW, attributes)


def on_screen(data):
    """Program output as the terminal passes it on: line feeds as CR LF."""
    return data.replace(b"\n", b"\r\n")


PASTE_MODE = (b"\x1b[?2004h", b"\x1b[?2004l")


def without_paste_mode(screen):
    """The screen's bytes less the line editor's switches of bracketed paste,
    which show nothing: for plain typing, the rest is canonical mode's echo."""
    for switch in PASTE_MODE:
        screen = screen.replace(switch, b"")
    return screen
