#include "console/text/stream_sink.hpp"

#include <ostream>

namespace {

void write_to_stream(void *context, const char *bytes, std::size_t length)
{
    static_cast<std::ostream *>(context)->write(bytes, static_cast<std::streamsize>(length));
}

} // namespace

text_sink stream_sink(std::ostream &out)
{
    return {write_to_stream, &out};
}
