// The problem assignment report: which problems a surname gets, and the text
// that lists them.
#ifndef ASSIGNMENT_REPORT_HPP
#define ASSIGNMENT_REPORT_HPP

#include <cstdint>

// The sum of the word's byte values, each counted as 0 to 255, up to its NUL.
std::int32_t name_code_sum(const char *word);

// The first problem of a section: the sum's remainder, with the remainders
// above the threshold folded back to the start of the section.
std::int32_t first_problem_number(std::int32_t sum, std::int32_t modulus, std::int32_t threshold);

// Writes the three sections of the report for the word to standard output.
void write_assignment_report(const char *word);

#endif
