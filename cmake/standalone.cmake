# -DASSIGN_STANDALONE=ON: a static PIE, which runs on any Linux of its
# architecture without its libraries and is still loaded at a random address.
# Where the C library has no start file for a static PIE (Debian's armhf
# glibc lacks rcrt1.o) the program is linked static without PIE.
include_guard(GLOBAL)
include(CheckLinkerFlag)
include(${CMAKE_CURRENT_LIST_DIR}/accepted_flags.cmake)

if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    message(FATAL_ERROR
        "ASSIGN_STANDALONE links a static PIE, which is built for Linux only; "
        "${CMAKE_SYSTEM_NAME} cannot link programs statically this way. "
        "Configure without -DASSIGN_STANDALONE=ON.")
endif()

set(CMAKE_REQUIRED_FLAGS -fPIE)
check_linker_flag(CXX -static-pie assign_linker_has_static_pie)
unset(CMAKE_REQUIRED_FLAGS)
set(assign_standalone_pie ON)
if(NOT assign_linker_has_static_pie)
    # The compiler names the start file itself when it cannot find it.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=rcrt1.o
                    OUTPUT_VARIABLE static_pie_start OUTPUT_STRIP_TRAILING_WHITESPACE)
    check_linker_flag(CXX -static assign_linker_has_static)
    if(NOT static_pie_start STREQUAL "rcrt1.o" OR NOT assign_linker_has_static)
        message(FATAL_ERROR
            "ASSIGN_STANDALONE: this toolchain cannot link with -static-pie. It needs "
            "GCC 8 or clang and a static C library built for it (glibc 2.27 or later, "
            "or musl). Configure without -DASSIGN_STANDALONE=ON.")
    endif()
    message(STATUS "ASSIGN_STANDALONE: the C library has no rcrt1.o for a static PIE: "
                   "the program is linked static without PIE")
    set(assign_standalone_pie OFF)
endif()

# --gc-sections leaves out the parts of the C++ runtime that the program
# never calls, so there are fewer pages to map. A static PIE applies its own
# relative relocations at start; packed (DT_RELR) they are quicker to apply.
# Only here: a dynamically linked program would then need glibc 2.36, which
# a package's computed dependencies do not show.
assign_accepted_link_flags(assign_standalone_link_flags --gc-sections -z,pack-relative-relocs)

# Links `target` as a static PIE, or static where that is all the C library
# allows. CMake would end the link line with -pie for a position-independent
# target, and the last of -pie and -static-pie counts; so the target's own
# objects are compiled with -fPIE by hand, and the link asks for -static-pie
# alone.
function(assign_link_standalone target)
    set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE)
    if(assign_standalone_pie)
        target_compile_options(${target} PRIVATE -fPIE)
        target_link_options(${target} PRIVATE -static-pie ${assign_standalone_link_flags})
    else()
        target_link_options(${target} PRIVATE -static ${assign_standalone_link_flags})
    endif()
endfunction()
