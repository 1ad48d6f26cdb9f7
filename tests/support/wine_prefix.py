"""Shared pieces of the tests that run the Windows program under wine: a
wine prefix of the build's own, handed to every process a test starts, so
that nothing of the user's ~/.wine is read or changed, and a temporary
folder of the suite's own, where tmux keeps its socket and wine its
server's folder, removed when the suite ends."""

import atexit
import hashlib
import os
import shutil
import subprocess
import tempfile

import console_program

_suite_folder = None
_prefixes = set()


def suite_folder():
    """The suite's temporary folder, made on first use and removed at the
    suite's end, once wine's server for each prefix it used has ended."""
    global _suite_folder
    if _suite_folder is None:
        _suite_folder = tempfile.mkdtemp(prefix="assign-wine-")
        atexit.register(_remove_suite_folder)
    return _suite_folder


def _remove_suite_folder():
    for wine_prefix in sorted(_prefixes):
        env = dict(os.environ, WINEPREFIX=wine_prefix, TMPDIR=_suite_folder)
        try:
            subprocess.run(["wineserver", "-w"], env=env, timeout=60, check=False)
        except subprocess.TimeoutExpired:
            subprocess.run(["wineserver", "-k"], env=env, timeout=60, check=False)
    shutil.rmtree(_suite_folder, ignore_errors=True)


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


def ascii_path(path):
    """The file by a path of ASCII alone: under the C locale wine cannot
    name a folder whose path is not ASCII ("…/Мои документы/…"), neither the
    prefix nor the exe, so such a file is reached through a link to its
    folder in the temporary folder, one link for each folder."""
    path = os.path.abspath(path)
    if path.isascii():
        return path
    folder = os.path.dirname(path)
    name = "assign-wine-" + hashlib.sha256(os.fsencode(folder)).hexdigest()[:16]
    link = os.path.join(suite_folder(), name)
    try:
        os.symlink(folder, link)
    except FileExistsError:
        pass
    return os.path.join(link, os.path.basename(path))


def prefix(exe):
    return os.path.join(os.path.dirname(os.path.abspath(exe)), "wineprefix")


def environment(exe, locale=console_program.C_LOCALE):
    """The environment of every process a wine test starts (tmux, wine,
    wineconsole, wineserver): the build's own prefix, whatever the caller
    has set, and wine kept quiet. No debugger is started for a program that
    crashes (it would wait at the console): it ends with its exception's code.
    tmux's socket and wine's server folder are in the suite's folder (wine
    makes its server's in TMPDIR, and leaves it there)."""
    env = console_program.environment(locale)
    env.update(WINEPREFIX=prefix(exe), WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d", TMPDIR=suite_folder(),
               TMUX_TMPDIR=suite_folder())
    _prefixes.add(env["WINEPREFIX"])
    return env


def _wine_programs_start(env):
    """Whether wine's own cmd starts in the prefix, as 64-bit and, where the
    prefix has them, as 32-bit program (a prefix made before wine32 was
    installed cannot load the 32-bit kernel32.dll)."""
    commands = ["cmd"]
    if os.path.exists(os.path.join(env["WINEPREFIX"], "drive_c", "windows", "syswow64",
                                   "cmd.exe")):
        commands.append("C:\\windows\\syswow64\\cmd.exe")
    for command in commands:
        done = subprocess.run(["wine", command, "/c", "echo", "ready"], env=env, timeout=300,
                              stdin=subprocess.DEVNULL, capture_output=True, check=False)
        if b"ready" not in done.stdout:
            return False
    return True


def make_prefix(exe):
    """Makes the prefix on the first run, and anew when wine's own programs
    cannot start in it."""
    env = environment(exe)
    if _wine_programs_start(env):
        return
    subprocess.run(["wineserver", "-k"], env=env, timeout=60, check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-w"], env=env, timeout=60, check=False)
    shutil.rmtree(env["WINEPREFIX"], ignore_errors=True)
    if not _wine_programs_start(env):
        raise SystemExit(f"wine's own programs do not start in a new prefix {env['WINEPREFIX']}")
