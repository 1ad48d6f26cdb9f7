# The notes and the licence for the Windows zip, in the form Notepad shows
# right on any Windows, Windows 7's too: CR LF line ends, and both notes in
# UTF-8 with a byte order mark (the English one quotes the page's Russian
# and names € and ü; without the mark Windows 7's Notepad reads them in the
# ANSI code page). The licence is ASCII. The sources keep plain LF,
# whatever line ends the checkout gave them.
# Sets assign_windows_notes to the files to install.
set(assign_windows_notes)
string(ASCII 239 187 191 byte_order_mark)
foreach(note "doc/ru/README.ru.txt;README.ru.txt;${byte_order_mark}"
             "doc/README.txt;README.txt;${byte_order_mark}" "LICENSE;LICENSE.txt;")
    list(GET note 0 source)
    list(GET note 1 name)
    list(GET note 2 start)
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    file(READ ${source} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name} "${start}${text}")
    list(APPEND assign_windows_notes ${CMAKE_CURRENT_BINARY_DIR}/${name})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endforeach()
