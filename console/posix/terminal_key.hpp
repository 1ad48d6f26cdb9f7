// Which key a run of bytes from a terminal stands for. Pure functions of the
// bytes, so that every terminal's sequences are tested anywhere.
#ifndef CONSOLE_POSIX_TERMINAL_KEY_HPP
#define CONSOLE_POSIX_TERMINAL_KEY_HPP

#include "console/key_result.hpp"

#include <cstddef>

// The bytes read so far from a terminal for one key press. `no_more` says
// that nothing followed them within the escape timeout, so the result
// is never incomplete then. `erase` is the terminal's erase character, which
// its Backspace key sends, or -1 when erase is disabled. The result says how
// many of the bytes the key used; a string reply (OSC, DCS) is skipping as
// soon as it is known, since it may be of any length.
key_result decode_terminal_bytes(const unsigned char *bytes, std::size_t length, bool no_more,
                                 int erase);

enum class reply_step {
    goes_on, // the byte is part of the reply
    ended,   // the byte ends it
    cut,     // the byte cannot be part of it: the reply ended before it
};

// One more byte of a reply being skipped; `previous` is the byte before it.
reply_step skip_reply_byte(reply_end end, unsigned char previous, unsigned char byte);

#endif
