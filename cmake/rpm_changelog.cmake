# The .rpm's %changelog, made from doc/changelog: each of its entries, the
# newest first, with its date, maintainer, version and lines.
include_guard(GLOBAL)

# Writes to `output` the entries of the Debian changelog `changelog` in
# rpm's form, each version given the package's `release`:
#   * Tue Dec 22 2026 Name <address> - 1.0.0-1
#   - First release: ...
#     its next line.
function(assign_rpm_changelog changelog output release)
    file(READ ${changelog} text)
    # A semicolon of the text would split the list of lines.
    string(ASCII 1 semicolon)
    string(REPLACE ";" "${semicolon}" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(entries "")
    set(body "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^[a-z0-9][-+.a-z0-9]* \\(([^)]+)\\)")
            set(version ${CMAKE_MATCH_1})
            set(body "")
        elseif(line MATCHES "^  \\* (.*)$")
            string(APPEND body "- ${CMAKE_MATCH_1}\n")
        elseif(line MATCHES "^    (.*)$")
            string(APPEND body "  ${CMAKE_MATCH_1}\n")
        elseif(line MATCHES "^ -- (.*>)  ([A-Za-z]+), +([0-9]+) ([A-Za-z]+) ([0-9]+) ")
            set(maintainer ${CMAKE_MATCH_1})
            # rpm's date: "Tue Dec 22 2026", the day of the month in two
            # digits.
            set(date "${CMAKE_MATCH_2} ${CMAKE_MATCH_4} ${CMAKE_MATCH_3} ${CMAKE_MATCH_5}")
            string(REGEX REPLACE " ([0-9]) " " 0\\1 " date "${date}")
            if(NOT entries STREQUAL "")
                string(APPEND entries "\n")
            endif()
            string(APPEND entries "* ${date} ${maintainer} - ${version}-${release}\n${body}")
        endif()
    endforeach()
    string(REPLACE "${semicolon}" ";" entries "${entries}")
    # rpm reads a % as the start of a macro.
    string(REPLACE "%" "%%" entries "${entries}")
    file(WRITE ${output} "${entries}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
endfunction()
