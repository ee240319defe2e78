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

namespace {

constexpr qint64 minute = 60'000;

// The five sample meetings, in minutes from midnight, in the order "Insert Appointment" adds them.
constexpr std::array<std::array<qint64, 2>, 5> sampleMeetings = { {
        { 9 * 60, 9 * 60 + 45 },
        { 9 * 60 + 30, 11 * 60 },
        { 12 * 60 + 30, 14 * 60 },
        { 10 * 60, 12 * 60 + 45 },
        { 11 * 60, 13 * 60 },
} };

} // namespace

const char *name(Pattern pattern)
{
    return pattern == Pattern::Sample ? "sample" : "random";
}

std::vector<Item> items(Pattern pattern, qsizetype n)
{
    std::vector<Item> result;
    result.reserve(size_t(n));
    if (pattern == Pattern::Sample) {
        for (qsizetype i = 0; i < n; ++i) {
            const auto &m = sampleMeetings[size_t(i % 5)];
            result.push_back(Item { m[0] * minute, m[1] * minute, int(i % 5) });
        }
        return result;
    }
    Mulberry32 random(42);
    for (qsizetype i = 0; i < n; ++i) {
        // Two draws per appointment, start first.
        const qint64 start = 5 * qint64(random.below(276));
        const qint64 duration = 15 + 5 * qint64(random.below(34));
        result.push_back(Item { start * minute, (start + duration) * minute, int(i % 5) });
    }
    return result;
}

std::vector<DayLayout::Span> spans(const std::vector<Item> &list)
{
    std::vector<DayLayout::Span> result;
    result.reserve(list.size());
    for (const Item &item : list) {
        const qint64 start = std::clamp<qint64>(item.start, 0, DayLayout::DayLength);
        const qint64 end = std::clamp<qint64>(item.end, 0, DayLayout::DayLength);
        result.push_back(DayLayout::Span { qint32(start), qint32(end) });
    }
    return result;
}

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
        calendar.AddAppointment(DateTime::fromMSecsOfDay(sampleMeetings[i][0] * minute),
                                DateTime::fromMSecsOfDay(sampleMeetings[i][1] * minute),
                                subject(int(i)), note());
}

} // namespace workload
