# The oldest CMake the build declares, from a path with a space and Cyrillic: its suites.
# From a folder whose path has a space and Cyrillic, as a student's may:
# the suites that run the program and read the documents there too.
install_missing cmake g++ make libgtest-dev python3 python3-pyte groff-base man-db \
    xterm rxvt-unicode stterm xvfb xdotool
oldest_parent="$(mktemp -d)"
oldest="$oldest_parent/Мои документы/assign src"
mkdir -p "$oldest"
git ls-files -z | xargs -0 cp --parents -t "$oldest"
sed -i -E 's/^cmake_minimum_required\(VERSION ([0-9.]+)\.\.\.[0-9.]+\)/cmake_minimum_required(VERSION \1)/' \
    "$oldest/CMakeLists.txt"
expect "the oldest CMake's CMakeLists.txt" "$(cat "$oldest/CMakeLists.txt")" \
    has '^cmake_minimum_required\(VERSION [0-9.]+\)$'
cmake -S "$oldest" -B "$oldest/build" -Werror=dev -DASSIGN_NPM_CI=OFF
cmake --build "$oldest/build"
ctest --test-dir "$oldest/build" --output-on-failure --no-tests=error \
    -L 'unit|program|terminal|docs'
expect "the suites' log from $oldest: none skipped" \
    "$(cat "$oldest/build/Testing/Temporary/LastTest.log")" lacks '^skipped: '
rm -rf "$oldest_parent"
