#include "console/console.hpp"

#include <cerrno>
#include <cstdio>
#include <iostream>

namespace {

// The index of the record in std::cin's storage for words of its own.
int input_error_index()
{
    static const int index = std::ios_base::xalloc();
    return index;
}

} // namespace

void record_input_error(int error)
{
    std::cin.iword(input_error_index()) = error;
}

int input_error()
{
    const long recorded = std::cin.iword(input_error_index());
    if (recorded != 0) {
        return static_cast<int>(recorded);
    }
    // The C library keeps the failure of its own stream, and errno its
    // reason (any reason at all, should the system have given none).
    if (std::ferror(stdin) != 0) {
        return errno != 0 ? errno : EIO;
    }
    return 0;
}
