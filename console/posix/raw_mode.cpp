#include "console/posix/raw_mode.hpp"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/select.h>
#include <unistd.h>

namespace {

// What the signal handlers need to put the terminal back. Set before the
// handlers are installed and used only while raw mode lasts.
raw_mode_request taken_request;
volatile sig_atomic_t raw_taken = 0; // the terminal is in our raw mode
volatile sig_atomic_t resumed = 0;   // continued since last asked
volatile sig_atomic_t resized = 0;   // SIGWINCH since last asked

// The signals that would otherwise end or stop the program with the
// terminal left raw, the one that continues it, and the change of size. The
// keyboard sends none of the first in the key wait's raw mode; in the line
// editor's, Ctrl+C, Ctrl+\ and Ctrl+Z still send theirs. Others come from
// kill, a hangup or the shell, and SIGTTIN from a read in the background.
const int handled_signals[raw_mode_signal_count] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGTSTP,
                                                    SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH};

void send(const char *text)
{
    if (text != nullptr && write(taken_request.fd, text, std::strlen(text)) < 0) {
        return; // nothing to be done about it in a handler: the modes matter more
    }
}

// Raw mode, only in the foreground, as vi and less take the terminal: a
// job in the background leaves it to whoever has it (a change from there
// would go through, since the handlers run with SIGTTOU blocked), and its
// read stops it by SIGTTIN until fg brings it back.
void take_raw_mode()
{
    raw_taken = in_foreground(taken_request.fd) &&
                        tcsetattr(taken_request.fd, TCSANOW, &taken_request.mode) == 0
                    ? 1
                    : 0;
    if (raw_taken != 0) {
        send(taken_request.on_take);
    }
}

// The modes the user had, wherever the raw mode is ours to undo.
void put_terminal_back()
{
    if (raw_taken != 0 && in_foreground(taken_request.fd)) {
        send(taken_request.on_leave);
        tcsetattr(taken_request.fd, TCSANOW, &taken_request.saved);
    }
    raw_taken = 0;
}

// Puts the terminal back and ends by the same signal, so that the parent
// sees the real cause. SA_RESETHAND has already made the action the default
// one; the signal is blocked in here, so it strikes on return.
void end_by_signal(int signal_number)
{
    put_terminal_back();
    (void)raise(signal_number); // cannot fail for a valid signal
}

struct sigaction handler_for(int signal_number);

// Job control (SIGTSTP, SIGTTIN, SIGTTOU): put the terminal back and stop,
// as without the handler. SA_RESETHAND has made the action the default
// one, so raising the signal again stops the program once it is let
// through. Once continued, the handler is ours again, and the SIGCONT
// handler, held off until this one returns, takes raw mode again if the
// program is in the foreground.
void stop_with_terminal_restored(int signal_number)
{
    int saved_errno = errno;
    put_terminal_back();

    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    (void)raise(signal_number); // cannot fail for a valid signal
    // The signal is blocked in here, so raise returns; cppcheck takes it for noreturn.
    // cppcheck-suppress unreachableCode
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr); // stops here until SIGCONT
    sigprocmask(SIG_BLOCK, &just_this, nullptr);

    struct sigaction ours = handler_for(signal_number);
    sigaction(signal_number, &ours, nullptr);
    errno = saved_errno;
}

// Continued after any stop, SIGSTOP included: the shell has had the terminal
// meanwhile and may have set its own modes, so take raw mode again, in the
// foreground (fg) and only there (bg).
void resume_raw_mode(int /*signal_number*/)
{
    int saved_errno = errno;
    take_raw_mode();
    resumed = 1;
    errno = saved_errno;
}

void note_size_change(int /*signal_number*/)
{
    resized = 1;
}

struct sigaction handler_for(int signal_number)
{
    struct sigaction action = {};
    sigfillset(&action.sa_mask); // one handler at a time
    // No SA_RESTART: a read that a stop, a continue or a change of size
    // interrupts returns, so that the line editor redraws at once; the key
    // wait reads again.
    if (signal_number == SIGCONT || signal_number == SIGWINCH) {
        action.sa_handler = signal_number == SIGCONT ? resume_raw_mode : note_size_change;
        return action;
    }
    // The others end or stop the program by their default action in the end.
    const bool stops =
        signal_number == SIGTSTP || signal_number == SIGTTIN || signal_number == SIGTTOU;
    action.sa_handler = stops ? stop_with_terminal_restored : end_by_signal;
    action.sa_flags = SA_RESETHAND;
    return action;
}

bool is_ignored(const struct sigaction &action)
{
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

// A signal ignored by whoever started the program (nohup, say) stays ignored.
void install_handlers(raw_mode_session &session, bool watch_size)
{
    for (int i = 0; i < raw_mode_signal_count; ++i) {
        sigaction(handled_signals[i], nullptr, &session.previous[i]);
        if (!is_ignored(session.previous[i]) && (watch_size || handled_signals[i] != SIGWINCH)) {
            struct sigaction ours = handler_for(handled_signals[i]);
            sigaction(handled_signals[i], &ours, nullptr);
        }
    }
}

void restore_handlers(const raw_mode_session &session)
{
    for (int i = 0; i < raw_mode_signal_count; ++i) {
        sigaction(handled_signals[i], &session.previous[i], nullptr);
    }
}

// Changes of mode and handlers are made with the handled signals held off,
// so that no signal finds the terminal raw and the handlers gone.
void hold_signals(sigset_t &previous_mask)
{
    sigset_t held;
    sigemptyset(&held);
    for (int signal_number : handled_signals) {
        sigaddset(&held, signal_number);
    }
    sigprocmask(SIG_BLOCK, &held, &previous_mask);
}

timespec now()
{
    timespec t = {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

// What is left of a timeout that began at `start`, never negative.
timeval time_left(const timespec &start, int timeout_ms)
{
    timespec t = now();
    long elapsed_us = (t.tv_sec - start.tv_sec) * 1000000L + (t.tv_nsec - start.tv_nsec) / 1000;
    long left_us = timeout_ms * 1000L - elapsed_us;
    if (left_us < 0) {
        left_us = 0;
    }
    return {left_us / 1000000L, static_cast<suseconds_t>(left_us % 1000000L)};
}

} // namespace

termios key_wait_mode(termios mode)
{
    // Input: Enter stays CR (no CR/NL translation), Ctrl+S and Ctrl+Q arrive
    // as keys (no flow control), a break is no interrupt, and all eight bits
    // of every byte pass unchecked.
    mode.c_iflag &= ~(tcflag_t)(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
    // Eight-bit characters, no parity.
    mode.c_cflag = (mode.c_cflag & ~(tcflag_t)(CSIZE | PARENB)) | CS8;
    // Local: no echo, no line editing, no signal keys (Ctrl+C, Ctrl+Z and
    // Ctrl+\ arrive as 3, 26 and 28) and no Ctrl+V literal-next.
    mode.c_lflag &= ~(tcflag_t)(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // Output processing is left alone: the text on the screen keeps its line ends.
    // A read returns as soon as one byte is there, however long that takes.
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

bool in_foreground(int fd)
{
    return tcgetpgrp(fd) == getpgrp();
}

int erase_character(const termios &saved)
{
    cc_t erase = saved.c_cc[VERASE];
#ifdef _POSIX_VDISABLE
    if (erase == static_cast<cc_t>(_POSIX_VDISABLE)) {
        return -1;
    }
#endif
    return erase;
}

// The modes apply at once, without flushing input: what was typed ahead is
// already waiting and is read. A program started in the background waits
// for fg before it takes the terminal.
bool begin_raw_mode(raw_mode_session &session, const raw_mode_request &request)
{
    hold_signals(session.mask);
    taken_request = request;
    resumed = 0;
    resized = 0;
    install_handlers(session, request.watch_size);
    take_raw_mode();
    session.usable = raw_taken != 0 || !in_foreground(request.fd);
    sigprocmask(SIG_SETMASK, &session.mask, nullptr);
    return session.usable;
}

void end_raw_mode(raw_mode_session &session)
{
    sigset_t mask;
    hold_signals(mask);
    put_terminal_back();
    restore_handlers(session);
    sigprocmask(SIG_SETMASK, &session.mask, nullptr);
}

int read_terminal_byte(int fd, bool allow_interruption)
{
    unsigned char byte = 0;
    for (;;) {
        ssize_t n = read(fd, &byte, 1);
        if (n == 1) {
            return byte;
        }
        if (n < 0 && errno == EINTR) {
            if (allow_interruption) {
                return byte_interrupted;
            }
            continue;
        }
        if (n == 0) {
            errno = 0;
        }
        return -1;
    }
}

// select() rather than poll(): macOS's poll() does not support terminal
// devices. A descriptor too high for select() cannot be watched, and then
// nothing is taken to follow.
bool byte_follows(int fd, int timeout_ms)
{
    if (fd >= FD_SETSIZE) {
        return false;
    }
    const timespec start = now();
    for (;;) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval left = time_left(start, timeout_ms);
        int ready = select(fd + 1, &readable, nullptr, nullptr, &left);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        return ready > 0;
    }
}

bool raw_mode_resumed()
{
    const bool was = resumed != 0;
    resumed = 0;
    return was;
}

bool terminal_resized()
{
    const bool was = resized != 0;
    resized = 0;
    return was;
}
