// Prints the input mode of the console it runs at, or nothing when it has
// none: built for Windows, so that the tests can see the mode that the
// program leaves behind.

#include <cstdio>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

int main()
{
    HANDLE console =
        CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || GetConsoleMode(console, &mode) == FALSE) {
        return 1;
    }
    std::printf("%lu\n", static_cast<unsigned long>(mode));
    return 0;
}
