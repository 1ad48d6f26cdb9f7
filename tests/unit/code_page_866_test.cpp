#include "console/text/code_page_866.hpp"
#include "console/text/utf8_output.hpp"

#include "capture.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

namespace {

// The upper half of code page 866 as it reads, written out independently of
// the program's table (the last character is a no-break space).
const char *const upper_half_utf8 = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"
                                    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
                                    "рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00A0";
const char16_t *const upper_half_utf16 = u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"
                                         u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
                                         u"рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00A0";

std::string every_byte_from(int first)
{
    std::string bytes;
    for (int b = first; b <= 0xFF; ++b) {
        bytes += static_cast<char>(b);
    }
    return bytes;
}

// What reaches the next stream buffer when `text` is written through the
// UTF-8 buffer and flushed.
std::string through_utf8_buffer(const std::string &text)
{
    std::ostringstream sink;
    utf8_output_buffer buffer(sink.rdbuf());
    std::ostream out(&buffer);
    out << text << std::flush;
    EXPECT_TRUE(out.good());
    return sink.str();
}

TEST(CodePage866, UpperHalfAsUtf8)
{
    EXPECT_EQ(through_utf8_buffer(every_byte_from(0x80)), upper_half_utf8);
}

TEST(CodePage866, MoreThanTheBufferHoldsBetweenFlushes)
{
    std::string text;
    std::string utf8;
    for (int i = 0; i < 20; ++i) { // 2,560 bytes, five times the buffer's room
        text += every_byte_from(0x80);
        utf8 += upper_half_utf8;
    }
    EXPECT_EQ(through_utf8_buffer(text), utf8);
}

TEST(CodePage866, UpperHalfAsUtf16)
{
    std::u16string text;
    for (unsigned char c : every_byte_from(0x80)) {
        text += static_cast<char16_t>(code_page_866_character(c));
    }
    EXPECT_EQ(text, upper_half_utf16);
}

TEST(CodePage866, AsciiPassesUnchanged)
{
    std::string ascii;
    for (int b = 1; b < 0x80; ++b) {
        ascii += static_cast<char>(b);
        EXPECT_EQ(code_page_866_character(static_cast<unsigned char>(b)), char32_t(b));
    }
    EXPECT_EQ(through_utf8_buffer(ascii), ascii);
    EXPECT_EQ(through_utf8_buffer(std::string("33,34,...,42;\n\0", 15)),
              std::string("33,34,...,42;\n\0", 15));
}

TEST(CodePage866, EveryByteComesBackFromItsCharacter)
{
    for (int b = 0; b <= 0xFF; ++b) {
        EXPECT_EQ(code_page_866_byte(code_page_866_character(static_cast<unsigned char>(b))), b)
            << "byte " << b;
    }
}

TEST(CodePage866, CharactersOutsideItHaveNoByte)
{
    for (char32_t c : {U'é', U'Ґ', U'€', U'😀', U'\uFFFD'}) {
        EXPECT_EQ(code_page_866_byte(c), -1) << static_cast<unsigned long>(c);
    }
}

TEST(Utf8Output, AFailedWriteLeavesTheStreamFailed)
{
    refusing_buffer refusing;
    utf8_output_buffer buffer(&refusing);
    std::ostream out(&buffer);
    out << "\x80" << std::flush;
    EXPECT_TRUE(out.bad());
}

} // namespace
