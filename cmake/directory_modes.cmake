# Every directory an install or a package makes is 0755, whatever the umask.
# CMake's install() asks mkdir for CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS,
# but mkdir takes the umask's bits off (umask 077 gave 0700: a student's
# "Permission denied" in an unpacked tarball), so the directories are made
# here first, each then given its mode; those that are there already, such
# as a system's /usr/local/share, are left as they are.
# assign_directory_modes(DIRECTORY...): the install's directories, relative
# to the prefix or absolute, to make so before the first install() rule.
include_guard(GLOBAL)

set(assign_directory_mode
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Read by install() (each rule takes the value it sees) and by CPack.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${assign_directory_mode})

function(assign_directory_modes)
    # Run with every component, before the rules of each: cpack installs a
    # component at a time.
    install(CODE "
        foreach(directory IN ITEMS ${ARGN})
            if(NOT IS_ABSOLUTE \"\${directory}\")
                set(directory \"\${CMAKE_INSTALL_PREFIX}/\${directory}\")
            endif()
            set(directory \"\$ENV{DESTDIR}\${directory}\")
            # A relative DESTDIR is taken from where the install runs, as
            # install() takes it, never from the root.
            get_filename_component(directory \"\${directory}\" ABSOLUTE)
            string(REGEX REPLACE \"/+\" \";\" parts \"\${directory}\")
            set(path \"\")
            foreach(part IN LISTS parts)
                if(path STREQUAL \"\" AND part STREQUAL \"\")
                    continue()
                endif()
                string(APPEND path \"/\${part}\")
                if(NOT EXISTS \"\${path}\")
                    file(MAKE_DIRECTORY \"\${path}\")
                    file(CHMOD \"\${path}\" DIRECTORY_PERMISSIONS ${assign_directory_mode})
                endif()
            endforeach()
        endforeach()" ALL_COMPONENTS)
endfunction()

# Run by cpack once it has installed a package's files into its staging
# folder (CPACK_PRE_BUILD_SCRIPTS): the folders cpack made itself, the
# tarball's top folder among them, get the same mode.
set(assign_staging_modes ${CMAKE_CURRENT_LIST_DIR}/staging_modes.cmake)
