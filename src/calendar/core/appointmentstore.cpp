// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "appointmentstore.h"

#include <algorithm>

namespace Zentrav {

namespace {

qint64 dayOf(qint64 linearMSecs)
{
    const qint64 q = linearMSecs / DateTime::MSecsPerDay;
    return (linearMSecs % DateTime::MSecsPerDay < 0) ? q - 1 : q;
}

} // namespace

AppointmentStore::Entry AppointmentStore::timedEntry(Id id, DateTime start, DateTime end,
                                                     const QString &subject, const QString &note)
{
    requireValid(start, "Appointment start");
    requireValid(end, "Appointment end");
    const qint64 startMSecs = start.toLinearMSecs();
    const qint64 endMSecs = std::max(startMSecs, end.toLinearMSecs());
    // An appointment that ends exactly at midnight does not reach into the next day.
    const qint64 lastDay = endMSecs > startMSecs ? dayOf(endMSecs - 1) : dayOf(startMSecs);
    return Entry { Appointment(id, start, end, subject, note), startMSecs, endMSecs,
                   dayOf(startMSecs), lastDay };
}

AppointmentStore::Id AppointmentStore::addTimed(DateTime start, DateTime end,
                                                const QString &subject, const QString &note)
{
    m_entries.push_back(timedEntry(m_nextId, start, end, subject, note));
    return m_nextId++;
}

bool AppointmentStore::setTimes(Id id, DateTime start, DateTime end)
{
    const qsizetype index = indexOf(id);
    if (index < 0 || m_entries[size_t(index)].appointment.isFullDay())
        return false;
    Entry &entry = m_entries[size_t(index)];
    // Built whole before it replaces the entry, so that a refused time leaves the entry as it was.
    entry = timedEntry(id, start, end, entry.appointment.Subject(), entry.appointment.Note());
    return true;
}

AppointmentStore::Id AppointmentStore::addFullDay(qint64 day, const QString &subject,
                                                  const QString &note)
{
    const DateTime date = DateTime::fromLinearMSecs(day * DateTime::MSecsPerDay);
    const qint64 startMSecs = day * DateTime::MSecsPerDay;
    const Id id = m_nextId++;
    m_entries.push_back(Entry { Appointment(id, date, date, subject, note, true), startMSecs,
                                startMSecs + DateTime::MSecsPerDay, day, day });
    return id;
}

void AppointmentStore::clear()
{
    m_entries.clear();
    m_entries.shrink_to_fit();
}

qsizetype AppointmentStore::indexOf(Id id) const
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), id,
                                     [](const Entry &e, Id value) { return e.id() < value; });
    return (it != m_entries.end() && it->id() == id) ? qsizetype(it - m_entries.begin()) : -1;
}

} // namespace Zentrav
