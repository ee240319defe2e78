// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "timescale.h"

#include <algorithm>

namespace Zentrav {

// The time of day a scrolled day view keeps at its top. The scroll position follows from it at
// each hour height and view height, and not the other way round, so resizing or zooming keeps
// the same hour in view; near the end of the day the scroll position stops short of it.
class TopTime
{
public:
    explicit TopTime(qint32 msecs = 0)
        : m_msecs(clamped(msecs))
    { }

    qint32 msecs() const { return m_msecs; }
    void set(qint32 msecs) { m_msecs = clamped(msecs); }

    // The time a user's scroll position stands for at this hour height.
    void followScroll(int scrollValue, int hourHeight)
    {
        set(qint32(std::min<qint64>(qint64(scrollValue) * TimeScale::MSecsPerHour / hourHeight,
                                    TimeScale::DayLength - 1)));
    }
    // The scroll position that puts it at the top, at most `maximum`.
    int scrollValue(int hourHeight, int maximum) const
    {
        const qint64 y = qint64(m_msecs) * hourHeight / TimeScale::MSecsPerHour;
        return int(std::min<qint64>(y, maximum));
    }

    // The same along an axis (the scale's offset is not read): its hours shown and bands.
    void followScroll(int scrollValue, const TimeScale &scale)
    {
        if (!scale.axis)
            return followScroll(scrollValue, scale.hourHeight);
        set(scale.axis->timeAt(scrollValue, scale.hourHeight));
    }
    int scrollValue(const TimeScale &scale, int maximum) const
    {
        if (!scale.axis)
            return scrollValue(scale.hourHeight, maximum);
        return std::min(int(scale.axis->y(m_msecs, scale.hourHeight)), maximum);
    }

private:
    static qint32 clamped(qint32 msecs) { return std::clamp(msecs, 0, TimeScale::DayLength - 1); }

    qint32 m_msecs;
};

} // namespace Zentrav
