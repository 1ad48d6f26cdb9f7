#include "console/windows/input_text.hpp"

#include "console/text/code_page_866.hpp"
#include "console/text/utf16.hpp"

std::size_t console_unit_to_code_page_866(unsigned unit, console_text_state &state, char *out)
{
    const unsigned cr = 0x0D;
    const unsigned lf = 0x0A;
    const unsigned ctrl_z = 0x1A;
    if (state.ended) {
        return 0;
    }
    std::size_t count = 0;
    if (state.after_cr && unit != lf) {
        out[count++] = '\r';
    }
    state.after_cr = unit == cr;
    const bool second_half = state.after_high_surrogate && is_low_surrogate(unit);
    state.after_high_surrogate = is_high_surrogate(unit);
    if (unit == ctrl_z) {
        state.ended = true;
    } else if (unit != cr && !second_half) {
        // A surrogate on its own has no character: '?' as any other.
        out[count++] = static_cast<char>(code_page_866_byte_or_substitute(unit));
    }
    return count;
}

std::size_t console_text_end(console_text_state &state, char *out)
{
    std::size_t count = 0;
    if (state.after_cr && !state.ended) {
        out[count++] = '\r';
    }
    state.after_cr = false;
    return count;
}
