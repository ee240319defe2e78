// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "appointmentstore.h"

#include <algorithm>
#include <limits>

namespace Zentrav {

namespace {

qint64 dayOf(qint64 linearMSecs)
{
    const qint64 q = linearMSecs / DateTime::MSecsPerDay;
    return (linearMSecs % DateTime::MSecsPerDay < 0) ? q - 1 : q;
}

} // namespace

Appointment AppointmentStore::Entry::appointment() const
{
    return Appointment(id(), m_start, m_end, m_subject, m_note, isFullDay());
}

qint64 AppointmentStore::Entry::endMSecs() const
{
    const qint64 start = startMSecs();
    return isFullDay() ? start + DateTime::MSecsPerDay : std::max(start, m_end.toLinearMSecs());
}

qint64 AppointmentStore::Entry::firstDay() const
{
    return dayOf(startMSecs());
}

qint64 AppointmentStore::Entry::lastDay() const
{
    if (isFullDay())
        return firstDay();
    const qint64 start = startMSecs();
    const qint64 end = endMSecs();
    return end > start ? dayOf(end - 1) : dayOf(start);
}

AppointmentStore::Entry AppointmentStore::timedEntry(Id id, DateTime start, DateTime end,
                                                     const QString &subject, const QString &note)
{
    requireValid(start, "Appointment start");
    requireValid(end, "Appointment end");
    Entry entry;
    entry.m_subject = subject;
    entry.m_note = note;
    entry.m_start = start;
    entry.m_end = end;
    entry.m_idAndKind = id;
    return entry;
}

void AppointmentStore::append(Entry entry)
{
    Q_ASSERT(m_entries.size() < std::numeric_limits<StoreIndex>::max());
    const auto index = StoreIndex(m_entries.size());
    m_days.insert(entry.firstDay(), entry.lastDay(), index);
    m_entries.push_back(std::move(entry));
}

AppointmentStore::Id AppointmentStore::addTimed(DateTime start, DateTime end,
                                                const QString &subject, const QString &note)
{
    append(timedEntry(m_nextId, start, end, subject, note));
    return m_nextId++;
}

bool AppointmentStore::setTimes(Id id, DateTime start, DateTime end)
{
    const qsizetype index = indexOf(id);
    if (index < 0 || m_entries[size_t(index)].isFullDay())
        return false;
    Entry &entry = m_entries[size_t(index)];
    // Built whole before it replaces the entry, so that a refused time leaves the entry as it was.
    Entry changed = timedEntry(id, start, end, entry.m_subject, entry.m_note);
    m_days.erase(entry.firstDay(), entry.lastDay(), StoreIndex(index));
    m_days.insert(changed.firstDay(), changed.lastDay(), StoreIndex(index));
    entry = std::move(changed);
    return true;
}

AppointmentStore::Id AppointmentStore::addFullDay(qint64 day, const QString &subject,
                                                  const QString &note)
{
    const DateTime date = DateTime::fromLinearMSecs(day * DateTime::MSecsPerDay);
    const Id id = m_nextId++;
    Entry entry;
    entry.m_subject = subject;
    entry.m_note = note;
    entry.m_start = date;
    entry.m_end = date;
    entry.m_idAndKind = id | Entry::FullDayBit;
    append(std::move(entry));
    return id;
}

void AppointmentStore::clear()
{
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_days.clear();
}

qsizetype AppointmentStore::indexOf(Id id) const
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), id,
                                     [](const Entry &e, Id value) { return e.id() < value; });
    return (it != m_entries.end() && it->id() == id) ? qsizetype(it - m_entries.begin()) : -1;
}

} // namespace Zentrav
