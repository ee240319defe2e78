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

// The appointments of a calendar and the columns it shows, each a day, or a day of one
// resource: the store, each column's full-day and timed appointments, and each column's lazily
// built layout of the timed ones. Column 0 is the first day shown; the members that take no
// column speak of it, which is all there is to a calendar of one day. It owns every conversion
// between the three ways of naming an appointment of a column:
//
//  - its identifier (AppointmentId), stable for as long as it is held;
//  - its day index, the order in which the view lists the column: full-day ones first, in the
//    order of adding, then the timed ones in drawing order (by start, longer first);
//  - its layout index, the position of its span in the column's layout's input, which
//    placements, geometry and painting use.
//
// An appointment that crosses midnight is in the columns of both days; with resources shown,
// one is in the columns of its resource only (one without a resource in none).
//
// No widget code: this is what the control's events and painting stand on, tested alone.
class DayModel
{
public:
    using Entry = AppointmentStore::Entry;

    // How far a column's layout is behind its timed appointments.
    enum class LayoutState {
        Current, // up to date
        Appended, // spans were only added since: the next layout extends the current one
        Stale, // anything else changed: the next layout starts afresh
    };

    // What a column shows: a day, and with `filtered` only the appointments of one resource.
    struct ColumnKey
    {
        QDate date;
        QString resource;
        bool filtered = false;
        friend bool operator==(const ColumnKey &, const ColumnKey &) = default;
    };

    explicit DayModel(QDate date = QDate::currentDate());

    const AppointmentStore &store() const { return m_store; }
    // The first column's day, which times without a date are placed on.
    QDate date() const { return m_columns.front().date; }
    // Days since the DateTime epoch.
    qint64 dayNumber() const { return m_columns.front().dayNumber; }
    // Shows one column of another day; false (and nothing changes) for the same single day or
    // one outside the range that DateTime can hold.
    bool setDate(QDate date);
    // Shows these columns (at least one; days outside DateTime's range are refused: false, and
    // nothing changes). Each column's lists are filled from the store's day index, O(log n + k)
    // for each distinct day.
    bool setColumns(const std::vector<ColumnKey> &columns);
    qsizetype columnCount() const { return qsizetype(m_columns.size()); }
    QDate columnDate(qsizetype column) const { return m_columns[size_t(column)].date; }
    qint64 columnDayNumber(qsizetype column) const { return m_columns[size_t(column)].dayNumber; }
    ColumnKey columnKey(qsizetype column) const;
    // The first column that shows the appointment, or -1.
    qsizetype columnOf(AppointmentId id) const;

    // A time of day without a date (day part 0) placed on the first day shown.
    DateTime anchored(DateTime value) const;
    // Every mutator reports what it did as a DayChange (empty when nothing changed); the one
    // added is its id(). An item is `shown` when it is or was in any column.
    //
    // Add to the store; times without a date go on the first day shown. Throws
    // InvalidArgumentFailure for an invalid time and then changes nothing.
    DayChange addTimed(DateTime start, DateTime end, const QString &subject, const QString &note);
    DayChange addFullDay(qint64 day, const QString &subject, const QString &note);
    // New times for a timed appointment, as AppointmentStore::setTimes takes them; times without
    // a date go on the first day shown. It joins or leaves columns as its times say, and their
    // layouts start afresh. Empty for none or a full-day one.
    DayChange setTimes(AppointmentId id, DateTime start, DateTime end);
    // The whole of an appointment at once, as AppointmentStore::add and replace read it (no
    // anchoring: the values carry their dates). Adding costs O(1) and removing or replacing
    // O(log n) in the store, plus O(d) in each of its columns' d appointments; a layout starts
    // afresh only when its column's timed ones changed in time. A removal now and then compacts
    // the store, O(n), paid for by the removals before it.
    DayChange add(const Appointment &value);
    DayChange replace(AppointmentId id, const Appointment &value);
    DayChange remove(AppointmentId id);
    DayChange clear();

    // The layout lays out every block at least this long (milliseconds).
    void setMinimumLength(qint32 msecs);
    qint32 minimumLength() const { return m_minimumLength; }
    // Forces a full layout of every column at the next use (fonts or the days changed).
    void invalidateLayout();
    LayoutState layoutState(qsizetype column = 0) const { return col(column).layoutState; }
    // A column's timed appointments laid out, brought up to date first.
    const DayLayout &layout(qsizetype column = 0) const;
    // What a column's crowded clusters hide at this many fitting columns of blocks, brought up
    // to date first; kept until the layout or the count changes.
    const DayOverflow &overflow(qint32 fittingColumns, qsizetype column = 0) const;

    // A column's appointments.
    qsizetype count(qsizetype column = 0) const
    {
        return fullDayCount(column) + timedCount(column);
    }
    qsizetype fullDayCount(qsizetype column = 0) const
    {
        return qsizetype(col(column).fullDay.size());
    }
    qsizetype timedCount(qsizetype column = 0) const { return qsizetype(col(column).timed.size()); }
    // In any column, without the layout: asked at every addition, it must not lay out the day
    // each time.
    bool isShown(AppointmentId id) const { return columnOf(id) >= 0; }
    bool isShownIn(AppointmentId id, qsizetype column) const;

    // The cluster of a column's layout a shown timed appointment is placed in, or -1; lays the
    // column out.
    qsizetype clusterOf(AppointmentId id, qsizetype column = 0) const;

    // Identifier <-> day index of a column. 0 and -1 for none; O(log n).
    AppointmentId idAt(qsizetype dayIndex, qsizetype column = 0) const;
    qsizetype dayIndexOf(AppointmentId id, qsizetype column = 0) const;
    // Day index <-> layout index; -1 for a full-day appointment or none.
    qint32 layoutIndexAt(qsizetype dayIndex, qsizetype column = 0) const;
    qsizetype dayIndexOfLayoutIndex(qint32 layoutIndex, qsizetype column = 0) const;

    // The held entry with this identifier, or null.
    const Entry *find(AppointmentId id) const;
    // The full-day appointment in a row of a column's band (its day index).
    const Entry &fullDayEntry(qsizetype row, qsizetype column = 0) const;
    // The timed appointment laid out at a layout index of a column.
    const Entry &timedEntry(qint32 layoutIndex, qsizetype column = 0) const;

private:
    struct Column
    {
        QDate date;
        qint64 dayNumber = 0;
        QString resource;
        quint32 resourceKey = 0;
        bool filtered = false;
        // Store indices of the column's appointments, each list ascending. The timed list is
        // the layout's input, so a position in it is a layout index.
        std::vector<AppointmentStore::StoreIndex> timed;
        std::vector<AppointmentStore::StoreIndex> fullDay;
        mutable DayLayout layout;
        mutable LayoutState layoutState = LayoutState::Stale;
        mutable DayOverflow overflow;
        mutable bool overflowCurrent = false;

        bool shows(const Entry &entry) const
        {
            return AppointmentStore::covers(entry, dayNumber)
                    && (!filtered || entry.resourceKey() == resourceKey);
        }
    };

    const Column &col(qsizetype column) const { return m_columns[size_t(column)]; }
    static Column makeColumn(const ColumnKey &key);
    // Calls f(column) for each column that shows an entry of these days and resource key,
    // through the columns' index by day and resource: no walk over columns of other days or
    // resources, nor over days not shown.
    template<typename F>
    void forEachColumnOn(qint64 first, qint64 last, quint32 resourceKey, F &&f) const;
    void indexColumns();
    // Fills the columns' lists from the store's day index: O(log n + k) for each day.
    void collect();
    // Takes a store index out of the lists of the columns it was in (by its days and resource
    // before the change) and into those its entry now says; true when it was or is in any.
    bool relist(qsizetype storeIndex, bool wasFullDay, std::pair<qint64, qint64> wasDays,
                quint32 wasResourceKey);
    // The change of one appointment, with whether the columns' layouts were current before.
    DayChange change(AppointmentId id, DayChange::Kind kind, bool shown, bool fullDay,
                     bool layoutsWereCurrent, bool blocksMoved) const;
    // With one column, whether its layout is current; over several, false.
    bool layoutsCurrent() const;
    // Lists the store's newest entry in the columns that show it.
    DayChange listAdded(AppointmentId id, bool layoutsWereCurrent);

    AppointmentStore m_store;
    std::vector<Column> m_columns; // never empty
    // Column numbers by (day, resource key), for the mutators' look-ups.
    std::vector<qint32> m_byDay;
    qint32 m_minimumLength = 0;
};

} // namespace Zentrav
