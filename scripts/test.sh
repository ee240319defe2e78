#!/usr/bin/env bash
# Sets up, builds and runs every test, headless: the normal build, then the sanitizer build.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
cmake --workflow --preset dev
cmake --workflow --preset asan
echo "all tests passed"
