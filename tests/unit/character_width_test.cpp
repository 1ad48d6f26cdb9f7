// The width table against the Unicode data it was made from, for every code
// point, and against the C library's wcwidth() where the two can be held
// side by side.

#include "console/posix/character_width.hpp"
#include "console/posix/character_width_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include <wchar.h>

namespace {

const char32_t last_code_point = 0x10FFFF;

std::string data_file(const char *name)
{
    return std::string(UNICODE_DATA) + "/" + name;
}

// Every code point's general category, by UnicodeData.txt, whose ranges
// are a <..., First> line and a <..., Last> line.
std::vector<std::string> general_categories()
{
    std::vector<std::string> categories(last_code_point + 1, "Cn");
    std::ifstream data(data_file("UnicodeData.txt"));
    std::string line;
    char32_t first = 0;
    while (std::getline(data, line)) {
        std::istringstream fields(line);
        std::string point;
        std::string name;
        std::string category;
        std::getline(fields, point, ';');
        std::getline(fields, name, ';');
        std::getline(fields, category, ';');
        const auto code = static_cast<char32_t>(std::stoul(point, nullptr, 16));
        const bool opens = name.find(", First>") != std::string::npos;
        const bool closes = name.find(", Last>") != std::string::npos;
        for (char32_t c = closes ? first : code; c <= code; ++c) {
            categories[c] = category;
        }
        first = opens ? code : 0;
    }
    return categories;
}

struct east_asian_width {
    std::string version;
    std::vector<std::string> width; // "" where the file is silent
};

east_asian_width east_asian_widths()
{
    east_asian_width read = {"", std::vector<std::string>(last_code_point + 1)};
    std::ifstream data(data_file("EastAsianWidth.txt"));
    const std::regex entry(R"(^([0-9A-F]+)(?:\.\.([0-9A-F]+))?;(\w+))");
    const std::regex version(R"(^# EastAsianWidth-([0-9.]+)\.txt)");
    std::string line;
    std::smatch match;
    while (std::getline(data, line)) {
        if (std::regex_search(line, match, version)) {
            read.version = match[1];
        } else if (std::regex_search(line, match, entry)) {
            const auto first = static_cast<char32_t>(std::stoul(match[1], nullptr, 16));
            const auto last =
                match[2].matched ? static_cast<char32_t>(std::stoul(match[2], nullptr, 16)) : first;
            for (char32_t c = first; c <= last; ++c) {
                read.width[c] = match[3];
            }
        }
    }
    return read;
}

// The blocks whose unassigned code points EastAsianWidth.txt says are W.
bool wide_by_default(char32_t c)
{
    const code_range blocks[] = {{0x3400, 0x4DBF},
                                 {0x4E00, 0x9FFF},
                                 {0xF900, 0xFAFF},
                                 {0x20000, 0x2FFFD},
                                 {0x30000, 0x3FFFD}};
    return std::any_of(std::begin(blocks), std::end(blocks), [c](const code_range &block) {
        return c >= block.first && c <= block.last;
    });
}

// The width the data gives: none for the marks and format characters,
// two for W and F, one for the rest.
std::vector<int> widths_by_the_data()
{
    const std::vector<std::string> categories = general_categories();
    const east_asian_width east_asian = east_asian_widths();
    std::vector<int> widths(last_code_point + 1, 1);
    for (char32_t c = 0; c <= last_code_point; ++c) {
        const std::string &category = categories[c];
        const std::string &width = east_asian.width[c];
        if (category == "Mn" || category == "Me" || category == "Cf") {
            widths[c] = 0;
        } else if (width == "W" || width == "F" || (width.empty() && wide_by_default(c))) {
            widths[c] = 2;
        }
    }
    return widths;
}

TEST(CharacterWidth, TheTableIsOfTheUnicodeInstalled)
{
    EXPECT_EQ(east_asian_widths().version, unicode_version)
        << "run console/posix/widths.py for the Unicode installed";
}

TEST(CharacterWidth, EveryCodePointAsTheDataHasIt)
{
    const std::vector<int> widths = widths_by_the_data();
    int wrong = 0;
    for (char32_t c = 0; c <= last_code_point; ++c) {
        if (character_columns(c) != widths[c] && ++wrong <= 20) {
            ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned long>(c) << ": "
                          << character_columns(c) << " columns, the data " << widths[c];
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(CharacterWidth, TheCharactersOnceMissed)
{
    // The faults that were met: emoji and Tangut drawn in one column, marks
    // and joiners in one, and the Cyrillic ones.
    struct width_case {
        char32_t character;
        int columns;
    };
    const width_case cases[] = {
        {U'ж', 1},      {U'a', 1},      {U'漢', 2},         {U'\u2705', 2},     {U'\u26A1', 2},
        {U'\u2B50', 2}, {U'\u23F0', 2}, {U'\U00017000', 2}, {U'\u30A2', 2},     {U'\U0001F600', 2},
        {U'\u0301', 0}, {U'\u0300', 0}, {U'\u02FF', 1},     {U'\u0483', 0},     {U'\u200B', 0},
        {U'\u2060', 0}, {U'\u093C', 0}, {U'\uFE0F', 0},     {U'\U000E0001', 0}, {U'\u302A', 0},
    };
    for (const width_case &c : cases) {
        EXPECT_EQ(character_columns(c.character), c.columns)
            << std::hex << "U+" << static_cast<unsigned long>(c.character);
    }
}

#ifdef __GLIBC__
// Where glibc's wcwidth() under C.UTF-8 differs, and why: glibc makes its
// table from the same files with rules of its own.
const char *why_glibc_differs(char32_t c, const std::string &category, int glibc, int ours)
{
    if (category == "Cf" && glibc == 1 && ours == 0) {
        return "Cf that glibc shows: the soft hyphen and the prepended number signs "
               "(U+0600, U+06DD, U+110BD)";
    }
    if (((c >= 0x1160 && c <= 0x11FF) || (c >= 0xD7B0 && c <= 0xD7FF)) && glibc == 0) {
        return "Hangul Jamo vowels and final consonants: glibc joins them to the syllable, "
               "EastAsianWidth has them N";
    }
    if (((c >= 0x3248 && c <= 0x324F) || (c >= 0x4DC0 && c <= 0x4DFF)) && glibc == 2) {
        return "circled numbers on black squares (A) and Yijing hexagrams (N): wide in glibc "
               "by its own list";
    }
    return nullptr;
}

TEST(CharacterWidth, AgainstGlibcWhereItKnowsTheCodePoint)
{
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    const std::vector<std::string> categories = general_categories();
    std::map<std::string, int> differences;
    int compared = 0;
    // From U+00A0: below it are the controls, which the editor shows itself.
    for (char32_t c = 0xA0; c <= last_code_point; ++c) {
        const int glibc = wcwidth(static_cast<wchar_t>(c));
        if (glibc < 0 || (c >= 0xD800 && c <= 0xDFFF)) {
            continue; // a code point glibc's Unicode does not have
        }
        ++compared;
        const int ours = character_columns(c);
        if (glibc == ours) {
            continue;
        }
        const char *why = why_glibc_differs(c, categories[c], glibc, ours);
        if (why == nullptr) {
            ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned long>(c) << ": " << ours
                          << " columns, glibc " << glibc;
        } else {
            ++differences[why];
        }
    }
    EXPECT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    EXPECT_GT(compared, 100000);
    for (const auto &difference : differences) {
        std::cout << difference.second << " differ: " << difference.first << '\n';
    }
}
#endif

} // namespace
