// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <Zentrav/zentravcalendar_export.h>

namespace Zentrav {

/// A date with a time of day, held as days since 30 December 1899 00:00 in a double.
///
/// The whole part counts days, the fraction is the time of day. Before the epoch the whole part
/// is negative while the fraction still counts forward from midnight: 29 December 1899 06:00 is
/// -1.25. A time of day without a date has the day part 0.
///
/// Valid values are finite and lie between 1 January 1601 00:00 and 31 December 9999
/// 23:59:59.999; conversions are exact to the millisecond over that range.
class ZENTRAVCALENDAR_EXPORT DateTime
{
public:
    /// Milliseconds in an hour.
    static constexpr qint64 MSecsPerHour = 3'600'000;
    /// Milliseconds in a day.
    static constexpr qint64 MSecsPerDay = 24 * MSecsPerHour;
    /// The day number of 1 January 1601, the first valid day.
    static constexpr qint64 FirstDay = -109'205;
    /// The day number of 31 December 9999, the last valid day.
    static constexpr qint64 LastDay = 2'958'465;

    /// The epoch itself, 30 December 1899 00:00 (0.0).
    constexpr DateTime() = default;
    /// The value \p days, as it is; isValid() tells whether it can be used.
    constexpr explicit DateTime(double days)
        : m_days(days)
    { }

    /// The number of days since the epoch, the fraction being the time of day.
    constexpr double days() const { return m_days; }
    /// Finite and within 1 January 1601 to 31 December 9999.
    bool isValid() const;

    /// 30 December 1899, day 0.
    static constexpr QDate epoch() { return QDate::fromJulianDay(EpochJulianDay); }
    /// The epoch's Julian day: a date's day number is its Julian day less this.
    static constexpr qint64 EpochJulianDay = 2415019;
    /// The first day a valid value can fall on.
    static QDate firstDate() { return epoch().addDays(FirstDay); }
    /// The last day a valid value can fall on.
    static QDate lastDate() { return epoch().addDays(LastDay); }
    /// The value of a date and a time of day.
    static DateTime fromDateAndTime(QDate date, QTime time);
    /// The value of a QDateTime's date and time of day, its time zone not converted.
    static DateTime fromQDateTime(const QDateTime &dateTime);
    /// A time of day without a date (day part 0).
    static DateTime fromMSecsOfDay(qint64 msecs);
    /// The value \p msecs milliseconds after the epoch (before it when negative).
    static DateTime fromLinearMSecs(qint64 msecs);

    /// Milliseconds since the epoch on a straight time line (negative before it). Throws
    /// InvalidArgumentFailure for an invalid value.
    qint64 toLinearMSecs() const;
    /// The calendar day: days since the epoch, rounded down.
    qint64 dayNumber() const;
    /// The time of day in milliseconds.
    qint64 msecsOfDay() const;
    /// True for a time of day without a date (day part 0).
    bool isTimeOnly() const;

    /// The date; an invalid QDate for an invalid value.
    QDate date() const;
    /// The time of day; an invalid QTime for an invalid value.
    QTime time() const;
    /// The date and time of day in a time zone; an invalid QDateTime for an invalid value.
    QDateTime toQDateTime(const QTimeZone &zone) const;

    /// Equal as doubles.
    friend constexpr bool operator==(DateTime, DateTime) = default;

private:
    double m_days = 0.0;
};

/// Throws InvalidArgumentFailure naming \p what unless \p value is valid.
ZENTRAVCALENDAR_EXPORT void requireValid(DateTime value, const char *what);

} // namespace Zentrav
