#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

# Takes screenshots of the running program under Xvfb with a window manager:
#   docs/screenshot-main.png            the main window after start-up (start-up dialog closed)
#   docs/screenshot-dialog.png          the dialog opened by "Show Date Picker", with its picker
#   docs/screenshot-message.png         with "message": the box that a double click on Meeting 4
#                                       opens
#   docs/screenshot-main-maximized.png  with "maximize": the main window maximized
# Usage: scripts/screenshot.sh [path to the program] [extra steps: insert,message,maximize]
#        [file suffix]   ("message" needs "insert")
# The program's environment passes through, so QT_SCALE_FACTOR=2 gives the high-DPI pictures,
# on a screen twice as large.
# The X server, the window manager and the program are ended on every exit, a failed or
# interrupted one too.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$here/build/dev/src/app/zentrav-testprogram}
steps=${2:-}
suffix=${3:-}
out=$here/docs
[[ -x $program ]] || { echo "screenshot: no program at $program" >&2; exit 2; }
for tool in Xvfb openbox xprop xwininfo xdotool import setsid; do
    command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing (run scripts/setup.sh)" >&2; exit 2; }
done
mkdir -p "$out"
name=screenshot
screen=1280x1024
[[ ${QT_SCALE_FACTOR:-1} != 1 ]] && screen=2560x1600
# shellcheck source=scripts/xsession.sh
source "$here/scripts/xsession.sh"
start_xsession

spawn env QT_QPA_PLATFORM=xcb "$program"

wait_window() { # name
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 && return 0
        sleep 0.1
    done
    echo "window '$1' did not appear" >&2
    return 1
}
wait_gone() { # window id
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.1
    done
    echo "window $1 did not close" >&2
    return 1
}
shoot() { # window id, file
    sleep ${SHOOT_DELAY:-0.7}
    import -window "$1" -frame "$2"
}

# The start-up dialog comes first: close it with its button's mnemonic.
dialog=$(wait_window "Zentrav 1.0 Control Test Program")
sleep 0.5
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key alt+c
wait_gone "$dialog"
main=$(wait_window "Zentrav 1.0 Control Test Program")
if [[ $steps == *insert* ]]; then
    xdotool windowactivate --sync "$main" key alt+i 2>/dev/null || xdotool key alt+i
    sleep 0.5
fi
shoot "$main" "$out/screenshot-main$suffix.png"

# "Show Date Picker" opens the dialog with its picker: tab to it from the focused button.
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key Tab Tab Tab Tab space
dialog=$(wait_window "Schedule for Quendrik")
shoot "$dialog" "$out/screenshot-dialog$suffix.png"
xdotool key --window "$dialog" alt+d
wait_gone "$dialog"
sleep 0.3
written="$out/screenshot-main$suffix.png $out/screenshot-dialog$suffix.png"

# The window's message boxes are captioned like the main window: the one that is not it.
other_window() { # name, window id not wanted
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "$2" | head -n1 | grep . \
            && return 0
        sleep 0.1
    done
    echo "no second window '$1' appeared" >&2
    return 1
}
scale=${QT_SCALE_FACTOR:-1}
if [[ $steps == *message* ]]; then
    # Meeting 4 starts at the calendar's top, in its first column.
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xdotool mousemove --window "$main" $((120 * scale)) $((220 * scale)) click --repeat 2 --delay 80 1
    box=$(other_window "Zentrav 1.0 Control Test Program" "$main")
    shoot "$box" "$out/screenshot-message$suffix.png"
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key Return
    wait_gone "$box"
    written="$written $out/screenshot-message$suffix.png"
fi
if [[ $steps == *maximize* ]]; then
    # A double click on the middle of the title bar, as a person maximizes.
    read -r x y width < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ { x = $4 }
        /Absolute upper-left Y/ { y = $4 } /Width/ { w = $2 } END { print x, y, w }')
    xdotool mousemove --sync $((x + width / 2)) $((y - 8 * scale)) click --repeat 2 --delay 80 1
    for _ in $(seq 100); do
        xprop -id "$main" _NET_WM_STATE | grep -q MAXIMIZED_HORZ && break
        sleep 0.1
    done
    xprop -id "$main" _NET_WM_STATE | grep -q MAXIMIZED_HORZ || fail "the window did not maximize"
    xdotool mousemove 0 0
    shoot "$main" "$out/screenshot-main-maximized$suffix.png"
    written="$written $out/screenshot-main-maximized$suffix.png"
fi
echo "wrote $written"
