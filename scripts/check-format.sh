#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

# Fails when any C++ file of the project is not formatted as .clang-format says.
set -euo pipefail
clang_format=${1:-clang-format}
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard '*.cpp' '*.h')
bad=0
for f in "${files[@]}"; do
    [[ -f $f ]] || continue
    if ! "$clang_format" --dry-run -Werror "$f" >/dev/null 2>&1; then
        echo "not formatted: $f (run: $clang_format -i $f)"
        bad=1
    fi
done
exit $bad
