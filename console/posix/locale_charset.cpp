/*
 * Picks one locale name by precedence, cuts out its character set part as a pointer and length
 * without copying, and looks that span up in a table of normalized spellings. A name that matches
 * no row leaves the program's bytes unconverted.
 */
#include "console/posix/locale_charset.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

bool is_set(const char *value)
{
    return value != nullptr && *value != '\0';
}

char normal_form(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_letter_or_digit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether the first `length` characters of `name`, their punctuation left
// out and their letters in lower case, spell `normal`.
bool spells(const char *name, std::size_t length, const char *normal)
{
    // Counts the characters of `normal` matched so far: for KOI8-R the hyphen is skipped and the
    // count ends at 5, the end of koi8r.
    std::size_t matched = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (!is_letter_or_digit(name[i])) {
            continue;
        }
        if (normal[matched] == '\0' || normal_form(name[i]) != normal[matched]) {
            return false;
        }
        ++matched;
    }
    // A name that stops early is refused: UTF alone leaves the 8 unmatched.
    return normal[matched] == '\0';
}

// `normal` must hold only lower-case letters and digits, or nothing can match it.
struct known_set {
    const char *normal;
    locale_charset charset;
};

// CP866 and IBM866 are absent: the program's bytes are already theirs.
const known_set known_sets[] = {
    {"utf8", {locale_text::utf8, eight_bit_set::koi8_r}},
    {"koi8r", {locale_text::eight_bit, eight_bit_set::koi8_r}},
    {"cp1251", {locale_text::eight_bit, eight_bit_set::windows_1251}},
    {"windows1251", {locale_text::eight_bit, eight_bit_set::windows_1251}},
    {"iso88595", {locale_text::eight_bit, eight_bit_set::iso_8859_5}},
};

} // namespace

locale_charset locale_character_set(const char *lc_all, const char *lc_ctype, const char *lang)
{
    const locale_charset bytes_as_they_are = {locale_text::code_page_866, eight_bit_set::koi8_r};
    const char *name = is_set(lc_all) ? lc_all : is_set(lc_ctype) ? lc_ctype : lang;
    // Catches a null or empty `lang`, which the choice above does not test.
    if (!is_set(name)) {
        return bytes_as_they_are;
    }
    const char *dot = std::strchr(name, '.');
    const char *charset = dot != nullptr ? dot + 1 : name;
    // For ru_RU.KOI8-R@x the length is 6, so the modifier is not compared.
    std::size_t length = std::strcspn(charset, "@");
    const known_set *end = std::end(known_sets);
    const known_set *known = std::find_if(std::begin(known_sets), end, [&](const known_set &set) {
        return spells(charset, length, set.normal);
    });
    return known != end ? known->charset : bytes_as_they_are;
}

locale_charset environment_character_set()
{
    // The result keeps no pointer into the environment's strings.
    return locale_character_set(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                std::getenv("LANG"));
}
