# The suites that need no browser or wine, under AddressSanitizer and UBSan.
install_missing cmake g++ make libgtest-dev python3 python3-pyte groff-base man-db \
    xterm rxvt-unicode stterm xvfb xdotool
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure --no-tests=error -LE 'page|wine|script'
