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

void AppointmentStore::Entries::push_back(Entry entry)
{
    if (m_size == m_blocks.size() * BlockSize)
        m_blocks.push_back(std::make_unique<Entry[]>(BlockSize));
    (*this)[m_size++] = std::move(entry);
}

void AppointmentStore::Entries::clear()
{
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_size = 0;
}

Appointment AppointmentStore::Entry::appointment() const
{
    return Appointment(id(), m_start, m_end, m_subject, m_note, isFullDay());
}

qint64 AppointmentStore::Entry::firstDay() const
{
    return dayOf(startMSecs());
}

qint64 AppointmentStore::Entry::lastDay() const
{
    const auto [start, end] = times();
    if (isFullDay())
        return dayOf(start);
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
    m_days.insert(entry.firstDay(), entry.lastDay(), entry.id());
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
    m_days.erase(entry.firstDay(), entry.lastDay(), id);
    m_days.insert(changed.firstDay(), changed.lastDay(), id);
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
    m_days.clear();
}

qsizetype AppointmentStore::indexOf(Id id) const
{
    if (m_entries.empty())
        return -1;
    const Id first = m_entries[0].id();
    if (id >= first && id - first < m_entries.size() && m_entries[size_t(id - first)].id() == id)
        return qsizetype(id - first);
    size_t low = 0;
    size_t high = m_entries.size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (m_entries[middle].id() < id)
            low = middle + 1;
        else
            high = middle;
    }
    return (low < m_entries.size() && m_entries[low].id() == id) ? qsizetype(low) : -1;
}

std::vector<AppointmentStore::StoreIndex> AppointmentStore::indicesOn(qint64 day) const
{
    const std::vector<DayIndex::Id> ids = m_days.on(day);
    std::vector<StoreIndex> result;
    result.reserve(ids.size());
    for (const DayIndex::Id id : ids)
        result.push_back(StoreIndex(indexOf(id)));
    return result;
}

} // namespace Zentrav
