// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include <Zentrav/datetime.h>

#include "datetime_p.h"

#include <Zentrav/failure.h>

#include <QCoreApplication>
#include <QTimeZone>

#include <cmath>
#include <optional>

namespace Zentrav {

namespace {

// Converts between DateTime's fractional day count and Qt's date and time types, by way of a
// linear count of milliseconds since the epoch. The stored double is not linear before the epoch:
// its whole part is the day and the size of its fraction the time, so -1.25 is 06:00 on day -1.
// Construction checks nothing; the range is tested when a value is read.
constexpr qint64 firstLinear = DateTime::FirstDay * DateTime::MSecsPerDay;
constexpr qint64 endLinear = (DateTime::LastDay + 1) * DateTime::MSecsPerDay;

using DateTimeConversion::dayOf;

std::optional<qint64> linearMSecs(double days)
{
    // Anything beyond the day range is refused before it could overflow the integer maths.
    if (!std::isfinite(days) || days <= double(DateTime::FirstDay - 1)
        || days >= double(DateTime::LastDay + 1))
        return std::nullopt;
    const qint64 linear = DateTimeConversion::linearMSecs(days);
    // Rounding can carry the last half millisecond of LastDay to the midnight after it, which
    // equals endLinear and is refused.
    if (linear < firstLinear || linear >= endLinear)
        return std::nullopt;
    return linear;
}

} // namespace

bool DateTime::isValid() const
{
    return linearMSecs(m_days).has_value();
}

DateTime DateTime::fromDateAndTime(QDate date, QTime time)
{
    // The epoch's Julian day, not a QDate made and compared on every call.
    const double day = double(date.toJulianDay() - EpochJulianDay);
    // An invalid QTime counts as 0 milliseconds here, so it gives midnight.
    const double fraction = double(time.msecsSinceStartOfDay()) / double(MSecsPerDay);
    return DateTime(day >= 0 ? day + fraction : day - fraction);
}

DateTime DateTime::fromQDateTime(const QDateTime &dateTime)
{
    // Takes the date and clock time as they read in the value's own zone; the zone itself is
    // dropped.
    return fromDateAndTime(dateTime.date(), dateTime.time());
}

DateTime DateTime::fromMSecsOfDay(qint64 msecs)
{
    return DateTime(double(msecs) / double(MSecsPerDay));
}

DateTime DateTime::fromLinearMSecs(qint64 msecs)
{
    // Six hours before the epoch has day -1 and 18 hours of that day, giving -1.75.
    const qint64 day = dayOf(msecs);
    const qint64 ofDay = msecs - day * MSecsPerDay;
    // What fromDateAndTime gives for the date `day` days after the epoch, without the calendar
    // arithmetic of going there and back (every added appointment comes through here).
    const double fraction = double(ofDay) / double(MSecsPerDay);
    return DateTime(day >= 0 ? double(day) + fraction : double(day) - fraction);
}

qint64 DateTime::toLinearMSecs() const
{
    const auto linear = linearMSecs(m_days);
    // Throws for an invalid value, and so do dayNumber() and msecsOfDay(); date() and time()
    // return null ones instead.
    if (!linear)
        throw InvalidArgumentFailure(
                QCoreApplication::translate("Zentrav::DateTime", "Invalid date and time value: %1")
                        .arg(m_days, 0, 'g', 17));
    return *linear;
}

qint64 DateTime::dayNumber() const
{
    return dayOf(toLinearMSecs());
}

qint64 DateTime::msecsOfDay() const
{
    const qint64 linear = toLinearMSecs();
    return linear - dayOf(linear) * MSecsPerDay;
}

bool DateTime::isTimeOnly() const
{
    // -0.25 also reads as 06:00 on day 0, but does not count as time only.
    return m_days >= 0.0 && m_days < 1.0;
}

QDate DateTime::date() const
{
    const auto linear = linearMSecs(m_days);
    return linear ? epoch().addDays(dayOf(*linear)) : QDate();
}

QTime DateTime::time() const
{
    const auto linear = linearMSecs(m_days);
    if (!linear)
        return QTime();
    return QTime::fromMSecsSinceStartOfDay(int(*linear - dayOf(*linear) * MSecsPerDay));
}

QDateTime DateTime::toQDateTime(const QTimeZone &zone) const
{
    return isValid() ? QDateTime(date(), time(), zone) : QDateTime();
}

void requireValid(DateTime value, const char *what)
{
    if (!value.isValid())
        throw InvalidArgumentFailure(
                QCoreApplication::translate("Zentrav::DateTime",
                                            "%1: invalid date and time value %2")
                        .arg(QLatin1StringView(what))
                        .arg(value.days(), 0, 'g', 17));
}

} // namespace Zentrav
