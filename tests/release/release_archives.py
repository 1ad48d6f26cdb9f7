"""Every entry of every archive of the release, its time, its mode and its
owner. Times: every one the epoch, by .ci/archive_times.py. Modes: a
folder 0755, the program 0755, any other file 0644, in the tarballs, the
.deb's files and control members, the .rpm's files and the zips' entries.
Owners: root, in the same but the zips, which hold none.

    python3 tests/release/release_archives.py Times|Modes|Owners

A tarball's owners are its builder's: the owners are checked as root alone,
and skipped otherwise.
"""

import io
import os
import stat
import subprocess
import sys
import tarfile
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import release_artifacts  # noqa: E402

PROGRAMS = ("bin/assign", "assign.exe")
# The .deb's maintainer scripts would be programs too; it has none.
CONTROL_FILES = ("./control", "./md5sums")


def expected_mode(name, is_folder):
    if is_folder or name.endswith(PROGRAMS):
        return 0o755
    return 0o644


def tar_entries(where, data):
    """(where, name, is folder, mode, uid, gid, user, group) of a tar."""
    with tarfile.open(fileobj=io.BytesIO(data)) as archive:
        for member in archive:
            yield (where, member.name, member.isdir(), member.mode, member.uid, member.gid,
                   member.uname, member.gname)


def entries():
    """Every entry of every archive but the zips'."""
    for path in release_artifacts.archives():
        name = os.path.basename(path)
        if path.endswith(".tar.gz"):
            with open(path, "rb") as tarball:
                yield from tar_entries(name, tarball.read())
        elif path.endswith(".deb"):
            for part in ("--fsys-tarfile", "--ctrl-tarfile"):
                data = subprocess.run(["dpkg-deb", part, path], capture_output=True,
                                      check=True).stdout
                yield from tar_entries(f"{name} {part}", data)
        elif path.endswith(".rpm"):
            query = release_artifacts.output(
                "rpm", "-qp", "--qf", "[%{FILEMODES} %{FILEUSERNAME} %{FILEGROUPNAME} "
                "%{FILENAMES}\n]", path)
            for line in query.splitlines():
                mode, user, group, file = line.split(" ", 3)
                yield (name, file, stat.S_ISDIR(int(mode)), int(mode), 0, 0, user, group)


class Times(unittest.TestCase):
    def test_every_time_is_the_epoch(self):
        archives = release_artifacts.archives()
        self.assertTrue(archives)
        subprocess.run([sys.executable, "-B", os.path.join(release_artifacts.SOURCE, ".ci",
                                                           "archive_times.py"),
                        str(release_artifacts.epoch()), *archives], check=True)


class Modes(unittest.TestCase):
    def test_every_entry_has_its_mode(self):
        for where, name, is_folder, mode, *_ in entries():
            with self.subTest(where, entry=name):
                if where.endswith("--ctrl-tarfile") and not is_folder:
                    self.assertIn(name, CONTROL_FILES)
                self.assertEqual(oct(stat.S_IMODE(mode)), oct(expected_mode(name, is_folder)))

    def test_every_zip_entry_has_its_unix_mode(self):
        # A zip made on Unix keeps the mode in the high half of its external
        # attributes; unzip gives the files those.
        for name in ("win64", "win32"):
            with zipfile.ZipFile(release_artifacts.windows_zip(name)) as archive:
                for member in archive.infolist():
                    with self.subTest(name, entry=member.filename):
                        self.assertEqual(member.create_system, 3)
                        mode = member.external_attr >> 16
                        self.assertEqual(oct(stat.S_IMODE(mode)),
                                         oct(expected_mode(member.filename, member.is_dir())))


class Owners(unittest.TestCase):
    def test_every_entry_is_roots(self):
        for where, name, _, _, uid, gid, user, group in entries():
            with self.subTest(where, entry=name):
                self.assertEqual((uid, gid), (0, 0))
                self.assertEqual((user, group), ("root", "root"))


if __name__ == "__main__":
    if "Owners" in sys.argv[1:] and os.geteuid() != 0:
        release_artifacts.skip("not root: the tarballs' owners are whoever builds them")
    unittest.main()
