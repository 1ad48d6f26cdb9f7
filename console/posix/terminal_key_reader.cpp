#include "console/posix/terminal_key_reader.hpp"

#include "console/posix/terminal_key.hpp"

#include <cstring>

namespace {

// Decodes what is held, as it stands with more bytes to come.
key_result decide(terminal_key_reader &reader, int erase)
{
    for (;;) {
        key_result key = decode_terminal_bytes(reader.held, reader.length, false, erase);
        if (key.status == key_status::incomplete && reader.length == key_room) {
            key.status = key_status::skipping_reply; // a reply, ended by a final byte
            key.used = key_room;
            key.end = reply_end::final_byte;
        }
        switch (key.status) {
        case key_status::incomplete:
            return key;
        case key_status::pressed:
            reader.decided = key.used;
            return key;
        case key_status::skipping_reply:
            reader.skipping = true;
            reader.end = key.end;
            reader.previous = reader.held[reader.length - 1];
            reader.length = 0;
            return key_incomplete();
        case key_status::passed_over:
            if (key.paste != paste_mark::none) {
                reader.decided = key.used;
                return key;
            }
            // What followed the passed-over input is the next key's start.
            reader.length -= key.used;
            std::memmove(reader.held, reader.held + key.used, reader.length);
            if (reader.length == 0) {
                return key_incomplete();
            }
        }
    }
}

// Lets go of the bytes of the key returned last.
void drop_decided(terminal_key_reader &reader)
{
    reader.length -= reader.decided;
    std::memmove(reader.held, reader.held + reader.decided, reader.length);
    reader.decided = 0;
}

key_result skip(terminal_key_reader &reader, int byte, int erase)
{
    if (byte < 0) { // cut off by the timeout: passed over all the same
        reader.skipping = false;
        return key_incomplete();
    }
    const auto next = static_cast<unsigned char>(byte);
    reply_step step = skip_reply_byte(reader.end, reader.previous, next);
    reader.previous = next;
    if (step == reply_step::goes_on) {
        return key_incomplete();
    }
    reader.skipping = false;
    if (step == reply_step::cut) {
        reader.held[0] = next;
        reader.length = 1;
        return decide(reader, erase);
    }
    return key_incomplete();
}

} // namespace

key_result take_terminal_byte(terminal_key_reader &reader, int byte, int erase)
{
    drop_decided(reader);
    if (reader.skipping) {
        return skip(reader, byte, erase);
    }
    if (byte < 0) {
        if (reader.length == 0) {
            return key_incomplete();
        }
        // Nothing more is coming: every byte held is the key's.
        key_result key = decode_terminal_bytes(reader.held, reader.length, true, erase);
        if (key.status != key_status::pressed) {
            reader.length = 0;
            return key_incomplete();
        }
        reader.decided = reader.length;
        key.used = reader.length;
        return key;
    }
    reader.held[reader.length++] = static_cast<unsigned char>(byte);
    return decide(reader, erase);
}

key_result take_held_key(terminal_key_reader &reader, int erase)
{
    drop_decided(reader);
    return reader.skipping || reader.length == 0 ? key_incomplete() : decide(reader, erase);
}

bool is_within_sequence(const terminal_key_reader &reader)
{
    return reader.length > reader.decided || reader.skipping;
}
