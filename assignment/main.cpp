// assign: asks for a surname and lists the problems of the book it gets.

#include "assignment/messages.hpp"
#include "assignment/report.hpp"
#include "assignment/surname.hpp"
#include "console/console.hpp"

#include <cstdio>
#include <iostream>

int main()
{
    // Standard output is fully buffered, even on a terminal; the tie to
    // standard input and the flush before the key wait put everything on the
    // screen in one write before each wait. (The C library's buffer serves
    // the streams: giving them buffers of their own would cost the start-up
    // six allocations that are never used.) Should it fail, the C library's
    // own buffering stays, which only writes more often.
    (void)std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
    use_console_streams();

    write_console_text(prompt_text);
    write_console_text(example_text);

    char surname[surname_size];
    read_surname(std::cin, surname);
    write_assignment_report(surname);

    // " Нажми любую клавишу!\n"
    write_console_text(
        " \xCD\xE0\xE6\xEC\xE8 \xEB\xFE\xE1\xF3\xFE \xEA\xEB\xE0\xE2\xE8\xF8\xF3!\n");
    std::cout.flush();
    return read_console_key();
}
