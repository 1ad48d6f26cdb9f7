#include "console/posix/line_layout.hpp"

#include "console/posix/character_width.hpp"
#include "console/text/utf8.hpp"

#include <algorithm>

namespace {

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

character character_at(const line_state &line, std::size_t at, int column)
{
    const unsigned char *p = line.text + at;
    const std::size_t length = character_length(line, at);
    if (*p == '\t') {
        return tab_at(column, line.columns);
    }
    if (line.utf8 && *p >= 0x80) {
        const utf8_character read = decode_utf8(p, line.length - at);
        if (read.status != utf8_status::well_formed || read.code_point < 0xA0) {
            return {length, 1, glyphs::substitute, false};
        }
        return {length, character_columns(read.code_point), glyphs::as_is, false};
    }
    if (is_c1_control_byte(line, at)) {
        return {length, 1, glyphs::substitute, false};
    }
    if (is_control(*p)) {
        return {length, 2, glyphs::caret, true};
    }
    return {length, 1, glyphs::as_is, false};
}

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

} // namespace

int columns_from(const line_state &line, std::size_t from)
{
    place p = {0, 0};
    int columns = 0;
    for (std::size_t at = 0; at < line.length;) {
        const character c = character_at(line, at, p.column);
        p = past(c, p, line.columns);
        columns += at >= from ? c.columns : 0;
        at += c.length;
    }
    return columns;
}

place end_of(const line_state &line)
{
    return lay_out(line).end;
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

void echo_at_end(line_state &line, std::size_t at, std::string &out)
{
    const character c = character_at(line, at, line.column);
    show(line, at, c, out);
    const place p = past(c, {line.row, line.column}, line.columns);
    line.row = p.row;
    line.column = p.column;
}

void refuse(line_state &line, std::string &out)
{
    if (!line.rang) {
        out += '\a';
        line.rang = true;
    }
}
