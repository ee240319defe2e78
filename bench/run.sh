#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

# Builds the release preset, runs every benchmark headless and writes docs/benchmarks.md.
# Usage: bench/run.sh [extra arguments for zentrav-bench, e.g. --benchmark_filter=layout]
# (with a filter the table misses rows, and the report says which and fails).
set -euo pipefail
# What the build needs is installed by scripts/setup.sh.
cd "$(dirname "$0")/.."
start=$SECONDS
cmake --preset release
cmake --build --preset release

bin=build/release/bench
results=build/release/bench/results
mkdir -p "$results"
export QT_QPA_PLATFORM=offscreen
# Pinned, so that the time texts and their widths are the same on every machine.
export LC_ALL=C.UTF-8 TZ=UTC
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime

echo "== calendar benchmarks"
"$bin/zentrav-bench" --benchmark_out="$results/calendar.json" --benchmark_out_format=json "$@" \
    2> "$results/calendar.log"
echo "== start-up"
"$bin/zentrav-bench-startup" --runs 21 --json "$results/startup.json" 2> "$results/startup.log"
"$bin/zentrav-bench-report" --calendar "$results/calendar.json" \
    --startup "$results/startup.json" --out docs/benchmarks.md
echo "done in $((SECONDS - start)) s"
