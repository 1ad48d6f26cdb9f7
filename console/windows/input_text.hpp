// What the Windows console's UTF-16 input gives as code page 866 bytes. A
// pure function of the units, so that the rules are tested on any platform.
#ifndef CONSOLE_WINDOWS_INPUT_TEXT_HPP
#define CONSOLE_WINDOWS_INPUT_TEXT_HPP

#include <cstddef>

// What one unit leaves for the next, across reads of the console.
struct console_text_state {
    bool after_cr;             // a CR is held back: CR LF is one line end
    bool after_high_surrogate; // the low half that follows adds nothing
    bool ended;                // a Ctrl+Z has ended the input
};

// Stores in `out` (room for two) the bytes that one UTF-16 unit of console
// input gives, and returns how many: a character's code page 866 byte, '?'
// where code page 866 lacks it (one for a whole surrogate pair), a line
// feed for CR LF, and nothing from a Ctrl+Z on, as the C runtime's text mode
// reads a console.
std::size_t console_unit_to_code_page_866(unsigned unit, console_text_state &state, char *out);

// At the end of the input: what is still held back (a lone CR), in `out`.
std::size_t console_text_end(console_text_state &state, char *out);

#endif
