// The page's reading of the word, pure functions over the text held whole,
// against the program's, a stream: the UTF-8 input buffer and extraction.
// They must agree on every input.

#include "assignment/surname.hpp"
#include "console/text/utf8_input.hpp"
#include "console/text/utf8_text.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <istream>
#include <locale>
#include <random>
#include <sstream>
#include <string>

namespace {

// The stream path: decoded by the UTF-8 input buffer, extracted in the C
// locale.
struct stream_reading {
    std::string decoded; // everything the buffer yields
    std::string word;    // what read_surname takes
};

stream_reading through_streams(const std::string &text)
{
    stream_reading read;
    {
        std::istringstream source(text);
        utf8_input_buffer buffer(source.rdbuf());
        std::istream in(&buffer);
        for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
            read.decoded += static_cast<char>(c);
        }
    }
    std::istringstream source(text);
    utf8_input_buffer buffer(source.rdbuf());
    std::istream in(&buffer);
    in.imbue(std::locale::classic());
    char word[surname_size];
    read_surname(in, word);
    read.word = word;
    return read;
}

// The pure path.
stream_reading held_whole(const std::string &text)
{
    stream_reading read;
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    for (std::size_t at = 0; at < text.size();) {
        const utf8_step step = read_utf8_step(bytes + at, text.size() - at);
        if (step.character) {
            read.decoded += static_cast<char>(step.byte);
        } else {
            read.decoded.append(text, at, step.taken);
        }
        EXPECT_GT(step.taken, 0U);
        at += step.taken;
    }
    char word[surname_size];
    surname_from_utf8(text.data(), text.size(), word);
    read.word = word;
    return read;
}

void expect_same_reading(const std::string &text)
{
    const stream_reading stream = through_streams(text);
    const stream_reading pure = held_whole(text);
    EXPECT_EQ(pure.decoded, stream.decoded) << testing::PrintToString(text);
    EXPECT_EQ(pure.word, stream.word) << testing::PrintToString(text);
}

TEST(SurnameFromUtf8, AgreesWithTheStreamsOnEdgeCases)
{
    const std::string ya = "\xD1\x8F"; // я, one byte in code page 866
    std::string ya52;
    for (int i = 0; i < 52; ++i) {
        ya52 += ya;
    }
    const std::string lead_cut = "\xE2\x82"; // the first two bytes of €
    const std::string cases[] = {
        "",
        " \t\n\v\f\r",                   // whitespace only
        " \t\n\v\f\rTulsov A.A.",        // every C whitespace before the word
        "Tulsov\tA.A.",                  // a tab ends the word
        std::string(51, 'a') + " next",  // the room exactly
        std::string(52, 'a'),            // one past it
        std::string(50, 'a') + ya + ya,  // the room filled by a decoded letter
        ya52,                            // cut at 51 characters, not bytes
        std::string(50, 'a') + lead_cut, // an ill-formed run across the cut
        "\xD0",                          // a lead at the end
        lead_cut,                        // a sequence cut short at the end
        lead_cut + " rest",              // and before a space
        lead_cut + "a",                  // the byte that cut it read afresh
        "\xF0\x9F\x98",                  // four bytes cut at three
        "\xF0\x9F\x98\x80 smile",        // beyond the BMP: '?'
        lead_cut + "\xAC",               // the euro sign, not in code page 866: '?'
        "\xC0\x80 overlong",             // overlong forms
        "\xE0\x80\x80",
        "\xED\xA0\x80",                    // a surrogate
        "\xF4\x90\x80\x80",                // beyond U+10FFFF
        "\xF5\x80\xFF\xFE",                // bytes that lead nothing
        std::string("\x80\xBF") + "abc",   // continuation bytes alone
        std::string("a\xC2\xA0") + "b",    // a no-break space is part of a word
        std::string("\xE3\x80\x80") + "x", // an ideographic space too ('?')
        std::string("\xC2\x85") + "x",     // NEL is no C whitespace
        std::string("\0abc", 4),           // a NUL is stored, as extraction does
        std::string(" ab\0c d", 7),
        "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2", // Иванов
    };
    for (const std::string &text : cases) {
        expect_same_reading(text);
    }
}

// Texts drawn from pieces that meet the rules' edges: whitespace (in some
// texts seldom, so that words cross the room), letters, Cyrillic, characters
// code page 866 lacks, leads, continuations, bytes that begin nothing, NUL,
// and any byte at all.
TEST(SurnameFromUtf8, AgreesWithTheStreamsOnGeneratedTexts)
{
    const char *const spaces[] = {" ", "\t", "\n", "\v", "\f", "\r"};
    const char *const pieces[] = {"a",
                                  "Z",
                                  "'",
                                  "-",
                                  "\xD1\x8F",
                                  "\xD0\x81",
                                  "\xC2\xA0",
                                  "\xE2\x82\xAC",
                                  "\xF0\x9F\x98\x80",
                                  "\xC2",
                                  "\xE2",
                                  "\xE2\x82",
                                  "\xF0",
                                  "\xF0\x9F",
                                  "\xF4",
                                  "\x80",
                                  "\xBF",
                                  "\xC0",
                                  "\xC1",
                                  "\xED",
                                  "\xF5",
                                  "\xFF"};
    // A fixed seed: the same texts on every run, so that a failure repeats.
    std::seed_seq seed = {20270101};
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> length(0, 90);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<std::size_t> space(0, std::size(spaces) - 1);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) + 1);
    std::uniform_int_distribution<int> byte(0, 255);
    const int space_rates[] = {1, 5, 25};
    for (int n = 0; n < 6000; ++n) {
        const int space_rate = space_rates[n % 3];
        std::string text;
        for (int count = length(random); count > 0; --count) {
            const std::size_t chosen = piece(random);
            if (percent(random) < space_rate) {
                text += spaces[space(random)];
            } else if (chosen < std::size(pieces)) {
                text += pieces[chosen];
            } else if (chosen == std::size(pieces)) {
                text += '\0';
            } else {
                text += static_cast<char>(byte(random));
            }
        }
        expect_same_reading(text);
        if (HasFailure()) {
            return; // one text that fails says it; thousands would bury it
        }
    }
}

} // namespace
