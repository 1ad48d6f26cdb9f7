# Fuzzing the input path for a minute, the key decoding for half a minute.
install_missing clang clang-tidy
# The sanitizers' and libFuzzer's runtime: a package of its own since
# Debian 12, named for clang's major version.
clang_version="$(clang -dumpversion)"
install_missing "libclang-rt-${clang_version%%.*}-dev"
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DBUILD_TESTING=OFF -DASSIGN_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
cmake --build build-fuzz
run-clang-tidy -quiet -p build-fuzz tests/fuzz/fuzz_input.cpp tests/fuzz/fuzz_terminal_key.cpp
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
./build-fuzz/fuzz_input -max_total_time=60 -print_final_stats=1 "$corpus" tests/fuzz/corpus
mkdir "$corpus/keys"
./build-fuzz/fuzz_terminal_key -max_total_time=30 -print_final_stats=1 "$corpus/keys"
