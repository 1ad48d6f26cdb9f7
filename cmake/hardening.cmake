# The hardening that Debian builds with, for every platform but Windows:
# position-independent executables, stack protection, control-flow
# protection where the compiler has it, fortified C library calls where
# optimising, and read-only relocations bound at start-up. Each flag is added
# only where the compiler or linker accepts it, so that a build with another
# toolchain (macOS, the BSDs) still configures and links.
include(${CMAKE_CURRENT_LIST_DIR}/accepted_flags.cmake)
include(CheckPIESupported)

check_pie_supported(LANGUAGES CXX)
assign_accepted_compile_flags(assign_hardening_compile_flags
    -fstack-protector-strong -fstack-clash-protection -fcf-protection)
assign_accepted_link_flags(assign_hardening_link_flags -z,relro -z,now)

# _FORTIFY_SOURCE works only when optimising; a compiler may already define
# a level of its own, so it is set anew rather than defined twice.
set(assign_optimising $<OR:$<CONFIG:Release>,$<CONFIG:RelWithDebInfo>,$<CONFIG:MinSizeRel>>)

# Applies the hardening to one of the project's targets.
function(assign_harden target)
    set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE ON)
    target_compile_options(${target} PRIVATE ${assign_hardening_compile_flags}
        "$<${assign_optimising}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        target_link_options(${target} PRIVATE ${assign_hardening_link_flags})
    endif()
endfunction()
