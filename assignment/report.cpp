#include "assignment/report.hpp"

#include "console/console.hpp"

#include <cstring>
#include <iterator>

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

assignment assignment_for(const char *word)
{
    struct rule {
        int section;
        std::int32_t modulus;
        std::int32_t threshold;
        std::int32_t count; // problems listed
    };
    static const rule rules[] = {{1, 87, 77, 10}, {2, 127, 118, 10}, {4, 101, 97, 5}};
    static_assert(std::size(rules) == std::size(assignment{}.sections), "a rule for each section");

    const std::int32_t sum = name_code_sum(word);
    assignment result{};
    for (std::size_t i = 0; i < std::size(rules); ++i) {
        const rule &r = rules[i];
        const std::int32_t first = first_problem_number(sum, r.modulus, r.threshold);
        result.sections[i] = {r.section, first, first + r.count - 1};
    }
    return result;
}

void write_assignment_report(const char *word, text_sink out)
{
    struct texts {
        const char *label; // Windows-1251
        char closing[4];
    };
    // In the order of assignment_for's sections: 1, 2 and 4.
    static const texts section_texts[] = {
        // "\n  Вам необходимо решить: \n из 1-го раздела 10 задач с номерами: "
        {"\n  \xC2\xE0\xEC \xED\xE5\xEE\xE1\xF5\xEE\xE4\xE8\xEC\xEE \xF0\xE5\xF8\xE8\xF2\xFC: \n"
         " \xE8\xE7 1-\xE3\xEE \xF0\xE0\xE7\xE4\xE5\xEB\xE0 10 \xE7\xE0\xE4\xE0\xF7 \xF1 "
         "\xED\xEE\xEC\xE5\xF0\xE0\xEC\xE8: ",
         ";\n"},
        // " из 2-го раздела 10 задач с номерами: "
        {" \xE8\xE7 2-\xE3\xEE \xF0\xE0\xE7\xE4\xE5\xEB\xE0 10 \xE7\xE0\xE4\xE0\xF7 \xF1 "
         "\xED\xEE\xEC\xE5\xF0\xE0\xEC\xE8: ",
         ";\n"},
        // " из 4-го раздела 5 задач с номерами: "
        {" \xE8\xE7 4-\xE3\xEE \xF0\xE0\xE7\xE4\xE5\xEB\xE0 5 \xE7\xE0\xE4\xE0\xF7 \xF1 "
         "\xED\xEE\xEC\xE5\xF0\xE0\xEC\xE8: ",
         ".\n\n"},
    };
    static_assert(std::size(section_texts) == std::size(assignment{}.sections),
                  "texts for each section");

    const assignment problems = assignment_for(word);
    for (std::size_t i = 0; i < std::size(section_texts); ++i) {
        const section_problems &s = problems.sections[i];
        write_console_text(section_texts[i].label, out);
        // "33,34,...,42;\n", in one write: three numbers, ",...," and the
        // closing.
        char list[3 * 11 + 5 + sizeof section_texts[i].closing];
        char *end = put_decimal(s.first, list);
        *end++ = ',';
        end = put_decimal(s.first + 1, end);
        std::memcpy(end, ",...,", 5);
        end = put_decimal(s.last, end + 5);
        const std::size_t closing = std::strlen(section_texts[i].closing);
        std::memcpy(end, section_texts[i].closing, closing);
        write_bytes(out, list, static_cast<std::size_t>(end - list) + closing);
    }
}
