# doc/packaging.md's release commands, as written, in a git archive of HEAD: a tree without .git.
# As from a release's source tarball or a downloaded zip: the guard takes
# build-release there, every artifact is built, and the sums check. Where
# the Reproducible step has run, the bytes are those built from the clone.
archive="$(mktemp -d)/assign"
mkdir "$archive"
git archive HEAD | tar -x -C "$archive"
commands="$(python3 - doc/packaging.md <<'PYTHON'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
section = text.split("\n## Reproducing a release\n", 1)[1].split("\n## ", 1)[0]
block = re.search(r"^```\n(.*?)^```$", section, re.S | re.M)[1]
for line in block.splitlines():
    print(re.sub(r"\s+#.*$", "", line))
PYTHON
)"
expect "doc/packaging.md's release commands" "$commands" has '^bash \.ci/release build-release$'
(cd "$archive" && bash -Eeuo pipefail -c "$commands")
if [[ -f build-reproducible/first/SHA256SUMS ]]; then
    expect "the archive's SHA256SUMS against the clone's" "$(cat "$archive/build-release/SHA256SUMS")" \
        = "$(cat build-reproducible/first/SHA256SUMS)"
fi
rm -rf "$(dirname "$archive")"
