// Code page 866, the OEM code page of a Russian Windows console, against
// Unicode. One table serves both directions, so that what the program writes
// and what it reads of a key cannot disagree.
#ifndef CONSOLE_TEXT_CODE_PAGE_866_HPP
#define CONSOLE_TEXT_CODE_PAGE_866_HPP

// The Unicode character that a byte stands for in code page 866; the lower
// half is ASCII. Every one of them is in the Basic Multilingual Plane.
char32_t code_page_866_character(unsigned char byte);

// A Unicode character's byte in code page 866, or -1 where it has none.
int code_page_866_byte(char32_t character);

// The same, with '?' where code page 866 has no byte for the character, as
// Windows substitutes when it converts text to the code page.
unsigned char code_page_866_byte_or_substitute(char32_t character);

#endif
