# The changelog's newest entry is this version's, so that a release cannot
# go out with the last one's notes. A test, not a configure check: a
# packager's snapshot build must not need a documentation edit first.
#   cmake -DCHANGELOG=doc/changelog -DVERSION=1.0.0 -P tests/docs/changelog.cmake
file(STRINGS ${CHANGELOG} newest_entry LIMIT_COUNT 1)
if(NOT newest_entry MATCHES "^assign \\(${VERSION}\\) ")
    message(FATAL_ERROR "${CHANGELOG} has no entry for ${VERSION} at its top: ${newest_entry}")
endif()
