#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# upstream_tarball.sh SOURCE_DIR OUT_DIR: the release's source as OUT_DIR/tsifrolov_VERSION.orig.tar.xz,
# the upstream tarball the Debian source package is built from. It holds the files of a
# clean clone (with what is changed and not yet committed), not debian/, which travels in
# the Debian part. Its bytes depend on those files alone: names sorted, one owner, every
# time the release's date from debian/changelog.
set -eu
src=$(cd "$1" && pwd)
out=$(cd "$2" && pwd)
version=$(sed -n '1s/^[^(]*(\([^)-]*\).*/\1/p' "$src/debian/changelog")
when=$(cd "$src" && dpkg-parsechangelog -S Timestamp)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
top=tsifrolov-$version
mkdir "$stage/$top"
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # A file deleted and not yet committed is still listed.
    (cd "$src" && git -c core.quotePath=false ls-files -co --exclude-standard | while IFS= read -r f; do
        if [ -e "$f" ] || [ -L "$f" ]; then printf '%s\0' "$f"; fi
    done | xargs -0 cp --parents -P -t "$stage/$top")
else
    tar -C "$src" --exclude='./build*' --exclude='./obj-*' -cf - . | tar -C "$stage/$top" -xf -
fi
rm -rf "$stage/$top/debian"
# Only what a clone keeps of a file's mode: executable or not.
chmod -R u+rwX,go+rX,go-w "$stage/$top"
tar -C "$stage" --sort=name --mtime="@$when" --owner=0 --group=0 --numeric-owner --format=gnu \
    -cf - "$top" | xz -9e -T1 >"$out/tsifrolov_$version.orig.tar.xz"
echo "$out/tsifrolov_$version.orig.tar.xz"
