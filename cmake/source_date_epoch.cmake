# The time every package gives its files and its build: SOURCE_DATE_EPOCH
# where it is set (the reproducible-builds tools, Debian's and Fedora's
# builds set it), and otherwise the date of doc/changelog's newest entry, as
# dpkg takes it, so that a tree without .git gets the same one. Sets
# assign_source_date_epoch, in seconds since 1970.
include_guard(GLOBAL)

# Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
function(assign_days_since_1970 result year month day)
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
        math(EXPR month "${month} + 9")
    else()
        math(EXPR month "${month} - 3")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
    math(EXPR days "${era} * 146097 + ${year_of_era} * 365 + ${year_of_era} / 4
                    - ${year_of_era} / 100 + ${day_of_year} - 719468")
    set(${result} ${days} PARENT_SCOPE)
endfunction()

# The seconds since 1970 of a changelog entry's date, RFC 2822 as dpkg
# writes it: "Tue, 22 Dec 2026 03:30:00 +0000".
function(assign_changelog_epoch result date)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    if(NOT date MATCHES
       "^[A-Za-z]+, +([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([-+])([0-9][0-9])([0-9][0-9])$")
        message(FATAL_ERROR "doc/changelog: the date \"${date}\" is not in the form "
                            "\"Tue, 22 Dec 2026 03:30:00 +0000\"")
    endif()
    set(parts)
    foreach(part 1 2 3 4 5 6 7 8 9)
        list(APPEND parts "${CMAKE_MATCH_${part}}")
    endforeach()
    list(POP_FRONT parts day month_name year hour minute second sign offset_hours offset_minutes)
    list(FIND months ${month_name} month)
    math(EXPR month "${month} + 1")
    # No leading zero for math() to read as octal.
    foreach(name day hour minute second offset_hours offset_minutes)
        string(REGEX REPLACE "^0([0-9])" "\\1" ${name} "${${name}}")
    endforeach()
    assign_days_since_1970(days ${year} ${month} ${day})
    math(EXPR offset "${offset_hours} * 3600 + ${offset_minutes} * 60")
    if(sign STREQUAL "-")
        math(EXPR offset "0 - ${offset}")
    endif()
    math(EXPR seconds "${days} * 86400 + ${hour} * 3600 + ${minute} * 60 + ${second} - ${offset}")
    set(${result} ${seconds} PARENT_SCOPE)
endfunction()

set(changelog ${PROJECT_SOURCE_DIR}/doc/changelog)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
        message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"$ENV{SOURCE_DATE_EPOCH}\": "
                            "it must be a number of seconds since 1970")
    endif()
    set(assign_source_date_epoch $ENV{SOURCE_DATE_EPOCH})
    set(epoch_source SOURCE_DATE_EPOCH)
else()
    # The newest entry's trailer line, the first in the file.
    file(STRINGS ${changelog} trailer REGEX "^ -- .*>  " LIMIT_COUNT 1)
    string(REGEX REPLACE "^ -- .*>  " "" date "${trailer}")
    assign_changelog_epoch(assign_source_date_epoch "${date}")
    set(epoch_source "doc/changelog's newest entry")
endif()
# Said, so that a packager's log shows which one the packages took.
message(STATUS "The packages' time: ${assign_source_date_epoch}, from ${epoch_source}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
