// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "workweek.h"

#include <QDate>

namespace Zentrav {

void WorkWeek::setEveryDay(WorkDay workDay)
{
    // Kept apart from the seven days, so a later setDay() leaves the value everyDay() returns
    // unchanged.
    m_everyDay = workDay;
    m_days.fill(workDay);
}

WorkWeek::Hours WorkWeek::day(Qt::DayOfWeek day) const
{
    return isWeekday(day) ? m_days[indexOf(day)] : Hours();
}

void WorkWeek::setDay(Qt::DayOfWeek day, Hours hours)
{
    if (isWeekday(day))
        m_days[indexOf(day)] = hours;
}

WorkWeek::Hours WorkWeek::resourceDay(const QString &resourceId, Qt::DayOfWeek day) const
{
    if (!isWeekday(day))
        return Hours();
    if (!resourceId.isEmpty() && !m_resources.isEmpty()) {
        const auto it = m_resources.constFind(resourceId);
        // The outer optional tells whether the resource overrides this weekday, the inner one
        // whether it works: a stored nullopt is returned as a day off, even where the calendar
        // works that day.
        if (it != m_resources.cend() && (*it)[indexOf(day)])
            return *(*it)[indexOf(day)];
    }
    return m_days[indexOf(day)];
}

void WorkWeek::setResourceDay(const QString &resourceId, Qt::DayOfWeek day, Hours hours)
{
    if (resourceId.isEmpty()) {
        setDay(day, hours);
        return;
    }
    // The first override creates the resource's entry with the other six weekdays unset. Passing
    // nullopt stores a day off; only clearResource() makes the weekday follow the calendar again.
    if (isWeekday(day))
        m_resources[resourceId][indexOf(day)] = hours;
}

bool WorkWeek::clearResource(const QString &resourceId)
{
    return m_resources.remove(resourceId);
}

WorkWeek::Hours WorkWeek::workDayFor(QDate date, const QString &resourceId) const
{
    if (!date.isValid())
        return Hours();
    return resourceDay(resourceId, Qt::DayOfWeek(date.dayOfWeek()));
}

} // namespace Zentrav
