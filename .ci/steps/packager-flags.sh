# A packager's build: their fortify level, RelWithDebInfo, debugging information until --strip.
# Their fortify level stays, with no second definition (-Werror would stop
# at one), and the program keeps its debugging information until it is
# stripped: a plain install keeps it for the packager's debug-symbol
# package, and --strip takes it.
install_missing cmake g++ make binutils
CXXFLAGS="-D_FORTIFY_SOURCE=3 -O2 -Werror" cmake -S . -B build-packager \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build build-packager
commands="$(cat build-packager/compile_commands.json)"
expect "the packager's compile commands" "$commands" has '-D_FORTIFY_SOURCE=3'
expect "the packager's compile commands: no fortify level but theirs" \
    "$(sed 's/-D_FORTIFY_SOURCE=3 //g' <<<"$commands")" lacks '_FORTIFY_SOURCE'
expect "build-packager/assign's sections" "$(readelf -SW build-packager/assign)" \
    has '\] \.debug_info '
staging="$(mktemp -d)"
DESTDIR="$staging/plain" cmake --install build-packager --prefix /usr
expect "the plain install's program's sections" "$(readelf -SW "$staging/plain/usr/bin/assign")" \
    has '\] \.debug_info '
# A DESTDIR relative to where the install runs, under umask 077: its
# folders there, each 0755, and none made from the root.
tree="$PWD"
(
    cd "$staging"
    umask 077
    DESTDIR=stripped cmake --install "$tree/build-packager" --prefix /usr --strip
)
stripped "$staging/stripped/usr/bin/assign"
expect "the relative DESTDIR's folders not 0755" \
    "$(find "$staging/stripped" -type d ! -perm 755)" = ""
expect "a folder /stripped made from the root" "$(ls -d /stripped 2>/dev/null || true)" = ""
rm -rf "$staging"
