"""Shared pieces of the tests that run the Windows program under wine."""

import os


def crlf(data):
    """Output as the Windows program writes it: line feeds as CR LF."""
    return data.replace(b"\n", b"\r\n")


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")  # wine maps drive Z: to /


def read(path):
    """A file's bytes, or none while it does not exist yet."""
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return b""


def use_own_prefix(exe):
    """A wine prefix of the build's own, made on the first run, and wine
    kept quiet."""
    os.environ.setdefault("WINEPREFIX", os.path.join(os.path.dirname(exe), "wineprefix"))
    os.environ.setdefault("WINEDEBUG", "-all")
    os.environ.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml=")
