#include "console/posix/line_editor.hpp"

#include "console/text/utf8.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

const unsigned char escape = 0x1B;
const unsigned char del = 0x7F;

bool is_control(char32_t c)
{
    return c < 0x20 || c == del;
}

// The word reader's whitespace, which also parts words for the editor.
bool is_space(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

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

// --- Characters ------------------------------------------------------------

struct character {
    std::size_t length; // bytes in the line
    int columns;
    unsigned char shown[4]; // the bytes that show it (a tab: `columns` spaces)
    std::size_t shown_length;
    // Shown as glyphs of one column each (^X, a tab's spaces), which the
    // terminal wraps apart; a wide character goes to the next row whole.
    bool in_parts;
};

void show(const character &c, std::string &out)
{
    if (c.shown_length == 0) {
        out.append(static_cast<std::size_t>(c.columns), ' ');
    } else {
        out.append(reinterpret_cast<const char *>(c.shown), c.shown_length);
    }
}

// Tab is shown as the spaces to the next tab stop, as the terminal would
// move, up to the row's end; `column` is where it starts.
character tab_at(int column, int columns)
{
    const int tab_stop = 8;
    if (column >= columns) {
        column = 0; // a pending wrap: it starts the next row
    }
    int width = tab_stop - column % tab_stop;
    width = column + width > columns ? columns - column : width;
    return {1, width, {' ', ' ', ' ', ' '}, 0, true};
}

character character_at(const line_state &line, std::size_t at, int column)
{
    const unsigned char *p = line.text + at;
    if (*p == '\t') {
        return tab_at(column, line.columns);
    }
    character c = {1, 1, {*p, 0, 0, 0}, 1, false};
    if (line.utf8 && *p >= 0x80) {
        utf8_character read = decode_utf8(p, line.length - at);
        c.length = read.status == utf8_status::incomplete ? line.length - at : read.length;
        if (read.status != utf8_status::well_formed || read.code_point < 0xA0) {
            // A byte of no character, or a C1 control: shown as '?', never
            // sent as it is, where a terminal might act on it.
            c.shown[0] = '?';
            return c;
        }
        std::memcpy(c.shown, p, c.length);
        c.shown_length = c.length;
        c.columns = character_columns(read.code_point);
        return c;
    }
    if (is_control(*p)) {
        c.shown[0] = '^';
        c.shown[1] = static_cast<unsigned char>(*p ^ 0x40);
        c.shown_length = 2;
        c.columns = 2;
        c.in_parts = true;
    }
    return c;
}

std::size_t previous_start(const line_state &line, std::size_t at)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < at; i += character_at(line, i, 0).length) {
        start = i;
    }
    return start;
}

// --- The screen ------------------------------------------------------------

struct place {
    int row;
    int column; // `columns` while a wrap is pending
};

// Past a character of `width` columns, wrapped as the terminal wraps it: a
// character that does not fit in the row goes whole to the next.
place advance(place p, int width, int columns)
{
    if (width > 0 && p.column + width > columns) {
        ++p.row;
        p.column = 0;
    }
    p.column += width;
    return p;
}

// Past a character as the terminal shows it: its glyphs one by one.
place past(const character &c, place p, int columns)
{
    if (!c.in_parts) {
        return advance(p, c.columns, columns);
    }
    for (int i = 0; i < c.columns; ++i) {
        p = advance(p, 1, columns);
    }
    return p;
}

void put_number(std::string &out, int n)
{
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count > 0) {
        out += digits[--count];
    }
}

void move(std::string &out, int n, char direction)
{
    if (n > 0) {
        out += "\x1B[";
        put_number(out, n);
        out += direction;
    }
}

// Back to the line's first row and column, the text, everything after it
// cleared (a shorter line leaves nothing behind, over any number of rows),
// and the cursor at its place. Cleared before the text is written: at a
// pending wrap, a clear would take the row's last character too.
void redraw(line_state &line, std::string &out)
{
    move(out, line.row, 'A');
    out += "\r\x1B[J";
    place end = {0, 0};
    place target = {0, 0};
    for (std::size_t at = 0; at < line.length;) {
        const character c = character_at(line, at, end.column);
        if (at == line.cursor) {
            const int width = c.columns > 0 && !c.in_parts ? c.columns : 1;
            target = end.column + width > line.columns ? place{end.row + 1, 0} : end;
        }
        show(c, out);
        end = past(c, end, line.columns);
        at += c.length;
    }
    if (line.cursor == line.length) {
        target = end;
    }
    if (target.row != end.row || target.column != end.column) {
        move(out, end.row - target.row, 'A');
        out += '\r';
        move(out, target.column, 'C');
    }
    line.row = target.row;
    line.column = target.column;
    line.stale = false;
}

void changed(line_state &line, bool more_waiting, std::string &out)
{
    if (more_waiting) {
        line.stale = true;
    } else {
        redraw(line, out);
    }
}

void erase(line_state &line, std::size_t from, std::size_t to)
{
    std::memmove(line.text + from, line.text + to, line.length - to);
    line.length -= to - from;
}

void insert(line_state &line, const line_key &key, bool more_waiting, std::string &out)
{
    const bool at_end = line.cursor == line.length;
    const std::size_t replaced =
        line.overwrite && !at_end ? character_at(line, line.cursor, 0).length : 0;
    if (key.length == 0 || line.length - replaced + key.length > line_room) {
        return;
    }
    erase(line, line.cursor, line.cursor + replaced);
    std::memmove(line.text + line.cursor + key.length, line.text + line.cursor,
                 line.length - line.cursor);
    std::memcpy(line.text + line.cursor, key.bytes, key.length);
    line.length += key.length;
    if (!at_end || line.stale) {
        line.cursor += key.length;
        changed(line, more_waiting, out);
        return;
    }
    // Typed at the end of a line on the screen: echoed as canonical mode
    // echoes it, the terminal wrapping it.
    const character c = character_at(line, line.cursor, line.column);
    show(c, out);
    const place p = past(c, {line.row, line.column}, line.columns);
    line.row = p.row;
    line.column = p.column;
    line.cursor += key.length;
}

std::size_t word_start_before(const line_state &line)
{
    std::size_t i = line.cursor;
    while (i > 0 && is_space(line.text[i - 1])) {
        --i;
    }
    while (i > 0 && !is_space(line.text[i - 1])) {
        --i;
    }
    return i;
}

// The start of the next word, as the Windows console's Ctrl+Right goes.
std::size_t next_word_start(const line_state &line)
{
    std::size_t i = line.cursor;
    while (i < line.length && !is_space(line.text[i])) {
        ++i;
    }
    while (i < line.length && is_space(line.text[i])) {
        ++i;
    }
    return i;
}

void enter(line_state &line, std::string &out)
{
    if (line.stale || line.cursor != line.length) {
        line.cursor = line.length;
        redraw(line, out);
    }
    out += '\n';
    line.done = line_end::entered;
    line.dropping = line.in_paste;
}

// The edits that change the line or move in it: the cursor's new place, or
// the span to delete.
void apply(line_state &line, edit action)
{
    const std::size_t next = line.cursor < line.length
                                 ? line.cursor + character_at(line, line.cursor, 0).length
                                 : line.cursor;
    switch (action) {
    case edit::left:
        line.cursor = previous_start(line, line.cursor);
        break;
    case edit::right:
        line.cursor = next;
        break;
    case edit::home:
        line.cursor = 0;
        break;
    case edit::end:
        line.cursor = line.length;
        break;
    case edit::word_left:
        line.cursor = word_start_before(line);
        break;
    case edit::word_right:
        line.cursor = next_word_start(line);
        break;
    case edit::backspace: {
        const std::size_t start = previous_start(line, line.cursor);
        erase(line, start, line.cursor);
        line.cursor = start;
        break;
    }
    case edit::delete_forward:
    case edit::delete_or_end:
        erase(line, line.cursor, next);
        break;
    case edit::kill_to_start:
        erase(line, 0, line.cursor);
        line.cursor = 0;
        break;
    case edit::kill_to_end:
        line.length = line.cursor;
        break;
    case edit::delete_word: {
        const std::size_t start = word_start_before(line);
        erase(line, start, line.cursor);
        line.cursor = start;
        break;
    }
    default:
        break;
    }
}

struct code_range {
    char32_t first, last;
};

template <std::size_t count>
bool is_in(char32_t c, const code_range (&ranges)[count])
{
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [c](const code_range &r) { return c >= r.first && c <= r.last; });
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

int character_columns(char32_t c)
{
    // Combining marks (the Cyrillic ones among them), zero-width spaces and
    // joiners, variation selectors.
    const code_range zero_width[] = {{0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD},
                                     {0x0610, 0x061A}, {0x064B, 0x065F}, {0x1AB0, 0x1AFF},
                                     {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x20D0, 0x20FF},
                                     {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xE0100, 0xE01EF}};
    // East Asian wide and full-width characters and the emoji pictographs.
    const code_range wide[] = {
        {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
        {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2E80, 0x303E},   {0x3041, 0x33FF},
        {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},
        {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
        {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF},
        {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD}};
    if (is_in(c, zero_width)) {
        return 0;
    }
    return is_in(c, wide) ? 2 : 1;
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

line_state start_line(bool utf8, int columns, bool stale)
{
    line_state line = {};
    line.utf8 = utf8;
    line.columns = columns > 1 ? columns : 80;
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
        return;
    }
    if (line.done != line_end::editing || key.action == edit::none) {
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
    apply(line, key.action);
    changed(line, more_waiting, out);
}

void show_line(line_state &line, std::string &out)
{
    if (line.stale) {
        redraw(line, out);
    }
}

void resize_line(line_state &line, int columns, bool from_cursor_row)
{
    line.columns = columns > 1 ? columns : line.columns;
    if (from_cursor_row) {
        line.row = 0;
    }
    line.column = 0;
    line.stale = true;
}

line_editor start_editor(int erase, bool single_byte, int columns, bool stale)
{
    line_editor editor = {};
    editor.erase = erase;
    editor.single_byte = single_byte;
    editor.line = start_line(!single_byte, columns, stale);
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
