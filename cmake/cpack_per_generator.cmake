# Read by cpack for each package it makes. The .deb takes every file but the
# licence, whose text is in its copyright file (Debian has no place for a
# second copy); the tarball and the zip take everything.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_ASSIGN_BINARY_DIR};assign;Unspecified;/")
endif()
