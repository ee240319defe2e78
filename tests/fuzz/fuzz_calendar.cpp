// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "calendarharness.h"

// Call sequences on a real calendar; the calls and how they are read are in
// calendarharness.cpp, the byte protocol in calendarprotocol.h.

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    initCalendarHarness("fuzz_calendar");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    runCalendarInput(data, size);
    return 0;
}
