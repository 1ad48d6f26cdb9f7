// libFuzzer target for the terminal key read and the line editor: any
// bytes, taken as the key read and the editor take them, one at a time, and
// checked against their contracts. The first byte chooses the erase
// character, the second a byte value that stands for the escape timeout
// wherever it comes, the third the editor's width and character set.

#include "console/posix/line_editor.hpp"
#include "console/posix/terminal_key.hpp"
#include "console/posix/terminal_key_reader.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace {

void check(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

// The decoding of what is held never uses more than it is given, and says
// incomplete only while more may come.
void check_decoding(const terminal_key_reader &reader, int erase)
{
    for (bool no_more : {false, true}) {
        key_result key = decode_terminal_bytes(reader.held, reader.length, no_more, erase);
        check(key.used <= reader.length);
        check(key.status == key_status::incomplete || reader.length == 0 || key.used > 0);
        check(!(no_more && reader.length > 0 && key.status == key_status::incomplete));
    }
}

// A reply being skipped ends only at its terminator, or just before a byte
// that cannot be part of it.
void check_skip_end(reply_end end, unsigned char previous, unsigned char byte,
                    const terminal_key_reader &after)
{
    const bool final_byte = byte >= 0x40 && byte <= 0x7E;
    if (end == reply_end::string_terminator) {
        check(byte == 0x07 || (previous == 0x1B && byte == '\\'));
    } else {
        // Cut: the byte is held, or was itself a whole key.
        check(final_byte || after.length <= 1);
    }
}

// The line stays within its room with the cursor inside it, the screen's
// cursor within the width, and a redraw leaves nothing owed.
void check_line(const line_state &line)
{
    check(line.length <= line_room);
    check(line.cursor <= line.length);
    check(line.row >= 0 && line.column >= 0 && line.column <= line.columns);
    check(line.top >= 0 && line.top <= line.row);
}

// The same bytes typed into the line editor, some of them as if more input
// were already waiting (the odd ones), so that redraws are put off.
void check_editor(const std::uint8_t *data, std::size_t size, int erase, std::uint8_t pause)
{
    const bool single_byte = (data[2] & 1) != 0;
    const bool plain = (data[2] & 2) != 0;
    const int columns = 2 + data[2] / 4;
    const int rows = 2 + data[1] % 8;
    const bool c1_controls = (data[1] & 8) != 0;
    const editor_start start = {erase, single_byte,  plain,      columns,
                                rows,  data[1] % 4U, c1_controls};
    line_editor editor = start_editor(start);
    std::string out;
    for (std::size_t i = 3; i < size; ++i) {
        const int byte = data[i] == pause ? -1 : data[i];
        edit_with_byte(editor, byte, (data[i] & 1) != 0, out);
        check_line(editor.line);
        check(editor.reader.decided <= editor.reader.length);
        if (editor.line.done != line_end::editing && !editor.line.dropping) {
            editor = start_editor(start);
        }
    }
    show_line(editor.line, out);
    check(!editor.line.stale);
    check_line(editor.line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3) {
        return 0;
    }
    const int erase = data[0] == 0 ? -1 : data[0];
    const std::uint8_t pause = data[1];
    terminal_key_reader reader = {};
    for (std::size_t i = 2; i < size; ++i) {
        const int byte = data[i] == pause ? -1 : data[i];
        const terminal_key_reader before = reader;
        key_result key = take_terminal_byte(reader, byte, erase);
        check(key.status == key_status::pressed || key.status == key_status::incomplete ||
              (key.status == key_status::passed_over && key.paste != paste_mark::none));
        check(key.status != key_status::pressed || (key.code >= 0 && key.code <= 255));
        check(reader.length <= key_room);
        check(!(byte < 0 && is_within_sequence(reader)));
        if (before.skipping && !reader.skipping && byte >= 0) {
            check_skip_end(before.end, before.previous, static_cast<unsigned char>(byte), reader);
        }
        check_decoding(reader, erase);
        if (key.status == key_status::pressed) {
            reader = {};
        }
    }
    check_editor(data, size, erase, pause);
    return 0;
}
