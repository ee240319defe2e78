#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

# Builds the release preset, runs every benchmark headless (offscreen, a 1000 x 800 window; the
# rows of many columns a 1600 x 900 one) at scale 1 and again under QT_SCALE_FACTOR=2, and
# writes docs/benchmarks.md, with the text of docs/profile.md as its profile section when that
# file exists. About 6 minutes.
# Usage: bench/run.sh [extra arguments for zentrav-bench, e.g. --benchmark_filter=layout]
# (with a filter the tables miss rows, and the report says which and fails).
set -euo pipefail
# What the build needs is installed by scripts/setup.sh.
cd "$(dirname "$0")/.."
start=$SECONDS
cmake --preset release -DZENTRAV_BUILD_BENCHMARKS=ON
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

unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR

echo "== calendar benchmarks, scale 1"
"$bin/zentrav-bench" --benchmark_out="$results/calendar.json" --benchmark_out_format=json "$@" \
    2> "$results/calendar.log"
# A process of its own: the scale factor is read once, when the application starts.
echo "== calendar benchmarks, scale 2"
QT_SCALE_FACTOR=2 "$bin/zentrav-bench" --benchmark_out="$results/scaled.json" \
    --benchmark_out_format=json "$@" 2> "$results/scaled.log"
echo "== a calendar showing an item model"
"$bin/zentrav-bench-model" --benchmark_out="$results/model.json" --benchmark_out_format=json \
    2> "$results/model.log"
echo "== start-up"
"$bin/zentrav-bench-startup" --runs 21 --json "$results/startup.json" 2> "$results/startup.log"
profile=()
if [[ -f docs/profile.md ]]; then
    profile=(--profile docs/profile.md)
fi
"$bin/zentrav-bench-report" --calendar "$results/calendar.json" --scaled "$results/scaled.json" \
    --startup "$results/startup.json" "${profile[@]}" --out docs/benchmarks.md
echo "done in $((SECONDS - start)) s"
