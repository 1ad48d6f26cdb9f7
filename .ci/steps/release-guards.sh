# The output folders .ci/release and .ci/reproducible empty first: which they refuse and which they take.
# Refused before anything is built: the tree, a folder of its own files,
# the folder that holds it, and any folder that is not empty and holds no
# mark of an earlier run of the same script (a user's folder, a link to
# one, the tree's own build folder), each left as it was. Taken: a new
# folder, an empty one, and one of the same script's earlier runs. Each
# case in a tree without .git, a git archive of HEAD in a folder of the
# step's own (so that a guard that fails empties nothing of the clone's
# or of the folder around it), whose files the scripts read by its
# .gitignore; then the cases that concern git in the clone.
scratch="$(mktemp -d)"
archive="$scratch/assign"
mkdir -p "$archive" "$scratch/user's folder" "$scratch/empty"
git archive HEAD | tar -x -C "$archive"
expect "the archive: no .git" "$(find "$archive" -maxdepth 1 -name .git)" = ""
mkdir "$archive/build"
echo "a build's file" >"$archive/build/CMakeCache.txt"
echo "a file of the user's" >"$scratch/user's folder/notes"
ln -s "$scratch/user's folder" "$archive/build-link"
listing() { (cd "$scratch" && find . -path ./assign/.git -prune -o -printf '%y %p\n' | LC_ALL=C sort); }
before="$(listing)"
for script in release reproducible; do
    for folder in . web .. build build-link "$scratch/user's folder"; do
        status=0
        refused="$(cd "$archive" && timeout 20 bash ".ci/$script" "$folder" 2>&1)" || status=$?
        expect "bash .ci/$script $folder: its status" "$status" = 2
        expect "bash .ci/$script $folder: why" "$refused" \
            has "^\\.ci/$script: .* it would be emptied first"
    done
    expect "the step's folder after bash .ci/$script's refusals" "$(listing)" = "$before"
done
# take TREE FOLDER SCRIPT: .ci/tree.sh's take_output_folder, from TREE,
# in a subshell (it ends a script it refuses); prints its status.
take() {
    local status=0
    (cd "$1" && source .ci/tree.sh && take_output_folder "$2" "$3" "build-$3") 2>/dev/null ||
        status=$?
    echo "$status"
}
for script in release reproducible; do
    other=release
    [[ $script == release ]] && other=reproducible
    for tree in "$archive" "$PWD"; do
        expect "$tree: build-$script, new" "$(take "$tree" "$tree/build-$script" "$script")" = 0
        expect "$tree: build-$script: its mark" "$(ls -A "$tree/build-$script")" \
            = ".made-by-$script"
        touch "$tree/build-$script/an artifact"
        expect "$tree: build-$script, an earlier run's" \
            "$(take "$tree" "$tree/build-$script" "$script")" = 0
        expect "$tree: build-$script, emptied" "$(ls -A "$tree/build-$script")" \
            = ".made-by-$script"
        touch "$tree/build-$script/an artifact"
        expect "$tree: build-$script, the other script's" \
            "$(take "$tree" "$tree/build-$script" "$other")" = 2
        rm -rf "$tree/build-$script"
        expect "$tree: web, the tree's" "$(take "$tree" "$tree/web" "$script")" = 2
        expect "$tree: a new folder that the tree does not ignore" \
            "$(take "$tree" "$tree/output" "$script")" = 2
    done
    expect "an empty folder" "$(take "$archive" "$scratch/empty" "$script")" = 0
    rm -rf "$scratch/empty"
    mkdir "$scratch/empty"
    expect "the folder that holds the tree" "$(take "$archive" "$scratch" "$script")" = 2
    # ... even where it holds the script's mark (the tree unpacked into
    # an earlier run's folder).
    touch "$scratch/.made-by-$script"
    expect "the folder that holds the tree, marked" "$(take "$archive" "$scratch" "$script")" = 2
    rm "$scratch/.made-by-$script"
done
expect "the clone after the guards' cases" "$(git status --porcelain)" = ""
# rpmbuild cannot build in a path with a space: where the temporary folder
# has one too, the release fails rather than leave the .rpm out unasked.
mkdir "$scratch/temporary folder"
status=0
failed="$(cd "$archive" && TMPDIR="$scratch/temporary folder" \
    bash .ci/release "$scratch/output folder" 2>&1)" || status=$?
expect "bash .ci/release with a space in its folder and TMPDIR: its status" "$status" = 1
expect "bash .ci/release with a space in its folder and TMPDIR: why" "$failed" \
    has '^\.ci/release: no \.rpm: rpmbuild cannot build in .*--no-rpm to leave the \.rpm out$'
expect "bash .ci/release with a space in its folder and TMPDIR: no .rpm" \
    "$(ls "$scratch/output folder")" lacks '\.rpm$'

# .ci/reproducible copies the archive's files, as it does the clone's.
expect "the archive's files, as .ci/tree.sh lists them" \
    "$(cd "$archive" && rm -rf build build-link && source .ci/tree.sh && tree_files |
        tr '\0' '\n' | LC_ALL=C sort)" \
    = "$(git ls-tree -r --name-only HEAD | LC_ALL=C sort)"
rm -rf "$scratch"
