#include "console/text/utf8_text.hpp"

#include "console/text/code_page_866.hpp"
#include "console/text/utf8.hpp"

utf8_step read_utf8_step(const unsigned char *bytes, std::size_t length)
{
    // As the stream buffer, a byte at a time until the decoder decides.
    const std::size_t most = length < 4 ? length : 4;
    utf8_character read = {utf8_status::incomplete, 0, 0};
    for (std::size_t seen = 1; seen <= most && read.status == utf8_status::incomplete; ++seen) {
        read = decode_utf8(bytes, seen);
    }
    switch (read.status) {
    case utf8_status::well_formed:
        return {read.length, true, code_page_866_byte_or_substitute(read.code_point)};
    case utf8_status::ill_formed:
        return {read.length, false, 0};
    case utf8_status::incomplete:
        break;
    }
    // Cut short by the end of the text: every byte left counts as itself.
    return {most, false, 0};
}

char *recode_to_utf8(const char *begin, const char *end, char *out, eight_bit_set /*set*/)
{
    for (const char *p = begin; p != end; ++p) {
        out = put_utf8(code_page_866_character(static_cast<unsigned char>(*p)), out);
    }
    return out;
}

namespace {

void write_as_utf8(void *context, const char *bytes, std::size_t length)
{
    const text_sink next = *static_cast<text_sink *>(context);
    const std::size_t piece = 128;
    char recoded[3 * piece];
    for (std::size_t done = 0; done < length; done += piece) {
        const std::size_t size = length - done < piece ? length - done : piece;
        const char *end = recode_to_utf8(bytes + done, bytes + done + size, recoded, {});
        write_bytes(next, recoded, static_cast<std::size_t>(end - recoded));
    }
}

} // namespace

text_sink utf8_sink(text_sink &next)
{
    return {write_as_utf8, &next};
}
