// The message writer: the program's Windows-1251 texts, written out in code
// page 866, the form the streams carry to the console.

#include "console/console.hpp"

#include <iostream>

namespace {

// Windows-1251 to code page 866 for the 64 letters А to я; every other byte,
// Ё and ё included, passes unchanged.
char to_code_page_866(unsigned char byte)
{
    if (byte >= 0xC0 && byte <= 0xEF) {
        return static_cast<char>(byte - 0x40);
    }
    if (byte >= 0xF0) {
        return static_cast<char>(byte - 0x10);
    }
    return static_cast<char>(byte);
}

} // namespace

void write_console_text(const char *text, std::ostream &out)
{
    for (const char *p = text; *p != '\0'; ++p) {
        out << to_code_page_866(static_cast<unsigned char>(*p));
    }
}

void write_console_text(const char *text)
{
    write_console_text(text, std::cout);
}
