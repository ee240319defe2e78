// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QHash>
#include <QLocale>
#include <QString>

class QTime;

namespace Zentrav {

// How times read on the current clock: the 12-hour clock ("1 PM", "9:30 AM") or the 24-hour
// clock ("13:00"), in the locale's own separators, order and day-period texts.
class ClockFormat
{
public:
    ClockFormat(const QLocale &locale, bool military);

    // True where the locale writes times on the 24-hour clock.
    static bool localeUses24HourClock(const QLocale &locale);

    bool isMilitary() const { return m_military; }
    QString hourLabel(int hour) const;
    QString time(QTime time) const;
    QString range(QTime start, QTime end) const;

private:
    QLocale m_locale;
    bool m_military;
    QString m_hourFormat;
    QString m_timeFormat;
    // The times written so far by minute of the day, when the format shows nothing finer:
    // formatting takes a parse of the format each time, and a paint writes a range per block.
    bool m_byMinute = false;
    mutable QHash<int, QString> m_times;
};

} // namespace Zentrav
