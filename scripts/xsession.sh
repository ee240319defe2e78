# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

# Sourced by the screenshot scripts: a private X display (Xvfb) with a window manager (openbox),
# and everything started through `spawn` ended on every exit, a failed or interrupted one too.
# The caller sets `name` (for messages) and may set `screen` (WIDTHxHEIGHT, 1280x1024 if unset),
# then calls `start_xsession`. It gets `work` (a folder removed at exit, whose `log` collects
# what the X server, the window manager and the programs print), `fail` and `spawn`.
# shellcheck shell=bash disable=SC2317  # cleanup runs from the traps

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
        echo "---- $name: log of the X server, the window manager and the program ----" >&2
        tail -n 40 "$work/log" >&2
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() { echo "$name: $*" >&2; exit 1; }

# Starts a command in a process group of its own, recorded for the clean-up.
spawn() {
    setsid "$@" >>"$work/log" 2>&1 &
    pgids+=($!)
}

start_xsession() {
    # Xvfb picks a free display itself and writes its number once it accepts clients.
    : >"$work/display"
    setsid Xvfb -displayfd 3 -screen 0 "${screen:-1280x1024}x24" -nolisten tcp -noreset \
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
}
