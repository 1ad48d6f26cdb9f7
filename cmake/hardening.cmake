# The hardening that Debian builds with: position-independent executables,
# stack protection, control-flow protection where the compiler has it,
# fortified C library calls where optimising, and read-only relocations
# bound at start-up; on Windows the stack protection and the fortified
# calls. Each flag is added only where the compiler or linker accepts it, so
# that a build with another toolchain (macOS, the BSDs) still configures and
# links.
include_guard(GLOBAL)
include(CheckCXXSourceCompiles)
include(CheckPIESupported)
include(${CMAKE_CURRENT_LIST_DIR}/accepted_flags.cmake)

if(WIN32)
    # Windows has the rest its own way: its linker makes the exe randomised
    # and its data non-executable by default. The protector's runtime,
    # libssp, comes with the protector on the link line.
    assign_accepted_compile_flags(assign_hardening_compile_flags -fstack-protector-strong)
    set(assign_hardening_link_flags ${assign_hardening_compile_flags})
else()
    check_pie_supported(LANGUAGES CXX)
    assign_accepted_compile_flags(assign_hardening_compile_flags
        -fstack-protector-strong -fstack-clash-protection -fcf-protection)
    assign_accepted_link_flags(assign_hardening_link_flags -z,relro -z,now)
endif()

# _FORTIFY_SOURCE works only when optimising. Level 2 is added only where
# nothing sets a level yet: a level in the flags given (a distribution's
# -D_FORTIFY_SOURCE=3, say), a -U_FORTIFY_SOURCE there, or the level that a
# compiler sets by itself is left as it is, and not defined twice.
set(CMAKE_REQUIRED_FLAGS -O2)
check_cxx_source_compiles([[
#ifndef _FORTIFY_SOURCE
#error no level set
#endif
int main() {}
]] assign_fortify_level_set)
unset(CMAKE_REQUIRED_FLAGS)
set(assign_fortify_configs)
if(NOT assign_fortify_level_set)
    foreach(config Release RelWithDebInfo MinSizeRel)
        string(TOUPPER ${config} upper)
        if(NOT "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${upper}}" MATCHES "_FORTIFY_SOURCE")
            list(APPEND assign_fortify_configs "$<CONFIG:${config}>")
        endif()
    endforeach()
endif()
list(JOIN assign_fortify_configs "," assign_fortify_configs)

# Applies the hardening to one of the project's targets.
function(assign_harden target)
    if(NOT WIN32)
        set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE ON)
    endif()
    target_compile_options(${target} PRIVATE ${assign_hardening_compile_flags})
    if(assign_fortify_configs)
        target_compile_definitions(${target} PRIVATE
            "$<$<OR:${assign_fortify_configs}>:_FORTIFY_SOURCE=2>")
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        target_link_options(${target} PRIVATE ${assign_hardening_link_flags})
    elseif(WIN32)
        # Every program that links the library needs the protector's runtime.
        target_link_options(${target} INTERFACE ${assign_hardening_link_flags})
    endif()
endfunction()
