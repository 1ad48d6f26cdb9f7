"""The project's documents as the tests read them: the sections, fenced
blocks and links of the Markdown documents, the text of the manual pages,
the keys and exit codes that the manual pages and the Windows note name, the
example surnames with the problems they say each gets, and the teachers'
recipes with the class list they read and the output they show."""

import os
import re
from dataclasses import dataclass

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
READMES = ("README.md", "README.ru.md")
MANUALS = ("doc/assign.1", "doc/ru/assign.1")
WINDOWS_NOTE = "doc/ru/README.ru.txt"
# The zip's notes, each with the titles of its exit codes and its teachers'
# section.
WINDOWS_NOTES = {WINDOWS_NOTE: ("Коды завершения", "Преподавателю"),
                 "doc/README.txt": ("Exit codes", "For teachers")}
MARKDOWN = READMES + ("HACKING.md", "doc/packaging.md", "doc/windows.md", "web/README.md",
                      "bench/README.md", "tests/README.md")

EXIT_TITLES = ("EXIT STATUS", "КОД ЗАВЕРШЕНИЯ")
TEACHER_TITLES = ("For teachers", "Преподавателю")


def read(name):
    with open(os.path.join(SOURCE, name), encoding="utf-8") as f:
        return f.read()


# --- Markdown ---------------------------------------------------------------

def markdown_section(text, titles):
    """The lines under the level-2 heading named by one of `titles`, up to
    the next level-2 heading."""
    lines = text.split("\n")
    start = next(i for i, line in enumerate(lines)
                 if line.startswith("## ") and line[3:].strip() in titles)
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("## ")),
               len(lines))
    return lines[start + 1:end]


def fenced_blocks(lines):
    """(info string, text) of each fenced block, the text ending in a line
    feed."""
    blocks, info, body = [], None, []
    for line in lines:
        if line.startswith("```"):
            if info is None:
                info, body = line[3:].strip(), []
            else:
                blocks.append((info, "".join(row + "\n" for row in body)))
                info = None
        elif info is not None:
            body.append(line)
    return blocks


LINK = re.compile(r"\]\(([^)#]+)\)")


def markdown_links(text):
    """The targets of the links that lead to another file of the tree, not
    to a web address."""
    return [target for target in LINK.findall(text) if "://" not in target]


# --- Manual pages -------------------------------------------------------------

ESCAPES = ((r"\(aq", "'"), (r"\(em", "—"), (r"\(en", "–"), (r"\-", "-"), (r"\~", " "),
           (r"\&", ""), (r"\%", ""), (r"\ ", " "), (r"\e", "\\"))
FONT = re.compile(r"\\f[BIRP]")
MACRO_ARGUMENT = re.compile(r'"([^"]*)"|(\S+)')
TEXT_MACROS = (".B", ".I", ".BR", ".RB", ".IR", ".RI", ".BI", ".IB")


def roff_unescape(text):
    text = FONT.sub("", text)
    for escape, character in ESCAPES:
        text = text.replace(escape, character)
    return text


def roff_text(line):
    """The text a source line contributes; None for a request that only
    formats (.PP, .TP, .nf and the like)."""
    if not line.startswith("."):
        return roff_unescape(line)
    macro, _, arguments = line.partition(" ")
    if macro not in TEXT_MACROS:
        return None
    words = [quoted or bare for quoted, bare in MACRO_ARGUMENT.findall(arguments)]
    return roff_unescape((" " if macro in (".B", ".I") else "").join(words))


def roff_section(text, names):
    """The source lines of the section (.SH) named by one of `names`."""
    lines = text.split("\n")
    start = next(i for i, line in enumerate(lines)
                 if line.startswith(".SH ") and line[4:].strip().strip('"') in names)
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith(".SH ")),
               len(lines))
    return lines[start + 1:end]


def nofill_blocks(lines):
    """The text lines of each .nf to .fi block."""
    blocks, block = [], None
    for line in lines:
        if line == ".nf":
            block = []
        elif line == ".fi":
            blocks.append(block)
            block = None
        elif block is not None:
            block.append(roff_unescape(line))
    return blocks


def manual_exit_text(text):
    """The exit status list: from its first entry to the paragraph after it."""
    lines = roff_section(text, EXIT_TITLES)
    first = lines.index(".TP")
    end = lines.index(".PP", first)
    return " ".join(filter(None, map(roff_text, lines[first:end])))


# --- The Windows note ----------------------------------------------------------

def note_section(text, title):
    """The lines under a title of the note (a line underlined with dashes),
    up to the next title."""
    lines = text.split("\n")
    start = lines.index(title)
    assert lines[start + 1].startswith("---"), title
    end = next((i - 1 for i in range(start + 2, len(lines)) if lines[i].startswith("---")),
               len(lines))
    return lines[start + 2:end]


def indented_block(lines, first):
    """The block of lines indented by four spaces that begins with `first`,
    the indentation removed."""
    start = next(i for i, line in enumerate(lines) if line == "    " + first)
    block = []
    for line in lines[start:]:
        if not line.startswith("    "):
            break
        block.append(line[4:])
    return block


# --- Keys and exit codes ---------------------------------------------------------

KEY_NAMES = (r"Shift\+Tab|Ctrl\+C|Page Up|Page Down|Backspace|Enter|Esc|Tab|Home|End|Insert|"
             r"Delete|Alt|F1[0-2]|F[1-9]|ж|А|€|ü|arrows|стрелки")
TOKEN = re.compile(rf"(?<![\w+])({KEY_NAMES})(?![\w+])|(?<![\w-])(-?\d+)(?!\w)")
SAME_KEY = {"стрелки": "arrows"}


def exit_tokens(text):
    """The keys and the exit codes (-1 to 255) that a text names, in order,
    the keys under one name whatever the language."""
    tokens = []
    for key, number in TOKEN.findall(text):
        if key:
            tokens.append(SAME_KEY.get(key, key))
        elif -1 <= int(number) <= 255:
            tokens.append(int(number))
    return tokens


def key_codes(tokens):
    """Each key with the code that follows it; a key given two codes is an
    error of the document."""
    codes, waiting = {}, []
    for token in tokens:
        if isinstance(token, str):
            waiting.append(token)
            continue
        for key in waiting:
            if codes.setdefault(key, token) != token:
                raise AssertionError(f"{key} is given both {codes[key]} and {token}")
        waiting = []
    return codes


def document_exit_tokens(name):
    text = read(name)
    if name in MANUALS:
        return exit_tokens(manual_exit_text(text))
    return exit_tokens(" ".join(note_section(text, WINDOWS_NOTES[name][0])))


# --- Example surnames -------------------------------------------------------------

# A surname set in code (a README's backticks, a manual page's bold) and,
# a few words on, the first and the last problem of section 1 that it gets:
# "`Tulsov` gets 44-53", "у `tulsov` — 76–85".
EXAMPLE_RANGE = re.compile(r"`([^`\s]+)`[^`\d]{0,20}?(\d+)[-–](\d+)")


def example_ranges(name):
    """(surname, first, last) for each example of a document."""
    text = read(name)
    if name in MANUALS:
        text = roff_unescape(text.replace(r"\fB", "`").replace(r"\fR", "`"))
    return [(word, int(first), int(last)) for word, first, last in EXAMPLE_RANGE.findall(text)]


# --- The teachers' recipes -------------------------------------------------------

MACOS_SETSID = re.compile(r"^setsid\(\) \{.*\}$")


@dataclass
class Recipe:
    shell: str  # "sh" or "cmd"
    commands: str
    class_list: str
    output: str


def readme_recipes(name):
    """The recipes of a README's teachers' section. A text block that
    follows a recipe is what it prints; any other text block is a class
    list, read by the recipes after it. The block that defines setsid for
    macOS is no recipe."""
    recipes, class_list, last = [], "", None
    for info, text in fenced_blocks(markdown_section(read(name), TEACHER_TITLES)):
        if info in ("sh", "bat") and not MACOS_SETSID.match(text.strip()):
            last = Recipe("sh" if info == "sh" else "cmd", text, class_list, "")
            recipes.append(last)
        elif info == "text" and last is not None:
            last.output, last = text, None
        elif info == "text":
            class_list = text
    return recipes


def manual_recipes(name):
    """The recipes of a manual page's examples for teachers: commands after
    "$ " (continued after "> "), each followed by what it prints, to the end
    of its block. What `cat` shows of the class list is the class list."""
    recipes, class_list = [], ""
    lines = roff_section(read(name), ("EXAMPLES", "ПРИМЕРЫ"))
    start = next(i for i, line in enumerate(lines) if line.startswith(".SS "))
    for block in nofill_blocks(lines[start:]):
        current = None
        for line in block:
            if line.startswith("$ "):
                current = Recipe("sh", line[2:] + "\n", class_list, "")
                recipes.append(current)
            elif current is None:
                continue  # no transcript: the macOS line, say
            elif line.startswith("> ") and not current.output:
                current.commands += line[2:] + "\n"
            else:
                current.output += line + "\n"
            if current is not None and current.commands == "cat class.txt\n":
                class_list = current.output
    return [recipe for recipe in recipes if recipe.commands != "cat class.txt\n"]


def macos_setsid(name):
    """The line that stands in for setsid on macOS, as the document gives it,
    or as its manual does for a README that leaves it to the manual."""
    text = read(name)
    lines = (map(roff_unescape, text.split("\n")) if name in MANUALS else text.split("\n"))
    line = next((line for line in lines if MACOS_SETSID.match(line)), None)
    if line is None and name in READMES:
        return macos_setsid(MANUALS[READMES.index(name)])
    return line


def note_recipe(name):
    """The teachers' Windows recipe of a note: class.cmd, the rows it prints,
    and the class list of the READMEs' recipes, the same list everywhere."""
    note = note_section(read(name), WINDOWS_NOTES[name][1])
    commands = indented_block(note, "@echo off")
    rows = indented_block(note, next(line[4:] for line in note if line.startswith("    Tulsov ")))
    return Recipe("cmd", "".join(line + "\n" for line in commands),
                  readme_recipes(READMES[0])[-1].class_list, "".join(row + "\n" for row in rows))
