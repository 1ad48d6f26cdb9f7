#include "assignment/report.hpp"

#include "console/console.hpp"

#include <cstring>
#include <iostream>

std::int32_t name_code_sum(const char *word)
{
    // Bytes above 0x7F count as 128 to 255, so no surname gives a negative
    // sum and no problem number is negative. A surname holds at most 51
    // bytes, far below what could overflow the sum.
    std::int32_t sum = 0;
    for (std::size_t i = 0, length = std::strlen(word); i < length; ++i) {
        sum += static_cast<unsigned char>(word[i]);
    }
    return sum;
}

std::int32_t first_problem_number(std::int32_t sum, std::int32_t modulus, std::int32_t threshold)
{
    std::int32_t remainder = sum % modulus;
    return remainder > threshold ? remainder - threshold : remainder;
}

void write_assignment_report(const char *word)
{
    struct section {
        std::int32_t modulus;
        std::int32_t threshold;
        std::int32_t last_offset; // the last problem listed is first + last_offset
        const char *label;        // Windows-1251
        const char *closing;
    };
    static const section sections[] = {
        // "\n  Вам необходимо решить: \n из 1-го раздела 10 задач с номерами: "
        {87, 77, 9,
         "\n  \xC2\xE0\xEC \xED\xE5\xEE\xE1\xF5\xEE\xE4\xE8\xEC\xEE \xF0\xE5\xF8\xE8\xF2\xFC: \n"
         " \xE8\xE7 1-\xE3\xEE \xF0\xE0\xE7\xE4\xE5\xEB\xE0 10 \xE7\xE0\xE4\xE0\xF7 \xF1 "
         "\xED\xEE\xEC\xE5\xF0\xE0\xEC\xE8: ",
         ";\n"},
        // " из 2-го раздела 10 задач с номерами: "
        {127, 118, 9,
         " \xE8\xE7 2-\xE3\xEE \xF0\xE0\xE7\xE4\xE5\xEB\xE0 10 \xE7\xE0\xE4\xE0\xF7 \xF1 "
         "\xED\xEE\xEC\xE5\xF0\xE0\xEC\xE8: ",
         ";\n"},
        // " из 4-го раздела 5 задач с номерами: "
        {101, 97, 4,
         " \xE8\xE7 4-\xE3\xEE \xF0\xE0\xE7\xE4\xE5\xEB\xE0 5 \xE7\xE0\xE4\xE0\xF7 \xF1 "
         "\xED\xEE\xEC\xE5\xF0\xE0\xEC\xE8: ",
         ".\n\n"},
    };

    const std::int32_t sum = name_code_sum(word);
    for (const section &s : sections) {
        const std::int32_t first = first_problem_number(sum, s.modulus, s.threshold);
        write_console_text(s.label);
        std::cout << first << ',' << first + 1 << ",...," << first + s.last_offset << s.closing;
    }
}
