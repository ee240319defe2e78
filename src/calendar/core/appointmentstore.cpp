// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "appointmentstore.h"

#include <algorithm>

namespace Zentrav {

namespace {

// Valid times lie between FirstDay and LastDay, well within 32 bits.
qint32 dayOf(qint64 linearMSecs)
{
    const qint64 q = linearMSecs / DateTime::MSecsPerDay;
    return qint32((linearMSecs % DateTime::MSecsPerDay < 0) ? q - 1 : q);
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
    const qint32 lastDay = endMSecs > startMSecs ? dayOf(endMSecs - 1) : dayOf(startMSecs);
    return Entry { Appointment(id, start, end, subject, note), startMSecs, endMSecs,
                   dayOf(startMSecs), lastDay };
}

AppointmentStore::Entry AppointmentStore::entryOf(Id id, const Appointment &value)
{
    // dayNumber() throws for an invalid start; an invalid end is read as the start's day.
    Entry entry = value.isFullDay()
            ? fullDayEntry(id, value.start().dayNumber(),
                           value.end().isValid() ? value.end().dayNumber() : qint64(0),
                           value.Subject(), value.Note())
            : timedEntry(id, value.start(), value.end(), value.Subject(), value.Note());
    // The value itself, sharing its texts and extras, with the identifier and times as held.
    Appointment kept = value;
    kept.m_id = id;
    kept.m_start = entry.appointment.m_start;
    kept.m_end = entry.appointment.m_end;
    entry.appointment = std::move(kept);
    return entry;
}

AppointmentStore::Entry AppointmentStore::fullDayEntry(Id id, qint64 first, qint64 last,
                                                       const QString &subject, const QString &note)
{
    last = std::clamp(last, first, qint64(DateTime::LastDay));
    const DateTime start = DateTime::fromLinearMSecs(first * DateTime::MSecsPerDay);
    const DateTime end = DateTime::fromLinearMSecs(last * DateTime::MSecsPerDay);
    return Entry { Appointment(id, start, end, subject, note, true), first * DateTime::MSecsPerDay,
                   (last + 1) * DateTime::MSecsPerDay, qint32(first), qint32(last) };
}

AppointmentStore::Id AppointmentStore::add(const Appointment &value)
{
    m_entries.push_back(entryOf(m_nextId, value));
    return m_nextId++;
}

bool AppointmentStore::replace(Id id, const Appointment &value)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return false;
    m_entries[size_t(index)] = entryOf(id, value);
    return true;
}

bool AppointmentStore::remove(Id id)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return false;
    Entry &entry = m_entries[size_t(index)];
    entry.firstDay = 1;
    entry.lastDay = 0;
    // Its texts go now; the identifier stays for the search.
    entry.appointment = Appointment(id, entry.appointment.start(), entry.appointment.end(),
                                    QString(), QString(), entry.appointment.isFullDay());
    ++m_removed;
    return true;
}

bool AppointmentStore::needsCompaction() const
{
    return m_removed > 64 && m_removed > count();
}

void AppointmentStore::compact()
{
    std::erase_if(m_entries, [](const Entry &e) { return e.isRemoved(); });
    m_removed = 0;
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
    Entry changed = timedEntry(id, start, end, QString(), QString());
    Appointment kept = entry.appointment;
    kept.m_start = changed.appointment.m_start;
    kept.m_end = changed.appointment.m_end;
    changed.appointment = std::move(kept);
    entry = std::move(changed);
    return true;
}

AppointmentStore::Id AppointmentStore::addFullDay(qint64 day, const QString &subject,
                                                  const QString &note)
{
    m_entries.push_back(fullDayEntry(m_nextId, day, day, subject, note));
    return m_nextId++;
}

void AppointmentStore::clear()
{
    m_removed = 0;
    m_entries.clear();
    m_entries.shrink_to_fit();
}

qsizetype AppointmentStore::indexOf(Id id) const
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), id,
                                     [](const Entry &e, Id value) { return e.id() < value; });
    return (it != m_entries.end() && it->id() == id && !it->isRemoved())
            ? qsizetype(it - m_entries.begin())
            : -1;
}

} // namespace Zentrav
