// Standard output on a POSIX system: UTF-8 where the locale says so,
// otherwise the code page 866 bytes as they are.

#include "console/console.hpp"
#include "console/utf8_locale.hpp"
#include "console/utf8_output.hpp"

#include <cstdlib>
#include <iostream>

void use_console_output()
{
    if (!locale_is_utf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"))) {
        return;
    }
    // Never deleted, like std::cout itself: the standard streams are flushed
    // at exit, after main has returned and our own statics are gone.
    std::cout.rdbuf(new utf8_output_buffer(std::cout.rdbuf()));
}
