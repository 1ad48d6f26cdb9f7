# The manual page and the changelog are installed compressed, as Debian
# policy asks (gzip -9n: best compression, no name or time stamp, so that
# the package is reproducible). Without gzip they are installed as they are.
# Sets assign_manual, assign_manual_ru (the Russian page) and
# assign_changelog to the files to install.
include_guard(GLOBAL)

find_program(GZIP_PROGRAM gzip)
if(GZIP_PROGRAM)
    set(assign_manual ${CMAKE_CURRENT_BINARY_DIR}/assign.1.gz)
    set(assign_manual_ru ${CMAKE_CURRENT_BINARY_DIR}/ru/assign.1.gz)
    set(assign_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/ru)
    foreach(pair "doc/assign.1;${assign_manual}" "doc/ru/assign.1;${assign_manual_ru}"
                 "doc/changelog;${assign_changelog}")
        list(GET pair 0 source)
        list(GET pair 1 compressed)
        add_custom_command(OUTPUT ${compressed}
            COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/${source} > ${compressed}
            DEPENDS ${source} VERBATIM)
    endforeach()
    add_custom_target(compressed_docs ALL
        DEPENDS ${assign_manual} ${assign_manual_ru} ${assign_changelog})
else()
    message(WARNING "gzip not found: the manual page and changelog are installed uncompressed")
    set(assign_manual doc/assign.1)
    set(assign_manual_ru doc/ru/assign.1)
    set(assign_changelog doc/changelog)
endif()
