# What .ci/release and .ci/reproducible share, sourced by both from the
# tree's root: the tree's files, and the output folder each empties first.
# A tree without .git (from git archive, a release's source tarball, a
# downloaded zip) is read by its .gitignore, as git would read it.

# tree_git ARGUMENTS...: git on the tree, or, where it has no repository of
# its own, on an empty one made for the call, so that .gitignore still says
# what is a build's and what is the tree's.
tree_git() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git "$@"
        return
    fi
    local empty status=0
    empty="$(mktemp -d)"
    git init -q --bare "$empty"
    git --git-dir="$empty" --work-tree=. "$@" || status=$?
    rm -rf "$empty"
    return "$status"
}

# tree_files: the tree's own files, each ended by a NUL: those git tracks,
# or, without a repository, every file that .gitignore does not ignore.
tree_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z
    else
        tree_git ls-files -z --others --exclude-standard
    fi
}

# take_output_folder FOLDER SCRIPT SUGGESTION: makes FOLDER (an absolute
# path) empty for SCRIPT's output, or ends the script with status 2 where
# emptying it could lose what is not SCRIPT's: the root, the tree, a folder
# that holds the tree, a folder inside the tree that is not a build's (one
# that .gitignore does not ignore), or any other folder that is not empty
# and holds no mark of an earlier run of SCRIPT (a user's own folder, or a
# link to one). The mark is written first, so that a run cut short can be
# run again into the same folder.
take_output_folder() {
    local folder=$1 script=$2 suggestion=$3 source reason="" status
    local mark="$folder/.made-by-$script"
    source="$(realpath .)"
    if [[ $folder == / || $source == "$folder" || $source == "$folder"/* ]]; then
        reason="is or holds the source tree"
    elif [[ $folder == "$source"/* ]]; then
        status=0
        tree_git check-ignore -q "${folder#"$source"/}/" || status=$?
        if ((status == 1)); then
            reason="lies among the source tree's own files"
        elif ((status != 0)); then
            reason="lies in the source tree, and git cannot say whether it ignores it"
        fi
    fi
    if [[ -z $reason && -e $folder && ! -f $mark ]] &&
        { [[ ! -d $folder ]] || [[ -n "$(ls -A "$folder")" ]]; }; then
        reason="is not empty and holds no mark of an earlier run of .ci/$script"
    fi
    if [[ -n $reason ]]; then
        echo ".ci/$script: $folder $reason: it would be emptied first; give a new or empty" \
            "folder, such as $suggestion" >&2
        exit 2
    fi
    rm -rf "$folder"
    mkdir -p "$folder"
    echo "made by .ci/$script: emptied by its next run" >"$mark"
}
