// Standard output at a Windows console: Unicode through WriteConsoleW, so
// that the texts read right whatever the console's code page.

#include "console/text/code_page_866.hpp"
#include "console/windows/stream_buffers.hpp"

namespace {

// Collects what is written in code page 866 and hands it to the console as
// UTF-16 at each flush, or when its room is full. (iostreams take a new way
// out only as a class derived from std::streambuf.)
struct console_output_buffer : std::streambuf {
    explicit console_output_buffer(HANDLE output) : console(output)
    {
        setp(pending, pending + sizeof pending);
    }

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
    return write_to_console(console, text, length);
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

} // namespace

std::streambuf *new_console_output_buffer(HANDLE output)
{
    return new console_output_buffer(output);
}
