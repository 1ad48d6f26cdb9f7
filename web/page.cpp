// The page's entry: what the console program shows, for the page to show.
// The report comes from the program's own code, through the same message
// writer, and reaches the page as UTF-8 by the same table that a UTF-8
// terminal gets it by. Every text comes in as UTF-8 and goes out as UTF-8,
// NUL-terminated, valid until the next call. No iostreams: the word is read
// by the pure form of the program's reading (surname_from_utf8), and every
// text is written to a character buffer.

#include "assignment/report.hpp"
#include "assignment/surname.hpp"
#include "console/text/text_sink.hpp"
#include "console/text/utf8_text.hpp"

#include <cstring>

namespace {

// The en dash of a range of problems, "33–42": no spreadsheet reads it as a
// date or a number, as it would "1-12".
constexpr char range_dash[] = "\xE2\x80\x93";

// The buffer that holds the text returned, until the next call. (The one
// state of the module, as a returned text must outlive its call.)
text_buffer page_text = {nullptr, 0, 0, false};

// The buffer emptied, to be written.
text_sink page_sink()
{
    page_text.length = 0;
    page_text.cut = false;
    return buffer_sink(page_text);
}

// The text written since page_sink, NUL-terminated.
const char *kept(text_sink out)
{
    write_bytes(out, "", 1);
    return page_text.cut ? "" : page_text.bytes;
}

// Writes the word as the program counts it (code page 866) in UTF-8.
void write_counted(const char *counted, text_sink out)
{
    write_text(utf8_sink(out), counted);
}

// Writes the problems of each section, "\t33–42".
void write_ranges(const char *surname, text_sink out)
{
    for (const section_problems &s : assignment_for(surname).sections) {
        // A tab, two numbers of at most 11 characters ("-2147483648") and
        // the dash between them.
        constexpr std::size_t number_room = 11;
        char range[2 * number_room + sizeof range_dash];
        range[0] = '\t';
        char *end = put_decimal(s.first, range + 1);
        std::memcpy(end, range_dash, sizeof range_dash - 1);
        end = put_decimal(s.last, end + sizeof range_dash - 1);
        write_bytes(out, range, static_cast<std::size_t>(end - range));
    }
}

} // namespace

// The page calls these (the link exports them by name).
extern "C" {

// The report for the text typed into the page, read as code page 866 by the
// decoding the console program reads a UTF-8 terminal by.
const char *assign_report(const char *typed)
{
    char surname[surname_size];
    surname_from_utf8(typed, std::strlen(typed), surname);
    text_sink out = page_sink();
    write_assignment_report(surname, utf8_sink(out));
    return kept(out);
}

// The word of the typed text that the report is for, "counted\ttyped": as
// the program counts it, in UTF-8, then a tab and the word as typed, whole;
// empty when the text has none. Whitespace is the same to both readings, as
// a UTF-8 character never holds an ASCII byte.
const char *assign_surname(const char *typed)
{
    const char *begin = typed;
    while (is_c_space(*begin)) {
        ++begin;
    }
    const char *end = begin;
    while (*end != '\0' && !is_c_space(*end)) {
        ++end;
    }
    const std::size_t length = static_cast<std::size_t>(end - begin);
    char counted[surname_size];
    surname_from_utf8(begin, length, counted);
    text_sink out = page_sink();
    write_counted(counted, out);
    write_bytes(out, "\t", 1);
    write_bytes(out, begin, length);
    return kept(out);
}

// One row of the teacher's table for the word the page has taken from a
// line of the list: the word as the program counts it, then the problems,
// "counted\t33–42\t40–49\t92–96"; empty when the text has no word. The page
// calls it once a row, so that the module's memory holds one row, however
// long the list.
const char *assign_row(const char *word)
{
    char counted[surname_size];
    surname_from_utf8(word, std::strlen(word), counted);
    text_sink out = page_sink();
    if (counted[0] != '\0') {
        write_counted(counted, out);
        write_ranges(counted, out);
    }
    return kept(out);
}

} // extern "C"
