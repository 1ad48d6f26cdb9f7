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

// How long the rest of a UTF-8 character may lag behind its first byte. A
// slow link (ssh, a serial line) may part a character's bytes; a second key
// always begins with a byte that cannot continue it, so waiting costs
// nothing but the wait.
const int character_timeout_ms = 1000;

// Whether the bytes held end in a UTF-8 character's first bytes, its rest
// still to come (only where the reader is given UTF-8 as the terminal sent
// it).
bool within_character(const terminal_key_reader &reader)
{
    if (reader.skipping) {
        return false;
    }
    std::size_t start = reader.length;
    std::size_t continuations = 0;
    while (start > reader.decided && continuations < 3 && (reader.held[start - 1] & 0xC0) == 0x80) {
        --start;
        ++continuations;
    }
    if (start == reader.decided) {
        return false;
    }
    const unsigned char lead = reader.held[start - 1];
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return lead >= 0xC2 && lead <= 0xF4 && continuations + 1 < length;
}

// How long the next byte may take: forever between keys, the escape
// timeout within a key's sequence or a reply, longer within a character.
int timeout_for(const terminal_key_reader &reader, const locale_charset &charset)
{
    if (!is_within_sequence(reader)) {
        return -1;
    }
    return charset.text != locale_text::eight_bit && within_character(reader) ? character_timeout_ms
                                                                              : escape_timeout_ms;
}

// Reads until a key ends the wait: the whole of its escape sequence or
// multi-byte character, so that none of it is left for the next program,
// and no byte of a key typed after it unless one had to be read to see
// where the first one ended. Replies are passed over, however long. A stop
// or continue on the way changes nothing on the screen.
int wait_for_key(raw_mode_session &session, int erase, const locale_charset &charset)
{
    terminal_key_reader reader = {};
    for (;;) {
        const int byte = read_terminal(session, timeout_for(reader, charset));
        if (byte == input_ended) {
            return -1; // the terminal is gone
        }
        if (byte == terminal_resumed || byte == terminal_resized) {
            continue;
        }
        key_result key = take_byte(reader, byte, erase, charset); // no_byte: none in time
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
            code = wait_for_key(session, erase_character(request.saved), streams.charset);
        }
        end_raw_mode(session);
    }
    close(fd);
    return code;
}
