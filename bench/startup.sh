#!/usr/bin/env bash
# Start-up figures of the Release build beside a plain C program doing the
# same I/O (bench/floor.c), run with "abc" on standard input and no terminal:
# instructions executed by the whole process (callgrind, repeatable on a
# noisy machine), peak resident memory, and write calls on a terminal.
# Needs cmake, a C and C++ compiler, valgrind, strace and python3.
set -euo pipefail
cd "$(dirname "$0")/.."

out=build-bench
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$out" >/dev/null
cc -O2 -o "$out/floor" bench/floor.c
cc -O2 -static -o "$out/peak_rss" bench/peak_rss.c

# Runs a program in a new session, so that it finds no terminal.
no_terminal() { printf 'abc\n' | LC_ALL=C.UTF-8 setsid "$@" >/dev/null; }

instructions() {
    no_terminal valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 |
        sed -n 's/.*Collected : //p'
}

# The median of seven runs, in KiB.
peak_rss() {
    local i
    for i in 1 2 3 4 5 6 7; do printf 'abc\n' | setsid "$out/peak_rss" "$1" 2>&1 >/dev/null; done |
        sort -n | sed -n 4p
}

terminal_writes() { python3 -B bench/terminal_writes.py "$1"; }

row() {
    local name="$1" ours="$2" floor="$3" target="$4"
    printf '%-28s %10s %10s %7s   %s\n' "$name" "$ours" "$floor" \
        "$(awk -v a="$ours" -v b="$floor" 'BEGIN { printf "%.2f", a / b }')" "$target"
}

printf '%-28s %10s %10s %7s   %s\n' "figure" "assign" "C floor" "ratio" "target"
row "instructions (callgrind)" "$(instructions "$out/assign")" "$(instructions "$out/floor")" \
    "ratio at most 1.00"
row "peak resident memory (KiB)" "$(peak_rss "$out/assign")" "$(peak_rss "$out/floor")" \
    "ratio at most 1.20"
row "write calls on a terminal" "$(terminal_writes "$out/assign")" \
    "$(terminal_writes "$out/floor")" "assign at most 2, one for each wait"
