// Calls the program's own control handler for each control event it
// handles, with the console's input mode set as the key wait sets it, and
// checks that the handler puts the mode from before the wait back and passes
// the event on. Built for Windows, run at a console under wine; exits with 0
// when every event is handled so.

#include "console/windows/key_wait.hpp"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

struct control_event {
    DWORD event;
    const char *name;
};

const control_event handled_events[] = {{CTRL_C_EVENT, "Ctrl+C"},
                                        {CTRL_BREAK_EVENT, "Ctrl+Break"},
                                        {CTRL_CLOSE_EVENT, "close"},
                                        {CTRL_LOGOFF_EVENT, "logoff"},
                                        {CTRL_SHUTDOWN_EVENT, "shutdown"}};

DWORD console_mode(HANDLE console)
{
    DWORD mode = 0;
    GetConsoleMode(console, &mode);
    return mode;
}

// Whether the handler, called for `event` during the wait, leaves the
// console in `before` and the event to the next handler.
bool restores(HANDLE console, DWORD before, const control_event &event)
{
    SetConsoleMode(console, key_wait_mode);
    if (console_mode(console) != key_wait_mode) {
        std::printf("%s: the console did not take the wait's mode\n", event.name);
        return false;
    }
    const BOOL handled = restore_mode_on_control(event.event);
    const DWORD mode = console_mode(console);
    std::printf("%s: mode %lu after the handler, %lu before the wait; %s\n", event.name,
                static_cast<unsigned long>(mode), static_cast<unsigned long>(before),
                handled == FALSE ? "passed on" : "kept");
    return mode == before && handled == FALSE;
}

} // namespace

int main()
{
    HANDLE console =
        CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) {
        std::printf("no console\n");
        return 2;
    }
    // A line mode with echo, as a shell leaves it, whatever the console had;
    // kept as the console reports it back.
    SetConsoleMode(console, ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
    const DWORD before = console_mode(console);
    keep_mode_for_control_handler(console, before);
    const auto failures = std::count_if(
        std::begin(handled_events), std::end(handled_events),
        [&](const control_event &event) { return !restores(console, before, event); });
    CloseHandle(console);
    return failures == 0 ? 0 : 1;
}
