// Standard output at a Windows console: Unicode through WriteConsoleW, so
// that the texts read right whatever the console's code page; and its write
// error, told in the system's words.

#include "console/console.hpp"
#include "console/text/code_page_866.hpp"
#include "console/windows/stream_buffers.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <iostream>

namespace {

// Collects what is written in code page 866 and hands it to the console as
// UTF-16 at each flush, or when its room is full. (iostreams take a new way
// out only as a class derived from std::streambuf.)
struct console_output_buffer : std::streambuf {
    explicit console_output_buffer(HANDLE output) : console(output)
    {
        setp(pending, pending + sizeof pending);
    }

    DWORD failure = ERROR_SUCCESS; // the console's error at a write that failed

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool write_pending();

    HANDLE console;
    char pending[1024]; // more than a whole run writes before it waits
};

bool write_to_console(HANDLE console, const wchar_t *text, DWORD length)
{
    while (length > 0) {
        DWORD written = 0;
        if (WriteConsoleW(console, text, length, &written, nullptr) == FALSE || written == 0) {
            return false;
        }
        text += written;
        length -= written;
    }
    return true;
}

bool console_output_buffer::write_pending()
{
    // Each byte gives one UTF-16 unit (code page 866 lies in the Basic
    // Multilingual Plane), a line feed two, CR LF, as text mode writes it.
    wchar_t text[2 * sizeof pending];
    DWORD length = 0;
    for (const char *p = pbase(); p != pptr(); ++p) {
        if (*p == '\n') {
            text[length++] = L'\r';
        }
        text[length++] =
            static_cast<wchar_t>(code_page_866_character(static_cast<unsigned char>(*p)));
    }
    setp(pending, pending + sizeof pending);
    if (!write_to_console(console, text, length)) {
        failure = GetLastError();
        return false;
    }
    return true;
}

console_output_buffer::int_type console_output_buffer::overflow(int_type c)
{
    if (!write_pending()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        return sputc(traits_type::to_char_type(c));
    }
    return traits_type::not_eof(c);
}

int console_output_buffer::sync()
{
    return write_pending() ? 0 : -1;
}

// The system's message for `error` in `text`, less the line end it comes
// with, or a fixed text where there is none; returns its length.
DWORD error_message(DWORD error, wchar_t *text, DWORD room)
{
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, text, room, nullptr);
    while (length > 0 && std::iswspace(text[length - 1]) != 0) {
        --length;
    }
    if (length == 0) {
        const wchar_t fixed[] = L"the console cannot be written";
        std::wcsncpy(text, fixed, room);
        length = static_cast<DWORD>(std::wcslen(fixed));
    }
    return length;
}

// Writes a line to standard error: as Unicode to a console (the message's
// ANSI form would be Windows-1251 on a code page 866 console), otherwise in
// the OEM code page through the C runtime, which ends it with CR LF.
void write_error_line(const wchar_t *line, DWORD length)
{
    HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (errors != nullptr && errors != INVALID_HANDLE_VALUE &&
        GetConsoleMode(errors, &mode) != FALSE) {
        DWORD written = 0;
        (void)WriteConsoleW(errors, line, length, &written, nullptr);
        (void)WriteConsoleW(errors, L"\r\n", 2, &written, nullptr);
        return;
    }
    char bytes[4 * 512];
    const int size = WideCharToMultiByte(CP_OEMCP, 0, line, static_cast<int>(length), bytes,
                                         sizeof bytes, nullptr, nullptr);
    (void)std::fwrite(bytes, 1, static_cast<std::size_t>(size > 0 ? size : 0), stderr);
    (void)std::fputc('\n', stderr);
}

} // namespace

std::streambuf *new_console_output_buffer(HANDLE output)
{
    return new console_output_buffer(output);
}

void report_write_error()
{
    const auto *console = dynamic_cast<const console_output_buffer *>(std::cout.rdbuf());
    if (console == nullptr) {
        // A file or a pipe: the C runtime's own write, which sets errno.
        (void)std::fprintf(stderr, "assign: write error: %s\n", std::strerror(errno));
        return;
    }
    wchar_t line[512] = L"assign: write error: ";
    DWORD length = static_cast<DWORD>(std::wcslen(line));
    length += error_message(console->failure, line + length, sizeof line / sizeof line[0] - length);
    write_error_line(line, length);
}
