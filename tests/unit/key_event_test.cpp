#include "console/windows/key_event.hpp"

#include "key_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct console_case {
    const char *name;
    console_key_event event;
    std::string key;
};

void PrintTo(const console_case &c, std::ostream *os)
{
    *os << c.name;
}

const unsigned long right_alt = 0x01;
const unsigned long left_alt = 0x02;
const unsigned long right_ctrl = 0x04;
const unsigned long left_ctrl = 0x08;
const unsigned long shift = 0x10;
const unsigned long enhanced = 0x100;

class ConsoleKeyEvent : public testing::TestWithParam<console_case> {};

TEST_P(ConsoleKeyEvent, EndsTheWaitOrIsPassedOver)
{
    const console_case &c = GetParam();
    EXPECT_EQ(describe(choose_console_key(c.event)), c.key);
}

INSTANTIATE_TEST_SUITE_P(
    Events, ConsoleKeyEvent,
    testing::Values(
        console_case{"letter", {true, 'A', 'a', 0}, pressed('a')},
        console_case{"letter_released", {false, 'A', 'a', 0}, "passed over"},
        console_case{"shift_letter", {true, 'A', 'A', shift}, pressed('A')},
        console_case{"cyrillic_letter", {true, 'H', 0x0440, 0}, pressed(0xE0)},
        console_case{"cyrillic_zhe", {true, 0xBA, 0x0436, 0}, pressed(166)},
        console_case{"no_cp866_byte", {true, 'U', 0x00FC, 0}, pressed('?')},
        console_case{"euro_with_altgr", {true, 'E', 0x20AC, right_alt | left_ctrl}, pressed('?')},
        console_case{"surrogate_pair_first", {true, 0xE7, 0xD83D, 0}, pressed('?')},
        console_case{"surrogate_pair_second", {true, 0xE7, 0xDE00, 0}, "passed over"},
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
        console_case{"alt_0", {true, '0', '0', left_alt}, pressed(0)},
        console_case{"alt_9", {true, '9', '9', left_alt}, pressed(0)},
        console_case{"alt_a", {true, 'A', 'a', left_alt}, pressed(0)},
        console_case{"alt_z", {true, 'Z', 'z', left_alt}, pressed(0)},
        console_case{"alt_slash", {true, 0xBF, '/', left_alt}, pressed('/')},
        console_case{"altgr_character", {true, 'Q', '@', right_alt | left_ctrl}, pressed('@')},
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
        console_case{"right_windows_key", {true, 0x5C, 0, enhanced}, "passed over"},
        // the left and right Shift, Ctrl and Alt, as some programs send them,
        // and the keys on either side of them
        console_case{"before_left_shift", {true, 0x9F, 0, 0}, pressed(0)},
        console_case{"left_shift", {true, 0xA0, 0, shift}, "passed over"},
        console_case{"right_shift", {true, 0xA1, 0, shift}, "passed over"},
        console_case{"left_ctrl", {true, 0xA2, 0, left_ctrl}, "passed over"},
        console_case{"right_ctrl", {true, 0xA3, 0, right_ctrl | enhanced}, "passed over"},
        console_case{"left_alt", {true, 0xA4, 0, left_alt}, "passed over"},
        console_case{"right_alt", {true, 0xA5, 0, right_alt | enhanced}, "passed over"},
        console_case{"browser_back", {true, 0xA6, 0, enhanced}, pressed(0)},
        // keys with neither a character nor a code of their own
        console_case{"keypad_5_no_numlock", {true, 0x0C, 0, 0}, pressed(0)},
        console_case{"menu_key", {true, 0x5D, 0, enhanced}, pressed(0)},
        console_case{"volume_up", {true, 0xAF, 0, enhanced}, pressed(0)}),
    [](const testing::TestParamInfo<console_case> &info) { return info.param.name; });

} // namespace
