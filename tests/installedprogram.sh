#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

# Installs a build into a scratch prefix and starts the installed program from there with only
# what a desktop session gives a program (no LD_LIBRARY_PATH): it must load the prefix's own
# library, come up and wait in its event loop, and end when it is asked to. The installed
# Designer plugin must find the same library.
#
# Usage: tests/installedprogram.sh <build dir> <scratch prefix>
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: $0 <build dir> <scratch prefix>" >&2; exit 2; }
build=$1
prefix=$2
fail() { echo "installed program: $*" >&2; exit 1; }

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
program=$prefix/bin/zentrav-testprogram
library=$prefix/lib/libZentravCalendar.so.1
[[ -x $program && -e $library ]] || fail "the install did not put the program and library in $prefix"

session=$(mktemp -d)
pid=
cleanup() {
    [[ -z $pid ]] || kill -KILL "$pid" 2>/dev/null || true
    rm -rf "$session"
}
trap cleanup EXIT
mkdir -m 700 "$session/runtime"

env -i HOME="$session" USER="${USER:-user}" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 \
    XDG_RUNTIME_DIR="$session/runtime" QT_QPA_PLATFORM=offscreen \
    "$program" 2>"$session/errors" &
pid=$!

# Up: the prefix's library is mapped and the program sleeps in its event loop.
up() {
    grep -qF "$(realpath "$library")" "/proc/$pid/maps" 2>/dev/null \
        && [[ $(cat "/proc/$pid/wchan" 2>/dev/null) == *poll* ]]
}
for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" || status=$?; fail "ended with status ${status:-0}: $(cat "$session/errors")"; }
    up && break
    sleep 0.1
done
up || fail "did not come up in 20 s: $(cat "$session/errors")"

# Closed as a session ends it.
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
((status == 143)) || fail "ended with status $status after SIGTERM"

# Designer finds the plugin through QT_PLUGIN_PATH; the plugin finds the library beside it.
plugin=$(find "$prefix" -name libzentravcalendarplugin.so)
if [[ -n $plugin ]]; then
    env -i /usr/bin/ldd "$plugin" | grep -qF "libZentravCalendar.so.1 => $prefix/" \
        || fail "the Designer plugin does not find the prefix's library: $(env -i /usr/bin/ldd "$plugin")"
fi
echo "installed program ok"
