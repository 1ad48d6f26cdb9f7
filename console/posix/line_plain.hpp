// The line at a terminal without cursor control (a dumb terminal): the
// cursor stays at the end, and the line is only echoed and erased, as
// canonical mode does it. Pure.
#ifndef CONSOLE_POSIX_LINE_PLAIN_HPP
#define CONSOLE_POSIX_LINE_PLAIN_HPP

#include "console/posix/line_text.hpp"

#include <string>

// Applies one key, appending to `out` what the terminal must be sent. A key
// that would move the cursor, or change the line before it, is passed over.
void edit_plainly(line_state &line, const line_key &key, std::string &out);

#endif
