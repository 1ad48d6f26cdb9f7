#include "console/posix/utf8_locale.hpp"

#include <cstring>

namespace {

char ascii_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the first `length` characters of `text` are `lower` in any case.
bool equals_ignoring_case(const char *text, std::size_t length, const char *lower)
{
    if (length != std::strlen(lower)) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (ascii_lower(text[i]) != lower[i]) {
            return false;
        }
    }
    return true;
}

bool is_set(const char *value)
{
    return value != nullptr && *value != '\0';
}

} // namespace

bool locale_is_utf8(const char *lc_all, const char *lc_ctype, const char *lang)
{
    const char *name = is_set(lc_all) ? lc_all : is_set(lc_ctype) ? lc_ctype : lang;
    if (!is_set(name)) {
        return false;
    }
    const char *dot = std::strchr(name, '.');
    const char *charset = dot != nullptr ? dot + 1 : name;
    std::size_t length = std::strcspn(charset, "@");
    return equals_ignoring_case(charset, length, "utf-8") ||
           equals_ignoring_case(charset, length, "utf8");
}
