# Link options that shorten the program's start-up, each added only where
# the linker has it: --gc-sections leaves out the parts of the C++ runtime
# that the program never calls, so there are fewer pages to map.
include(${CMAKE_CURRENT_LIST_DIR}/accepted_flags.cmake)

assign_accepted_link_flags(assign_lean_link_flags --gc-sections)

function(assign_link_lean target)
    target_link_options(${target} PRIVATE ${assign_lean_link_flags})
endfunction()
