// Intake of the surname: the first word of the input, as typed.
#ifndef ASSIGNMENT_SURNAME_HPP
#define ASSIGNMENT_SURNAME_HPP

#include <cstddef>
#include <iosfwd>

// Room for a word of 51 bytes and the terminating NUL.
const std::size_t surname_size = 52;

// Skips leading whitespace and stores the word that follows, its bytes as
// the stream gives them, cut to the buffer's room; whatever follows it stays
// unread. The word is empty when the input ends (or fails) first.
void read_surname(std::istream &in, char (&word)[surname_size]);

// The word that read_surname takes from `length` bytes of UTF-8 read through
// the UTF-8 input buffer, from the text held whole, with no stream: the text
// decoded to code page 866, the C locale's whitespace skipped, and up to 51
// bytes of the word that follows. (surname_text.cpp: the page's reading.)
void surname_from_utf8(const char *text, std::size_t length, char (&word)[surname_size]);

// Whether a byte is whitespace in the C locale, as extraction skips it.
inline bool is_c_space(char byte)
{
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

#endif
