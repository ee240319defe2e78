#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

# Installs a build into a temporary prefix, then builds examples/dayview (its day and week
# programs, and examples/dayviewer, when the iCalendar reader was built) against that prefix
# alone (not the build tree) and runs them headless, as a user of the installed library would.
# Usage: check-example.sh <build dir>
set -euo pipefail
build=$(realpath "$1")
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S examples/dayview -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null
cmake --build "$work/build" >/dev/null
libdir=$(dirname "$(find "$work/prefix" -name 'libZentravCalendar.so.1' -print -quit)")
out=$(LD_LIBRARY_PATH="$libdir" QT_QPA_PLATFORM=offscreen "$work/build/dayview" --self-test 2>/dev/null)
echo "$out"
[[ $out == *"clicked Design review"* ]] || { echo "the example did not run as expected"; exit 1; }
if ldd "$work/build/dayview" | grep -q "$build"; then
    echo "the example linked the build tree instead of the installed prefix"
    exit 1
fi
week=$(LD_LIBRARY_PATH="$libdir" QT_QPA_PLATFORM=offscreen "$work/build/weekview" --self-test 2>/dev/null)
echo "$week"
[[ $week == *"Moved Planning to Room B"* ]] || { echo "the week example did not run as expected"; exit 1; }
echo "example built and run against the installed prefix"

# The day viewer, where the iCalendar reader was built: found as the package's component.
if [[ -f $(dirname "$(find "$work/prefix" -name ZentravCalendarConfig.cmake -print -quit)")/ZentravCalendarICalendarTargets.cmake ]]; then
    cmake -S examples/dayviewer -B "$work/viewer" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" \
        -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null
    cmake --build "$work/viewer" >/dev/null
    help=$(LD_LIBRARY_PATH="$libdir" QT_QPA_PLATFORM=offscreen "$work/viewer/dayviewer" --help)
    [[ $help == *"--date <YYYY-MM-DD>"* ]] || { echo "dayviewer --help did not say its options"; exit 1; }
    if ldd "$work/viewer/dayviewer" | grep -q "$build"; then
        echo "the day viewer linked the build tree instead of the installed prefix"
        exit 1
    fi
    echo "day viewer built and run against the installed prefix"
fi
