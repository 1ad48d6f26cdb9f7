# The standalone build: the default's output, its install, its tarball's README run as written.
# (Its headers and what its tarball holds: the release step's checks, in the
# release's own tarball.)
install_missing cmake g++ make man-db
need_page
cmake -S . -B build-standalone -DASSIGN_STANDALONE=ON -DBUILD_TESTING=OFF \
    -DASSIGN_WEB_PAGE="$PWD/build/web/assign.html"
cmake --build build-standalone
need_build
status=0
printf 'abc\n' | LC_ALL=C setsid build-standalone/assign >build-standalone/out || status=$?
expect "the standalone program's status with no terminal" "$status" = 255
printf 'abc\n' | LC_ALL=C setsid build/assign >build/out || true
expect "the standalone program's output against build/assign's" \
    "$(cmp build/out build-standalone/out 2>&1 || true)" = ""
(cd build-standalone && cpack -G TGZ)
standalone_tarball="$(echo build-standalone/assign-*-Linux-x86_64-static.tar.gz)"
# The plain install takes the page too, when it is given, but not the
# tarball's README.
staging="$(mktemp -d)"
cmake --install build-standalone --prefix "$staging"
installed="$(cd "$staging" && find . -type f)"
expect "the standalone build's install" "$installed" has '^\./share/doc/assign/assign\.html$'
expect "the standalone build's install" "$installed" lacks 'README$'
rm -rf "$staging"
unpacked="$(mktemp -d)"
tar xzf "$standalone_tarball" -C "$unpacked"
top="$(echo "$unpacked"/assign-*-Linux-x86_64-static)"
# Its README's commands, run from its folder as written: the program (with
# no terminal, so that it waits for no key), then the install, /usr/local
# moved into a folder of the run's (with a bin, as every system's has); the
# program installed runs, and man finds both pages.
readme_commands="$(sed -n 's/^    //p' "$top/README")"
expect "the tarball README's first command" "$(head -n 1 <<<"$readme_commands")" = "bin/assign"
status=0
(cd "$top" && printf 'abc\n' | LC_ALL=C setsid bin/assign >"$unpacked/out") || status=$?
expect "the tarball's bin/assign's status with no terminal" "$status" = 255
tail -n +2 <<<"${readme_commands//\/usr\/local/$unpacked/usr/local}" >"$unpacked/install.sh"
mkdir -p "$unpacked/usr/local/bin"
(cd "$top" && bash -e "$unpacked/install.sh" </dev/null)
status=0
printf 'abc\n' | LC_ALL=C setsid "$unpacked/usr/local/bin/assign" >"$unpacked/out" || status=$?
expect "the installed standalone program's status with no terminal" "$status" = 255
expect "man -L ru -w assign in the README's install" \
    "$(MANPATH="$unpacked/usr/local/share/man" man -L ru -w assign)" \
    = "$unpacked/usr/local/share/man/ru/man1/assign.1.gz"
rm -rf "$unpacked"
