// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/datetime.h>

#include <array>

namespace Zentrav {

// The working day as times of day. It runs from `start` forward to `end`; when the end is not
// after the start it passes midnight (a night shift), so equal times make the whole day a
// working day.
class WorkDay
{
public:
    struct Range
    {
        qint32 start; // milliseconds from midnight
        qint32 end;
    };

    constexpr WorkDay() = default;
    constexpr WorkDay(qint32 start, qint32 end)
        : m_start(start)
        , m_end(end)
    { }

    // Only the time of day of each value counts. Throws InvalidArgumentFailure for invalid ones.
    static WorkDay fromDateTimes(DateTime start, DateTime end);

    qint32 start() const { return m_start; }
    qint32 end() const { return m_end; }
    bool contains(qint32 msecs) const;

    // The working hours as one or two ranges of the day, in order; `count` of them are used.
    struct Ranges
    {
        std::array<Range, 2> ranges;
        int count;
    };
    Ranges ranges() const;

    friend constexpr bool operator==(const WorkDay &, const WorkDay &) = default;

private:
    qint32 m_start = 8 * qint32(DateTime::MSecsPerHour);
    qint32 m_end = 17 * qint32(DateTime::MSecsPerHour);
};

} // namespace Zentrav
