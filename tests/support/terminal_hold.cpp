// A shim for the terminal suites, preloaded into the program
// (LD_PRELOAD): it forces the timings that only a slow or busy machine
// would otherwise give, so that a test can put a signal or a key exactly
// where a fault would show.
//
//   ASSIGN_HOLD=read|wait|count|line_feed|unblock and ASSIGN_HOLD_FD=n:
//     after a read of a byte from a terminal, a wait (pselect) that found
//     the terminal readable, a count of the bytes waiting (FIONREAD) that
//     found some, a write of a line feed alone to a terminal (Enter's
//     echo), or before the signal mask is set to let SIGWINCH through,
//     the program says 'h' on the socket n and is held until it reads a
//     byte there: 'r' to hold again next time, 'g' never again.
//   ASSIGN_FIONREAD_AT_MOST=n: the count of the bytes waiting is at most n.
//   ASSIGN_CLOCK_JUMPS=1: the monotonic clock is a second later at each look.

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <unistd.h>

namespace {

bool holding = true;

// A setting's number, or `otherwise` where it is unset.
long setting(const char *name, long otherwise)
{
    const char *text = std::getenv(name);
    return text != nullptr ? std::strtol(text, nullptr, 10) : otherwise;
}

template <typename function>
function next(const char *name)
{
    return reinterpret_cast<function>(dlsym(RTLD_NEXT, name));
}

bool hold_at(const char *point)
{
    const char *chosen = std::getenv("ASSIGN_HOLD");
    return holding && chosen != nullptr && std::strcmp(chosen, point) == 0;
}

// Said and held: errno is kept for the caller, a signal meanwhile only
// noted by the program's handler.
void hold()
{
    const int saved = errno;
    const int fd = static_cast<int>(setting("ASSIGN_HOLD_FD", -1));
    char answer = 'g';
    if (fd >= 0 && write(fd, "h", 1) == 1) {
        while (read(fd, &answer, 1) < 0 && errno == EINTR) {
        }
    }
    holding = answer == 'r';
    errno = saved;
}

} // namespace

// The C library's own names, interposed; their parameters are named as here.
// NOLINTBEGIN(readability-inconsistent-declaration-parameter-name)
extern "C" {

ssize_t read(int fd, void *buffer, size_t count)
{
    static const auto real = next<ssize_t (*)(int, void *, size_t)>("read");
    const ssize_t n = real(fd, buffer, count);
    if (n == 1 && isatty(fd) != 0 && hold_at("read")) {
        hold();
    }
    return n;
}

ssize_t write(int fd, const void *buffer, size_t count)
{
    static const auto real = next<ssize_t (*)(int, const void *, size_t)>("write");
    const ssize_t n = real(fd, buffer, count);
    if (n == 1 && *static_cast<const char *>(buffer) == '\n' && isatty(fd) != 0 &&
        hold_at("line_feed")) {
        hold();
    }
    return n;
}

int sigprocmask(int how, const sigset_t *set, sigset_t *old)
{
    static const auto real = next<int (*)(int, const sigset_t *, sigset_t *)>("sigprocmask");
    sigset_t now;
    if (how == SIG_SETMASK && set != nullptr && sigismember(set, SIGWINCH) == 0 &&
        hold_at("unblock") && real(SIG_BLOCK, nullptr, &now) == 0 &&
        sigismember(&now, SIGWINCH) == 1) {
        hold();
    }
    return real(how, set, old);
}

int pselect(int count, fd_set *readable, fd_set *writable, fd_set *errors,
            const struct timespec *timeout, const sigset_t *mask)
{
    static const auto real =
        next<int (*)(int, fd_set *, fd_set *, fd_set *, const struct timespec *, const sigset_t *)>(
            "pselect");
    const int ready = real(count, readable, writable, errors, timeout, mask);
    if (ready > 0 && readable != nullptr && hold_at("wait")) {
        hold();
    }
    return ready;
}

int ioctl(int fd, unsigned long request, ...)
{
    static const auto real = next<int (*)(int, unsigned long, void *)>("ioctl");
    va_list arguments;
    va_start(arguments, request);
    void *argument = va_arg(arguments, void *);
    va_end(arguments);
    const int result = real(fd, request, argument);
    if (result == 0 && request == FIONREAD) {
        int *waiting = static_cast<int *>(argument);
        const long at_most = setting("ASSIGN_FIONREAD_AT_MOST", -1);
        if (at_most >= 0 && *waiting > at_most) {
            *waiting = static_cast<int>(at_most);
        }
        if (*waiting > 0 && hold_at("count")) {
            hold();
        }
    }
    return result;
}

int clock_gettime(clockid_t clock, struct timespec *time)
{
    static const auto real = next<int (*)(clockid_t, struct timespec *)>("clock_gettime");
    const int result = real(clock, time);
    if (result == 0 && clock == CLOCK_MONOTONIC && std::getenv("ASSIGN_CLOCK_JUMPS") != nullptr) {
        static int looks = 0;
        time->tv_sec += ++looks;
    }
    return result;
}
}
// NOLINTEND(readability-inconsistent-declaration-parameter-name)
