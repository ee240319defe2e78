// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "pattern.h"

#include <algorithm>

namespace workload {

// Generates the benchmark's appointments deterministically and turns them into the day-clipped
// spans that the layout takes; the pattern's name is a plain lookup.
const char *name(Pattern pattern)
{
    switch (pattern) {
    case Pattern::Sample:
        return "sample";
    case Pattern::Random:
        return "random";
    case Pattern::Distinct:
        break;
    }
    return "distinct";
}

std::vector<Item> items(Pattern pattern, qsizetype n)
{
    std::vector<Item> result;
    result.reserve(size_t(n));
    if (pattern == Pattern::Sample) {
        for (qsizetype i = 0; i < n; ++i) {
            const auto &m = sampleMeetings[size_t(i % 5)];
            result.push_back(Item { m[0] * Minute, m[1] * Minute, int(i % 5) });
        }
        return result;
    }
    // The generator is local and its seed fixed, so every call repeats the same sequence: Random
    // and Distinct get identical times, and a smaller n yields a prefix of a larger one.
    Mulberry32 random(42);
    for (qsizetype i = 0; i < n; ++i) {
        // Two draws per appointment, start first.
        const qint64 start = 5 * qint64(random.below(276));
        // Lengths run from 15 to 180 minutes; the latest start, 1375, can thus end at 1555, past
        // midnight.
        const qint64 duration = 15 + 5 * qint64(random.below(34));
        result.push_back(Item { start * Minute, (start + duration) * Minute,
                                pattern == Pattern::Distinct ? -1 : int(i % 5) });
    }
    return result;
}

std::vector<DayLayout::Span> spans(const std::vector<Item> &list)
{
    std::vector<DayLayout::Span> result;
    result.reserve(list.size());
    for (const Item &item : list) {
        // Clamp while still 64-bit, before narrowing to qint32. Nothing is dropped, so span i
        // belongs to item i.
        const qint64 start = std::clamp<qint64>(item.start, 0, DayLayout::DayLength);
        const qint64 end = std::clamp<qint64>(item.end, 0, DayLayout::DayLength);
        result.push_back(DayLayout::Span { qint32(start), qint32(end) });
    }
    return result;
}

} // namespace workload
