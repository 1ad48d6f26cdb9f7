# The install: stripped, where man finds each page; a plain cpack makes the .deb alone.
install_missing man-db groff-base locales binutils
need_build
staging="$(mktemp -d)"
cmake --install build --strip --prefix "$staging/usr"
installed="$(cd "$staging" && find . -printf '%y %m %p\n')"
expect "the installed files" "$installed" has '^f 7.. \./usr/bin/assign$'
expect "the installed files" "$installed" has '^f ... \./usr/share/man/man1/assign\.1\.gz$'
stripped "$staging/usr/bin/assign"
# Debian's copyright and changelog are the .deb's alone.
expect "the installed files" "$installed" lacks '/usr/share/doc/assign/(copyright|changelog\.gz)$'
# man finds the Russian page with -L ru and under a Russian locale (made in
# a folder of its own), the English one under any other locale.
localedef -i ru_RU -f UTF-8 "$staging/ru_RU.UTF-8"
manuals="$staging/usr/share/man"
expect "man -L ru -w assign" "$(MANPATH="$manuals" man -L ru -w assign)" \
    = "$manuals/ru/man1/assign.1.gz"
expect "man -w assign under ru_RU.UTF-8" "$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES \
    LOCPATH="$staging" LANG=ru_RU.UTF-8 MANPATH="$manuals" man -w assign)" \
    = "$manuals/ru/man1/assign.1.gz"
expect "man -w assign under C.UTF-8" "$(LC_ALL=C.UTF-8 MANPATH="$manuals" man -w assign)" \
    = "$manuals/man1/assign.1.gz"
expect "man -L ru assign" "$(LC_ALL=C.UTF-8 MANWIDTH=80 MANPATH="$manuals" man -L ru assign)" \
    has '^КОД ЗАВЕРШЕНИЯ'
rm -rf "$staging"
# A plain cpack makes the .deb, and nothing else: a tarball of this build
# would need this system's libraries. (What the packages hold, the release
# step checks, in the release's own.)
(cd build && cpack)
expect "the packages in build/, by the ends of their names" "$(find build -maxdepth 1 -type f \
    \( -name '*.deb' -o -name '*.tar.gz' -o -name '*.zip' -o -name '*.tar.Z' -o -name '*.tar.bz2' \
    -o -name '*.sh' \) -printf '%f\n' | sed 's/.*\.//' | sort | xargs)" = "deb"
dpkg-deb --info build/assign_*_amd64.deb
