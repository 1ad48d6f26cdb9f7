// assign: asks for a surname and lists the problems of the book it gets.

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

    // " Введи с клавиатуры свою фамилию с инициалами, используя латинские буквы! \n"
    write_console_text(
        " \xC2\xE2\xE5\xE4\xE8 \xF1 \xEA\xEB\xE0\xE2\xE8\xE0\xF2\xF3\xF0\xFB "
        "\xF1\xE2\xEE\xFE \xF4\xE0\xEC\xE8\xEB\xE8\xFE \xF1 "
        "\xE8\xED\xE8\xF6\xE8\xE0\xEB\xE0\xEC\xE8, \xE8\xF1\xEF\xEE\xEB\xFC\xE7\xF3\xFF "
        "\xEB\xE0\xF2\xE8\xED\xF1\xEA\xE8\xE5 \xE1\xF3\xEA\xE2\xFB! \n");
    // " (Например: Tulsov A.A.) \n\n"
    write_console_text(" (\xCD\xE0\xEF\xF0\xE8\xEC\xE5\xF0: Tulsov A.A.) \n\n");

    char surname[surname_size];
    read_surname(std::cin, surname);
    write_assignment_report(surname);

    // " Нажми любую клавишу!\n"
    write_console_text(
        " \xCD\xE0\xE6\xEC\xE8 \xEB\xFE\xE1\xF3\xFE \xEA\xEB\xE0\xE2\xE8\xF8\xF3!\n");
    std::cout.flush();
    return read_console_key();
}
