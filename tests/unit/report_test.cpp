#include "assignment/report.hpp"

#include "capture.hpp"
#include "console/text/stream_sink.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <tuple>

namespace {

TEST(NameCodeSum, AddsByteValuesUpToTheNul)
{
    EXPECT_EQ(name_code_sum(""), 0);
    EXPECT_EQ(name_code_sum("abc"), 294);
    EXPECT_EQ(name_code_sum("cba"), 294);
    EXPECT_EQ(name_code_sum("Tulsov"), 'T' + 'u' + 'l' + 's' + 'o' + 'v');
    EXPECT_EQ(name_code_sum("a\0bc"), 'a'); // a NUL ends the counted part
}

TEST(NameCodeSum, CountsHighBytesAsUnsigned)
{
    EXPECT_EQ(name_code_sum("\x80"), 128);
    EXPECT_EQ(name_code_sum("\xFF\xFF"), 510);
    // The longest surname of the highest bytes stays small and positive.
    EXPECT_EQ(name_code_sum(std::string(51, '\xFF').c_str()), 51 * 255);
}

struct fold_case {
    std::int32_t sum;
    std::int32_t modulus;
    std::int32_t threshold;
    std::int32_t first;
};

void PrintTo(const fold_case &c, std::ostream *os)
{
    *os << "sum " << c.sum << " modulus " << c.modulus << " threshold " << c.threshold;
}

class FirstProblemNumber : public testing::TestWithParam<fold_case> {};

TEST_P(FirstProblemNumber, FoldsRemaindersAboveTheThreshold)
{
    const fold_case &c = GetParam();
    EXPECT_EQ(first_problem_number(c.sum, c.modulus, c.threshold), c.first);
}

INSTANTIATE_TEST_SUITE_P(
    SectionEdges, FirstProblemNumber,
    testing::Values(
        // A sum of 0 lists from problem 0 in every section.
        fold_case{0, 87, 77, 0}, fold_case{0, 127, 118, 0}, fold_case{0, 101, 97, 0},
        // Section 1: at the threshold no fold, one above folds to 1, the top remainder to 9.
        fold_case{77, 87, 77, 77}, fold_case{78, 87, 77, 1}, fold_case{86, 87, 77, 9},
        fold_case{87, 87, 77, 0}, fold_case{294, 87, 77, 33},
        // Section 2.
        fold_case{118, 127, 118, 118}, fold_case{119, 127, 118, 1}, fold_case{126, 127, 118, 8},
        fold_case{127, 127, 118, 0}, fold_case{294, 127, 118, 40},
        // Section 4.
        fold_case{97, 101, 97, 97}, fold_case{98, 101, 97, 1}, fold_case{100, 101, 97, 3},
        fold_case{101, 101, 97, 0}, fold_case{294, 101, 97, 92}));

TEST(AssignmentFor, GivesEachSectionsFirstAndLastProblem)
{
    struct sections_case {
        const char *word;
        std::int32_t problems[3][2]; // first and last, sections 1, 2 and 4
    };
    // abc sums to 294; v to 118, at section 2's threshold, so that its list
    // reaches the modulus.
    const sections_case cases[] = {{"abc", {{33, 42}, {40, 49}, {92, 96}}},
                                   {"v", {{31, 40}, {118, 127}, {17, 21}}}};
    const int sections[] = {1, 2, 4};
    for (const sections_case &c : cases) {
        const assignment got = assignment_for(c.word);
        for (int i = 0; i < 3; ++i) {
            const section_problems &s = got.sections[i];
            EXPECT_EQ(std::make_tuple(s.section, s.first, s.last),
                      std::make_tuple(sections[i], c.problems[i][0], c.problems[i][1]))
                << c.word;
        }
    }
}

struct report_case {
    const char *word;
    const char *section_1;
    const char *section_2;
    const char *section_4;
};

std::string expected_report(const report_case &c)
{
    return std::string(u8"\n  Вам необходимо решить: \n из 1-го раздела 10 задач с номерами: ") +
           c.section_1 + ";\n" + u8" из 2-го раздела 10 задач с номерами: " + c.section_2 + ";\n" +
           u8" из 4-го раздела 5 задач с номерами: " + c.section_4 + ".\n\n";
}

void PrintTo(const report_case &c, std::ostream *os)
{
    *os << "word " << testing::PrintToString(c.word);
}

class AssignmentReport : public testing::TestWithParam<report_case> {};

TEST_P(AssignmentReport, WritesTheThreeSections)
{
    const report_case &c = GetParam();
    std::ostringstream out;
    write_assignment_report(c.word, stream_sink(out));
    EXPECT_EQ(cp866_letters_to_utf8(out.str()), expected_report(c));
}

INSTANTIATE_TEST_SUITE_P(
    Words, AssignmentReport,
    testing::Values(report_case{"", "0,1,...,9", "0,1,...,9", "0,1,...,4"},
                    report_case{"abc", "33,34,...,42", "40,41,...,49", "92,93,...,96"},
                    report_case{"W", "0,1,...,9", "87,88,...,96", "87,88,...,91"},
                    report_case{"M", "77,78,...,86", "77,78,...,86", "77,78,...,81"},
                    report_case{"N", "1,2,...,10", "78,79,...,87", "78,79,...,82"},
                    report_case{"v", "31,32,...,40", "118,119,...,127", "17,18,...,21"},
                    report_case{"w", "32,33,...,41", "1,2,...,10", "18,19,...,22"},
                    report_case{"b", "11,12,...,20", "98,99,...,107", "1,2,...,5"},
                    // Bytes above 0x7F count as positive codes: "Иванов" as a
                    // Windows-1251 file gives it, read under a locale that is not UTF-8.
                    report_case{"\xC8\xE2\xE0\xED\xEE\xE2", "46,47,...,55", "81,82,...,90",
                                "38,39,...,42"}));

} // namespace
