#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

# Sets up, builds and runs every test, headless: the license check of every file, the normal
# build with the API documentation and the example built against an installed prefix, the
# sanitizer build, the fuzz targets for a bounded time, the end-to-end run over the
# accessibility bus, and the Debian packages of an optimised build, checked by lintian and used
# to build the example. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
reuse lint
cmake --workflow --preset dev
cmake --build --preset dev --target docs
scripts/check-example.sh build/dev
cmake --workflow --preset asan
tests/fuzz/run.sh
tests/e2e/run.sh build/dev/src/app/zentrav-testprogram
tests/e2e/run.sh --week build/dev/tests/e2e/e2e_weekview
tests/e2e/run.sh --viewer build/dev/tests/e2e/e2e_dayviewer
cmake --preset release
cmake --build --preset release
scripts/check-packages.sh build/release
echo "all tests passed"
