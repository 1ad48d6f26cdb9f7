# Keeps, of the flags given, those that this compiler or linker accepts, so
# that one flag list serves every toolchain.
include_guard(GLOBAL)
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

# Sets `result` to the compiler flags accepted.
function(assign_accepted_compile_flags result)
    set(accepted_flags)
    foreach(flag ${ARGN})
        string(MAKE_C_IDENTIFIER "assign_compiler_has${flag}" accepted)
        check_cxx_compiler_flag(${flag} ${accepted})
        if(${accepted})
            list(APPEND accepted_flags ${flag})
        endif()
    endforeach()
    set(${result} ${accepted_flags} PARENT_SCOPE)
endfunction()

# Sets `result` to the linker options accepted, each as LINKER:option. An
# option that the linker only warns it ignores (GNU ld 2.40 on ARM with
# -z pack-relative-relocs) is not accepted: its warnings are made errors
# where it can do that.
function(assign_accepted_link_flags result)
    check_linker_flag(CXX "LINKER:--fatal-warnings" assign_linker_has_fatal_warnings)
    if(assign_linker_has_fatal_warnings)
        string(APPEND CMAKE_REQUIRED_FLAGS " -Wl,--fatal-warnings")
    endif()
    set(accepted_flags)
    foreach(flag ${ARGN})
        string(MAKE_C_IDENTIFIER "assign_linker_has${flag}" accepted)
        check_linker_flag(CXX "LINKER:${flag}" ${accepted})
        if(${accepted})
            list(APPEND accepted_flags "LINKER:${flag}")
        endif()
    endforeach()
    set(${result} ${accepted_flags} PARENT_SCOPE)
endfunction()
