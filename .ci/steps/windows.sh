# Both Windows exes, 64-bit and 32-bit, with the page: for Windows 7 and later, hardened.
# Each as folder:toolchain file, the one the wine suites configure it with
# (or with which a run that left those suites out makes it first).
install_missing g++-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64-x86-64 \
    binutils-mingw-w64-i686
need_page
need_windows
for windows in windows:mingw-w64 windows32:mingw-w64-i686; do
    folder="build/${windows%%:*}"
    cmake -S . -B "$folder" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/${windows#*:}.cmake" \
        -DASSIGN_WEB_PAGE="$PWD/build/web/assign.html"
    cmake --build "$folder"
    # The oldest system the exe's header names: Windows 7, 6.1.
    header="$(TZ=UTC0 objdump -p "$folder/assign.exe")"
    for field in OSystem Subsystem; do
        expect "$folder/assign.exe's header" "$header" has "^Major${field}Version[[:space:]]+6\$"
        expect "$folder/assign.exe's header" "$header" has "^Minor${field}Version[[:space:]]+1\$"
    done
    # No link time in the build's exe (the zip's, stripped by cpack, has the
    # packages' time: the release step's checks).
    expect "$folder/assign.exe's time stamp" "$header" \
        has '^Time/Date[[:space:]]+Thu Jan  1 00:00:00 1970$'
    # The stack protector and fortify given to every source of the exe.
    expect "$folder/assign.exe's sources compiled without the protector or fortify" "$(python3 -c '
import json, sys
for source in json.load(open(sys.argv[1])):
    flags = source["command"].split()
    output = flags[flags.index("-o") + 1]
    if output.startswith(("CMakeFiles/assign.dir/", "CMakeFiles/assign_core.dir/")):
        if not {"-fstack-protector-strong", "-D_FORTIFY_SOURCE=2"} <= set(flags):
            print(source["file"])' "$folder/compile_commands.json")" = ""
done
expect "build/windows32/assign.exe's header" "$(objdump -p build/windows32/assign.exe)" \
    has '^Magic[[:space:]]+010b[[:space:]]+\(PE32\)$'
