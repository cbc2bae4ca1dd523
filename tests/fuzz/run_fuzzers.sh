#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run_fuzzers.sh SOURCE_DIR BUILD_DIR CLANGXX SECONDS [MADE_SEEDS_DIR]
# Builds every fuzz target with clang and runs them from their seed corpora for
# SECONDS together, shared evenly, so a new target does not lengthen the suite. Seeds
# come from SOURCE_DIR/seeds/NAME and, for those the build makes, MADE_SEEDS_DIR/NAME.
set -euo pipefail
src=$1 build=$2 cxx=$3 total=$4 made=${5:-}
cmake -S "$src" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
shopt -s nullglob
fuzzers=()
for fuzzer in "$build"/fuzz_*; do
    [ -f "$fuzzer" ] && [ -x "$fuzzer" ] && fuzzers+=("$fuzzer")
done
[ ${#fuzzers[@]} -gt 0 ] || { echo "no fuzz targets built" >&2; exit 1; }
seconds=$((total / ${#fuzzers[@]}))
[ "$seconds" -ge 1 ] || seconds=1
ran=0
for fuzzer in "${fuzzers[@]}"; do
    name=$(basename "$fuzzer")
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    seeds=()
    [ -d "$src/seeds/$name" ] && seeds=("$src/seeds/$name")
    [ -n "$made" ] && [ -d "$made/$name" ] && seeds+=("$made/$name")
    echo "== $name: ${seconds}s"
    "$fuzzer" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
        "$corpus" "${seeds[@]}" 2>"$build/$name.log" || { tail -n 60 "$build/$name.log"; exit 1; }
    grep -E '^stat::number_of_executed_units' "$build/$name.log" || true
    ran=$((ran + 1))
done
echo "fuzz targets run: $ran"
