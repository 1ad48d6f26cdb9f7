// The standard streams on a POSIX system: UTF-8 both ways where the locale
// says so, one of the 8-bit Cyrillic sets where it names one, otherwise the
// code page 866 bytes as they are; at a terminal, the line editor's lines.

#include "console/console.hpp"
#include "console/posix/line_input.hpp"
#include "console/posix/locale_charset.hpp"
#include "console/text/eight_bit_streams.hpp"
#include "console/text/utf8_input.hpp"
#include "console/text/utf8_output.hpp"

#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The editor echoes to the terminal it reads, so that descriptor must be
// open for writing too, as a login terminal is.
bool can_echo_to(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    return flags != -1 && (flags & O_ACCMODE) == O_RDWR;
}

bool same_file(int fd, int other)
{
    struct stat one = {};
    struct stat two = {};
    return fstat(fd, &one) == 0 && fstat(other, &two) == 0 && one.st_dev == two.st_dev &&
           one.st_ino == two.st_ino;
}

// The terminal the editor reads standard input's lines from, or -1 for
// none: standard input itself, or, where it is the controlling terminal
// opened for reading only (`< /dev/tty`), that terminal opened again for
// both. Any other read-only terminal is read in its own line mode.
int terminal_to_edit()
{
    if (isatty(STDIN_FILENO) == 0) {
        return -1;
    }
    if (can_echo_to(STDIN_FILENO)) {
        return STDIN_FILENO;
    }
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 && !same_file(STDIN_FILENO, fd)) {
        close(fd);
        return -1;
    }
    return fd; // never closed: the line may be read until the end
}

} // namespace

console_streams use_console_streams()
{
    const locale_charset charset = environment_character_set();
    // Never deleted, like the standard streams themselves: they are flushed
    // at exit, after main has returned and our own statics are gone.
    // At a terminal the line is edited (at one without cursor control, only
    // echoed and erased); what the editor gives is decoded as any other input.
    std::streambuf *input = std::cin.rdbuf();
    const line_editing editing = line_editing_for(std::getenv("TERM"));
    if (editing != line_editing::canonical) {
        if (const int terminal = terminal_to_edit(); terminal >= 0) {
            input = new terminal_line_buffer(terminal, charset, editing == line_editing::plain);
            std::cin.rdbuf(input);
        }
    }
    switch (charset.text) {
    case locale_text::utf8:
        std::cout.rdbuf(new utf8_output_buffer(std::cout.rdbuf()));
        std::cin.rdbuf(new utf8_input_buffer(input));
        break;
    case locale_text::eight_bit:
        std::cout.rdbuf(new eight_bit_output_buffer(std::cout.rdbuf(), charset.set));
        std::cin.rdbuf(new eight_bit_input_buffer(input, charset.set));
        break;
    case locale_text::code_page_866:
        break;
    }
    return {charset};
}
