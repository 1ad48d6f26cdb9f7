"""Installs the Windows build's .msi under wine as a school's administrator
does, silently (msiexec /i ... /qn), in a prefix and a home of its own: over
an older version, which it replaces, and under a newer one, which refuses it,
by the commands both Windows notes give. The installed program runs through
cmd; the uninstall must leave the prefix as it was: Program Files and
Program Files (x86), both Start menus, the registry's Uninstall keys and
Windows Installer's own record, and the menu entries wine writes for the
shortcuts in the Linux home.

    msi_install.py CMAKE WINDOWS_BUILD VERSION PAGE

It makes the .msi first (the build's msi target, by CMAKE), with the page in
it where PAGE has been built.
"""

import glob
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

from console_program import HEAD, TAIL, expected_report
import wine_prefix
from wine_prefix import crlf, windows_path

CMAKE, BUILD, VERSION, PAGE = sys.argv[1:5]
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
NOTES = ("doc/README.txt", "doc/ru/README.ru.txt")
OLDER = "0.0.1"
# Windows Installer's exit status for an install it refuses (a newer version
# is there), 1603, as a Linux process's status holds it: its low byte.
INSTALL_FAILURE = 1603 & 0xFF
# Where each architecture's program goes on 64-bit Windows.
PROGRAM_FILES = {"x64": "Program Files", "x86": "Program Files (x86)"}
# The Start menu's shortcuts, by name, and their files; the page's where the
# build has it.
SHORTCUTS = {"assign": "assign.exe", "assign.html": "assign.html",
             "README.ru.txt": "README.ru.txt", "README.txt": "README.txt"}
UNINSTALL_KEYS = [r"Software\Microsoft\Windows\CurrentVersion\Uninstall",
                  r"Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall"]
# Windows Installer's record of what it installed; it keeps its empty keys.
INSTALLER_KEYS = [r"Software\Classes\Installer",
                  r"Software\Microsoft\Windows\CurrentVersion\Installer"]


def documented_commands():
    """The install and the uninstall command of the Windows notes, as
    {switch: the package named}, the same in both notes; each names the
    other architecture's package too."""
    found = []
    for note in NOTES:
        with open(os.path.join(SOURCE, note), encoding="utf-8") as f:
            text = f.read()
        commands = re.findall(r"^    msiexec (/[ix]) (\S+\.msi) /qn$", text, re.M)
        found.append(dict(commands))
        for arch in PROGRAM_FILES:
            if f"assign-{VERSION}-windows-{arch}.msi" not in text:
                sys.exit(f"{note} does not name assign-{VERSION}-windows-{arch}.msi")
    if found[0] != found[1] or sorted(found[0]) != ["/i", "/x"]:
        sys.exit(f"the notes' msiexec commands differ, or one is missing: {found}")
    return found[0]


def make_msi():
    if os.path.exists(PAGE):
        subprocess.run([CMAKE, f"-DASSIGN_WEB_PAGE={PAGE}", BUILD], check=True,
                       stdout=subprocess.DEVNULL, timeout=120)
    subprocess.run([CMAKE, "--build", BUILD, "--target", "msi"], check=True,
                   stdout=subprocess.DEVNULL, timeout=300)
    return sorted(glob.glob(os.path.join(BUILD, f"assign-{VERSION}-windows-*.msi")))


def msi_table(msi, table):
    """A table of the .msi as rows of columns (msiinfo export: two lines of
    column types and names, then the rows)."""
    text = subprocess.run(["msiinfo", "export", msi, table], check=True, capture_output=True,
                          text=True, timeout=60).stdout
    return [line.split("\t") for line in text.splitlines()[3:]]


def older_upgrades(msi):
    """The queries that put back the Upgrade table's rows with the older
    version in place of this one (the versions are in its key, which no
    UPDATE may change)."""
    queries = []
    for row in msi_table(msi, "Upgrade"):
        code, low, high, language, attributes, remove, action = row
        columns = {"UpgradeCode": code, "VersionMin": low, "VersionMax": high,
                   "Language": language, "Attributes": attributes, "Remove": remove,
                   "ActionProperty": action}
        columns = {name: OLDER if value == VERSION else value
                   for name, value in columns.items() if value}
        names = ", ".join(f"`{name}`" for name in columns)
        values = ", ".join(value if name == "Attributes" else f"'{value}'"
                           for name, value in columns.items())
        queries += ["-q", f"INSERT INTO `Upgrade` ({names}) VALUES ({values})"]
    return queries


def older_copy(msi, folder):
    """The same package as an older version of it would be: another version,
    product code and package code, and the versions it replaces and refuses
    its own."""
    older = os.path.join(folder, "older.msi")
    shutil.copy(msi, older)
    summary = subprocess.run(["msiinfo", "suminfo", msi], check=True, capture_output=True,
                             text=True, timeout=60).stdout
    template = re.search(r"^Template: (.*)$", summary, re.M).group(1)
    subprocess.run(["msibuild", older,
                    "-q", f"UPDATE Property SET Value = '{OLDER}' WHERE Property = 'ProductVersion'",
                    "-q", "UPDATE Property SET Value = '{00000000-0000-4000-8000-000000000001}' "
                          "WHERE Property = 'ProductCode'",
                    "-q", "DELETE FROM `Upgrade`", *older_upgrades(msi),
                    "-s", "assign", "", template, "{00000000-0000-4000-8000-000000000002}"],
                   check=True, timeout=60)
    return older


def registry(path):
    """Wine's registry file as {key: sorted values}, times left out, and keys
    that hold nothing left out too."""
    keys = {}
    key = None
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        for line in f:
            line = line.rstrip("\n")
            section = re.match(r"^\[(.*)\](?: \d+)?$", line)
            if section:
                key = section.group(1).replace("\\\\", "\\")
                keys.setdefault(key, [])
            elif key is not None and line and not line.startswith("#"):
                keys[key].append(line)
    return {name: sorted(values) for name, values in keys.items() if values}


def subtrees(keys, roots):
    return {name: values for name, values in keys.items()
            if any(name.lower() == root.lower() or name.lower().startswith(root.lower() + "\\")
                   for root in roots)}


def tree(folder):
    """Every folder and file below `folder`, files with their bytes' digest."""
    found = {}
    for top, folders, files in os.walk(folder):
        for name in folders:
            found[os.path.relpath(os.path.join(top, name), folder) + "/"] = ""
        for name in files:
            path = os.path.join(top, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = hashlib.sha256(f.read()).hexdigest()
    return found


def changes(before, after):
    """What differs between two states, flattened into one line each."""
    if isinstance(before, dict) and isinstance(after, dict):
        return [f"{name}: {change}" for name in sorted(before.keys() | after.keys())
                for change in changes(before.get(name), after.get(name))]
    if before == after:
        return []
    if before is None:
        return ["added"]
    if after is None:
        return ["removed"]
    return [f"{before!r} -> {after!r}"]


class Machine:
    """A 64-bit Windows of its own: a wine prefix, and the Linux home that
    wine writes its menu entries into."""

    def __init__(self, folder):
        # The harness's environment, its prefix the one beside an exe in the
        # folder; the home, the runtime folder and wine's server folder
        # (under TMPDIR) are the folder's too, and no display is used.
        self.env = wine_prefix.environment(os.path.join(folder, "assign.exe"))
        for name in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "DISPLAY", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        self.home = os.path.join(folder, "home")
        self.env.update(HOME=self.home, XDG_RUNTIME_DIR=os.path.join(folder, "runtime"),
                        TMPDIR=os.path.join(folder, "tmp"), WINEARCH="win64")
        for name in ("HOME", "XDG_RUNTIME_DIR", "TMPDIR"):
            os.mkdir(self.env[name], 0o700)
        self.drive = os.path.join(self.env["WINEPREFIX"], "drive_c")
        self.wine("wineboot", "-i")

    def wine(self, *command):
        """Runs a wine command and waits for every process of the session to
        end, so that the prefix's files and registry are written."""
        done = subprocess.run(list(command), env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=300, check=False)
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=120, check=True)
        return done

    def msiexec(self, *arguments):
        return self.wine("wine", "msiexec", *arguments, "/qn").returncode

    def start_menus(self):
        return [os.path.join(self.drive, "ProgramData", "Microsoft", "Windows", "Start Menu"),
                *glob.glob(os.path.join(self.drive, "users", "*", "AppData", "Roaming",
                                        "Microsoft", "Windows", "Start Menu"))]

    def folders(self):
        """What an install may touch on the drive."""
        return {folder: tree(os.path.join(self.drive, folder))
                for folder in ("Program Files", "Program Files (x86)")} | {
            os.path.relpath(menu, self.drive): tree(menu) for menu in self.start_menus()}

    def menu_entries(self):
        """The files wine writes in the home for the Start menu's shortcuts:
        a .desktop and a .menu for each. The .directory files, which name a
        menu's folder, wine writes once and never removes, for whichever
        program made the folder: they are left aside."""
        entries = tree(self.home)
        return {path: digest for path, digest in entries.items()
                if not path.endswith("/") and "/desktop-directories/" not in "/" + path}

    def registry(self):
        system = registry(os.path.join(self.env["WINEPREFIX"], "system.reg"))
        user = registry(os.path.join(self.env["WINEPREFIX"], "user.reg"))
        return {"uninstall": subtrees(system, UNINSTALL_KEYS),
                "user uninstall": subtrees(user, UNINSTALL_KEYS),
                "installer": subtrees(system, INSTALLER_KEYS),
                "user installer": subtrees(user, [r"Software\Microsoft\Installer"])}

    def state(self):
        return {"folders": self.folders(), "home": self.menu_entries(),
                "registry": self.registry()}

    def products(self):
        """The products in the Uninstall keys: {product code: DisplayVersion}."""
        found = {}
        for name, values in self.registry()["uninstall"].items():
            code = re.search(r"\\(\{[0-9A-F-]+\})$", name)
            version = [v for v in values if v.startswith('"DisplayVersion"=')]
            if code and version:
                found[code.group(1)] = version[0].split("=", 1)[1].strip('"')
        return found


class MsiInstall(unittest.TestCase):
    msi = None

    def setUp(self):
        commands = documented_commands()
        self.assertEqual(set(commands.values()), {f"assign-{VERSION}-windows-x64.msi"})
        self.folder = tempfile.mkdtemp(prefix="assign-msi-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.machine = Machine(self.folder)
        self.addCleanup(subprocess.run, ["wineserver", "-k"], env=self.machine.env,
                        timeout=60, check=False)
        self.arch = re.search(r"-windows-(x64|x86)\.msi$", self.msi).group(1)
        self.files = os.path.join(self.folder, "files")
        subprocess.run(["msiextract", "-C", self.files, self.msi], check=True,
                       stdout=subprocess.DEVNULL, timeout=60)
        self.installed = os.path.join(self.machine.drive, PROGRAM_FILES[self.arch], "assign")
        properties = dict(row[:2] for row in msi_table(self.msi, "Property"))
        self.product = properties["ProductCode"]

    def check_installed(self):
        # msiextract names 32-bit Program Files as such, the 64-bit one not.
        top = [t for t, _, names in os.walk(self.files) if "assign.exe" in names]
        files = tree(top[0])
        self.assertEqual(tree(self.installed), files)
        self.assertIn("assign.exe", files)
        self.assertEqual(self.machine.products(), {self.product: VERSION})
        # The Start menu folder: a shortcut to the program and to each
        # document (wine's Windows Installer makes it in the user's Start menu
        # even for a per-machine install; Windows in the one of all users).
        menus = [os.path.join(menu, "Programs", "assign") for menu in self.machine.start_menus()]
        menu = [folder for folder in menus if os.path.isdir(folder)]
        self.assertEqual(len(menu), 1, menus)
        shortcuts = {name: target for name, target in SHORTCUTS.items() if target in files}
        self.assertEqual(sorted(os.listdir(menu[0])), sorted(n + ".lnk" for n in shortcuts))
        for shortcut, target in shortcuts.items():
            with open(os.path.join(menu[0], shortcut + ".lnk"), "rb") as f:
                link = f.read()
            path = f"C:\\{PROGRAM_FILES[self.arch]}\\assign\\{target}"
            self.assertTrue(path.encode() in link or path.encode("utf-16-le") in link,
                            f"{shortcut}.lnk does not lead to {path}")
        names = {os.path.basename(p) for p in self.machine.menu_entries() if p.endswith(".desktop")}
        self.assertEqual(names, {n + ".desktop" for n in shortcuts})

    def run_program(self):
        """The installed exe, as a batch file starts it: through a pipe of
        cmd's, with no console for the key, so that it ends with -1."""
        batch = os.path.join(self.folder, "run.cmd")
        with open(batch, "w", newline="\r\n") as f:
            f.write(f'@echo Tulsov| "C:\\{PROGRAM_FILES[self.arch]}\\assign\\assign.exe"\n')
        done = self.machine.wine("wine", "cmd", "/c", windows_path(batch))
        self.assertEqual(done.stdout, crlf(HEAD + expected_report(b"Tulsov") + TAIL))
        self.assertEqual(done.returncode, 255)

    def test_upgrade_run_and_uninstall(self):
        before = self.machine.state()
        older = older_copy(self.msi, self.folder)
        with self.subTest("the older version installs"):
            self.assertEqual(self.machine.msiexec("/i", windows_path(older)), 0)
            self.assertEqual(list(self.machine.products().values()), [OLDER])
        with self.subTest("the new version replaces it"):
            self.assertEqual(self.machine.msiexec("/i", windows_path(self.msi)), 0)
            self.check_installed()
        with self.subTest("the installed program runs"):
            self.run_program()
        with self.subTest("the older version is refused"):
            self.assertEqual(self.machine.msiexec("/i", windows_path(older)), INSTALL_FAILURE)
            self.check_installed()
        with self.subTest("the uninstall leaves nothing"):
            self.assertEqual(self.machine.msiexec("/x", windows_path(self.msi)), 0)
            # Wine drops a shortcut's menu entries at the start of its next
            # session (winemenubuilder -r, from wineboot), not at once.
            self.machine.wine("wine", "cmd", "/c", "exit")
            after = self.machine.state()
            for part in before:
                self.assertEqual(changes(before[part], after[part]), [], part)


def main():
    packages = make_msi()
    if not packages:
        sys.exit(f"no assign-{VERSION}-windows-*.msi in {BUILD}")
    failed = False
    for msi in packages:
        print(f"{os.path.basename(msi)}:", flush=True)
        MsiInstall.msi = msi
        suite = unittest.defaultTestLoader.loadTestsFromTestCase(MsiInstall)
        failed |= not unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful()
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
