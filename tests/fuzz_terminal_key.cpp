// libFuzzer target for the terminal key read: any bytes, taken as the key
// read takes them, one at a time, and checked against its contract. The
// first byte chooses the erase character, the second a byte value that
// stands for the escape timeout wherever it comes.

#include "console/posix/terminal_key.hpp"
#include "console/posix/terminal_key_reader.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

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
        check(key.status == key_status::pressed || key.status == key_status::incomplete);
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
    return 0;
}
