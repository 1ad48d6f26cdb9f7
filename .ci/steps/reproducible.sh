# Every artifact built twice, the second time elsewhere, and compared; every time the epoch.
install_missing cmake g++ make dpkg-dev rpm emscripten esbuild g++-mingw-w64-x86-64 \
    g++-mingw-w64-i686 g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-arm-linux-gnueabi \
    diffoscope-minimal
# The release and the check empty their output folder first: never the
# source tree, nor a folder of its own files.
for script in release reproducible; do
    for folder in . web; do
        refused="$(bash ".ci/$script" "$folder" 2>&1 || true)"
        expect "bash .ci/$script $folder (the source tree's own folder as its output)" \
            "$refused" has 'is, holds or lies among the source tree'
        expect "the tree after bash .ci/$script $folder" "$(git status --porcelain)" = ""
    done
done
bash .ci/reproducible build-reproducible
