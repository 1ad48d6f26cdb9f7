#include "console/posix/line_input.hpp"

#include "console/console.hpp"
#include "console/posix/raw_mode.hpp"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <unistd.h>

namespace {

// Bracketed paste: the terminal marks a paste, so that its line breaks can
// be told from Enter.
const char *const paste_on = "\x1B[?2004h";
const char *const paste_off = "\x1B[?2004l";

// How long a paste's rest may pause before it is taken for ended all the
// same, should its closing bracket never come.
const int paste_pause_ms = 1000;

// The editor's modes: no echo, no line editing, no flow control and no
// Ctrl+V, each byte as it comes; the signal keys stay, as in canonical mode.
termios editor_mode(termios mode)
{
    mode.c_iflag &= ~(tcflag_t)(ICRNL | INLCR | IGNCR | ISTRIP | IXON);
    mode.c_lflag &= ~(tcflag_t)(ECHO | ECHONL | ICANON | IEXTEN);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

int columns_of(int fd)
{
    winsize size = {};
    return ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 1 ? size.ws_col : 80;
}

int rows_of(int fd)
{
    winsize size = {};
    return ioctl(fd, TIOCGWINSZ, &size) == 0 ? size.ws_row : 0;
}

// Bytes already waiting to be read.
int waiting(int fd)
{
    int count = 0;
    return ioctl(fd, FIONREAD, &count) == 0 && count > 0 ? count : 0;
}

// What the editor has for the screen, through raw mode's loop; a change it
// met on the way (a stop, a resize) for the editor to redraw after.
int send(raw_mode_session &session, std::string &out)
{
    const int change = write_terminal(session, out.data(), out.size());
    out.clear();
    return change;
}

// Whether canonical mode holds a whole line, typed before the editor: the
// terminal has echoed it already, line feed and all.
bool line_is_waiting(int fd)
{
    if (fd >= FD_SETSIZE) {
        return false;
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    timeval none = {0, 0};
    return select(fd + 1, &readable, nullptr, nullptr, &none) > 0;
}

struct editing {
    raw_mode_session session;
    line_editor editor;
    std::string out;
    int pending; // bytes known to be waiting
};

// The next byte, once the screen is up to date; `no_byte` when none came
// within the escape timeout, `terminal_resumed` or `terminal_resized` for a
// redraw, and `input_ended` at the end of input (errno 0) or on a read
// error. Of a paste's rest that never closed, only so much is waited for.
int next_byte(editing &e)
{
    const int fd = e.session.request.fd;
    const bool within = is_within_sequence(e.editor.reader);
    int timeout_ms = -1; // for bytes already waiting, or for the next key
    if (e.pending == 0 && within) {
        timeout_ms = escape_timeout_ms;
    } else if (e.pending == 0) {
        // Continued in the background (bg), the line waits for fg to be drawn.
        if (in_foreground(fd)) {
            show_line(e.editor.line, e.out);
            const int change = send(e.session, e.out);
            if (change != 0) {
                return change;
            }
        }
        timeout_ms = e.editor.line.dropping ? paste_pause_ms : -1;
    }
    const int byte = read_terminal(e.session, timeout_ms);
    if (byte == no_byte && !within) {
        errno = 0;
        return input_ended;
    }
    if (byte >= 0) {
        e.pending = e.pending > 1 ? e.pending - 1 : waiting(fd);
    }
    return byte;
}

// Reads keys until the line is entered or input ends; -1 on a read error.
// After a stop the screen is unknown, and what was typed ahead may be gone
// (the suspend key flushes it): the line is drawn again from the row the
// cursor is on.
int edit(editing &e)
{
    const int fd = e.session.request.fd;
    line_state &line = e.editor.line;
    while (line.done == line_end::editing || line.dropping) {
        const int byte = next_byte(e);
        if (byte == terminal_resumed || byte == terminal_resized) {
            resize_line(line, columns_of(fd), rows_of(fd), byte == terminal_resumed);
            e.pending = waiting(fd);
            continue;
        }
        if (byte == input_ended) {
            if (errno != 0) {
                return -1;
            }
            break;
        }
        edit_with_byte(e.editor, byte, e.pending > 0, e.out);
    }
    show_line(line, e.out);
    send(e.session, e.out);
    return 0;
}

// The line read by the editor into `line` (room for a whole line and its
// line feed): its length, -1 on a read error, -2 when raw mode could not
// be taken.
ssize_t edit_in_raw_mode(const raw_mode_request &request, const locale_charset &charset, bool plain,
                         char *line)
{
    const int fd = request.fd;
    editing e = {};
    ssize_t got = -2;
    if (begin_raw_mode(e.session, request)) {
        // What was typed but not yet entered has been echoed: drawn once more.
        e.pending = waiting(fd);
        const editor_start start = {erase_character(request.saved),
                                    charset.text != locale_text::utf8,
                                    plain,
                                    columns_of(fd),
                                    rows_of(fd),
                                    static_cast<std::size_t>(e.pending),
                                    charset.text == locale_text::eight_bit &&
                                        charset.set == eight_bit_set::iso_8859_5};
        e.editor = start_editor(start);
        got = edit(e) < 0 ? -1 : 0;
    }
    const int read_errno = errno;
    end_raw_mode(e.session);
    errno = read_errno;
    if (got == 0) {
        const line_state &edited = e.editor.line;
        std::memcpy(line, edited.text, edited.length);
        got = static_cast<ssize_t>(edited.length);
        if (edited.done == line_end::entered) {
            line[got++] = '\n';
        }
    }
    return got;
}

} // namespace

terminal_line_buffer::int_type terminal_line_buffer::underflow()
{
    // A terminal without cursor control is not sent the paste mode's switches.
    raw_mode_request request = {
        fd, {}, {}, plain ? nullptr : paste_on, plain ? nullptr : paste_off, true};
    ssize_t got = -2; // not read by the editor
    if (in_foreground(fd) && tcgetattr(fd, &request.saved) == 0 && !line_is_waiting(fd)) {
        request.mode = editor_mode(request.saved);
        got = edit_in_raw_mode(request, charset, plain, line);
    }
    // As the terminal gives it otherwise: in the background (a read stops
    // the program until fg), or a line already typed and echoed.
    while (got == -2 || (got < 0 && errno == EINTR)) {
        got = read(fd, line, sizeof line);
    }
    if (got < 0) {
        record_input_error(errno);
        return traits_type::eof();
    }
    if (got == 0) {
        return traits_type::eof();
    }
    setg(line, line, line + got);
    return traits_type::to_int_type(line[0]);
}
