// The problem assignment: which problems a surname gets, and the report that
// lists them.
#ifndef ASSIGNMENT_REPORT_HPP
#define ASSIGNMENT_REPORT_HPP

#include "console/text/text_sink.hpp"

#include <cstdint>

// The sum of the word's byte values, each counted as 0 to 255, up to its NUL.
std::int32_t name_code_sum(const char *word);

// The first problem of a section: the sum's remainder, with the remainders
// above the threshold folded back to the start of the section.
std::int32_t first_problem_number(std::int32_t sum, std::int32_t modulus, std::int32_t threshold);

// The consecutive problems of one section of the book that a surname gets.
struct section_problems {
    int section; // the book's section: 1, 2 or 4
    std::int32_t first;
    std::int32_t last;
};

// What a surname gets: sections 1, 2 and 4, in the report's order.
struct assignment {
    section_problems sections[3];
};

// The problems of each section for the word.
assignment assignment_for(const char *word);

// Writes the three sections of the report for the word to `out`, its labels
// in code page 866, as the message writer gives them.
void write_assignment_report(const char *word, text_sink out);

#endif
