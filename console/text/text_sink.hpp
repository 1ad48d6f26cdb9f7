// Where the program's writers put their text: one function and its context,
// so that the same writer serves a standard stream in the console program
// (stream_sink.hpp) and a character buffer in the page, which links no
// iostreams.
#ifndef CONSOLE_TEXT_TEXT_SINK_HPP
#define CONSOLE_TEXT_TEXT_SINK_HPP

#include <cstddef>
#include <cstdint>

struct text_sink {
    void (*write)(void *context, const char *bytes, std::size_t length);
    void *context;
};

// Writes `length` bytes to the sink, in one call of its function.
inline void write_bytes(text_sink sink, const char *bytes, std::size_t length)
{
    sink.write(sink.context, bytes, length);
}

// Writes a NUL-terminated text as it is.
void write_text(text_sink sink, const char *text);

// Stores a number in decimal, as `<<` writes an int in the C locale, and
// returns the end. Eleven bytes hold any 32-bit number.
char *put_decimal(std::int32_t number, char *out);

// A character buffer that holds what is written to it, growing as it must.
// Where it cannot grow, what finds no room is dropped and `cut` is set.
struct text_buffer {
    char *bytes;
    std::size_t length;
    std::size_t room;
    bool cut;
};

// The sink that appends to the buffer.
text_sink buffer_sink(text_buffer &buffer);

#endif
