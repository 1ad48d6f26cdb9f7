// The console key read on Windows: one key event from the console input
// device, read with the console's input mode set to 0 for the wait.

#include "console/console.hpp"
#include "console/console_key_event.hpp"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

console_key_event to_key_event(const KEY_EVENT_RECORD &key)
{
    return {key.bKeyDown != FALSE, key.wVirtualKeyCode,
            static_cast<unsigned char>(key.uChar.AsciiChar), key.dwControlKeyState};
}

// Reads events one at a time until a key ends the wait; -1 when an event
// cannot be read.
int wait_for_key(HANDLE console)
{
    for (;;) {
        INPUT_RECORD record = {};
        DWORD count = 0;
        if (ReadConsoleInputA(console, &record, 1, &count) == FALSE || count != 1) {
            return -1;
        }
        if (record.EventType != KEY_EVENT) {
            continue; // mouse, focus, menu and buffer-size events
        }
        key_result key = choose_console_key(to_key_event(record.Event.KeyEvent));
        if (key.status == key_status::pressed) {
            return key.code;
        }
    }
}

} // namespace

int read_console_key()
{
    // The console itself, not standard input, which may be a file or what is
    // left of the typed line.
    HANDLE console =
        CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) {
        return -1;
    }
    int code = -1;
    DWORD saved = 0;
    if (GetConsoleMode(console, &saved) != FALSE) {
        // Mode 0: no line input, no echo, and Ctrl+C is a key, not a signal.
        SetConsoleMode(console, 0);
        code = wait_for_key(console);
        SetConsoleMode(console, saved);
    }
    CloseHandle(console);
    return code;
}
