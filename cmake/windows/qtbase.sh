#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Debian's own qtbase for MinGW-w64 once and prints the prefix it is installed in.
# The prefix is cached outside the source tree, keyed by the Qt source version (that of
# the host's qt6-base-dev, whose tools it uses), the compiler and the flags below.
# The source comes through a private apt sources list and state folder: the machine's apt
# configuration is left alone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=${TSIF_JOBS:-$(nproc)}
[ "$jobs" -gt 6 ] && jobs=6

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
cxx=x86_64-w64-mingw32-g++-posix
cxx_version=$($cxx -dumpfullversion)-$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)

flags=(
    -DCMAKE_BUILD_TYPE=Release
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DINPUT_opengl=no -DFEATURE_vulkan=OFF
    # Debian's source has no wintab header.
    -DFEATURE_tabletevent=OFF
    # The game needs Core, Gui, Widgets and Network alone; no ICU, so Windows-1251 is ours.
    -DFEATURE_icu=OFF -DINPUT_openssl=no -DFEATURE_sql=OFF -DFEATURE_dbus=OFF
    -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_testlib=OFF -DFEATURE_sql=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
)
flags_hash=$( { printf '%s\n' "${flags[@]}"; cat "$here/mingw-toolchain.cmake"; } | sha256sum | cut -c1-12)
cache=${TSIF_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tsifrolov/qtbase-mingw}
key="${qt_version//[^A-Za-z0-9.+-]/_}-gcc${cxx_version//[^A-Za-z0-9.+-]/_}-$flags_hash"
prefix=$cache/$key

# shellcheck source=debian_source.sh
. "$here/debian_source.sh"
# One build at a time per key.
cached_or_locked "$prefix"

work=$cache/work-$key
rm -rf "$work" "$prefix"
debian_source "$work" qt6-base-dev "qt6-base=$qt_version"
src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
[ -n "$src" ] || { echo "qtbase.sh: the source did not unpack" >&2; exit 1; }

# The prefix keeps its own copy of the toolchain file: Qt's toolchain records its path.
mkdir -p "$prefix"
cp "$here/mingw-toolchain.cmake" "$prefix/mingw-toolchain.cmake"
log=$work/build.log
echo "qtbase.sh: building qtbase for MinGW with $jobs jobs into $prefix (log: $log)" >&2
fail() { tail -40 "$log" >&2; echo "qtbase.sh: $1 failed; the log is $log" >&2; exit 1; }
cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-toolchain.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${flags[@]}" >"$log" 2>&1 || fail configure
cmake --build "$work/build" -j "$jobs" >>"$log" 2>&1 || fail build
cmake --install "$work/build" >>"$log" 2>&1 || fail install
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
