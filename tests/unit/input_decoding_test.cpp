// The input side: UTF-8 read as code page 866 on POSIX, and the Windows
// console's UTF-16 read the same way.

#include "assignment/surname.hpp"
#include "console/text/utf8.hpp"
#include "console/text/utf8_input.hpp"
#include "console/windows/input_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <istream>
#include <sstream>
#include <string>
#include <tuple>

namespace {

// Everything `bytes` yields through the UTF-8 input buffer, read one byte at
// a time, as word extraction reads it.
std::string through_utf8_input(const std::string &bytes)
{
    std::istringstream source(bytes);
    utf8_input_buffer buffer(source.rdbuf());
    std::istream in(&buffer);
    std::string read;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        read += static_cast<char>(c);
    }
    return read;
}

struct input_case {
    const char *name;
    std::string given;
    std::string yields;
};

void PrintTo(const input_case &c, std::ostream *os)
{
    *os << c.name;
}

class Utf8Input : public testing::TestWithParam<input_case> {};

TEST_P(Utf8Input, YieldsCodePage866)
{
    const input_case &c = GetParam();
    EXPECT_EQ(through_utf8_input(c.given), c.yields);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Utf8Input,
    testing::Values(
        input_case{"ascii", "Tulsov A.A.\n", "Tulsov A.A.\n"},
        input_case{"ivanov", "Иванов", "\x88\xA2\xA0\xAD\xAE\xA2"},
        input_case{"yo_and_no_break_space", "Ё\u00A0ё", "\xF0\xFF\xF1"},
        input_case{"box_drawing_and_numero", "═№", "\xCD\xFC"},
        // characters that code page 866 lacks: one '?' each, whatever their length
        input_case{"lacking", "ü€\U0001F600\u0080\uFFFD", "?????"},
        // bytes that begin no character count as themselves, and so does each
        // byte of a sequence cut short; the byte that cut it is read afresh
        input_case{"stray_continuation",
                   "\x80\xBF"
                   "a",
                   "\x80\xBF"
                   "a"},
        input_case{"cut_by_ascii",
                   "\xD0"
                   "a",
                   "\xD0"
                   "a"},
        input_case{"cut_by_a_lead", "\xE2\x82\xD0\xB6", "\xE2\x82\xA6"},
        input_case{"cut_by_the_end", "a\xF0\x9F\x98", "a\xF0\x9F\x98"},
        input_case{"cut_by_space", "\xE2 ", "\xE2 "},
        input_case{"overlong_two_bytes", "\xC0\xAF\xC1\x81", "\xC0\xAF\xC1\x81"},
        input_case{"overlong_three_bytes", "\xE0\x80\xAF", "\xE0\x80\xAF"},
        input_case{"overlong_four_bytes", "\xF0\x8F\xBF\xBF", "\xF0\x8F\xBF\xBF"},
        input_case{"surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
        input_case{"beyond_unicode", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
        input_case{"from_f5_up", "\xF5\xFE\xFF", "\xF5\xFE\xFF"},
        // F5 to FF lead nothing, even with continuation bytes after them
        // (F5 to F7 would be four-byte leads past U+10FFFF, F8 to FD the old
        // five- and six-byte forms)
        input_case{"f5_to_f7_with_continuations", "\xF5\x80\x80\x80\xF7\xBF\xBF\xBF",
                   "\xF5\x80\x80\x80\xF7\xBF\xBF\xBF"},
        input_case{"f8_to_ff_with_continuations",
                   "\xF8\x88\x80\x80\x80\xFC\x84\x80\x80\x80\x80\xFF\xBF\xBF\xBF",
                   "\xF8\x88\x80\x80\x80\xFC\x84\x80\x80\x80\x80\xFF\xBF\xBF\xBF"},
        // a code page 866 file: its bytes are no UTF-8, so they keep their sum
        input_case{"cp866_ivanov", "\x88\xA2\xA0\xAD\xAE\xA2", "\x88\xA2\xA0\xAD\xAE\xA2"},
        // the last of each length, and the edges where the second byte narrows
        input_case{"edges", "\x7F\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
                   "\x7F?????"},
        input_case{"nul_passes", std::string("a\0b", 3), std::string("a\0b", 3)}),
    [](const testing::TestParamInfo<input_case> &info) { return info.param.name; });

// A source that hands over one byte at each read, as a terminal may.
struct trickle_buffer : std::streambuf {
    explicit trickle_buffer(const std::string &bytes) : text(bytes) {}

  protected:
    int_type underflow() override
    {
        if (gptr() == egptr()) {
            if (next == text.size()) {
                return traits_type::eof();
            }
            setg(&text[next], &text[next], &text[next] + 1);
            ++next;
        }
        return traits_type::to_int_type(*gptr());
    }

  private:
    std::string text;
    std::size_t next = 0;
};

TEST(Utf8InputSource, ACharacterSplitAcrossReadsIsOneCharacter)
{
    trickle_buffer source("\xD0\xB6\xE2\x84\x96");
    utf8_input_buffer buffer(&source);
    std::istream in(&buffer);
    std::string read;
    in >> read;
    EXPECT_EQ(read, "\xA6\xFC");
}

TEST(Utf8InputSource, TakesNothingPastTheByteThatCutASequence)
{
    std::istringstream source("\xE2\x82 rest");
    utf8_input_buffer buffer(source.rdbuf());
    std::istream in(&buffer);
    EXPECT_EQ(in.get(), 0xE2);
    EXPECT_EQ(in.get(), 0x82);
    EXPECT_EQ(source.rdbuf()->sgetc(), ' '); // still in the source
}

TEST(Utf8InputSource, TheWordIsCutAt51CharactersNotBytes)
{
    std::string ya51;
    for (int i = 0; i < 51; ++i) {
        ya51 += "я";
    }
    std::istringstream source(ya51 + "яя next");
    utf8_input_buffer buffer(source.rdbuf());
    std::istream in(&buffer);
    char word[surname_size];
    read_surname(in, word);
    EXPECT_EQ(std::string(word), std::string(51, '\xEF'));
}

TEST(Utf8Decoder, SaysHowManyBytesItUsed)
{
    struct decoder_case {
        const char *bytes;
        utf8_status status;
        std::size_t length;
        std::uint32_t code_point;
    };
    const decoder_case cases[] = {
        {"\xE2\x82\xAC"
         "a",
         utf8_status::well_formed, 3, 0x20AC},
        {"\xE2\x82", utf8_status::incomplete, 2, 0},
        {"\xE2\x82"
         "a",
         utf8_status::ill_formed, 2, 0},             // the lead and its continuation
        {"\xE0\x80", utf8_status::ill_formed, 1, 0}, // overlong from the second byte
        {"\xF4\x8F\xBF\xBF", utf8_status::well_formed, 4, 0x10FFFF}, // the last lead
        {"\xF5\x80\x80\x80", utf8_status::ill_formed, 1, 0},         // none after it
        {"\xF7\xBF\xBF\xBF", utf8_status::ill_formed, 1, 0},
        {"\xF8\x88\x80\x80\x80", utf8_status::ill_formed, 1, 0},
        {"\xFF\xBF\xBF\xBF", utf8_status::ill_formed, 1, 0},
        {"", utf8_status::incomplete, 0, 0},
    };
    for (const decoder_case &c : cases) {
        utf8_character read =
            decode_utf8(reinterpret_cast<const unsigned char *>(c.bytes), std::strlen(c.bytes));
        EXPECT_EQ(std::make_tuple(read.status, read.length, std::uint32_t{read.code_point}),
                  std::make_tuple(c.status, c.length, c.code_point))
            << testing::PrintToString(c.bytes);
    }
}

// What a run of UTF-16 console input gives, unit by unit, as the console
// buffer hands it on whatever the length of its reads.
std::string from_console(const std::u16string &units)
{
    console_text_state state = {};
    std::string read;
    char out[2];
    for (char16_t unit : units) {
        read.append(out, console_unit_to_code_page_866(unit, state, out));
    }
    read.append(out, console_text_end(state, out));
    return read;
}

TEST(ConsoleInput, CharactersAsCodePage866)
{
    EXPECT_EQ(from_console(u"Иванов\r\n"), "\x88\xA2\xA0\xAD\xAE\xA2\n");
    EXPECT_EQ(from_console(u"Ё\u00A0ü€"), "\xF0\xFF??");
    EXPECT_EQ(from_console(u"a\U0001F600b"), "a?b");  // one '?' for a surrogate pair
    EXPECT_EQ(from_console(u"a\xDE00\xD83D"), "a??"); // halves on their own
}

TEST(ConsoleInput, CrLfIsOneLineEnd)
{
    EXPECT_EQ(from_console(u"a\r\nb\r\n"), "a\nb\n");
    EXPECT_EQ(from_console(u"a\rb\r"), "a\rb\r");
    EXPECT_EQ(from_console(u"\r\r\n"), "\r\n");
}

TEST(ConsoleInput, CtrlZEndsTheInput)
{
    EXPECT_EQ(from_console(u"abc\x1A"
                           u"def\r\n"),
              "abc");
    EXPECT_EQ(from_console(u"\x1A\r\n"), "");
    EXPECT_EQ(from_console(u"a\r\x1A"), "a\r");
}

} // namespace
