#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

"""Doxygen's input filter for the public headers: Doxygen lists a Q_PROPERTY as a property but
does not say which signal notifies its changes, so each one that has a NOTIFY signal gets a
line of its documentation that names and links the signal. Adds no line, so Doxygen's line
numbers stay the header's."""

import re
import sys

PROPERTY = re.compile(r"(Q_PROPERTY\((?:[^()]|\([^()]*\))*\bNOTIFY\s+(\w+)(?:[^()]|\([^()]*\))*\))")

with open(sys.argv[1], encoding="utf-8") as header:
    text = header.read()
sys.stdout.write(PROPERTY.sub(r"\1 ///< Changes are notified by \2().", text))
