# cppcheck over the native build's sources and both Windows builds'.
install_missing cppcheck
need_build
need_windows
cppcheck --project=build/compile_commands.json --library=googletest --library=posix \
    --enable=warning,style,performance,portability --inline-suppr --error-exitcode=1 --quiet
for windows in windows:win64 windows32:win32W; do
    cppcheck --project="build/${windows%%:*}/compile_commands.json" --library=windows \
        --platform="${windows#*:}" --enable=warning,style,performance,portability --inline-suppr \
        --error-exitcode=1 --quiet
done
