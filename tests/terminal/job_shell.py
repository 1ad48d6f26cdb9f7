"""Runs the program as a job-control shell runs a foreground job: a shell
process that owns a new session on a pseudo-terminal, and the program in a
process group of its own that holds the terminal. A program started as a
session leader has no such parent, and the kernel discards its SIGTSTP."""

import atexit
import fcntl
import os
import resource
import select
import shutil
import signal
import sys
import tempfile
import termios
from dataclasses import dataclass, field

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))

from console_program import C_LOCALE, binary, environment


@dataclass
class Job:
    shell: int
    pid: int
    master: int
    slave: int
    commands: int
    events: object
    before: list = None  # the terminal's modes before the job started
    process: object = None
    screen: bytearray = field(default_factory=bytearray)


def terminal_hold():
    """The terminal suites' shim (tests/support/terminal_hold.cpp), where the
    build made it and it can be preloaded into the program itself: not into
    an emulator, nor before a sanitizer's runtime. LD_PRELOAD parts its list
    at spaces and colons, so a path with either is copied to one without."""
    shim = os.environ.get("ASSIGN_TERMINAL_HOLD")
    if not shim or os.environ.get("ASSIGN_EMULATOR") or os.environ.get("ASSIGN_SANITIZED"):
        return None
    if " " in shim or ":" in shim:
        folder = tempfile.mkdtemp()
        atexit.register(shutil.rmtree, folder, True)
        shim = shutil.copy(shim, os.path.join(folder, "terminal_hold.so"))
    return shim


# Enough open files that the terminal the program opens comes past
# FD_SETSIZE, where select() cannot watch it.
MANY_FILES = 1100


def _open_many_files():
    """Standard input the terminal opened for reading alone (`< /dev/tty`),
    after MANY_FILES other open files, all of them the program's: each
    descriptor below that which exec would close, or that is free, opens
    /dev/null."""
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, MANY_FILES + 100), hard))
    null = os.open(os.devnull, os.O_RDONLY)
    os.set_inheritable(null, True)
    for fd in range(3, MANY_FILES):
        try:
            kept = fd != null and os.get_inheritable(fd)
        except OSError:
            kept = False
        if not kept:
            os.dup2(null, fd)
    os.dup2(os.open("/dev/tty", os.O_RDONLY), 0)


def _exec_program(slave, many_files, extra_env):
    os.setpgid(0, 0)
    # A process group that is not yet in the foreground may still hand
    # itself the terminal when SIGTTOU is ignored, as shells do (the shell
    # ignores it already).
    os.tcsetpgrp(slave, os.getpgrp())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    for fd in (0, 1, 2):
        os.dup2(slave, fd)
    if many_files:
        _open_many_files()
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    os.execve(binary(), [binary()], dict(environment(C_LOCALE), **extra_env))


def _report(events, line):
    os.write(events, (line + "\n").encode())


def _run_shell(slave, commands, events, restore_modes, many_files, extra_env):
    os.setsid()
    fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
    shell_modes = termios.tcgetattr(slave)
    # As shells do: the job may already hold the terminal when the shell
    # hands it over, and the shell takes it back later. (The job resets the
    # signal before it runs the program.)
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    job = os.fork()
    if job == 0:
        _exec_program(slave, many_files, extra_env)
    try:
        os.setpgid(job, job)
    except OSError:
        pass  # the child got there first
    os.tcsetpgrp(slave, job)
    _report(events, f"pid {job}")
    while True:
        _, status = os.waitpid(job, os.WUNTRACED)
        if os.WIFSTOPPED(status):
            os.tcsetpgrp(slave, os.getpgrp())
            if restore_modes:  # as bash does, for a job that stopped
                termios.tcsetattr(slave, termios.TCSANOW, shell_modes)
            _report(events, f"stopped {os.WSTOPSIG(status)}")
            if os.read(commands, 1) == b"f":  # fg; otherwise bg, and the shell keeps the terminal
                os.tcsetpgrp(slave, job)
            os.killpg(job, signal.SIGCONT)
        elif os.WIFEXITED(status):
            _report(events, f"exited {os.WEXITSTATUS(status)}")
            return
        else:
            _report(events, f"killed {os.WTERMSIG(status)}")
            return


def start(restore_modes, many_files=False, extra_env=None):
    """Starts the program as a foreground job. With `restore_modes` the shell
    puts its own terminal modes back whenever the job stops; with
    `many_files` the terminal it edits on is past FD_SETSIZE; `extra_env`
    is added to its environment. Descriptors marked inheritable are the
    program's too."""
    master, slave = os.openpty()
    before = termios.tcgetattr(slave)
    commands_read, commands_write = os.pipe()
    events_read, events_write = os.pipe()
    shell = os.fork()
    if shell == 0:
        try:
            os.close(master)
            _run_shell(slave, commands_read, events_write, restore_modes, many_files,
                       extra_env or {})
        except BaseException as error:  # said to the test, which would see only silence
            _report(events_write, f"shell failed: {error!r}")
        finally:
            os._exit(0)
    os.close(commands_read)
    os.close(events_write)
    job = Job(shell, 0, master, slave, commands_write, os.fdopen(events_read), before)
    first = next_event(job)
    if not first.startswith("pid "):
        close(job)
        raise AssertionError(f"the shell did not start the job: {first!r}")
    job.pid = int(first.split()[1])
    return job


def next_event(job, timeout=5.0):
    """The shell's next line about its job: pid, stopped, exited or killed."""
    if not select.select([job.events], [], [], timeout)[0]:
        raise AssertionError("the shell reported nothing")
    return job.events.readline().strip()


def resume(job):
    """fg: the job continues in the foreground."""
    os.write(job.commands, b"f")


def resume_in_background(job):
    """bg: the job continues, and the shell keeps the terminal."""
    os.write(job.commands, b"b")


def close(job):
    for pid in (job.pid, job.shell):
        if pid <= 0:
            continue  # no job was started: pid 0 would be our own process group
        try:
            os.kill(pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
    try:
        os.waitpid(job.shell, 0)
    except ChildProcessError:
        pass
    os.close(job.master)
    os.close(job.slave)
    os.close(job.commands)
    job.events.close()
