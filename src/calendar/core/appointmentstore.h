// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "appointmentextras.h"
#include "datetime_p.h"
#include "dayindex.h"

#include <Zentrav/appointment.h>

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace Zentrav {

// Every appointment of a calendar, in the order of adding, and an index of the days each one
// covers. Identifiers grow with every addition and are never reused, so an identifier held across
// a removal simply stops being found.
//
// Kept small, since a calendar may hold millions: an entry holds only what was given (72 bytes
// with the two strings' headers); its place on the time line is worked out when asked, and the
// Appointment value is built on demand. The entries sit in blocks of a fixed count, which grow
// without moving them and without the spare half that a growing vector keeps. A location, a
// colour and the host's identifier (an item model's rows have them) sit behind a pointer in a
// block of pointers beside the entries' block, made only for a block where some entry has them,
// and a bit of the entry says whether it has them: the others neither hold a pointer nor pay for
// a look-up, and a calendar fed from a model pays the 8 bytes an entry of its own would.
//
// Costs: adding is amortised O(1) and O(log n) in the day index; finding, replacing and removing
// one are O(log n). A removal leaves its entry in place, marked removed, so that store indices
// held elsewhere stay valid; once more entries are removed than held, compact() drops them in
// O(n), which the removals before it pay for.
class AppointmentStore
{
public:
    using Id = AppointmentId;
    // A position in the order of adding, which a removal from the middle shifts; the day index
    // lists identifiers, which it does not.
    using StoreIndex = quint32;

    class Entry
    {
    public:
        Id id() const { return m_idAndKind & IdMask; }
        bool isFullDay() const { return (m_idAndKind & FullDayBit) != 0; }
        // Left in place by remove() until compact(), out of the day index.
        bool isRemoved() const { return (m_idAndKind & RemovedBit) != 0; }
        // Whether the store holds a location, colour or host identifier for it.
        bool hasExtras() const { return (m_idAndKind & ExtrasBit) != 0; }
        // The store's key of its resource (AppointmentStore::resourceKey), 0 for none: kept
        // in the identifier's word, so it costs an entry nothing.
        quint32 resourceKey() const
        {
            return quint32((m_idAndKind & ResourceMask) >> ResourceShift);
        }
        const QString &subject() const { return m_subject; }
        const QString &note() const { return m_note; }
        // As given; for a full-day appointment, the start of its first and of its last day.
        DateTime start() const { return m_start; }
        DateTime end() const { return m_end; }

        // Linear milliseconds since the epoch; the end never before the start, and for a
        // full-day appointment the next midnight.
        qint64 startMSecs() const { return linear(m_start); }
        qint64 endMSecs() const { return times().second; }
        // Both at once, for the day's layout.
        std::pair<qint64, qint64> times() const
        {
            const qint64 start = linear(m_start);
            return { start,
                     isFullDay() ? linear(m_end) + DateTime::MSecsPerDay
                                 : std::max(start, linear(m_end)) };
        }
        // The first and last calendar day it covers; a full-day one, its first and last day. One
        // that ends exactly at midnight does not reach into the next day.
        qint64 firstDay() const { return days().first; }
        qint64 lastDay() const { return days().second; }
        // Both at once, from one conversion of its times.
        std::pair<qint64, qint64> days() const;

    private:
        friend class AppointmentStore;
        static constexpr quint64 FullDayBit = quint64(1) << 63;
        static constexpr quint64 RemovedBit = quint64(1) << 62;
        static constexpr quint64 ExtrasBit = quint64(1) << 61;
        static constexpr int ResourceShift = 44;
        static constexpr quint64 ResourceMask
                = (ExtrasBit - 1) & ~((quint64(1) << ResourceShift) - 1);
        static constexpr quint64 IdMask = (quint64(1) << ResourceShift) - 1;
        static constexpr quint64 KeptBits = ExtrasBit | ResourceMask;
        // DateTime::toLinearMSecs without its checks: the store took only valid times.
        static qint64 linear(DateTime value)
        {
            return DateTimeConversion::linearMSecs(value.days());
        }

        QString m_subject;
        QString m_note;
        DateTime m_start;
        DateTime m_end;
        quint64 m_idAndKind = 0; // the identifier, and the full-day, removed and extras flags
    };

    // The entries in the order of adding, in blocks of BlockSize.
    class Entries
    {
    public:
        static constexpr size_t BlockSize = 256;

        size_t size() const { return m_size; }
        bool empty() const { return m_size == 0; }
        Entry &operator[](size_t i) { return m_blocks[i / BlockSize][i % BlockSize]; }
        const Entry &operator[](size_t i) const { return m_blocks[i / BlockSize][i % BlockSize]; }
        void push_back(Entry entry);
        void clear();

        class const_iterator
        {
        public:
            const Entry &operator*() const { return (*m_entries)[m_index]; }
            const_iterator &operator++()
            {
                ++m_index;
                return *this;
            }
            bool operator==(const const_iterator &) const = default;

        private:
            friend class Entries;
            const_iterator(const Entries *entries, size_t index)
                : m_entries(entries)
                , m_index(index)
            { }
            const Entries *m_entries;
            size_t m_index;
        };
        const_iterator begin() const { return const_iterator(this, 0); }
        const_iterator end() const { return const_iterator(this, m_size); }

    private:
        std::vector<std::unique_ptr<Entry[]>> m_blocks;
        size_t m_size = 0;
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
    // Adds the value (its identifier is ignored): timed, read as addTimed reads it, or full-day
    // from the day of its start to the day of its end (the same day when the end is not later).
    // Throws InvalidArgumentFailure for an invalid time.
    Id add(const Appointment &value);
    // Replaces a held appointment with the value, read as add() reads it; the identifier and
    // the place in the order of adding stay. False for an identifier not held.
    bool replace(Id id, const Appointment &value);
    // Marks a held appointment removed and takes it out of the day index; false for an
    // identifier not held.
    bool remove(Id id);
    // Whether removed entries outnumber the held ones (and are worth dropping).
    bool needsCompaction() const;
    // Drops the removed entries: store indices change.
    void compact();
    void clear();

    // Entries, the removed ones among them until compact(): iterate over entries() and skip
    // those that are removed; count() is the number held.
    qsizetype size() const { return qsizetype(m_entries.size()); }
    qsizetype count() const { return size() - m_removed; }
    bool isEmpty() const { return count() == 0; }
    const Entry &at(qsizetype index) const { return m_entries[size_t(index)]; }
    const Entries &entries() const { return m_entries; }

    // Index of the held entry with this identifier, or -1. O(log n): identifiers are ascending;
    // O(1) while they run without a gap, as they do until something is removed.
    qsizetype indexOf(Id id) const;

    // The indices of the entries that cover the day, ascending: O(log n + k) for k of them (k
    // times O(log n) once something was removed).
    std::vector<StoreIndex> indicesOn(qint64 day) const;

    // A held entry's location, colour and host identifier, or null without any: no look-up at
    // all for an entry without them; for one with them, finding its index (O(1) until the store
    // is first compacted, O(log n) after).
    const AppointmentExtras *extras(const Entry &entry) const;
    QString location(const Entry &entry) const;
    quint32 color(const Entry &entry) const; // 0xAARRGGBB, 0 for none
    // The entry as a value, its extras shared with the store.
    Appointment appointment(const Entry &entry) const;
    // How many held entries have extras.
    qsizetype extrasCount() const { return m_extrasHeld; }
    // A held entry's resource, and the key of a resource as its entries hold it, made on first
    // use and kept for the store's life (clear() too keeps it); 0 for none or when the keys ran
    // out, when the resource is kept in the entry's extras.
    QString resource(const Entry &entry) const;
    quint32 resourceKey(const QString &resource);
    // Keys run from 1 up to this; beyond it a resource is kept in the entry's extras only.
    static constexpr quint32 MaximumResourceKey
            = quint32(Entry::ResourceMask >> Entry::ResourceShift);

    static bool covers(const Entry &entry, qint64 day)
    {
        if (entry.isRemoved())
            return false;
        const auto [first, last] = entry.days();
        return first <= day && day <= last;
    }

private:
    static Entry timedEntry(Id id, DateTime start, DateTime end, const QString &subject,
                            const QString &note);
    static Entry fullDayEntry(Id id, qint64 first, qint64 last, const QString &subject,
                              const QString &note);
    Entry entryOf(Id id, const Appointment &value);
    using ExtrasPointer = QExplicitlySharedDataPointer<AppointmentExtras>;
    // Gives the entry at the index the value's extras, or drops the ones it had.
    void setExtras(size_t index, const Appointment &value);
    void dropExtras(size_t index);
    // The entry's pointer, or null without extras.
    const ExtrasPointer *extrasOf(const Entry &entry) const;
    // The entry's index, removed or not, or -1.
    qsizetype slotOf(Id id) const;
    void append(Entry entry);

    Entries m_entries;
    // For the entries' block of the same number, BlockSize pointers, set where an entry has its
    // ExtrasBit; null for a block where none has, and missing past the last block that has one.
    std::vector<std::unique_ptr<ExtrasPointer[]>> m_extras;
    DayIndex m_days;
    QHash<QString, quint32> m_resourceKeys;
    QStringList m_resources; // by key - 1
    qsizetype m_removed = 0;
    qsizetype m_extrasHeld = 0;
    Id m_nextId = 1;
};

} // namespace Zentrav
