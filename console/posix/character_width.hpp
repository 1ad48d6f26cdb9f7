// How many columns a terminal gives a character, by Unicode's own data (the
// table that widths.py generates), as wcwidth() would with a C library of
// the same Unicode.
#ifndef CONSOLE_POSIX_CHARACTER_WIDTH_HPP
#define CONSOLE_POSIX_CHARACTER_WIDTH_HPP

struct code_range {
    char32_t first, last;
};

// The display width of a printable character: 0 (a mark or format
// character, drawn with the one before it), 1 or 2 (wide, full-width).
int character_columns(char32_t character);

#endif
