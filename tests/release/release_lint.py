"""The packages by their distributions' linters: lintian on the .deb, every
tag down to the pedantic ones, none an error or a warning; rpmlint on the
.rpm (with .ci/rpmlint.toml), which reports only the missing signature, for
whoever publishes the package.

    python3 tests/release/release_lint.py lintian|rpmlint
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import release_artifacts  # noqa: E402


def lintian():
    subprocess.run(["lintian", "--fail-on", "error,warning", "--display-level", ">=pedantic",
                    release_artifacts.deb()], check=True)


def rpmlint():
    result = subprocess.run(["rpmlint", "-c", os.path.join(release_artifacts.SOURCE, ".ci",
                                                           "rpmlint.toml"),
                             release_artifacts.rpm()],
                            capture_output=True, text=True, check=False)
    report = result.stdout + result.stderr
    print(report)
    faults = re.findall(r"(?m)^assign\.x86_64: [EW]: .*$", report)
    if faults != ["assign.x86_64: E: no-signature"]:
        sys.exit(f"rpmlint: expected only assign.x86_64: E: no-signature, found {faults}")


if __name__ == "__main__":
    {"lintian": lintian, "rpmlint": rpmlint}[sys.argv[1]]()
