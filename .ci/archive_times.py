"""Checks that every time an artifact records is the epoch given: the members
of the .deb's ar archive and of the tar archives in it, the .rpm's build
time, file times and cpio payload, every tarball's entries, every zip's
entries, with their pax access and change times, every zip's entries
(their DOS times as UTC, and their extended time stamps, in the central
directory and in each local header) and the header of each exe in a zip;
and in all of them, the header of each gzip stream (which gzip -n leaves
at 0). Prints each time that is not, and
fails then.

    python3 .ci/archive_times.py EPOCH ARTIFACT...
"""

import io
import struct
import subprocess
import sys
import tarfile
import time
import zipfile

faults = []


def expect(where, found, epoch):
    if found != epoch:
        faults.append(f"{where}: {found} ({time.strftime('%F %T', time.gmtime(found))} UTC),"
                      f" not {epoch}")


def gzip_header(where, data, epoch):
    """A gzip stream's MTIME: 0 (none given) or the epoch."""
    if data[:2] == b"\x1f\x8b":
        (stamp,) = struct.unpack_from("<I", data, 4)
        if stamp:
            expect(f"{where}: gzip header", stamp, epoch)


def tar(where, data, epoch):
    gzip_header(where, data, epoch)
    with tarfile.open(fileobj=io.BytesIO(data)) as archive:
        for member in archive:
            expect(f"{where}: {member.name}", int(member.mtime), epoch)
            # A pax header may carry the access and change times too.
            for kind in ("atime", "ctime"):
                if kind in member.pax_headers:
                    expect(f"{where}: {member.name}: pax {kind}",
                           int(float(member.pax_headers[kind])), epoch)
            if member.isfile() and member.name.endswith(".gz"):
                gzip_header(f"{where}: {member.name}", archive.extractfile(member).read(), epoch)


def ar(where, data, epoch):
    """The .deb: an ar archive of debian-binary and two tar archives."""
    assert data.startswith(b"!<arch>\n"), f"{where}: not an ar archive"
    offset = 8
    while offset < len(data):
        header = data[offset:offset + 60]
        name = header[:16].decode().strip().rstrip("/")
        size = int(header[48:58])
        member = data[offset + 60:offset + 60 + size]
        expect(f"{where}: {name}", int(header[16:28]), epoch)
        if ".tar" in name:
            tar(f"{where}: {name}", member, epoch)
        offset += 60 + size + size % 2


def cpio(where, data, epoch):
    """The .rpm's payload, in the new ASCII (newc) form rpm2cpio gives."""
    offset = 0
    while True:
        assert data[offset:offset + 6] in (b"070701", b"070702"), f"{where}: not newc cpio"
        fields = [int(data[offset + 6 + 8 * i:offset + 14 + 8 * i], 16) for i in range(13)]
        name_size, size, mtime = fields[11], fields[6], fields[5]
        name = data[offset + 110:offset + 110 + name_size - 1].decode()
        if name == "TRAILER!!!":
            return
        expect(f"{where}: payload {name}", mtime, epoch)
        offset = (offset + 110 + name_size + 3) & ~3
        member = data[offset:offset + size]
        if name.endswith(".gz"):
            gzip_header(f"{where}: payload {name}", member, epoch)
        offset = (offset + size + 3) & ~3


def rpm(where, path, epoch):
    query = subprocess.run(["rpm", "-qp", "--qf", "%{BUILDTIME}\n[%{FILEMTIMES}\n]", path],
                           capture_output=True, text=True, check=True).stdout.split()
    expect(f"{where}: build time", int(query[0]), epoch)
    for stamp in query[1:]:
        expect(f"{where}: a file time of its header", int(stamp), epoch)
    cpio(where, subprocess.run(["rpm2cpio", path], capture_output=True, check=True).stdout,
         epoch)


def exe_header(where, data, epoch):
    """The PE file header's TimeDateStamp, after its signature."""
    (pe,) = struct.unpack_from("<I", data, 0x3C)
    assert data[pe:pe + 4] == b"PE\0\0", f"{where}: not a PE file"
    (stamp,) = struct.unpack_from("<I", data, pe + 8)
    expect(f"{where}: PE header", stamp, epoch)


def extended_time(where, extra, epoch):
    """The extended time stamp among a zip header's extra fields: its flags,
    then the modification time when their first bit is set."""
    while len(extra) >= 4:
        kind, size = struct.unpack_from("<HH", extra)
        if kind == 0x5455 and size >= 5 and extra[4] & 1:
            expect(f"{where}: extended time stamp", struct.unpack_from("<I", extra, 5)[0], epoch)
        extra = extra[4 + size:]


def dos_time(where, found, dos):
    if found != dos:
        faults.append(f"{where}: DOS time {found}, not {dos}")


def zip_file(where, path, epoch):
    # DOS times have two-second steps; the zip's are UTC.
    dos = time.gmtime(epoch - epoch % 2)[:6]
    with open(path, "rb") as raw:
        data = raw.read()
    with zipfile.ZipFile(path) as archive:
        for member in archive.infolist():
            name = f"{where}: {member.filename}"
            dos_time(name, member.date_time, dos)
            extended_time(name, member.extra, epoch)
            # Each member's local header has its own time and extra fields,
            # which unzip reads: they need not be the central directory's.
            local = member.header_offset
            assert data[local:local + 4] == b"PK\3\4", f"{name}: no local header"
            clock, day, name_size, extra_size = struct.unpack_from("<HH12xHH", data, local + 10)
            dos_time(f"{name}: local header", (1980 + (day >> 9), day >> 5 & 15, day & 31,
                                               clock >> 11, clock >> 5 & 63, (clock & 31) * 2), dos)
            start = local + 30 + name_size
            extended_time(f"{name}: local header", data[start:start + extra_size], epoch)
            if member.filename.endswith(".exe"):
                exe_header(name, archive.read(member), epoch)


def main():
    epoch = int(sys.argv[1])
    for path in sys.argv[2:]:
        if path.endswith(".deb"):
            with open(path, "rb") as artifact:
                ar(path, artifact.read(), epoch)
        elif path.endswith(".rpm"):
            rpm(path, path, epoch)
        elif path.endswith((".tar.gz", ".tar.xz", ".tar")):
            with open(path, "rb") as artifact:
                tar(path, artifact.read(), epoch)
        elif path.endswith(".zip"):
            zip_file(path, path, epoch)
        else:
            sys.exit(f"{path}: no archive this script reads")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        sys.exit(f"{len(faults)} times are not the epoch {epoch}")
    print(f"every time in {len(sys.argv) - 2} artifacts is {epoch}")


if __name__ == "__main__":
    main()
