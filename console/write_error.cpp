// The write error where the C library writes standard output: its errno.

#include "console/console.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

void report_write_error()
{
    (void)std::fprintf(stderr, "assign: write error: %s\n", std::strerror(errno));
}
