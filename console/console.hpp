// The console as the program sees it: Windows-1251 messages written for a
// code-page-866 display, the standard streams shaped for the console at hand,
// standard input's read error told apart from its end, standard output's
// write error in the system's words, and one key read straight from the
// console.
#ifndef CONSOLE_CONSOLE_HPP
#define CONSOLE_CONSOLE_HPP

#include "console/posix/locale_charset.hpp"
#include "console/text/text_sink.hpp"

// Writes a NUL-terminated Windows-1251 text to `out`, its Cyrillic letters
// translated to code page 866: a text of up to 256 bytes with one write.
// Does not flush.
void write_console_text(const char *text, text_sink out);

// What the standard streams were made to speak, decided once at start and
// handed on to the key read, so that the word and the key are read alike:
// on POSIX the locale's character set (a Windows console says its own).
struct console_streams {
    locale_charset charset;
};

// Makes the standard streams speak the console at hand, so that the program
// itself reads and writes code page 866 everywhere: UTF-8 both ways on POSIX
// where the locale is UTF-8, Unicode at a Windows console, and otherwise the
// bytes as they are; at a POSIX terminal the line is edited as it is typed.
// Call it once, at start, before any input or output.
console_streams use_console_streams();

// A read error of standard input, told apart from its end. Any reader of
// standard input of our own (a line editor that reads the console itself)
// ends the input at a read error as at its end, and records the system's
// error code (an errno value) with record_input_error. input_error gives the
// code recorded, or the C library's own stream's when standard input is read
// through it and failed, or 0 when standard input has not failed: ask it
// once the word is read, before another call can change errno. The record
// is kept in std::cin's own storage.
void record_input_error(int error);
int input_error();

// Says on standard error "assign: write error: <reason>", the reason in the
// system's words: errno's where the C library writes standard output, and
// at a Windows console the console's own error, written there as Unicode.
// Call it right after the flush of standard output has failed, before
// another call can change errno.
void report_write_error();

// Waits for one key press on the console itself (never standard input),
// without echo and without Enter. Returns the key's character code (1 to
// 255), the first code of an extended key (0 or 224), or -1 at once when
// there is no console to read.
int read_console_key(const console_streams &streams);

#endif
