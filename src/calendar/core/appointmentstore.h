// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/appointment.h>

#include <vector>

namespace Zentrav {

// Every appointment of a calendar, in the order of adding, with each one's place on the time
// line worked out once. Identifiers grow with every addition and are never reused, so an
// identifier held across a removal simply stops being found.
class AppointmentStore
{
public:
    using Id = AppointmentId;

    struct Entry
    {
        Appointment appointment; // carries the identifier
        qint64 startMSecs; // linear milliseconds since the epoch
        qint64 endMSecs; // never before startMSecs
        // Timed: the first and last calendar day it covers; full-day: its day twice.
        qint64 firstDay;
        qint64 lastDay;

        Id id() const { return appointment.id(); }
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
    void clear();

    qsizetype size() const { return qsizetype(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    const Entry &at(qsizetype index) const { return m_entries[size_t(index)]; }
    const std::vector<Entry> &entries() const { return m_entries; }

    // Index of the entry with this identifier, or -1. O(log n): identifiers are ascending.
    qsizetype indexOf(Id id) const;

    static bool covers(const Entry &entry, qint64 day)
    {
        return entry.firstDay <= day && day <= entry.lastDay;
    }

private:
    static Entry timedEntry(Id id, DateTime start, DateTime end, const QString &subject,
                            const QString &note);

    std::vector<Entry> m_entries;
    Id m_nextId = 1;
};

} // namespace Zentrav
