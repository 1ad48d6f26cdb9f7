/*
 * Two decoders are tested through one textual form: runs of terminal bytes go through `decode`,
 * Windows console key events through `choose_console_key`, and `describe` turns either result into
 * words that are compared with a table's expected string. Terminal runs are sorted by what waiting
 * means for them: a whole sequence gives the same key whether or not more could come, a cut one
 * turns from incomplete into an answer once nothing more is coming. The expected codes follow the
 * first value of the Windows `_getch`: a character's code page 866 byte, 0 for F1, 224 for a grey
 * arrow. The cases share no changing state, so their order does not matter.
 */
#include "console/key_decode.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// With `no_more` false the run may still grow, so the decoder may answer incomplete; with true it
// has to settle on the bytes it has. The length goes along with the pointer, so a NUL byte counts
// as input: the "nul" case is one byte long, not empty.
key_result decode(const std::string &bytes, bool no_more)
{
    return decode_terminal_bytes(reinterpret_cast<const unsigned char *>(bytes.data()),
                                 bytes.size(), no_more);
}

// The text carries just the status and the code, so different keys can read alike: Cyrillic р is
// 0xE0 in code page 866 and an arrow's first code is 224, and both give "pressed 224".
std::string describe(key_result key)
{
    switch (key.status) {
    case key_status::incomplete:
        return "incomplete";
    case key_status::passed_over:
        return "passed over";
    case key_status::pressed:
        return "pressed " + std::to_string(key.code);
    }
    // Reached for a status that the switch does not name; no table expects "?", so such a result
    // fails its test.
    return "?";
}

// The wording has to match the pressed branch of `describe` exactly, because the two are compared
// as strings: pressed('a') and a decoded 'a' both give "pressed 97".
std::string pressed(int code)
{
    return "pressed " + std::to_string(code);
}

struct sequence_case {
    // Becomes the last part of the test's name, so it has to be unique in its table and made of
    // letters, digits and underscores.
    const char *name;
    // A literal converts to std::string only up to its first NUL, which is why the "nul" case
    // builds its string with an explicit length.
    std::string bytes;
    std::string key; // as `describe` puts it
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type. Failures then show the case's name instead of raw escape bytes.
void PrintTo(const sequence_case &c, std::ostream *os)
{
    *os << c.name;
}

// Sequences that are whole: they end the same way whether or not more bytes
// could follow, and every shorter run of their bytes waits for the rest.
class WholeSequence : public testing::TestWithParam<sequence_case> {};

// Decodes the same bytes under both values of `no_more`; a sequence that needed the timeout to be
// settled would fail the first expectation and belongs in `CutSequence`.
TEST_P(WholeSequence, DecodesToTheWindowsCode)
{
    const sequence_case &c = GetParam();
    EXPECT_EQ(describe(decode(c.bytes, false)), c.key);
    EXPECT_EQ(describe(decode(c.bytes, true)), c.key);
}

// Tries the proper prefixes of the sequence, from one byte up. For "\x1B[1;5C", six bytes, those
// are the runs of 1 to 5 bytes. A one-byte key has no such prefix, so the loop does not run for
// it.
TEST_P(WholeSequence, WaitsForTheRestOfItsBytes)
{
    const sequence_case &c = GetParam();
    for (std::size_t length = 1; length < c.bytes.size(); ++length) {
        EXPECT_EQ(describe(decode(c.bytes.substr(0, length), false)), "incomplete")
            << length << " bytes";
    }
}

// Modified and plain forms of a key share a first code here: Up and Ctrl+Right are both 224. UTF-8
// letters become their code page 866 byte: D0 B0 is U+0430, which is 0xA0 there. A character with
// no such byte gives its first UTF-8 byte, so C3 A9 gives 0xC3. Alt, sent as a leading ESC, makes
// a letter or digit 0 but leaves a comma as it is.
INSTANTIATE_TEST_SUITE_P(
    Keys, WholeSequence,
    testing::Values(
        sequence_case{"letter", "a", pressed('a')}, sequence_case{"enter", "\r", pressed(13)},
        sequence_case{"ctrl_c", "\x03", pressed(3)}, sequence_case{"ctrl_z", "\x1A", pressed(26)},
        sequence_case{"nul", std::string(1, '\0'), pressed(0)},
        sequence_case{"backspace", "\x7F", pressed(127)},
        sequence_case{"up", "\x1B[A", pressed(224)},
        sequence_case{"left_application", "\x1BOD", pressed(224)},
        sequence_case{"ctrl_right", "\x1B[1;5C", pressed(224)},
        sequence_case{"rxvt_shift_up", "\x1B[a", pressed(224)},
        sequence_case{"home", "\x1B[H", pressed(224)},
        sequence_case{"end_application", "\x1BOF", pressed(224)},
        sequence_case{"home_vt", "\x1B[1~", pressed(224)},
        sequence_case{"insert", "\x1B[2~", pressed(224)},
        sequence_case{"delete", "\x1B[3~", pressed(224)},
        sequence_case{"page_down_ctrl", "\x1B[6;5~", pressed(224)},
        sequence_case{"f1", "\x1BOP", pressed(0)},
        sequence_case{"f4_shift", "\x1B[1;2S", pressed(0)},
        sequence_case{"f1_linux_console", "\x1B[[A", pressed(0)},
        sequence_case{"f1_rxvt", "\x1B[11~", pressed(0)},
        sequence_case{"f5", "\x1B[15~", pressed(0)}, sequence_case{"f10", "\x1B[21~", pressed(0)},
        sequence_case{"f11", "\x1B[23~", pressed(224)},
        sequence_case{"f12_alt", "\x1B[24;3~", pressed(224)},
        sequence_case{"shift_tab", "\x1B[Z", pressed(9)},
        sequence_case{"keypad_enter", "\x1BOM", pressed(13)},
        sequence_case{"keypad_7", "\x1BOw", pressed('7')},
        sequence_case{"alt_letter", "\x1Bx", pressed(0)},
        sequence_case{"alt_digit",
                      "\x1B"
                      "5",
                      pressed(0)},
        sequence_case{"alt_comma", "\x1B,", pressed(',')},
        sequence_case{"alt_up", "\x1B\x1B[A", pressed(224)},
        sequence_case{"cyrillic_a", "\xD0\xB0", pressed(0xA0)},
        sequence_case{"cyrillic_capital_a", "\xD0\x90", pressed(0x80)},
        sequence_case{"cyrillic_ya", "\xD1\x8F", pressed(0xEF)},
        sequence_case{"cyrillic_yo", "\xD1\x91", pressed(0xF1)},
        sequence_case{"numero_sign", "\xE2\x84\x96", pressed(0xFC)},
        sequence_case{"box_drawing", "\xE2\x95\x90", pressed(0xCD)},
        sequence_case{"no_cp866_byte", "\xC3\xA9", pressed(0xC3)}, // é: its first byte
        sequence_case{"emoji", "\xF0\x9F\x98\x80", pressed(0xF0)},
        sequence_case{"alt_cyrillic", "\x1B\xD0\xB0", pressed(0)},
        sequence_case{"keypad_5", "\x1B[E", "passed over"},
        sequence_case{"focus_in", "\x1B[I", "passed over"},
        sequence_case{"unknown_vt", "\x1B[99~", "passed over"}),
    [](const testing::TestParamInfo<sequence_case> &info) { return info.param.name; });

// Has no field for the answer while more may come, since that is incomplete for the whole table;
// `key` is the answer once nothing follows.
struct cut_case {
    const char *name;
    std::string bytes;
    std::string key;
};

void PrintTo(const cut_case &c, std::ostream *os)
{
    *os << c.name;
}

// Runs that could go on, and what they mean when nothing follows them in time.
class CutSequence : public testing::TestWithParam<cut_case> {};

// The bytes are the same in both calls, so the change of answer comes from `no_more` alone.
TEST_P(CutSequence, EndsWhenNothingFollows)
{
    const cut_case &c = GetParam();
    EXPECT_EQ(describe(decode(c.bytes, false)), "incomplete");
    EXPECT_EQ(describe(decode(c.bytes, true)), c.key);
}

// The same ESC can be a key, an Alt prefix or the start of a sequence. Left alone it is Esc, 27;
// with "[" it is Alt+[, code 91; with "O" it is Alt with a letter, 0. Once parameters have begun,
// as in "\x1B[1;5", no such reading is left and the run is passed over.
INSTANTIATE_TEST_SUITE_P(Keys, CutSequence,
                         testing::Values(cut_case{"esc", "\x1B", pressed(27)},
                                         cut_case{"esc_twice", "\x1B\x1B", pressed(27)},
                                         cut_case{"alt_bracket", "\x1B[", pressed('[')},
                                         cut_case{"alt_o", "\x1BO", pressed(0)},
                                         cut_case{"cut_parameters", "\x1B[1;5", "passed over"},
                                         cut_case{"cut_linux_console", "\x1B[[", "passed over"},
                                         // A lone lead byte: a single-byte terminal's letter, such
                                         // as р in code page 866, not the start of UTF-8.
                                         cut_case{"cp866_er", "\xE0", pressed(0xE0)},
                                         cut_case{"cut_utf8", "\xE2\x84", pressed(0xE2)},
                                         cut_case{"alt_cut_utf8", "\x1B\xD0", pressed(0)}),
                         [](const testing::TestParamInfo<cut_case> &info) {
                             return info.param.name;
                         });

TEST(TerminalBytes, MalformedInputEndsTheKey)
{
    // A byte that cannot go on a sequence ends it; nothing waits for more.
    EXPECT_EQ(describe(decode("\x1B[1\x01", false)), "passed over");
    // The byte 'a' is outside 0x80 to 0xBF, so it cannot continue the character that 0xD0 leads.
    // The lead becomes a key of its own, code 208, although more input may come.
    EXPECT_EQ(describe(decode("\xD0"
                              "a",
                              false)),
              pressed(0xD0));
    // Bytes that no UTF-8 character starts with are taken as they are.
    EXPECT_EQ(describe(decode("\xA0", false)), pressed(0xA0));
    // 0xFF has no place in UTF-8 at all, so waiting could not complete it.
    EXPECT_EQ(describe(decode("\xFF", false)), pressed(0xFF));
}

struct console_case {
    const char *name;
    // Filled in order with whether the key went down, its Windows virtual-key code, its character
    // and the control-key flags. The character is already a code page 866 byte in this table: 0xE0
    // goes in and 0xE0 is expected.
    console_key_event event;
    std::string key;
};

void PrintTo(const console_case &c, std::ostream *os)
{
    *os << c.name;
}

// These are the bits of the console's dwControlKeyState, written out as numbers; a case joins them
// with "|".
const unsigned long right_alt = 0x01;
const unsigned long left_alt = 0x02;
const unsigned long left_ctrl = 0x08;
const unsigned long shift = 0x10;
// Set for the grey navigation keys and clear for their keypad twins, which send the same
// virtual-key code: 0x26 gives 224 with this bit and 0 without it.
const unsigned long enhanced = 0x100;

class ConsoleKeyEvent : public testing::TestWithParam<console_case> {};

// A single event is decided by itself, so there is no incomplete answer to expect here.
TEST_P(ConsoleKeyEvent, EndsTheWaitOrIsPassedOver)
{
    const console_case &c = GetParam();
    EXPECT_EQ(describe(choose_console_key(c.event)), c.key);
}

// AltGr arrives as right Alt with left Ctrl, 0x01 | 0x08 = 0x09, and has to keep its character, so
// '@' stays '@' while Alt+X gives 0. Modifier and lock keys pressed alone, and releases, must not
// end a wait for a key.
INSTANTIATE_TEST_SUITE_P(
    Events, ConsoleKeyEvent,
    testing::Values(console_case{"letter", {true, 'A', 'a', 0}, pressed('a')},
                    console_case{"letter_released", {false, 'A', 'a', 0}, "passed over"},
                    console_case{"shift_letter", {true, 'A', 'A', shift}, pressed('A')},
                    console_case{"cyrillic_letter", {true, 'H', 0xE0, 0}, pressed(0xE0)},
                    console_case{"enter", {true, 0x0D, '\r', 0}, pressed(13)},
                    console_case{"esc", {true, 0x1B, 0x1B, 0}, pressed(27)},
                    console_case{"backspace", {true, 0x08, 0x08, 0}, pressed(8)},
                    console_case{"tab", {true, 0x09, '\t', 0}, pressed(9)},
                    console_case{"ctrl_c", {true, 'C', 0x03, left_ctrl}, pressed(3)},
                    console_case{"shift_alone", {true, 0x10, 0, shift}, "passed over"},
                    console_case{"ctrl_alone", {true, 0x11, 0, left_ctrl}, "passed over"},
                    console_case{"alt_alone", {true, 0x12, 0, left_alt}, "passed over"},
                    console_case{"caps_lock", {true, 0x14, 0, 0}, "passed over"},
                    console_case{"num_lock", {true, 0x90, 0, enhanced}, "passed over"},
                    console_case{"scroll_lock", {true, 0x91, 0, 0}, "passed over"},
                    console_case{"alt_letter", {true, 'X', 'x', left_alt}, pressed(0)},
                    console_case{"right_alt_digit", {true, '7', '7', right_alt}, pressed(0)},
                    console_case{
                        "altgr_character", {true, 'Q', '@', right_alt | left_ctrl}, pressed('@')},
                    console_case{"alt_comma", {true, 0xBC, ',', left_alt}, pressed(',')},
                    console_case{"f1", {true, 0x70, 0, 0}, pressed(0)},
                    console_case{"f10", {true, 0x79, 0, 0}, pressed(0)},
                    console_case{"f11", {true, 0x7A, 0, 0}, pressed(224)},
                    console_case{"f12", {true, 0x7B, 0, shift}, pressed(224)},
                    console_case{"grey_up", {true, 0x26, 0, enhanced}, pressed(224)},
                    console_case{"keypad_up", {true, 0x26, 0, 0}, pressed(0)},
                    console_case{"grey_page_up", {true, 0x21, 0, enhanced}, pressed(224)},
                    console_case{"grey_home", {true, 0x24, 0, enhanced}, pressed(224)},
                    console_case{"grey_insert", {true, 0x2D, 0, enhanced}, pressed(224)},
                    console_case{"keypad_delete", {true, 0x2E, 0, 0}, pressed(0)},
                    console_case{"windows_key", {true, 0x5B, 0, enhanced}, "passed over"},
                    console_case{"keypad_5_no_numlock", {true, 0x0C, 0, 0}, "passed over"}),
    [](const testing::TestParamInfo<console_case> &info) { return info.param.name; });

} // namespace
