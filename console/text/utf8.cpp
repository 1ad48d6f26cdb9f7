#include "console/text/utf8.hpp"

namespace {

// How many continuation bytes follow a lead byte; -1 for a byte that leads
// nothing.
int continuation_count(unsigned char lead)
{
    if (lead < 0x80) {
        return 0;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 1;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 2;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 3;
    }
    return -1;
}

// The second byte's range is narrower after a few leads: it is where
// overlong forms, surrogates and code points past U+10FFFF would begin.
bool can_follow(unsigned char lead, std::size_t position, unsigned char byte)
{
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (position == 1) {
        if (lead == 0xE0) {
            low = 0xA0;
        } else if (lead == 0xED) {
            high = 0x9F;
        } else if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;
        }
    }
    return byte >= low && byte <= high;
}

} // namespace

utf8_character decode_utf8(const unsigned char *bytes, std::size_t length)
{
    if (length == 0) {
        return {utf8_status::incomplete, 0, 0};
    }
    const int continuations = continuation_count(bytes[0]);
    if (continuations < 0) {
        return {utf8_status::ill_formed, 1, 0};
    }
    static const unsigned char lead_bits[] = {0x7F, 0x1F, 0x0F, 0x07};
    char32_t code_point = bytes[0] & lead_bits[continuations];
    const std::size_t whole = 1 + static_cast<std::size_t>(continuations);
    for (std::size_t i = 1; i < whole; ++i) {
        if (i == length) {
            return {utf8_status::incomplete, length, 0};
        }
        if (!can_follow(bytes[0], i, bytes[i])) {
            return {utf8_status::ill_formed, i, 0};
        }
        code_point = code_point << 6 | (bytes[i] & 0x3F);
    }
    return {utf8_status::well_formed, whole, code_point};
}
