// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "calendarprotocol.h"

#include <QList>

#include <cstddef>
#include <cstdint>

// What an input turned into: the calls in the order they ran, and whether the bytes ran out
// inside one of them.
struct DecodedInput
{
    QList<CalendarProtocol::Op> ops;
    bool ranShort = false;
};

// Once per process, before the first input: the application (headless) and the shown window
// the calendars live in.
void initCalendarHarness(const char *programName);

// Runs the calls an input encodes on a fresh calendar and checks the calendar after each one;
// a broken invariant ends the process with its report.
void runCalendarInput(const uint8_t *data, size_t size, DecodedInput *decoded = nullptr);
