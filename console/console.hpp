// The console as the program sees it: Windows-1251 messages written for a
// code-page-866 display, standard output shaped for the console at hand, and
// one key read straight from the console.
#ifndef CONSOLE_CONSOLE_HPP
#define CONSOLE_CONSOLE_HPP

// Writes a NUL-terminated Windows-1251 text to standard output, its Cyrillic
// letters translated to code page 866. Does not flush.
void write_console_text(const char *text);

// Makes standard output reach the console at hand in the form it displays:
// UTF-8 on POSIX where the locale is UTF-8, Unicode on a Windows console,
// and otherwise the code page 866 bytes as they are. Call it once, at start,
// before any output.
void use_console_output();

// Waits for one key press on the console itself (never standard input),
// without echo and without Enter. Returns the key's character code (1 to
// 255), the first code of an extended key (0 or 224), or -1 at once when
// there is no console to read.
int read_console_key();

#endif
