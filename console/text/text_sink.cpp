#include "console/text/text_sink.hpp"

#include <cstdlib>
#include <cstring>

void write_text(text_sink sink, const char *text)
{
    write_bytes(sink, text, std::strlen(text));
}

char *put_decimal(std::int32_t number, char *out)
{
    // The magnitude as unsigned, so that the lowest number has one too.
    std::uint32_t magnitude = static_cast<std::uint32_t>(number);
    if (number < 0) {
        *out++ = '-';
        magnitude = 0U - magnitude;
    }
    char digits[10];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count != 0) {
        *out++ = digits[--count];
    }
    return out;
}

namespace {

void append(void *context, const char *bytes, std::size_t length)
{
    text_buffer &buffer = *static_cast<text_buffer *>(context);
    if (buffer.room - buffer.length < length) {
        // At least doubled, so that a long text costs few moves.
        std::size_t room =
            buffer.room * 2 > buffer.length + length ? buffer.room * 2 : buffer.length + length;
        if (void *grown = std::realloc(buffer.bytes, room)) {
            buffer.bytes = static_cast<char *>(grown);
            buffer.room = room;
        } else {
            buffer.cut = true;
            length = buffer.room - buffer.length;
        }
    }
    if (length != 0) {
        std::memcpy(buffer.bytes + buffer.length, bytes, length);
        buffer.length += length;
    }
}

} // namespace

text_sink buffer_sink(text_buffer &buffer)
{
    return {append, &buffer};
}
