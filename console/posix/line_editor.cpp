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

// How a character is shown: as its bytes, as '?' (a byte of no character,
// a C1 control, never sent where a terminal might act on it), as ^X, or
// as spaces (a tab).
enum class glyphs { as_is, substitute, caret, spaces };

struct character {
    std::size_t length; // bytes in the line, with any combining marks after it
    int columns;
    glyphs shown;
    // Shown as glyphs of one column each (^X, a tab's spaces), which the
    // terminal wraps apart; a wide character goes to the next row whole.
    bool in_parts;
};

// The glyph `index` of the character at `at`.
void show_glyph(const line_state &line, std::size_t at, const character &c, int index,
                std::string &out)
{
    if (c.shown == glyphs::caret) {
        out += index == 0 ? '^' : static_cast<char>(line.text[at] ^ 0x40);
    } else {
        out += ' ';
    }
}

void show(const line_state &line, std::size_t at, const character &c, std::string &out)
{
    if (c.shown == glyphs::as_is) {
        out.append(reinterpret_cast<const char *>(line.text + at), c.length);
    } else if (c.shown == glyphs::substitute) {
        out += '?';
    } else {
        for (int i = 0; i < c.columns; ++i) {
            show_glyph(line, at, c, i, out);
        }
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
    return {1, width, glyphs::spaces, true};
}

// Past the marks of zero width (combining accents, joiners, variation
// selectors) that follow a character at `at`: they go with it, as one
// character to move over and delete.
std::size_t past_marks(const line_state &line, std::size_t at)
{
    while (line.utf8 && at < line.length && line.text[at] >= 0x80) {
        const utf8_character read = decode_utf8(line.text + at, line.length - at);
        if (read.status != utf8_status::well_formed || read.code_point < 0xA0 ||
            character_columns(read.code_point) != 0) {
            break;
        }
        at += read.length;
    }
    return at;
}

character character_at(const line_state &line, std::size_t at, int column)
{
    const unsigned char *p = line.text + at;
    if (*p == '\t') {
        return tab_at(column, line.columns);
    }
    if (line.utf8 && *p >= 0x80) {
        utf8_character read = decode_utf8(p, line.length - at);
        if (read.status != utf8_status::well_formed || read.code_point < 0xA0) {
            const std::size_t length =
                read.status == utf8_status::incomplete ? line.length - at : read.length;
            return {length, 1, glyphs::substitute, false};
        }
        const int columns = character_columns(read.code_point);
        // A mark with no character before it stands alone.
        const std::size_t length =
            columns > 0 ? past_marks(line, at + read.length) - at : read.length;
        return {length, columns, glyphs::as_is, false};
    }
    if (is_control(*p)) {
        return {1, 2, glyphs::caret, true};
    }
    return {past_marks(line, at + 1) - at, 1, glyphs::as_is, false};
}

std::size_t previous_start(const line_state &line, std::size_t at)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < at; i += character_at(line, i, 0).length) {
        start = i;
    }
    return start;
}

// The start of the character that `at` falls in or after: where a mark
// typed before a letter, now one with it, leaves the cursor.
std::size_t character_start_from(const line_state &line, std::size_t at)
{
    std::size_t i = 0;
    while (i < at) {
        i += character_at(line, i, 0).length;
    }
    return i;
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

struct layout {
    place cursor; // where the cursor goes
    place end;    // where the text ends
};

layout lay_out(const line_state &line)
{
    layout l = {{0, 0}, {0, 0}};
    for (std::size_t at = 0; at < line.length;) {
        const character c = character_at(line, at, l.end.column);
        if (at == line.cursor) {
            // On the character's own row: a pending wrap is past it.
            const int width = c.columns > 0 && !c.in_parts ? c.columns : 1;
            l.cursor = l.end.column + width > line.columns ? place{l.end.row + 1, 0} : l.end;
        }
        l.end = past(c, l.end, line.columns);
        at += c.length;
    }
    if (line.cursor == line.length) {
        l.cursor = l.end;
    }
    return l;
}

// The glyphs that fall on the line's rows `from` to `last`, the first of
// them at the start of the terminal's row; returns where they leave it.
place draw_rows(const line_state &line, int from, int last, std::string &out)
{
    place p = {0, 0};
    place drawn = {from, 0};
    for (std::size_t at = 0; at < line.length && p.row <= last;) {
        const character c = character_at(line, at, p.column);
        const int parts = c.in_parts ? c.columns : 1;
        for (int i = 0; i < parts; ++i) {
            const place next = advance(p, c.in_parts ? 1 : c.columns, line.columns);
            if (next.row >= from && next.row <= last) {
                if (c.in_parts) {
                    show_glyph(line, at, c, i, out);
                } else {
                    show(line, at, c, out);
                }
                drawn = next;
            }
            p = next;
        }
        at += c.length;
    }
    return drawn;
}

// Back to the line's first row and column, the text, everything after it
// cleared (a shorter line leaves nothing behind, over any number of rows),
// and the cursor at its place. Cleared before the text is written: at a
// pending wrap, a clear would take the row's last character too. Of a line
// taller than the screen, the rows that hold the cursor are drawn: up from
// it to the highest row still on the screen, or from the cursor's own row
// where that has scrolled away.
void redraw(line_state &line, std::string &out)
{
    line.stale = false;
    if (line.plain) {
        return; // no cursor control to redraw with
    }
    const int unlimited = 1 << 20;
    const int rows = line.rows > 1 ? line.rows : unlimited;
    const layout l = lay_out(line);
    const int top = std::max(line.top, line.row - (rows - 1));
    const int from = l.cursor.row < top ? l.cursor.row : std::max(top, l.cursor.row - (rows - 1));
    const int last = std::min(l.end.row, from + rows - 1);
    move(out, line.row - top, 'A');
    out += "\r\x1B[J";
    const place drawn = draw_rows(line, from, last, out);
    if (l.cursor.row != drawn.row || l.cursor.column != drawn.column) {
        move(out, drawn.row - l.cursor.row, 'A');
        out += '\r';
        move(out, l.cursor.column, 'C');
    }
    line.row = l.cursor.row;
    line.column = l.cursor.column;
    line.top = from;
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

// A key the line has no room for: the bell, once for a burst of them (a
// paste, keys typed ahead) and again for each key typed after.
void refuse(line_state &line, std::string &out)
{
    if (!line.rang) {
        out += '\a';
        line.rang = true;
    }
}

void insert(line_state &line, const line_key &key, bool more_waiting, std::string &out)
{
    const bool at_end = line.cursor == line.length;
    const std::size_t replaced =
        line.overwrite && !at_end ? character_at(line, line.cursor, 0).length : 0;
    if (key.length == 0) {
        return;
    }
    if (line.length - replaced + key.length > line_room) {
        refuse(line, out);
        return;
    }
    erase(line, line.cursor, line.cursor + replaced);
    std::memmove(line.text + line.cursor + key.length, line.text + line.cursor,
                 line.length - line.cursor);
    std::memcpy(line.text + line.cursor, key.bytes, key.length);
    line.length += key.length;
    if (!at_end || line.stale) {
        line.cursor = character_start_from(line, line.cursor + key.length);
        changed(line, more_waiting, out);
        return;
    }
    // Typed at the end of a line on the screen: echoed as canonical mode
    // echoes it, the terminal wrapping it.
    const character c = character_at(line, line.cursor, line.column);
    show(line, line.cursor, c, out);
    const place p = past(c, {line.row, line.column}, line.columns);
    line.row = p.row;
    line.column = p.column;
    line.cursor += key.length;
}

// Deletes from `from` to the line's end as a terminal without cursor
// control shows it: each column erased with back, space, back, as
// canonical mode erases.
void erase_to_end(line_state &line, std::size_t from, std::string &out)
{
    place p = {0, 0};
    int erased = 0;
    for (std::size_t at = 0; at < line.length;) {
        const character c = character_at(line, at, p.column);
        p = past(c, p, line.columns);
        erased += at >= from ? c.columns : 0;
        at += c.length;
    }
    for (int i = 0; i < erased; ++i) {
        out += "\b \b";
    }
    line.length = from;
    line.cursor = from;
    const layout l = lay_out(line);
    line.row = l.end.row;
    line.column = l.end.column;
}

bool has_word(const line_state &line)
{
    return std::any_of(line.text, line.text + line.length,
                       [](unsigned char c) { return !is_space(c); });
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

// Enter ends a line with a word. A blank line is echoed and left behind,
// as the word reader would pass over it: of a paste or keys typed ahead,
// the first line with a word is the line.
void enter(line_state &line, std::string &out)
{
    if (line.stale || line.cursor != line.length) {
        line.cursor = line.length;
        redraw(line, out);
    }
    out += '\n';
    if (!has_word(line)) {
        line.length = 0;
        line.cursor = 0;
        line.row = 0;
        line.column = 0;
        line.top = 0;
        return;
    }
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
    case edit::clear_line:
        line.length = 0;
        line.cursor = 0;
        break;
    default:
        break;
    }
}

// Without cursor control the cursor stays at the end: a key that would move
// it, or change the line before it, is passed over.
void edit_plainly(line_state &line, const line_key &key, std::string &out)
{
    switch (key.action) {
    case edit::insert:
        insert(line, key, false, out);
        break;
    case edit::enter:
        enter(line, out);
        break;
    case edit::backspace:
        erase_to_end(line, previous_start(line, line.length), out);
        break;
    case edit::delete_word:
        erase_to_end(line, word_start_before(line), out);
        break;
    case edit::kill_to_start:
    case edit::clear_line:
        erase_to_end(line, 0, out);
        break;
    case edit::delete_or_end:
        line.done = line.length == 0 ? line_end::ended : line.done;
        break;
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

namespace {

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
    apply(line, key.action);
    changed(line, more_waiting, out);
}

} // namespace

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
