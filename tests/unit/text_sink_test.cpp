// The sinks the writers write to: the page's character buffer and UTF-8
// recoding against the console program's streams, which the page must
// match byte for byte.

#include "assignment/report.hpp"
#include "console/text/stream_sink.hpp"
#include "console/text/text_sink.hpp"
#include "console/text/utf8_output.hpp"
#include "console/text/utf8_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace {

std::string held(const text_buffer &buffer)
{
    return std::string(buffer.bytes, buffer.length);
}

TEST(PutDecimal, WritesAsTheCLocaleStreamDoes)
{
    const std::int32_t numbers[] = {0,
                                    1,
                                    9,
                                    10,
                                    99,
                                    100,
                                    127,
                                    -1,
                                    -10,
                                    12345,
                                    1000000,
                                    std::numeric_limits<std::int32_t>::max(),
                                    std::numeric_limits<std::int32_t>::min()};
    for (std::int32_t number : numbers) {
        std::ostringstream expected;
        expected.imbue(std::locale::classic());
        expected << number;
        char out[11];
        EXPECT_EQ(std::string(out, put_decimal(number, out)), expected.str());
    }
}

TEST(TextBuffer, HoldsEveryPieceInOrderAsItGrows)
{
    text_buffer buffer = {nullptr, 0, 0, false};
    const text_sink out = buffer_sink(buffer);
    std::string expected;
    for (int i = 0; i < 2000; ++i) {
        const std::string piece(static_cast<std::size_t>(i % 37), static_cast<char>('a' + i % 26));
        write_bytes(out, piece.data(), piece.size());
        expected += piece;
    }
    write_text(out, "");
    EXPECT_EQ(held(buffer), expected);
    EXPECT_FALSE(buffer.cut);
    std::free(buffer.bytes);
}

// What the program writes on a UTF-8 terminal: its code page 866 through the
// UTF-8 output buffer.
std::string through_utf8_stream(const std::string &code_page_866)
{
    std::ostringstream terminal;
    {
        utf8_output_buffer utf8(terminal.rdbuf());
        std::ostream(&utf8).write(code_page_866.data(),
                                  static_cast<std::streamsize>(code_page_866.size()))
            << std::flush;
    }
    return terminal.str();
}

TEST(Utf8Sink, RecodesAsTheTerminalsOutputBuffer)
{
    // Every byte, twice over, in one write longer than the sink's pieces.
    std::string all;
    for (int round = 0; round < 2; ++round) {
        for (int b = 0; b < 256; ++b) {
            all += static_cast<char>(b);
        }
    }
    text_buffer buffer = {nullptr, 0, 0, false};
    text_sink page = buffer_sink(buffer);
    write_bytes(utf8_sink(page), all.data(), all.size());
    EXPECT_EQ(held(buffer), through_utf8_stream(all));
    std::free(buffer.bytes);
}

TEST(Utf8Sink, GivesThePageTheReportTheTerminalShows)
{
    const char *const words[] = {"", "abc", "Tulsov", "\xC8\xE2\xE0\xED\xEE\xE2",
                                 "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"};
    for (const char *word : words) {
        std::ostringstream program;
        write_assignment_report(word, stream_sink(program));
        text_buffer buffer = {nullptr, 0, 0, false};
        text_sink page = buffer_sink(buffer);
        write_assignment_report(word, utf8_sink(page));
        EXPECT_EQ(held(buffer), through_utf8_stream(program.str())) << testing::PrintToString(word);
        std::free(buffer.bytes);
    }
}

} // namespace
