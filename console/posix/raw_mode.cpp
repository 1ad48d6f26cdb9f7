#include "console/posix/raw_mode.hpp"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/select.h>
#include <unistd.h>

namespace {

// What the signal handlers note, for read_terminal to act on. A handler
// does nothing else: the terminal's modes, a stop and a redraw are the main
// loop's work, where no half-done write or change of mode can be cut into.
volatile sig_atomic_t ending_signal = 0; // one that ends the program
volatile sig_atomic_t stop_signal = 0;   // one that stops it
volatile sig_atomic_t continued = 0;     // SIGCONT, after any stop
volatile sig_atomic_t resized = 0;       // SIGWINCH

// The signals that would otherwise end or stop the program with the
// terminal left raw, the one that continues it, and the change of size. The
// keyboard sends none of the first in the key wait's raw mode; in the line
// editor's, Ctrl+C, Ctrl+\ and Ctrl+Z still send theirs. Others come from
// kill, a hangup or the shell, and SIGTTIN from a read in the background.
const int handled_signals[raw_mode_signal_count] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGTSTP,
                                                    SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH};

void note_signal(int signal_number)
{
    switch (signal_number) {
    case SIGCONT:
        continued = 1;
        break;
    case SIGWINCH:
        resized = 1;
        break;
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
        stop_signal = signal_number;
        break;
    default:
        ending_signal = signal_number;
    }
}

// Whether a handler has noted a signal since the last look.
bool signal_noted()
{
    return ending_signal != 0 || stop_signal != 0 || continued != 0 || resized != 0;
}

struct sigaction action_of(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigfillset(&action.sa_mask);
    return action;
}

// Whether `fd` can be written at once: by poll() past select()'s reach
// (macOS's poll() does not support terminals, and then nothing is written).
bool writable_now(int fd)
{
    if (fd >= FD_SETSIZE) {
        pollfd terminal = {fd, POLLOUT, 0};
        return poll(&terminal, 1, 0) > 0 && (terminal.revents & POLLOUT) != 0;
    }
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(fd, &writable);
    timeval none = {0, 0};
    return select(fd + 1, nullptr, &writable, nullptr, &none) > 0;
}

// The paste mode's switch back, on the way out: written only if it can go
// out at once, never waited for, so that a terminal whose output is
// suspended holds no exit. Lost otherwise; the modes matter more.
void send_leave(raw_mode_session &session)
{
    const char *text = session.request.on_leave;
    if (!session.announced || text == nullptr) {
        return;
    }
    session.announced = false;
    const int fd = session.own >= 0 ? session.own : session.request.fd;
    if ((fd == session.own || writable_now(fd)) && write(fd, text, std::strlen(text)) < 0) {
        return; // refused: dropped
    }
}

// Raw mode, only in the foreground, as vi and less take the terminal: a
// job in the background leaves it to whoever has it, and its read stops it
// by SIGTTIN until fg brings it back. Taken again after a stop however raw
// mode was left: the shell may have set its own modes meanwhile.
void take_raw_mode(raw_mode_session &session)
{
    const raw_mode_request &request = session.request;
    session.taken = in_foreground(request.fd) && tcsetattr(request.fd, TCSANOW, &request.mode) == 0;
    // Sent by the loop that waits, before its next read or write; again after
    // a continue, since whoever had the terminal meanwhile may have undone it.
    session.owed_take = session.taken && request.on_take != nullptr;
}

// The modes the user had, wherever the raw mode is ours to undo: not from
// the background, where the terminal is the shell's.
void put_terminal_back(raw_mode_session &session)
{
    const raw_mode_request &request = session.request;
    if (session.taken && in_foreground(request.fd)) {
        send_leave(session);
        tcsetattr(request.fd, TCSANOW, &request.saved);
    }
    session.taken = false;
    session.owed_take = false;
}

void block(const sigset_t &signals)
{
    sigprocmask(SIG_BLOCK, &signals, nullptr);
}

void unblock(const sigset_t &signals)
{
    sigprocmask(SIG_UNBLOCK, &signals, nullptr);
}

sigset_t just(int signal_number, int other = 0)
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, signal_number);
    if (other != 0) {
        sigaddset(&signals, other);
    }
    return signals;
}

void restore_handlers(const raw_mode_session &session)
{
    for (int i = 0; i < raw_mode_signal_count; ++i) {
        sigaction(handled_signals[i], &session.previous[i], nullptr);
    }
}

// Puts the terminal back and ends by the same signal with its default
// action, so that the parent sees the real cause.
void end_by_signal(raw_mode_session &session, int signal_number)
{
    put_terminal_back(session);
    restore_handlers(session);
    struct sigaction by_default = action_of(SIG_DFL);
    sigaction(signal_number, &by_default, nullptr);
    (void)raise(signal_number); // cannot fail for a valid signal
    // The signal is blocked, so raise returns; cppcheck takes it for noreturn.
    // cppcheck-suppress unreachableCode
    unblock(just(signal_number)); // ends here
}

// A stop (SIGTSTP, SIGTTIN, SIGTTOU), as without the handler, with the
// terminal put back first. SIGCONT is let through with it, so that its
// note is taken here. The kernel discards the stop of a process group that
// no shell could continue, such as a session leader's (`xterm -e`, `ssh -t`):
// then the signal returns at once, and raw mode is taken back all the same.
// Returns whether the program stopped, as the SIGCONT that ended it tells.
bool stop(raw_mode_session &session, int signal_number)
{
    put_terminal_back(session);
    struct sigaction by_default = action_of(SIG_DFL);
    struct sigaction ours = {};
    sigaction(signal_number, &by_default, &ours);
    (void)raise(signal_number); // blocked: pending until let through below
    // cppcheck-suppress unreachableCode
    const sigset_t stop_and_continue = just(signal_number, SIGCONT);
    unblock(stop_and_continue); // stops here until SIGCONT
    block(stop_and_continue);
    sigaction(signal_number, &ours, nullptr);
    const bool stopped = continued != 0;
    continued = 0;
    take_raw_mode(session);
    return stopped;
}

// Does what the signals noted since the last look ask; returns
// `terminal_resumed` or `terminal_resized` when the screen must be drawn
// again, and 0 otherwise.
int act_on_signals(raw_mode_session &session)
{
    if (ending_signal != 0) {
        end_by_signal(session, ending_signal);
    }
    int change = 0;
    if (stop_signal != 0) {
        const int signal_number = stop_signal;
        stop_signal = 0;
        // A stop that was discarded left the screen as it was.
        change = stop(session, signal_number) ? terminal_resumed : terminal_resized;
    }
    if (continued != 0) { // after any stop, SIGSTOP included
        continued = 0;
        take_raw_mode(session);
        change = terminal_resumed;
    }
    if (resized != 0) {
        resized = 0;
        change = change == terminal_resumed ? change : terminal_resized;
    }
    return change;
}

bool is_ignored(const struct sigaction &action)
{
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

// A signal ignored by whoever started the program (nohup, say) stays
// ignored.
void install_handlers(raw_mode_session &session, bool watch_size)
{
    const struct sigaction ours = action_of(note_signal);
    for (int i = 0; i < raw_mode_signal_count; ++i) {
        sigaction(handled_signals[i], nullptr, &session.previous[i]);
        if (!is_ignored(session.previous[i]) && (watch_size || handled_signals[i] != SIGWINCH)) {
            sigaction(handled_signals[i], &ours, nullptr);
        }
    }
}

timespec now()
{
    timespec t = {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

// What is left of a timeout that began at `start`, never negative. A
// signal does not stretch the timeout.
timespec time_left(const timespec &start, int timeout_ms)
{
    const timespec t = now();
    const long long elapsed_ns =
        (t.tv_sec - start.tv_sec) * 1000000000LL + (t.tv_nsec - start.tv_nsec);
    long long left_ns = timeout_ms * 1000000LL - elapsed_ns;
    if (left_ns < 0) {
        left_ns = 0;
    }
    return {static_cast<time_t>(left_ns / 1000000000LL), static_cast<long>(left_ns % 1000000000LL)};
}

// Waits until the terminal can be read or the timeout has passed, with the
// handled signals let through meanwhile and only then: pselect() lets them
// through and blocks them again in one step, so that none can come between
// the look at what was noted and the wait, unseen until the next key.
// select() rather than poll(): macOS's poll() does not support terminal
// devices.
int wait_readable(const raw_mode_session &session, const timespec &start, int timeout_ms)
{
    const int fd = session.request.fd;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    const timespec left = time_left(start, timeout_ms);
    return pselect(fd + 1, &readable, nullptr, nullptr, timeout_ms < 0 ? nullptr : &left,
                   &session.mask);
}

// A read that may wait, with the signals let through meanwhile, so that
// each is noted and cuts it short: in the background, where the terminal
// answers it with SIGTTIN (or fails it, when no shell could continue the
// program), and on a descriptor too high for select().
ssize_t read_letting_signals_through(const raw_mode_session &session, unsigned char &byte)
{
    sigset_t held;
    sigprocmask(SIG_SETMASK, &session.mask, &held);
    // A signal that came before it was let through is noted by now: the
    // loop acts on it first, rather than after a key that may never come.
    const bool noted = signal_noted();
    const ssize_t n = noted ? -1 : read(session.request.fd, &byte, 1);
    const int read_errno = noted ? EINTR : errno;
    sigprocmask(SIG_SETMASK, &held, nullptr);
    errno = read_errno;
    return n;
}

// One byte, once the terminal is readable (`watched`) or from the
// background; `read_again` when a signal cut the read short, or a stop that
// could not be caught sent the program to the background meanwhile.
const int read_again = -5;

// Once watched, the byte is read without blocking where the terminal could
// be opened so: what the wait saw may be gone by the read (Ctrl+Z throws
// typed input away), and a read that blocked there would hold the signals.
int read_byte(const raw_mode_session &session, bool watched)
{
    const int fd = session.request.fd;
    unsigned char byte = 0;
    const int from = session.own >= 0 ? session.own : fd;
    const ssize_t n = watched ? read(from, &byte, 1) : read_letting_signals_through(session, byte);
    if (n == 1) {
        return byte;
    }
    const bool gone = watched && (errno == EAGAIN || errno == EWOULDBLOCK);
    if (n < 0 && (errno == EINTR || gone || (watched && errno == EIO && !in_foreground(fd)))) {
        return read_again;
    }
    // Raw mode's read waits for a byte: it returns none only from a
    // terminal that has hung up (a read already waiting then fails).
    if (n == 0) {
        errno = EIO;
    }
    return input_ended;
}

// Waits until the terminal can be written, with the handled signals let
// through meanwhile, as wait_readable does for a read.
void wait_writable(const raw_mode_session &session)
{
    const int fd = session.own;
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(fd, &writable);
    (void)pselect(fd + 1, nullptr, &writable, nullptr, nullptr, &session.mask);
}

// Some of the bytes written: without blocking where the terminal could be
// opened so; otherwise a write that may block, with the signals let
// through meanwhile so that each cuts it short.
ssize_t write_some(const raw_mode_session &session, const char *bytes, std::size_t length)
{
    if (session.own >= 0) {
        return write(session.own, bytes, length);
    }
    sigset_t held;
    sigprocmask(SIG_SETMASK, &session.mask, &held);
    // A signal that came before it was let through is noted by now: the
    // loop acts on it before the write, which might block.
    const bool noted = signal_noted();
    const ssize_t n = noted ? -1 : write(session.request.fd, bytes, length);
    const int write_errno = noted ? EINTR : errno;
    sigprocmask(SIG_SETMASK, &held, nullptr);
    errno = write_errno;
    return n;
}

// The write loop: what the signals ask done between one write and the next
// and while the terminal cannot take more. A stop ends it: what is left
// was for a screen that is no longer known.
int write_waiting(raw_mode_session &session, const char *bytes, std::size_t length)
{
    int change = 0;
    std::size_t sent = 0;
    while (sent < length) {
        const int noted = act_on_signals(session);
        if (noted == terminal_resumed) {
            return noted;
        }
        change = noted != 0 ? noted : change;
        const ssize_t n = write_some(session, bytes + sent, length - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            wait_writable(session);
        } else if (n == 0 || errno != EINTR) {
            break; // the terminal refuses it: lost
        }
    }
    return change;
}

// The paste mode's switch, owed since raw mode was taken, sent before
// anything else; again if a stop on the way took raw mode once more.
int send_owed(raw_mode_session &session)
{
    int change = 0;
    while (session.owed_take) {
        session.owed_take = false;
        const char *text = session.request.on_take;
        const int noted = write_waiting(session, text, std::strlen(text));
        session.announced = noted != terminal_resumed;
        change = noted != 0 ? noted : change;
    }
    return change;
}

// The terminal again, without blocking: a file description of our own, so
// that the mode touches neither the shell's standard input nor anyone
// else's.
int open_own(int fd)
{
    char name[256] = {};
    const int own = ttyname_r(fd, name, sizeof name) != 0
                        ? -1
                        : open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (own >= FD_SETSIZE) {
        close(own); // too high to wait on with select()
        return -1;
    }
    return own;
}

} // namespace

int write_terminal(raw_mode_session &session, const char *bytes, std::size_t length)
{
    const int owed = send_owed(session);
    if (owed == terminal_resumed) {
        return owed;
    }
    const int change = write_waiting(session, bytes, length);
    return change != 0 ? change : owed;
}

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
    sigset_t held;
    sigemptyset(&held);
    for (int signal_number : handled_signals) {
        sigaddset(&held, signal_number);
    }
    sigprocmask(SIG_BLOCK, &held, &session.mask);
    session.request = request;
    session.own = open_own(request.fd);
    session.owed_take = false;
    session.announced = false;
    ending_signal = 0;
    stop_signal = 0;
    continued = 0;
    resized = 0;
    install_handlers(session, request.watch_size);
    take_raw_mode(session);
    session.usable = session.taken || !in_foreground(request.fd);
    return session.usable;
}

// A signal noted after the last wait, or still blocked, ends or stops the
// program here as it would have without the handlers, the modes put back
// first.
void end_raw_mode(raw_mode_session &session)
{
    put_terminal_back(session);
    restore_handlers(session);
    if (session.own >= 0) {
        close(session.own);
        session.own = -1;
    }
    const int ending = ending_signal;
    const int stopping = stop_signal;
    if (ending != 0 || stopping != 0) {
        (void)raise(ending != 0 ? ending : stopping); // strikes once let through
    }
    sigprocmask(SIG_SETMASK, &session.mask, nullptr);
}

int read_terminal(raw_mode_session &session, int timeout_ms)
{
    const int fd = session.request.fd;
    const timespec start = now();
    for (;;) {
        int change = act_on_signals(session);
        if (change == 0 && session.owed_take) {
            change = send_owed(session);
        }
        if (change != 0) {
            return change;
        }
        const bool foreground = in_foreground(fd);
        const bool watched = foreground && fd < FD_SETSIZE;
        if (watched) {
            const int ready = wait_readable(session, start, timeout_ms);
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready <= 0) {
                return ready == 0 ? no_byte : input_ended;
            }
        } else if (foreground && timeout_ms >= 0) {
            return no_byte; // unwatched: nothing is taken to follow
        }
        const int byte = read_byte(session, watched);
        if (byte != read_again) {
            return byte;
        }
    }
}
