// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace Zentrav {

class ClockFormat;

// What a gutter of another time zone says beside a row of the main gutter: the other zone's
// wall-clock time at the moment the main zone's clock reads the row's time on the date shown,
// with marks where either zone's clocks change.
struct ZoneTime
{
    enum Mark : quint8 {
        NoMark = 0,
        // The other zone's clocks went forward since the row before: the times between never
        // happened there.
        ClocksForward = 1,
        // They went back: the times between happen twice there.
        ClocksBack = 2,
        // The row's time does not exist in the main zone on that date (its clocks jump over
        // it): the label gives the moment the clocks would have read it at the offset before.
        MainMissing = 4,
        // The row's time comes twice in the main zone: the label gives the first.
        MainRepeated = 8,
    };

    qint64 instant = 0; // milliseconds since 1970-01-01 UTC
    qint32 minutes = 0; // the other zone's time of day, in minutes
    int dayOffset = 0; // the other zone's date minus the date shown
    int offsetFromUtc = 0; // the other zone's, in seconds
    quint8 marks = NoMark;

    bool isWholeHour() const { return minutes % 60 == 0; }
};

// The other zone's time beside the main gutter's row at `msecsOfDay` on `date`; the marks say
// what changed since the row `step` milliseconds before (on the day before when that is before
// midnight). Both zones must be valid.
ZoneTime zoneTimeAt(QDate date, qint32 msecsOfDay, const QTimeZone &main, const QTimeZone &other,
                    qint32 step = 3'600'000);

// The label of a zone's time on the clock: the hour label on whole hours ("9 AM", "09:00"),
// else the time with its minutes ("5:30 AM", "05:30").
QString zoneLabel(const ZoneTime &time, const ClockFormat &clock);

// A zone's short name on a date: its abbreviation ("EST") where it has one of letters, else its
// short display name ("GMT+5:45"); both, as "EST/EDT", on a day the name changes.
QString zoneHeading(QDate date, const QTimeZone &zone, const QLocale &locale = QLocale());

} // namespace Zentrav
