// The standard streams on Windows: at a console, Unicode both ways, so that
// the texts read right and a surname counts the same whatever the console's
// code page; redirected, the code page 866 bytes as they are, with CR LF, as
// the C runtime's text mode has them.

#include "console/console.hpp"
#include "console/windows/stream_buffers.hpp"

#include <iostream>

namespace {

// A handle that answers GetConsoleMode is a console; a file or a pipe is not.
bool is_console(HANDLE handle)
{
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetConsoleMode(handle, &mode) != FALSE;
}

} // namespace

console_streams use_console_streams()
{
    // Never deleted, like the standard streams themselves: they are flushed
    // at exit, after main has returned and our own statics are gone.
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (is_console(output)) {
        std::cout.rdbuf(new_console_output_buffer(output));
    }
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (is_console(input)) {
        std::cin.rdbuf(new_console_input_buffer(input));
    }
    return {};
}
