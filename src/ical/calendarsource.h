// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtCore/qbytearrayview.h>
#include <QtCore/qdatetime.h>
#include <QtCore/qhash.h>
#include <QtCore/qstring.h>
#include <QtCore/qstringlist.h>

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
    bool cancelled = false; // STATUS:CANCELLED, of the event or of this instance
    QString subject;
    QString note;
    QString location;
    QColor color; // the event's own COLOR, invalid when it has none
    QString identifier;
    // What an edit finds its event by in any later version of the text: the UID and, for an
    // occurrence of a recurring event (or an override of one), its RECURRENCE-ID as seconds
    // since the epoch, or as a Julian day for a full-day series.
    QString uid;
    bool recurring = false;
    qint64 instance = 0;
    int source = 0; // the model's index of the source it came from
};

// The reader's own reading of iCalendar times, for the writer to compute with the same rules.
namespace ICalTime {
// The instant of a wall time in its zone (local time when floating), a skipped time read with
// the offset before the gap, a repeated one as its first.
qint64 toSecs(const icaltimetype &t);
// The wall time of an instant in a zone (local time for none), as seconds counted like UTC.
qint64 wallOf(qint64 utc, const icaltimezone *zone);
} // namespace ICalTime

// Forgets what was worked out of a parsed text's zones; call before freeing it, since the zones
// are remembered by their component's address, which another text's may take afterwards.
void forgetZones(icalcomponent *root);

// The events of one iCalendar text, read once and kept as libical left them; occurrences are
// worked out only for the dates asked for, so a rule that repeats forever costs what the shown
// days hold. Recurring events are expanded one by one per block of days, each from a position
// kept in its series; the others are kept sorted by start, so a range finds them by a binary
// search.
class CalendarSource
{
public:
    struct Error
    {
        QString message;
        int line = 0; // 1-based; 0 when no line is known
    };

    // The calendar in text, or nullptr and the reason it cannot be read at all. An event that
    // cannot be read is left out and said in problems().
    static std::unique_ptr<CalendarSource> read(QByteArrayView text, Error *error);
    ~CalendarSource();
    CalendarSource(const CalendarSource &) = delete;
    CalendarSource &operator=(const CalendarSource &) = delete;

    // The calendar's own COLOR, invalid when it has none.
    QColor color() const { return m_color; }
    qsizetype eventCount() const;
    // The events left out, in the text's order, then the limits met while showing the days
    // (an event with more instances a day than are shown, a COUNT too long to count).
    std::vector<Error> problems() const;
    qsizetype skippedCount() const { return m_skippedEvents; }

    // Replaces the events of the UIDs uids with the events of part, read from a text of only
    // the events of those UIDs (and the zones they use): what a change of a few events costs,
    // instead of reading the whole text again. part's libical tree is kept with this source.
    void replaceEvents(const QStringList &uids, std::unique_ptr<CalendarSource> part);

    // Appends the occurrences that overlap the local days first to last.
    void collect(QDate first, QDate last, std::vector<Occurrence> &out) const;

    struct Event;
    struct Cursor;

    // The most instances of one event shown on a day: one a minute.
    static constexpr int maxInstancesPerDay = 1440;
    // The most steps of one rule taken to reach or fill a block of days: about a sixth of a
    // second of libical's iterator.
    static constexpr int maxStepsPerBlock = 100000;

private:
    struct Instance
    {
        quint32 event; // index into m_recurring
        icaltimetype start;
    };

    CalendarSource();
    void finish();
    // The instances of the recurring events that start in a block of days.
    const std::vector<Instance> &instancesOf(qint64 block) const;
    // Appends one event's instances in [windowStart, windowEnd) (seconds, or days); false when a
    // limit cut them short.
    bool expand(size_t index, qint64 windowStart, qint64 windowEnd,
                std::vector<std::pair<qint64, icaltimetype>> &found) const;
    void note(const Event &event, const QString &message) const;

    icalcomponent *m_root = nullptr;
    QColor m_color;
    std::vector<Event> m_timed; // single timed events, by start
    qint64 m_longestTimed = 0; // seconds
    std::vector<Event> m_days; // single full-day events, by first day
    qint64 m_longestDays = 0;
    std::vector<Event> m_recurring;
    qint64 m_longestRecurringSecs = 0; // timed
    qint64 m_longestRecurringDays = 1; // full-day
    qint64 m_firstDay = 0; // the first day any event can show on
    qint64 m_lastDay = 0; // the last one, when every event ends
    std::vector<Error> m_skipped; // events left out, and lines too long to read
    qsizetype m_skippedEvents = 0;
    mutable std::vector<std::unique_ptr<Cursor>> m_cursors; // by recurring event
    mutable std::vector<Error> m_limits;
    mutable std::map<qint64, std::vector<Instance>> m_blocks; // by block of days
    mutable std::vector<Instance> m_partial; // a block cut short, not kept
    std::vector<std::unique_ptr<CalendarSource>> m_parts; // read by replaceEvents()
};

} // namespace Zentrav
