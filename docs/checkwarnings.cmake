# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

# Fails, printing them, when Doxygen wrote any warning.
file(READ ${LOG} warnings)
string(STRIP "${warnings}" warnings)
if(warnings)
    message(FATAL_ERROR "Doxygen warnings:\n${warnings}")
endif()
message(STATUS "Doxygen: 0 warnings")
