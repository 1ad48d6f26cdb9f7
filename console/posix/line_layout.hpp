// The line on the screen: where each character falls as the terminal wraps
// it, and the bytes that draw the line there. Pure.
#ifndef CONSOLE_POSIX_LINE_LAYOUT_HPP
#define CONSOLE_POSIX_LINE_LAYOUT_HPP

#include "console/posix/line_text.hpp"

#include <cstddef>
#include <string>

// A place on the screen, from the line's first row and column.
struct place {
    int row;
    int column; // `columns` while a wrap is pending
};

// The columns the characters from `from` to the line's end take, from its
// start as the terminal wraps it.
int columns_from(const line_state &line, std::size_t from);

// Where the line's text ends on the screen.
place end_of(const line_state &line);

// The whole line drawn again from its first row, everything after it
// cleared, and the cursor put at its place.
void redraw(line_state &line, std::string &out);

// The character at `at`, the line's last, echoed where the terminal's cursor
// is, as canonical mode echoes it: the terminal wraps it.
void echo_at_end(line_state &line, std::size_t at, std::string &out);

// A key the line has no room for: the bell, once for a burst of them (a
// paste, keys typed ahead) and again for each key typed after.
void refuse(line_state &line, std::string &out);

#endif
