# shellcheck shell=bash
# What every step of CI shares; .ci/run sources it before each step, from
# the tree's root, under set -Eeuo pipefail and inherit_errexit.
#
# Any command that fails ends the step and names itself with its file and
# line, in a function or a subshell too: a command substitution that fails
# ends the step (by a signal to the step's shell) even where its status
# would be lost, as in a function's argument. A failure before the last
# command of a list (a && b) stops nothing: commands stand one a line, and a
# list is the whole of a subshell, whose status is the list's, or ends in
# || fail.
trap 'status=$? line=$LINENO
      echo "${BASH_SOURCE[0]}:$line: $BASH_COMMAND" >&2
      if ((BASHPID != $$)); then kill -USR1 $$; fi
      exit "$status"' ERR
trap 'exit 1' USR1

# The step's own line that is running: its file and the line of the
# outermost call, in a function called from a function too.
step_line() {
    echo "${BASH_SOURCE[-1]}:${BASH_LINENO[-2]}"
}

# fail MESSAGE: ends the step, naming its line that called it, or the
# function that called it.
fail() {
    echo "$(step_line): $*" >&2
    exit 1
}

# expect WHAT FOUND IS EXPECTED: a check that, when it fails, names its line
# and says what it looked at, what it expected and what it found. IS:
#   =      FOUND is EXPECTED
#   has    a line of FOUND matches the extended regular expression EXPECTED
#   lacks  no line of FOUND matches it
expect() {
    local what=$1 found=$2 is=$3 expected=$4 matches
    case $is in
        =) if [[ $found == "$expected" ]]; then return; fi ;;
        has) if grep -qE -- "$expected" <<<"$found"; then return; fi ;;
        lacks)
            matches="$(grep -E -- "$expected" <<<"$found" || true)"
            if [[ -z $matches ]]; then return; fi
            found=$matches ;;
        *) fail "expect: no such test: $is" ;;
    esac
    {
        echo "$(step_line): $what"
        case $is in
            =) echo "expected:" ;;
            has) echo "expected a line matching:" ;;
            lacks) echo "expected no line matching:" ;;
        esac
        shown "$expected"
        if [[ $is == lacks ]]; then echo "found the lines:"; else echo "found:"; fi
        shown "$found"
    } >&2
    exit 1
}

# shown TEXT: a text indented, its first 40 lines, or (nothing).
shown() {
    if [[ -z $1 ]]; then
        echo "    (nothing)"
        return
    fi
    sed -n '1,40s/^/    /p' <<<"$1"
    if (($(wc -l <<<"$1") > 40)); then echo "    ..."; fi
}

# Fails when an ELF program still has its symbol table or debugging
# information. (Listings are read whole before they are searched: grep -q
# would close the pipe early, and pipefail would take that for a failure.)
stripped() {
    expect "$1: no symbol table or debugging information" "$(readelf -SW "$1")" \
        lacks '\] \.(symtab|debug_info) '
}

# Every Debian 12 package that the build and the checks need: CI installs
# them all first (the packages step), and each step the ones it uses.
packages=(cmake g++ make libgtest-dev python3
          clang clang-format clang-tidy cppcheck
          g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine64 wine wine32
          tmux xvfb xdotool x11-xserver-utils
          g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-arm-linux-gnueabi qemu-user googletest
          rpm rpmlint strace man-db groff-base dpkg-dev debhelper lintian devscripts
          diffoscope-minimal
          locales
          emscripten esbuild nodejs chromium chromium-driver python3-selenium webkit2gtk-driver
          firefox-esr python3-websockets poppler-utils
          python3-pyte xterm rxvt-unicode stterm
          unicode-data wixl msitools dbus-x11 xdg-desktop-portal)

# install_missing PACKAGE...: apt-get update and install, only when one is
# missing.
install_missing() {
    local need=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            need+=("$package")
    done
    if ((${#need[@]})); then
        apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${need[@]}"
    fi
}

# install_everything: every package of the list, and what comes with a
# condition.
install_everything() {
    # wine32, for the 32-bit exe, is a package of Debian's i386 architecture.
    local foreign clang_version
    foreign="$(dpkg --print-foreign-architectures)"
    grep -qx i386 <<<"$foreign" || dpkg --add-architecture i386
    install_missing "${packages[@]}"
    # The sanitizers' and libFuzzer's runtime for the fuzz run: a package of
    # its own since Debian 12, named for clang's major version.
    clang_version="$(clang -dumpversion)"
    install_missing "libclang-rt-${clang_version%%.*}-dev"
    # axe-core, for the page's accessibility suite, and ESLint, for the
    # script suite's lint (script_lint), at the versions their lock file
    # pins: the build runs npm ci in tests/page when npm is there. npm comes
    # with a node from elsewhere; Debian's otherwise.
    command -v npm >/dev/null || install_missing npm
}

# need_build: build/ configured and built as the README's test command
# configures and builds it (its tests are the build-and-tests step's).
need_build() {
    install_missing cmake g++ make libgtest-dev python3
    cmake -S . -B build
    cmake --build build
}

# need_page: the page, build/web/assign.html, made by its CTest fixture
# when it is missing.
need_page() {
    if [[ ! -f build/web/assign.html ]]; then
        install_missing emscripten esbuild
        need_build
        ctest --test-dir build --output-on-failure -R '^page_build$'
    fi
    [[ -f build/web/assign.html ]] || fail "build/web/assign.html: not built"
}

# need_windows: both Windows builds, build/windows (64-bit) and
# build/windows32, made by their CTest fixtures when they are missing.
need_windows() {
    if [[ ! -f build/windows/assign.exe || ! -f build/windows32/assign.exe ]]; then
        install_missing g++-mingw-w64-x86-64 g++-mingw-w64-i686
        need_build
        ctest --test-dir build --output-on-failure -R '^windows(32)?_build$'
    fi
    local exe
    for exe in build/windows/assign.exe build/windows32/assign.exe; do
        [[ -f $exe ]] || fail "$exe: not built"
    done
}

export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
