# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the builders of Windows libraries from Debian's source, each cached in a prefix.

# cached_or_locked PREFIX: prints PREFIX and ends the script where a finished build is there;
# otherwise takes the build's lock (a second caller waits, then takes the finished prefix).
cached_or_locked() {
    local prefix=$1
    [ -f "$prefix/.complete" ] && { echo "$prefix"; exit 0; }
    mkdir -p "$(dirname "$prefix")"
    exec 9>"$prefix.lock"
    flock 9
    [ -f "$prefix/.complete" ] && { echo "$prefix"; exit 0; }
    return 0
}

# debian_source WORK PACKAGE SOURCE=VERSION...
# unpacks Debian's source packages into WORK/src, from the archive the host's PACKAGE came
# from, through a private apt sources list and state folder under WORK: the machine's apt
# configuration is left alone. The caller's name prefixes its messages.
debian_source() {
    local work=$1 package=$2
    shift 2
    local me origin uri suite
    me=$(basename "$0")
    mkdir -p "$work/apt/lists/partial" "$work/apt/archives/partial" "$work/src"
    origin=$(apt-cache policy "$package" | awk '/\*\*\*/{getline; print $2, $3; exit}')
    uri=${origin% *}
    suite=${origin#* }; suite=${suite%%/*}
    [ -n "$uri" ] && [ -n "$suite" ] || { echo "$me: no archive found for $package" >&2; return 1; }
    echo "deb-src $uri $suite main" >"$work/apt/sources.list"
    local apt_opts=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
                    -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache::Archives=$work/apt/archives"
                    -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o "Debug::NoLocking=1"
                    -o "APT::Sandbox::User=$(id -un)")
    echo "$me: fetching $* from $uri $suite" >&2
    apt-get "${apt_opts[@]}" -q update >&2
    (cd "$work/src" && apt-get "${apt_opts[@]}" -q source --only-source "$@" >&2)
}
