#include "console/text/utf8_input.hpp"

#include "console/text/code_page_866.hpp"
#include "console/text/utf8.hpp"

#include <cstring>

utf8_input_buffer::int_type utf8_input_buffer::underflow()
{
    unsigned char bytes[4];
    std::size_t length = 0;
    utf8_character read = {utf8_status::incomplete, 0, 0};
    while (read.status == utf8_status::incomplete) {
        // The lead is taken at once; each byte after it only once it is
        // known to belong to the character.
        int_type byte = length == 0 ? next->sbumpc() : next->sgetc();
        if (traits_type::eq_int_type(byte, traits_type::eof())) {
            break;
        }
        bytes[length++] = static_cast<unsigned char>(byte);
        read = decode_utf8(bytes, length);
        if (length > 1 && read.status != utf8_status::ill_formed) {
            next->sbumpc();
        }
    }
    if (length == 0) {
        return traits_type::eof();
    }
    if (read.status == utf8_status::well_formed) {
        decoded[0] = static_cast<char>(code_page_866_byte_or_substitute(read.code_point));
        setg(decoded, decoded, decoded + 1);
    } else {
        // Ill-formed, or cut short by the end of input: each byte taken
        // counts as itself (none of them can lead a character again).
        std::size_t taken = read.status == utf8_status::ill_formed ? read.length : length;
        std::memcpy(decoded, bytes, taken);
        setg(decoded, decoded, decoded + taken);
    }
    return traits_type::to_int_type(decoded[0]);
}
