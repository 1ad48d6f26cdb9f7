"""What the release suites share: the folder of artifacts that .ci/release
made (ASSIGN_RELEASE, which CTest sets), the epoch every time in them is,
each artifact by its kind, and unpacking one into a folder of the test's.
"""

import email.utils
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SKIPPED = 77
# The standalone tarballs, by their names' processors.
STANDALONE = ("x86_64", "aarch64", "armhf", "armel")


def folder():
    return os.path.abspath(os.environ.get("ASSIGN_RELEASE", "build/release"))


def skip(reason):
    """Skips the whole suite, as run_suite.py does, so that CTest counts it."""
    print(f"skipped: {reason}")
    sys.exit(SKIPPED)


def epoch():
    """SOURCE_DATE_EPOCH, or the time of doc/changelog's newest entry, as
    .ci/release takes it."""
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    with open(os.path.join(SOURCE, "doc", "changelog"), encoding="utf-8") as changelog:
        trailer = next(line for line in changelog if line.startswith(" -- "))
    return int(email.utils.parsedate_to_datetime(trailer.split(">", 1)[1].strip()).timestamp())


def one(pattern):
    """The one artifact whose name matches the glob pattern."""
    found = sorted(glob.glob(os.path.join(folder(), pattern)))
    if len(found) != 1:
        raise AssertionError(f"{folder()}: expected one {pattern}, found {found}")
    return found[0]


def deb():
    return one("assign_*_amd64.deb")


def rpm():
    return one("assign-*-1.x86_64.rpm")


def standalone(processor):
    return one(f"assign-*-Linux-{processor}-static.tar.gz")


def default_tarball():
    return one("assign-*-Linux-x86_64.tar.gz")


def windows_zip(name):
    """name: win64 or win32."""
    return one(f"assign-*-{name}.zip")


def archives():
    """Every archive of the release, in the order of their names."""
    return sorted(path for path in glob.glob(os.path.join(folder(), "*"))
                  if re.search(r"\.(deb|rpm|tar\.gz|zip)$", path))


def output(*command, **options):
    return subprocess.run(command, capture_output=True, text=True, check=True,
                          **options).stdout


def unpacked(test, path):
    """The artifact unpacked into a folder removed after the test."""
    target = tempfile.mkdtemp()
    test.addCleanup(shutil.rmtree, target)
    if path.endswith(".deb"):
        subprocess.run(["dpkg-deb", "-x", path, target], check=True)
    elif path.endswith(".rpm"):
        payload = subprocess.run(["rpm2cpio", path], capture_output=True, check=True).stdout
        subprocess.run(["cpio", "-idm", "--quiet"], input=payload, cwd=target, check=True)
    else:
        shutil.unpack_archive(path, target)
    return target
