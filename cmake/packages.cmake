# The packages, made by CPack from the install rules: a .deb (cpack -G DEB),
# an .rpm (cpack -G RPM), the standalone tarball (cpack -G TGZ), the Windows
# zip (cpack -G ZIP). Packagers set ASSIGN_MAINTAINER to their own.
set(ASSIGN_MAINTAINER "assign authors <assign-authors@users.noreply.github.com>"
    CACHE STRING "The packages' maintainer: a name and a mail address")
set(CPACK_PACKAGE_NAME assign)
set(CPACK_PACKAGE_VENDOR "the assign authors")
set(CPACK_PACKAGE_CONTACT "${ASSIGN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [[A console program for students who are set exercises from a problem
book. It asks for a surname with initials in Latin letters and lists
the problems of sections 1, 2 and 4 that the surname gets, the same
each time, then waits for one key, whose code is its exit status. Its
Russian texts are written in the locale's character set where that is
UTF-8, KOI8-R, Windows-1251 or ISO-8859-5, and in code page 866
otherwise.]])
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The .rpm (cpack -G RPM): assign-VERSION-1.ARCH.rpm, with the .deb's
# licence, summary and description, its dependencies computed from the
# program, and none of the system's own directories.
set(ASSIGN_HOMEPAGE "https://github.com/assign-authors/assign"
    CACHE STRING "The project's home page, named by the packages")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ASSIGN_HOMEPAGE}")
set(CPACK_RPM_PACKAGE_URL "${ASSIGN_HOMEPAGE}")
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Applications/Education")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_AUTOREQ ON)
set(CPACK_RPM_PACKAGE_AUTOPROV OFF)
# No build-id links: the package holds its own files and nothing else.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${ASSIGN_MAINTAINER}\n%define _build_id_links none")
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/man /usr/share/man/man1 /usr/share/man/ru /usr/share/man/ru/man1)
if(NOT WIN32)
    # assign-VERSION-Linux-x86_64.tar.gz, -aarch64, and -armhf (Debian's
    # name) for 32-bit ARM with hardware floating point, whose processor
    # is named for its version (armv7l).
    set(package_processor ${CMAKE_SYSTEM_PROCESSOR})
    if(CMAKE_LIBRARY_ARCHITECTURE MATCHES "^arm.*gnueabihf$")
        set(package_processor armhf)
    endif()
    set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${package_processor})
endif()
# A plain `cpack` makes what each build is for: the .deb and the tarball on
# Linux, the tarball alone in a cross build for another Linux, the zip on
# Windows.
if(WIN32)
    set(CPACK_GENERATOR ZIP)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING)
    # (The .deb would be labelled with the host's architecture.)
    set(CPACK_GENERATOR DEB TGZ)
else()
    set(CPACK_GENERATOR TGZ)
endif()
# The packages hold stripped binaries; the build tree keeps its symbols.
set(CPACK_STRIP_FILES ON)
# Read by cpack for each package it makes. The .deb takes the program's
# files and Debian's documents but not the licence, whose text is in its
# copyright file (Debian has no place for a second copy); the others take
# everything but Debian's documents.
file(CONFIGURE OUTPUT cpack_per_generator.cmake CONTENT [[
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_INSTALL_CMAKE_PROJECTS
        "@CMAKE_CURRENT_BINARY_DIR@;assign;Unspecified;/"
        "@CMAKE_CURRENT_BINARY_DIR@;assign;debian;/")
endif()
]] @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack_per_generator.cmake)
include(CPack)
