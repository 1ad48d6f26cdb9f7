# What the toolchain files for Linux on other processors share: Debian's
# cross compiler for `assign_cross_triple`, its libraries and headers, and
# `assign_cross_emulator` (qemu-user, with `assign_cross_emulator_options`)
# where it is found, so that ctest runs the cross build's tests, each program
# under the emulator with the cross tree as its root for the loader and the
# shared libraries.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${assign_cross_processor})

set(CMAKE_C_COMPILER ${assign_cross_triple}-gcc)
set(CMAKE_CXX_COMPILER ${assign_cross_triple}-g++)

# Libraries and headers from the cross tree only; programs from the host.
set(assign_cross_root /usr/${assign_cross_triple})
set(CMAKE_FIND_ROOT_PATH ${assign_cross_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(assign_cross_emulator_path ${assign_cross_emulator})
if(assign_cross_emulator_path)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${assign_cross_emulator_path} ${assign_cross_emulator_options})
    if(EXISTS ${assign_cross_root}/lib)
        list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -L ${assign_cross_root})
    endif()
endif()
