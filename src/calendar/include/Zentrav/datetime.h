#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <Zentrav/zentravcalendar_export.h>

namespace Zentrav {

// A date with a time of day, held as days since 30 December 1899 00:00 in a double. The whole
// part counts days, the fraction is the time of day. Before the epoch the whole part is negative
// while the fraction still counts forward from midnight: 29 December 1899 06:00 is -1.25.
//
// Valid values are finite and lie between 1 January 1601 00:00 and 31 December 9999
// 23:59:59.999; conversions are exact to the millisecond over that range.
class ZENTRAVCALENDAR_EXPORT DateTime
{
public:
    static constexpr qint64 MSecsPerHour = 3'600'000;
    static constexpr qint64 MSecsPerDay = 24 * MSecsPerHour;
    static constexpr qint64 FirstDay = -109'205; // 1 January 1601
    static constexpr qint64 LastDay = 2'958'465; // 31 December 9999

    constexpr DateTime() = default;
    constexpr explicit DateTime(double days)
        : m_days(days)
    { }

    constexpr double days() const { return m_days; }
    bool isValid() const;

    static QDate epoch() { return QDate(1899, 12, 30); }
    // The first and last days a valid value can fall on.
    static QDate firstDate() { return epoch().addDays(FirstDay); }
    static QDate lastDate() { return epoch().addDays(LastDay); }
    static DateTime fromDateAndTime(QDate date, QTime time);
    static DateTime fromQDateTime(const QDateTime &dateTime);
    static DateTime fromMSecsOfDay(qint64 msecs); // day part 0
    static DateTime fromLinearMSecs(qint64 msecs);

    // Milliseconds since the epoch on a straight time line (negative before it). Throws
    // InvalidArgumentFailure for an invalid value.
    qint64 toLinearMSecs() const;
    // The calendar day (days since the epoch, floor), and the time of day in milliseconds.
    qint64 dayNumber() const;
    qint64 msecsOfDay() const;
    bool isTimeOnly() const; // day part 0: a time of day without a date

    QDate date() const; // invalid QDate for an invalid value
    QTime time() const; // invalid QTime for an invalid value
    QDateTime toQDateTime(const QTimeZone &zone) const;

    friend constexpr bool operator==(DateTime, DateTime) = default;

private:
    double m_days = 0.0;
};

// Throws InvalidArgumentFailure naming `what` unless the value is valid.
ZENTRAVCALENDAR_EXPORT void requireValid(DateTime value, const char *what);

} // namespace Zentrav
