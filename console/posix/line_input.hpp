// Standard input at a POSIX terminal: each line read by the line editor in
// the foreground, and as the terminal's canonical mode gives it otherwise.
#ifndef CONSOLE_POSIX_LINE_INPUT_HPP
#define CONSOLE_POSIX_LINE_INPUT_HPP

#include "console/posix/line_editor.hpp"
#include "console/posix/locale_charset.hpp"

#include <streambuf>

// How the line is read at the terminal that TERM names: edited; read raw
// without cursor control and echoed as canonical mode echoes it (TERM unset,
// empty or dumb, and cons25, which wraps at once at a row's end); or left to
// the terminal's canonical mode (emacs, whose buffer edits the line itself).
enum class line_editing { full, plain, canonical };
line_editing line_editing_for(const char *term);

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
