// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "workday.h"

#include <QHash>
#include <QString>

#include <array>
#include <optional>

class QDate;

namespace Zentrav {

// The working hours of each weekday, and of a resource where it keeps hours of its own. A
// weekday has a working day or is a day off (no working hours at all). A resource overrides
// single weekdays; the others follow the calendar's week. Setting every weekday at once (what
// the working day of a single-day calendar always was) leaves the resources' own hours alone.
class WorkWeek
{
public:
    // A weekday's hours: nullopt is a day off.
    using Hours = std::optional<WorkDay>;

    WorkWeek() = default;

    // The working day last given to every weekday at once (08:00 to 17:00 at first).
    WorkDay everyDay() const { return m_everyDay; }
    void setEveryDay(WorkDay workDay);

    // `day` runs from Qt::Monday to Qt::Sunday; the setters take only those.
    Hours day(Qt::DayOfWeek day) const;
    void setDay(Qt::DayOfWeek day, Hours hours);

    // A resource's own hours for a weekday where it has them, else the calendar's; an empty id
    // is the calendar itself.
    Hours resourceDay(const QString &resourceId, Qt::DayOfWeek day) const;
    void setResourceDay(const QString &resourceId, Qt::DayOfWeek day, Hours hours);
    // The resource follows the calendar's week again. False when it had no hours of its own.
    bool clearResource(const QString &resourceId);

    // The hours of a date for a resource (or, with an empty id, the calendar); nullopt on a day
    // off and for an invalid date.
    Hours workDayFor(QDate date, const QString &resourceId = QString()) const;

    static bool isWeekday(int day) { return day >= Qt::Monday && day <= Qt::Sunday; }

    friend bool operator==(const WorkWeek &, const WorkWeek &) = default;

private:
    // Per weekday: unset where the resource follows the calendar.
    using Overrides = std::array<std::optional<Hours>, 7>;

    static size_t indexOf(Qt::DayOfWeek day) { return size_t(day - Qt::Monday); }

    WorkDay m_everyDay;
    std::array<Hours, 7> m_days { m_everyDay, m_everyDay, m_everyDay, m_everyDay,
                                  m_everyDay, m_everyDay, m_everyDay };
    QHash<QString, Overrides> m_resources;
};

} // namespace Zentrav
