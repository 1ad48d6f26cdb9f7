#include "console/console.hpp"

#include <gtest/gtest.h>

#include <sstream>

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
    write_console_text(t.input, out);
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

} // namespace
