#include "console/text/recoding_output.hpp"

recoding_output_buffer::recoding_output_buffer(std::streambuf *next_buffer,
                                               output_recoding recoding, eight_bit_set text_set)
    : next(next_buffer), recode(recoding), set(text_set)
{
    setp(pending, pending + sizeof pending);
}

// Hands what has gathered on to `next`, recoded.
bool recoding_output_buffer::pass_on()
{
    char recoded[3 * sizeof pending];
    const char *end = recode(pbase(), pptr(), recoded, set);
    setp(pending, pending + sizeof pending);
    return next->sputn(recoded, end - recoded) == end - recoded;
}

recoding_output_buffer::int_type recoding_output_buffer::overflow(int_type c)
{
    if (!pass_on()) {
        return traits_type::eof();
    }
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    return sputc(traits_type::to_char_type(c));
}

int recoding_output_buffer::sync()
{
    return pass_on() && next->pubsync() == 0 ? 0 : -1;
}
