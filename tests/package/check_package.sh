#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_package.sh SOURCE_DIR BUILD_DIR
# Builds the source and binary package from debian/ as a distribution does
# (dpkg-buildpackage) and checks them: lintian with errors and warnings failing, the
# metainfo and the desktop entry validated and agreeing, the binary's hardening read from
# its ELF headers, the launcher, and the port entry its maintainer scripts make, keep and
# remove (run by dpkg into a root of their own). The package is built twice,
# in folders of different names, from copies with different file times, in another time
# zone, and the two .debs must be byte for byte the same; the second skips the tests
# (nocheck), which must not change what is built. Nothing is installed on the system:
# everything happens in a scratch folder that is removed at the end.
set -euo pipefail
source=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in dpkg-buildpackage dh lintian appstreamcli desktop-file-validate readelf dpkg-deb; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done

# The sources as a clean clone has them (with what is being changed, not yet committed).
copy_sources() {
    mkdir -p "$1"
    if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        (cd "$source" && git ls-files -co --exclude-standard -z | xargs -0 cp --parents -P -t "$1")
    else
        tar -C "$source" --exclude='./build*' --exclude='./obj-*' -cf - . | tar -C "$1" -xf -
    fi
}
copy_sources "$work/a/tsifrolov"
copy_sources "$work/second build/src/tsifrolov"
find "$work/second build/src/tsifrolov" -exec touch -h -d '2001-02-03 04:05:06' {} +
# The upstream tarball beside each tree, as a publisher makes it.
"$source/cmake/upstream_tarball.sh" "$work/a/tsifrolov" "$work/a" >/dev/null
"$source/cmake/upstream_tarball.sh" "$work/second build/src/tsifrolov" "$work/second build/src" >/dev/null

# Both at once, half the processors each.
jobs=$(( ($(nproc 2>/dev/null || echo 2) + 1) / 2 ))
(cd "$work/a/tsifrolov" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc \
    >"$work/a.log" 2>&1) & first=$!
(cd "$work/second build/src/tsifrolov" && TZ=Asia/Vladivostok DEB_BUILD_OPTIONS="parallel=$jobs nocheck" \
    dpkg-buildpackage -us -uc -b >"$work/b.log" 2>&1) & second=$!
status=0
wait $first || { tail -n 40 "$work/a.log" >&2; echo "FAILED: dpkg-buildpackage" >&2; status=1; }
wait $second || { tail -n 40 "$work/b.log" >&2; echo "FAILED: second dpkg-buildpackage" >&2; status=1; }
[ $status = 0 ] || exit 1
deb=$(ls "$work"/a/tsifrolov_*_*.deb)
changes=$(ls "$work"/a/tsifrolov_*_*.changes)
echo "package: $(basename "$deb")"

# Lintian warns that root should not run it, as it unpacks what it checks; the package
# is our own, and a fresh CI clone has no other user to turn to. The .changes names
# the source package and the binary one.
if ! lintian --fail-on error,warning --pedantic --display-info "$changes" >"$work/lintian.log" 2>&1; then
    cat "$work/lintian.log" >&2
    echo "FAILED: lintian" >&2
    exit 1
fi
cat "$work/lintian.log"
echo "ok: lintian (source and binary)"

fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1" >&2; fail=1; fi; }

second_deb=$(ls "$work/second build/src/"tsifrolov_*_*.deb)
if cmp -s "$deb" "$second_deb"; then
    echo "ok: two builds give the same package"
else
    echo "FAILED: two builds give different packages" >&2
    fail=1
    for d in a b; do
        mkdir -p "$work/cmp/$d"
        [ $d = a ] && from=$deb || from=$second_deb
        dpkg-deb -R "$from" "$work/cmp/$d"
        dpkg-deb -c "$from" | sed 's/^\S* *\S* *\S* *//' >"$work/cmp/$d.list"
    done
    diff -r "$work/cmp/a" "$work/cmp/b" >&2 || true
    diff "$work/cmp/a.list" "$work/cmp/b.list" >&2 || true
fi

dpkg-deb -x "$deb" "$work/root"
appstreamcli validate --pedantic --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$work"/root/usr/share/applications/*.desktop

# The name a desktop shows from the menu and from the software centre is the same one
# in each language.
desktop=$(cat "$work"/root/usr/share/applications/*.desktop)
metainfo=$(cat "$work"/root/usr/share/metainfo/*.metainfo.xml)
for pair in "Name=|<name>" "Name[ru]=|<name xml:lang=\"ru\">"; do
    key=${pair%%|*} tag=${pair#*|}
    from_desktop=$(grep -F -m1 "$key" <<<"$desktop" | sed "s/^[^=]*=//")
    from_metainfo=$(grep -F -m1 "$tag" <<<"$metainfo" | sed 's/^ *<name[^>]*>//; s/<\/name>.*//')
    check "$key '$from_desktop' is the metainfo's $tag '$from_metainfo'" \
          '[ -n "$from_desktop" ] && [ "$from_desktop" = "$from_metainfo" ]'
done

# The release is named once: the package's upstream version and date are the program's.
version=$(dpkg-deb -f "$deb" Version)
project=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
check "package version $version is the program's $project" '[ "${version%-*}" = "$project" ]'
released=$(date -u -d "$(cd "$work/a/tsifrolov" && dpkg-parsechangelog -S Date)" +%F)
check "metainfo's release date is the changelog's $released" \
      '[[ $metainfo == *"<release version=\"$project\" date=\"$released\">"* ]]'

exe=$work/root/usr/lib/games/tsifrolov/tsifrolov
launcher=$work/root/usr/games/tsifrolov
check "real executable at /usr/lib/games/tsifrolov" "[ -f '$exe' ] && [ ! -L '$exe' ]"
module=$work/root/usr/lib/games/tsifrolov/tsifrolov-net.so
check "network module beside the executable" "[ -f '$module' ] && [ ! -L '$module' ]"
reader=$work/root/usr/lib/games/tsifrolov/tsifrolov-help
check "help file's reader beside the executable" "[ -f '$reader' ] && [ -x '$reader' ] && [ ! -L '$reader' ]"
check "help file found beside the executable" \
      "[ -f '$work/root/usr/lib/games/tsifrolov/Tsifrolov.chm' ]"
# The game holds no right of its own: no file capability, no set-id bit, and the command
# starts it through authbind, which allows port 183 alone.
check "no set-id bit, no capability set by a maintainer script" \
      "[ -z \"\$(find '$work/root' -type f -perm /6000)\" ] && dpkg-deb -e '$deb' '$work/ctl' && ! grep -qs -e setcap -e 'chmod.*[ug]+s' '$work'/ctl/*"
target=$(sed -n 's|^game="$(dirname "$(readlink -f "$0")")/\(.*\)"$|\1|p' "$launcher")
check "/usr/games/tsifrolov starts the executable through authbind" \
      "sh -n '$launcher' && grep -q '^ *exec /usr/bin/authbind \"\$game\"' '$launcher' && [ -n '$target' ] && [ \"\$(readlink -f '$work/root/usr/games/$target')\" = '$exe' ]"
check "the package ships no authbind entry; its scripts make it" \
      "[ ! -e '$work/root/etc/authbind' ] && [ -x '$work/ctl/postinst' ] && [ -x '$work/ctl/postrm' ]"
# The maintainer scripts as dpkg runs them, into a root of their own (DPKG_ROOT) that
# holds a stand-in for authbind, owner of its folders as the real one is: a first install makes the entry for port 183 alone, executable by
# everyone; an administrator's narrower entry stays through a reinstall and an upgrade;
# removing keeps it, purging removes it.
sysroot=$work/sysroot
byport=$sysroot/etc/authbind/byport
mkdir -p "$sysroot/var/lib/dpkg/info" "$sysroot/var/lib/dpkg/updates"
: >"$sysroot/var/lib/dpkg/status"
in_root() { dpkg --root="$sysroot" --force-script-chrootless --force-depends "$@" >>"$work/dpkg.log" 2>&1; }
mkdir -p "$work/authbind/DEBIAN" "$work/authbind/etc/authbind/byport"
printf '%s\n' 'Package: authbind' 'Version: 0' 'Architecture: all' 'Maintainer: none <none@localhost>' \
    'Description: stand-in' ' Owns the folders.' >"$work/authbind/DEBIAN/control"
dpkg-deb --root-owner-group -b "$work/authbind" "$work/authbind.deb" >/dev/null
in_root -i "$work/authbind.deb" || { cat "$work/dpkg.log" >&2; exit 1; }
# The same package under a later version, for the upgrade.
mkdir -p "$work/next" "$work/old"
dpkg-deb -R "$deb" "$work/next/tree"
sed -i "s/^Version: .*/Version: $version+next1/" "$work/next/tree/DEBIAN/control"
dpkg-deb --root-owner-group -b "$work/next/tree" "$work/next/next.deb" >/dev/null
entry_is() { [ "$(cd "$byport" && stat -c '%n %F %a %s' -- *)" = "183 $1" ]; }
check "first install: /etc/authbind/byport/183 alone, an empty file executable by everyone" \
      "in_root -i '$deb' && entry_is 'regular empty file 755 0'"
chmod 0700 "$byport/183"
check "an administrator's entry kept by a reinstall" "in_root -i '$deb' && entry_is 'regular empty file 700 0'"
check "and by an upgrade" "in_root -i '$work/next/next.deb' && entry_is 'regular empty file 700 0'"
check "and by a remove" "in_root -r tsifrolov && entry_is 'regular empty file 700 0'"
check "purge removes it" "in_root -P tsifrolov && [ -z \"\$(ls -A '$byport')\" ]"
# The release before shipped the entry as a link to the game, which dpkg takes away
# on the upgrade; the upgrade's script makes the entry in its place.
dpkg-deb -R "$deb" "$work/old/tree"
rm "$work/old/tree/DEBIAN/postinst" "$work/old/tree/DEBIAN/postrm"
sed -i "s/^Version: .*/Version: $project/" "$work/old/tree/DEBIAN/control"
mkdir -p "$work/old/tree/etc/authbind/byport"
ln -s /usr/lib/games/tsifrolov/tsifrolov "$work/old/tree/etc/authbind/byport/183"
dpkg-deb --root-owner-group -b "$work/old/tree" "$work/old/old.deb" >/dev/null
check "an upgrade from the release that shipped a link makes the entry" \
      "in_root -i '$work/old/old.deb' && [ -L '$byport/183' ] && in_root -i '$deb' && entry_is 'regular empty file 755 0'"
check "authbind in Depends" '[[ $(dpkg-deb -f "$deb" Depends) == *authbind* ]]'
# The install manifest is what uninstalling by hand goes by: it must name every file and link.
# Installing rewrites the build folder's manifest; a developer's own one is put back.
manifest=$build/install_manifest.txt
[ -f "$manifest" ] && cp -p "$manifest" "$work/manifest.saved"
cmake --install "$build" --prefix "$work/inst" >/dev/null
installed=$(cd "$work/inst" && find . -type f -o -type l | sed "s|^\.|$work/inst|" | sort)
listed=$(sort "$manifest")
if [ -f "$work/manifest.saved" ]; then mv "$work/manifest.saved" "$manifest"; else rm -f "$manifest"; fi
check "install manifest complete" '[ "$installed" = "$listed" ]'
# Read whole, not piped into grep -q, which would cut readelf off and fail the pipe.
header=$(readelf -h "$exe"); dynamic=$(readelf -d "$exe"); segments=$(readelf -lW "$exe")
symbols=$(readelf --dyn-syms -W "$exe")
check "PIE" '[[ $header == *"Type:"*DYN* && $dynamic == *FLAGS_1*PIE* ]]'
check "full RELRO" '[[ $segments == *GNU_RELRO* && $dynamic == *BIND_NOW* ]]'
check "stack protector" '[[ $symbols == *__stack_chk_fail* ]]'
rdynamic=$(readelf -d "$reader"); rsegments=$(readelf -lW "$reader")
check "reader PIE and full RELRO" '[[ $rdynamic == *FLAGS_1*PIE* && $rsegments == *GNU_RELRO* && $rdynamic == *BIND_NOW* ]]'
# The executable starts without the network libraries; the module brings them.
check "executable does not need libQt6Network" '[[ $dynamic != *libQt6Network* ]]'
mdynamic=$(readelf -d "$module"); msegments=$(readelf -lW "$module"); msymbols=$(readelf --dyn-syms -W "$module")
check "module needs libQt6Network" '[[ $mdynamic == *libQt6Network* ]]'
check "module full RELRO" '[[ $msegments == *GNU_RELRO* && $mdynamic == *BIND_NOW* ]]'
check "module stack protector" '[[ $msymbols == *__stack_chk_fail* ]]'
check "module exports its entry" '[[ $msymbols == *TsifrolovNetEngine* ]]'
check "libqt6network6 in Depends" '[[ $(dpkg-deb -f "$deb" Depends) == *libqt6network6* ]]'
# Fortified calls only show in the binary where a buffer's size is known at compile time;
# what can be checked for every source is that the compiler was asked for them.
commands=$(ls "$work"/a/tsifrolov/obj-*/compile_commands.json)
unfortified=$(grep -F '"command"' "$commands" | grep -v -c -- '-D_FORTIFY_SOURCE=2' || true)
check "fortified calls asked for" '[ "$unfortified" = 0 ]'
exit $fail
