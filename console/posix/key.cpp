// The console key read on a POSIX terminal: one key from the controlling
// terminal in raw mode, its escape sequence read whole.

#include "console/console.hpp"
#include "console/posix/raw_mode.hpp"
#include "console/posix/terminal_key_reader.hpp"
#include "console/text/utf8.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace {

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
int wait_for_key(int fd, int erase, const locale_charset &charset)
{
    terminal_key_reader reader = {};
    for (;;) {
        int byte = -1; // none within the escape timeout
        if (!is_within_sequence(reader) || byte_follows(fd, escape_timeout_ms)) {
            byte = read_terminal_byte(fd, false);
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

} // namespace

int read_console_key(const console_streams &streams)
{
    // The controlling terminal itself, never standard input; with no terminal
    // (a pipe, cron, CI) there is nothing to wait for.
    int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    int code = -1;
    raw_mode_request request = {fd, {}, {}, nullptr, nullptr, false};
    if (tcgetattr(fd, &request.saved) == 0) {
        request.mode = key_wait_mode(request.saved);
        raw_mode_session session;
        if (begin_raw_mode(session, request)) {
            code = wait_for_key(fd, erase_character(request.saved), streams.charset);
        }
        end_raw_mode(session);
    }
    close(fd);
    return code;
}
