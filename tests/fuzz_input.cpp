// libFuzzer target for the input path: arbitrary bytes through the word
// extraction and the report, checked against what must always hold.

#include "assignment/report.hpp"
#include "assignment/surname.hpp"

#include "capture.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

void check(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

bool is_space(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The word is the first run of non-whitespace bytes, cut to 51.
void check_word(const std::string &input, const char (&word)[surname_size])
{
    std::size_t start = 0;
    while (start < input.size() && is_space(input[start])) {
        ++start;
    }
    std::size_t length = 0;
    while (start + length < input.size() && length < surname_size - 1 &&
           !is_space(input[start + length])) {
        ++length;
    }
    check(std::memcmp(word, input.data() + start, length) == 0);
    check(word[length] == '\0');
}

// Reads "first,first+1,...,last" and the closing text at `at`.
void check_list(const std::string &out, std::size_t &at, long modulus, long count,
                const char *closing)
{
    char *end = nullptr;
    long first = std::strtol(out.c_str() + at, &end, 10);
    check(first >= 0 && first < modulus);
    std::ostringstream expected;
    expected << first << ',' << first + 1 << ",...," << first + count - 1 << closing;
    check(out.compare(at, expected.str().size(), expected.str()) == 0);
    at += expected.str().size();
}

// The three sections, in order, each after its label, and nothing after them.
void check_report(const std::string &out)
{
    struct section {
        const char *name; // " из 1-го" and so on, in code page 866
        long modulus;
        long count;
        const char *closing;
    };
    const section sections[] = {{" \xA8\xA7 1-\xA3\xAE", 87, 10, ";\n"},
                                {" \xA8\xA7 2-\xA3\xAE", 127, 10, ";\n"},
                                {" \xA8\xA7 4-\xA3\xAE", 101, 5, ".\n\n"}};
    const std::string label_end = "\xAD\xAE\xAC\xA5\xE0\xA0\xAC\xA8: "; // "номерами: "
    std::size_t at = 0;
    for (const section &s : sections) {
        std::size_t name = out.find(s.name, at);
        check(name != std::string::npos && (at == 0 || name == at));
        std::size_t label = out.find(label_end, name);
        check(label != std::string::npos);
        at = label + label_end.size();
        check_list(out, at, s.modulus, s.count, s.closing);
    }
    check(at == out.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    std::istringstream in(input);
    char word[surname_size];
    read_surname(in, word);
    check_word(input, word);
    check(name_code_sum(word) >= 0);
    check_report(captured_output([&] { write_assignment_report(word); }));
    return 0;
}
