#include "console/windows/key_event.hpp"

#include "console/text/code_page_866.hpp"
#include "console/text/utf16.hpp"

namespace {

// Public values of the Windows console's key events.
const unsigned long right_alt_pressed = 0x0001;
const unsigned long left_alt_pressed = 0x0002;
const unsigned long right_ctrl_pressed = 0x0004;
const unsigned long left_ctrl_pressed = 0x0008;
const unsigned long enhanced_key = 0x0100;

const unsigned vk_shift = 0x10;
const unsigned vk_control = 0x11;
const unsigned vk_menu = 0x12; // Alt
const unsigned vk_capital = 0x14;
const unsigned vk_lwin = 0x5B;
const unsigned vk_rwin = 0x5C;
const unsigned vk_prior = 0x21; // Page Up; Page Down, End, Home and the arrows follow
const unsigned vk_down = 0x28;
const unsigned vk_insert = 0x2D;
const unsigned vk_delete = 0x2E;
const unsigned vk_f1 = 0x70;
const unsigned vk_f10 = 0x79;
const unsigned vk_f11 = 0x7A;
const unsigned vk_f12 = 0x7B;
const unsigned vk_numlock = 0x90;
const unsigned vk_scroll = 0x91;
const unsigned vk_lshift = 0xA0; // left and right Shift, Ctrl and Alt, to 0xA5
const unsigned vk_rmenu = 0xA5;

bool is_modifier_key(unsigned vk)
{
    return vk == vk_shift || vk == vk_control || vk == vk_menu || vk == vk_capital ||
           vk == vk_numlock || vk == vk_scroll || vk == vk_lwin || vk == vk_rwin ||
           (vk >= vk_lshift && vk <= vk_rmenu);
}

bool is_navigation_key(unsigned vk)
{
    return (vk >= vk_prior && vk <= vk_down) || vk == vk_insert || vk == vk_delete;
}

// Alt without Ctrl: Ctrl with Alt is AltGr on many layouts, which types characters.
bool is_alt_alone(unsigned long state)
{
    bool alt = (state & (left_alt_pressed | right_alt_pressed)) != 0;
    bool ctrl = (state & (left_ctrl_pressed | right_ctrl_pressed)) != 0;
    return alt && !ctrl;
}

bool is_letter_or_digit_key(unsigned vk)
{
    return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z');
}

} // namespace

key_result choose_console_key(const console_key_event &event)
{
    unsigned vk = event.virtual_key;
    if (!event.key_down || is_modifier_key(vk)) {
        return key_passed_over();
    }
    if (is_alt_alone(event.control_state) && is_letter_or_digit_key(vk)) {
        return key_pressed(extended_plain);
    }
    // A character's code page 866 byte whatever the console's code page;
    // '?' where code page 866 lacks it, once for a surrogate pair.
    if (is_low_surrogate(event.character)) {
        return key_passed_over(); // the second half of a character already counted
    }
    if (event.character != 0) {
        return key_pressed(code_page_866_byte_or_substitute(event.character));
    }
    if (vk >= vk_f1 && vk <= vk_f10) {
        return key_pressed(extended_plain);
    }
    if (vk == vk_f11 || vk == vk_f12) {
        return key_pressed(extended_grey);
    }
    if (is_navigation_key(vk)) {
        bool grey = (event.control_state & enhanced_key) != 0;
        return key_pressed(grey ? extended_grey : extended_plain);
    }
    return key_pressed(extended_plain); // the Menu key, keypad 5, media keys and the rest
}
