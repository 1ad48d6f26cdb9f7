# clang-tidy over every source, the Windows build's for its own target.
install_missing clang clang-tidy g++-mingw-w64-x86-64
need_build
clang-tidy --quiet web/page.cpp web/texts.cpp -- -std=c++17 -I.
git ls-files -z '*.cpp' | xargs -0 run-clang-tidy -quiet -p build
# Every source of the Windows build too, as it compiles them, for its target.
# clang 14 finds the mingw-w64 C headers but not the C++ headers of Debian's
# cross GCC (their directory, 12-win32, is no version that it reads), so
# those are taken from the cross compiler.
need_windows
mapfile -t mingw_cxx_includes < <(x86_64-w64-mingw32-g++ -E -x c++ -v - </dev/null 2>&1 |
    sed -n 's|^ \(/.*/include/c++.*\)$|-extra-arg=-isystem\1|p')
run-clang-tidy -quiet -p build/windows -extra-arg=--target=x86_64-w64-mingw32 \
    "${mingw_cxx_includes[@]}"
