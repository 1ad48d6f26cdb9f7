# Cross-building the Linux program for every 32-bit ARM board, Debian's
# armel: ARMv5TE with software floating point (the compiler's default, as
# Debian builds its armel C library), which the ARMv6 of the Raspberry Pi 1,
# Zero and Zero W runs, and every later ARM; with Debian's cross compiler
# (package g++-arm-linux-gnueabi). ctest runs the tests under qemu-arm
# (package qemu-user) as the Pi 1's ARM1176 where it is found:
#   cmake -S . -B build-armel -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabi.cmake -DASSIGN_STANDALONE=ON
set(assign_cross_triple arm-linux-gnueabi)
set(assign_cross_processor armv5tel)
set(assign_cross_emulator qemu-arm)
set(assign_cross_emulator_options -cpu arm1176)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
