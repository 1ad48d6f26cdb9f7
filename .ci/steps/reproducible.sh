# Every artifact built twice, the second time elsewhere, and compared; every time the epoch.
install_missing cmake g++ make dpkg-dev rpm emscripten esbuild g++-mingw-w64-x86-64 \
    g++-mingw-w64-i686 g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-arm-linux-gnueabi \
    diffoscope-minimal
bash .ci/reproducible build-reproducible
