#include "assignment/surname.hpp"

#include <istream>

void read_surname(std::istream &in, char (&word)[surname_size])
{
    // Extraction stores nothing at all when no word comes, so start empty.
    word[0] = '\0';
    in.width(surname_size);
    in >> word;
}
