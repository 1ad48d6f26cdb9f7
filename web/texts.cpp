// Run by node at build time: writes the program's prompt and example in
// UTF-8, by the same message writer and the same table as a UTF-8 terminal
// gets them by, for the page's HTML to hold from the start.

#include "assignment/messages.hpp"
#include "console/console.hpp"
#include "console/text/utf8_text.hpp"

#include <cstdio>

namespace {

void write_to_file(void *context, const char *bytes, std::size_t length)
{
    (void)std::fwrite(bytes, 1, length, static_cast<std::FILE *>(context));
}

} // namespace

int main()
{
    text_sink standard_output = {write_to_file, stdout};
    const text_sink out = utf8_sink(standard_output);
    write_console_text(prompt_text, out);
    write_console_text(example_text, out);
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}
