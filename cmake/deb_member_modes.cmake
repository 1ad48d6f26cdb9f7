# Run by cpack after it has made a .deb (CPACK_POST_BUILD_SCRIPTS): gives the
# three members of the .deb's ar archive (debian-binary, control.tar.*,
# data.tar.*) the mode 0644, as dpkg-deb does, where cpack gave them the
# mode its umask left its own files (0664 under umask 002), so that the
# package is the same whatever the umask.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    file(SIZE ${package} package_size)
    # After the magic "!<arch>\n", each member is a 60-byte header, its data,
    # and a padding byte after an odd size. The mode is the header's 8 bytes
    # from byte 40, octal digits padded with spaces; the size the 10 from 48.
    set(header 8)
    while(header LESS package_size)
        file(READ ${package} fields OFFSET ${header} LIMIT 60)
        string(SUBSTRING "${fields}" 40 8 mode)
        string(SUBSTRING "${fields}" 48 10 size)
        string(STRIP "${size}" size)
        if(NOT mode STREQUAL "100644  ")
            math(EXPR mode_offset "${header} + 40")
            file(WRITE ${package}.mode "100644  ")
            execute_process(COMMAND dd of=${package} bs=1 seek=${mode_offset} conv=notrunc
                            INPUT_FILE ${package}.mode ERROR_QUIET RESULT_VARIABLE failed)
            file(REMOVE ${package}.mode)
            if(failed)
                message(FATAL_ERROR "${package}: cannot set the mode of its member at ${header}")
            endif()
        endif()
        math(EXPR header "${header} + 60 + ${size} + ${size} % 2")
    endwhile()
endforeach()
