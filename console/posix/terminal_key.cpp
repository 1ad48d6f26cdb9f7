#include "console/posix/terminal_key.hpp"

#include "console/text/code_page_866.hpp"
#include "console/text/utf8.hpp"

#include <algorithm>
#include <iterator>

namespace {

const unsigned char escape = 0x1B;

// Backspace's character on Windows, whatever the terminal sends for it.
const int backspace = 8;

// A key or reply decided after `used` bytes.
key_result after(std::size_t used, key_result decided)
{
    if (decided.status != key_status::incomplete) {
        decided.used = used;
    }
    return decided;
}

// A decision made by a part of the decoder that began `prefix` bytes in.
key_result shifted(std::size_t prefix, key_result decided)
{
    if (decided.status != key_status::incomplete) {
        decided.used += prefix;
    }
    return decided;
}

key_result skipping(reply_end end, std::size_t used)
{
    return {key_status::skipping_reply, 0, used, end, 0, paste_mark::none};
}

// A run of bytes that its key could still go on from: wait for more, unless
// nothing more is coming, and then it means `if_cut`.
key_result unfinished(bool no_more, key_result if_cut)
{
    return no_more ? if_cut : key_incomplete();
}

// A byte that stands for itself; the erase character is the Backspace key.
key_result character(unsigned char c, int erase)
{
    return after(1, key_pressed(c == erase ? backspace : c));
}

bool is_letter_or_digit(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The bytes of a control sequence, as ECMA-48 sorts them.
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

// Parameters that begin with < = > or ? are private: terminals use them for
// their replies (mouse, device attributes, modes), never for a key.
bool is_private_marker(unsigned char c)
{
    return c >= 0x3C && c <= 0x3F;
}

// The parameters of a control sequence: up to three numbers separated by
// semicolons, and the sub-parameter after a colon in the second (kitty's
// event type); other sub-parameters are skipped. A missing number is 0.
struct parameters {
    int number[3];
    int event_type;
};

parameters read_parameters(const unsigned char *p, std::size_t length)
{
    parameters read = {{0, 0, 0}, 0};
    int skipped = 0;
    int field = 0;
    int *target = &read.number[0];
    for (std::size_t i = 0; i < length && is_parameter_byte(p[i]); ++i) {
        if (p[i] == ';') {
            field = field < 3 ? field + 1 : 3;
            target = field < 3 ? &read.number[field] : &skipped;
        } else if (p[i] == ':') {
            target = field == 1 && target == &read.number[1] ? &read.event_type : &skipped;
        } else if (p[i] >= '0' && p[i] <= '9' && *target < 100000) {
            *target = *target * 10 + (p[i] - '0');
        }
    }
    return read;
}

// xterm's modifier parameters: 1 and the sum of Shift 1, Alt 2 and Ctrl 4.
const int shift_held = 2;
const int ctrl_held = 5;

// The second code that Windows gives a grey navigation key, from its plain
// one, with the modifiers held: Ctrl's forms before Alt's, Shift's the plain.
int navigation_code(int plain, int modifiers)
{
    struct forms {
        int plain, ctrl, alt;
    };
    const forms table[] = {{71, 119, 151}, {72, 141, 152}, {73, 134, 153}, {75, 115, 155},
                           {77, 116, 157}, {79, 117, 159}, {80, 145, 160}, {81, 118, 161},
                           {82, 146, 162}, {83, 147, 163}};
    const int held = modifiers > 1 ? modifiers - 1 : 0;
    const forms *key = std::find_if(std::begin(table), std::end(table),
                                    [plain](const forms &f) { return f.plain == plain; });
    if (key == std::end(table)) {
        return 0;
    }
    return (held & 4) != 0 ? key->ctrl : (held & 2) != 0 ? key->alt : key->plain;
}

// A key sent as ESC [ number ~, the vt220 form, or ended by rxvt's $ (Shift),
// ^ (Ctrl) or @ (Ctrl+Shift).
key_result vt_key(int number, int modifiers)
{
    // Home Insert Delete End PgUp PgDn, then rxvt's Home and End.
    const int navigation[] = {71, 82, 83, 79, 73, 81, 71, 79};
    if (number >= 1 && number <= 8) {
        return key_pressed(extended_grey, navigation_code(navigation[number - 1], modifiers));
    }
    if (number == 23 || number == 24) { // F11 and F12
        return key_pressed(extended_grey);
    }
    // F1 to F10, F13 and beyond, and numbers that no table knows.
    return key_pressed(extended_plain);
}

// rxvt's modifiers in a vt220 form's final byte.
int rxvt_modifiers(unsigned char final, int number)
{
    return final == '^' ? ctrl_held : final == '$' ? shift_held : final == '@' ? 6 : number;
}

bool is_cursor_final(unsigned char final)
{
    // Arrows, Home and End; rxvt sends a to d for the arrows with a modifier.
    return (final >= 'A' && final <= 'D') || final == 'H' || final == 'F' ||
           (final >= 'a' && final <= 'd');
}

// An arrow, Home or End by its final byte. rxvt's lower-case arrows are
// Shift's after ESC [ and Ctrl's after ESC O.
key_result cursor_key(unsigned char final, int modifiers, int lower_case_modifiers)
{
    const unsigned char finals[] = {'A', 'B', 'C', 'D', 'H', 'F'};
    const int plain[] = {72, 80, 77, 75, 71, 79};
    if (final >= 'a' && final <= 'd') {
        final = static_cast<unsigned char>(final - 'a' + 'A');
        modifiers = lower_case_modifiers;
    }
    for (int i = 0; i < 6; ++i) {
        if (finals[i] == final) {
            return key_pressed(extended_grey, navigation_code(plain[i], modifiers));
        }
    }
    return key_pressed(extended_grey);
}

bool is_kitty_modifier_or_lock(int code)
{
    // Caps, Scroll and Num Lock, then Shift, Ctrl, Alt, Super, Hyper, Meta
    // left and right and the ISO level shifts, in the Private Use Area.
    return (code >= 57358 && code <= 57360) || (code >= 57441 && code <= 57454);
}

// A character key sent as its Unicode number and modifiers (kitty's CSI u,
// xterm's modifyOtherKeys): the code that Windows gives for it.
key_result modified_character(int code, int modifiers, int erase)
{
    int held = modifiers > 1 ? modifiers - 1 : 0; // 1 Shift, 2 Alt, 4 Ctrl
    bool alt = (held & 2) != 0;
    bool ctrl = (held & 4) != 0;
    const int private_use_first = 0xE000; // where kitty numbers its function keys
    const int private_use_last = 0xF8FF;
    if (code >= private_use_first && code <= private_use_last) {
        return key_pressed(extended_plain);
    }
    int byte = code_page_866_byte_or_substitute(static_cast<char32_t>(code));
    if (alt && !ctrl && is_letter_or_digit(byte)) {
        return key_pressed(extended_plain);
    }
    if (ctrl && ((byte >= '@' && byte <= '_') || (byte >= 'a' && byte <= 'z'))) {
        return key_pressed(byte & 0x1F);
    }
    if ((held & 1) != 0 && byte >= 'a' && byte <= 'z') {
        return key_pressed(byte - 'a' + 'A');
    }
    return character(static_cast<unsigned char>(byte), erase);
}

// kitty's keyboard protocol, when a program has switched it on: presses and
// repeats of keys, not releases, and not the modifiers and locks alone.
key_result kitty_key(const parameters &params, int erase)
{
    const int release = 3;
    if (params.event_type == release || is_kitty_modifier_or_lock(params.number[0])) {
        return key_passed_over();
    }
    return modified_character(params.number[0], params.number[1], erase);
}

// The editing keys in the forms of terminals that do not send the vt220's:
// st without keypad mode (Delete ESC [ P, Insert ESC [ 4 h, and with Shift
// or Ctrl the erase and insert controls of ECMA-48), the ANSI and cons25
// consoles (Insert ESC [ L), the Mach and Hurd console (Insert ESC [ @, End
// ESC [ Y) and Sun's (ESC [ number z). Any other is extended_plain.
key_result older_form_key(const parameters &params, bool bare, unsigned char final)
{
    const int number = params.number[0];
    const bool one_number = params.number[1] == 0;
    struct older_form {
        unsigned char final;
        int number; // -1: bare, no parameter at all
        int second;
    };
    const older_form table[] = {
        {'P', -1, 83},  // st's Delete
        {'h', 4, 82},   // st's Insert
        {'l', 4, 82},   // st's Shift+Insert
        {'L', -1, 82},  // Insert of ansi and cons25 (st's Ctrl+Insert)
        {'@', -1, 82},  // Mach's Insert
        {'Y', -1, 79},  // Mach's End
        {'K', 2, 83},   // st's Shift+Delete
        {'K', -1, 79},  // st's Shift+End
        {'J', 2, 71},   // st's Shift+Home
        {'J', -1, 117}, // st's Ctrl+End
        {'z', 214, 71}, // Sun's Home, End, Insert, Page Up and Page Down
        {'z', 220, 79}, {'z', 247, 82}, {'z', 216, 73}, {'z', 222, 81},
    };
    for (const older_form &form : table) {
        const bool matches = form.number < 0 ? bare : one_number && number == form.number;
        if (form.final == final && matches) {
            return key_pressed(extended_grey, form.second);
        }
    }
    return key_pressed(extended_plain);
}

// A whole control sequence, ESC [ parameters intermediates final.
key_result csi_key(const unsigned char *p, std::size_t body, unsigned char final, int erase)
{
    const parameters params = read_parameters(p, body);
    const bool bare = body == 0;
    if ((final == 'I' || final == 'O') && bare) { // focus in and out
        return key_passed_over();
    }
    // The brackets around a paste.
    if (final == '~' && (params.number[0] == 200 || params.number[0] == 201)) {
        return key_passed_over(params.number[0] == 200 ? paste_mark::begins : paste_mark::ends);
    }
    if (final == 'y' && body > 0 && p[body - 1] == '$') { // a mode reply
        return key_passed_over();
    }
    if (is_cursor_final(final)) {
        return cursor_key(final, params.number[1], shift_held);
    }
    if (final == 'Z') { // Shift+Tab yields Tab's character on Windows
        return key_pressed('\t');
    }
    const key_result older = older_form_key(params, bare, final);
    if (older.code != extended_plain) {
        return older;
    }
    if (final == 'u') {
        return kitty_key(params, erase);
    }
    if (final == '~' && params.number[0] == 27 && params.number[2] != 0) { // modifyOtherKeys
        return modified_character(params.number[2], params.number[1], erase);
    }
    if (final == '~' || final == '^' || final == '@') {
        return vt_key(params.number[0], rxvt_modifiers(final, params.number[1]));
    }
    return key_pressed(extended_plain); // F1 to F4 with modifiers, keypad 5, and the rest
}

// A control sequence cut short, by the timeout or by a byte that cannot go
// on it, is still a key: one ending at $ is rxvt's Shift form (with more
// than one number, so not already whole at its $), and the rest are keys
// without a character.
key_result cut_csi_key(const unsigned char *p, std::size_t body)
{
    if (body >= 2 && p[body - 1] == '$' && p[body - 2] >= '0' && p[body - 2] <= '9') {
        return vt_key(read_parameters(p, body).number[0], shift_held);
    }
    if (body == 1 && p[0] == '9') { // Mach's Delete, which has no final byte
        return key_pressed(extended_grey, 83);
    }
    return key_pressed(extended_plain);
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

// rxvt's keys with Shift, ESC [ number $, are whole at their $: one number
// and no semicolon. (Mode replies have two numbers and go on to a final y.)
bool is_rxvt_shifted_key(const unsigned char *p, std::size_t body)
{
    if (body < 2 || p[body - 1] != '$') {
        return false;
    }
    for (std::size_t i = 0; i + 1 < body; ++i) {
        if (p[i] < '0' || p[i] > '9') {
            return false;
        }
    }
    return true;
}

// A control sequence with a private marker is a terminal's reply (mouse,
// device attributes, modes), except xterm's modified keys marked with >
// (modifyCursorKeys and modifyFunctionKeys at 3): those are keys as they
// are without the marker, told apart by their final byte.
key_result private_sequence(const unsigned char *p, std::size_t body, unsigned char final)
{
    const bool xterm_cursor_final = (final >= 'A' && final <= 'D') || final == 'H' || final == 'F';
    const parameters params = read_parameters(p, body);
    if (p[0] == '>' && xterm_cursor_final) {
        return cursor_key(final, params.number[1], shift_held);
    }
    if (p[0] == '>' && final == '~') {
        return vt_key(params.number[0], params.number[1]);
    }
    return key_passed_over();
}

// After ESC [.
key_result decode_csi(const unsigned char *p, std::size_t length, bool no_more, int erase)
{
    if (length == 0) {
        return unfinished(no_more, key_pressed('[')); // Alt+[
    }
    if (p[0] == '[') { // the Linux console's F1 to F5: ESC [ [ A to E
        return length == 1 ? unfinished(no_more, after(1, key_pressed(extended_plain)))
                           : after(2, key_pressed(extended_plain));
    }
    if (p[0] == 'M') { // a mouse event of the oldest form, three bytes of any value
        return length < 4 ? unfinished(no_more, after(length, key_passed_over()))
                          : after(4, key_passed_over());
    }
    const bool private_form = is_private_marker(p[0]);
    std::size_t body = sequence_body(p, length);
    if (body == length && !private_form && is_rxvt_shifted_key(p, body)) {
        return after(body, vt_key(read_parameters(p, body).number[0], shift_held));
    }
    // Cut short, by the timeout or by a byte that cannot go on it: a reply
    // is still passed over, and a key is still a key.
    key_result cut = private_form ? key_passed_over() : cut_csi_key(p, body);
    if (body == length) {
        return unfinished(no_more, after(body, cut));
    }
    if (!is_final_byte(p[body])) {
        return after(body, cut);
    }
    return after(body + 1, private_form ? private_sequence(p, body, p[body])
                                        : csi_key(p, body, p[body], erase));
}

key_result ss3_key(const unsigned char *p, std::size_t body, unsigned char final)
{
    if (is_cursor_final(final)) { // a number before the final is xterm's old modifier form
        return cursor_key(final, read_parameters(p, body).number[0], ctrl_held);
    }
    // F1 to F4, and PuTTY's F5 to F10 (T to Y); its F11 and F12 are Z and [.
    if (final >= 'P' && final <= 'Y') {
        return key_pressed(extended_plain);
    }
    if (final == 'Z' || final == '[') {
        return key_pressed(extended_grey);
    }
    // The keypad in application mode: its keys still yield their characters.
    if (final == 'M') {
        return key_pressed('\r');
    }
    if (final >= 'j' && final <= 'y') {
        return key_pressed("*+,-./0123456789"[final - 'j']);
    }
    return key_pressed(extended_plain);
}

// After ESC O.
key_result decode_ss3(const unsigned char *p, std::size_t length, bool no_more)
{
    if (length == 0) {
        return unfinished(no_more, key_pressed(extended_plain)); // Alt+O
    }
    std::size_t body = sequence_body(p, length);
    if (body == length) {
        return unfinished(no_more, after(body, key_pressed(extended_plain)));
    }
    return is_final_byte(p[body]) ? after(body + 1, ss3_key(p, body, p[body]))
                                  : after(body, key_pressed(extended_plain));
}

// A character sent as several UTF-8 bytes: its code page 866 byte, or '?'
// where code page 866 lacks it. A byte that begins no character (a terminal
// in a single-byte code page sends them) stands for itself.
key_result utf8_key(const unsigned char *b, std::size_t length, bool no_more)
{
    utf8_character read = decode_utf8(b, length);
    if (read.status == utf8_status::incomplete) {
        return unfinished(no_more, after(length, key_pressed(b[0])));
    }
    if (read.status == utf8_status::ill_formed) {
        return after(read.length, key_pressed(b[0]));
    }
    return after(read.length, key_pressed(code_page_866_byte_or_substitute(read.code_point)));
}

// After ESC ] or ESC P: an OSC or DCS string, a reply such as a colour or a
// setting that a program asked for, when a number or the like follows at
// once; otherwise Alt with ] or P.
key_result decode_string_or_alt(const unsigned char *p, std::size_t length, bool no_more, int erase)
{
    key_result alt = p[0] == 'P' ? after(1, key_pressed(extended_plain)) : character(p[0], erase);
    if (length == 1) {
        return unfinished(no_more, alt);
    }
    const bool dcs = p[0] == 'P';
    if (is_parameter_byte(p[1]) || (dcs && is_intermediate_byte(p[1]))) {
        return skipping(reply_end::string_terminator, 2);
    }
    return alt;
}

// After a lone ESC: the Esc key itself, a key's escape sequence, or Alt held
// with a key, which terminals send as ESC and that key's bytes.
key_result decode_escape(const unsigned char *p, std::size_t length, bool no_more, int erase)
{
    if (length == 0) {
        return unfinished(no_more, key_pressed(escape));
    }
    if (p[0] == '[') {
        return shifted(1, decode_csi(p + 1, length - 1, no_more, erase));
    }
    if (p[0] == 'O') {
        return shifted(1, decode_ss3(p + 1, length - 1, no_more));
    }
    if (p[0] == ']' || p[0] == 'P') {
        return decode_string_or_alt(p, length, no_more, erase);
    }
    if (p[0] == escape) { // Alt with a key that itself starts with ESC
        return shifted(1, decode_escape(p + 1, length - 1, no_more, erase));
    }
    if (is_letter_or_digit(p[0])) {
        return after(1, key_pressed(extended_plain));
    }
    if (p[0] >= 0x80) { // Alt with a Cyrillic letter: still a letter key
        key_result letter = utf8_key(p, length, no_more);
        return letter.status == key_status::incomplete
                   ? letter
                   : after(letter.used, key_pressed(extended_plain));
    }
    return character(p[0], erase); // Alt with any other key keeps its character
}

} // namespace

key_result decode_terminal_bytes(const unsigned char *bytes, std::size_t length, bool no_more,
                                 int erase)
{
    if (length == 0) {
        return key_incomplete();
    }
    if (bytes[0] == escape) {
        return shifted(1, decode_escape(bytes + 1, length - 1, no_more, erase));
    }
    if (bytes[0] >= 0x80) {
        return utf8_key(bytes, length, no_more);
    }
    return character(bytes[0], erase);
}

reply_step skip_reply_byte(reply_end end, unsigned char previous, unsigned char byte)
{
    if (end == reply_end::string_terminator) {
        const unsigned char bel = 0x07;
        return byte == bel || (previous == escape && byte == '\\') ? reply_step::ended
                                                                   : reply_step::goes_on;
    }
    if (is_final_byte(byte)) {
        return reply_step::ended;
    }
    return is_parameter_byte(byte) || is_intermediate_byte(byte) ? reply_step::goes_on
                                                                 : reply_step::cut;
}
