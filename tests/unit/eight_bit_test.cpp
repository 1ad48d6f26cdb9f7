// The 8-bit Cyrillic sets checked against glibc's iconv, a source of their
// own, and the streams that carry them. Where iconv lacks a set (a cross
// build run under an emulator finds no conversion modules) the checks
// against it are skipped.
#include "console/text/code_page_866.hpp"
#include "console/text/eight_bit.hpp"
#include "console/text/eight_bit_streams.hpp"

#include "capture.hpp"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdint>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

struct set_case {
    const char *iconv_name;
    eight_bit_set set;
};

void PrintTo(const set_case &c, std::ostream *os)
{
    *os << c.iconv_name;
}

// iconv_open's answer where it has no such conversion: (iconv_t)-1.
bool is_missing(iconv_t converter)
{
    return reinterpret_cast<std::uintptr_t>(converter) == static_cast<std::uintptr_t>(-1);
}

// What iconv makes of `in` through `converter`, or an empty string where
// the target set has no character for it.
std::string convert(iconv_t converter, const std::string &text)
{
    std::string in = text; // iconv takes it as changeable
    char out[8] = {};
    char *in_p = in.data();
    std::size_t in_left = in.size();
    char *out_p = out;
    std::size_t out_left = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &in_p, &in_left, &out_p, &out_left) == static_cast<std::size_t>(-1)) {
        return {};
    }
    return {out, out_p};
}

std::string utf32le(char32_t c)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8) {
        bytes += static_cast<char>(c >> shift & 0xFF);
    }
    return bytes;
}

char32_t from_utf32le(const std::string &bytes)
{
    char32_t c = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) {
        c = c << 8 | static_cast<unsigned char>(bytes[i]);
    }
    return c;
}

std::string every_byte()
{
    std::string bytes;
    for (int b = 0; b <= 0xFF; ++b) {
        bytes += static_cast<char>(b);
    }
    return bytes;
}

class EightBitSet : public testing::TestWithParam<set_case> {};

TEST_P(EightBitSet, EveryByteIsTheCharacterIconvReads)
{
    const set_case &c = GetParam();
    iconv_t to_unicode = iconv_open("UTF-32LE", c.iconv_name);
    if (is_missing(to_unicode)) {
        GTEST_SKIP() << "iconv does not know " << c.iconv_name;
    }
    for (char byte : every_byte()) {
        std::string expected = convert(to_unicode, std::string(1, byte));
        char32_t character = expected.empty() ? U'\uFFFD' : from_utf32le(expected);
        EXPECT_EQ(eight_bit_character(c.set, static_cast<unsigned char>(byte)), character)
            << "byte " << static_cast<int>(static_cast<unsigned char>(byte));
    }
    iconv_close(to_unicode);
}

// Every character of the Basic Multilingual Plane, not only those of the
// table: a character outside the set must have no byte, the replacement
// character of an unassigned byte included.
TEST_P(EightBitSet, EveryCharacterHasTheByteIconvWrites)
{
    const set_case &c = GetParam();
    iconv_t from_unicode = iconv_open(c.iconv_name, "UTF-32LE");
    if (is_missing(from_unicode)) {
        GTEST_SKIP() << "iconv does not know " << c.iconv_name;
    }
    for (char32_t character = 0; character <= 0xFFFF; ++character) {
        if (character >= 0xD800 && character <= 0xDFFF) {
            continue; // surrogates are no characters
        }
        std::string expected = convert(from_unicode, utf32le(character));
        int byte = expected.empty() ? -1 : static_cast<unsigned char>(expected[0]);
        EXPECT_EQ(eight_bit_byte(c.set, character), byte) << "U+" << std::hex << character;
    }
    iconv_close(from_unicode);
}

// What the program writes in code page 866 reaches the terminal as iconv
// would convert it, '?' where the set has no character; and what the
// terminal sends is read as iconv converts it to code page 866.
TEST_P(EightBitSet, StreamsTranslateAsIconv)
{
    const set_case &c = GetParam();
    iconv_t to_set = iconv_open(c.iconv_name, "CP866");
    iconv_t from_set = iconv_open("CP866", c.iconv_name);
    if (is_missing(to_set) || is_missing(from_set)) {
        GTEST_SKIP() << "iconv does not convert between " << c.iconv_name << " and CP866";
    }
    std::string written;
    std::string read;
    for (char byte : every_byte()) {
        std::string out = convert(to_set, std::string(1, byte));
        written += out.empty() ? "?" : out;
        std::string in = convert(from_set, std::string(1, byte));
        read += in.empty() ? "?" : in;
    }
    iconv_close(to_set);
    iconv_close(from_set);

    std::ostringstream terminal;
    eight_bit_output_buffer output(terminal.rdbuf(), c.set);
    std::ostream out(&output);
    out << every_byte() << std::flush;
    EXPECT_TRUE(out.good());
    EXPECT_EQ(terminal.str(), written);

    std::istringstream typed(every_byte());
    eight_bit_input_buffer input(typed.rdbuf(), c.set);
    std::istream in(&input);
    std::string taken;
    for (int byte = in.get(); byte != std::char_traits<char>::eof(); byte = in.get()) {
        taken += static_cast<char>(byte);
    }
    EXPECT_EQ(taken, read);
}

INSTANTIATE_TEST_SUITE_P(Sets, EightBitSet,
                         testing::Values(set_case{"KOI8-R", eight_bit_set::koi8_r},
                                         set_case{"CP1251", eight_bit_set::windows_1251},
                                         set_case{"ISO-8859-5", eight_bit_set::iso_8859_5}),
                         [](const testing::TestParamInfo<set_case> &info) {
                             std::string name;
                             for (const char *p = info.param.iconv_name; *p != '\0'; ++p) {
                                 name += *p == '-' ? '_' : *p;
                             }
                             return name;
                         });

// The program's texts, counted in code page 866, read on a KOI8-R terminal:
// the word Иванов typed there is the same word as under UTF-8.
TEST(EightBitStreams, TypedWordCountsInCodePage866)
{
    std::istringstream typed("\xe9\xd7\xc1\xce\xcf\xd7 A.A.\n"); // Иванов in KOI8-R
    eight_bit_input_buffer input(typed.rdbuf(), eight_bit_set::koi8_r);
    std::istream in(&input);
    std::string word;
    in >> word;
    EXPECT_EQ(word, "\x88\xa2\xa0\xad\xae\xa2"); // Иванов in code page 866
    EXPECT_EQ(typed.get(), 'A');                 // only the space that ended the word was taken
}

TEST(EightBitStreams, MoreThanTheBufferHoldsBetweenFlushes)
{
    std::string text;
    std::string expected;
    for (int i = 0; i < 300; ++i) { // 1,800 bytes, over three times the buffer's room
        text += "\x88\xa2\xa0\xad\xae\xa2";
        expected += "\xe9\xd7\xc1\xce\xcf\xd7";
    }
    std::ostringstream terminal;
    eight_bit_output_buffer output(terminal.rdbuf(), eight_bit_set::koi8_r);
    std::ostream out(&output);
    out << text << std::flush;
    EXPECT_EQ(terminal.str(), expected);
}

TEST(EightBitStreams, AFailedWriteLeavesTheStreamFailed)
{
    refusing_buffer refusing;
    eight_bit_output_buffer output(&refusing, eight_bit_set::windows_1251);
    std::ostream out(&output);
    out << "\x80" << std::flush;
    EXPECT_TRUE(out.bad());
}

} // namespace
