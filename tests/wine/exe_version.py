"""Checks the Windows exe's version resource, as Explorer's Properties and
PowerShell's Get-Item read it: the fixed file and product version, and the
strings of its StringFileInfo block.

    python3 tests/wine/exe_version.py build-windows/assign.exe 1.0.0
"""

import struct
import sys

FIXED_SIGNATURE = struct.pack("<I", 0xFEEF04BD)


def fixed_versions(data):
    """The file and product versions of VS_FIXEDFILEINFO, as dotted strings."""
    at = data.index(FIXED_SIGNATURE)
    _, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", data, at)

    def dotted(ms, ls):
        return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
    return dotted(file_ms, file_ls), dotted(product_ms, product_ls)


def string_value(data, key):
    """The value of one String entry: its key in UTF-16, padding to a 32-bit
    boundary, then the value up to its NUL."""
    name = (key + "\0").encode("utf-16-le")
    at = data.index(name) + len(name)
    at += -at % 4
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le")


def main(exe, version):
    with open(exe, "rb") as f:
        data = f.read()
    four_part = version + ".0"
    expected = {
        "fixed file version": four_part,
        "fixed product version": four_part,
        "FileVersion": version,
        "ProductVersion": version,
        "ProductName": "assign",
        "OriginalFilename": "assign.exe",
    }
    found = dict(zip(("fixed file version", "fixed product version"), fixed_versions(data)))
    for key in ("FileVersion", "ProductVersion", "ProductName", "OriginalFilename",
                "FileDescription"):
        found[key] = string_value(data, key)
    for key, value in found.items():
        print(f"{key}: {value}")
    wrong = [key for key, value in expected.items() if found[key] != value]
    if wrong or not found["FileDescription"]:
        sys.exit(f"{exe}: wrong version resource: {wrong or ['FileDescription']}")


if __name__ == "__main__":
    main(*sys.argv[1:])
