// The output stream buffer of every recoded standard output: the program
// writes code page 866, and a recoding, a plain function, turns it into what
// the terminal reads.
#ifndef CONSOLE_TEXT_RECODING_OUTPUT_HPP
#define CONSOLE_TEXT_RECODING_OUTPUT_HPP

#include "console/text/eight_bit.hpp"

#include <streambuf>

// Recodes the code page 866 bytes from `begin` to `end` into `out`, which
// has room for three bytes for each, and returns the end of what it stored.
// `set` is the 8-bit set of a recoding into one; the others pass over it.
using output_recoding = char *(*)(const char *begin, const char *end, char *out, eight_bit_set set);

// A stream buffer that passes what is written to it on to `next`, recoded by
// `recoding`. It gathers the bytes and hands them on in one piece when its
// room is full or at a flush, which flushes `next` too; a short write there
// leaves this stream failed too. (iostreams take a new way out only as a
// class derived from std::streambuf.)
struct recoding_output_buffer : std::streambuf {
    recoding_output_buffer(std::streambuf *next_buffer, output_recoding recoding,
                           eight_bit_set text_set);

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool pass_on();

    std::streambuf *next;
    output_recoding recode;
    eight_bit_set set;
    char pending[512];
};

#endif
