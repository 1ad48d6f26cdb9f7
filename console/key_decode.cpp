#include "console/key_decode.hpp"

#include "console/code_page_866.hpp"

namespace {

const unsigned char escape = 0x1B;

// Extended keys report the first of their two codes, as on Windows: 224 for
// the grey navigation keys, F11 and F12; 0 for F1 to F10 and Alt combinations.
const int extended_grey = 224;
const int extended_plain = 0;

key_result pressed(int code)
{
    return {key_status::pressed, code};
}

key_result passed_over()
{
    return {key_status::passed_over, 0};
}

key_result incomplete()
{
    return {key_status::incomplete, 0};
}

// A run of bytes that its key could still go on from: wait for more, unless
// nothing more is coming, and then it means `if_cut`.
key_result unfinished(bool no_more, key_result if_cut)
{
    return no_more ? if_cut : incomplete();
}

bool is_letter_or_digit(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_parameter_byte(unsigned char c)
{
    return c >= 0x30 && c <= 0x3F;
}

bool is_intermediate_byte(unsigned char c)
{
    return c >= 0x20 && c <= 0x2F;
}

bool is_final_byte(unsigned char c)
{
    return c >= 0x40 && c <= 0x7E;
}

// The code of a key sent as ESC [ number ~ (the vt220 form; rxvt ends the
// same keys with ^ or @ when Ctrl or Shift is held).
key_result vt_key(int number)
{
    if (number >= 1 && number <= 8) { // Home Insert Delete End PgUp PgDn, rxvt Home End
        return pressed(extended_grey);
    }
    if ((number >= 11 && number <= 15) || (number >= 17 && number <= 21)) { // F1 to F10
        return pressed(extended_plain);
    }
    if (number == 23 || number == 24) { // F11, F12
        return pressed(extended_grey);
    }
    if ((number >= 25 && number <= 26) || (number >= 28 && number <= 29) ||
        (number >= 31 && number <= 34)) { // rxvt's Shift+F3 to Shift+F10
        return pressed(extended_plain);
    }
    return passed_over();
}

bool is_cursor_final(unsigned char final)
{
    // Arrows, Home and End; rxvt sends a to d for the arrows with a modifier.
    return (final >= 'A' && final <= 'D') || final == 'H' || final == 'F' ||
           (final >= 'a' && final <= 'd');
}

key_result csi_key(int number, unsigned char final)
{
    if (is_cursor_final(final)) {
        return pressed(extended_grey);
    }
    if (final >= 'P' && final <= 'S') { // F1 to F4 with a modifier
        return pressed(extended_plain);
    }
    if (final == 'Z') { // Shift+Tab yields Tab's character on Windows
        return pressed('\t');
    }
    if (final == '~' || final == '^' || final == '@') {
        return vt_key(number);
    }
    return passed_over();
}

key_result ss3_key(unsigned char final)
{
    if (is_cursor_final(final)) {
        return pressed(extended_grey);
    }
    if (final >= 'P' && final <= 'S') { // F1 to F4
        return pressed(extended_plain);
    }
    // The keypad in application mode: its keys still yield their characters.
    if (final == 'M') {
        return pressed('\r');
    }
    if (final == 'X') {
        return pressed('=');
    }
    if (final >= 'j' && final <= 'y') {
        return pressed("*+,-./0123456789"[final - 'j']);
    }
    return passed_over();
}

// Length of the parameter and intermediate bytes that open a control sequence.
std::size_t sequence_body(const unsigned char *p, std::size_t length)
{
    std::size_t i = 0;
    while (i < length && is_parameter_byte(p[i])) {
        ++i;
    }
    while (i < length && is_intermediate_byte(p[i])) {
        ++i;
    }
    return i;
}

int leading_number(const unsigned char *p, std::size_t length)
{
    int number = 0;
    for (std::size_t i = 0; i < length && p[i] >= '0' && p[i] <= '9' && number < 1000; ++i) {
        number = number * 10 + (p[i] - '0');
    }
    return number;
}

// After ESC [.
key_result decode_csi(const unsigned char *p, std::size_t length, bool no_more)
{
    if (length == 0) {
        return unfinished(no_more, pressed('[')); // Alt+[
    }
    if (p[0] == '[') { // the Linux console's F1 to F5: ESC [ [ A to E
        if (length == 1) {
            return unfinished(no_more, passed_over());
        }
        return p[1] >= 'A' && p[1] <= 'E' ? pressed(extended_plain) : passed_over();
    }
    std::size_t body = sequence_body(p, length);
    if (body == length) {
        return unfinished(no_more, passed_over());
    }
    if (!is_final_byte(p[body])) {
        return passed_over();
    }
    return csi_key(leading_number(p, body), p[body]);
}

// After ESC O.
key_result decode_ss3(const unsigned char *p, std::size_t length, bool no_more)
{
    if (length == 0) {
        return unfinished(no_more, pressed(extended_plain)); // Alt+O
    }
    std::size_t body = sequence_body(p, length);
    if (body == length) {
        return unfinished(no_more, passed_over());
    }
    return ss3_key(p[body]);
}

int continuation_count(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 1;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 2;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 3;
    }
    return 0;
}

char32_t lead_bits(unsigned char lead, int continuations)
{
    static const unsigned char masks[] = {0x7F, 0x1F, 0x0F, 0x07};
    return lead & masks[continuations];
}

// A character sent as several UTF-8 bytes; a lone high byte (a terminal in a
// single-byte code page) is reported as it is.
key_result decode_utf8(const unsigned char *b, std::size_t length, bool no_more)
{
    int continuations = continuation_count(b[0]);
    char32_t code_point = lead_bits(b[0], continuations);
    for (int i = 1; i <= continuations; ++i) {
        if (static_cast<std::size_t>(i) >= length) {
            return unfinished(no_more, pressed(b[0]));
        }
        if ((b[i] & 0xC0) != 0x80) {
            return pressed(b[0]);
        }
        code_point = code_point << 6 | (b[i] & 0x3F);
    }
    // Overlong forms of ASCII are no characters: the lead byte stands for itself.
    int byte = code_point >= 0x80 ? code_page_866_byte(code_point) : -1;
    return pressed(byte >= 0 ? byte : b[0]);
}

// After a lone ESC: the Esc key itself, a key's escape sequence, or Alt held
// with a key, which terminals send as ESC and that key's bytes.
key_result decode_escape(const unsigned char *p, std::size_t length, bool no_more)
{
    if (length == 0) {
        return unfinished(no_more, pressed(escape));
    }
    if (p[0] == '[') {
        return decode_csi(p + 1, length - 1, no_more);
    }
    if (p[0] == 'O') {
        return decode_ss3(p + 1, length - 1, no_more);
    }
    if (p[0] == escape) { // Alt with a key that itself starts with ESC
        return decode_escape(p + 1, length - 1, no_more);
    }
    if (is_letter_or_digit(p[0])) {
        return pressed(extended_plain);
    }
    if (p[0] >= 0x80) { // Alt with a Cyrillic letter: still a letter key
        key_result letter = decode_utf8(p, length, no_more);
        return letter.status == key_status::incomplete ? letter : pressed(extended_plain);
    }
    return pressed(p[0]); // Alt with any other key keeps its character
}

} // namespace

key_result decode_terminal_bytes(const unsigned char *bytes, std::size_t length, bool no_more)
{
    if (length == 0) {
        return incomplete();
    }
    if (bytes[0] == escape) {
        return decode_escape(bytes + 1, length - 1, no_more);
    }
    if (bytes[0] >= 0x80) {
        return decode_utf8(bytes, length, no_more);
    }
    return pressed(bytes[0]);
}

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
           vk == vk_numlock || vk == vk_scroll || (vk >= vk_lshift && vk <= vk_rmenu);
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
        return passed_over();
    }
    if (is_alt_alone(event.control_state) && is_letter_or_digit_key(vk)) {
        return pressed(extended_plain);
    }
    if (event.character != 0) {
        return pressed(event.character);
    }
    if (vk >= vk_f1 && vk <= vk_f10) {
        return pressed(extended_plain);
    }
    if (vk == vk_f11 || vk == vk_f12) {
        return pressed(extended_grey);
    }
    if (is_navigation_key(vk)) {
        bool grey = (event.control_state & enhanced_key) != 0;
        return pressed(grey ? extended_grey : extended_plain);
    }
    return passed_over();
}
