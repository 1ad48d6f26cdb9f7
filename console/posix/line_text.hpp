// The surname line as text: its bytes in the terminal's encoding, the
// cursor, and the edits on them, which move the cursor or change the text
// and draw nothing. Pure.
#ifndef CONSOLE_POSIX_LINE_TEXT_HPP
#define CONSOLE_POSIX_LINE_TEXT_HPP

#include <cstddef>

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

enum class line_end { editing, entered, ended };

// The line, and where it stands on the screen (line_layout draws it).
struct line_state {
    unsigned char text[line_room]; // in the terminal's own encoding
    std::size_t length;
    std::size_t cursor; // a byte offset, at the start of a character
    bool utf8;          // the locale's text is UTF-8; otherwise a byte is a character
    // Of an 8-bit set, bytes 0x80 to 0x9F are the C1 controls (ISO-8859-5),
    // not letters (KOI8-R, Windows-1251, code page 866).
    bool c1_controls;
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

// A character without a line's cursor control to show it: a C0 control or
// DEL.
bool is_control(char32_t c);

// Whether the byte at `at` is a control that no terminal may be sent: a C1
// control byte of an 8-bit set that has them.
bool is_c1_control_byte(const line_state &line, std::size_t at);

// The bytes of the character at `at`, with the marks of zero width
// (combining accents, joiners, variation selectors) that follow it: one
// character to move over and delete. A byte of no character is one.
std::size_t character_length(const line_state &line, std::size_t at);

// The start of the character before `at`.
std::size_t previous_start(const line_state &line, std::size_t at);

// The start of the character that `at` falls in or after: where a mark
// typed before a letter, now one with it, leaves the cursor.
std::size_t character_start_from(const line_state &line, std::size_t at);

bool has_word(const line_state &line);
std::size_t word_start_before(const line_state &line);
std::size_t next_word_start(const line_state &line);

// The key's character put in at the cursor, over the one there when
// overwriting; false, and the line unchanged, when it has no room.
bool insert_text(line_state &line, const line_key &key);

// The edits that change the line or move in it.
void apply_edit(line_state &line, edit action);

// Enter on the line: entered when it has a word; a blank line is left
// behind, as the word reader would pass over it, and the next begins.
void finish_line(line_state &line);

#endif
