// What a platform's key rules make of its input: the key that ends the wait,
// input to pass over, or a key whose bytes are still coming.
#ifndef CONSOLE_KEY_RESULT_HPP
#define CONSOLE_KEY_RESULT_HPP

enum class key_status {
    incomplete,  // more bytes may belong to this key: read on
    passed_over, // not a key that ends the wait: wait for the next one
    pressed,     // the wait ends with `code`
};

struct key_result {
    key_status status;
    int code;
};

// A key's code is the first code of the same key on Windows; keys with an
// extended code give 224 (the grey navigation keys, F11, F12) or 0.
const int extended_grey = 224;
const int extended_plain = 0;

inline key_result key_pressed(int code)
{
    return {key_status::pressed, code};
}

inline key_result key_passed_over()
{
    return {key_status::passed_over, 0};
}

#endif
