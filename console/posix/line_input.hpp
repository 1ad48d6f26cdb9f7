// Standard input at a POSIX terminal: each line read by the line editor in
// the foreground, and as the terminal's canonical mode gives it otherwise.
#ifndef CONSOLE_POSIX_LINE_INPUT_HPP
#define CONSOLE_POSIX_LINE_INPUT_HPP

#include "console/posix/line_editor.hpp"
#include "console/posix/locale_charset.hpp"

#include <streambuf>

// A stream buffer over the terminal `fd` (standard input, the controlling
// terminal) that yields its lines' bytes as the terminal sent them, each
// line ending in its line feed. A read that fails ends the input, its errno
// recorded with record_input_error, so that it is said as any read error.
struct terminal_line_buffer : std::streambuf {
    terminal_line_buffer(int terminal, const locale_charset &text, bool no_cursor_control)
        : fd(terminal), charset(text), plain(no_cursor_control)
    {
    }

  protected:
    int_type underflow() override;

  private:
    int fd;
    locale_charset charset;
    bool plain;
    char line[line_room + 1] = {};
};

#endif
