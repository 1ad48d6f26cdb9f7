"""Runs one of the suites that need tools of their own, or says why not.

    run_suite.py [--program P]... [--module M]... [--file F]... -- COMMAND... [-- COMMAND...]

Each command runs in turn, and the first that fails ends the run with its
status. Where a program is not on the PATH, a Python module cannot be
imported, or a file is missing (not built, or not installed), the suite is
skipped instead: one line says what is missing, and the status is 77, which
CTest counts as a skip. `{python}` in a command stands for a Python that
has the modules: Debian's Selenium, for one, belongs to Debian's python3,
which need not be the first on the PATH.
"""

import argparse
import os
import shutil
import subprocess
import sys

SKIPPED = 77


def python_with(modules):
    """A Python interpreter that can import every module, or none."""
    candidates = [sys.executable, "/usr/bin/python3", shutil.which("python3")]
    for python in dict.fromkeys(c for c in candidates if c):
        check = "import " + ", ".join(modules) if modules else "pass"
        if subprocess.run([python, "-c", check], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, check=False).returncode == 0:
            return python
    return None


def skip(reason):
    print(f"skipped: {reason}")
    sys.exit(SKIPPED)


def main():
    arguments = sys.argv[1:]
    split = arguments.index("--") if "--" in arguments else len(arguments)
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", action="append", default=[])
    parser.add_argument("--module", action="append", default=[])
    parser.add_argument("--file", action="append", default=[])
    needs = parser.parse_args(arguments[:split])

    for program in needs.program:
        if not shutil.which(program):
            skip(f"{program} not found")
    for path in needs.file:
        if not os.path.exists(path):
            skip(f"{path} does not exist: not built, or not installed")
    python = python_with(needs.module)
    if python is None:
        skip("no Python can import " + ", ".join(needs.module))

    commands = [[]]
    for word in arguments[split + 1:]:
        if word == "--":
            commands.append([])
        else:
            commands[-1].append(word.replace("{python}", python))
    for command in filter(None, commands):
        sys.stdout.flush()
        status = subprocess.run(command, check=False).returncode
        if status != 0:
            sys.exit(status)


if __name__ == "__main__":
    main()
