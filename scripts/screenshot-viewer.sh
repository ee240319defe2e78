#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

# Takes docs/screenshot-viewer.png: the day viewer of examples/dayviewer under Xvfb with a window
# manager, showing tests/data/ical/berlin.ics and newyork.ics in their two colours on 29 March
# 2026, the day Berlin's clocks go forward, in Berlin's time.
# Usage: scripts/screenshot-viewer.sh <path to dayviewer>
# (build it as scripts/check-example.sh does: against an installed prefix, whose library folder
# then goes into LD_LIBRARY_PATH). Everything it starts is ended on every exit.
# shellcheck disable=SC2317  # cleanup runs from the traps
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
viewer=${1:?usage: $0 <path to dayviewer>}
[[ -x $viewer ]] || { echo "screenshot-viewer: no program at $viewer" >&2; exit 2; }
for tool in Xvfb openbox xprop xdotool import setsid; do
    command -v "$tool" >/dev/null || { echo "screenshot-viewer: $tool is missing (run scripts/setup.sh)" >&2; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/zentrav-screenshot.XXXXXX")
pgids=()
cleanup() {
    local status=$? i
    trap - EXIT INT TERM
    for ((i = ${#pgids[@]} - 1; i >= 0; i--)); do
        kill -TERM -- "-${pgids[i]}" 2>/dev/null || continue
        for _ in $(seq 20); do
            kill -0 -- "-${pgids[i]}" 2>/dev/null || break
            sleep 0.05
        done
        kill -KILL -- "-${pgids[i]}" 2>/dev/null || true
    done
    if ((status != 0)) && [[ -s $work/log ]]; then
        tail -n 40 "$work/log" >&2
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
fail() { echo "screenshot-viewer: $*" >&2; exit 1; }

: >"$work/display"
setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$work/display" >>"$work/log" 2>&1 &
pgids+=($!)
for _ in $(seq 100); do grep -q '^[0-9]' "$work/display" && break; sleep 0.1; done
grep -q '^[0-9]' "$work/display" || fail "Xvfb did not start"
DISPLAY=:$(head -n1 "$work/display")
export DISPLAY
setsid openbox --sm-disable >>"$work/log" 2>&1 &
pgids+=($!)
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done

data=$here/tests/data/ical
TZ=Europe/Berlin LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work \
    setsid "$viewer" --date 2026-03-29 "$data/berlin.ics" "$data/newyork.ics" >>"$work/log" 2>&1 &
pgids+=($!)
window=
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name "Day viewer" 2>/dev/null | head -n1) && [[ -n $window ]] && break
    sleep 0.1
done
[[ -n $window ]] || fail "the viewer's window did not appear"
sleep 1
import -window "$window" -frame "$here/docs/screenshot-viewer.png"
echo "wrote $here/docs/screenshot-viewer.png"
