#!/usr/bin/env bash
# Takes screenshots of the running program under Xvfb with a window manager:
#   docs/screenshot-main.png    the main window after start-up (start-up dialog closed)
#   docs/screenshot-dialog.png  the dialog opened by "Show Date Picker", with its date picker
# Usage: scripts/screenshot.sh [path to the program] [extra steps: insert] [file suffix]
# The program's environment passes through, so QT_SCALE_FACTOR=2 gives the high-DPI pictures.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$here/build/dev/src/app/zentrav-testprogram}
steps=${2:-}
suffix=${3:-}
out=$here/docs
mkdir -p "$out"
display=:$((90 + RANDOM % 9))

Xvfb "$display" -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $program_pid $wm $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

QT_QPA_PLATFORM=xcb "$program" &
program_pid=$!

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
    sleep 0.7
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
sleep 0.3
kill "$program_pid" 2>/dev/null || true
echo "wrote $out/screenshot-main$suffix.png and $out/screenshot-dialog$suffix.png"
