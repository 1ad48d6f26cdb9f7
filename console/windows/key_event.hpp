// Which Windows console key events end the wait. A pure function of the
// event, so that the rules are tested on any platform.
#ifndef CONSOLE_WINDOWS_KEY_EVENT_HPP
#define CONSOLE_WINDOWS_KEY_EVENT_HPP

#include "console/key_result.hpp"

// One event of the Windows console input, in the few fields the choice needs.
struct console_key_event {
    bool key_down;
    unsigned virtual_key;
    unsigned character; // the event's UTF-16 unit, 0 for none
    unsigned long control_state;
};

// The code that the event ends the wait with, or that it is passed over.
// Never incomplete: every event is whole.
key_result choose_console_key(const console_key_event &event);

#endif
