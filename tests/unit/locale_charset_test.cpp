#include "console/posix/locale_charset.hpp"

#include <gtest/gtest.h>

namespace {

const locale_charset cp866 = {locale_text::code_page_866, eight_bit_set::koi8_r};
const locale_charset utf8 = {locale_text::utf8, eight_bit_set::koi8_r};
const locale_charset koi8_r = {locale_text::eight_bit, eight_bit_set::koi8_r};
const locale_charset windows_1251 = {locale_text::eight_bit, eight_bit_set::windows_1251};
const locale_charset iso_8859_5 = {locale_text::eight_bit, eight_bit_set::iso_8859_5};

struct locale_case {
    const char *name;
    const char *lc_all;
    const char *lc_ctype;
    const char *lang;
    locale_charset charset;
};

void PrintTo(const locale_case &c, std::ostream *os)
{
    *os << c.name;
}

class LocaleCharset : public testing::TestWithParam<locale_case> {};

TEST_P(LocaleCharset, DecidedFromTheFirstVariableSet)
{
    const locale_case &c = GetParam();
    locale_charset charset = locale_character_set(c.lc_all, c.lc_ctype, c.lang);
    EXPECT_EQ(charset.text, c.charset.text);
    if (c.charset.text == locale_text::eight_bit) {
        EXPECT_EQ(charset.set, c.charset.set);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Environment, LocaleCharset,
    testing::Values(
        // Which variable counts.
        locale_case{"nothing_set", nullptr, nullptr, nullptr, cp866},
        locale_case{"lang_alone", nullptr, nullptr, "ru_RU.UTF-8", utf8},
        locale_case{"lc_ctype_over_lang", nullptr, "C", "ru_RU.UTF-8", cp866},
        locale_case{"lc_all_over_both", "C", "en_US.UTF-8", "ru_RU.UTF-8", cp866},
        locale_case{"lc_all_utf8_over_c", "C.UTF-8", "C", "POSIX", utf8},
        locale_case{"empty_lc_all_is_unset", "", nullptr, "de_DE.UTF-8", utf8},
        locale_case{"empty_lc_ctype_is_unset", nullptr, "", "C", cp866},
        locale_case{"all_empty", "", "", "", cp866},
        locale_case{"koi8_r_over_utf8", "ru_RU.KOI8-R", "ru_RU.UTF-8", nullptr, koi8_r},
        locale_case{"lc_ctype_cp1251", nullptr, "ru_RU.CP1251", "ru_RU.KOI8-R", windows_1251},
        // Spellings of UTF-8.
        locale_case{"lower_utf8", nullptr, nullptr, "C.utf8", utf8},
        locale_case{"mixed_case", nullptr, nullptr, "en_GB.Utf-8", utf8},
        locale_case{"modifier", nullptr, nullptr, "ru_UA.UTF-8@euro", utf8},
        locale_case{"macos_bare_name", nullptr, "UTF-8", nullptr, utf8},
        locale_case{"bare_lower", nullptr, "utf8", nullptr, utf8},
        // Spellings of the 8-bit sets, glibc's and the BSDs'.
        locale_case{"koi8_r", nullptr, nullptr, "ru_RU.KOI8-R", koi8_r},
        locale_case{"koi8r_normalised", nullptr, nullptr, "ru_RU.koi8r", koi8_r},
        locale_case{"koi8_r_modifier", nullptr, nullptr, "ru_RU.KOI8-R@traditional", koi8_r},
        locale_case{"cp1251", nullptr, nullptr, "ru_RU.CP1251", windows_1251},
        locale_case{"windows_1251", nullptr, nullptr, "be_BY.Windows-1251", windows_1251},
        locale_case{"iso_8859_5", nullptr, nullptr, "ru_RU.ISO-8859-5", iso_8859_5},
        locale_case{"iso8859_5_bsd", nullptr, nullptr, "ru_RU.ISO8859-5", iso_8859_5},
        locale_case{"iso88595_normalised", nullptr, nullptr, "sr_RS.iso88595", iso_8859_5},
        // The program's own bytes, or a set it does not know.
        locale_case{"c", "C", nullptr, nullptr, cp866},
        locale_case{"posix", "POSIX", nullptr, nullptr, cp866},
        locale_case{"no_charset", nullptr, nullptr, "ru_RU", cp866},
        locale_case{"cp866", nullptr, nullptr, "ru_RU.CP866", cp866},
        locale_case{"ibm866", nullptr, nullptr, "ru_RU.IBM866", cp866},
        locale_case{"koi8_u", nullptr, nullptr, "uk_UA.KOI8-U", cp866},
        locale_case{"cp1252", nullptr, nullptr, "en_US.CP1252", cp866},
        locale_case{"iso_8859_15", nullptr, nullptr, "ru_RU.ISO-8859-15", cp866},
        locale_case{"utf16", nullptr, nullptr, "en_US.UTF-16", cp866},
        locale_case{"utf8_in_modifier_only", nullptr, nullptr, "ru_RU.KOI8-U@utf8", cp866},
        locale_case{"koi8_r_in_modifier_only", nullptr, nullptr, "ru_RU.UTF-16@koi8r", cp866},
        locale_case{"utf8_prefix", nullptr, nullptr, "en_US.UTF-8x", cp866},
        locale_case{"koi8_r_prefix", nullptr, nullptr, "ru_RU.KOI8-RU", cp866},
        locale_case{"utf8_in_language", nullptr, nullptr, "utf8_XX.ISO-8859-1", cp866}),
    [](const testing::TestParamInfo<locale_case> &info) { return info.param.name; });

} // namespace
