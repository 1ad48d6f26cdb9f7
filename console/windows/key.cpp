// The console key read on Windows: one key event from the console input
// device, read with the console's input mode set to 0 for the wait.

#include "console/console.hpp"
#include "console/text/utf16.hpp"
#include "console/windows/key_event.hpp"
#include "console/windows/key_wait.hpp"

namespace {

console_key_event to_key_event(const KEY_EVENT_RECORD &key)
{
    return {key.bKeyDown != FALSE, key.wVirtualKeyCode, key.uChar.UnicodeChar,
            key.dwControlKeyState};
}

// A character beyond the Basic Multilingual Plane comes as key events of its
// two surrogate halves. The wait ended at the first; the rest of the pair,
// where it is already queued, is taken too, so that no half of a character
// is left for whoever reads the console next.
void take_rest_of_pair(HANDLE console)
{
    for (;;) {
        INPUT_RECORD record = {};
        DWORD count = 0;
        if (PeekConsoleInputW(console, &record, 1, &count) == FALSE || count != 1 ||
            record.EventType != KEY_EVENT) {
            return;
        }
        const unsigned unit = record.Event.KeyEvent.uChar.UnicodeChar;
        const bool down = record.Event.KeyEvent.bKeyDown != FALSE;
        if (!(is_low_surrogate(unit) || (is_high_surrogate(unit) && !down))) {
            return; // not this pair's: the next key, or a character of its own
        }
        ReadConsoleInputW(console, &record, 1, &count);
        if (down) {
            return; // the low half's key-down: the pair is whole
        }
    }
}

// Reads events one at a time until a key ends the wait; -1 when an event
// cannot be read.
int wait_for_key(HANDLE console)
{
    for (;;) {
        INPUT_RECORD record = {};
        DWORD count = 0;
        if (ReadConsoleInputW(console, &record, 1, &count) == FALSE || count != 1) {
            return -1;
        }
        if (record.EventType != KEY_EVENT) {
            continue; // mouse, focus, menu and buffer-size events
        }
        key_result key = choose_console_key(to_key_event(record.Event.KeyEvent));
        if (key.status == key_status::pressed) {
            if (is_high_surrogate(record.Event.KeyEvent.uChar.UnicodeChar)) {
                take_rest_of_pair(console);
            }
            return key.code;
        }
    }
}

// What the control handler needs to put the console back.
HANDLE wait_console = INVALID_HANDLE_VALUE;
DWORD saved_mode = 0;

} // namespace

void keep_mode_for_control_handler(HANDLE console, DWORD mode)
{
    wait_console = console;
    saved_mode = mode;
}

// Ctrl+Break (which mode 0 does not make a key), closing the window, logoff
// and shutdown end the program by their default action. The mode is put
// back first, so that whatever shares the console next finds it as it was.
BOOL WINAPI restore_mode_on_control(DWORD /*event*/)
{
    SetConsoleMode(wait_console, saved_mode);
    return FALSE;
}

int read_console_key(const console_streams & /*streams*/)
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
        keep_mode_for_control_handler(console, saved);
        SetConsoleCtrlHandler(restore_mode_on_control, TRUE);
        SetConsoleMode(console, key_wait_mode);
        code = wait_for_key(console);
        SetConsoleMode(console, saved);
        SetConsoleCtrlHandler(restore_mode_on_control, FALSE);
    }
    CloseHandle(console);
    return code;
}
