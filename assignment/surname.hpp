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

#endif
