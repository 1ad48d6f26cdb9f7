// UTF-8 text held whole in memory, against code page 866: the rules of the
// UTF-8 stream buffers (utf8_input.hpp, utf8_output.hpp) as plain
// functions, for the page, which links no iostreams.
#ifndef CONSOLE_TEXT_UTF8_TEXT_HPP
#define CONSOLE_TEXT_UTF8_TEXT_HPP

#include "console/text/eight_bit.hpp"
#include "console/text/text_sink.hpp"

#include <cstddef>

// One step of reading UTF-8 as code page 866.
struct utf8_step {
    std::size_t taken; // the bytes of the text it read
    bool character;    // a well-formed character, counted as `byte`; else
                       // the bytes taken count as themselves
    unsigned char byte;
};

// Reads the start of `bytes` (`length` of them, at least one) as
// utf8_input_buffer does: a well-formed character as its code page 866 byte,
// or '?' where code page 866 lacks it; a run that begins no character, or a
// sequence cut short by the end of the text, as its own bytes.
utf8_step read_utf8_step(const unsigned char *bytes, std::size_t length);

// Recodes the code page 866 bytes from `begin` to `end` into `out`, which
// has room for three bytes for each, as UTF-8 (ASCII unchanged), and
// returns the end of what it stored. `set` is unused: the signature is the
// recoding output buffer's.
char *recode_to_utf8(const char *begin, const char *end, char *out, eight_bit_set set);

// The sink that passes what is written to it on to `next`, which must
// outlive it, each code page 866 byte as UTF-8.
text_sink utf8_sink(text_sink &next);

#endif
