# A Debian build from a git archive of HEAD: a plain dh with debhelper's cmake build system, its tests, lintian.
# As a packager makes it (doc/packaging.md), from a tree without .git
# with a minimal debian/ folder, kept out of the clone (the package of
# record is cpack's .deb): the flags, build type and SOURCE_DATE_EPOCH
# that dpkg-buildpackage and debhelper give, nothing told to the build but
# what debhelper tells every CMake build (FETCHCONTENT_FULLY_DISCONNECTED
# among it: no network, so no npm), the licence removed after the install
# as the document says, and a test step of what a build chroot can run:
# the suites that need no display, browser, wine or network. Then the
# same without its tests (nocheck). Neither writes into the tree, and
# lintian finds nothing in either .deb.
install_missing dpkg-dev debhelper lintian cmake g++ make libgtest-dev python3 python3-pyte groff-base \
    man-db unicode-data
debian_parent="$(mktemp -d)"
version="$(dpkg-parsechangelog -l doc/changelog -S Version)"
debian_tree="$debian_parent/assign-$version"
mkdir -p "$debian_tree/debian/source"
git archive HEAD | tar -x -C "$debian_tree"
cp doc/changelog "$debian_tree/debian/changelog"
cp doc/copyright "$debian_tree/debian/copyright"
echo "3.0 (native)" >"$debian_tree/debian/source/format"
summary="$(sed -n 's/^set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "\(.*\)")$/\1/p' cmake/packages.cmake)"
# The description is CPack's, each line indented by a space.
description="$(sed -n '/^set(CPACK_PACKAGE_DESCRIPTION \[\[/,/\]\])$/{
    s/^set(CPACK_PACKAGE_DESCRIPTION \[\[//; s/\]\])$//; s/^/ /p}' cmake/packages.cmake)"
cat >"$debian_tree/debian/control" <<CONTROL
Source: assign
Section: education
Priority: optional
Maintainer: $(dpkg-parsechangelog -l doc/changelog -S Maintainer)
Build-Depends: debhelper-compat (= 13), cmake (>= 3.21), g++, libgtest-dev, python3,
 python3-pyte, groff-base, man-db, unicode-data
Standards-Version: 4.6.2
Rules-Requires-Root: no

Package: assign
Architecture: any
Depends: \${shlibs:Depends}, \${misc:Depends}
Description: $summary
$description
CONTROL
cat >"$debian_tree/debian/rules" <<'RULES'
#!/usr/bin/make -f
%:
	dh $@ --buildsystem=cmake --builddirectory=obj

execute_after_dh_auto_install:
	rm debian/assign/usr/share/doc/assign/LICENSE

override_dh_auto_test:
ifeq (,$(filter nocheck,$(DEB_BUILD_OPTIONS)))
	cd obj && ctest --output-on-failure --no-tests=error \
		-L '^(unit|program|terminal|docs)$$' -E '^real_terminal_'
endif
RULES
chmod +x "$debian_tree/debian/rules"
listing() { (cd "$debian_tree" && find . -path ./debian -prune -o -path ./obj -prune -o -print |
    LC_ALL=C sort); }
before="$(listing)"
deb="$debian_parent/assign_${version}_$(dpkg --print-architecture).deb"
for options in "" nocheck; do
    (cd "$debian_tree" && DEB_BUILD_OPTIONS="$options" \
        dpkg-buildpackage -us -uc -b -J"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}")
    expect "what the Debian build (DEB_BUILD_OPTIONS=$options) changed in the tree" \
        "$(diff <(printf '%s\n' "$before") <(listing) || true)" = ""
    if [[ -z $options ]]; then
        expect "the Debian build's test log: none skipped" \
            "$(cat "$debian_tree/obj/Testing/Temporary/LastTest.log")" lacks '^skipped: '
    fi
    contents="$(dpkg-deb --contents "$deb")"
    for path in usr/bin/assign usr/share/man/ru/man1/assign.1.gz usr/share/doc/assign/copyright; do
        expect "the Debian build's .deb" "$contents" has " \./$path\$"
    done
    expect "the Debian build's .deb: no second licence" "$contents" lacks '/LICENSE$'
    lint="$(lintian --display-level ">=pedantic" "$deb" 2>&1 || true)"
    expect "lintian on the Debian build's .deb" "$lint" lacks 'extra-license-file'
    (cd "$debian_tree" && debian/rules clean >/dev/null)
    rm -f "$deb"
done
rm -rf "$debian_parent"
