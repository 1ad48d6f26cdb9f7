// Whether the locale that the environment names is a UTF-8 one.
#ifndef CONSOLE_POSIX_UTF8_LOCALE_HPP
#define CONSOLE_POSIX_UTF8_LOCALE_HPP

// Takes the values of LC_ALL, LC_CTYPE and LANG (null when unset). The first
// that is set and not empty names the locale; it is UTF-8 when its character
// set, after the dot and before any @modifier, is UTF-8 in any spelling, or
// when the whole name is (macOS sets LC_CTYPE=UTF-8). Decided from the name
// alone: the locale need not be installed.
bool locale_is_utf8(const char *lc_all, const char *lc_ctype, const char *lang);

#endif
