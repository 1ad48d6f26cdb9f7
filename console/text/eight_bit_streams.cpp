#include "console/text/eight_bit_streams.hpp"

#include "console/text/code_page_866.hpp"

char *recode_to_eight_bit(const char *begin, const char *end, char *out, eight_bit_set set)
{
    for (const char *p = begin; p != end; ++p) {
        int byte = eight_bit_byte(set, code_page_866_character(static_cast<unsigned char>(*p)));
        *out++ = static_cast<char>(byte >= 0 ? byte : '?');
    }
    return out;
}

eight_bit_input_buffer::int_type eight_bit_input_buffer::underflow()
{
    int_type byte = next->sbumpc();
    if (traits_type::eq_int_type(byte, traits_type::eof())) {
        return traits_type::eof();
    }
    char32_t character = eight_bit_character(set, static_cast<unsigned char>(byte));
    decoded = static_cast<char>(code_page_866_byte_or_substitute(character));
    setg(&decoded, &decoded, &decoded + 1);
    return traits_type::to_int_type(decoded);
}
