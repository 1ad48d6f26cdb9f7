// The surname line edited at a terminal: from the line as it stands and one
// key, the line after it and the bytes that show it on the screen. Pure, so
// that every key and every redraw is tested without a terminal.
#ifndef CONSOLE_POSIX_LINE_EDITOR_HPP
#define CONSOLE_POSIX_LINE_EDITOR_HPP

#include "console/key_result.hpp"
#include "console/posix/terminal_key_reader.hpp"

#include <cstddef>
#include <string>

// As much as a terminal's canonical mode holds in one line; what is typed or
// pasted beyond it is dropped, as there.
const std::size_t line_room = 4095;

enum class edit {
    none, // a key that edits nothing: passed over whole
    insert,
    enter,
    delete_or_end, // Ctrl+D: Delete, or the end of input on an empty line
    left,
    right,
    home,
    end,
    word_left,
    word_right,
    backspace,
    delete_forward,
    kill_to_start,
    kill_to_end,
    delete_word,
    clear_line, // Esc, as at the Windows console
    toggle_overwrite,
    paste_begins,
    paste_ends,
};

struct line_key {
    edit action;
    // The key's bytes as the terminal sent them, the character for insert.
    unsigned char bytes[4];
    std::size_t length;
};

// The edit that a decoded key asks for; `bytes` are the key's own (a key of
// more bytes than a character holds is no character).
line_key line_key_for(const key_result &key, const unsigned char *bytes, std::size_t length);

enum class line_end { editing, entered, ended };

struct line_state {
    unsigned char text[line_room]; // in the terminal's own encoding
    std::size_t length;
    std::size_t cursor; // a byte offset, at the start of a character
    bool utf8;          // the locale's text is UTF-8; otherwise a byte is a character
    bool overwrite;
    // No cursor control (a dumb terminal): the cursor stays at the end, the
    // line is only echoed and erased, as canonical mode does it.
    bool plain;
    int columns; // the terminal's width
    int rows;    // its height, or 0 when unknown
    // Where the terminal's cursor is, from the line's first row and column;
    // the column is `columns` while a wrap is pending at the row's end.
    int row;
    int column;
    // The line's first row still on the screen: above it the rows of a line
    // taller than the screen have scrolled away.
    int top;
    bool stale;    // the screen shows an older line: redraw before the next echo
    bool in_paste; // between a paste's brackets
    bool dropping; // the paste's first line break ended the line: drop its rest
    bool rang;     // the bell rang for a key refused in this burst of input
    line_end done;
};

// An empty line at the start of a row. `stale` when the terminal has
// already echoed some of it (typed ahead), so that it is redrawn once.
line_state start_line(bool utf8, int columns, int rows, bool stale);

// Applies one key, appending to `out` what the terminal must be sent. While
// `more_waiting` says more input is already there, a redraw is put off (the
// line is marked stale) and plain echo goes on.
void edit_line(line_state &line, const line_key &typed, bool more_waiting, std::string &out);

// The whole line drawn again where it stands, the cursor put at its place;
// nothing when the screen is up to date.
void show_line(line_state &line, std::string &out);

// The terminal's size changed, or the screen is unknown (after a stop): the
// line is to be drawn again whole, from its first row, or (`from_cursor_row`)
// with that first row where the cursor is now.
void resize_line(line_state &line, int columns, int rows, bool from_cursor_row);

// The editor as it meets the terminal: the key decoding and the line.
struct line_editor {
    terminal_key_reader reader;
    int erase; // the terminal's erase character, or -1
    // A byte of 0x80 and above is a character of its own (an 8-bit set);
    // otherwise the line is UTF-8, decoded with the keys.
    bool single_byte;
    line_state line;
};

struct editor_start {
    int erase;
    bool single_byte;
    bool plain; // a terminal without cursor control
    int columns;
    int rows;
    // Bytes typed before, which the terminal has echoed: the line is drawn
    // once more where it is edited (echoed, without cursor control).
    std::size_t typed_ahead;
};

line_editor start_editor(const editor_start &start);

// One byte from the terminal, or -1 when none came within the escape
// timeout, with every key it completes applied to the line.
void edit_with_byte(line_editor &editor, int byte, bool more_waiting, std::string &out);

// How the line is read at the terminal that TERM names: edited; read raw
// without cursor control and echoed as canonical mode echoes it (TERM unset,
// empty or dumb, and cons25, which wraps at once at a row's end); or left to
// the terminal's canonical mode (emacs, whose buffer edits the line itself).
enum class line_editing { full, plain, canonical };
line_editing line_editing_for(const char *term);

// The display width of a character: 0, 1 or 2 columns.
int character_columns(char32_t character);

#endif
