// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "zonelabels.h"

#include "clockformat.h"

#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <array>

namespace Zentrav {

namespace {

constexpr qint64 msecsPerDay = 86'400'000;

int offsetAt(const QTimeZone &zone, qint64 instant)
{
    return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC));
}

struct MainInstant
{
    qint64 instant;
    quint8 marks;
};

qint64 floorDiv(qint64 value, qint64 divisor)
{
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

// When the main zone's clock reads a wall-clock time (milliseconds since 1970-01-01 as if it
// were UTC). The offsets a day either side and at the time itself are the only ones it can
// have: no zone changes twice in a day.
MainInstant mainInstant(const QTimeZone &main, qint64 wall)
{
    const int before = offsetAt(main, wall - msecsPerDay);
    const int after = offsetAt(main, wall + msecsPerDay);
    // Most days no change is near: one offset, and the time read at it.
    if (before == after && offsetAt(main, wall - qint64(before) * 1000) == before)
        return { wall - qint64(before) * 1000, ZoneTime::NoMark };
    std::array<int, 3> offsets { before, offsetAt(main, wall), after };
    std::sort(offsets.begin(), offsets.end());
    const auto end = std::unique(offsets.begin(), offsets.end());
    // The larger offset reads the time first, so the last valid one is the first moment.
    int found = 0;
    qint64 first = 0;
    for (auto it = offsets.begin(); it != end; ++it) {
        const qint64 instant = wall - qint64(*it) * 1000;
        if (offsetAt(main, instant) == *it) {
            first = instant;
            ++found;
        }
    }
    if (found == 0) // in the gap of a change forward: at the offset before it
        return { wall - qint64(before) * 1000, ZoneTime::MainMissing };
    return { first, found > 1 ? ZoneTime::MainRepeated : ZoneTime::NoMark };
}

} // namespace

ZoneTime zoneTimeAt(QDate date, qint32 msecsOfDay, const QTimeZone &main, const QTimeZone &other,
                    qint32 step)
{
    const qint64 dayNumber = QDate(1970, 1, 1).daysTo(date);
    const qint64 wall = dayNumber * msecsPerDay + msecsOfDay;
    const MainInstant at = mainInstant(main, wall);
    const MainInstant before = mainInstant(main, wall - step);
    ZoneTime result;
    result.instant = at.instant;
    result.offsetFromUtc = offsetAt(other, at.instant);
    const qint64 otherWall = at.instant + qint64(result.offsetFromUtc) * 1000;
    const qint64 otherDay = floorDiv(otherWall, msecsPerDay);
    result.minutes = qint32((otherWall - otherDay * msecsPerDay) / 60'000);
    result.dayOffset = int(otherDay - dayNumber);
    result.marks = at.marks;
    const int previous = offsetAt(other, before.instant);
    if (result.offsetFromUtc > previous)
        result.marks |= ZoneTime::ClocksForward;
    else if (result.offsetFromUtc < previous)
        result.marks |= ZoneTime::ClocksBack;
    return result;
}

QString zoneLabel(const ZoneTime &time, const ClockFormat &clock)
{
    if (time.isWholeHour())
        return clock.hourLabel(time.minutes / 60);
    return clock.time(QTime(time.minutes / 60, time.minutes % 60));
}

QString zoneHeading(QDate date, const QTimeZone &zone, const QLocale &locale)
{
    auto name = [&](const QDateTime &at) {
        const QString abbreviation = zone.abbreviation(at);
        const bool hasLetters = std::any_of(abbreviation.cbegin(), abbreviation.cend(),
                                            [](QChar c) { return c.isLetter(); });
        return hasLetters ? abbreviation : zone.displayName(at, QTimeZone::ShortName, locale);
    };
    const QString first = name(date.startOfDay(zone));
    const QString last = name(date.addDays(1).startOfDay(zone).addMSecs(-1));
    return first == last ? first : first + QLatin1Char('/') + last;
}

} // namespace Zentrav
