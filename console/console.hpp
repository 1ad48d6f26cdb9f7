// The console as the program sees it: Windows-1251 messages written for a
// code-page-866 display, the standard streams shaped for the console at hand,
// and one key read straight from the console.
#ifndef CONSOLE_CONSOLE_HPP
#define CONSOLE_CONSOLE_HPP

#include <iosfwd>

// Writes a NUL-terminated Windows-1251 text to `out`, its Cyrillic letters
// translated to code page 866. Does not flush.
void write_console_text(const char *text, std::ostream &out);

// The same, to standard output: the form every message of the program takes.
void write_console_text(const char *text);

// Makes the standard streams speak the console at hand, so that the program
// itself reads and writes code page 866 everywhere: UTF-8 both ways on POSIX
// where the locale is UTF-8, Unicode at a Windows console, and otherwise the
// bytes as they are. Call it once, at start, before any input or output.
void use_console_streams();

// Waits for one key press on the console itself (never standard input),
// without echo and without Enter. Returns the key's character code (1 to
// 255), the first code of an extended key (0 or 224), or -1 at once when
// there is no console to read.
int read_console_key();

#endif
