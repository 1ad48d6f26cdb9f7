// The console key read on a POSIX terminal: one key from the controlling
// terminal in raw mode, its escape sequence read whole.

#include "console/console.hpp"
#include "console/posix/locale_charset.hpp"
#include "console/posix/terminal_key_reader.hpp"
#include "console/text/utf8.hpp"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <signal.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

namespace {

// How long the rest of a key's escape sequence may lag behind its ESC. The
// terminal sends a sequence in one go, so anything slower is a second key.
const int escape_timeout_ms = 50;

// The modes for the wait, made from the saved ones.
termios raw_mode(termios mode)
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

// One byte from the terminal, or -1 at end of file or on an error (a
// hangup). A signal that interrupts the read does not end the wait.
int read_byte(int fd)
{
    unsigned char byte = 0;
    for (;;) {
        ssize_t n = read(fd, &byte, 1);
        if (n == 1) {
            return byte;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return -1;
    }
}

timespec now()
{
    timespec t = {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

// What is left of the escape timeout that began at `start`, never negative.
timeval time_left(const timespec &start)
{
    timespec t = now();
    long elapsed_us = (t.tv_sec - start.tv_sec) * 1000000L + (t.tv_nsec - start.tv_nsec) / 1000;
    long left_us = escape_timeout_ms * 1000L - elapsed_us;
    if (left_us < 0) {
        left_us = 0;
    }
    return {left_us / 1000000L, static_cast<suseconds_t>(left_us % 1000000L)};
}

// Whether more input arrives within the escape timeout. select() rather than
// poll(): macOS's poll() does not support terminal devices. A signal does
// not stretch the timeout. A descriptor too high for select() cannot be
// watched, and then what has come is taken as the whole key.
bool byte_follows(int fd)
{
    if (fd >= FD_SETSIZE) {
        return false;
    }
    const timespec start = now();
    for (;;) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval left = time_left(start);
        int ready = select(fd + 1, &readable, nullptr, nullptr, &left);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        return ready > 0;
    }
}

// The erase character of the saved modes, which the terminal's Backspace
// key sends (DEL on most, Ctrl+H on some), or -1 when erase is disabled.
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

// Hands one byte to the reader. The reader knows UTF-8, so a byte of an
// 8-bit set goes to it as the UTF-8 bytes of its character, which are
// counted in code page 866 as a UTF-8 terminal's would be.
key_result take_byte(terminal_key_reader &reader, int byte, int erase,
                     const locale_charset &charset)
{
    if (byte < 0x80 || charset.text != locale_text::eight_bit) {
        return take_terminal_byte(reader, byte, erase);
    }
    char utf8[3];
    const char *end =
        put_utf8(eight_bit_character(charset.set, static_cast<unsigned char>(byte)), utf8);
    key_result key = key_incomplete();
    for (const char *p = utf8; p != end && key.status != key_status::pressed; ++p) {
        key = take_terminal_byte(reader, static_cast<unsigned char>(*p), erase);
    }
    return key;
}

// Reads until a key ends the wait: the whole of its escape sequence or
// multi-byte character, so that none of it is left for the next program,
// and no byte of a key typed after it unless one had to be read to see
// where the first one ended. Replies are passed over, however long.
int wait_for_key(int fd, int erase)
{
    const locale_charset charset = environment_character_set();
    terminal_key_reader reader = {};
    for (;;) {
        int byte = -1; // none within the escape timeout
        if (!is_within_sequence(reader) || byte_follows(fd)) {
            byte = read_byte(fd);
            if (byte < 0) {
                return -1; // the terminal is gone
            }
        }
        key_result key = take_byte(reader, byte, erase, charset);
        if (key.status == key_status::pressed) {
            return key.code;
        }
    }
}

// What the signal handlers need to put the terminal back. Set before the
// handlers are installed and used only while the wait lasts.
int wait_fd = -1;
termios saved_mode;
termios wait_mode;
volatile sig_atomic_t raw_taken = 0; // the terminal is in our raw mode

// The signals that would otherwise end or stop the program with the
// terminal left raw, and the one that continues it. The keyboard sends none
// of them in raw mode; they come from kill, a hangup or the shell, and
// SIGTTIN from a read in the background.
const int handled_signals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,
                               SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT};
const int handled_count = sizeof handled_signals / sizeof handled_signals[0];

bool in_foreground()
{
    return tcgetpgrp(wait_fd) == getpgrp();
}

// Raw mode, only in the foreground, as vi and less take the terminal: a
// job in the background leaves it to whoever has it (a change from there
// would go through, since the handlers run with SIGTTOU blocked), and its
// read stops it by SIGTTIN until fg brings it back.
void take_raw_mode()
{
    raw_taken = in_foreground() && tcsetattr(wait_fd, TCSANOW, &wait_mode) == 0 ? 1 : 0;
}

// The modes the user had, wherever the raw mode is ours to undo.
void put_terminal_back()
{
    if (raw_taken != 0 && in_foreground()) {
        tcsetattr(wait_fd, TCSANOW, &saved_mode);
    }
    raw_taken = 0;
}

struct previous_handlers {
    struct sigaction action[handled_count];
};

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
    errno = saved_errno;
}

struct sigaction handler_for(int signal_number)
{
    struct sigaction action = {};
    sigfillset(&action.sa_mask); // one handler at a time
    action.sa_flags = SA_RESTART;
    if (signal_number == SIGCONT) {
        action.sa_handler = resume_raw_mode;
        return action;
    }
    // The others end or stop the program by their default action in the end.
    const bool stops =
        signal_number == SIGTSTP || signal_number == SIGTTIN || signal_number == SIGTTOU;
    action.sa_handler = stops ? stop_with_terminal_restored : end_by_signal;
    action.sa_flags |= SA_RESETHAND;
    return action;
}

bool is_ignored(const struct sigaction &action)
{
    return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

// A signal ignored by whoever started the program (nohup, say) stays ignored.
void install_handlers(previous_handlers &previous)
{
    for (int i = 0; i < handled_count; ++i) {
        sigaction(handled_signals[i], nullptr, &previous.action[i]);
        if (!is_ignored(previous.action[i])) {
            struct sigaction ours = handler_for(handled_signals[i]);
            sigaction(handled_signals[i], &ours, nullptr);
        }
    }
}

void restore_handlers(const previous_handlers &previous)
{
    for (int i = 0; i < handled_count; ++i) {
        sigaction(handled_signals[i], &previous.action[i], nullptr);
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

// Raw mode for the wait. The modes apply at once, without flushing input:
// a key typed ahead is already waiting and ends the wait. A program started
// in the background waits for fg before it takes the terminal.
int wait_in_raw_mode(int fd, const termios &saved)
{
    sigset_t mask;
    previous_handlers previous;
    hold_signals(mask);
    wait_fd = fd;
    saved_mode = saved;
    wait_mode = raw_mode(saved);
    install_handlers(previous);
    take_raw_mode();
    const bool usable = raw_taken != 0 || !in_foreground();
    sigprocmask(SIG_SETMASK, &mask, nullptr);

    int code = usable ? wait_for_key(fd, erase_character(saved)) : -1;

    hold_signals(mask);
    put_terminal_back();
    restore_handlers(previous);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    return code;
}

} // namespace

int read_console_key()
{
    // The controlling terminal itself, never standard input; with no terminal
    // (a pipe, cron, CI) there is nothing to wait for.
    int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    termios saved = {};
    int code = tcgetattr(fd, &saved) == 0 ? wait_in_raw_mode(fd, saved) : -1;
    close(fd);
    return code;
}
