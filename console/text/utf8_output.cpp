#include "console/text/utf8_output.hpp"

#include "console/text/code_page_866.hpp"
#include "console/text/utf8.hpp"

utf8_output_buffer::utf8_output_buffer(std::streambuf *next_buffer) : next(next_buffer)
{
    setp(pending, pending + sizeof pending);
}

// Hands what has gathered on to `next`, as UTF-8. A short write there leaves
// this stream failed too.
bool utf8_output_buffer::pass_on()
{
    char utf8[3 * sizeof pending];
    char *end = utf8;
    for (const char *p = pbase(); p != pptr(); ++p) {
        end = put_utf8(code_page_866_character(static_cast<unsigned char>(*p)), end);
    }
    setp(pending, pending + sizeof pending);
    return next->sputn(utf8, end - utf8) == end - utf8;
}

utf8_output_buffer::int_type utf8_output_buffer::overflow(int_type c)
{
    if (!pass_on()) {
        return traits_type::eof();
    }
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    return sputc(traits_type::to_char_type(c));
}

int utf8_output_buffer::sync()
{
    return pass_on() && next->pubsync() == 0 ? 0 : -1;
}
