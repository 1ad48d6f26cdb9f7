// The two halves of a UTF-16 surrogate pair, which the Windows console
// hands over one unit at a time.
#ifndef CONSOLE_TEXT_UTF16_HPP
#define CONSOLE_TEXT_UTF16_HPP

inline bool is_high_surrogate(unsigned unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

inline bool is_low_surrogate(unsigned unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

#endif
