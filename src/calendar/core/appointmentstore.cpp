// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "appointmentstore.h"

#include <algorithm>
#include <limits>

namespace Zentrav {

using DateTimeConversion::dayOf;

// Keeps appointments in fixed-size blocks, in ascending order of identifier, with an index from
// days to identifiers and a side table of extras laid out like the entries. Additions build an
// entry, enter its days in the index and append it; changes replace it in place. Removal only
// marks the entry, and compact() later drops the marked ones. Lookups by identifier go through
// slotOf(), which depends on the ascending order. The day index, the extras table and the flags in
// each entry must change together.
void AppointmentStore::Entries::push_back(Entry entry)
{
    // True when every block is full, and also for an empty list. Growing adds a block and leaves
    // the existing entries where they are in memory.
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

const AppointmentStore::ExtrasPointer *AppointmentStore::extrasOf(const Entry &entry) const
{
    if (!entry.hasExtras())
        return nullptr;
    // The entry must belong to this store, since its position is found again from its identifier.
    // That position also locates the extras: if blocks held 100 entries, position 250 would be
    // slot 50 of block 2.
    const size_t index = size_t(slotOf(entry.id()));
    Q_ASSERT(index / Entries::BlockSize < m_extras.size() && m_extras[index / Entries::BlockSize]);
    return &m_extras[index / Entries::BlockSize][index % Entries::BlockSize];
}

const AppointmentExtras *AppointmentStore::extras(const Entry &entry) const
{
    const ExtrasPointer *found = extrasOf(entry);
    return found ? found->data() : nullptr;
}

QString AppointmentStore::location(const Entry &entry) const
{
    const AppointmentExtras *found = extras(entry);
    return found ? found->location : QString();
}

quint32 AppointmentStore::color(const Entry &entry) const
{
    const AppointmentExtras *found = extras(entry);
    return found ? found->color : 0;
}

QString AppointmentStore::resource(const Entry &entry) const
{
    // Keys count from 1, so that 0 can mean no key: key 1 is the first name in the list.
    if (const quint32 key = entry.resourceKey())
        return m_resources.at(qsizetype(key) - 1);
    const AppointmentExtras *found = extras(entry);
    return found ? found->resource : QString();
}

quint32 AppointmentStore::resourceKey(const QString &resource)
{
    if (resource.isEmpty())
        return 0;
    const auto found = m_resourceKeys.constFind(resource);
    if (found != m_resourceKeys.constEnd())
        return *found;
    // With the keys used up, the name gets 0 and setExtras() keeps it in the extras block instead,
    // where resource() finds it.
    if (quint32(m_resources.size()) >= MaximumResourceKey)
        return 0;
    m_resources.append(resource);
    const auto key = quint32(m_resources.size());
    m_resourceKeys.insert(resource, key);
    return key;
}

Appointment AppointmentStore::appointment(const Entry &entry) const
{
    Appointment value(entry.id(), entry.m_start, entry.m_end, entry.m_subject, entry.m_note,
                      entry.isFullDay());
    // The shared block already carries the resource name, so the name is rebuilt from the key only
    // for an entry without a block.
    if (const ExtrasPointer *found = extrasOf(entry))
        value.m_extras = *found; // shared, not copied
    else if (entry.resourceKey() != 0)
        value.setResource(resource(entry));
    return value;
}

// The entry must already hold its new resource key, as that decides what is worth keeping. A value
// with only a resource needs no block if the key is 3, but does if the key is 0.
void AppointmentStore::setExtras(size_t index, const Appointment &value)
{
    // A resource alone lives in the entry's key.
    if (!value.m_extras
        || (m_entries[index].resourceKey() != 0 ? value.m_extras->isEmptyButResource()
                                                : value.m_extras->isEmpty())) {
        dropExtras(index);
        return;
    }
    const size_t block = index / Entries::BlockSize;
    if (block >= m_extras.size())
        m_extras.resize(block + 1);
    if (!m_extras[block])
        m_extras[block] = std::make_unique<ExtrasPointer[]>(Entries::BlockSize);
    // Shared with the value, not copied.
    m_extras[block][index % Entries::BlockSize] = value.m_extras;
    Entry &entry = m_entries[index];
    // Counted only when the flag goes on, so that replacing one block with another does not count
    // twice.
    if (!entry.hasExtras()) {
        entry.m_idAndKind |= Entry::ExtrasBit;
        ++m_extrasHeld;
    }
}

void AppointmentStore::dropExtras(size_t index)
{
    Entry &entry = m_entries[index];
    if (!entry.hasExtras())
        return;
    m_extras[index / Entries::BlockSize][index % Entries::BlockSize].reset();
    entry.m_idAndKind &= ~Entry::ExtrasBit;
    --m_extrasHeld;
}

// The end of a timed entry is exclusive: from 22:00 on day 10 to 00:00 on day 11 covers day 10
// alone. An entry of no length still gets its starting day. For a full-day entry the end names the
// last day, which is included.
std::pair<qint64, qint64> AppointmentStore::Entry::days() const
{
    const auto [start, end] = times();
    const qint64 first = dayOf(start);
    if (isFullDay())
        return { first, dayOf(linear(m_end)) };
    return { first, end > start ? dayOf(end - 1) : first };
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
    // The days and the identifier are read before the entry is moved from.
    const auto [first, last] = entry.days();
    m_days.insert(first, last, entry.id());
    m_entries.push_back(std::move(entry));
}

AppointmentStore::Id AppointmentStore::addTimed(DateTime start, DateTime end,
                                                const QString &subject, const QString &note)
{
    // The identifier is used up only after the entry is in, so a refused time does not consume
    // one.
    append(timedEntry(m_nextId, start, end, subject, note));
    return m_nextId++;
}

AppointmentStore::Entry AppointmentStore::fullDayEntry(Id id, qint64 first, qint64 last,
                                                       const QString &subject, const QString &note)
{
    // An end before the start becomes the start: first 200 and last 0 give 200. An end that is too
    // late stops at the last day that DateTime can represent.
    last = std::clamp(last, first, qint64(DateTime::LastDay));
    Entry entry;
    entry.m_subject = subject;
    entry.m_note = note;
    entry.m_start = DateTime::fromLinearMSecs(first * DateTime::MSecsPerDay);
    entry.m_end = DateTime::fromLinearMSecs(last * DateTime::MSecsPerDay);
    entry.m_idAndKind = id | Entry::FullDayBit;
    return entry;
}

AppointmentStore::Entry AppointmentStore::entryOf(Id id, const Appointment &value)
{
    Q_ASSERT(id <= Entry::IdMask);
    // The resource key shares one integer with the identifier, in the bits from ResourceShift up;
    // the builders below pass the combined value through.
    id |= quint64(resourceKey(value.resource())) << Entry::ResourceShift;
    // dayNumber() throws for an invalid start; an invalid end is read as the start's day.
    Entry entry = value.isFullDay()
            ? fullDayEntry(id, value.start().dayNumber(),
                           value.end().isValid() ? value.end().dayNumber() : qint64(0),
                           value.Subject(), value.Note())
            : timedEntry(id, value.start(), value.end(), value.Subject(), value.Note());
    return entry;
}

AppointmentStore::Id AppointmentStore::add(const Appointment &value)
{
    append(entryOf(m_nextId, value));
    setExtras(m_entries.size() - 1, value);
    return m_nextId++;
}

bool AppointmentStore::replace(Id id, const Appointment &value)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return false;
    Entry &entry = m_entries[size_t(index)];
    // Built before the index is touched, so that an exception for an invalid time leaves both the
    // entry and its days as they were.
    Entry changed = entryOf(id, value);
    // The flag still describes the old block in the side table. Without it, dropExtras() would
    // return early and leave that block held and counted.
    changed.m_idAndKind |= entry.m_idAndKind & Entry::ExtrasBit; // setExtras() decides
    // Erased by the old days, so this has to come before the entry is overwritten.
    m_days.erase(entry.firstDay(), entry.lastDay(), id);
    m_days.insert(changed.firstDay(), changed.lastDay(), id);
    entry = std::move(changed);
    setExtras(size_t(index), value);
    return true;
}

bool AppointmentStore::remove(Id id)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return false;
    Entry &entry = m_entries[size_t(index)];
    m_days.erase(entry.firstDay(), entry.lastDay(), id);
    // Its texts go now; the identifier stays for the search.
    entry.m_subject = QString();
    entry.m_note = QString();
    dropExtras(size_t(index));
    // The entry keeps its position, so other positions stay valid and the identifiers stay in
    // order.
    entry.m_idAndKind |= Entry::RemovedBit;
    ++m_removed;
    return true;
}

bool AppointmentStore::needsCompaction() const
{
    // Both conditions must hold: 65 removed against a count of 64 is enough, 65 against 65 is not.
    return m_removed > 64 && m_removed > count();
}

// Moves the remaining entries together in their old order, which slotOf() needs. The day index
// holds identifiers, not positions, so it stays right, but positions obtained earlier do not. The
// number of extras held is unchanged, because remove() has already dropped those of the entries
// left out.
void AppointmentStore::compact()
{
    Entries kept;
    std::vector<std::unique_ptr<ExtrasPointer[]>> keptExtras;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].isRemoved())
            continue;
        if (m_entries[i].hasExtras()) {
            // The position the entry is about to get; its extras must move to the matching slot.
            const size_t to = kept.size();
            if (to / Entries::BlockSize >= keptExtras.size())
                keptExtras.resize(to / Entries::BlockSize + 1);
            auto &block = keptExtras[to / Entries::BlockSize];
            if (!block)
                block = std::make_unique<ExtrasPointer[]>(Entries::BlockSize);
            block[to % Entries::BlockSize]
                    = std::move(m_extras[i / Entries::BlockSize][i % Entries::BlockSize]);
        }
        kept.push_back(std::move(m_entries[i]));
    }
    m_entries = std::move(kept);
    m_extras = std::move(keptExtras);
    m_removed = 0;
}

bool AppointmentStore::setTimes(Id id, DateTime start, DateTime end)
{
    const qsizetype index = indexOf(id);
    if (index < 0 || m_entries[size_t(index)].isFullDay())
        return false;
    Entry &entry = m_entries[size_t(index)];
    // Built whole before it replaces the entry, so that a refused time leaves the entry as it was.
    Entry changed = timedEntry(id, start, end, entry.m_subject, entry.m_note);
    // timedEntry() sets the bare identifier, so the bits to be kept are carried over from the old
    // entry.
    changed.m_idAndKind |= entry.m_idAndKind & Entry::KeptBits;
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
    // The same day as the start, since a full-day entry's end is its last day.
    entry.m_end = date;
    entry.m_idAndKind = id | Entry::FullDayBit;
    append(std::move(entry));
    return id;
}

void AppointmentStore::clear()
{
    // The next identifier is not reset, so one handed out earlier does not come to name a new
    // appointment.
    m_removed = 0;
    m_entries.clear();
    m_extras.clear();
    m_extras.shrink_to_fit();
    m_extrasHeld = 0;
    m_days.clear();
    // Resource keys stay: the columns that show a resource hold its key.
}

qsizetype AppointmentStore::indexOf(Id id) const
{
    // slotOf() also finds removed entries; they are filtered out here.
    const qsizetype index = slotOf(id);
    return index >= 0 && !m_entries[size_t(index)].isRemoved() ? index : -1;
}

qsizetype AppointmentStore::slotOf(Id id) const
{
    if (m_entries.empty())
        return -1;
    // With no gaps, the position is the distance from the first identifier: if that is 5,
    // identifier 8 is at position 3. The check against `first` comes before the subtraction, which
    // would wrap around for a smaller identifier.
    const Id first = m_entries[0].id();
    if (id >= first && id - first < m_entries.size() && m_entries[size_t(id - first)].id() == id)
        return qsizetype(id - first);
    // Compaction can leave gaps, and then a binary search is needed. In 5, 6, 9 the distance for 9
    // is 4, past the end, and the search finds position 2.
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
    // Each identifier has a live entry, because remove() takes it out of the day index.
    for (const DayIndex::Id id : ids)
        result.push_back(StoreIndex(indexOf(id)));
    return result;
}

} // namespace Zentrav
