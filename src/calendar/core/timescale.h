// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/datetime.h>

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace Zentrav {

// Maps the time of day to a vertical position and back: `hourHeight` pixels per hour, with the
// view scrolled down by `offset` pixels from midnight.
struct TimeScale
{
    // In 32 bits: a time of day fits, and pixel arithmetic stays in int.
    static constexpr qint32 MSecsPerHour = qint32(DateTime::MSecsPerHour);
    static constexpr qint32 DayLength = qint32(DateTime::MSecsPerDay);

    int hourHeight = 40;
    int offset = 0;

    constexpr int dayHeight() const { return 24 * hourHeight; }

    constexpr double y(qint32 msecs) const
    {
        return double(msecs) * hourHeight / MSecsPerHour - offset;
    }

    // The time at the vertical position, clamped to the day.
    qint32 timeAt(double yPos) const
    {
        const double t = std::floor((yPos + offset) * MSecsPerHour / hourHeight);
        return qint32(std::clamp(t, 0.0, double(DayLength - 1)));
    }

    // Milliseconds that `pixels` pixels stand for (rounded up).
    constexpr qint32 duration(int pixels) const
    {
        return qint32((qint64(pixels) * MSecsPerHour + hourHeight - 1) / hourHeight);
    }

    friend constexpr bool operator==(const TimeScale &, const TimeScale &) = default;
};

} // namespace Zentrav
