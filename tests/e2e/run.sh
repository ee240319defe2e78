#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

# Drives the test program over the accessibility bus, as an assistive technology would.
# Starts everything it needs itself: Xvfb on a free display, openbox, a private D-Bus session
# bus and the accessibility bus; atspi_e2e.py then starts the program and checks it.
# Usage: tests/e2e/run.sh <path to zentrav-testprogram>
#        tests/e2e/run.sh --week <path to e2e_weekview>   (a week: tests/e2e/weekview.cpp)
#        tests/e2e/run.sh --viewer <path to e2e_dayviewer>   (the day viewer on a weekly event)
# Exits with the status of atspi_e2e.py (non-zero on any failed check), and leaves nothing behind.
# shellcheck disable=SC2317  # its functions run from traps and from wait_until
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
mode=()
if [[ ${1-} == --week || ${1-} == --viewer ]]; then
    mode=("$1")
    shift
fi
[[ $# -eq 1 ]] || {
    echo "usage: $0 <path to zentrav-testprogram> | --week <path to e2e_weekview>" \
        "| --viewer <path to e2e_dayviewer>" >&2
    exit 2
}
program=$(realpath -e "$1" 2>/dev/null) || { echo "e2e: no program at $1" >&2; exit 2; }
[[ -x $program ]] || { echo "e2e: $program is not executable" >&2; exit 2; }
for tool in Xvfb openbox xprop xdotool dbus-daemon dbus-send setsid timeout \
    /usr/libexec/at-spi-bus-launcher /usr/libexec/at-spi2-registryd /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (run scripts/setup.sh)" >&2; exit 2; }
done
# pyatspi is a Debian package: use the system interpreter, whatever python3 is first on PATH.
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null \
    || { echo "e2e: python3-pyatspi is missing (run scripts/setup.sh)" >&2; exit 2; }

started=$(date +%s%N)
work=$(mktemp -d "${TMPDIR:-/tmp}/zentrav-e2e.XXXXXX")
# Every process started from here inherits this token, so the clean-up can find any that left
# its process group (a service the bus activated, say) and end it by its id.
token=$(basename "$work")
export ZENTRAV_E2E_TOKEN=$token
pgids=()

# Nothing of the caller's desktop may leak in: this run has its own display and buses.
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS AT_SPI_BUS \
    SESSION_MANAGER XAUTHORITY QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
export XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_DATA_HOME=$work/home/.local/share
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
exec </dev/null

# Process ids of everything still alive that carries this run's token (the search itself runs
# without it).
tokened() {
    local f
    for f in $(env -u ZENTRAV_E2E_TOKEN grep -lxzs "ZENTRAV_E2E_TOKEN=$token" /proc/[0-9]*/environ); do
        f=${f#/proc/}
        echo "${f%/environ}"
    done
}

cleanup() {
    local status=$? i left
    trap - EXIT INT TERM
    # Last started, first ended: the program's helpers go before the buses and the display.
    for ((i = ${#pgids[@]} - 1; i >= 0; i--)); do
        kill -TERM -- "-${pgids[i]}" 2>/dev/null || continue
        for _ in $(seq 20); do
            kill -0 -- "-${pgids[i]}" 2>/dev/null || break
            sleep 0.05
        done
        kill -KILL -- "-${pgids[i]}" 2>/dev/null || true
    done
    for _ in $(seq 20); do
        left=$(tokened)
        [[ -z $left ]] && break
        sleep 0.05
    done
    if [[ -n $left ]]; then
        echo "e2e: ending processes that left their group: $left" >&2
        # shellcheck disable=SC2086
        kill -KILL $left 2>/dev/null || true
        sleep 0.2
        left=$(tokened)
    fi
    if [[ -n $left ]]; then
        echo "e2e: processes left behind: $left" >&2
        ((status == 0)) && status=1
    fi
    if ((status != 0)) && [[ -s $work/log ]]; then
        echo "---- e2e: log of the helpers (X server, window manager, buses) ----" >&2
        tail -n 40 "$work/log" >&2
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() { echo "e2e: $*" >&2; exit 1; }

# Waits until the command succeeds, for at most $1 seconds.
wait_until() {
    local seconds=$1 deadline
    shift
    deadline=$(($(date +%s%N) + seconds * 1000000000))
    until "$@" >/dev/null 2>&1; do
        (($(date +%s%N) < deadline)) || return 1
        sleep 0.05
    done
}

# Starts a command in a process group of its own, recorded for the clean-up.
spawn() {
    setsid "$@" >>"$work/log" 2>&1 &
    pgids+=($!)
}

# Xvfb picks the first free display itself and writes its number once it accepts clients.
: >"$work/display"
setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$work/display" >>"$work/log" 2>&1 &
pgids+=($!)
wait_until 10 grep -q '^[0-9]' "$work/display" || fail "Xvfb did not start"
DISPLAY=:$(head -n1 "$work/display")
export DISPLAY

spawn openbox --sm-disable
wait_until 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' \
    || fail "openbox did not take over the display $DISPLAY"

# --nofork keeps the bus in the process group that the clean-up ends.
mkfifo "$work/bus-address"
setsid dbus-daemon --session --nofork --nopidfile --print-address=3 \
    3>"$work/bus-address" >>"$work/log" 2>&1 &
pgids+=($!)
read -r -t 10 DBUS_SESSION_BUS_ADDRESS <"$work/bus-address" \
    || fail "the D-Bus session bus did not start"
export DBUS_SESSION_BUS_ADDRESS

# The launcher starts the accessibility bus and publishes it as org.a11y.Bus on the session
# bus (and as AT_SPI_BUS on the root window); the registry is the bus's desktop.
spawn /usr/libexec/at-spi-bus-launcher --launch-immediately
# Asked without starting anything, so that the bus never activates a launcher of its own.
owned() { # bus address, name
    dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$2" | grep -q 'boolean true'
}
wait_until 10 owned "$DBUS_SESSION_BUS_ADDRESS" org.a11y.Bus \
    || fail "the accessibility bus launcher did not start"
a11y=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress | tr -d '[:space:]')
[[ -n $a11y ]] || fail "the accessibility bus launcher gave no bus address"
export ZENTRAV_E2E_A11Y_BUS=$a11y
spawn /usr/libexec/at-spi2-registryd
wait_until 10 owned "$a11y" org.a11y.atspi.Registry || fail "the accessibility registry did not start"

echo "e2e: display $DISPLAY, session bus and accessibility bus up"
status=0
# In the background, so that a signal to this script ends the run at once rather than after
# the test; timeout leads a process group of its own, which the clean-up ends too.
timeout -k 5 120 /usr/bin/python3 "$here/atspi_e2e.py" "${mode[@]}" "$program" &
pgids+=($!)
wait $! || status=$?
if ((status == 124)); then
    echo "e2e: the accessibility test ran past 120 s and was stopped" >&2
fi
elapsed=$((($(date +%s%N) - started) / 1000000))
printf 'e2e: finished with status %d in %d.%03d s\n' "$status" $((elapsed / 1000)) $((elapsed % 1000))
exit "$status"
