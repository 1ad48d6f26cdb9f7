# Each tarball's README: its install commands as written, as root under umask 077, then used by another user.
# For the standalone tarball and the default build's: in a mount
# namespace of their own, with a fresh /usr/local (a tmpfs, with the bin
# folder every system has), the README's commands run from the unpacked
# tarball's folder under a hardened server's umask; then a user who is not
# root runs the program and reads both manual pages. The default build's
# tarball names the C library's and the C++ runtime's versions that its
# program needs.
install_missing man-db util-linux
need_page
page="$PWD/build/web/assign.html"
if [[ ! -x build-standalone/assign ]]; then
    cmake -S . -B build-standalone -DASSIGN_STANDALONE=ON -DBUILD_TESTING=OFF \
        -DASSIGN_WEB_PAGE="$page"
fi
cmake --build build-standalone
scratch="$(mktemp -d)"
chmod 0755 "$scratch"
(cd build-standalone && cpack -G TGZ -B "$scratch/standalone" >/dev/null)
(cd build && cpack -G TGZ -B "$scratch/default" >/dev/null)
printf 'abc\n' | LC_ALL=C setsid build/assign >"$scratch/expected" || true
for tarball in "$scratch"/standalone/assign-*-static.tar.gz "$scratch"/default/assign-*.tar.gz; do
    name="$(basename "$tarball" .tar.gz)"
    unpacked="$scratch/unpacked/$name"
    mkdir -p "$unpacked"
    tar xzf "$tarball" -C "$unpacked"
    top="$unpacked/$name"
    commands="$(sed -n 's/^    //p' "$top/README")"
    expect "$name's README: its first command" "$(head -n 1 <<<"$commands")" = "bin/assign"
    tail -n +2 <<<"$commands" >"$unpacked/install.sh"
    # The program's status and output as another user: nobody, with
    # neither a home nor root's environment.
    as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env)
    # shellcheck disable=SC2016 # the script's own words, expanded in it
    unshare -m --propagation private bash -Eeuo pipefail -c '
        mount -t tmpfs -o mode=0755 tmpfs /usr/local
        mkdir -m 0755 /usr/local/bin
        (cd "$1" && umask 077 && bash -e "$2" </dev/null)
        shift 2
        status=0
        printf "abc\n" | "$@" env LC_ALL=C setsid /usr/local/bin/assign >"$0/out" || status=$?
        echo "exit status $status" >>"$0/out"
        "$@" env LC_ALL=C.UTF-8 MANWIDTH=80 man -P cat assign >"$0/man" 2>&1 || true
        "$@" env LC_ALL=C.UTF-8 MANWIDTH=80 man -L ru -P cat assign >"$0/man-ru" 2>&1 || true
        find /usr/local -printf "%y %m %p\n" >"$0/installed"
    ' "$unpacked" "$top" "$unpacked/install.sh" "${as_nobody[@]}"
    expect "$name: the installed files and folders not 0755 or 0644" \
        "$(grep -vE '^(d 755 |f 755 /usr/local/bin/assign$|f 644 )' "$unpacked/installed" || true)" = ""
    expect "$name: the installed program's output and status, run by nobody" \
        "$(cat "$unpacked/out")" = "$(cat "$scratch/expected")"$'\n'"exit status 255"
    expect "$name: man assign, run by nobody" "$(cat "$unpacked/man")" has '^EXIT STATUS'
    expect "$name: man -L ru assign, run by nobody" "$(cat "$unpacked/man-ru")" \
        has '^КОД ЗАВЕРШЕНИЯ'
done
# The versions the default build's README names are the newest its
# program needs.
default_top="$(echo "$scratch"/unpacked/assign-*-Linux-x86_64/assign-*-Linux-x86_64)"
symbols="$(objdump -T "$default_top/bin/assign")"
readme="$(tr '\n' ' ' <"$default_top/README")"
for library in GLIBC GLIBCXX; do
    newest="$(grep -oE "\\b${library}_[0-9.]+" <<<"$symbols" | sort -uV | tail -n 1)"
    expect "the default tarball's README: the $library version its program needs" \
        "$readme" has "\\b${newest//./\\.}\\b"
done
rm -rf "$scratch"
