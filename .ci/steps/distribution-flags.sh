# A distribution's flags, and a debugging build's: the suites pass, the page and exes are the same bytes.
# The suites that the Debian build leaves out pass with them (the wine
# suites' exes are those of the Windows builds), and the flags never reach
# the test suite's own builds of the page and the exes, which are those of
# the default build to the byte. A package's build runs no npm.
install_missing dpkg-dev emscripten esbuild chromium chromium-driver python3-selenium \
    webkit2gtk-driver firefox-esr python3-websockets poppler-utils xvfb xterm rxvt-unicode \
    stterm xdotool g++-mingw-w64-x86-64 g++-mingw-w64-i686
need_page
need_windows
(
    eval "$(dpkg-buildflags --export=sh)"
    export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS"
    cmake -S . -B build-distribution -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
        -DASSIGN_NPM_CI=OFF
    cmake --build build-distribution
    ctest --test-dir build-distribution --output-on-failure --no-tests=error -L page
    ctest --test-dir build-distribution --output-on-failure --no-tests=error \
        -R '^(real_terminal_.*|windows(32)?_build)$'
)
for built in web/assign.html windows/assign.exe windows32/assign.exe; do
    expect "build-distribution/$built against build/$built" \
        "$(cmp "build/$built" "build-distribution/$built" 2>&1 || true)" = ""
done

# A debugging build's flags neither: the page stays as small as a release's.
(
    export CXXFLAGS="-O2 -g"
    cmake -S . -B build-debugging
    cmake --build build-debugging
    ctest --test-dir build-debugging --output-on-failure --no-tests=error -L page
)
page_size="$(stat -c %s build-debugging/web/assign.html)"
if ((page_size >= 250000)); then
    fail "build-debugging/web/assign.html: expected under 250 KB, found $page_size bytes"
fi
expect "build-debugging/web/assign.html against build/web/assign.html" \
    "$(cmp build/web/assign.html build-debugging/web/assign.html 2>&1 || true)" = ""
