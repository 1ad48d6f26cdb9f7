// The standard streams on a POSIX system: UTF-8 both ways where the locale
// says so, otherwise the code page 866 bytes as they are.

#include "console/console.hpp"
#include "console/posix/utf8_locale.hpp"
#include "console/text/utf8_input.hpp"
#include "console/text/utf8_output.hpp"

#include <cstdlib>
#include <iostream>

void use_console_streams()
{
    if (!locale_is_utf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"))) {
        return;
    }
    // Never deleted, like the standard streams themselves: they are flushed
    // at exit, after main has returned and our own statics are gone.
    std::cout.rdbuf(new utf8_output_buffer(std::cout.rdbuf()));
    std::cin.rdbuf(new utf8_input_buffer(std::cin.rdbuf()));
}
