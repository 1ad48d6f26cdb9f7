// A stretch of raw mode on the terminal, for the key wait and the line
// editor: the modes taken only in the foreground, put back on every way
// out (a signal, a stop, the end), taken again after fg, and the bytes read
// one at a time.
#ifndef CONSOLE_POSIX_RAW_MODE_HPP
#define CONSOLE_POSIX_RAW_MODE_HPP

#include <signal.h>
#include <termios.h>

// How long the rest of a key's escape sequence may lag behind its ESC. The
// terminal sends a sequence in one go, so anything slower is a second key.
const int escape_timeout_ms = 50;

struct raw_mode_request {
    int fd;
    termios saved; // the user's modes, put back on every way out
    termios mode;  // the modes to take
    // Sent to the terminal each time the modes are taken and each time they
    // are left (the paste mode's switches), or null.
    const char *on_take;
    const char *on_leave;
    bool watch_size; // note SIGWINCH, for `terminal_resized`
};

// The signals a stretch of raw mode handles: those that end or stop the
// program, SIGCONT, and SIGWINCH.
const int raw_mode_signal_count = 9;

struct raw_mode_session {
    sigset_t mask;
    struct sigaction previous[raw_mode_signal_count];
    bool usable; // in raw mode, or in the background until fg gives it
};

// The key wait's modes made from the saved ones: no echo, no line editing,
// no signal keys, eight clean bits, Enter as CR.
termios key_wait_mode(termios mode);

// Takes the modes, with the handlers that keep them safe; returns whether
// the terminal can be read (raw, or in the background until fg).
bool begin_raw_mode(raw_mode_session &session, const raw_mode_request &request);
void end_raw_mode(raw_mode_session &session);

// Whether the program is in the terminal's foreground process group.
bool in_foreground(int fd);

// The erase character of the saved modes, which the terminal's Backspace
// key sends (DEL on most, Ctrl+H on some), or -1 when erase is disabled.
int erase_character(const termios &saved);

// One byte from the terminal; `byte_interrupted` when a signal came first
// and `allow_interruption` is set (the read is retried otherwise), and -1 at
// end of file or on an error (a hangup), errno telling which.
const int byte_interrupted = -2;
int read_terminal_byte(int fd, bool allow_interruption);

// Whether more input arrives within `timeout_ms`. A signal does not stretch
// the timeout.
bool byte_follows(int fd, int timeout_ms);

// Since the last call: whether the program was continued after a stop, and
// whether the terminal's size changed.
bool raw_mode_resumed();
bool terminal_resized();

#endif
