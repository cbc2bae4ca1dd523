#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Debian's own miniupnpc and libnatpmp for MinGW-w64 once, as static libraries for the
# network module, and prints the prefix they are installed in. Cached outside the source tree
# like qtbase, keyed by both source versions (those of the host's -dev packages), the
# compiler and the flags below; the sources come as qtbase's do.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

upnp_version=$(dpkg-query -W -f='${source:Version}' libminiupnpc-dev)
natpmp_version=$(dpkg-query -W -f='${source:Version}' libnatpmp-dev)
cc=x86_64-w64-mingw32-gcc-posix
cc_version=$($cc -dumpfullversion)-$(dpkg-query -W -f='${Version}' gcc-mingw-w64-x86-64-posix 2>/dev/null || echo unknown)
cflags="-O2 -DSTATICLIB -DMINIUPNP_STATICLIB -DWIN32 -D_WIN32_WINNT=0x0601"
upnp_flags=(-DCMAKE_BUILD_TYPE=Release -DUPNPC_BUILD_STATIC=ON -DUPNPC_BUILD_SHARED=OFF
            -DUPNPC_BUILD_TESTS=OFF -DUPNPC_BUILD_SAMPLE=OFF)
# This script is part of the key: a change to how they are built builds them anew.
flags_hash=$( { echo "$cflags"; printf '%s\n' "${upnp_flags[@]}"; cat "$here/mingw-toolchain.cmake" "$0"; } | sha256sum | cut -c1-12)
cache=${TSIF_ROUTER_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tsifrolov/router-mingw}
key="miniupnpc-${upnp_version//[^A-Za-z0-9.+-]/_}-natpmp-${natpmp_version//[^A-Za-z0-9.+-]/_}-gcc${cc_version//[^A-Za-z0-9.+-]/_}-$flags_hash"
prefix=$cache/$key

# shellcheck source=debian_source.sh
. "$here/debian_source.sh"
# One build at a time per key.
cached_or_locked "$prefix"

work=$cache/work-$key
rm -rf "$work" "$prefix"
debian_source "$work" libminiupnpc-dev "miniupnpc=$upnp_version" "libnatpmp=$natpmp_version"
upnp_src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'miniupnpc-*' | head -1)
natpmp_src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'libnatpmp-*' | head -1)
[ -n "$upnp_src" ] && [ -n "$natpmp_src" ] || { echo "router_libs.sh: the sources did not unpack" >&2; exit 1; }

log=$work/build.log
fail() { tail -40 "$log" >&2; echo "router_libs.sh: $1 failed; the log is $log" >&2; exit 1; }
mkdir -p "$prefix/include" "$prefix/lib"
cmake -S "$upnp_src" -B "$work/upnp" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" \
    -DCMAKE_C_FLAGS="$cflags" -DCMAKE_INSTALL_PREFIX="$prefix" "${upnp_flags[@]}" >"$log" 2>&1 || fail "miniupnpc configure"
cmake --build "$work/upnp" >>"$log" 2>&1 || fail "miniupnpc build"
cmake --install "$work/upnp" >>"$log" 2>&1 || fail "miniupnpc install"

# libnatpmp has a plain Makefile for Unix; its three sources are all Windows needs.
for f in natpmp getgateway wingettimeofday; do
    $cc $cflags -c "$natpmp_src/$f.c" -o "$work/$f.o" >>"$log" 2>&1 || fail "libnatpmp $f.c"
done
x86_64-w64-mingw32-ar rcs "$prefix/lib/libnatpmp.a" "$work/natpmp.o" "$work/getgateway.o" "$work/wingettimeofday.o"
cp "$natpmp_src"/natpmp.h "$prefix/include/"
# natpmp.h includes it on Windows.
cp "$natpmp_src/declspec.h" "$prefix/include/"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
