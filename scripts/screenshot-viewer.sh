#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

# Takes docs/screenshot-viewer.png: the day viewer of examples/dayviewer under Xvfb with a window
# manager, showing tests/data/ical/berlin.ics and newyork.ics in their two colours on 29 March
# 2026, the day Berlin's clocks go forward, in Berlin's time. With `week`, it takes
# docs/screenshot-viewer-week.png instead: the week of that day, each file in columns of its own.
# Usage: scripts/screenshot-viewer.sh <path to dayviewer> [week]
# (build it as scripts/check-example.sh does: against an installed prefix, whose library folder
# then goes into LD_LIBRARY_PATH). Everything it starts is ended on every exit.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
viewer=${1:?usage: $0 <path to dayviewer>}
[[ -x $viewer ]] || { echo "screenshot-viewer: no program at $viewer" >&2; exit 2; }
for tool in Xvfb openbox xprop xdotool import setsid; do
    command -v "$tool" >/dev/null || { echo "screenshot-viewer: $tool is missing (run scripts/setup.sh)" >&2; exit 2; }
done
name=screenshot-viewer
options=(--date 2026-03-29)
if [[ ${2:-} == week ]]; then
    name=screenshot-viewer-week
    options=(--date 2026-03-29 --week --by-file)
fi
# shellcheck source=scripts/xsession.sh
source "$here/scripts/xsession.sh"
start_xsession

data=$here/tests/data/ical
spawn env TZ=Europe/Berlin LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" \
    "$viewer" "${options[@]}" "$data/berlin.ics" "$data/newyork.ics"
window=
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name "Day viewer" 2>/dev/null | head -n1) && [[ -n $window ]] && break
    sleep 0.1
done
[[ -n $window ]] || fail "the viewer's window did not appear"
sleep 1
import -window "$window" -frame "$here/docs/$name.png"
echo "wrote $here/docs/$name.png"
