// What a platform's key rules make of its input: the key that ends the wait,
// input to pass over, a reply to skip, or a key whose bytes are still coming.
#ifndef CONSOLE_KEY_RESULT_HPP
#define CONSOLE_KEY_RESULT_HPP

#include <cstddef>

enum class key_status {
    incomplete,     // more bytes may belong to this key: read on
    passed_over,    // not a key that ends the wait: wait for the next one
    pressed,        // the wait ends with `code`
    skipping_reply, // a terminal's reply has begun: pass over its bytes to its `end`
};

// Where a reply being skipped ends: at a control sequence's final byte, or
// at a string's terminator (BEL, or ESC \).
enum class reply_end { final_byte, string_terminator };

// The brackets a terminal puts around pasted text, when asked to.
enum class paste_mark { none, begins, ends };

struct key_result {
    key_status status;
    int code;
    // Of the bytes given, how many belong to this key or reply; any after
    // them were read only to learn that it had ended.
    std::size_t used;
    reply_end end;
    // Which key it is, where the code alone does not say: the second code of
    // an extended key as Windows gives it (75 left, 77 right, 71 Home, 79
    // End, 82 Insert, 83 Delete, 115 and 116 Ctrl with left and right, ...),
    // or 0. Not part of the key wait's code.
    int second;
    paste_mark paste; // on passed-over input: a paste's bracket
};

// A key's code is the first code of the same key on Windows; keys with an
// extended code give 224 (the grey navigation keys, F11, F12) or 0.
const int extended_grey = 224;
const int extended_plain = 0;

inline key_result key_pressed(int code, int second = 0)
{
    return {key_status::pressed, code, 0, reply_end::final_byte, second, paste_mark::none};
}

inline key_result key_passed_over(paste_mark paste = paste_mark::none)
{
    return {key_status::passed_over, 0, 0, reply_end::final_byte, 0, paste};
}

inline key_result key_incomplete()
{
    return {key_status::incomplete, 0, 0, reply_end::final_byte, 0, paste_mark::none};
}

#endif
