#include "console/posix/terminal_key.hpp"

#include "key_text.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Most terminals send DEL for Backspace, and have it as their erase character.
const int del = 0x7F;

key_result decode(const std::string &bytes, bool no_more, int erase = del)
{
    return decode_terminal_bytes(reinterpret_cast<const unsigned char *>(bytes.data()),
                                 bytes.size(), no_more, erase);
}

struct sequence_case {
    const char *name;
    std::string bytes;
    std::string key; // as `describe` puts it
};

void PrintTo(const sequence_case &c, std::ostream *os)
{
    *os << c.name;
}

const char *const over = "passed over";

// Sequences of more than one byte that are whole: they end the same way
// whether or not more bytes could follow, use all their bytes and no byte
// of a key typed after them, and every shorter run of their bytes waits for
// the rest.
class WholeSequence : public testing::TestWithParam<sequence_case> {};

TEST_P(WholeSequence, DecodesToTheWindowsCode)
{
    const sequence_case &c = GetParam();
    for (bool no_more : {false, true}) {
        key_result key = decode(c.bytes, no_more);
        EXPECT_EQ(describe(key), c.key) << "no_more " << no_more;
        EXPECT_EQ(key.used, c.bytes.size()) << "no_more " << no_more;
    }
}

TEST_P(WholeSequence, LeavesAKeyTypedAfterIt)
{
    const sequence_case &c = GetParam();
    key_result key = decode(c.bytes + "\x1B[A", false);
    EXPECT_EQ(describe(key), c.key);
    EXPECT_EQ(key.used, c.bytes.size());
}

TEST_P(WholeSequence, WaitsForTheRestOfItsBytes)
{
    const sequence_case &c = GetParam();
    ASSERT_GT(c.bytes.size(), 1U) << "a one-byte key belongs with the single bytes";
    for (std::size_t length = 1; length < c.bytes.size(); ++length) {
        EXPECT_EQ(describe(decode(c.bytes.substr(0, length), false)), "incomplete")
            << length << " bytes";
    }
}

std::string name_of(const testing::TestParamInfo<sequence_case> &info)
{
    return info.param.name;
}

// Keys of one byte: decided at once, whatever follows.
class SingleByte : public testing::TestWithParam<sequence_case> {};

TEST_P(SingleByte, IsDecidedAtOnce)
{
    const sequence_case &c = GetParam();
    for (const std::string &after : {std::string(), std::string("\x1B[A"), std::string("b")}) {
        key_result key = decode(c.bytes + after, false);
        EXPECT_EQ(describe(key), c.key) << "followed by " << testing::PrintToString(after);
        EXPECT_EQ(key.used, 1U) << "followed by " << testing::PrintToString(after);
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, SingleByte,
                         testing::Values(sequence_case{"letter", "a", pressed('a')},
                                         sequence_case{"enter", "\r", pressed(13)},
                                         sequence_case{"tab", "\t", pressed(9)},
                                         sequence_case{"ctrl_c", "\x03", pressed(3)},
                                         sequence_case{"ctrl_z", "\x1A", pressed(26)},
                                         sequence_case{"ctrl_space", std::string(1, '\0'),
                                                       pressed(0)},
                                         sequence_case{"backspace_del", "\x7F", pressed(8)},
                                         sequence_case{"backspace_ctrl_h", "\x08", pressed(8)},
                                         // bytes that no UTF-8 character starts with
                                         sequence_case{"continuation_byte", "\xA0", pressed(0xA0)},
                                         sequence_case{"byte_ff", "\xFF", pressed(0xFF)},
                                         sequence_case{"overlong_lead", "\xC0", pressed(0xC0)}),
                         name_of);

// xterm, and those that follow its conventions: VTE terminals, Konsole,
// Alacritty, kitty, foot, WezTerm, iTerm2, Windows Terminal; screen and tmux
// send the same forms.
INSTANTIATE_TEST_SUITE_P(
    Xterm, WholeSequence,
    testing::Values(
        sequence_case{"up", "\x1B[A", pressed(224)},
        sequence_case{"up_application", "\x1BOA", pressed(224)},
        sequence_case{"shift_up", "\x1B[1;2A", pressed(224)},
        sequence_case{"ctrl_right", "\x1B[1;5C", pressed(224)},
        sequence_case{"home", "\x1B[H", pressed(224)}, sequence_case{"end", "\x1B[F", pressed(224)},
        sequence_case{"home_application", "\x1BOH", pressed(224)},
        sequence_case{"end_application", "\x1BOF", pressed(224)},
        sequence_case{"ctrl_home", "\x1B[1;5H", pressed(224)},
        sequence_case{"insert", "\x1B[2~", pressed(224)},
        sequence_case{"delete", "\x1B[3~", pressed(224)},
        sequence_case{"shift_delete", "\x1B[3;2~", pressed(224)},
        sequence_case{"page_up", "\x1B[5~", pressed(224)},
        sequence_case{"ctrl_page_down", "\x1B[6;5~", pressed(224)},
        sequence_case{"f1", "\x1BOP", pressed(0)}, sequence_case{"f4", "\x1BOS", pressed(0)},
        sequence_case{"shift_f1", "\x1B[1;2P", pressed(0)},
        sequence_case{"ctrl_f3", "\x1B[1;5R", pressed(0)},
        sequence_case{"f5", "\x1B[15~", pressed(0)},
        sequence_case{"shift_f5", "\x1B[15;2~", pressed(0)},
        sequence_case{"f10", "\x1B[21~", pressed(0)},
        sequence_case{"f11", "\x1B[23~", pressed(224)},
        sequence_case{"alt_f12", "\x1B[24;3~", pressed(224)},
        sequence_case{"f13", "\x1B[25~", pressed(0)}, sequence_case{"f20", "\x1B[34~", pressed(0)},
        sequence_case{"f21", "\x1B[42~", pressed(0)},
        sequence_case{"shift_f35", "\x1B[56;2~", pressed(0)},
        sequence_case{"unknown_number", "\x1B[99~", pressed(0)},
        sequence_case{"shift_tab", "\x1B[Z", pressed(9)},
        sequence_case{"keypad_enter", "\x1BOM", pressed(13)},
        sequence_case{"keypad_7", "\x1BOw", pressed('7')},
        sequence_case{"keypad_star", "\x1BOj", pressed('*')},
        sequence_case{"keypad_5", "\x1B[E", pressed(0)},
        sequence_case{"alt_letter", "\x1Bx", pressed(0)},
        sequence_case{"alt_digit",
                      "\x1B"
                      "5",
                      pressed(0)},
        sequence_case{"alt_comma", "\x1B,", pressed(',')},
        sequence_case{"alt_enter", "\x1B\r", pressed(13)},
        sequence_case{"alt_backspace", "\x1B\x7F", pressed(8)},
        sequence_case{"alt_up", "\x1B\x1B[A", pressed(224)},
        sequence_case{"alt_cyrillic", "\x1B\xD0\xB0", pressed(0)},
        // modifyOtherKeys, which editors switch on
        sequence_case{"other_keys_ctrl_shift_a", "\x1B[27;6;65~", pressed(1)},
        sequence_case{"other_keys_ctrl_enter", "\x1B[27;5;13~", pressed(13)},
        sequence_case{"other_keys_alt_x", "\x1B[27;3;120~", pressed(0)},
        // modifyCursorKeys and modifyFunctionKeys at 3 mark the keys with >
        sequence_case{"marked_shift_up", "\x1B[>1;2A", pressed(224)},
        sequence_case{"marked_ctrl_end", "\x1B[>1;5F", pressed(224)},
        sequence_case{"marked_shift_delete", "\x1B[>3;2~", pressed(224)},
        sequence_case{"marked_shift_f5", "\x1B[>15;2~", pressed(0)},
        // rxvt's keys with Shift are whole at their $
        sequence_case{"rxvt_shift_delete", "\x1B[3$", pressed(224)},
        sequence_case{"rxvt_shift_home", "\x1B[7$", pressed(224)},
        sequence_case{"rxvt_shift_f11", "\x1B[23$", pressed(224)},
        sequence_case{"rxvt_shift_f5", "\x1B[15$", pressed(0)}),
    name_of);

// kitty's keyboard protocol (also foot's, WezTerm's), when a program that ran
// before has left it switched on.
INSTANTIATE_TEST_SUITE_P(
    Kitty, WholeSequence,
    testing::Values(sequence_case{"esc", "\x1B[27u", pressed(27)},
                    sequence_case{"enter", "\x1B[13u", pressed(13)},
                    sequence_case{"backspace", "\x1B[127u", pressed(8)},
                    sequence_case{"ctrl_c", "\x1B[99;5u", pressed(3)},
                    sequence_case{"alt_a", "\x1B[97;3u", pressed(0)},
                    sequence_case{"shift_a", "\x1B[97;2u", pressed('A')},
                    sequence_case{"shift_a_alternate", "\x1B[97:65;2u", pressed('A')},
                    sequence_case{"repeat", "\x1B[97;1:2u", pressed('a')},
                    sequence_case{"cyrillic_zhe", "\x1B[1078u", pressed(0xA6)},
                    sequence_case{"keypad_0", "\x1B[57399u", pressed(0)},
                    sequence_case{"ctrl_a", "\x1B[97;5u", pressed(1)},
                    sequence_case{"ctrl_z", "\x1B[122;5u", pressed(26)},
                    sequence_case{"release", "\x1B[97;1:3u", over},
                    sequence_case{"num_lock", "\x1B[57360u", over},
                    sequence_case{"last_modifier", "\x1B[57454;2u", over},
                    sequence_case{"first_after_the_modifiers", "\x1B[57455u", pressed(0)},
                    sequence_case{"left_shift", "\x1B[57441;2u", over},
                    sequence_case{"caps_lock", "\x1B[57358u", over}),
    name_of);

// Ctrl and Ctrl+Alt with a character key, in both forms that give its code:
// Ctrl makes the control character of @ to _ and of the letters, as on
// Windows, and Alt held with Ctrl leaves it so (Ctrl+Alt is no Alt+letter).
INSTANTIATE_TEST_SUITE_P(
    CtrlCharacters, WholeSequence,
    testing::Values(sequence_case{"other_keys_ctrl_at", "\x1B[27;5;64~", pressed(0)},
                    sequence_case{"other_keys_ctrl_underscore", "\x1B[27;5;95~", pressed(31)},
                    sequence_case{"other_keys_ctrl_alt_a", "\x1B[27;7;97~", pressed(1)},
                    sequence_case{"other_keys_ctrl_alt_shift_z", "\x1B[27;8;90~", pressed(26)},
                    sequence_case{"kitty_ctrl_at", "\x1B[64;5u", pressed(0)},
                    sequence_case{"kitty_ctrl_underscore", "\x1B[95;5u", pressed(31)},
                    sequence_case{"kitty_ctrl_alt_a", "\x1B[97;7u", pressed(1)}),
    name_of);

INSTANTIATE_TEST_SUITE_P(Rxvt, WholeSequence,
                         testing::Values(sequence_case{"home", "\x1B[7~", pressed(224)},
                                         sequence_case{"end", "\x1B[8~", pressed(224)},
                                         sequence_case{"ctrl_home", "\x1B[7^", pressed(224)},
                                         sequence_case{"ctrl_shift_end", "\x1B[8@", pressed(224)},
                                         sequence_case{"ctrl_delete", "\x1B[3^", pressed(224)},
                                         sequence_case{"f1", "\x1B[11~", pressed(0)},
                                         sequence_case{"ctrl_f1", "\x1B[11^", pressed(0)},
                                         sequence_case{"shift_up", "\x1B[a", pressed(224)},
                                         sequence_case{"ctrl_up", "\x1BOa", pressed(224)}),
                         name_of);

INSTANTIATE_TEST_SUITE_P(LinuxConsole, WholeSequence,
                         testing::Values(sequence_case{"f1", "\x1B[[A", pressed(0)},
                                         sequence_case{"f5", "\x1B[[E", pressed(0)},
                                         sequence_case{"home", "\x1B[1~", pressed(224)},
                                         sequence_case{"end", "\x1B[4~", pressed(224)},
                                         sequence_case{"keypad_5", "\x1B[G", pressed(0)}),
                         name_of);

// PuTTY's VT100+ function keys; in its other modes it sends the forms above.
INSTANTIATE_TEST_SUITE_P(Putty, WholeSequence,
                         testing::Values(sequence_case{"f5", "\x1BOT", pressed(0)},
                                         sequence_case{"f9", "\x1BOX", pressed(0)},
                                         sequence_case{"f10", "\x1BOY", pressed(0)},
                                         sequence_case{"f11", "\x1BOZ", pressed(224)},
                                         sequence_case{"f12", "\x1BO[", pressed(224)}),
                         name_of);

// A UTF-8 terminal's characters, as their code page 866 bytes.
INSTANTIATE_TEST_SUITE_P(
    Utf8, WholeSequence,
    testing::Values(sequence_case{"cyrillic_a", "\xD0\xB0", pressed(0xA0)},
                    sequence_case{"cyrillic_capital_a", "\xD0\x90", pressed(0x80)},
                    sequence_case{"cyrillic_ya", "\xD1\x8F", pressed(0xEF)},
                    sequence_case{"cyrillic_yo", "\xD1\x91", pressed(0xF1)},
                    sequence_case{"numero_sign", "\xE2\x84\x96", pressed(0xFC)},
                    sequence_case{"box_drawing", "\xE2\x95\x90", pressed(0xCD)},
                    sequence_case{"cyrillic_zhe", "\xD0\xB6", pressed(166)},
                    sequence_case{"no_break_space", "\xC2\xA0", pressed(0xFF)},
                    // characters that code page 866 lacks: '?', as on Windows
                    sequence_case{"e_acute", "\xC3\xA9", pressed('?')},
                    sequence_case{"first_above_ascii", "\xC2\x80", pressed('?')},
                    sequence_case{"euro", "\xE2\x82\xAC", pressed('?')},
                    sequence_case{"lead_ef", "\xEF\xBC\x81", pressed('?')},
                    sequence_case{"emoji", "\xF0\x9F\x98\x80", pressed('?')},
                    sequence_case{"kitty_e_acute", "\x1B[233u", pressed('?')}),
    name_of);

// The terminal's replies, passed over whole: no program asks for them here,
// but one that ran before may have left them switched on.
INSTANTIATE_TEST_SUITE_P(
    Replies, WholeSequence,
    testing::Values(sequence_case{"focus_in", "\x1B[I", over},
                    sequence_case{"focus_out", "\x1B[O", over},
                    sequence_case{"mouse", "\x1B[M !!", over},
                    sequence_case{"mouse_far_corner", "\x1B[M\x20\xFF\xFF", over},
                    sequence_case{"mouse_sgr_press", "\x1B[<0;12;5M", over},
                    sequence_case{"mouse_sgr_release", "\x1B[<0;12;5m", over},
                    sequence_case{"paste_start", "\x1B[200~", over},
                    sequence_case{"paste_end", "\x1B[201~", over},
                    sequence_case{"device_attributes", "\x1B[?62;22c", over},
                    sequence_case{"secondary_attributes", "\x1B[>41;380;0c", over},
                    sequence_case{"mode_reply", "\x1B[?2004;1$y", over},
                    sequence_case{"ansi_mode_reply", "\x1B[12;2$y", over},
                    sequence_case{"device_attributes_44_bytes",
                                  "\x1B[?1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1c", over},
                    sequence_case{"tertiary_attributes", "\x1B[=0c", over}),
    name_of);

// Runs that could go on, and what they mean when nothing follows them in time.
class CutSequence : public testing::TestWithParam<sequence_case> {};

TEST_P(CutSequence, EndsWhenNothingFollows)
{
    const sequence_case &c = GetParam();
    EXPECT_EQ(describe(decode(c.bytes, false)), "incomplete");
    key_result key = decode(c.bytes, true);
    EXPECT_EQ(describe(key), c.key);
    EXPECT_EQ(key.used, c.bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Bytes, CutSequence,
                         testing::Values(sequence_case{"esc", "\x1B", pressed(27)},
                                         sequence_case{"esc_twice", "\x1B\x1B", pressed(27)},
                                         sequence_case{"alt_bracket", "\x1B[", pressed('[')},
                                         sequence_case{"alt_o", "\x1BO", pressed(0)},
                                         sequence_case{"alt_close_bracket", "\x1B]", pressed(']')},
                                         sequence_case{"alt_shift_p", "\x1BP", pressed(0)},
                                         // a Shift key of rxvt with a second number
                                         sequence_case{"rxvt_two_numbers", "\x1B[3;2$",
                                                       pressed(224)},
                                         // a key's sequence cut short is still a key
                                         sequence_case{"cut_parameters", "\x1B[1;5", pressed(0)},
                                         sequence_case{"cut_linux_console", "\x1B[[", pressed(0)},
                                         sequence_case{"cut_application", "\x1BO2", pressed(0)},
                                         // a reply's is not
                                         sequence_case{"cut_mouse", "\x1B[M !", over},
                                         sequence_case{"cut_sgr_mouse", "\x1B[<0;1", over},
                                         sequence_case{"cut_attributes", "\x1B[?1;2", over},
                                         // A lone lead byte: a single-byte terminal's letter, such
                                         // as р in code page 866, not the start of UTF-8.
                                         sequence_case{"cp866_er", "\xE0", pressed(0xE0)},
                                         sequence_case{"cut_utf8", "\xE2\x84", pressed(0xE2)},
                                         sequence_case{"alt_cut_utf8", "\x1B\xD0", pressed(0)}),
                         name_of);

TEST(TerminalBytes, AByteThatCannotGoOnEndsTheKeyAndIsNotPartOfIt)
{
    // Nothing waits for more; the key is what the sequence had become, and
    // the byte that showed it had ended is not counted as used.
    struct cut_case {
        std::string bytes;
        std::string key;
        std::size_t used;
    };
    const cut_case cases[] = {
        {"\x1B[1\x01", pressed(0), 3},
        {"\x1BO\x01", pressed(0), 2},
        {"\x1B[3;2$\x1B", pressed(224), 6},
        {"\x1B[?1\x01", over, 4},
        {"\xD0"
         "a",
         pressed(0xD0), 1},
        {"\xE2\x82"
         "a",
         pressed(0xE2), 2},
        {"\x1B]"
         "a",
         pressed(']'), 2},
        {"\x1BPx", pressed(0), 2},
        // F5 and up lead nothing: each stands for itself, and what follows
        // it is the next key's
        {"\xF5\x80\x80\x80", pressed(0xF5), 1},
        {"\xF8\x88\x80\x80\x80", pressed(0xF8), 1},
    };
    for (const cut_case &c : cases) {
        key_result key = decode(c.bytes, false);
        EXPECT_EQ(describe(key), c.key) << testing::PrintToString(c.bytes);
        EXPECT_EQ(key.used, c.used) << testing::PrintToString(c.bytes);
    }
}

TEST(TerminalBytes, StringRepliesAreSkippedFromTheirStart)
{
    // OSC and DCS: a colour, a setting or a version a program asked for.
    for (const char *start : {"\x1B]1", "\x1B]4", "\x1BP1", "\x1BP>", "\x1BP!", "\x1B\x1B]1"}) {
        key_result key = decode(start, false);
        EXPECT_EQ(describe(key), "skipping a string") << testing::PrintToString(start);
        EXPECT_EQ(key.used, std::strlen(start)) << testing::PrintToString(start);
    }
}

TEST(TerminalBytes, WhereASkippedReplyEnds)
{
    const unsigned char esc = 0x1B;
    struct skip_case {
        reply_end end;
        unsigned char previous;
        unsigned char byte;
        reply_step step;
    };
    const skip_case cases[] = {
        {reply_end::string_terminator, 'x', 0x07, reply_step::ended},
        {reply_end::string_terminator, esc, '\\', reply_step::ended},
        {reply_end::string_terminator, 'x', '\\', reply_step::goes_on},
        {reply_end::string_terminator, 'x', esc, reply_step::goes_on},
        {reply_end::string_terminator, esc, esc, reply_step::goes_on},
        {reply_end::string_terminator, 'x', 0xD0, reply_step::goes_on},
        {reply_end::final_byte, '1', '9', reply_step::goes_on},
        {reply_end::final_byte, '1', ';', reply_step::goes_on},
        {reply_end::final_byte, '1', '$', reply_step::goes_on},
        {reply_end::final_byte, '1', 'c', reply_step::ended},
        {reply_end::final_byte, '1', '@', reply_step::ended},
        {reply_end::final_byte, '1', '~', reply_step::ended},
        {reply_end::final_byte, '1', esc, reply_step::cut},
        {reply_end::final_byte, '1', 0x7F, reply_step::cut},
    };
    for (const skip_case &c : cases) {
        EXPECT_EQ(skip_reply_byte(c.end, c.previous, c.byte), c.step)
            << "byte " << int{c.byte} << " after " << int{c.previous};
    }
}

TEST(TerminalBytes, TheEraseCharacterIsBackspace)
{
    struct erase_case {
        const char *bytes;
        int erase;
        int code;
    };
    const erase_case cases[] = {
        {"\x7F", del, 8},        {"\x08", del, 8},       {"\x7F", 0x08, 127},
        {"\x08", 0x08, 8},       {"\x7F", -1, 127},      {"\x1B\x7F", del, 8},
        {"\x1B\x7F", 0x08, 127}, {"\x1B[127u", -1, 127}, {"\x1B[127u", del, 8},
    };
    for (const erase_case &c : cases) {
        EXPECT_EQ(describe(decode(c.bytes, false, c.erase)), pressed(c.code))
            << describe(decode(c.bytes, false, c.erase)) << " for erase " << c.erase;
    }
}

} // namespace
