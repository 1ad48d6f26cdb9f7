// The standard streams for a locale of an 8-bit Cyrillic set: the terminal
// sends and shows that set, the program counts and writes code page 866.
#ifndef CONSOLE_TEXT_EIGHT_BIT_STREAMS_HPP
#define CONSOLE_TEXT_EIGHT_BIT_STREAMS_HPP

#include "console/text/eight_bit.hpp"
#include "console/text/recoding_output.hpp"

#include <streambuf>

// Code page 866 as the set's bytes, each character one byte in both, or '?'
// where the set lacks it.
char *recode_to_eight_bit(const char *begin, const char *end, char *out, eight_bit_set set);

// The recoding output buffer that passes what is written to it on to `next`
// in the set.
struct eight_bit_output_buffer : recoding_output_buffer {
    eight_bit_output_buffer(std::streambuf *next_buffer, eight_bit_set text_set)
        : recoding_output_buffer(next_buffer, recode_to_eight_bit, text_set)
    {
    }
};

// A stream buffer that reads the set's bytes from `next` and yields, for
// each, the code page 866 byte of the same character, or '?' where code page
// 866 lacks it (as Windows substitutes). One byte is taken from `next` at a
// time, so what the program does not read stays there.
struct eight_bit_input_buffer : std::streambuf {
    eight_bit_input_buffer(std::streambuf *next_buffer, eight_bit_set text_set)
        : next(next_buffer), set(text_set)
    {
    }

  protected:
    int_type underflow() override;

  private:
    std::streambuf *next;
    eight_bit_set set;
    char decoded = 0;
};

#endif
