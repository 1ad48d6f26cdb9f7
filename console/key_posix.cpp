// The console key read on a POSIX terminal: one key from the controlling
// terminal in raw mode, its escape sequence read whole.

#include "console/console.hpp"
#include "console/key_decode.hpp"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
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

// Whether more input arrives within the escape timeout.
bool byte_follows(int fd)
{
    pollfd request = {fd, POLLIN, 0};
    for (;;) {
        int ready = poll(&request, 1, escape_timeout_ms);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        return ready > 0;
    }
}

// Reads the bytes of one key press, the whole of an escape sequence or a
// multi-byte character, so that none of it is left for the next program.
key_result read_key_press(int fd)
{
    unsigned char bytes[32];
    std::size_t length = 0;
    key_result key = {key_status::incomplete, 0};
    while (key.status == key_status::incomplete) {
        bool no_more = length > 0 && (length == sizeof bytes || !byte_follows(fd));
        if (!no_more) {
            int byte = read_byte(fd);
            if (byte < 0) {
                return {key_status::pressed, -1}; // the terminal is gone
            }
            bytes[length++] = static_cast<unsigned char>(byte);
        }
        key = decode_terminal_bytes(bytes, length, no_more);
    }
    return key;
}

int wait_for_key(int fd)
{
    key_result key = read_key_press(fd);
    while (key.status != key_status::pressed) {
        key = read_key_press(fd);
    }
    return key.code;
}

// Raw mode for the wait. The modes apply at once, without flushing input:
// a key typed ahead is already waiting and ends the wait.
int wait_in_raw_mode(int fd, const termios &saved)
{
    termios raw = raw_mode(saved);
    if (tcsetattr(fd, TCSANOW, &raw) != 0) {
        return -1;
    }
    int code = wait_for_key(fd);
    tcsetattr(fd, TCSANOW, &saved);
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
