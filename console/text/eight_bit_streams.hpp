// The standard streams for a locale of an 8-bit Cyrillic set: the terminal
// sends and shows that set, the program counts and writes code page 866.
#ifndef CONSOLE_TEXT_EIGHT_BIT_STREAMS_HPP
#define CONSOLE_TEXT_EIGHT_BIT_STREAMS_HPP

#include "console/text/eight_bit.hpp"

#include <streambuf>

// A stream buffer that passes what is written to it on to `next`, each code
// page 866 byte as the set's byte for the same character, or '?' where the
// set lacks it. It gathers the bytes and hands them on in one piece when its
// room is full or at a flush, which flushes `next` too.
struct eight_bit_output_buffer : std::streambuf {
    eight_bit_output_buffer(std::streambuf *next_buffer, eight_bit_set text_set);

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool pass_on();

    std::streambuf *next;
    eight_bit_set set;
    char pending[512];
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
