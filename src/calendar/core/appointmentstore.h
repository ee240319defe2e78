// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/appointment.h>

#include <algorithm>
#include <vector>

namespace Zentrav {

// Every appointment of a calendar, in the order of adding, with each one's place on the time
// line worked out once. Identifiers grow with every addition and are never reused, so an
// identifier held across a removal simply stops being found.
//
// Costs: adding is amortised O(1); finding, replacing and removing one are O(log n). A removal
// leaves its entry in place, marked removed, so that store indices held elsewhere stay valid;
// once more entries are removed than held, compact() drops them in O(n), which the removals
// before it pay for.
class AppointmentStore
{
public:
    using Id = AppointmentId;

    struct Entry
    {
        Appointment appointment; // carries the identifier
        qint64 startMSecs; // linear milliseconds since the epoch
        qint64 endMSecs; // never before startMSecs
        // Timed: the first and last calendar day it covers; full-day: its first and last day.
        // Day numbers fit 32 bits, which keeps an entry at 112 bytes with the extras pointer.
        qint32 firstDay;
        qint32 lastDay;

        Id id() const { return appointment.id(); }
        // Left in place by remove() until compact(), covering no day: a flag would cost each
        // entry 8 bytes.
        bool isRemoved() const { return firstDay > lastDay; }
    };

    // Adds a timed appointment. An end before the start is read as a zero-length appointment at
    // the start. Throws InvalidArgumentFailure for an invalid time.
    Id addTimed(DateTime start, DateTime end, const QString &subject, const QString &note);
    // Adds a full-day appointment on the given calendar day (days since the epoch).
    Id addFullDay(qint64 day, const QString &subject, const QString &note);
    // Gives a held timed appointment new times, read as addTimed reads them; its identifier,
    // texts and place in the order of adding stay. False (and nothing changes) for an identifier
    // that is not held or names a full-day appointment. Throws InvalidArgumentFailure for an
    // invalid time and then changes nothing.
    bool setTimes(Id id, DateTime start, DateTime end);
    // Adds a copy of the value (its identifier is ignored): timed, read as addTimed reads it, or
    // full-day from the day of its start to the day of its end (the same day when the end is
    // not later). Throws InvalidArgumentFailure for an invalid time.
    Id add(const Appointment &value);
    // Replaces a held appointment with the value, read as add() reads it; the identifier and
    // the place in the order of adding stay. False for an identifier not held.
    bool replace(Id id, const Appointment &value);
    // Marks a held appointment removed; false for an identifier not held.
    bool remove(Id id);
    // Whether removed entries outnumber the held ones (and are worth dropping).
    bool needsCompaction() const;
    // Drops the removed entries: store indices change.
    void compact();
    void clear();
    // Room for this many more entries, for a burst of additions of known size.
    void reserveMore(qsizetype n)
    {
        m_entries.reserve(m_entries.size() + size_t(std::max<qsizetype>(0, n)));
    }

    // Entries, the removed ones among them until compact(): iterate over entries() and skip
    // those that are removed; count() is the number held.
    qsizetype size() const { return qsizetype(m_entries.size()); }
    qsizetype count() const { return size() - m_removed; }
    bool isEmpty() const { return count() == 0; }
    const Entry &at(qsizetype index) const { return m_entries[size_t(index)]; }
    const std::vector<Entry> &entries() const { return m_entries; }

    // Index of the held entry with this identifier, or -1. O(log n): identifiers are ascending.
    qsizetype indexOf(Id id) const;

    static bool covers(const Entry &entry, qint64 day)
    {
        return entry.firstDay <= day && day <= entry.lastDay;
    }

private:
    static Entry timedEntry(Id id, DateTime start, DateTime end, const QString &subject,
                            const QString &note);
    static Entry fullDayEntry(Id id, qint64 first, qint64 last, const QString &subject,
                              const QString &note);
    static Entry entryOf(Id id, const Appointment &value);

    std::vector<Entry> m_entries;
    qsizetype m_removed = 0;
    Id m_nextId = 1;
};

} // namespace Zentrav
