// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "appointmentstore.h"
#include "daychange.h"
#include "daylayout.h"
#include "dayoverflow.h"

#include <QDate>

#include <vector>

namespace Zentrav {

// The appointments of a calendar and the one day it shows: the store, the day's full-day and
// timed appointments, and the lazily built layout of the timed ones. It owns every conversion
// between the three ways of naming an appointment of the day:
//
//  - its identifier (AppointmentId), stable for as long as it is held;
//  - its day index, the order in which the view lists the day: full-day ones first, in the
//    order of adding, then the timed ones in drawing order (by start, longer first);
//  - its layout index, the position of its span in the layout's input, which placements,
//    geometry and painting use.
//
// No widget code: this is what the control's events and painting stand on, tested alone.
class DayModel
{
public:
    using Entry = AppointmentStore::Entry;

    // How far the layout is behind the day's timed appointments.
    enum class LayoutState {
        Current, // up to date
        Appended, // spans were only added since: the next layout extends the current one
        Stale, // anything else changed: the next layout starts afresh
    };

    explicit DayModel(QDate date = QDate::currentDate());

    const AppointmentStore &store() const { return m_store; }
    QDate date() const { return m_date; }
    // Days since the DateTime epoch.
    qint64 dayNumber() const { return m_dayNumber; }
    // Shows another day; false (and nothing changes) for the same day or one outside the
    // range that DateTime can hold.
    bool setDate(QDate date);

    // A time of day without a date (day part 0) placed on the shown day.
    DateTime anchored(DateTime value) const;
    // Every mutator reports what it did as a DayChange (empty when nothing changed); the one
    // added is its id().
    //
    // Add to the store; times without a date go on the shown day. Throws InvalidArgumentFailure
    // for an invalid time and then changes nothing.
    DayChange addTimed(DateTime start, DateTime end, const QString &subject, const QString &note);
    DayChange addFullDay(qint64 day, const QString &subject, const QString &note);
    // New times for a timed appointment, as AppointmentStore::setTimes takes them; times without
    // a date go on the shown day. It joins or leaves the shown day as its times say, and the
    // layout starts afresh when the day was or is its day. Empty for none or a full-day one.
    DayChange setTimes(AppointmentId id, DateTime start, DateTime end);
    // The whole of an appointment at once, as AppointmentStore::add and replace read it (no
    // anchoring: the values carry their dates). Adding costs O(1) and removing or replacing
    // O(log n) in the store, plus O(d) in the shown day's d appointments when it is on that
    // day; the layout starts afresh only when the shown day's timed ones changed in time. A
    // removal now and then compacts the store, O(n), paid for by the removals before it.
    DayChange add(const Appointment &value);
    DayChange replace(AppointmentId id, const Appointment &value);
    DayChange remove(AppointmentId id);
    DayChange clear();

    // The layout lays out every block at least this long (milliseconds).
    void setMinimumLength(qint32 msecs);
    qint32 minimumLength() const { return m_minimumLength; }
    // Forces a full layout at the next use (fonts or the day changed).
    void invalidateLayout() { m_layoutState = LayoutState::Stale; }
    LayoutState layoutState() const { return m_layoutState; }
    // The day's timed appointments laid out, brought up to date first.
    const DayLayout &layout() const;
    // What the layout's crowded clusters hide at this many fitting columns, brought up to date
    // first; kept until the layout or the count changes.
    const DayOverflow &overflow(qint32 fittingColumns) const;

    // The shown day.
    qsizetype count() const { return fullDayCount() + timedCount(); }
    qsizetype fullDayCount() const { return qsizetype(m_fullDay.size()); }
    qsizetype timedCount() const { return qsizetype(m_timed.size()); }
    // Without the layout: asked at every addition, it must not lay out the day each time.
    bool isShown(AppointmentId id) const;

    // The cluster of the layout a shown timed appointment is placed in, or -1; lays the day out.
    qsizetype clusterOf(AppointmentId id) const;

    // Identifier <-> day index. 0 and -1 for none; O(log n).
    AppointmentId idAt(qsizetype dayIndex) const;
    qsizetype dayIndexOf(AppointmentId id) const;
    // Day index <-> layout index; -1 for a full-day appointment or none.
    qint32 layoutIndexAt(qsizetype dayIndex) const;
    qsizetype dayIndexOfLayoutIndex(qint32 layoutIndex) const;

    // The held entry with this identifier, or null.
    const Entry *find(AppointmentId id) const;
    // The full-day appointment in a row of the band (its day index).
    const Entry &fullDayEntry(qsizetype row) const;
    // The timed appointment laid out at a layout index.
    const Entry &timedEntry(qint32 layoutIndex) const;

private:
    // Fills the day's lists from the store's day index: O(log n + k), not a scan of the store.
    void collect();
    // Takes a store index into or out of the shown day's lists, as its entry now says.
    void relist(qsizetype storeIndex, bool wasFullDay);
    // The change of one appointment, with the layout's state before it.
    DayChange change(AppointmentId id, DayChange::Kind kind, bool shown, bool fullDay,
                     LayoutState before) const;

    AppointmentStore m_store;
    QDate m_date;
    qint64 m_dayNumber = 0;
    // Store indices of the shown day's appointments, each list ascending. The timed list is the
    // layout's input, so a position in it is a layout index.
    std::vector<AppointmentStore::StoreIndex> m_timed;
    std::vector<AppointmentStore::StoreIndex> m_fullDay;
    qint32 m_minimumLength = 0;
    mutable DayLayout m_layout;
    mutable LayoutState m_layoutState = LayoutState::Stale;
    mutable DayOverflow m_overflow;
    mutable bool m_overflowCurrent = false;
};

} // namespace Zentrav
