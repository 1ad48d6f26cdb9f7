# Cross-building the Linux program for 64-bit ARM (Raspberry Pi OS 64-bit,
# ARM laptops) with Debian's cross compiler (package g++-aarch64-linux-gnu);
# ctest runs the tests under qemu-aarch64 (package qemu-user) where it is found:
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DASSIGN_STANDALONE=ON
set(assign_cross_triple aarch64-linux-gnu)
set(assign_cross_processor aarch64)
set(assign_cross_emulator qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
