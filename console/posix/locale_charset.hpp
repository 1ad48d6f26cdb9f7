// Which character set the locale that the environment names is in.
#ifndef CONSOLE_POSIX_LOCALE_CHARSET_HPP
#define CONSOLE_POSIX_LOCALE_CHARSET_HPP

#include "console/text/eight_bit.hpp"

// How the terminal's text is encoded, for the program's purposes.
enum class locale_text {
    code_page_866, // the program's bytes as they are: code page 866, or a set it does not know
    utf8,
    eight_bit, // one of the 8-bit Cyrillic sets: `set` says which
};

struct locale_charset {
    locale_text text;
    eight_bit_set set;
};

// Takes the values of LC_ALL, LC_CTYPE and LANG (null when unset). The first
// that is set and not empty names the locale; its character set is the part
// after the dot and before any @modifier, or the whole name when it has no
// dot (macOS sets LC_CTYPE=UTF-8). Spellings are compared as glibc compares
// them: letters and digits only, in any case, so that KOI8-R, koi8r and
// ISO8859-5 (the BSDs' spelling) are found. Decided from the name alone: the
// locale need not be installed.
locale_charset locale_character_set(const char *lc_all, const char *lc_ctype, const char *lang);

// The same for the process's own environment.
locale_charset environment_character_set();

#endif
