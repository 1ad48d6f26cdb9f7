// The yardstick for the default build's start-up: one character written with
// std::cout, so the C++ runtime and its standard streams start as they do for
// the program, and nothing else runs.
#include <iostream>

int main()
{
    std::cout << 'x';
}
