# Cross-building the Linux program for 32-bit ARM with hardware floating
# point, Debian's armhf: ARMv7 and later (Raspberry Pi OS 32-bit from the
# Pi 2 on; arm-linux-gnueabi.cmake for every board), with Debian's cross
# compiler (package g++-arm-linux-gnueabihf); ctest runs the tests under qemu-arm
# (package qemu-user) where it is found:
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake -DASSIGN_STANDALONE=ON
set(assign_cross_triple arm-linux-gnueabihf)
set(assign_cross_processor armv7l)
set(assign_cross_emulator qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
