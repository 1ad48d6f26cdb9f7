// UTF-8: how a run of bytes begins, and the bytes of a character. One
// decoder for the word and the key, so that a surname typed and a key pressed
// are read by the same rules.
#ifndef CONSOLE_TEXT_UTF8_HPP
#define CONSOLE_TEXT_UTF8_HPP

#include <cstddef>

enum class utf8_status {
    incomplete,  // the bytes so far begin a character: more must follow
    well_formed, // the first `length` bytes are the character `code_point`
    ill_formed,  // the first `length` bytes begin no character
};

struct utf8_character {
    utf8_status status;
    std::size_t length;
    char32_t code_point;
};

// Reads the character at the start of `bytes`. Ill-formed is a byte that
// cannot lead a character (a continuation byte, C0, C1, F5 to FF), or a
// lead byte and the continuation bytes after it up to the byte that cannot
// go on: that byte is not counted in `length`, so that it is read afresh.
// Overlong forms, surrogates and code points beyond U+10FFFF are ill-formed
// at their second byte, as the Unicode Standard's table of well-formed
// sequences has it.
utf8_character decode_utf8(const unsigned char *bytes, std::size_t length);

// Stores the UTF-8 bytes of a character of the Basic Multilingual Plane
// (at most three), which holds every character of the program's sets, and
// returns the end. Inline: the output buffer calls it for every byte.
inline char *put_utf8(char32_t character, char *out)
{
    if (character < 0x80) {
        *out++ = static_cast<char>(character);
    } else if (character < 0x800) {
        *out++ = static_cast<char>(0xC0 | character >> 6);
        *out++ = static_cast<char>(0x80 | (character & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | character >> 12);
        *out++ = static_cast<char>(0x80 | (character >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (character & 0x3F));
    }
    return out;
}

#endif
