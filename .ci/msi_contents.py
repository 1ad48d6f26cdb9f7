"""Compares what two .msi files hold, since their bytes cannot repeat (wixl
gives each build a random package code and the clock's time): the files
msiextract unpacks, every table as msiinfo export writes it, the streams,
and the summary information but for the package code and the times.
Prints each difference, and fails then.

    python3 .ci/msi_contents.py FIRST.msi SECOND.msi
"""

import hashlib
import os
import subprocess
import sys
import tempfile

# The summary information's package code (the revision number), its
# creation and last saved times.
SET_ASIDE = {"9", "12", "13"}


def msiinfo(*arguments):
    return subprocess.run(["msiinfo", *arguments], check=True, capture_output=True,
                          timeout=60).stdout


def files(msi):
    """Each file msiextract unpacks, by its path, with its bytes' digest."""
    found = {}
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run(["msiextract", "-C", folder, msi], check=True,
                       stdout=subprocess.DEVNULL, timeout=60)
        for top, _, names in os.walk(folder):
            for name in names:
                path = os.path.join(top, name)
                with open(path, "rb") as f:
                    found[os.path.relpath(path, folder)] = hashlib.sha256(f.read()).hexdigest()
    return found


def tables(msi):
    """Each table's export, by its name; the summary information's rows
    without those set aside."""
    found = {}
    for name in msiinfo("tables", msi).decode().split():
        text = msiinfo("export", msi, name)
        if name == "_SummaryInformation":
            lines = text.split(b"\n")
            text = b"\n".join(lines[:3] + [line for line in lines[3:]
                                           if line.split(b"\t")[0].decode() not in SET_ASIDE])
        found[name] = hashlib.sha256(text).hexdigest()
    return found


def contents(msi):
    return {"file": files(msi), "table": tables(msi),
            "stream": dict.fromkeys(msiinfo("streams", msi).decode().split(), "")}


def main(first, second):
    a, b = contents(first), contents(second)
    different = [f"{kind} {name}" for kind in a for name in sorted(a[kind].keys() | b[kind].keys())
                 if a[kind].get(name) != b[kind].get(name)]
    for line in different:
        print(f"{first} and {second} differ: {line}")
    if different:
        sys.exit(1)
    print(f"{first} and {second}: the same contents ({len(a['file'])} files, "
          f"{len(a['table'])} tables)")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    main(*sys.argv[1:])
