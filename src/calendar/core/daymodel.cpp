// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "daymodel.h"

#include <QVarLengthArray>

#include <algorithm>
#include <limits>
#include <type_traits>

namespace Zentrav {

namespace {

using StoreIndex = AppointmentStore::StoreIndex;

// Position of a store index in an ascending list, or -1.
qsizetype positionIn(const std::vector<StoreIndex> &list, qsizetype storeIndex)
{
    // lower_bound gives the first element not less than the index, so the equality test is what
    // tells a listed index from a gap: in {3, 7, 9}, 7 gives 1 and 8 gives -1.
    const auto it = std::lower_bound(list.begin(), list.end(), StoreIndex(storeIndex));
    return (it != list.end() && *it == StoreIndex(storeIndex)) ? qsizetype(it - list.begin()) : -1;
}

} // namespace

namespace {

bool isShowable(QDate date)
{
    return date.isValid() && date >= DateTime::firstDate() && date <= DateTime::lastDate();
}

} // namespace

// Leaves the resource key, the lists and the layout as a new Column has them; setColumns() sets
// the key of a filtered column, and collect() fills the lists.
DayModel::Column DayModel::makeColumn(const ColumnKey &key)
{
    Column column;
    column.date = key.date;
    column.dayNumber = DateTime::epoch().daysTo(key.date);
    column.resource = key.resource;
    column.filtered = key.filtered;
    return column;
}

DayModel::DayModel(QDate date)
{
    // A date outside the range that can be shown falls back to the epoch, so the model has one
    // valid column from the start.
    m_columns.push_back(makeColumn(
            ColumnKey { isShowable(date) ? date : DateTime::epoch(), QString(), false }));
    indexColumns();
}

// Returns false both for a date that cannot be shown and for one that already stands alone. With
// several columns shown, a date among them still goes through and leaves one unfiltered column.
bool DayModel::setDate(QDate date)
{
    if (!isShowable(date) || (m_columns.size() == 1 && date == m_columns.front().date))
        return false;
    return setColumns({ ColumnKey { date, QString(), false } });
}

bool DayModel::setColumns(const std::vector<ColumnKey> &columns)
{
    if (columns.empty())
        return false;
    // All keys are checked before anything is cleared, so a refused list leaves the model as it
    // was.
    for (const ColumnKey &key : columns) {
        if (!isShowable(key.date))
            return false;
    }
    m_columns.clear();
    for (const ColumnKey &key : columns) {
        m_columns.push_back(makeColumn(key));
        // The key must be known before indexColumns(), which sorts by it. An unfiltered column
        // needs none: it sorts under 0.
        if (key.filtered)
            m_columns.back().resourceKey = m_store.resourceKey(key.resource);
    }
    // The index comes first, because collect() finds both the days to read and the columns to fill
    // through m_byDay.
    indexColumns();
    collect();
    return true;
}

DayModel::ColumnKey DayModel::columnKey(qsizetype column) const
{
    const Column &c = col(column);
    return ColumnKey { c.date, c.resource, c.filtered };
}

// Sorts column numbers, not the columns, which stay where the caller put them. With columns 0 (day
// 5, unfiltered), 1 (day 4, key 2) and 2 (day 4, unfiltered), m_byDay becomes {2, 1, 0}. It has to
// be rebuilt whenever a column's day, filter or key changes.
void DayModel::indexColumns()
{
    m_byDay.resize(m_columns.size());
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_byDay[i] = qint32(i);
    auto key = [this](qint32 i) {
        const Column &c = m_columns[size_t(i)];
        return std::pair(c.dayNumber, c.filtered ? c.resourceKey : 0);
    };
    // Stable, so that columns with the same day and key are visited from left to right.
    std::stable_sort(m_byDay.begin(), m_byDay.end(),
                     [&](qint32 a, qint32 b) { return key(a) < key(b); });
}

// Calls f with the number of each column that takes an entry with these days and this resource
// key. A column has one day, so it is visited at most once. The calls go by day, not by column
// number, and f must leave m_byDay and the sort keys of the columns alone.
template<typename F>
void DayModel::forEachColumnOn(qint64 first, qint64 last, quint32 resourceKey, F &&f) const
{
    if (m_byDay.empty())
        return;
    // Cuts the range to the days between the first and last one shown, so a very long appointment
    // costs no steps outside them. Without a common day, first ends up after last and the loop
    // does not run.
    first = std::max(first, m_columns[size_t(m_byDay.front())].dayNumber);
    last = std::min(last, m_columns[size_t(m_byDay.back())].dayNumber);
    auto keyOf = [this](qint32 i) {
        const Column &c = m_columns[size_t(i)];
        return std::pair(c.dayNumber, c.filtered ? c.resourceKey : 0);
    };
    auto range = [&](std::pair<qint64, quint32> wanted) {
        return std::equal_range(m_byDay.begin(), m_byDay.end(), wanted,
                                [&](const auto &a, const auto &b) {
                                    // equal_range compares an element with the wanted pair and
                                    // also the pair with an element, so the comparison has to
                                    // accept its arguments in both orders.
                                    if constexpr (std::is_same_v<std::decay_t<decltype(a)>, qint32>)
                                        return keyOf(a) < b;
                                    else
                                        return a < keyOf(b);
                                });
    };
    for (qint64 day = first; day <= last; ++day) {
        // Columns of every resource and those of appointments without one share key 0.
        auto [from, to] = range({ day, 0 });
        // `from` is the first column at or after this day. When only filtered columns with other
        // keys stand on the day, `from` equals `to` but its day still matches, and the look-up by
        // resource below goes on.
        if (from == m_byDay.end() || m_columns[size_t(*from)].dayNumber > day) {
            // No column on this day: skip to the next day that has one.
            if (from == m_byDay.end())
                return;
            // One less, because the loop adds one. With columns on days 10 and 20, the step to day
            // 11 finds day 20, sets 19 and continues at 20.
            day = m_columns[size_t(*from)].dayNumber - 1;
            continue;
        }
        for (auto it = from; it != to; ++it) {
            // The filtered columns under key 0 take just the entries without a resource, while the
            // unfiltered ones take them all.
            if (!m_columns[size_t(*it)].filtered || resourceKey == 0)
                f(*it);
        }
        // For key 0 the range above is already the right one; a second look-up would call f twice
        // for its columns.
        if (resourceKey != 0) {
            const auto [rfrom, rto] = range({ day, resourceKey });
            for (auto it = rfrom; it != rto; ++it)
                f(*it);
        }
    }
}

// Returns the lowest column number that lists the appointment, or -1. The visits go by day, so the
// first hit need not be the lowest and the walk goes on to the end.
qsizetype DayModel::columnOf(AppointmentId id) const
{
    const qsizetype storeIndex = id == 0 ? -1 : m_store.indexOf(id);
    if (storeIndex < 0)
        return -1;
    const Entry &entry = m_store.at(storeIndex);
    const auto [first, last] = entry.days();
    qsizetype found = -1;
    forEachColumnOn(first, last, entry.resourceKey(), [&](qint32 c) {
        if ((found < 0 || c < found) && isShownIn(id, c))
            found = c;
    });
    return found;
}

// Asks the column's list rather than comparing days and resources, so the answer is what
// collect(), listAdded() and relist() have put there.
bool DayModel::isShownIn(AppointmentId id, qsizetype column) const
{
    const qsizetype storeIndex = id == 0 ? -1 : m_store.indexOf(id);
    if (storeIndex < 0 || column < 0 || column >= columnCount())
        return false;
    const Column &c = col(column);
    return positionIn(m_store.at(storeIndex).isFullDay() ? c.fullDay : c.timed, storeIndex) >= 0;
}

// Puts a bare time of day on the model's day. On day 2, 09:00 becomes 2 * 86,400,000 + 32,400,000
// = 205,200,000 ms; a value that has a date passes unchanged.
DateTime DayModel::anchored(DateTime value) const
{
    if (!value.isTimeOnly())
        return value;
    return DateTime::fromLinearMSecs(dayNumber() * DateTime::MSecsPerDay + value.msecsOfDay());
}

// The editing methods read this before they touch the store, since listing an entry can change the
// layout state; some read it again afterwards to learn whether blocks moved.
bool DayModel::layoutsCurrent() const
{
    // Over several columns a change is shown by repainting the columns it touched, which does
    // not ask; a walk over every column at every addition would cost more than it tells.
    return m_columns.size() == 1 && m_columns.front().layoutState == LayoutState::Current;
}

DayChange DayModel::change(AppointmentId id, DayChange::Kind kind, bool shown, bool fullDay,
                           bool layoutsWereCurrent, bool blocksMoved) const
{
    DayChange result;
    result.add(DayChange::Item { id, kind, shown, fullDay });
    result.setLayoutWasCurrent(layoutsWereCurrent);
    // A change in place of a shown one leaves the layout current only when its blocks stay.
    if (blocksMoved)
        result.setBlocksMoved();
    return result;
}

DayChange DayModel::addTimed(DateTime start, DateTime end, const QString &subject,
                             const QString &note)
{
    // The store's own path for a timed appointment: no value made, no extras or resource.
    const bool before = layoutsCurrent();
    const AppointmentId id = m_store.addTimed(anchored(start), anchored(end), subject, note);
    return listAdded(id, before);
}

DayChange DayModel::addFullDay(qint64 day, const QString &subject, const QString &note)
{
    const bool before = layoutsCurrent();
    // A full-day entry joins a list that has no layout, so the timed layout of its column keeps
    // its state.
    const AppointmentId id = m_store.addFullDay(day, subject, note);
    return listAdded(id, before);
}

DayChange DayModel::setTimes(AppointmentId id, DateTime start, DateTime end)
{
    const bool before = layoutsCurrent();
    const qsizetype index = id == 0 ? -1 : m_store.indexOf(id);
    if (index < 0 || m_store.at(index).isFullDay())
        return DayChange();
    // Taken before the store changes, because relist() needs the old days to find the columns that
    // still list the entry.
    const auto wasDays = m_store.at(index).days();
    if (!m_store.setTimes(id, anchored(start), anchored(end)))
        return DayChange();
    const bool shown = relist(index, false, wasDays, m_store.at(index).resourceKey());
    // A move to a day that is not shown still counts as shown when the entry left a column. With
    // several columns layoutsCurrent() is false, so a shown change is then reported as having
    // moved blocks.
    return change(id, DayChange::Kind::Retimed, shown, false, before, shown && !layoutsCurrent());
}

DayChange DayModel::add(const Appointment &value)
{
    const bool before = layoutsCurrent();
    return listAdded(m_store.add(value), before);
}

// Must run directly after the store's add, as it takes the last entry of the store for the new
// one.
DayChange DayModel::listAdded(AppointmentId id, bool layoutsWereCurrent)
{
    const qsizetype index = m_store.size() - 1;
    const Entry &entry = m_store.at(index);
    // The newest entry has the highest store index: each list it joins stays ascending.
    auto list = [&](Column &column) {
        if (entry.isFullDay()) {
            column.fullDay.push_back(StoreIndex(index));
        } else {
            column.timed.push_back(StoreIndex(index));
            // A stale column stays stale, since its next layout takes in the whole list anyway,
            // and an appended one simply has one more span waiting.
            if (column.layoutState == LayoutState::Current)
                column.layoutState = LayoutState::Appended;
        }
    };
    if (m_columns.size() == 1) {
        // One day, the calendar's usual case: no look-up by day and resource.
        Column &column = m_columns.front();
        const bool shown = column.shows(entry);
        if (shown)
            list(column);
        DayChange added = change(id, DayChange::Kind::Added, shown, entry.isFullDay(),
                                 layoutsWereCurrent, false);
        if (shown)
            added.addColumn(0);
        return added;
    }
    const auto [first, last] = entry.days();
    // Gathered first, because change() has to know whether any column took the entry before the
    // columns can be added to its result. Up to four need no heap allocation.
    QVarLengthArray<qint32, 4> columns;
    forEachColumnOn(first, last, entry.resourceKey(), [&](qint32 c) {
        list(m_columns[size_t(c)]);
        columns.append(c);
    });
    DayChange added = change(id, DayChange::Kind::Added, !columns.isEmpty(), entry.isFullDay(),
                             layoutsWereCurrent, false);
    for (const qint32 c : columns)
        added.addColumn(c);
    return added;
}

DayChange DayModel::replace(AppointmentId id, const Appointment &value)
{
    const bool before = layoutsCurrent();
    const qsizetype index = id == 0 ? -1 : m_store.indexOf(id);
    if (index < 0)
        return DayChange();
    const Entry &entry = m_store.at(index);
    // These old values are copied out because `entry` refers to the store and is read again after
    // replace() for the comparison.
    const bool wasFullDay = entry.isFullDay();
    const auto times = entry.times();
    const auto wasDays = entry.days();
    const quint32 wasResource = entry.resourceKey();
    const bool wasShown = isShown(id);
    if (!m_store.replace(id, value))
        return DayChange();
    // Texts and colours leave the columns' lists and layouts as they were.
    const bool retimed = wasFullDay != entry.isFullDay() || times != entry.times()
            || wasResource != entry.resourceKey();
    bool shown = wasShown;
    if (retimed)
        shown = relist(index, wasFullDay, wasDays, wasResource) || wasShown;
    // The full-day flag is set when the appointment was a full-day one before or is one now, so a
    // switch in either direction reports it.
    return change(id, retimed ? DayChange::Kind::Retimed : DayChange::Kind::Retexted, shown,
                  wasFullDay || entry.isFullDay(), before, shown && !layoutsCurrent());
}

DayChange DayModel::remove(AppointmentId id)
{
    const bool before = layoutsCurrent();
    const qsizetype index = id == 0 ? -1 : m_store.indexOf(id);
    if (index < 0)
        return DayChange();
    const Entry &entry = m_store.at(index);
    const bool fullDay = entry.isFullDay();
    const auto days = entry.days();
    const quint32 resource = entry.resourceKey();
    // Its kind, days and resource were read above. The entry keeps its index and is marked as
    // removed, which lets relist() take that index out of the lists and stop there.
    m_store.remove(id);
    const bool shown = relist(index, fullDay, days, resource);
    // Compaction comes after relist(), which still works with the old index. The lists hold store
    // indices, so they are then read anew from the store, and all layouts become stale.
    if (m_store.needsCompaction()) {
        m_store.compact();
        collect();
    }
    return change(id, DayChange::Kind::Removed, shown, fullDay, before, shown && !layoutsCurrent());
}

// Takes the entry out of the columns of its old days and resource, then inserts it into those of
// its present ones. The store must already hold the new values. Returns whether any column listed
// it before or lists it now.
bool DayModel::relist(qsizetype storeIndex, bool wasFullDay, std::pair<qint64, qint64> wasDays,
                      quint32 wasResourceKey)
{
    const StoreIndex index = StoreIndex(storeIndex);
    bool listed = false;
    forEachColumnOn(wasDays.first, wasDays.second, wasResourceKey, [&](qint32 c) {
        Column &column = m_columns[size_t(c)];
        std::vector<StoreIndex> &was = wasFullDay ? column.fullDay : column.timed;
        const auto it = std::lower_bound(was.begin(), was.end(), index);
        if (it != was.end() && *it == index) {
            was.erase(it);
            listed = true;
            // Stale and not Appended: the erased span may stand anywhere in the list, and the
            // layout numbers its spans by their place there.
            if (!wasFullDay)
                column.layoutState = LayoutState::Stale;
        }
    });
    const Entry &entry = m_store.at(storeIndex);
    if (entry.isRemoved())
        return listed;
    const auto [first, last] = entry.days();
    forEachColumnOn(first, last, entry.resourceKey(), [&](qint32 c) {
        Column &column = m_columns[size_t(c)];
        std::vector<StoreIndex> &is = entry.isFullDay() ? column.fullDay : column.timed;
        // The entry can be older than others in the list, so it goes to its sorted place: 7 into
        // {3, 9} gives {3, 7, 9}. The binary searches depend on this order.
        is.insert(std::lower_bound(is.begin(), is.end(), index), index);
        listed = true;
        if (!entry.isFullDay())
            column.layoutState = LayoutState::Stale;
    });
    return listed;
}

DayChange DayModel::clear()
{
    // The columns keep their dates and filters; just their lists are emptied and their layouts
    // marked stale.
    m_store.clear();
    for (Column &column : m_columns) {
        column.timed.clear();
        column.fullDay.clear();
        column.layoutState = LayoutState::Stale;
    }
    DayChange result;
    result.setCleared();
    return result;
}

// Clusters do not overlap in time, so the top of the block is enough to find its own. A full-day,
// unknown or unlisted appointment gives -1, as layoutIndexAt() has no timed index for it.
qsizetype DayModel::clusterOf(AppointmentId id, qsizetype column) const
{
    const qint32 index = layoutIndexAt(dayIndexOf(id, column), column);
    if (index < 0)
        return -1;
    const DayLayout &current = layout(column);
    return current.clusterAt(current.placement(index).top);
}

void DayModel::collect()
{
    for (Column &column : m_columns) {
        column.timed.clear();
        column.fullDay.clear();
        column.layoutState = LayoutState::Stale;
    }
    // Each day shown is read from the store's day index once, however many columns show it.
    qint64 previous = std::numeric_limits<qint64>::min();
    // m_byDay is sorted by day, so columns of the same day follow each other and comparing with
    // the previous day is enough.
    for (const qint32 c : m_byDay) {
        const qint64 day = m_columns[size_t(c)].dayNumber;
        if (day == previous)
            continue;
        previous = day;
        for (const StoreIndex index : m_store.indicesOn(day)) {
            const Entry &entry = m_store.at(index);
            // Limited to the day being read. An appointment over days 4 to 6 turns up again when
            // day 5 is read; with its whole range here it would be listed twice in each column.
            forEachColumnOn(day, day, entry.resourceKey(), [&](qint32 to) {
                Column &column = m_columns[size_t(to)];
                (entry.isFullDay() ? column.fullDay : column.timed).push_back(index);
            });
        }
    }
    for (Column &column : m_columns)
        column.timed.shrink_to_fit();
}

void DayModel::setMinimumLength(qint32 msecs)
{
    if (msecs == m_minimumLength)
        return;
    m_minimumLength = msecs;
    invalidateLayout();
}

// Appended columns become stale as well, because append() keeps the minimum length of the layout
// it extends.
void DayModel::invalidateLayout()
{
    for (Column &column : m_columns)
        column.layoutState = LayoutState::Stale;
}

// Brings the column's layout up to date on demand, even though the method is const. Span i of the
// result is entry i of the column's timed list, which is why the spans are made in list order.
const DayLayout &DayModel::layout(qsizetype index) const
{
    const Column &column = col(index);
    if (column.layoutState == LayoutState::Current)
        return column.layout;
    const qint64 dayStart = column.dayNumber * DateTime::MSecsPerDay;
    // Appended ones stand at the end of the list; the others are laid out already.
    const size_t first
            = column.layoutState == LayoutState::Appended ? size_t(column.layout.size()) : 0;
    std::vector<DayLayout::Span> spans;
    spans.reserve(column.timed.size() - first);
    for (size_t i = first; i < column.timed.size(); ++i) {
        const auto [startMSecs, endMSecs] = m_store.at(column.timed[i]).times();
        // Cuts an appointment to this day: from 22:00 the evening before until 02:00, it starts at
        // -7,200,000 and is laid out from 0 to 7,200,000. The clamp is done in 64 bits, as offsets
        // beyond about 24.8 days do not fit into qint32.
        const qint64 start = std::clamp(startMSecs - dayStart, qint64(0), DateTime::MSecsPerDay);
        const qint64 end = std::clamp(endMSecs - dayStart, qint64(0), DateTime::MSecsPerDay);
        spans.push_back(DayLayout::Span { qint32(start), qint32(end) });
    }
    if (column.layoutState == LayoutState::Appended)
        column.layout.append(spans);
    else
        column.layout = DayLayout::compute(spans, m_minimumLength);
    column.layoutState = LayoutState::Current;
    // The overflow is computed from the layout, so a new layout makes the kept one outdated.
    column.overflowCurrent = false;
    return column.layout;
}

const DayOverflow &DayModel::overflow(qint32 fittingColumns, qsizetype index) const
{
    // Has to come before the test below, since layout() clears overflowCurrent when it lays the
    // column out again.
    const DayLayout &current = layout(index);
    const Column &column = col(index);
    // One result is kept for each column, for the last number of fitting columns asked for.
    // Numbers below 1 count as 1, so a request for 0 can reuse the result for 1.
    if (!column.overflowCurrent
        || column.overflow.fittingColumns() != std::max(1, fittingColumns)) {
        column.overflow = DayOverflow::compute(current, fittingColumns);
        column.overflowCurrent = true;
    }
    return column.overflow;
}

// Day indices count the full-day entries first and then the timed ones in drawing order: with two
// full-day and three timed entries, 0 and 1 are full-day and 2 to 4 are timed. An index outside
// gives 0, the id that stands for no appointment.
AppointmentId DayModel::idAt(qsizetype dayIndex, qsizetype column) const
{
    if (dayIndex < 0 || dayIndex >= count(column))
        return 0;
    if (dayIndex < fullDayCount(column))
        return fullDayEntry(dayIndex, column).id();
    return timedEntry(layoutIndexAt(dayIndex, column), column).id();
}

// The inverse of idAt() for one column; -1 when the column does not list the appointment.
qsizetype DayModel::dayIndexOf(AppointmentId id, qsizetype column) const
{
    const qsizetype storeIndex = id == 0 ? -1 : m_store.indexOf(id);
    if (storeIndex < 0)
        return -1;
    const Column &c = col(column);
    if (m_store.at(storeIndex).isFullDay())
        return positionIn(c.fullDay, storeIndex);
    const qsizetype layoutIndex = positionIn(c.timed, storeIndex);
    return layoutIndex < 0 ? -1 : dayIndexOfLayoutIndex(qint32(layoutIndex), column);
}

qint32 DayModel::layoutIndexAt(qsizetype dayIndex, qsizetype column) const
{
    if (dayIndex < fullDayCount(column) || dayIndex >= count(column))
        return -1;
    // With two full-day entries and the order {2, 0, 1}, day index 3 is order()[1], layout index
    // 0. dayIndexOfLayoutIndex() goes back: position 1 plus 2 is 3.
    return layout(column).order()[size_t(dayIndex - fullDayCount(column))];
}

qsizetype DayModel::dayIndexOfLayoutIndex(qint32 layoutIndex, qsizetype column) const
{
    if (layoutIndex < 0 || layoutIndex >= timedCount(column))
        return -1;
    return fullDayCount(column) + layout(column).positionOf(layoutIndex);
}

// Points at the store's own entry whether or not a column shows it, and is null for id 0 or an
// unknown id.
const DayModel::Entry *DayModel::find(AppointmentId id) const
{
    const qsizetype index = id == 0 ? -1 : m_store.indexOf(id);
    return index < 0 ? nullptr : &m_store.at(index);
}

const DayModel::Entry &DayModel::fullDayEntry(qsizetype row, qsizetype column) const
{
    return m_store.at(col(column).fullDay[size_t(row)]);
}

// The index is a place in the timed list, not a day index, and is not checked here: -1 from
// layoutIndexAt() must not be passed on.
const DayModel::Entry &DayModel::timedEntry(qint32 layoutIndex, qsizetype column) const
{
    return m_store.at(col(column).timed[size_t(layoutIndex)]);
}

} // namespace Zentrav
