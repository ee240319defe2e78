// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "timeaxis.h"

#include <Zentrav/datetime.h>

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace Zentrav {

// Maps the time of day to a vertical position and back: `hourHeight` pixels per hour, with the
// view scrolled down by `offset` pixels from the top of the axis. Without an axis the axis is
// the whole day, linear; with one (hours shown, collapsed ranges) the mapping is the axis's,
// and everything that reads positions through the scale follows it. The axis is lent: it
// outlives every scale that points at it.
struct TimeScale
{
    // In 32 bits: a time of day fits, and pixel arithmetic stays in int.
    static constexpr qint32 MSecsPerHour = qint32(DateTime::MSecsPerHour);
    static constexpr qint32 DayLength = qint32(DateTime::MSecsPerDay);
    static_assert(MSecsPerHour == TimeAxis::MSecsPerHour && DayLength == TimeAxis::DayLength);

    int hourHeight = 40;
    int offset = 0;
    const TimeAxis *axis = nullptr; // null: the linear day, the fast path

    constexpr int dayHeight() const { return axis ? axis->height(hourHeight) : 24 * hourHeight; }

    constexpr double y(qint32 msecs) const
    {
        if (axis)
            return axis->y(msecs, hourHeight) - offset;
        return double(msecs) * hourHeight / MSecsPerHour - offset;
    }
    // The top and bottom edges of a block from its times: past a collapsed range's band where
    // the block starts or ends in one (see TimeAxis).
    double startY(qint32 msecs) const
    {
        return axis ? axis->startY(msecs, hourHeight) - offset : y(msecs);
    }
    double endY(qint32 msecs) const
    {
        return axis ? axis->endY(msecs, hourHeight) - offset : y(msecs);
    }

    // The time at the vertical position, clamped to the day (to the hours shown).
    qint32 timeAt(double yPos) const
    {
        if (axis)
            return axis->timeAt(yPos + offset, hourHeight);
        const double t = std::floor((yPos + offset) * MSecsPerHour / hourHeight);
        return qint32(std::clamp(t, 0.0, double(DayLength - 1)));
    }

    // Milliseconds that `pixels` pixels stand for (rounded up), where time runs linearly.
    constexpr qint32 duration(int pixels) const
    {
        return qint32((qint64(pixels) * MSecsPerHour + hourHeight - 1) / hourHeight);
    }

    // The same scale scrolled to the top.
    constexpr TimeScale unscrolled() const { return TimeScale { hourHeight, 0, axis }; }

    friend constexpr bool operator==(const TimeScale &, const TimeScale &) = default;
};

} // namespace Zentrav
