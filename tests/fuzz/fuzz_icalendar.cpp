// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// The iCalendar reader on any bytes: reading them either fails with a reason or gives a source
// whose days can be shown, in bounded time (run.sh fails a slow unit), whatever the recurrence
// rules and lengths say.
#include "calendarsource.h"

#include <QDate>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Zentrav::CalendarSource::Error error;
    const auto source = Zentrav::CalendarSource::read(
            QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), &error);
    if (!source) {
        if (error.message.isEmpty() || error.line < 0) {
            std::fprintf(stderr, "fuzz invariant broken: a text not read gives no reason\n");
            std::abort();
        }
        return 0;
    }
    std::vector<Zentrav::Occurrence> shown;
    // A day, the same day again (from the blocks kept), a week far away and a day before.
    for (const auto &[first, last] : { std::pair(QDate(2026, 3, 29), QDate(2026, 3, 29)),
                                       std::pair(QDate(2026, 3, 29), QDate(2026, 3, 29)),
                                       std::pair(QDate(1997, 9, 1), QDate(1997, 9, 7)),
                                       std::pair(QDate(2026, 3, 28), QDate(2026, 3, 28)) }) {
        shown.clear();
        source->collect(first, last, shown);
        for (const Zentrav::Occurrence &o : shown) {
            if (!o.start.isValid() || o.end < o.start) {
                std::fprintf(stderr,
                             "fuzz invariant broken: an occurrence ends before it starts\n");
                std::abort();
            }
        }
    }
    // What was left out is said with a reason and a line that can be in the text.
    for (const Zentrav::CalendarSource::Error &problem : source->problems()) {
        if (problem.message.isEmpty() || problem.line < 0) {
            std::fprintf(stderr, "fuzz invariant broken: a problem without a reason\n");
            std::abort();
        }
    }
    return 0;
}
