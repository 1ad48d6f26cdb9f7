# A Debian build by dpkg-buildpackage and debhelper, with the tests a build chroot can run.
install_missing dpkg-dev debhelper cmake g++ make libgtest-dev python3 python3-pyte groff-base man-db
# As a packager makes it, from a copy of the tree with a minimal debian/
# folder, kept out of the tree (the package of record is cpack's .deb):
# the flags, build type and SOURCE_DATE_EPOCH that dpkg-buildpackage and
# debhelper give, and a test step of what a build chroot can run: the
# suites that need no display, browser, wine or network. The suites the
# distribution-flags step runs are left out.
debian_parent="$(mktemp -d)"
version="$(dpkg-parsechangelog -l doc/changelog -S Version)"
debian_tree="$debian_parent/assign-$version"
mkdir -p "$debian_tree/debian/source"
git ls-files -z | xargs -0 cp --parents -t "$debian_tree"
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
 python3-pyte, groff-base, man-db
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

override_dh_auto_configure:
	dh_auto_configure -- -DASSIGN_NPM_CI=OFF

override_dh_auto_test:
ifeq (,$(filter nocheck,$(DEB_BUILD_OPTIONS)))
	cd obj && ctest --output-on-failure --no-tests=error \
		-L '^(unit|program|terminal|docs)$$' -E '^real_terminal_'
endif
RULES
chmod +x "$debian_tree/debian/rules"
(cd "$debian_tree" && dpkg-buildpackage -us -uc -b -J"$CMAKE_BUILD_PARALLEL_LEVEL")
expect "the Debian build's test log: none skipped" \
    "$(cat "$debian_tree/obj/Testing/Temporary/LastTest.log")" lacks '^skipped: '
expect "the Debian build's tree: nothing installed by npm" \
    "$(find "$debian_tree" -name node_modules)" = ""
debian_deb="$debian_parent/assign_${version}_$(dpkg --print-architecture).deb"
contents="$(dpkg-deb --contents "$debian_deb")"
for path in usr/bin/assign usr/share/man/ru/man1/assign.1.gz usr/share/doc/assign/copyright; do
    expect "the Debian build's .deb" "$contents" has " \./$path\$"
done
rm -rf "$debian_parent"
