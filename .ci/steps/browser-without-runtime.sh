# WebKit's table suite with no XDG_RUNTIME_DIR, where the browser starts a session bus and its portal.
# As under cron, sudo -i or env -i: with dbus-x11, WebKitGTK starts a
# session bus of its own, whose document portal mounts itself in the
# runtime folder, or in $HOME/.cache/doc where there is none. The suite
# gives the browser a home and a runtime folder of its own and removes
# them, whatever is mounted inside: nothing of it is left in its TMPDIR.
install_missing dbus-x11 xdg-desktop-portal
need_page
temporary="$(mktemp -d)"
env -u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS TMPDIR="$temporary" \
    ctest --test-dir build --output-on-failure --no-tests=error -FA '.*' -R '^page_table_webkit$'
expect "the suite's log: not skipped" "$(cat build/Testing/Temporary/LastTest.log)" \
    lacks '^skipped: '
expect "what the suite left in its TMPDIR" "$(ls -A "$temporary")" = ""
expect "mounts left in the suite's TMPDIR" "$(grep -F " $temporary/" /proc/self/mountinfo || true)" = ""
rmdir "$temporary"
