"""The release's time check, .ci/archive_times.py, given artifacts of every
kind it reads, each made with one time wrong: it must name that time and
fail, and pass the same artifact made right.

    python3 tests/release/archive_times_test.py
"""

import gzip
import io
import os
import shutil
import struct
import subprocess
import sys
import tarfile
import tempfile
import time
import unittest
import zipfile

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(SOURCE, ".ci", "archive_times.py")
# The epoch: an even number of seconds, as a zip's DOS times hold.
EPOCH = 1700000000
WRONG = EPOCH + 3600


def gz(data, mtime=0):
    return gzip.compress(data, mtime=mtime)


def tar(members, gzip_mtime=0):
    """A tar.gz of (name, data, mtime[, pax headers]), data None for a folder."""
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w", format=tarfile.PAX_FORMAT) as archive:
        for name, data, mtime, *pax in members:
            info = tarfile.TarInfo(name)
            info.mtime = mtime
            info.pax_headers = pax[0] if pax else {}
            if data is None:
                info.type = tarfile.DIRTYPE
                archive.addfile(info)
            else:
                info.size = len(data)
                archive.addfile(info, io.BytesIO(data))
    return gz(buffer.getvalue(), gzip_mtime)


def ar(members):
    """An ar archive of (name, data, mtime), as a .deb is."""
    out = b"!<arch>\n"
    for name, data, mtime in members:
        out += f"{name + '/':<16}{mtime:<12}{0:<6}{0:<6}{'100644':<8}{len(data):<10}`\n".encode()
        out += data + b"\n" * (len(data) % 2)
    return out


def deb(ar_time=EPOCH, member_time=EPOCH, tar_gzip=0, inner_gzip=0):
    data = tar([("./usr/", None, EPOCH), ("./usr/share/doc/assign/changelog.gz",
                                          gz(b"changes\n", inner_gzip), member_time)], tar_gzip)
    return ar([("debian-binary", b"2.0\n", EPOCH), ("control.tar.gz", tar([]), EPOCH),
               ("data.tar.gz", data, ar_time)])


def exe(stamp):
    """The least of a PE file that its header's time is read from."""
    data = bytearray(0x80 + 24)
    data[:2] = b"MZ"
    struct.pack_into("<I", data, 0x3C, 0x80)
    data[0x80:0x84] = b"PE\0\0"
    struct.pack_into("<I", data, 0x88, stamp)
    return bytes(data)


def extended_time(flags, stamp):
    """The extended time stamp: its flags, then the modification time."""
    return struct.pack("<HHBI", 0x5455, 5, flags, stamp)


def zip_archive(path, dos=EPOCH, extended=EPOCH, extended_flags=1, exe_stamp=EPOCH,
                local_dos=None, local_extended=None):
    """A zip of a note and an exe; the local headers' times are the central
    directory's unless given."""
    with zipfile.ZipFile(path, "w") as archive:
        for name, data in (("assign/README.txt", b"notes\r\n"), ("assign/assign.exe",
                                                                  exe(exe_stamp))):
            info = zipfile.ZipInfo(name, time.gmtime(dos)[:6])
            info.extra = extended_time(extended_flags, extended)
            archive.writestr(info, data)
    if local_dos is None and local_extended is None:
        return
    with open(path, "r+b") as file:
        data = bytearray(file.read())
        local = data.index(b"PK\3\4")
        if local_dos is not None:
            year, month, day, hour, minute, second = time.gmtime(local_dos)[:6]
            struct.pack_into("<HH", data, local + 10, hour << 11 | minute << 5 | second // 2,
                             (year - 1980) << 9 | month << 5 | day)
        if local_extended is not None:
            start = local + 30 + struct.unpack_from("<H", data, local + 26)[0]
            data[start:start + 9] = extended_time(1, local_extended)
        file.seek(0)
        file.write(data)


def rpm_package(folder, name, build_time=EPOCH, file_time=EPOCH, inner_gzip=0):
    """A one-file .rpm from rpmbuild: its build time, its file's time and the
    gzip header of that file, a .gz. The file's name decides how far its
    data lies from a multiple of four bytes in the payload."""
    top = os.path.join(folder, "rpmbuild")
    files = os.path.join(folder, "files")
    os.makedirs(files)
    with open(os.path.join(files, name), "wb") as file:
        file.write(gz(b"text\n", inner_gzip))
    os.utime(os.path.join(files, name), (file_time, file_time))
    spec = os.path.join(folder, "t.spec")
    with open(spec, "w", encoding="utf-8") as text:
        text.write(f"""Name: t
Version: 1
Release: 1
Summary: t
License: MIT
BuildArch: noarch
%description
t
%install
mkdir -p %{{buildroot}}/t
cp -p {files}/{name} %{{buildroot}}/t/{name}
%files
/t/{name}
""")
    environment = dict(os.environ, SOURCE_DATE_EPOCH=str(build_time), TZ="UTC")
    subprocess.run(["rpmbuild", "-bb", "--quiet", "--define", f"_topdir {top}",
                    "--define", "use_source_date_epoch_as_buildtime 1",
                    "--define", "clamp_mtime_to_source_date_epoch 0",
                    "--define", "_buildhost builder", "--define", "__os_install_post %{nil}",
                    "--define", "_binary_payload w9.gzdio", spec],
                   check=True, env=environment, stdout=subprocess.DEVNULL)
    return os.path.join(top, "RPMS", "noarch", "t-1-1.noarch.rpm")


def check(*paths):
    """The script's status and what it printed of the faults."""
    result = subprocess.run([sys.executable, "-B", SCRIPT, str(EPOCH), *paths],
                            capture_output=True, text=True, check=False)
    return result.returncode, result.stderr


class WrongTimes(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def write(self, name, data):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as file:
            file.write(data)
        return path

    def assert_reported(self, made, where):
        """Made right, the artifact passes; made wrong, the fault names where."""
        status, faults = check(made(EPOCH))
        self.assertEqual((status, faults), (0, ""))
        status, faults = check(made(WRONG))
        self.assertNotEqual(status, 0)
        self.assertIn(where, faults)

    def test_the_deb(self):
        cases = {
            "an ar member": (lambda t: deb(ar_time=t), ".deb: data.tar.gz: "),
            "a member of its data tar": (lambda t: deb(member_time=t),
                                         "data.tar.gz: ./usr/share/doc/assign/changelog.gz: "),
            "its data tar's gzip header": (lambda t: deb(tar_gzip=t),
                                           "data.tar.gz: gzip header"),
            "a .gz in its data tar": (lambda t: deb(inner_gzip=t),
                                      "changelog.gz: gzip header"),
        }
        for case, (make, where) in cases.items():
            with self.subTest(case):
                self.assert_reported(lambda t, make=make: self.write("a.deb", make(t)), where)

    def test_the_tarball(self):
        cases = {
            "a member": (lambda t: tar([("a/", None, EPOCH), ("a/bin", b"x", t)]),
                         ".tar.gz: a/bin: "),
            "a folder": (lambda t: tar([("a/", None, t)]), ".tar.gz: a: "),
            "a pax access time": (lambda t: tar([("a/", None, EPOCH, {"atime": f"{t}.5"})]),
                                  ".tar.gz: a: pax atime"),
            "a pax change time": (lambda t: tar([("a/", None, EPOCH, {"ctime": str(t)})]),
                                  ".tar.gz: a: pax ctime"),
            "its gzip header": (lambda t: tar([("a/", None, EPOCH)], t),
                                ".tar.gz: gzip header"),
            "a .gz in it": (lambda t: tar([("a/man.1.gz", gz(b"page", t), EPOCH)]),
                            ".tar.gz: a/man.1.gz: gzip header"),
        }
        for case, (make, where) in cases.items():
            with self.subTest(case):
                self.assert_reported(lambda t, make=make: self.write("a.tar.gz", make(t)), where)

    def test_the_zip(self):
        path = os.path.join(self.folder, "a.zip")
        cases = {
            "a DOS time later than the epoch": (lambda t: zip_archive(path, dos=t), "README.txt: DOS time"),
            "a DOS time earlier": (lambda t: zip_archive(path, dos=2 * EPOCH - t),
                                   "README.txt: DOS time"),
            "an extended time stamp": (lambda t: zip_archive(path, extended=t),
                                       "README.txt: extended time stamp"),
            "an extended time stamp with more flags": (
                lambda t: zip_archive(path, extended=t, extended_flags=7),
                "README.txt: extended time stamp"),
            "a local header's DOS time": (lambda t: zip_archive(path, local_dos=t),
                                          "README.txt: local header: DOS time"),
            "a local header's extended time stamp": (
                lambda t: zip_archive(path, local_extended=t),
                "README.txt: local header: extended time stamp"),
            "an exe's header": (lambda t: zip_archive(path, exe_stamp=t),
                                "assign/assign.exe: PE header"),
        }
        for case, (make, where) in cases.items():
            with self.subTest(case):
                self.assert_reported(lambda t, make=make: make(t) or path, where)

    def test_the_rpm(self):
        cases = {
            "its build time": (lambda t: {"build_time": t}, ".rpm: build time"),
            "a file's time": (lambda t: {"file_time": t}, ".rpm: a file time of its header"),
            "a file's time in its payload": (lambda t: {"file_time": t}, ": payload ./t/"),
            "a .gz in its payload": (lambda t: {"inner_gzip": t}, ".gz: gzip header"),
        }
        # The cpio header (110 bytes) and the name's: 0, 1, 2 and 3 bytes of
        # padding before the file's data.
        for name in ("a.gz", "ab.gz", "abc.gz", "abcd.gz"):
            for case, (times, where) in cases.items():
                with self.subTest(case, name=name):
                    def made(t, times=times, name=name):
                        folder = tempfile.mkdtemp(dir=self.folder)
                        return rpm_package(folder, name, **times(t))
                    self.assert_reported(made, where)


if __name__ == "__main__":
    unittest.main()
