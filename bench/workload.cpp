// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "workload.h"

#include <Zentrav/calendar.h>

#include <QTime>

#include <algorithm>
#include <array>

using namespace Zentrav;

namespace workload {

const QString &subject(int index)
{
    static const std::array<QString, 5> subjects = {
        QStringLiteral("Meeting 1"), QStringLiteral("Meeting 2"), QStringLiteral("Meeting 3"),
        QStringLiteral("Meeting 4"), QStringLiteral("Meeting 5"),
    };
    return subjects[size_t(index)];
}

const QString &note()
{
    static const QString text = QStringLiteral("Note:\r\nRemember to bring cigars and whiskey");
    return text;
}

DateTime timeOf(const Calendar &calendar, qint64 msecs)
{
    if (msecs >= 0 && msecs < DateTime::MSecsPerDay)
        return DateTime::fromMSecsOfDay(msecs);
    const qint64 days = msecs / DateTime::MSecsPerDay;
    return DateTime::fromDateAndTime(
            calendar.date().addDays(days),
            QTime::fromMSecsSinceStartOfDay(int(msecs - days * DateTime::MSecsPerDay)));
}

void setUp(Calendar &calendar)
{
    calendar.setHourHeight(HourHeight);
    calendar.resize(ViewWidth, ViewHeight);
    calendar.ScrollToTime(DateTime::fromMSecsOfDay(ScrollTo));
}

void add(Calendar &calendar, const std::vector<Item> &list)
{
    for (const Item &item : list)
        calendar.AddAppointment(timeOf(calendar, item.start), timeOf(calendar, item.end),
                                subject(item.subject), note());
}

void addFive(Calendar &calendar)
{
    for (size_t i = 0; i < sampleMeetings.size(); ++i)
        calendar.AddAppointment(DateTime::fromMSecsOfDay(sampleMeetings[i][0] * Minute),
                                DateTime::fromMSecsOfDay(sampleMeetings[i][1] * Minute),
                                subject(int(i)), note());
}

} // namespace workload
