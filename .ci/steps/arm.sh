# ARM Linux: the standalone program for aarch64, armhf and armel, its suites under qemu-user.
# (The release's ARM tarballs, their programs' headers and output: the
# release step's checks.) Each as triple:name. The armel program runs on
# the Raspberry Pi 1's ARM1176: its toolchain file's emulator says so.
install_missing g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-arm-linux-gnueabi qemu-user \
    googletest python3 python3-pyte groff-base man-db xterm rxvt-unicode stterm xvfb xdotool
for arm in aarch64-linux-gnu:aarch64 arm-linux-gnueabihf:armhf arm-linux-gnueabi:armel; do
    IFS=: read -r triple name <<<"$arm"
    cross="build-$name"
    cmake -S . -B "$cross" -DCMAKE_TOOLCHAIN_FILE="cmake/$triple.cmake" -DASSIGN_STANDALONE=ON
    cmake --build "$cross"
    ctest --test-dir "$cross" --output-on-failure --no-tests=error
    expect "the $name suites' log: none skipped" "$(cat "$cross/Testing/Temporary/LastTest.log")" \
        lacks '^skipped: '
done
