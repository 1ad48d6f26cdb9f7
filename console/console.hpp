// The console as the program sees it: Windows-1251 messages written for a
// code-page-866 display, and one key read straight from the console.
#ifndef CONSOLE_CONSOLE_HPP
#define CONSOLE_CONSOLE_HPP

// Writes a NUL-terminated Windows-1251 text to standard output, its Cyrillic
// letters translated to code page 866. Does not flush.
void write_console_text(const char *text);

// Waits for one key press on the console itself (never standard input),
// without echo and without Enter. Returns the key's character code (1 to
// 255), the first code of an extended key (0 or 224), or -1 at once when
// there is no console to read.
int read_console_key();

#endif
