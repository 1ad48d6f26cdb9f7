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
# No build-id links: the package holds its own files and nothing else. And
# rpmbuild clamps the file times to SOURCE_DATE_EPOCH, takes it for the
# build time and names no build host, so that the package is reproducible.
set(CPACK_RPM_SPEC_MORE_DEFINE [[
%define packager @ASSIGN_MAINTAINER@
%define _build_id_links none
%define clamp_mtime_to_source_date_epoch 1
%define use_source_date_epoch_as_buildtime 1
%define _buildhost reproducible]])
string(CONFIGURE "${CPACK_RPM_SPEC_MORE_DEFINE}" CPACK_RPM_SPEC_MORE_DEFINE @ONLY)
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/man /usr/share/man/man1 /usr/share/man/ru /usr/share/man/ru/man1)
# Installed where it was built for: rpm --prefix would move the program
# away from the place man and the documents name. (CPack makes every .rpm
# relocatable unless told.)
set(CPACK_PACKAGE_RELOCATABLE OFF)
# The licence as a licence, kept by --excludedocs, and the Russian manual
# page as Russian, left out where rpm's %_install_langs has no ru. (CPack
# names each manual page with a * after it, for the forms rpm may compress
# it to; this one takes the place of CPack's.)
get_filename_component(manual_ru_name "${assign_manual_ru}" NAME)
set(CPACK_RPM_USER_FILELIST
    "%license /usr/${CMAKE_INSTALL_DOCDIR}/LICENSE"
    "%lang(ru) /usr/${CMAKE_INSTALL_MANDIR}/ru/man1/${manual_ru_name}*")
include(${CMAKE_CURRENT_LIST_DIR}/rpm_changelog.cmake)
assign_rpm_changelog(${PROJECT_SOURCE_DIR}/doc/changelog
                     ${CMAKE_CURRENT_BINARY_DIR}/rpm_changelog ${CPACK_RPM_PACKAGE_RELEASE})
set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_CURRENT_BINARY_DIR}/rpm_changelog)
if(NOT WIN32)
    # assign-VERSION-Linux-x86_64.tar.gz, -aarch64, -armhf and -armel
    # (Debian's names) for 32-bit ARM with and without hardware floating
    # point, whose processors are named for their versions (armv7l, armv5tel),
    # and -static at the end for the standalone program.
    set(package_processor ${CMAKE_SYSTEM_PROCESSOR})
    if(CMAKE_LIBRARY_ARCHITECTURE MATCHES "^arm.*gnueabihf$")
        set(package_processor armhf)
    elseif(CMAKE_LIBRARY_ARCHITECTURE MATCHES "^arm.*gnueabi$")
        set(package_processor armel)
    endif()
    set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${package_processor})
    if(ASSIGN_STANDALONE)
        string(APPEND CPACK_SYSTEM_NAME -static)
    endif()
    # What a tarball holds at its top: how to run and install what is in it,
    # and what it needs.
    if(NOT ASSIGN_STANDALONE)
        # The versions of a build on Debian 12, which CI checks against
        # the program's own.
        set(tarball_needs [[
glibc 2.34 and the C++ runtime of GCC 11, or newer ones (the symbol
versions GLIBC_2.34 and GLIBCXX_3.4.29), as Debian 12 and Fedora 35 and
later have; the standalone tarball, -static, needs neither.]])
    elseif(package_processor STREQUAL "armel")
        set(tarball_needs [[
nothing but Linux: the C library and the C++ runtime are in the
program. It runs on every 32-bit ARM board from ARMv5TE on (every
Raspberry Pi, the Pi 1, Zero and Zero W among them) under a
little-endian EABI kernel with the kernel user helpers
(CONFIG_KUSER_HELPERS), as every Raspberry Pi OS kernel has.]])
    elseif(package_processor STREQUAL "armhf")
        set(tarball_needs [[
nothing but Linux: the C library and the C++ runtime are in the
program. It needs ARMv7 or later (the Raspberry Pi 2 on); the armel
tarball runs on every 32-bit ARM board.]])
    else()
        set(tarball_needs [[
nothing but Linux: the C library and the C++ runtime are in the
program.]])
    endif()
    set(tarball_name ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
    configure_file(${CMAKE_CURRENT_LIST_DIR}/tarball_readme.in tarball/README @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tarball/README DESTINATION .
            COMPONENT tarball EXCLUDE_FROM_ALL)
endif()
# A plain `cpack` makes what each build is for: the .deb on Linux (a
# tarball of this build would need the build system's libraries: cpack -G
# TGZ still makes one), the tarball of the standalone program, the zip on
# Windows.
if(WIN32)
    set(CPACK_GENERATOR ZIP)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING AND NOT ASSIGN_STANDALONE)
    # (The .deb would be labelled with the host's architecture.)
    set(CPACK_GENERATOR DEB)
else()
    set(CPACK_GENERATOR TGZ)
endif()
# The packages hold stripped binaries; the build tree keeps its symbols.
set(CPACK_STRIP_FILES ON)
include(${CMAKE_CURRENT_LIST_DIR}/source_date_epoch.cmake)
# Read by cpack for each package it makes. The .deb takes the program's
# files and Debian's documents but not the licence, whose text is in its
# copyright file (Debian has no place for a second copy); a tarball adds its
# README at the top; the others take everything but Debian's documents.
# Every time in them is SOURCE_DATE_EPOCH, set here for cpack and the
# rpmbuild it starts where the caller has not set it; the zip's DOS times,
# which are local times, are those of UTC.
file(CONFIGURE OUTPUT cpack_per_generator.cmake CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} @assign_source_date_epoch@)
endif()
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_INSTALL_CMAKE_PROJECTS
        "@CMAKE_CURRENT_BINARY_DIR@;assign;Unspecified;/"
        "@CMAKE_CURRENT_BINARY_DIR@;assign;debian;/")
elseif(CPACK_GENERATOR MATCHES "^T")
    # The top folder is installed into as the prefix, rather than added by
    # cpack, so that the tarball has an entry for it, with its mode.
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    set(CPACK_PACKAGING_INSTALL_PREFIX "/${CPACK_PACKAGE_FILE_NAME}")
    set(CPACK_INSTALL_CMAKE_PROJECTS
        "@CMAKE_CURRENT_BINARY_DIR@;assign;ALL;/"
        "@CMAKE_CURRENT_BINARY_DIR@;assign;tarball;/")
elseif(CPACK_GENERATOR STREQUAL "ZIP")
    set(ENV{TZ} UTC0)
endif()
]] @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack_per_generator.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${assign_staging_modes})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_member_modes.cmake)
include(CPack)
