// Standard output for a UTF-8 locale: the program writes code page 866, the
// terminal reads UTF-8.
#ifndef CONSOLE_TEXT_UTF8_OUTPUT_HPP
#define CONSOLE_TEXT_UTF8_OUTPUT_HPP

#include "console/text/recoding_output.hpp"
#include "console/text/utf8_text.hpp"

// The recoding output buffer that passes what is written to it on to `next`,
// each byte as the UTF-8 form of its code page 866 character.
struct utf8_output_buffer : recoding_output_buffer {
    explicit utf8_output_buffer(std::streambuf *next_buffer)
        : recoding_output_buffer(next_buffer, recode_to_utf8, eight_bit_set{})
    {
    }
};

#endif
