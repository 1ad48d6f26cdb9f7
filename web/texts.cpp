// Run by node at build time: writes the program's prompt and example in
// UTF-8, by the same message writer and the same table as a UTF-8 terminal
// gets them by, for the page's HTML to hold from the start.

#include "assignment/messages.hpp"
#include "console/console.hpp"
#include "console/text/utf8_output.hpp"

#include <iostream>

int main()
{
    utf8_output_buffer utf8(std::cout.rdbuf());
    std::ostream out(&utf8);
    write_console_text(prompt_text, out);
    write_console_text(example_text, out);
    out.flush();
    return std::cout.flush() ? 0 : 1;
}
