# Cross-building the 32-bit Windows program, for the PCs that still run
# 32-bit Windows, with Debian's mingw-w64 (package g++-mingw-w64-i686):
#   cmake -S . -B build-windows32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DBUILD_TESTING=OFF
set(assign_mingw_processor i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
