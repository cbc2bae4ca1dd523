#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_package.sh BUILD_DIR
# Builds the .deb from BUILD_DIR into a scratch folder and checks it as a distribution
# would: lintian with errors and warnings failing, the metainfo and the desktop entry
# validated, the binary's hardening read from its ELF headers. Nothing is installed
# on the system: the files go to a scratch folder that is removed at the end.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in cpack lintian appstreamcli desktop-file-validate readelf dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/out/tsifrolov_*.deb)
echo "package: $(basename "$deb")"

# Lintian warns that root should not run it, as it unpacks what it checks; the package
# is our own, and a fresh CI clone has no other user to turn to.
if ! lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1; then
    cat "$work/lintian.log" >&2
    echo "FAILED: lintian" >&2
    exit 1
fi
cat "$work/lintian.log"
echo "ok: lintian"

dpkg-deb -x "$deb" "$work/root"
appstreamcli validate --pedantic --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$work"/root/usr/share/applications/*.desktop

fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1" >&2; fail=1; fi; }
exe=$work/root/usr/lib/games/tsifrolov/tsifrolov
check "real executable at /usr/lib/games/tsifrolov" "[ -f '$exe' ] && [ ! -L '$exe' ]"
module=$work/root/usr/lib/games/tsifrolov/tsifrolov-net.so
check "network module beside the executable" "[ -f '$module' ] && [ ! -L '$module' ]"
check "/usr/games/tsifrolov runs it" "[ \"\$(readlink -f '$work/root/usr/games/tsifrolov')\" = '$exe' ]"
check "help file found beside the executable" \
      "[ -f '$work/root/usr/lib/games/tsifrolov/Tsifrolov.chm' ]"
check "postinst grants cap_net_bind_service to the executable" \
      "dpkg-deb -e '$deb' '$work/ctl' && grep -q 'setcap cap_net_bind_service=+ep /usr/lib/games/tsifrolov/tsifrolov' '$work/ctl/postinst'"
# The install manifest is what uninstalling by hand goes by: it must name every file and link.
# Installing rewrites the build folder's manifest; a developer's own one is put back.
manifest=$build/install_manifest.txt
[ -f "$manifest" ] && cp -p "$manifest" "$work/manifest.saved"
cmake --install "$build" --prefix "$work/inst" >/dev/null
installed=$(cd "$work/inst" && find . -type f -o -type l | sed "s|^\.|$work/inst|" | sort)
listed=$(sort "$manifest")
if [ -f "$work/manifest.saved" ]; then mv "$work/manifest.saved" "$manifest"; else rm -f "$manifest"; fi
check "install manifest complete" '[ "$installed" = "$listed" ]'
# CPack escapes some characters of the description as XML; dpkg would show them raw.
description=$(dpkg-deb -f "$deb" Description)
check "description free of XML escapes" '[[ $description != *"&"*";"* ]]'
# Read whole, not piped into grep -q, which would cut readelf off and fail the pipe.
header=$(readelf -h "$exe"); dynamic=$(readelf -d "$exe"); segments=$(readelf -lW "$exe")
symbols=$(readelf --dyn-syms -W "$exe")
check "PIE" '[[ $header == *"Type:"*DYN* && $dynamic == *FLAGS_1*PIE* ]]'
check "full RELRO" '[[ $segments == *GNU_RELRO* && $dynamic == *BIND_NOW* ]]'
check "stack protector" '[[ $symbols == *__stack_chk_fail* ]]'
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
unfortified=$(grep -F '"command"' "$build/compile_commands.json" | grep -v -c -- '-D_FORTIFY_SOURCE=2' || true)
check "fortified calls asked for" '[ "$unfortified" = 0 ]'
exit $fail
