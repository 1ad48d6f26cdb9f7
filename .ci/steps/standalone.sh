# The standalone build: the default's output, its install, its tarball and the first command of its README.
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
# Its README's first command, run from its folder as written (with no
# terminal, so that it waits for no key); the install commands after it are
# the tarball-install step's.
readme_commands="$(sed -n 's/^    //p' "$top/README")"
expect "the tarball README's first command" "$(head -n 1 <<<"$readme_commands")" = "bin/assign"
status=0
(cd "$top" && printf 'abc\n' | LC_ALL=C setsid bin/assign >"$unpacked/out") || status=$?
expect "the tarball's bin/assign's status with no terminal" "$status" = 255
rm -rf "$unpacked"
