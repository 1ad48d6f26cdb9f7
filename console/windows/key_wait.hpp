// The console's input mode for the key wait, and the control handler that
// puts the mode from before it back when a control event ends the program
// during the wait.
#ifndef CONSOLE_WINDOWS_KEY_WAIT_HPP
#define CONSOLE_WINDOWS_KEY_WAIT_HPP

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// No line input, no echo, and Ctrl+C is a key, not a signal.
const DWORD key_wait_mode = 0;

// Keeps the console input and its mode from before the wait for the
// handler. Call it before the handler is added; while the handler may run,
// leave what it keeps alone.
void keep_mode_for_control_handler(HANDLE console, DWORD mode);

// The control handler: puts the kept mode back, then passes the event on to
// the next handler, in the end the default one, which ends the program.
BOOL WINAPI restore_mode_on_control(DWORD event);

#endif
