# The page (built apart, by emcmake: see web/) in the packages, when its
# path is given: beside the exe in the Windows zip, where a student whose
# room blocks the exe can open it instead, and with the documents in the
# standalone tarball. The .deb leaves it out (its component is not the one
# the .deb takes): Debian wants an HTML document registered with doc-base.
set(ASSIGN_WEB_PAGE "" CACHE FILEPATH "The built page, build-web/assign.html, for the packages")
if(ASSIGN_WEB_PAGE AND WIN32)
    install(FILES ${ASSIGN_WEB_PAGE} DESTINATION .)
elseif(ASSIGN_WEB_PAGE)
    install(FILES ${ASSIGN_WEB_PAGE} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT page)
endif()
