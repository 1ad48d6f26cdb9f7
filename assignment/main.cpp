// assign: asks for a surname and lists the problems of the book it gets.

#include "assignment/messages.hpp"
#include "assignment/report.hpp"
#include "assignment/surname.hpp"
#include "console/console.hpp"
#include "console/text/stream_sink.hpp"

#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

// Puts what has been written on its way, and says on standard error, once,
// when standard output cannot take it: a teacher's `> problems.txt` on a full
// disk must not end as a cut list with no word of it. Returns whether output
// has failed.
bool flush_output(bool failed_before)
{
    if (failed_before) {
        return true;
    }
    if (std::cout.flush()) {
        return false;
    }
    report_write_error();
    return true;
}

} // namespace

int main()
{
    // Standard output is fully buffered, even on a terminal, so that each
    // flush puts everything on the screen in one write. Should it fail, the
    // C library's own buffering stays, which only writes more often.
    (void)std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
    const console_streams streams = use_console_streams();
    const text_sink out = stream_sink(std::cout);

    write_console_text(prompt_text, out);
    write_console_text(example_text, out);
    // Both lines on the screen while the user types.
    bool failed = flush_output(false);

    char surname[surname_size];
    read_surname(std::cin, surname);
    // A word cut short by a failed read is no surname the student typed:
    // said, as a failed write is, and the run goes on all the same.
    if (const int error = input_error(); error != 0) {
        (void)std::fprintf(stderr, "assign: read error: %s\n", std::strerror(error));
    }
    write_assignment_report(surname, out);

    // " Нажми любую клавишу!\n"
    write_console_text(" \xCD\xE0\xE6\xEC\xE8 \xEB\xFE\xE1\xF3\xFE \xEA\xEB\xE0\xE2\xE8\xF8\xF3!\n",
                       out);
    // Everything on the screen before the wait.
    (void)flush_output(failed);
    return read_console_key(streams);
}
