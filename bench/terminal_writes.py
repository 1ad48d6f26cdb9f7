"""Counts the write calls a program makes to standard output on a terminal:
runs it under strace in a new pseudo-terminal, types a word when the prompt is
shown (unless it ends first), and a key if it waits for one. Prints the count."""

import fcntl
import os
import select
import subprocess
import sys
import tempfile
import termios
import time


def main(program):
    master, slave = os.openpty()
    log = tempfile.NamedTemporaryFile(suffix=".strace")
    process = subprocess.Popen(
        ["strace", "-qq", "-f", "-e", "trace=write", "-o", log.name, program],
        stdin=slave, stdout=slave, stderr=subprocess.DEVNULL, start_new_session=True,
        preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
    deadline = time.monotonic() + 20
    shown = b""
    while b"A.A.)" not in shown and process.poll() is None and time.monotonic() < deadline:
        if select.select([master], [], [], 0.1)[0]:
            shown += os.read(master, 4096)
    os.write(master, b"abc\r")
    while process.poll() is None and time.monotonic() < deadline:
        if not termios.tcgetattr(slave)[3] & termios.ICANON:
            os.write(master, b"x")
            break
        time.sleep(0.01)
    process.wait(max(1, deadline - time.monotonic()))
    with open(log.name) as lines:
        print(sum(1 for line in lines if "write(1," in line))


if __name__ == "__main__":
    main(sys.argv[1])
