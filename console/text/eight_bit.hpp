// The 8-bit Cyrillic character sets that POSIX locales use besides code page
// 866, against Unicode. One table per set serves both directions, as for code
// page 866, so that what is written and what is read cannot disagree.
#ifndef CONSOLE_TEXT_EIGHT_BIT_HPP
#define CONSOLE_TEXT_EIGHT_BIT_HPP

enum class eight_bit_set {
    koi8_r,       // KOI8-R, the traditional one of Unix
    windows_1251, // CP1251
    iso_8859_5,
};

// The Unicode character that a byte stands for in the set; the lower half is
// ASCII. Every one of them is in the Basic Multilingual Plane; U+FFFD, the
// replacement character, for a byte that the set leaves unassigned.
char32_t eight_bit_character(eight_bit_set set, unsigned char byte);

// A Unicode character's byte in the set, or -1 where it has none.
int eight_bit_byte(eight_bit_set set, char32_t character);

#endif
