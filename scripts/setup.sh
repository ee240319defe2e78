#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

# Installs the Debian packages that building, testing and running need, when any is missing.
# As root it installs them; otherwise it prints the exact command to run and stops.
set -euo pipefail
packages=(
    cmake ninja-build g++ git pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libbenchmark-dev clang-format libical-dev python3-icalendar python3-recurring-ical-events
    clang libclang-rt-14-dev
    xvfb xauth openbox xdotool imagemagick x11-utils fonts-dejavu-core
    at-spi2-core dbus-daemon dbus-bin python3-pyatspi python3-gi gir1.2-atspi-2.0
    qt6-tools-dev qt6-tools-dev-tools libqt6opengl6-dev qt6-l10n-tools qt6-documentation-tools
    doxygen desktop-file-utils appstream lintian reuse dpkg-dev file
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
if [[ $(id -u) -eq 0 ]]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
else
    echo "These Debian packages are missing. Install them with:"
    echo "  sudo apt-get install ${missing[*]}"
    exit 1
fi
