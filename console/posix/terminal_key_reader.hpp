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
    // The first bytes of `held` that are the key (or paste bracket) last
    // returned, kept for the line editor until the next byte is taken.
    std::size_t decided;
    bool skipping;          // passing over a reply's bytes to its end
    reply_end end;          // how that reply ends
    unsigned char previous; // its byte before the newest
};

// The next byte from the terminal, or -1 when none came within the escape
// timeout. Returns `pressed` when a key ends the wait, `incomplete` while it
// goes on, and `passed_over` with its mark for a paste's bracket. The key's
// bytes are then the first `used` of `held`; a byte read only to learn that
// the key had ended is held after them as the next key's start, as is one
// that follows a reply or ends it early.
key_result take_terminal_byte(terminal_key_reader &reader, int byte, int erase);

// The next key among the bytes already held, without a new one: what a byte
// read only to learn that the last key had ended makes, if it is whole.
key_result take_held_key(terminal_key_reader &reader, int erase);

// Whether the reader is inside a key's sequence or a reply, so that the
// next byte counts only if it comes within the escape timeout.
bool is_within_sequence(const terminal_key_reader &reader);

#endif
