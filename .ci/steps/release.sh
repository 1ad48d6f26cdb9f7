# The release's checks, ctest -L release: the archives, packages, hardening, notes, lint.
install_missing cmake g++ make libgtest-dev python3 dpkg-dev rpm rpmlint lintian devscripts \
    emscripten esbuild g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64-x86-64 \
    binutils-mingw-w64-i686 g++-aarch64-linux-gnu g++-arm-linux-gnueabihf \
    g++-arm-linux-gnueabi qemu-user cpio
cmake -S . -B build -DASSIGN_RELEASE_CHECKS=ON
cmake --build build
ctest --test-dir build --output-on-failure -L release
# CI has installed every tool and runs as root, so none may be skipped.
expect "the release checks' log: none skipped" \
    "$(cat build/Testing/Temporary/LastTest.log)" lacks '^skipped: '
