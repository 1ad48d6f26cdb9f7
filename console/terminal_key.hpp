// Which key a run of bytes from a terminal stands for. A pure function of the
// bytes, so that every terminal's sequences are tested anywhere.
#ifndef CONSOLE_TERMINAL_KEY_HPP
#define CONSOLE_TERMINAL_KEY_HPP

#include "console/key_result.hpp"

#include <cstddef>

// The bytes read so far from a terminal for one key press. `no_more` says
// that nothing followed them within the short escape timeout, so the result
// is never incomplete then. `erase` is the terminal's erase character, which
// its Backspace key sends, or -1 when erase is disabled.
key_result decode_terminal_bytes(const unsigned char *bytes, std::size_t length, bool no_more,
                                 int erase);

#endif
