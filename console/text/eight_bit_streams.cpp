#include "console/text/eight_bit_streams.hpp"

#include "console/text/code_page_866.hpp"

eight_bit_output_buffer::eight_bit_output_buffer(std::streambuf *next_buffer,
                                                 eight_bit_set text_set)
    : next(next_buffer), set(text_set)
{
    setp(pending, pending + sizeof pending);
}

// Hands what has gathered on to `next`, translated where it lies: each
// character is one byte in both sets. A short write there leaves this
// stream failed too.
bool eight_bit_output_buffer::pass_on()
{
    for (char *p = pbase(); p != pptr(); ++p) {
        int byte = eight_bit_byte(set, code_page_866_character(static_cast<unsigned char>(*p)));
        *p = static_cast<char>(byte >= 0 ? byte : '?');
    }
    const std::streamsize length = pptr() - pbase();
    setp(pending, pending + sizeof pending);
    return next->sputn(pending, length) == length;
}

eight_bit_output_buffer::int_type eight_bit_output_buffer::overflow(int_type c)
{
    if (!pass_on()) {
        return traits_type::eof();
    }
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    return sputc(traits_type::to_char_type(c));
}

int eight_bit_output_buffer::sync()
{
    return pass_on() && next->pubsync() == 0 ? 0 : -1;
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
