#include "console/posix/line_text.hpp"

#include "console/posix/character_width.hpp"
#include "console/text/utf8.hpp"

#include <algorithm>
#include <cstring>

namespace {

const unsigned char del = 0x7F;

// The word reader's whitespace, which also parts words for the editor.
bool is_space(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Past the marks of zero width that follow a character at `at`.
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

void erase(line_state &line, std::size_t from, std::size_t to)
{
    std::memmove(line.text + from, line.text + to, line.length - to);
    line.length -= to - from;
}

} // namespace

bool is_control(char32_t c)
{
    return c < 0x20 || c == del;
}

bool is_c1_control_byte(const line_state &line, std::size_t at)
{
    return !line.utf8 && line.c1_controls && line.text[at] >= 0x80 && line.text[at] <= 0x9F;
}

std::size_t character_length(const line_state &line, std::size_t at)
{
    const unsigned char *p = line.text + at;
    if (line.utf8 && *p >= 0x80) {
        const utf8_character read = decode_utf8(p, line.length - at);
        if (read.status == utf8_status::incomplete) {
            return line.length - at;
        }
        if (read.status != utf8_status::well_formed || read.code_point < 0xA0) {
            return read.length;
        }
        // A mark with no character before it stands alone.
        return character_columns(read.code_point) > 0 ? past_marks(line, at + read.length) - at
                                                      : read.length;
    }
    if (is_control(*p) || is_c1_control_byte(line, at)) {
        return 1;
    }
    return past_marks(line, at + 1) - at;
}

std::size_t previous_start(const line_state &line, std::size_t at)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < at; i += character_length(line, i)) {
        start = i;
    }
    return start;
}

std::size_t character_start_from(const line_state &line, std::size_t at)
{
    std::size_t i = 0;
    while (i < at) {
        i += character_length(line, i);
    }
    return i;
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

bool insert_text(line_state &line, const line_key &key)
{
    const bool at_end = line.cursor == line.length;
    const std::size_t replaced =
        line.overwrite && !at_end ? character_length(line, line.cursor) : 0;
    if (line.length - replaced + key.length > line_room) {
        return false;
    }
    erase(line, line.cursor, line.cursor + replaced);
    std::memmove(line.text + line.cursor + key.length, line.text + line.cursor,
                 line.length - line.cursor);
    std::memcpy(line.text + line.cursor, key.bytes, key.length);
    line.length += key.length;
    return true;
}

void apply_edit(line_state &line, edit action)
{
    const std::size_t next =
        line.cursor < line.length ? line.cursor + character_length(line, line.cursor) : line.cursor;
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

void finish_line(line_state &line)
{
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
