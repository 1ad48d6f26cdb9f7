// libFuzzer target for the terminal key decoding: any bytes, read as the key
// read takes them, one at a time, with the input's end as the timeout.

#include "console/terminal_key.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    // The first byte chooses the erase character, the rest are the keys.
    const int erase = data[0] == 0 ? -1 : data[0];
    unsigned char bytes[32];
    std::size_t length = 0;
    for (std::size_t i = 1; i < size; ++i) {
        bytes[length++] = data[i];
        bool no_more = i + 1 == size || length == sizeof bytes;
        key_result key = decode_terminal_bytes(bytes, length, no_more, erase);
        check(!(no_more && key.status == key_status::incomplete));
        check(key.status != key_status::pressed || (key.code >= 0 && key.code <= 255));
        if (key.status != key_status::incomplete) {
            length = 0;
        }
    }
    return 0;
}
