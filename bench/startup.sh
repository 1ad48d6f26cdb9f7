#!/usr/bin/env bash
# Start-up figures of the default Release build (dynamically linked, PIE, the
# C++ runtime shared) and of the standalone one (-DASSIGN_STANDALONE=ON, a
# static PIE), each beside its yardstick: for the default build a program
# that writes one character with std::cout, compiled and linked the same way
# (bench/one_char.cpp), which pays what the C++ runtime and its streams cost;
# for the standalone build a plain C program doing the same I/O
# (bench/floor.c), built the ordinary way. Every run has no terminal, so none
# waits for a key:
#   wall-clock start-up: hyperfine, medians of many runs after warm-up runs,
#     in rounds of rotating order (bench/wall_clock.py); standard input is
#     empty there (hyperfine gives the command none);
#   instructions executed by the whole process (callgrind, repeatable on a
#     noisy machine) and peak resident memory, with "abc" on standard input;
#   write calls on a terminal, in a pseudo-terminal under strace: to standard
#     output, and to anywhere before the prompt.
# The program runs in a UTF-8 locale, as on a terminal of today.
# Needs cmake, a C and C++ compiler, hyperfine, valgrind, strace and python3.
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8

out=build-bench
build() {
    cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "${@:2}" >/dev/null
    cmake --build "$1" --target assign >/dev/null
}
build "$out/default"
build "$out/standalone" -DASSIGN_STANDALONE=ON
cmake -S bench -B "$out/one_char" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out/one_char" >/dev/null
cc -O2 -o "$out/floor" bench/floor.c
cc -O2 -static -o "$out/peak_rss" bench/peak_rss.c
default="$out/default/assign" one_char="$out/one_char/one_char"
standalone="$out/standalone/assign" floor="$out/floor"

# Medians in milliseconds, one line for each program, in the order given.
wall_clock() { python3 -B bench/wall_clock.py "$@"; }

instructions() {
    printf 'abc\n' | setsid valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 \
        >/dev/null | sed -n 's/.*Collected : //p'
}

# The median of seven runs, in KiB.
peak_rss() {
    local i
    for i in 1 2 3 4 5 6 7; do printf 'abc\n' | setsid "$out/peak_rss" "$1" 2>&1 >/dev/null; done |
        sort -n | sed -n 4p
}

terminal_writes() { python3 -B bench/terminal_writes.py "$@"; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# One line of the table: the figure, its values for the four programs in the
# order default, one-character std::cout, standalone, C floor, the two
# ratios and the target.
line() { printf '%-28s %8s %9s %10s %8s %8s %10s   %s\n' "$@"; }

row() {
    local name="$1" ours="$2" cout="$3" alone="$4" base="$5" target="$6"
    line "$name" "$ours" "$cout" "$alone" "$base" "$(ratio "$ours" "$cout")" \
        "$(ratio "$alone" "$base")" "$target"
}

mapfile -t medians < <(wall_clock "$default" "$one_char" "$standalone" "$floor")

line "figure" "default" "one-char" "standalone" "C floor" "default" "standalone" "target"
line "" "" "std::cout" "" "" "/cout" "/floor" ""
row "wall-clock start-up (ms)" "${medians[@]}" \
    "default at most 1.10 of cout, standalone at most 1.00 of floor"
row "instructions (callgrind)" "$(instructions "$default")" "$(instructions "$one_char")" \
    "$(instructions "$standalone")" "$(instructions "$floor")" "standalone at most 1.30 of floor"
row "peak resident memory (KiB)" "$(peak_rss "$default")" "$(peak_rss "$one_char")" \
    "$(peak_rss "$standalone")" "$(peak_rss "$floor")" "standalone at most 1.20 of floor"
row "write calls on a terminal" "$(terminal_writes "$default")" \
    "$(terminal_writes "$one_char")" "$(terminal_writes "$standalone")" \
    "$(terminal_writes "$floor")" "assign at most 2, one for each wait"
line "writes before the prompt" "$(terminal_writes --before-prompt "$default")" \
    "$(terminal_writes --before-prompt "$one_char")" \
    "$(terminal_writes --before-prompt "$standalone")" \
    "$(terminal_writes --before-prompt "$floor")" "" "" "none"
