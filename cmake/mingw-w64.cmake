# Cross-building the Windows program with Debian's mingw-w64: the 64-bit exe
# (package g++-mingw-w64-x86-64) with this file,
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DBUILD_TESTING=OFF
# and the 32-bit one (package g++-mingw-w64-i686) with mingw-w64-i686.cmake,
# which names its processor and reads this one.
set(CMAKE_SYSTEM_NAME Windows)
if(NOT DEFINED assign_mingw_processor)
    set(assign_mingw_processor x86_64)
endif()
set(CMAKE_SYSTEM_PROCESSOR ${assign_mingw_processor})

set(mingw_triple ${assign_mingw_processor}-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

# Libraries and headers from the cross tree only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
