// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtCore/qbytearrayview.h>
#include <QtCore/qdatetime.h>
#include <QtCore/qhash.h>
#include <QtCore/qstring.h>

#include <QtGui/qcolor.h>
#include <libical/ical.h>

#include <map>
#include <memory>
#include <vector>

namespace Zentrav {

// One occurrence of an event as shown: a timed one once, a full-day one once per shown day.
struct Occurrence
{
    QDateTime start; // local time
    QDateTime end;
    bool fullDay = false;
    QString subject;
    QString note;
    QString location;
    QColor color; // the event's own COLOR, invalid when it has none
    QString identifier;
};

// The events of one iCalendar text, read once and kept as libical left them; occurrences are
// worked out only for the dates asked for, so a rule that repeats forever costs what the shown
// days hold. Recurring events are expanded one by one per range; the others are kept sorted by
// start, so a range finds them by a binary search.
class CalendarSource
{
public:
    struct Error
    {
        QString message;
        int line = 0; // 1-based; 0 when no line is known
    };

    // The calendar in text, or nullptr and the first reason it cannot be read.
    static std::unique_ptr<CalendarSource> read(QByteArrayView text, Error *error);
    ~CalendarSource();
    CalendarSource(const CalendarSource &) = delete;
    CalendarSource &operator=(const CalendarSource &) = delete;

    // The calendar's own COLOR, invalid when it has none.
    QColor color() const { return m_color; }
    qsizetype eventCount() const;

    // Appends the occurrences that overlap the local days first to last.
    void collect(QDate first, QDate last, std::vector<Occurrence> &out) const;

    struct Event;

private:
    struct Instance
    {
        quint32 event; // index into m_recurring
        icaltimetype start;
    };

    CalendarSource();
    // The instances of the recurring events that start in a block of days.
    const std::vector<Instance> &instancesOf(qint64 block) const;

    icalcomponent *m_root = nullptr;
    QColor m_color;
    std::vector<Event> m_timed; // single timed events, by start
    qint64 m_longestTimed = 0; // seconds
    std::vector<Event> m_days; // single full-day events, by first day
    qint64 m_longestDays = 0;
    std::vector<Event> m_recurring;
    qint64 m_longestRecurringSecs = 0; // timed
    qint64 m_longestRecurringDays = 1; // full-day
    mutable std::map<qint64, std::vector<Instance>> m_blocks; // by block of days
};

} // namespace Zentrav
