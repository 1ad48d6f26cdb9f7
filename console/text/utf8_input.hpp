// Standard input for a UTF-8 locale: the terminal sends UTF-8, the program
// counts code page 866.
#ifndef CONSOLE_TEXT_UTF8_INPUT_HPP
#define CONSOLE_TEXT_UTF8_INPUT_HPP

#include <streambuf>

// A stream buffer that reads UTF-8 from `next` and yields, for each
// character, its code page 866 byte, or '?' where code page 866 lacks it (as
// Windows substitutes). A byte that is no part of a well-formed character
// yields itself, so single-byte text keeps its bytes. It takes from `next`
// only what the character needs: the byte that shows a sequence was cut
// short stays there, to be read afresh.
struct utf8_input_buffer : std::streambuf {
    explicit utf8_input_buffer(std::streambuf *next_buffer) : next(next_buffer) {}

  protected:
    int_type underflow() override;

  private:
    std::streambuf *next;
    char decoded[4] = {}; // one character's byte, or the bytes of an ill-formed run
};

#endif
