# The Russian note for the Windows zip, in the form Notepad shows right on
# any Windows: UTF-8 with a byte order mark, CR LF line ends. The source
# keeps plain LF, whatever line ends the checkout gave it.
# Sets assign_windows_note to the file to install.
set(assign_windows_note ${CMAKE_CURRENT_BINARY_DIR}/README.ru.txt)
set(note_source ${CMAKE_CURRENT_SOURCE_DIR}/doc/ru/README.ru.txt)
file(READ ${note_source} note)
string(REPLACE "\r\n" "\n" note "${note}")
string(REPLACE "\n" "\r\n" note "${note}")
string(ASCII 239 187 191 byte_order_mark)
file(WRITE ${assign_windows_note} "${byte_order_mark}${note}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${note_source})
