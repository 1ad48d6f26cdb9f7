# The README's test command, a command a line: every suite, none skipped.
install_everything
cmake -S . -B build
cmake --build build
ctest --test-dir build --output-on-failure
# Every suite ran: CI has installed every tool, so none may be skipped.
expect "the suites' log: none skipped" "$(cat build/Testing/Temporary/LastTest.log)" \
    lacks '^skipped: '
# The C++ runtime is shared, as the C library, and the build tree keeps the
# program's symbols.
expect "build/assign's dynamic section" "$(readelf -dW build/assign)" \
    has '\(NEEDED\).*\[libstdc\+\+\.so\.6\]'
expect "build/assign's sections" "$(readelf -SW build/assign)" has '\] \.symtab '
