# Each install component on its own, under umask 077: every folder it makes 0755.
# As a packager splits the install (cmake --install --component): the
# folders each component's install makes, the prefix's among them, are
# 0755, its files 0644, the program 0755.
need_build
# Every component the build's install rules name.
mapfile -t components < <(grep -ohE 'CMAKE_INSTALL_COMPONENT STREQUAL "[^"]+"' \
    build/cmake_install.cmake | sed 's/.*"\(.*\)"/\1/' | LC_ALL=C sort -u)
expect "the install's components" "${components[*]}" has 'Unspecified.*licence|licence.*Unspecified'
staging="$(mktemp -d)"
for component in "${components[@]}"; do
    (umask 077 && cmake --install build --component "$component" \
        --prefix "$staging/$component/usr" >/dev/null)
    expect "the $component component's install: what is not 0755 or 0644" \
        "$(find "$staging/$component" ! \( -type d -perm 755 \) ! \( -type f -perm 644 \) \
            ! -path '*/bin/assign' -printf '%m %P\n')" = ""
done
expect "the install's program" "$(stat -c %a "$staging/Unspecified/usr/bin/assign")" = 755
# doc/packaging.md's install without the licence, for Debian: every
# other file of the plain install.
expect "the licence component" "$(find "$staging/licence" -type f -printf '%P\n')" \
    = "usr/share/doc/assign/LICENSE"
expect "the Unspecified component" \
    "$(find "$staging/Unspecified" -type f -printf '%P\n' | LC_ALL=C sort)" = "usr/bin/assign
usr/share/doc/assign/README.md
usr/share/doc/assign/README.ru.md
usr/share/man/man1/assign.1.gz
usr/share/man/ru/man1/assign.1.gz"
rm -rf "$staging"
