#!/usr/bin/env bash
# Start-up figures of the default Release build (dynamically linked, PIE, the
# C++ runtime shared, bound at start) and of the standalone one
# (-DASSIGN_STANDALONE=ON, a static PIE), each beside two floors compiled and
# linked with that build's own flags (bench/CMakeLists.txt): the C floor, a
# plain C program doing the same I/O (bench/floor.c), and the practical
# floor, a program that writes one character with std::cout
# (bench/one_char.cpp), which pays what the C++ runtime and its streams
# cost, as the program writes through the standard streams. Every run has no
# terminal, so none waits for a key:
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
floors() {
    cmake -S bench -B "$1" -DCMAKE_BUILD_TYPE=Release "${@:2}" >/dev/null
    cmake --build "$1" >/dev/null
}
build "$out/default"
build "$out/standalone" -DASSIGN_STANDALONE=ON
floors "$out/floors-default"
floors "$out/floors-standalone" -DBENCH_STANDALONE=ON
cc -O2 -static -o "$out/peak_rss" bench/peak_rss.c
# Each build's program, its C floor and its std::cout floor.
default=("$out/default/assign" "$out/floors-default/floor" "$out/floors-default/one_char")
standalone=("$out/standalone/assign" "$out/floors-standalone/floor"
            "$out/floors-standalone/one_char")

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

# One line of a build's table: the figure, its values for the program, the
# C floor and the std::cout floor, the program's ratios to each, the target.
line() { printf '%-28s %9s %9s %9s %8s %8s   %s\n' "$@"; }

row() {
    local name="$1" ours="$2" floor="$3" cout="$4" target="$5"
    line "$name" "$ours" "$floor" "$cout" "$(ratio "$ours" "$floor")" "$(ratio "$ours" "$cout")" \
        "$target"
}

# each COMMAND PROGRAM...: the figure COMMAND (a function and its options)
# prints for each program.
each() {
    local program
    for program in "${@:2}"; do $1 "$program"; done
}

mapfile -t medians < <(wall_clock "${default[@]}" "${standalone[@]}")

table() { # title, then the wall-clock medians, then the programs, then the targets
    local title="$1" wall=("${@:2:3}") programs=("${@:5:3}")
    printf '%s\n' "$title"
    line "figure" "assign" "C floor" "std::cout" "/floor" "/cout" "target"
    row "wall-clock start-up (ms)" "${wall[@]}" "$8"
    row "instructions (callgrind)" $(each instructions "${programs[@]}") "$9"
    row "peak resident memory (KiB)" $(each peak_rss "${programs[@]}") "${10}"
    line "write calls on a terminal" $(each terminal_writes "${programs[@]}") "" "" \
        "at most 2, one for each wait"
    line "writes before the prompt" $(each "terminal_writes --before-prompt" "${programs[@]}") \
        "" "" "none"
}

table "default build: dynamic PIE, the C++ runtime shared, bound at start (-z now)" \
    "${medians[@]:0:3}" "${default[@]}" "at most 1.10 of cout" "at most 1.10 of cout" \
    "at most 1.10 of cout"
echo
table "standalone build: static PIE" "${medians[@]:3:3}" "${standalone[@]}" \
    "at most 1.25 of floor" "at most 1.20 of cout" "at most 1.10 of cout"
