#include "assignment/surname.hpp"
#include "console/text/utf8_text.hpp"

void surname_from_utf8(const char *text, std::size_t length, char (&word)[surname_size])
{
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text);
    std::size_t stored = 0;
    for (std::size_t at = 0; at < length && stored < surname_size - 1;) {
        const utf8_step step = read_utf8_step(bytes + at, length - at);
        const char *counted =
            step.character ? reinterpret_cast<const char *>(&step.byte) : text + at;
        const std::size_t count = step.character ? 1 : step.taken;
        at += step.taken;
        // The bytes of one step, each as extraction meets it: whitespace ends
        // the word, or is skipped before it.
        for (std::size_t i = 0; i < count && stored < surname_size - 1; ++i) {
            if (!is_c_space(counted[i])) {
                word[stored++] = counted[i];
            } else if (stored != 0) {
                word[stored] = '\0';
                return;
            }
        }
    }
    word[stored] = '\0';
}
