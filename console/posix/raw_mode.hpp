// A stretch of raw mode on the terminal, for the key wait and the line
// editor: the modes taken only in the foreground, put back on every way
// out (a signal, a stop, the end), taken again after fg, the bytes read one
// at a time and the editor's written. The signal handlers only note what
// came; the one loop that waits for the terminal, to read or to write, does
// what each signal asks, so that no signal waits on a terminal whose output
// is suspended.
#ifndef CONSOLE_POSIX_RAW_MODE_HPP
#define CONSOLE_POSIX_RAW_MODE_HPP

#include <cstddef>
#include <signal.h>
#include <termios.h>

// How long the rest of a key's escape sequence may lag behind its ESC:
// readline's keyseq-timeout. A terminal sends a sequence in one go, but a
// slow link (ssh) may part it; anything slower is a second key.
const int escape_timeout_ms = 500;

struct raw_mode_request {
    int fd;
    termios saved; // the user's modes, put back on every way out
    termios mode;  // the modes to take
    // Sent to the terminal each time the modes are taken and each time they
    // are left (the paste mode's switches), or null.
    const char *on_take;
    const char *on_leave;
    bool watch_size; // report a change of the terminal's size
};

// The signals a stretch of raw mode handles: those that end or stop the
// program, SIGCONT, and SIGWINCH.
const int raw_mode_signal_count = 9;

struct raw_mode_session {
    raw_mode_request request;
    // The signal mask from before: the handled signals are blocked
    // everywhere else, and the wait for the terminal lets them through.
    sigset_t mask;
    struct sigaction previous[raw_mode_signal_count];
    bool taken;  // the terminal is in our raw mode
    bool usable; // in raw mode, or in the background until fg gives it
    // The terminal opened again without blocking, so that a write, or a read
    // of what the wait saw, waits in the loop, where the signals come
    // through; -1 if it could not be.
    int own;
    bool owed_take; // `on_take` is still to be sent
    bool announced; // `on_take` was sent: `on_leave` undoes it
};

// The key wait's modes made from the saved ones: no echo, no line editing,
// no signal keys, eight clean bits, Enter as CR.
termios key_wait_mode(termios mode);

// Takes the modes, with the handlers that keep them safe; returns whether
// the terminal can be read (raw, or in the background until fg). The
// handled signals stay blocked until end_raw_mode, which lets through on
// the way out any that came after the last wait.
bool begin_raw_mode(raw_mode_session &session, const raw_mode_request &request);
void end_raw_mode(raw_mode_session &session);

// Whether the program is in the terminal's foreground process group.
bool in_foreground(int fd);

// The erase character of the saved modes, which the terminal's Backspace
// key sends (DEL on most, Ctrl+H on some), or -1 when erase is disabled.
int erase_character(const termios &saved);

// What read_terminal gives besides a byte.
const int no_byte = -1;          // none came within the timeout
const int terminal_resumed = -2; // continued after a stop: the screen is unknown
// The screen is as it was but is to be drawn again: the terminal's size
// changed (if watched), or a stop was discarded (a session leader's).
const int terminal_resized = -3;
const int input_ended = -4; // a read error (a hangup), errno telling

// The next byte from the terminal, waiting at most `timeout_ms` (forever if
// negative). While it waits it does what the signals that came ask: an
// ending signal puts the modes back and ends the program by that signal; a
// stop puts them back, stops, and takes raw mode again on return, as does a
// continue; both of these, and a change of size, return at once, so that
// the caller redraws before it waits again. In the background the read
// stops the program by SIGTTIN, as the terminal's job control has it.
int read_terminal(raw_mode_session &session, int timeout_ms);

// Writes the bytes to the terminal, waiting while its output is suspended
// and doing what the signals ask meanwhile, as read_terminal does. Returns
// 0, or what read_terminal would have for a redraw: after a stop the rest
// is dropped (the screen is unknown). Bytes the terminal refuses are lost.
int write_terminal(raw_mode_session &session, const char *bytes, std::size_t length);

#endif
