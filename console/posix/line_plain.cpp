#include "console/posix/line_plain.hpp"

#include "console/posix/line_layout.hpp"

namespace {

void insert(line_state &line, const line_key &key, std::string &out)
{
    const std::size_t at = line.length;
    if (!insert_text(line, key)) {
        refuse(line, out);
        return;
    }
    echo_at_end(line, at, out);
    line.cursor = line.length;
}

// Deletes from `from` to the line's end: each column erased with back,
// space, back, as canonical mode erases.
void erase_to_end(line_state &line, std::size_t from, std::string &out)
{
    const int erased = columns_from(line, from);
    for (int i = 0; i < erased; ++i) {
        out += "\b \b";
    }
    line.length = from;
    line.cursor = from;
    const place end = end_of(line);
    line.row = end.row;
    line.column = end.column;
}

} // namespace

void edit_plainly(line_state &line, const line_key &key, std::string &out)
{
    switch (key.action) {
    case edit::insert:
        if (key.length > 0) {
            insert(line, key, out);
        }
        break;
    case edit::enter:
        out += '\n';
        finish_line(line);
        break;
    case edit::backspace:
        erase_to_end(line, previous_start(line, line.length), out);
        break;
    case edit::delete_word:
        erase_to_end(line, word_start_before(line), out);
        break;
    case edit::kill_to_start:
    case edit::clear_line:
        erase_to_end(line, 0, out);
        break;
    case edit::delete_or_end:
        line.done = line.length == 0 ? line_end::ended : line.done;
        break;
    default:
        break;
    }
}
