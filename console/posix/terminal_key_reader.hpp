// The key read's memory between one byte from the terminal and the next: the
// bytes of the key so far, or the reply being passed over. Pure, so that
// whole runs of bytes, timeouts and type-ahead are tested without a terminal.
#ifndef CONSOLE_POSIX_TERMINAL_KEY_READER_HPP
#define CONSOLE_POSIX_TERMINAL_KEY_READER_HPP

#include "console/key_result.hpp"

#include <cstddef>

// Room for the longest key's sequence with plenty to spare; a sequence that
// outgrows it is a reply, and its bytes are passed over without being kept.
const std::size_t key_room = 64;

struct terminal_key_reader {
    unsigned char held[key_room];
    std::size_t length;
    bool skipping;          // passing over a reply's bytes to its end
    reply_end end;          // how that reply ends
    unsigned char previous; // its byte before the newest
};

// The next byte from the terminal, or -1 when none came within the escape
// timeout. Returns `pressed` when a key ends the wait and `incomplete` while
// it goes on. A byte read only to learn that a key had ended goes with that
// key; one that follows a reply or ends it early is the next key's first.
key_result take_terminal_byte(terminal_key_reader &reader, int byte, int erase);

// Whether the reader is inside a key's sequence or a reply, so that the
// next byte counts only if it comes within the escape timeout.
bool is_within_sequence(const terminal_key_reader &reader);

#endif
