// Test helper: a key result as text, so that a failed expectation reads as
// what the key did.
#ifndef TESTS_KEY_TEXT_HPP
#define TESTS_KEY_TEXT_HPP

#include "console/key_result.hpp"

#include <string>

inline std::string describe(key_result key)
{
    switch (key.status) {
    case key_status::incomplete:
        return "incomplete";
    case key_status::passed_over:
        return "passed over";
    case key_status::pressed:
        return "pressed " + std::to_string(key.code);
    case key_status::skipping_reply:
        return key.end == reply_end::string_terminator ? "skipping a string"
                                                       : "skipping a sequence";
    }
    return "?";
}

inline std::string pressed(int code)
{
    return "pressed " + std::to_string(code);
}

#endif
