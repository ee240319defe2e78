// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QDate>

#include <libical/ical.h>

namespace Zentrav::WallClock {

// A wall time's fields counted as seconds since 1970-01-01 as if they were UTC: how the reader
// and the editor step a time of a zone by days and periods without its offsets.
constexpr qint64 secsPerDay = 86400;
constexpr qint64 epochJulianDay = 2440588; // 1970-01-01

// Division rounding towards minus infinity, for times before the epoch.
inline qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : (a - b + 1) / b;
}

inline qint64 julianDay(const icaltimetype &t)
{
    return QDate(t.year, t.month, t.day).toJulianDay();
}

inline qint64 wallSecs(const icaltimetype &t)
{
    return (julianDay(t) - epochJulianDay) * secsPerDay + t.hour * 3600 + t.minute * 60 + t.second;
}

// The wall time of those seconds, with the zone and kind (date or date-time) of `like`.
inline icaltimetype wallFromSecs(qint64 secs, const icaltimetype &like)
{
    icaltimetype t = like;
    const qint64 day = floorDiv(secs, secsPerDay);
    const qint64 rest = secs - day * secsPerDay;
    const QDate date = QDate::fromJulianDay(day + epochJulianDay);
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    if (!t.is_date) {
        t.hour = int(rest / 3600);
        t.minute = int(rest / 60 % 60);
        t.second = int(rest % 60);
    }
    return t;
}

} // namespace Zentrav::WallClock
