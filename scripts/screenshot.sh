#!/usr/bin/env bash
# Takes screenshots of the running program under Xvfb with a window manager:
#   docs/screenshot-main.png    the main window after start-up (start-up dialog closed)
#   docs/screenshot-dialog.png  the dialog opened by "Show Date Picker", with its date picker
# Usage: scripts/screenshot.sh [path to the program] [extra steps: insert] [file suffix]
# The program's environment passes through, so QT_SCALE_FACTOR=2 gives the high-DPI pictures.
# The X server, the window manager and the program are ended on every exit, a failed or
# interrupted one too.
# shellcheck disable=SC2317  # cleanup runs from the traps
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$here/build/dev/src/app/zentrav-testprogram}
steps=${2:-}
suffix=${3:-}
out=$here/docs
[[ -x $program ]] || { echo "screenshot: no program at $program" >&2; exit 2; }
for tool in Xvfb openbox xprop xdotool import setsid; do
    command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing (run scripts/setup.sh)" >&2; exit 2; }
done
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/zentrav-screenshot.XXXXXX")
pgids=()

# Each helper leads a process group of its own, so that whatever it starts ends with it. Last
# started, first ended: the program before the window manager, both before the display.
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
        echo "---- screenshot: log of the X server, the window manager and the program ----" >&2
        tail -n 40 "$work/log" >&2
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() { echo "screenshot: $*" >&2; exit 1; }

# Starts a command in a process group of its own, recorded for the clean-up.
spawn() {
    setsid "$@" >>"$work/log" 2>&1 &
    pgids+=($!)
}

# Xvfb picks a free display itself and writes its number once it accepts clients.
: >"$work/display"
setsid Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp -noreset \
    3>"$work/display" >>"$work/log" 2>&1 &
pgids+=($!)
for _ in $(seq 100); do grep -q '^[0-9]' "$work/display" && break; sleep 0.1; done
grep -q '^[0-9]' "$work/display" || fail "Xvfb did not start"
DISPLAY=:$(head -n1 "$work/display")
export DISPLAY

spawn openbox --sm-disable
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" \
    || fail "openbox did not take over the display $DISPLAY"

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
echo "wrote $out/screenshot-main$suffix.png and $out/screenshot-dialog$suffix.png"
