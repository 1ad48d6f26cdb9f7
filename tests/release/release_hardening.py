"""The release's programs, hardened and stripped: the .deb's by
hardening-check; every Linux program with neither symbol table nor
debugging information; the standalone ones static, with no loader and no
library, relocations read-only (the x86-64 and aarch64 ones static PIEs,
bound at start; Debian's armhf and armel C libraries have no start file for
a static PIE), the armel one for ARMv5TE with soft floating point; the
exes with no symbols, the stack protector's and fortify's runtime linked
in, and no DLL but Windows' own.

    python3 tests/release/release_hardening.py
"""

import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import release_artifacts  # noqa: E402
from release_artifacts import output  # noqa: E402

# Each standalone program: readelf's machine and type.
STANDALONE = {"x86_64": ("Advanced Micro Devices X86-64", "DYN"), "aarch64": ("AArch64", "DYN"),
              "armhf": ("ARM", "EXEC"), "armel": ("ARM", "EXEC")}
EXES = {"win64": "x86_64", "win32": "i686"}


def program(test, artifact):
    """The artifact's Linux program, unpacked."""
    folder = release_artifacts.unpacked(test, artifact)
    for root, _, names in os.walk(folder):
        if "assign" in names and os.path.basename(root) == "bin":
            return os.path.join(root, "assign")
    raise AssertionError(f"{artifact}: no bin/assign")


def exe(test, name):
    folder = release_artifacts.unpacked(test, release_artifacts.windows_zip(name))
    top = os.listdir(folder)[0]
    return os.path.join(folder, top, "assign.exe")


class Linux(unittest.TestCase):
    def test_the_debs_program_by_hardening_check(self):
        # Debian 12's C start files carry no CET marking, so no program
        # linked here can be marked for control-flow protection: that one
        # check is left out.
        subprocess.run(["hardening-check", "--nocfprotection",
                        program(self, release_artifacts.deb())], check=True)

    def test_every_program_is_stripped(self):
        artifacts = [release_artifacts.deb(), release_artifacts.rpm(),
                     release_artifacts.default_tarball()]
        artifacts += [release_artifacts.standalone(name) for name in STANDALONE]
        for artifact in artifacts:
            with self.subTest(os.path.basename(artifact)):
                sections = output("readelf", "-SW", program(self, artifact))
                self.assertNotRegex(sections, r"\] \.(symtab|debug_info) ")

    def test_the_standalone_programs_are_static_and_read_only(self):
        for name, (machine, kind) in STANDALONE.items():
            with self.subTest(name):
                elf = output("readelf", "-hld", program(self, release_artifacts.standalone(name)))
                self.assertRegex(elf, rf"Type: +{kind} ")
                self.assertRegex(elf, rf"Machine: +{re.escape(machine)}\n")
                self.assertIn("GNU_RELRO", elf)
                self.assertNotRegex(elf, "INTERP|NEEDED")
                if kind == "DYN":
                    self.assertIn("BIND_NOW", elf)

    def test_the_armel_program_runs_on_armv5te(self):
        path = program(self, release_artifacts.standalone("armel"))
        attributes = output("readelf", "-A", path)
        self.assertRegex(attributes, r"(?m)^ +Tag_CPU_arch: v5TE$")
        self.assertNotRegex(attributes, r"Tag_(FP_arch|ABI_VFP_args|Advanced_SIMD_arch)")
        self.assertRegex(output("readelf", "-h", path), r"Flags: .*soft-float ABI")


class Windows(unittest.TestCase):
    def test_each_exe_is_stripped_protected_and_needs_windows_alone(self):
        for name, processor in EXES.items():
            with self.subTest(name):
                path = exe(self, name)
                symbols = subprocess.run([f"{processor}-w64-mingw32-nm", path],
                                         capture_output=True, text=True, check=False)
                self.assertIn("no symbols", symbols.stdout + symbols.stderr)
                strings = output("strings", "-a", path)
                for message in ("stack smashing detected", "buffer overflow detected"):
                    self.assertRegex(strings, rf"(?m)^\*\*\* {message} \*\*\*")
                header = output("objdump", "-p", path)
                self.assertEqual(sorted(re.findall(r"DLL Name: (\S+)", header)),
                                 ["ADVAPI32.dll", "KERNEL32.dll", "msvcrt.dll"])


if __name__ == "__main__":
    unittest.main()
