// Standard output for a UTF-8 locale: the program writes code page 866, the
// terminal reads UTF-8.
#ifndef CONSOLE_TEXT_UTF8_OUTPUT_HPP
#define CONSOLE_TEXT_UTF8_OUTPUT_HPP

#include <streambuf>

// A stream buffer that passes what is written to it on to `next`, each byte
// as the UTF-8 form of its code page 866 character; ASCII passes unchanged.
// It gathers the bytes and hands them on in one piece when its room is full
// or at a flush, which flushes `next` too. (iostreams take a new way out
// only as a class derived from std::streambuf.)
struct utf8_output_buffer : std::streambuf {
    explicit utf8_output_buffer(std::streambuf *next_buffer);

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool pass_on();

    std::streambuf *next;
    char pending[512];
};

#endif
