// The page's entry: what the console program shows, for the page to show.
// The texts and the report come from the program's own code, through the
// same message writer, and reach the page as UTF-8 by the same table that a
// UTF-8 terminal gets them by.

#include "assignment/messages.hpp"
#include "assignment/report.hpp"
#include "assignment/surname.hpp"
#include "console/console.hpp"
#include "console/text/utf8_input.hpp"
#include "console/text/utf8_output.hpp"

#include <iostream>
#include <sstream>
#include <string>

namespace {

// Runs `write` with standard output turned to UTF-8 text, and returns that
// text; it stays valid until the next call.
template <typename Write>
const char *written_as_utf8(Write write)
{
    static std::string text;
    std::ostringstream out;
    utf8_output_buffer utf8(out.rdbuf());
    std::streambuf *console = std::cout.rdbuf(&utf8);
    write();
    std::cout.flush();
    std::cout.rdbuf(console);
    text = out.str();
    return text.c_str();
}

} // namespace

// The page calls these three (the link exports them by name).
extern "C" {

const char *assign_prompt()
{
    return written_as_utf8([] { write_console_text(prompt_text); });
}

const char *assign_example()
{
    return written_as_utf8([] { write_console_text(example_text); });
}

// The report for the text typed into the page, which comes as UTF-8: read
// as code page 866 by the decoding the console program reads a UTF-8
// terminal by.
const char *assign_report(const char *typed)
{
    return written_as_utf8([typed] {
        std::istringstream text(typed);
        utf8_input_buffer decoded(text.rdbuf());
        std::istream in(&decoded);
        char surname[surname_size];
        read_surname(in, surname);
        write_assignment_report(surname);
    });
}

} // extern "C"
