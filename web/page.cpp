// The page's entry: what the console program shows, for the page to show.
// The report comes from the program's own code, through the same message
// writer, and reaches the page as UTF-8 by the same table that a UTF-8
// terminal gets it by. Every text comes in as UTF-8 and goes out as UTF-8,
// valid until the next call.

#include "assignment/report.hpp"
#include "assignment/surname.hpp"
#include "console/text/utf8_input.hpp"
#include "console/text/utf8_output.hpp"

#include <iostream>
#include <sstream>
#include <string>

namespace {

// The en dash of a range of problems, "33–42": no spreadsheet reads it as a
// date or a number, as it would "1-12".
constexpr char range_dash[] = "\xE2\x80\x93";

// The text kept for the page until the next call.
const char *kept(const std::string &text)
{
    static std::string page_text;
    page_text = text;
    return page_text.c_str();
}

// The report for a surname as the program writes it to standard output, in
// code page 866.
std::string report_for(const char *surname)
{
    std::ostringstream out;
    write_assignment_report(surname, out);
    return out.str();
}

// The program's reading of a UTF-8 text: the first word, as code page 866,
// cut to the surname's room.
void read_counted(const std::string &text, char (&counted)[surname_size])
{
    std::istringstream in(text);
    utf8_input_buffer decoded(in.rdbuf());
    std::istream surname(&decoded);
    read_surname(surname, counted);
}

// Writes the word as the program counts it (code page 866) in UTF-8.
void write_counted(const char *counted, std::ostream &out)
{
    utf8_output_buffer utf8(out.rdbuf());
    std::ostream(&utf8) << counted << std::flush;
}

// Writes the first word of `in` twice: as the program counts it, in UTF-8,
// then a tab and the word as typed, whole. Whitespace is the same to both
// readings, as a UTF-8 character never holds an ASCII byte.
void write_first_word(std::istream &in, std::ostream &out, char (&counted)[surname_size])
{
    std::string typed;
    in >> typed;
    read_counted(typed, counted);
    write_counted(counted, out);
    out << '\t' << typed;
}

// Writes the problems of each section, "\t33–42".
void write_ranges(const char *surname, std::ostream &out)
{
    for (const section_problems &s : assignment_for(surname).sections) {
        out << '\t' << s.first << range_dash << s.last;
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
    read_counted(typed, surname);
    std::ostringstream out;
    utf8_output_buffer utf8(out.rdbuf());
    std::ostream(&utf8) << report_for(surname) << std::flush;
    return kept(out.str());
}

// The word of the typed text that the report is for, "counted\ttyped" (see
// write_first_word); empty when the text has none.
const char *assign_surname(const char *typed)
{
    std::istringstream in(typed);
    std::ostringstream out;
    char counted[surname_size];
    write_first_word(in, out, counted);
    return kept(out.str());
}

// One row of the teacher's table for the word the page has taken from a
// line of the list: the word as the program counts it, then the problems,
// "counted\t33–42\t40–49\t92–96"; empty when the text has no word. The page
// calls it once a row, so that the module's memory holds one row, however
// long the list.
const char *assign_row(const char *word)
{
    char counted[surname_size];
    read_counted(word, counted);
    if (counted[0] == '\0') {
        return kept("");
    }
    std::ostringstream out;
    write_counted(counted, out);
    write_ranges(counted, out);
    return kept(out.str());
}

} // extern "C"
