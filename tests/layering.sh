#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

# Checks the layers of the calendar component by its #include lines:
#  - the core (and the public headers it implements) uses Qt Core alone;
#  - nothing in the component includes the test window;
#  - only the accessibility file knows the accessibility framework, and no file of the widget
#    includes the accessibility file's header (the widget talks through a framework-free one).
# Usage: layering.sh <QtCore include folder>
set -euo pipefail
qtcore=$1
cd "$(dirname "$0")/.."
bad=0
fail() {
    echo "layering: $*"
    bad=1
}
includes() { # file -> the names it includes, one per line
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]\([^>"]*\)[>"].*/\1/p' "$1"
}

core_files=(src/calendar/core/*.h src/calendar/core/*.cpp)
for h in appointment bool16 datetime failure; do
    core_files+=("src/calendar/include/Zentrav/$h.h")
done
widget_headers=$(cd src/calendar && ls *.h)
for f in "${core_files[@]}"; do
    while read -r name; do
        case $name in
        Q*)
            [[ -f $qtcore/$name ]] || fail "$f includes <$name>, which is not Qt Core"
            ;;
        Qt*/*)
            [[ $name == QtCore/* ]] || fail "$f includes <$name>, which is not Qt Core"
            ;;
        Zentrav/calendar.h | Zentrav/calendardialog.h)
            fail "$f includes the widget header $name"
            ;;
        esac
        if grep -qx "$name" <<<"$widget_headers"; then
            fail "$f includes the widget library's $name"
        fi
    done < <(includes "$f")
done

window_headers=$(cd src/testwindow && find . -name '*.h' -printf '%f\n')
while read -r f; do
    while read -r name; do
        if grep -qx "$(basename "$name")" <<<"$window_headers"; then
            fail "$f includes the test window's $name"
        fi
    done < <(includes "$f")
done < <(find src/calendar -name '*.h' -o -name '*.cpp' -o -name '*.h.in')

while read -r f; do
    [[ $f == src/calendar/calendaraccessible.cpp ]] && continue
    while read -r name; do
        case $name in
        QAccessible*) [[ $f == src/calendar/calendaraccessible.h ]] || fail "$f includes <$name>" ;;
        calendaraccessible.h) fail "$f includes calendaraccessible.h" ;;
        esac
    done < <(includes "$f")
done < <(find src/calendar -name '*.h' -o -name '*.cpp')

exit $bad
