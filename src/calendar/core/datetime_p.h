// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/datetime.h>

namespace Zentrav::DateTimeConversion {

// DateTime's conversions between its days and the linear time line, inline: DateTime's members
// check a value and then use them, and the store, which converts the times of a day's
// appointments each time it lays the day out, uses them on values it checked when it took them.

// The calendar day of a linear time: days since the epoch, rounded down.
constexpr qint64 dayOf(qint64 linearMSecs)
{
    const qint64 q = linearMSecs / DateTime::MSecsPerDay;
    return linearMSecs % DateTime::MSecsPerDay < 0 ? q - 1 : q;
}

// The linear milliseconds of a finite value in DateTime's range (no checks): the whole days,
// then the time of day, which counts forwards from the day's start also before the epoch,
// rounded half away from zero.
inline qint64 linearMSecs(double days)
{
    const double whole = double(qint64(days)); // towards zero
    const double msecs
            = (days < whole ? whole - days : days - whole) * double(DateTime::MSecsPerDay);
    const qint64 down = qint64(msecs);
    return qint64(whole) * DateTime::MSecsPerDay + down + (msecs - double(down) >= 0.5 ? 1 : 0);
}

} // namespace Zentrav::DateTimeConversion
