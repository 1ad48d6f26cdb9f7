"""Counts the write calls a program makes on a terminal: runs it under strace
in a new pseudo-terminal, types a word when the prompt is shown (unless it
ends first), and a key once it waits for one (its raw mode has the signal
keys off; the line editor's keeps them). Prints the count of writes to
standard output, or with --before-prompt the count of writes to anywhere
made before the first of them."""

import fcntl
import os
import re
import select
import subprocess
import sys
import tempfile
import termios
import time


def main(program, before_prompt):
    master, slave = os.openpty()
    log = tempfile.NamedTemporaryFile(suffix=".strace")
    env = dict(os.environ, TERM="xterm")
    process = subprocess.Popen(
        ["strace", "-qq", "-f", "-e", "trace=write", "-o", log.name, program],
        stdin=slave, stdout=slave, stderr=subprocess.DEVNULL, start_new_session=True, env=env,
        preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
    deadline = time.monotonic() + 20
    shown = b""
    while b"A.A.)" not in shown and process.poll() is None and time.monotonic() < deadline:
        if select.select([master], [], [], 0.1)[0]:
            shown += os.read(master, 4096)
    os.write(master, b"abc\r")
    while process.poll() is None and time.monotonic() < deadline:
        if not termios.tcgetattr(slave)[3] & termios.ISIG:
            os.write(master, b"x")
            break
        time.sleep(0.01)
    process.wait(max(1, deadline - time.monotonic()))
    with open(log.name) as lines:
        writes = [line for line in lines if re.search(r"\bwrite\(\d+,", line)]
    to_output = [i for i, line in enumerate(writes) if re.search(r"\bwrite\(1,", line)]
    if before_prompt:
        print(to_output[0] if to_output else len(writes))
    else:
        print(len(to_output))


if __name__ == "__main__":
    main(sys.argv[-1], "--before-prompt" in sys.argv[1:-1])
