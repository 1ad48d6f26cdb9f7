// The surname line edited at a terminal: which edit each key asks for, and
// from the line as it stands and one key, the line after it and the bytes
// that show it on the screen (the edits in line_text, the drawing in
// line_layout, a dumb terminal's in line_plain). Pure, so that every key and
// every redraw is tested without a terminal.
#ifndef CONSOLE_POSIX_LINE_EDITOR_HPP
#define CONSOLE_POSIX_LINE_EDITOR_HPP

#include "console/key_result.hpp"
#include "console/posix/line_text.hpp"
#include "console/posix/terminal_key_reader.hpp"

#include <cstddef>
#include <string>

// The edit that a decoded key asks for; `bytes` are the key's own (a key of
// more bytes than a character holds is no character).
line_key line_key_for(const key_result &key, const unsigned char *bytes, std::size_t length);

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

// The terminal's size changed, or a stop was discarded: the line is to be
// drawn again whole, from its first row; or the screen is unknown (after a
// stop and a continue): `from_cursor_row`, with that first row where the
// cursor is now.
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
    bool c1_controls; // an 8-bit set whose bytes 0x80 to 0x9F are controls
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

#endif
