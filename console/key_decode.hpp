// Deciding which key a console event or a run of terminal bytes stands for.
// Pure functions, so that both platforms' rules are tested anywhere.
#ifndef CONSOLE_KEY_DECODE_HPP
#define CONSOLE_KEY_DECODE_HPP

#include <cstddef>

enum class key_status {
    incomplete,  // more bytes may belong to this key: read on
    passed_over, // not a key that ends the wait: wait for the next one
    pressed,     // the wait ends with `code`
};

struct key_result {
    key_status status;
    int code;
};

// The bytes read so far from a terminal for one key press. `no_more` says
// that nothing followed them within the short escape timeout, so the result
// is never incomplete then.
key_result decode_terminal_bytes(const unsigned char *bytes, std::size_t length, bool no_more);

// One event of the Windows console input, in the few fields the choice needs.
struct console_key_event {
    bool key_down;
    unsigned virtual_key;
    unsigned char character; // the event's character in the input code page, 0 for none
    unsigned long control_state;
};

// Which Windows console key events end the wait, and with what code. Never
// incomplete: every event is whole.
key_result choose_console_key(const console_key_event &event);

#endif
