// The key read's handling of whole runs of input: replies of any length
// passed over, keys typed ahead left unread, timeouts.

#include "console/posix/terminal_key_reader.hpp"

#include "key_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const int timeout = -1; // nothing came within the escape timeout

// What the terminal delivers: bytes, and pauses longer than the timeout.
std::vector<int> input(const std::string &bytes)
{
    std::vector<int> delivered(bytes.size());
    // Each byte as 0 to 255, never the timeout.
    std::transform(bytes.begin(), bytes.end(), delivered.begin(),
                   [](char byte) { return static_cast<unsigned char>(byte); });
    return delivered;
}

std::vector<int> operator+(std::vector<int> first, const std::vector<int> &then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

struct outcome {
    std::string key;  // the key that ended the wait, or "no key"
    std::size_t read; // how much input had been taken then
};

// Feeds the input to a new reader until a key ends the wait.
outcome feed(const std::vector<int> &delivered, int erase = 0x7F)
{
    terminal_key_reader reader = {};
    for (std::size_t i = 0; i < delivered.size(); ++i) {
        key_result key = take_terminal_byte(reader, delivered[i], erase);
        // A paste's bracket is told to the line editor; the wait goes on.
        const bool bracket = key.status == key_status::passed_over && key.paste != paste_mark::none;
        EXPECT_TRUE(key.status == key_status::pressed || key.status == key_status::incomplete ||
                    bracket);
        EXPECT_LE(reader.length, key_room);
        if (key.status == key_status::pressed) {
            return {describe(key), i + 1};
        }
    }
    return {"no key", delivered.size()};
}

// A device attributes reply of exactly `size` bytes.
std::string attributes_reply(std::size_t size)
{
    std::string reply = "\x1B[?1";
    while (reply.size() + 3 <= size) {
        reply += ";1";
    }
    reply += reply.size() + 2 == size ? "1c" : "c";
    EXPECT_EQ(reply.size(), size);
    return reply;
}

TEST(TerminalKeyReader, RepliesOfAnyLengthArePassedOverWhole)
{
    for (std::size_t size : {40U, 44U, 63U, 64U, 65U, 100U, 4000U}) {
        outcome got = feed(input(attributes_reply(size) + "x"));
        EXPECT_EQ(got.key, pressed('x')) << size << " bytes";
        EXPECT_EQ(got.read, size + 1) << size << " bytes";
    }
}

TEST(TerminalKeyReader, StringRepliesEndAtTheirTerminator)
{
    const std::string long_title(4000, 'T');
    const char *const replies[] = {
        "\x1B]11;rgb:ffff/ffff/dddd\x07", "\x1B]11;rgb:ffff/ffff/dddd\x1B\\",
        "\x1BP>|XTerm(388)\x1B\\",        "\x1BP1$r0m\x1B\\",
        "\x1B]2;\xD0\x96\x1B[A\x07", // a title holding UTF-8 and what looks like a key
    };
    for (const std::string reply : replies) {
        outcome got = feed(input(reply + "x"));
        EXPECT_EQ(got.key, pressed('x')) << testing::PrintToString(reply);
        EXPECT_EQ(got.read, reply.size() + 1) << testing::PrintToString(reply);
    }
    outcome got = feed(input("\x1B]0;" + long_title + "\x07q"));
    EXPECT_EQ(got.key, pressed('q'));
}

TEST(TerminalKeyReader, AKeyTypedAheadIsLeftWhole)
{
    struct ahead_case {
        const char *name;
        std::string first;
        std::string code;
    };
    const ahead_case cases[] = {
        {"rxvt_shift_delete", "\x1B[3$", pressed(224)},  {"up", "\x1B[A", pressed(224)},
        {"marked_shift_up", "\x1B[>1;2A", pressed(224)}, {"letter", "k", pressed('k')},
        {"cyrillic", "\xD0\xB6", pressed(166)},          {"lead_ef", "\xEF\xBC\x81", pressed('?')},
        {"kitty_ctrl_c", "\x1B[99;5u", pressed(3)},
    };
    for (const ahead_case &c : cases) {
        outcome got = feed(input(c.first + "\x1B[A"));
        EXPECT_EQ(got.key, c.code) << c.name;
        EXPECT_EQ(got.read, c.first.size()) << c.name;
    }
}

// A run of input that ends with the key that ends the wait.
struct run_case {
    const char *name;
    std::vector<int> delivered;
    std::string key;
};

// The key comes from the last of the input, and only then.
template <std::size_t count>
void expect_keys_at_the_end(const run_case (&cases)[count])
{
    for (const run_case &c : cases) {
        outcome got = feed(c.delivered);
        EXPECT_EQ(got.key, c.key) << c.name;
        EXPECT_EQ(got.read, c.delivered.size()) << c.name;
    }
}

TEST(TerminalKeyReader, WhatFollowsAReplyIsTheNextKey)
{
    const run_case cases[] = {
        {"mode_reply", input("\x1B[?2004;1$yk"), pressed('k')},
        {"ansi_mode_reply", input("\x1B[12;2$yk"), pressed('k')},
        {"sgr_mouse_press_and_release", input("\x1B[<0;3;4M\x1B[<0;3;4mz"), pressed('z')},
        {"focus_in", input("\x1B[Ia"), pressed('a')},
        {"kitty_release", input("\x1B[97;1:3ub"), pressed('b')},
        {"paste_brackets", input("\x1B[200~\x1B[201~\r"), pressed(13)},
        // a reply cut short by a byte that cannot go on it: that byte is a key
        {"reply_cut_by_ctrl_a", input("\x1B[?1;2\x01"), pressed(1)},
        {"long_reply_cut_by_up", input("\x1B[" + std::string(80, '1') + "\x1B[A"), pressed(224)},
        {"long_sequence_then_key", input("\x1B[" + std::string(100, '1') + "tz"), pressed('z')},
    };
    expect_keys_at_the_end(cases);
}

TEST(TerminalKeyReader, TheTimeoutEndsWhatWasCut)
{
    const run_case cases[] = {
        {"lone_esc", input("\x1B") + std::vector<int>{timeout}, pressed(27)},
        {"alt_close_bracket", input("\x1B]") + std::vector<int>{timeout}, pressed(']')},
        {"cut_key", input("\x1B[1;5") + std::vector<int>{timeout}, pressed(0)},
        {"cut_reply_then_key", input("\x1B[?1") + std::vector<int>{timeout} + input("q"),
         pressed('q')},
        {"cut_string_then_key", input("\x1B]11;rgb") + std::vector<int>{timeout} + input("q"),
         pressed('q')},
        {"cut_long_reply_then_key",
         input("\x1B[?" + std::string(70, '1')) + std::vector<int>{timeout} + input("q"),
         pressed('q')},
        {"cut_utf8", input("\xE2\x84") + std::vector<int>{timeout}, pressed(0xE2)},
    };
    expect_keys_at_the_end(cases);
}

TEST(TerminalKeyReader, ASequenceSplitAcrossReadsIsOneKey)
{
    terminal_key_reader reader = {};
    EXPECT_EQ(describe(take_terminal_byte(reader, 0x1B, 0x7F)), "incomplete");
    EXPECT_TRUE(is_within_sequence(reader));
    EXPECT_EQ(describe(take_terminal_byte(reader, '[', 0x7F)), "incomplete");
    EXPECT_EQ(describe(take_terminal_byte(reader, 'A', 0x7F)), pressed(224));
    EXPECT_FALSE(is_within_sequence(reader));
}

} // namespace
