#include "console/posix/line_editor.hpp"

#include "console/posix/line_layout.hpp"
#include "console/posix/line_plain.hpp"

#include <cstring>

namespace {

const unsigned char escape = 0x1B;
const unsigned char del = 0x7F;

line_key key_of(edit action, const unsigned char *bytes, std::size_t length)
{
    line_key key = {action, {0, 0, 0, 0}, 0};
    if (length > 0 && length <= sizeof key.bytes) {
        std::memcpy(key.bytes, bytes, length);
        key.length = length;
    }
    return key;
}

// An extended key by its second code (the Windows one).
edit extended_edit(int second)
{
    switch (second) {
    case 75:
        return edit::left;
    case 77:
        return edit::right;
    case 71:
        return edit::home;
    case 79:
        return edit::end;
    case 82:
        return edit::toggle_overwrite;
    case 83:
        return edit::delete_forward;
    case 115:
        return edit::word_left;
    case 116:
        return edit::word_right;
    default:
        return edit::none;
    }
}

// A key of one control character: canonical mode's editing keys and
// linenoise's, the rest going into the line as canonical mode lets them.
edit control_edit(unsigned char c)
{
    switch (c) {
    case '\r':
    case '\n':
        return edit::enter;
    case 1: // Ctrl+A
        return edit::home;
    case 2: // Ctrl+B
        return edit::left;
    case 4: // Ctrl+D
        return edit::delete_or_end;
    case 5: // Ctrl+E
        return edit::end;
    case 6: // Ctrl+F
        return edit::right;
    case 8: // Backspace: the erase character, Ctrl+H and DEL alike
    case del:
        return edit::backspace;
    case 11: // Ctrl+K
        return edit::kill_to_end;
    case 21: // Ctrl+U
        return edit::kill_to_start;
    case 23: // Ctrl+W
        return edit::delete_word;
    default:
        return edit::insert;
    }
}

// Inside a paste every character is text: its line breaks end the line,
// and keys of more bytes than a character edit nothing.
line_key pasted(const line_key &key)
{
    if (key.action == edit::paste_begins || key.action == edit::paste_ends) {
        return key;
    }
    if (key.length == 1 && is_control(key.bytes[0])) {
        const bool line_break = key.bytes[0] == '\r' || key.bytes[0] == '\n';
        return key_of(line_break ? edit::enter : edit::insert, key.bytes, 1);
    }
    return key.action == edit::insert ? key : key_of(edit::none, key.bytes, 0);
}

void changed(line_state &line, bool more_waiting, std::string &out)
{
    if (more_waiting) {
        line.stale = true;
    } else {
        redraw(line, out);
    }
}

void insert(line_state &line, const line_key &key, bool more_waiting, std::string &out)
{
    const bool at_end = line.cursor == line.length;
    if (key.length == 0) {
        return;
    }
    if (!insert_text(line, key)) {
        refuse(line, out);
        return;
    }
    if (!at_end || line.stale) {
        line.cursor = character_start_from(line, line.cursor + key.length);
        changed(line, more_waiting, out);
        return;
    }
    // Typed at the end of a line on the screen: echoed as canonical mode
    // echoes it, the terminal wrapping it.
    echo_at_end(line, line.cursor, out);
    line.cursor += key.length;
}

// Enter ends a line with a word. A blank line is echoed and left behind:
// of a paste or keys typed ahead, the first line with a word is the line.
void enter(line_state &line, std::string &out)
{
    if (line.stale || line.cursor != line.length) {
        line.cursor = line.length;
        redraw(line, out);
    }
    out += '\n';
    finish_line(line);
}

void edit_key(line_state &line, const line_key &key, bool more_waiting, std::string &out)
{
    if (line.plain) {
        edit_plainly(line, key, out);
        return;
    }
    switch (key.action) {
    case edit::insert:
        insert(line, key, more_waiting, out);
        return;
    case edit::enter:
        enter(line, out);
        return;
    case edit::toggle_overwrite:
        line.overwrite = !line.overwrite;
        return;
    case edit::delete_or_end:
        if (line.length == 0) {
            show_line(line, out);
            line.done = line_end::ended;
            return;
        }
        break;
    default:
        break;
    }
    apply_edit(line, key.action);
    changed(line, more_waiting, out);
}

// A key of the set's bytes: each byte a character of its own.
void apply_key(line_editor &e, const key_result &key, const unsigned char *bytes,
               std::size_t length, bool more, std::string &out)
{
    if (e.single_byte && length > 1 && bytes[0] != escape && key.status == key_status::pressed) {
        for (std::size_t i = 0; i < length; ++i) {
            edit_line(e.line, line_key_for(key_pressed(bytes[i]), bytes + i, 1), more, out);
        }
        return;
    }
    edit_line(e.line, line_key_for(key, bytes, length), more, out);
}

} // namespace

line_editing line_editing_for(const char *term)
{
    if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0 ||
        std::strcmp(term, "cons25") == 0) {
        return line_editing::plain;
    }
    return std::strcmp(term, "emacs") == 0 ? line_editing::canonical : line_editing::full;
}

line_key line_key_for(const key_result &key, const unsigned char *bytes, std::size_t length)
{
    if (key.status == key_status::passed_over && key.paste != paste_mark::none) {
        return key_of(key.paste == paste_mark::begins ? edit::paste_begins : edit::paste_ends,
                      bytes, 0);
    }
    if (key.status != key_status::pressed || length == 0) {
        return key_of(edit::none, bytes, 0);
    }
    if (bytes[0] != escape) {
        return key_of(length == 1 ? control_edit(bytes[0]) : edit::insert, bytes, length);
    }
    // Esc empties the line, as at the Windows console: the key alone, sent
    // as its one byte once the escape timeout has passed, or in the forms
    // of the keyboard protocols.
    if (key.code == escape && key.second == 0) {
        return key_of(edit::clear_line, bytes, length);
    }
    // The keypad in application mode still gives its characters (ESC O M
    // is its Enter); Alt with a key and the Esc key itself edit nothing.
    const bool keypad = length == 3 && bytes[1] == 'O' && key.second == 0;
    const unsigned char code = static_cast<unsigned char>(key.code);
    if (keypad && code == '\r') {
        return key_of(edit::enter, &code, 1);
    }
    if (keypad && code >= '*' && code <= '9') {
        return key_of(edit::insert, &code, 1);
    }
    return key_of(extended_edit(key.second), bytes, 0);
}

line_state start_line(bool utf8, int columns, int rows, bool stale)
{
    line_state line = {};
    line.utf8 = utf8;
    line.columns = columns > 1 ? columns : 80;
    line.rows = rows > 1 ? rows : 0;
    line.stale = stale;
    line.done = line_end::editing;
    return line;
}

void edit_line(line_state &line, const line_key &typed, bool more_waiting, std::string &out)
{
    const line_key key = line.in_paste ? pasted(typed) : typed;
    if (key.action == edit::paste_begins || key.action == edit::paste_ends) {
        line.in_paste = key.action == edit::paste_begins;
        line.dropping = line.dropping && line.in_paste;
        line.rang = line.rang && !line.in_paste;
        return;
    }
    if (line.done == line_end::editing && key.action != edit::none) {
        edit_key(line, key, more_waiting, out);
    }
    // A key typed on its own may ring the bell again.
    line.rang = line.rang && (more_waiting || line.in_paste);
}

void show_line(line_state &line, std::string &out)
{
    if (line.stale) {
        redraw(line, out);
    }
}

void resize_line(line_state &line, int columns, int rows, bool from_cursor_row)
{
    line.columns = columns > 1 ? columns : line.columns;
    line.rows = rows > 1 ? rows : line.rows;
    if (from_cursor_row) {
        line.row = 0;
        line.top = 0;
    }
    line.column = 0;
    line.stale = !line.plain;
}

line_editor start_editor(const editor_start &start)
{
    line_editor editor = {};
    editor.erase = start.erase;
    editor.single_byte = start.single_byte;
    editor.line = start_line(!start.single_byte, start.columns, start.rows,
                             !start.plain && start.typed_ahead > 0);
    editor.line.plain = start.plain;
    editor.line.c1_controls = start.single_byte && start.c1_controls;
    return editor;
}

void edit_with_byte(line_editor &e, int byte, bool more_waiting, std::string &out)
{
    // An 8-bit set's letter is whole at once; only UTF-8 waits for more bytes.
    if (e.single_byte && byte >= 0x80 && !is_within_sequence(e.reader)) {
        const auto b = static_cast<unsigned char>(byte);
        apply_key(e, key_pressed(b), &b, 1, more_waiting, out);
        return;
    }
    key_result key = take_terminal_byte(e.reader, byte, e.erase);
    while (key.status != key_status::incomplete) {
        const bool more = more_waiting || e.reader.length > key.used;
        apply_key(e, key, e.reader.held, key.used, more, out);
        key = take_held_key(e.reader, e.erase);
    }
}
