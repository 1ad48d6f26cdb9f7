// Standard input at a Windows console: Unicode through ReadConsoleW, so that
// a surname typed in Cyrillic counts the same at any code page.

#include "console/windows/input_text.hpp"
#include "console/windows/stream_buffers.hpp"

namespace {

// Reads what the console hands over, a line or part of one at a time, and
// yields it as code page 866. (iostreams take a new way in only as a class
// derived from std::streambuf.)
struct console_input_buffer : std::streambuf {
    explicit console_input_buffer(HANDLE input) : console(input) {}

  protected:
    int_type underflow() override;

  private:
    HANDLE console;
    console_text_state state = {};
    char decoded[2 * 128] = {}; // up to two bytes for each unit of one read
};

console_input_buffer::int_type console_input_buffer::underflow()
{
    std::size_t count = 0;
    while (count == 0 && !state.ended) {
        wchar_t units[sizeof decoded / 2];
        DWORD read = 0;
        if (ReadConsoleW(console, units, sizeof units / sizeof units[0], &read, nullptr) == FALSE ||
            read == 0) {
            count = console_text_end(state, decoded);
            break;
        }
        for (DWORD i = 0; i < read; ++i) {
            count += console_unit_to_code_page_866(units[i], state, decoded + count);
        }
    }
    if (count == 0) {
        return traits_type::eof();
    }
    setg(decoded, decoded, decoded + count);
    return traits_type::to_int_type(decoded[0]);
}

} // namespace

std::streambuf *new_console_input_buffer(HANDLE input)
{
    return new console_input_buffer(input);
}
