// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "workday.h"

namespace Zentrav {

WorkDay WorkDay::fromDateTimes(DateTime start, DateTime end)
{
    requireValid(start, "Start of the working day");
    requireValid(end, "End of the working day");
    return WorkDay(qint32(start.msecsOfDay()), qint32(end.msecsOfDay()));
}

bool WorkDay::contains(qint32 msecs) const
{
    // A plain day: the start belongs to it, the end does not.
    if (m_start < m_end)
        return m_start <= msecs && msecs < m_end;
    // With 22:00 to 06:00, 23:00 meets the first test, 05:00 the second and 06:00 neither.
    return msecs >= m_start || msecs < m_end;
}

WorkDay::Ranges WorkDay::ranges() const
{
    constexpr qint32 dayLength = qint32(DateTime::MSecsPerDay);
    if (m_start < m_end)
        return { { Range { m_start, m_end }, Range {} }, 1 };
    // Ending at midnight, the early range would be empty, so a single one up to the day's length
    // does.
    if (m_end == 0)
        return { { Range { m_start, dayLength }, Range {} }, 1 };
    return { { Range { 0, m_end }, Range { m_start, dayLength } }, 2 };
}

} // namespace Zentrav
