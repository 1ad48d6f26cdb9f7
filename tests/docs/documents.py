"""The documents against the program and against each other: the two
manual pages and the Windows note give the same exit codes for the same
keys, and the program gives them; what they show of the program's screen is
what it prints, byte for byte; the problems they name for an example surname
are its problems; the teachers' recipes run as written, at a terminal,
without waiting for a key, and print what the documents show; the READMEs
keep CI's two commands and stay short; every link leads to a file; what the
manual pages say of a code page 866 file and of a pipe, and what the
READMEs say of garbled text, uninstalling and bugs, holds; HACKING's fuzz
commands work from a fresh clone."""

import fnmatch
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "support"))

import doc_text
import console_program
from console_program import (C_LOCALE, HEAD, UTF8_LOCALE, binary, close, finish, in_utf8, on_screen, read_screen,
                             start_in_terminal, type_keys, wait_for_raw_mode)

# What a terminal sends for each key the documents name (xterm's sequences;
# Backspace as the erase character DEL).
KEY_BYTES = {
    "Enter": b"\r", "Esc": b"\x1b", "Ctrl+C": b"\x03", "Tab": b"\t", "Shift+Tab": b"\x1b[Z",
    "ж": "ж".encode(), "А": "А".encode(), "€": "€".encode(), "ü": "ü".encode(),
    "Backspace": b"\x7f", "arrows": b"\x1b[A", "Home": b"\x1b[H",
    "End": b"\x1b[F", "Insert": b"\x1b[2~", "Delete": b"\x1b[3~", "Page Up": b"\x1b[5~",
    "Page Down": b"\x1b[6~", "F11": b"\x1b[23~", "F12": b"\x1b[24~", "F1": b"\x1bOP",
    "F10": b"\x1b[21~", "Alt": b"\x1bx",
}

FOUR_DOCUMENTS = doc_text.READMES + doc_text.MANUALS
QUICK_START = ("cmake -S . -B build && cmake --build build && ./build/assign",
               "cmake -S . -B build && cmake --build build && ctest --test-dir build --output-on-failure")
README_LIMIT = 6 * 1024


def printed(word):
    """The program's standard output for a typed line, in a UTF-8 locale."""
    out, _ = console_program.run_piped(word.encode() + b"\n", locale=UTF8_LOCALE)
    return out.decode()


def problems(word, locale):
    """The first and the last problem of each section for a word's bytes
    under a locale."""
    out, _ = console_program.run_piped(word + b"\n", locale=locale)
    return re.findall(rb"(-?\d+),-?\d+,\.\.\.,(-?\d+)", out)


def manual_text(name, section):
    """The text of a manual page's section, as a reader sees it in one line."""
    return " ".join(filter(None, map(doc_text.roff_text,
                                     doc_text.roff_section(doc_text.read(name), section))))


def section_1(word):
    """The first and the last problem of section 1 for a word."""
    numbers = re.search(r"из 1-го раздела 10 задач с номерами: (\d+),\d+,\.\.\.,(\d+);",
                        printed(word))
    return int(numbers[1]), int(numbers[2])


class ExitCodes(unittest.TestCase):
    def test_the_documents_give_the_same_codes_for_the_same_keys(self):
        english, russian = map(doc_text.document_exit_tokens, doc_text.MANUALS)
        self.assertEqual(russian, english)
        # The Windows notes name no POSIX status, but the same keys and codes.
        for note in doc_text.WINDOWS_NOTES:
            with self.subTest(note):
                self.assertEqual(doc_text.key_codes(doc_text.document_exit_tokens(note)),
                                 doc_text.key_codes(english))

    def test_the_program_gives_the_documented_codes(self):
        documented = doc_text.key_codes(doc_text.document_exit_tokens(doc_text.MANUALS[0]))
        self.assertEqual(set(documented), set(KEY_BYTES))
        for key, code in documented.items():
            with self.subTest(key):
                session = start_in_terminal(locale=UTF8_LOCALE)
                self.addCleanup(close, session)
                attributes = termios.tcgetattr(session.slave)
                attributes[6][termios.VERASE] = b"\x7f"
                termios.tcsetattr(session.slave, termios.TCSANOW, attributes)
                read_screen(session, on_screen(in_utf8(HEAD)))
                type_keys(session, b"abc\r")
                wait_for_raw_mode(session)
                type_keys(session, KEY_BYTES[key])
                self.assertEqual(finish(session), code)


class ProgramTexts(unittest.TestCase):
    def test_readme_sample_screens_are_what_the_terminal_shows(self):
        # The prompt, the line the student typed (the terminal's echo), then
        # the rest of what the program printed.
        for name in doc_text.READMES:
            with self.subTest(name):
                _, sample = doc_text.fenced_blocks(doc_text.read(name).split("\n"))[0]
                typed = sample.split("\n")[3]
                out = printed(typed)
                prompt_end = out.index("\n\n") + 2
                self.assertEqual(sample, out[:prompt_end] + typed + "\n" + out[prompt_end:])

    def test_manual_report_is_the_report_for_abc(self):
        # A manual page cannot show a line's trailing space.
        report = [line.rstrip() for line in printed("abc").split("\n")
                  if line.startswith(("  Вам", " из "))]
        for name in doc_text.MANUALS:
            with self.subTest(name):
                description = doc_text.roff_section(doc_text.read(name), ("DESCRIPTION", "ОПИСАНИЕ"))
                self.assertEqual(doc_text.nofill_blocks(description), [report])

    def test_the_manuals_diagnostics_are_what_the_program_says(self):
        # A full disk, and a directory as standard input.
        directory = os.open(doc_text.SOURCE, os.O_RDONLY | os.O_DIRECTORY)
        self.addCleanup(os.close, directory)
        with open("/dev/full", "wb") as full:
            written = console_program.run_without_terminal(input=b"abc\n", stdout=full).stderr
        read = console_program.run_without_terminal(stdin=directory, stdout=subprocess.DEVNULL).stderr
        said = [[line] for line in (written + read).decode().splitlines()]
        for name in doc_text.MANUALS:
            with self.subTest(name):
                diagnostics = doc_text.roff_section(doc_text.read(name),
                                                    ("DIAGNOSTICS", "ДИАГНОСТИКА"))
                self.assertEqual(doc_text.nofill_blocks(diagnostics), said)

    def test_example_surnames_get_the_problems_the_documents_name(self):
        # The letter case and problem 0, which change what a student solves.
        for name in FOUR_DOCUMENTS:
            examples = doc_text.example_ranges(name)
            self.assertGreaterEqual({word for word, _, _ in examples},
                                    {"Tulsov", "tulsov", "TULSOV", "Gusev"}, name)
            for word, first, last in examples:
                with self.subTest(name, word=word):
                    self.assertEqual(section_1(word), (first, last))

    def test_the_readmes_count_as_many_characters_as_the_program(self):
        # A word one longer than the count gets the problems of its start,
        # and the last character counted changes them.
        for name in doc_text.READMES:
            with self.subTest(name):
                count = int(re.search(r"(\d+) (?:characters|символ)", doc_text.read(name))[1])
                self.assertEqual(section_1("a" * count + "b"), section_1("a" * count))
                self.assertNotEqual(section_1("a" * (count - 1) + "b"), section_1("a" * count))


class Readmes(unittest.TestCase):
    def test_ci_commands_come_first_and_the_readmes_stay_short(self):
        for name in doc_text.READMES:
            with self.subTest(name):
                text = doc_text.read(name)
                blocks = doc_text.fenced_blocks(text.split("\n"))
                self.assertEqual(blocks[1], ("", "".join(line + "\n" for line in QUICK_START)))
                self.assertLess(len(text.encode()), README_LIMIT)

    def test_ci_runs_the_readmes_test_command_a_command_a_line(self):
        # Under set -e a failure before the last command of a && list would
        # not stop CI.
        ci = doc_text.read(".ci/steps/build-and-tests.sh").split("\n")
        commands = QUICK_START[1].split(" && ")
        self.assertIn(commands[0], ci)
        start = ci.index(commands[0])
        self.assertEqual(ci[start:start + len(commands)], commands)

    def test_links_lead_to_files_of_the_tree(self):
        for name in doc_text.MARKDOWN:
            folder = os.path.dirname(os.path.join(doc_text.SOURCE, name))
            for target in doc_text.markdown_links(doc_text.read(name)):
                with self.subTest(name, link=target):
                    self.assertTrue(os.path.exists(os.path.join(folder, target)))


def test_map_rows():
    """tests/README.md's rows: behaviour, file, case and command, each
    cell's text without its backquotes."""
    for line in doc_text.read("tests/README.md").split("\n"):
        cells = [cell.strip().strip("`") for cell in line.strip("|").split(" | ")]
        if line.startswith("| ") and len(cells) == 4 and cells[0] != "behaviour":
            yield cells


def case_is_in(source, case):
    """Whether a suite's text defines the case: a Python suite's
    Class.test_name, a GoogleTest Suite.Name (TEST, TEST_F or TEST_P, which
    it returns), a node test's title."""
    if re.fullmatch(r"\w+\.\w+", case):
        group, name = case.split(".")
        if name.startswith("test_"):
            return bool(re.search(rf"^class {group}\(", source, re.M)
                        and re.search(rf"^    def {name}\(", source, re.M))
        macro = re.search(rf"^(TEST(_F|_P)?)\({group}, {name}\)", source, re.M)
        return macro[1] if macro else False
    return f'test("{case}"' in source


class TestMap(unittest.TestCase):
    def test_the_test_map_names_files_and_cases_that_exist(self):
        rows = list(test_map_rows())
        self.assertGreater(len(rows), 0)
        for behaviour, file, case, command in rows:
            with self.subTest(behaviour):
                path = os.path.join(doc_text.SOURCE, "tests", file)
                self.assertTrue(os.path.isfile(path), file)
                defined = case_is_in(doc_text.read(f"tests/{file}"), case)
                self.assertTrue(defined, case)
                # The command runs that file, or that case by its CTest name:
                # a parameterised GoogleTest case by each of its names.
                if command.startswith("ctest "):
                    self.assertTrue(command.startswith("ctest --test-dir build --no-tests=error -R "))
                if file.endswith(".cpp"):
                    pattern = case.replace(".", "\\.")
                    name = f"/{pattern}/" if defined == "TEST_P" else f"^{pattern}$"
                    self.assertTrue(command.endswith(f" -R '{name}'"), command)
                elif command.startswith("ctest "):
                    self.assertRegex(command, r" -R '\^\w+\$'$")
                else:
                    self.assertIn(f" tests/{file}", command)
                    if file.endswith(".py") and "." in command.split(f"tests/{file}")[-1]:
                        self.assertTrue(command.endswith(f" {case}"), command)


class Claims(unittest.TestCase):
    def test_a_code_page_866_file_counts_as_the_manuals_say(self):
        # Петров in code page 866: under a UTF-8 locale ров (E0 AE A2) reads
        # as one character, which counts as ?; under LC_ALL=C the bytes count
        # as they are, as the same surname typed under a UTF-8 locale.
        for name in doc_text.MANUALS:
            with self.subTest(name):
                text = manual_text(name, ("DESCRIPTION", "ОПИСАНИЕ"))
                self.assertIn("Петров", text)
                self.assertIn("E0 AE A2", text)
                self.assertIn("LC_ALL=C", text)
        file = "Петров".encode("cp866")
        self.assertEqual(file[3:], bytes.fromhex("E0 AE A2"))
        self.assertEqual(problems(file, UTF8_LOCALE), problems(file[:3] + b"?", C_LOCALE))
        self.assertNotEqual(problems(file, UTF8_LOCALE), problems(file, C_LOCALE))
        self.assertEqual(problems(file, {"LC_ALL": "C"}),
                         problems("Петров".encode(), UTF8_LOCALE))

    def test_a_pipe_at_a_terminal_still_waits_for_a_key(self):
        command = "echo Tulsov | assign | tail -1"
        for name in doc_text.MANUALS:
            with self.subTest(name):
                self.assertIn(command, manual_text(name, ("DESCRIPTION", "ОПИСАНИЕ")))
        with tempfile.TemporaryDirectory() as folder:
            self.assertIsNone(run_at_terminal(command + "\n", folder, timeout=1))

    def test_garbled_text_and_the_locales_that_mend_it(self):
        # With no locale at all, as env -i leaves it, the texts are the code
        # page 866 bytes, no UTF-8; each locale a README names makes them so.
        bare = console_program.run_without_terminal(input=b"abc\n", locale={}).stdout
        self.assertTrue(bare.startswith(HEAD))
        self.assertRaises(UnicodeDecodeError, bare.decode)
        for name in doc_text.READMES:
            with self.subTest(name):
                text = doc_text.read(name)
                self.assertIn("`env -i`", text)
                locales = re.findall(r"`LANG=([^`]+)`", text)
                self.assertEqual(locales, ["C.UTF-8", "ru_RU.UTF-8"])
                for locale in locales:
                    out = console_program.run_without_terminal(input=b"abc\n", locale={"LANG": locale})
                    self.assertTrue(out.stdout.startswith(in_utf8(HEAD)), locale)

    def test_the_uninstall_command_removes_what_the_install_listed(self):
        # Run where a README runs it, with sudo standing in as a plain run;
        # the manifest, as CMake writes it, has a path a line and no line
        # feed at its end.
        for name in doc_text.READMES:
            command = re.search(r"`([^`\n]*install_manifest\.txt[^`\n]*)`",
                                doc_text.read(name))[1]
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                installed = [os.path.join(folder, "usr", "bin", "assign"),
                             os.path.join(folder, "usr", "a folder", "with spaces.gz")]
                kept = os.path.join(folder, "usr", "bin", "other")
                for path in (*installed, kept):
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    open(path, "w").close()
                os.mkdir(os.path.join(folder, "build"))
                with open(os.path.join(folder, "build", "install_manifest.txt"), "w") as f:
                    f.write("\n".join(installed))
                tools = os.path.join(folder, "tools")
                os.mkdir(tools)
                with open(os.path.join(tools, "sudo"), "w") as f:
                    f.write('#!/bin/sh\nexec "$@"\n')
                os.chmod(os.path.join(tools, "sudo"), 0o755)
                env = {**os.environ, "PATH": tools + os.pathsep + os.environ["PATH"]}
                subprocess.run(["sh", "-c", command], cwd=folder, env=env, check=True, timeout=10)
                self.assertEqual([path for path in installed if os.path.exists(path)], [])
                self.assertTrue(os.path.exists(kept))

    def test_bugs_go_to_the_home_pages_tracker(self):
        homepage = re.search(r'set\(ASSIGN_HOMEPAGE "([^"]+)"',
                             doc_text.read("cmake/packages.cmake"))[1]
        for name in doc_text.READMES:
            with self.subTest(name):
                self.assertIn(f"{homepage}/issues", doc_text.read(name))

    def test_the_fuzz_commands_work_from_a_fresh_clone(self):
        # Each folder a fuzzer is given is in the tree or made by the
        # commands themselves, inside the build folder they make, which git
        # ignores.
        section = doc_text.markdown_section(doc_text.read("HACKING.md"), ("Fuzzing",))
        commands = [line.split() for line in doc_text.fenced_blocks(section)[0][1].split("\n")]
        build = next(words[words.index("-B") + 1] for words in commands if "-B" in words)
        made = [folder for words in commands if words[:2] == ["mkdir", "-p"]
                for folder in words[2:]]
        runs = [words for words in commands if words and words[0].startswith(f"./{build}/")]
        self.assertEqual(len(runs), 2)
        ignored = [line.strip("/") for line in doc_text.read(".gitignore").split("\n")
                   if line.startswith("/") and line.endswith("/")]
        self.assertTrue(any(fnmatch.fnmatch(build, pattern) for pattern in ignored))
        for words in runs:
            for folder in (word for word in words[1:] if not word.startswith("-")):
                with self.subTest(words[0], folder=folder):
                    if folder in made:
                        self.assertTrue(folder.startswith(f"{build}/"))
                    else:
                        self.assertTrue(os.path.isdir(os.path.join(doc_text.SOURCE, folder)))


def run_at_terminal(script, folder, timeout=10):
    """Runs a shell script in a new session whose controlling terminal is a
    new pseudo-terminal, as a teacher's shell runs at a terminal, with the
    program on PATH and at ./build/assign, as after the quick start; returns
    what it printed, or None if it had not ended within the bound (it waited
    for a key)."""
    os.mkdir(os.path.join(folder, "build"))
    os.symlink(binary(), os.path.join(folder, "build", "assign"))
    master, slave = os.openpty()
    env = console_program.environment(UTF8_LOCALE)
    env["PATH"] = os.path.dirname(binary()) + os.pathsep + env.get("PATH", "")
    process = subprocess.Popen(["sh", "-c", script], cwd=folder, stdin=slave, stdout=slave,
                               stderr=slave, start_new_session=True, env=env,
                               preexec_fn=console_program.take_terminal())
    os.close(slave)
    screen = bytearray()
    deadline = time.monotonic() + timeout
    try:
        while time.monotonic() < deadline:
            if select.select([master], [], [], 0.05)[0]:
                try:
                    chunk = os.read(master, 4096)
                except OSError:  # every end of the terminal closed
                    chunk = b""
                if not chunk:
                    break
                screen += chunk
            elif process.poll() is not None and not select.select([master], [], [], 0.05)[0]:
                break
        else:
            return None
        process.wait(timeout)
        return bytes(screen).replace(b"\r\n", b"\n").decode()
    finally:
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
        os.close(master)


class TeacherRecipes(unittest.TestCase):
    def run_recipe(self, recipe, prelude=""):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "class.txt"), "w", encoding="utf-8") as f:
                f.write(recipe.class_list)
            return run_at_terminal(prelude + recipe.commands, folder)

    def test_recipes_print_what_the_documents_show(self):
        # As written; under job control, as an interactive shell runs them;
        # and with the stand-in for setsid that the documents give for macOS.
        # Each where its tools are: macOS has no setsid.
        tools = {"as written": "setsid", "job control": "setsid", "macOS": "perl"}
        for name in FOUR_DOCUMENTS:
            recipes = doc_text.readme_recipes(name) if name in doc_text.READMES else \
                doc_text.manual_recipes(name)
            posix = [recipe for recipe in recipes if recipe.shell == "sh"]
            self.assertEqual(len(posix), 2, name)
            ways = [("as written", ""), ("job control", "set -m\n"),
                    ("macOS", doc_text.macos_setsid(name) + "\n")]
            ways = [(way, prelude) for way, prelude in ways if shutil.which(tools[way])]
            self.assertTrue(ways, "neither setsid nor perl to run the recipes with")
            for recipe in posix:
                for way, prelude in ways:
                    with self.subTest(name, way=way, recipe=recipe.commands.split("\n")[0]):
                        self.assertEqual(self.run_recipe(recipe, prelude), recipe.output)

    def test_the_harness_sees_a_recipe_wait(self):
        # Without setsid the program has the terminal, and waits for its key.
        waits = doc_text.Recipe("sh", "echo Tulsov | assign\n", "", "")
        with tempfile.TemporaryDirectory() as folder:
            self.assertIsNone(run_at_terminal(waits.commands, folder, timeout=1))

    def test_the_windows_recipe_is_the_same_in_every_document(self):
        # The Windows notes give class.cmd (the READMEs point to them), and
        # its rows are those of the READMEs' table for the same class list.
        english, russian = map(doc_text.note_recipe, doc_text.WINDOWS_NOTES)
        self.assertEqual(english, russian)
        for name in doc_text.READMES:
            with self.subTest(name):
                table = [recipe for recipe in doc_text.readme_recipes(name)
                         if recipe.shell == "sh"][-1]
                self.assertEqual(russian.output, table.output)
                self.assertEqual(russian.class_list, table.class_list)


class PageFigures(unittest.TestCase):
    """web/README.md's figures are bench/page.py's lines, in its form: each
    figure it prints, for each engine, with its goal."""

    def test_the_pages_figures_are_what_its_benchmark_prints(self):
        import importlib.util

        spec = importlib.util.spec_from_file_location(
            "page_bench", os.path.join(doc_text.SOURCE, "bench", "page.py"))
        bench = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(bench)
        text = doc_text.read("web/README.md")
        block = re.search(r"One run[^\n]*:\n\n```\n(.*?)```", text, re.S)[1].splitlines()
        self.assertEqual(block[0], bench.line("figure", "value", "goal"))
        goals = dict(bench.figures())
        expected = list(goals)
        figures = []
        for shown in block[1:]:
            figure, value = shown[:44].rstrip(), shown[45:53].strip()
            figures.append(figure)
            with self.subTest(figure):
                self.assertRegex(value, r"^\d+(\.\d\d?)?$")
                self.assertEqual(shown, bench.line(figure, value, shown[56:]))
                self.assertIn(goals.get(figure, ""), shown)
        self.assertEqual(figures, expected)

    def test_the_pages_size_in_its_text_is_its_figures(self):
        text = doc_text.read("web/README.md")
        size = int(re.search(r"^page size \(bytes\) +(\d+)", text, re.M)[1])
        self.assertIn(f"About {round(size / 1000)} KB that need nothing else", text)


if __name__ == "__main__":
    unittest.main()
