// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <cstdint>

// How fuzz_daymodel reads its bytes, and how its seeds are written (make_corpus): a byte for
// the day the run is about, then one byte per step, which reads its own arguments. Enumerators
// are only ever added before Count, so that saved inputs keep their meaning.
namespace DayModelProtocol {

enum class BaseDay : uint8_t {
    Ordinary,
    First, // the first day DateTime holds: columns and appointments before it are refused
    Last, // the last days: no midnight after the last one
    Count
};

enum class Step : uint8_t {
    SetColumns, // a count, then per column a day, a resource and whether it is filtered
    AddTimed,
    AddFullDay,
    Replace, // an appointment (held or not), then a new value, timed or full-day
    SetTimes,
    Remove,
    Clear,
    Layout, // a minimum length, then every column laid out
    Count
};

// Column days and appointment starts lie this many days before and after the run's day.
inline constexpr int furthestBefore = 2;
inline constexpr int furthestAfter = 8;
inline constexpr int longestColumnSet = 8;
// Appointments last up to three days, or end up to an hour before they start.
inline constexpr int longestMinutes = 3 * 24 * 60;
inline constexpr int longestRun = 400;
// The resources appointments and columns name; the empty one is none.
inline const QString resources[] = { QString(), QStringLiteral("room-a"), QStringLiteral("room-b"),
                                     QStringLiteral("person") };

} // namespace DayModelProtocol
