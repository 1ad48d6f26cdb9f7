#include "console/posix/utf8_locale.hpp"

#include <gtest/gtest.h>

namespace {

struct locale_case {
    const char *name;
    const char *lc_all;
    const char *lc_ctype;
    const char *lang;
    bool utf8;
};

void PrintTo(const locale_case &c, std::ostream *os)
{
    *os << c.name;
}

class Utf8Locale : public testing::TestWithParam<locale_case> {};

TEST_P(Utf8Locale, DecidedFromTheFirstVariableSet)
{
    const locale_case &c = GetParam();
    EXPECT_EQ(locale_is_utf8(c.lc_all, c.lc_ctype, c.lang), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Environment, Utf8Locale,
    testing::Values(
        // Which variable counts.
        locale_case{"nothing_set", nullptr, nullptr, nullptr, false},
        locale_case{"lang_alone", nullptr, nullptr, "ru_RU.UTF-8", true},
        locale_case{"lc_ctype_over_lang", nullptr, "C", "ru_RU.UTF-8", false},
        locale_case{"lc_all_over_both", "C", "en_US.UTF-8", "ru_RU.UTF-8", false},
        locale_case{"lc_all_utf8_over_c", "C.UTF-8", "C", "POSIX", true},
        locale_case{"empty_lc_all_is_unset", "", nullptr, "de_DE.UTF-8", true},
        locale_case{"empty_lc_ctype_is_unset", nullptr, "", "C", false},
        locale_case{"all_empty", "", "", "", false},
        // Spellings of the character set.
        locale_case{"lower_utf8", nullptr, nullptr, "C.utf8", true},
        locale_case{"mixed_case", nullptr, nullptr, "en_GB.Utf-8", true},
        locale_case{"modifier", nullptr, nullptr, "ru_UA.UTF-8@euro", true},
        locale_case{"macos_bare_name", nullptr, "UTF-8", nullptr, true},
        locale_case{"bare_lower", nullptr, "utf8", nullptr, true},
        // Not UTF-8.
        locale_case{"c", "C", nullptr, nullptr, false},
        locale_case{"posix", "POSIX", nullptr, nullptr, false},
        locale_case{"no_charset", nullptr, nullptr, "ru_RU", false},
        locale_case{"koi8_r", nullptr, nullptr, "ru_RU.KOI8-R", false},
        locale_case{"cp1251", nullptr, nullptr, "ru_RU.CP1251", false},
        locale_case{"utf16", nullptr, nullptr, "en_US.UTF-16", false},
        locale_case{"utf8_in_modifier_only", nullptr, nullptr, "ru_RU.KOI8-R@utf8", false},
        locale_case{"utf8_prefix", nullptr, nullptr, "en_US.UTF-8x", false},
        locale_case{"utf8_in_language", nullptr, nullptr, "utf8_XX.ISO-8859-1", false}),
    [](const testing::TestParamInfo<locale_case> &info) { return info.param.name; });

} // namespace
