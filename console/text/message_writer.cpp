// The message writer: the program's Windows-1251 texts, written out in code
// page 866, the form the streams carry to the console.

#include "console/console.hpp"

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

void write_console_text(const char *text, text_sink out)
{
    // Translated into a buffer that holds any of the program's texts, so
    // that each goes out in one write; a longer one goes in pieces.
    char translated[256];
    std::size_t length = 0;
    for (const char *p = text; *p != '\0'; ++p) {
        if (length == sizeof translated) {
            write_bytes(out, translated, length);
            length = 0;
        }
        translated[length++] = to_code_page_866(static_cast<unsigned char>(*p));
    }
    if (length != 0) {
        write_bytes(out, translated, length);
    }
}
