# Link options that shorten the program's start-up, each added only where
# the linker has it:
#   --gc-sections            the parts of the C++ runtime that the program
#                            never calls are left out: fewer pages to map;
#   -z pack-relative-relocs  relative relocations packed (DT_RELR), quicker
#                            to apply at start (GNU ld leaves them unpacked
#                            where the C library cannot read them).
include(CheckLinkerFlag)

set(assign_lean_link_flags)
foreach(flag --gc-sections -z,pack-relative-relocs)
    string(MAKE_C_IDENTIFIER "assign_linker_has${flag}" accepted)
    check_linker_flag(CXX "LINKER:${flag}" ${accepted})
    if(${accepted})
        list(APPEND assign_lean_link_flags "LINKER:${flag}")
    endif()
endforeach()

function(assign_link_lean target)
    target_link_options(${target} PRIVATE ${assign_lean_link_flags})
endfunction()
