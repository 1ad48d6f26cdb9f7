#include "console/posix/character_width.hpp"

#include "console/posix/character_width_table.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

template <std::size_t count>
bool is_in(char32_t c, const code_range (&ranges)[count])
{
    // The ranges are sorted and apart: the first that ends at or after `c`.
    const code_range *r = std::lower_bound(
        std::begin(ranges), std::end(ranges), c,
        [](const code_range &range, char32_t point) { return range.last < point; });
    return r != std::end(ranges) && r->first <= c;
}

} // namespace

int character_columns(char32_t c)
{
    if (is_in(c, zero_width)) {
        return 0;
    }
    return is_in(c, wide) ? 2 : 1;
}
