# The .msi, for a school's administrator who installs on a room of computers
# at once (Group Policy, msiexec /i ... /qn) rather than unpacking a zip on
# each: `cmake --build build-windows --target msi` makes
# assign-VERSION-windows-x64.msi (or -x86.msi) in the build folder with
# msitools' wixl, from what the zip holds (cmake --install --strip, at the
# packages' time, as cpack installs it) and the template assign.wxs.in,
# whose sources are named from that folder (wixl takes no absolute path).
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(assign_msi_arch x64)
    set(assign_msi_program_files ProgramFiles64Folder)
    set(assign_msi_win64 yes)
else()
    set(assign_msi_arch x86)
    set(assign_msi_program_files ProgramFilesFolder)
    set(assign_msi_win64 no)
endif()
# Never to change: the upgrade code is how Windows Installer knows an older
# assign to replace. The product code and the components' codes are derived
# from it, the same in every build of a version.
set(assign_msi_upgrade_code 5C3F1F0A-8F5E-4C8A-9A2B-7D1E6B2F4A10)
string(UUID assign_msi_product_code NAMESPACE ${assign_msi_upgrade_code}
       NAME "product ${PROJECT_VERSION} ${assign_msi_arch}" TYPE SHA1 UPPER)
foreach(component Program RussianNote EnglishNote Licence Page Menu)
    string(UUID assign_msi_guid_${component} NAMESPACE ${assign_msi_upgrade_code}
           NAME "component ${component} ${assign_msi_arch}" TYPE SHA1 UPPER)
endforeach()
set(assign_msi_files ${CMAKE_CURRENT_BINARY_DIR}/msi/files)
set(assign_msi_page_component "")
set(assign_msi_page_ref "")
set(assign_msi_page_shortcut "")
if(ASSIGN_WEB_PAGE)
    set(assign_msi_page_component [[
          <Component Id="Page" Guid="@assign_msi_guid_Page@" Win64="@assign_msi_win64@">
            <File Id="assign.html" Source="assign.html" KeyPath="yes"/>
          </Component>]])
    string(CONFIGURE "${assign_msi_page_component}" assign_msi_page_component @ONLY)
    set(assign_msi_page_ref [[      <ComponentRef Id="Page"/>]])
    set(assign_msi_page_shortcut
        [[            <Shortcut Id="PageShortcut" Name="assign.html" Target="[#assign.html]"/>]])
endif()
set(assign_msi_source ${CMAKE_CURRENT_BINARY_DIR}/msi/assign.wxs)
configure_file(${CMAKE_CURRENT_LIST_DIR}/assign.wxs.in ${assign_msi_source} @ONLY)
set(assign_msi ${CMAKE_CURRENT_BINARY_DIR}/${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-windows-${assign_msi_arch}.msi)

find_program(WIXL_PROGRAM wixl)
if(NOT WIXL_PROGRAM)
    add_custom_target(msi
        COMMAND ${CMAKE_COMMAND} -E echo "wixl not found: apt-get install wixl, and configure again"
        COMMAND ${CMAKE_COMMAND} -E false VERBATIM)
    return()
endif()
# The packages' time as cpack takes it: SOURCE_DATE_EPOCH where the caller
# sets it, else the one found when configuring; binutils' strip writes it
# into the exe's header.
file(CONFIGURE OUTPUT msi/build.cmake CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} @assign_source_date_epoch@)
endif()
file(REMOVE_RECURSE "@assign_msi_files@")
execute_process(COMMAND "@CMAKE_COMMAND@" --install "@CMAKE_BINARY_DIR@" --prefix "@assign_msi_files@"
                        --strip
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "@WIXL_PROGRAM@" --arch @assign_msi_arch@ --output "@assign_msi@"
                        "@assign_msi_source@"
                WORKING_DIRECTORY "@assign_msi_files@" COMMAND_ERROR_IS_FATAL ANY)
]] @ONLY)
add_custom_command(OUTPUT ${assign_msi}
    COMMAND ${CMAKE_COMMAND} -P ${CMAKE_CURRENT_BINARY_DIR}/msi/build.cmake
    DEPENDS assign ${assign_windows_notes} ${ASSIGN_WEB_PAGE} ${assign_msi_source}
            ${CMAKE_CURRENT_BINARY_DIR}/msi/build.cmake
    COMMENT "Making ${assign_msi}" VERBATIM)
add_custom_target(msi DEPENDS ${assign_msi})
