// The console program's sink: a standard stream.
#ifndef CONSOLE_TEXT_STREAM_SINK_HPP
#define CONSOLE_TEXT_STREAM_SINK_HPP

#include "console/text/text_sink.hpp"

#include <iosfwd>

// The sink that writes to `out`, each piece with one write; a failed write
// leaves the stream failed, for its flush to tell.
text_sink stream_sink(std::ostream &out);

#endif
