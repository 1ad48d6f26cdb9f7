// libFuzzer target for the input path: arbitrary bytes through the word
// extraction and the report, as they are and through the UTF-8 input
// buffer, checked against what must always hold.

#include "assignment/report.hpp"
#include "assignment/surname.hpp"
#include "console/text/code_page_866.hpp"
#include "console/text/stream_sink.hpp"
#include "console/text/utf8_input.hpp"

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

// The code point of the n-byte UTF-8 sequence at `p`, or -1 when it is not
// one: told apart by the shortest form of each length, not by the first
// bytes' ranges the program's decoder uses.
long sequence_value(const unsigned char *p, std::size_t n)
{
    static const unsigned char lead_mask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    static const unsigned char lead_tag[] = {0, 0x00, 0xC0, 0xE0, 0xF0};
    static const long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if ((p[0] & ~lead_mask[n] & 0xFF) != lead_tag[n]) {
        return -1;
    }
    long value = p[0] & lead_mask[n];
    for (std::size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return -1;
        }
        value = value << 6 | (p[i] & 0x3F);
    }
    bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return value < smallest[n] || value > 0x10FFFF || surrogate ? -1 : value;
}

// What a UTF-8 locale reads from the input: each character as its code
// page 866 byte or '?', any other byte as itself.
std::string reference_decoding(const std::string &input)
{
    const auto *p = reinterpret_cast<const unsigned char *>(input.data());
    std::string decoded;
    for (std::size_t at = 0; at < input.size();) {
        std::size_t n = 1;
        long value = -1;
        for (; n <= 4 && at + n <= input.size(); ++n) {
            value = sequence_value(p + at, n);
            if (value >= 0) {
                break;
            }
        }
        if (value < 0) {
            decoded += static_cast<char>(p[at++]);
        } else {
            decoded += static_cast<char>(code_page_866_byte_or_substitute(value));
            at += n;
        }
    }
    return decoded;
}

// Checks the word read from `in` and its report; returns the word.
std::string check_input(std::istream &in, const std::string &read_as)
{
    char word[surname_size];
    read_surname(in, word);
    check_word(read_as, word);
    check(name_code_sum(word) >= 0);
    std::ostringstream report;
    write_assignment_report(word, stream_sink(report));
    check_report(report.str());
    return word;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    std::istringstream as_bytes(input);
    check_input(as_bytes, input);

    std::istringstream source(input);
    utf8_input_buffer buffer(source.rdbuf());
    std::istream as_utf8(&buffer);
    const std::string word = check_input(as_utf8, reference_decoding(input));

    // The page's reading of the text held whole takes the same word.
    char whole[surname_size];
    surname_from_utf8(input.data(), input.size(), whole);
    check(word == whole);
    return 0;
}
