#include "assignment/messages.hpp"
#include "console/console.hpp"
#include "console/text/stream_sink.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct translation {
    const char *input;
    const char *output;
};

void PrintTo(const translation &t, std::ostream *os)
{
    *os << testing::PrintToString(t.input) << " -> " << testing::PrintToString(t.output);
}

class MessageWriter : public testing::TestWithParam<translation> {};

TEST_P(MessageWriter, TranslatesLettersToCodePage866)
{
    const translation &t = GetParam();
    std::ostringstream out;
    write_console_text(t.input, stream_sink(out));
    EXPECT_EQ(out.str(), t.output);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, MessageWriter,
    testing::Values(translation{"", ""},                     // nothing at all
                    translation{",...,", ",...,"},           // ASCII passes unchanged
                    translation{"a\n\t~\x7F", "a\n\t~\x7F"}, // line feeds and controls too
                    // "Нажми": capitals and the first lower-case row
                    translation{"\xCD\xE0\xE6\xEC\xE8", "\x8D\xA0\xA6\xAC\xA8"},
                    // "решить": the second lower-case row
                    translation{"\xF0\xE5\xF8\xE8\xF2\xFC", "\xE0\xA5\xE8\xA8\xE2\xEC"},
                    // the edges of each row: А Я а п р я
                    translation{"\xC0\xDF\xE0\xEF\xF0\xFF", "\x80\x9F\xA0\xAF\xE0\xEF"},
                    // below the letters nothing moves, Ё and ё included
                    translation{"\x80\xA8\xB8\xBF", "\x80\xA8\xB8\xBF"}));

// The pieces a writer hands its sink, one string a call.
void record(void *context, const char *bytes, std::size_t length)
{
    static_cast<std::vector<std::string> *>(context)->emplace_back(bytes, length);
}

TEST(MessageWriter, WritesEachOfTheProgramsTextsWithOneCall)
{
    // A write a character costs the program's start a stream call a byte.
    for (const char *text : {prompt_text, example_text}) {
        std::vector<std::string> calls;
        write_console_text(text, text_sink{record, &calls});
        ASSERT_EQ(calls.size(), 1U) << text;
        std::ostringstream out;
        write_console_text(text, stream_sink(out));
        EXPECT_EQ(calls[0], out.str());
    }
}

TEST(MessageWriter, ALongTextGoesInPiecesWithItsBytesUnchanged)
{
    std::string text;
    for (int i = 0; i < 700; ++i) {
        text += static_cast<char>(0xC0 + i % 64); // А to я, each translated
    }
    std::vector<std::string> calls;
    write_console_text(text.c_str(), text_sink{record, &calls});
    std::string written;
    std::string expected;
    for (const std::string &call : calls) {
        written += call;
    }
    for (int i = 0; i < 700; ++i) {
        const int letter = i % 64;
        expected += static_cast<char>(letter < 48 ? 0x80 + letter : 0xE0 + letter - 48);
    }
    EXPECT_EQ(written, expected);
    EXPECT_GT(calls.size(), 1U);
}

} // namespace
