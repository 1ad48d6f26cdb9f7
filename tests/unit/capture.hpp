// Test helpers: a sink that takes nothing, and code page 866 text read back
// as UTF-8 so that expectations can be written in Russian.
#ifndef TESTS_CAPTURE_HPP
#define TESTS_CAPTURE_HPP

#include <streambuf>
#include <string>

// A sink that takes nothing, as a full device or a closed pipe.
struct refusing_buffer : std::streambuf {
  protected:
    int_type overflow(int_type /*c*/) override
    {
        return traits_type::eof();
    }
};

// Code page 866 to UTF-8, for the Cyrillic letters А to я only: all the
// program's texts need.
inline std::string cp866_letters_to_utf8(const std::string &text)
{
    std::string utf8;
    for (unsigned char c : text) {
        unsigned code_point = c;
        if (c >= 0x80 && c <= 0xAF) {
            code_point = 0x410 + (c - 0x80);
        } else if (c >= 0xE0 && c <= 0xEF) {
            code_point = 0x440 + (c - 0xE0);
        }
        if (code_point < 0x80) {
            utf8 += static_cast<char>(code_point);
        } else {
            utf8 += static_cast<char>(0xC0 | code_point >> 6);
            utf8 += static_cast<char>(0x80 | (code_point & 0x3F));
        }
    }
    return utf8;
}

#endif
