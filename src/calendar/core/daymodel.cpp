// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "daymodel.h"

#include <algorithm>

namespace Zentrav {

namespace {

using StoreIndex = AppointmentStore::StoreIndex;

// Position of a store index in an ascending list, or -1.
qsizetype positionIn(const std::vector<StoreIndex> &list, qsizetype storeIndex)
{
    const auto it = std::lower_bound(list.begin(), list.end(), StoreIndex(storeIndex));
    return (it != list.end() && *it == StoreIndex(storeIndex)) ? qsizetype(it - list.begin()) : -1;
}

} // namespace

DayModel::DayModel(QDate date)
    : m_date(date.isValid() && date >= DateTime::firstDate() && date <= DateTime::lastDate()
                     ? date
                     : DateTime::epoch())
    , m_dayNumber(DateTime::epoch().daysTo(m_date))
{ }

bool DayModel::setDate(QDate date)
{
    if (!date.isValid() || date < DateTime::firstDate() || date > DateTime::lastDate()
        || date == m_date)
        return false;
    m_date = date;
    m_dayNumber = DateTime::epoch().daysTo(date);
    collect();
    return true;
}

DateTime DayModel::anchored(DateTime value) const
{
    if (!value.isTimeOnly())
        return value;
    return DateTime::fromLinearMSecs(m_dayNumber * DateTime::MSecsPerDay + value.msecsOfDay());
}

DayChange DayModel::change(AppointmentId id, DayChange::Kind kind, bool shown, bool fullDay,
                           LayoutState before) const
{
    DayChange result;
    result.add(DayChange::Item { id, kind, shown, fullDay });
    result.setLayoutWasCurrent(before == LayoutState::Current);
    // A change in place of a shown one leaves the layout current only when its blocks stay.
    if (shown && kind != DayChange::Kind::Added && m_layoutState != LayoutState::Current)
        result.setBlocksMoved();
    return result;
}

DayChange DayModel::addTimed(DateTime start, DateTime end, const QString &subject,
                             const QString &note)
{
    const LayoutState before = m_layoutState;
    const AppointmentId id = m_store.addTimed(anchored(start), anchored(end), subject, note);
    const qsizetype index = m_store.size() - 1;
    const bool shown = AppointmentStore::covers(m_store.at(index), m_dayNumber);
    if (shown) {
        m_timed.push_back(StoreIndex(index));
        if (m_layoutState == LayoutState::Current)
            m_layoutState = LayoutState::Appended;
    }
    return change(id, DayChange::Kind::Added, shown, false, before);
}

DayChange DayModel::addFullDay(qint64 day, const QString &subject, const QString &note)
{
    const AppointmentId id = m_store.addFullDay(day, subject, note);
    const bool shown = day == m_dayNumber;
    if (shown)
        m_fullDay.push_back(StoreIndex(m_store.size() - 1));
    return change(id, DayChange::Kind::Added, shown, true, m_layoutState);
}

DayChange DayModel::setTimes(AppointmentId id, DateTime start, DateTime end)
{
    const LayoutState before = m_layoutState;
    const qsizetype index = id == 0 ? -1 : m_store.indexOf(id);
    if (index < 0 || !m_store.setTimes(id, anchored(start), anchored(end)))
        return DayChange();
    // The timed list stays ascending: the entry keeps its store index.
    const auto it = std::lower_bound(m_timed.begin(), m_timed.end(), StoreIndex(index));
    const bool listed = it != m_timed.end() && *it == StoreIndex(index);
    const bool shown = AppointmentStore::covers(m_store.at(index), m_dayNumber);
    if (listed && !shown)
        m_timed.erase(it);
    else if (!listed && shown)
        m_timed.insert(it, StoreIndex(index));
    if (listed || shown)
        m_layoutState = LayoutState::Stale;
    return change(id, DayChange::Kind::Retimed, listed || shown, false, before);
}

DayChange DayModel::add(const Appointment &value)
{
    const LayoutState before = m_layoutState;
    const AppointmentId id = m_store.add(value);
    const qsizetype index = m_store.size() - 1;
    const Entry &entry = m_store.at(index);
    const bool shown = AppointmentStore::covers(entry, m_dayNumber);
    if (shown) {
        // The newest entry has the highest store index: the list stays ascending.
        if (entry.isFullDay()) {
            m_fullDay.push_back(StoreIndex(index));
        } else {
            m_timed.push_back(StoreIndex(index));
            if (m_layoutState == LayoutState::Current)
                m_layoutState = LayoutState::Appended;
        }
    }
    return change(id, DayChange::Kind::Added, shown, entry.isFullDay(), before);
}

DayChange DayModel::replace(AppointmentId id, const Appointment &value)
{
    const LayoutState before = m_layoutState;
    const qsizetype index = id == 0 ? -1 : m_store.indexOf(id);
    if (index < 0)
        return DayChange();
    const Entry &entry = m_store.at(index);
    const bool wasFullDay = entry.isFullDay();
    const auto times = entry.times();
    const bool wasShown = isShown(id);
    if (!m_store.replace(id, value))
        return DayChange();
    // Texts and colours leave the day's lists and layout as they were.
    const bool retimed = wasFullDay != entry.isFullDay() || times != entry.times();
    if (retimed)
        relist(index, wasFullDay);
    return change(id, retimed ? DayChange::Kind::Retimed : DayChange::Kind::Retexted,
                  wasShown || isShown(id), wasFullDay || entry.isFullDay(), before);
}

DayChange DayModel::remove(AppointmentId id)
{
    const LayoutState before = m_layoutState;
    const qsizetype index = id == 0 ? -1 : m_store.indexOf(id);
    if (index < 0)
        return DayChange();
    const bool fullDay = m_store.at(index).isFullDay();
    const bool shown = isShown(id);
    m_store.remove(id);
    relist(index, fullDay);
    if (m_store.needsCompaction()) {
        m_store.compact();
        collect();
    }
    return change(id, DayChange::Kind::Removed, shown, fullDay, before);
}

void DayModel::relist(qsizetype storeIndex, bool wasFullDay)
{
    const StoreIndex index = StoreIndex(storeIndex);
    std::vector<StoreIndex> &was = wasFullDay ? m_fullDay : m_timed;
    const auto it = std::lower_bound(was.begin(), was.end(), index);
    if (it != was.end() && *it == index) {
        was.erase(it);
        if (!wasFullDay)
            m_layoutState = LayoutState::Stale;
    }
    const Entry &entry = m_store.at(storeIndex);
    if (entry.isRemoved() || !AppointmentStore::covers(entry, m_dayNumber))
        return;
    std::vector<StoreIndex> &is = entry.isFullDay() ? m_fullDay : m_timed;
    is.insert(std::lower_bound(is.begin(), is.end(), index), index);
    if (!entry.isFullDay())
        m_layoutState = LayoutState::Stale;
}

DayChange DayModel::clear()
{
    m_store.clear();
    m_timed.clear();
    m_fullDay.clear();
    m_layoutState = LayoutState::Stale;
    DayChange result;
    result.setCleared();
    return result;
}

qsizetype DayModel::clusterOf(AppointmentId id) const
{
    const qint32 index = layoutIndexAt(dayIndexOf(id));
    if (index < 0)
        return -1;
    const DayLayout &current = layout();
    return current.clusterAt(current.placement(index).top);
}

void DayModel::collect()
{
    m_timed = m_store.indicesOn(m_dayNumber);
    // Full-day appointments are few: moved out of the list, which stays ascending.
    m_fullDay.clear();
    const auto timedEnd
            = std::stable_partition(m_timed.begin(), m_timed.end(),
                                    [this](StoreIndex i) { return !m_store.at(i).isFullDay(); });
    m_fullDay.assign(timedEnd, m_timed.end());
    m_timed.erase(timedEnd, m_timed.end());
    m_timed.shrink_to_fit();
    m_layoutState = LayoutState::Stale;
}

void DayModel::setMinimumLength(qint32 msecs)
{
    if (msecs == m_minimumLength)
        return;
    m_minimumLength = msecs;
    m_layoutState = LayoutState::Stale;
}

const DayLayout &DayModel::layout() const
{
    if (m_layoutState == LayoutState::Current)
        return m_layout;
    const qint64 dayStart = m_dayNumber * DateTime::MSecsPerDay;
    // Appended ones stand at the end of the list; the others are laid out already.
    const size_t first = m_layoutState == LayoutState::Appended ? size_t(m_layout.size()) : 0;
    std::vector<DayLayout::Span> spans;
    spans.reserve(m_timed.size() - first);
    for (size_t i = first; i < m_timed.size(); ++i) {
        const auto [startMSecs, endMSecs] = m_store.at(m_timed[i]).times();
        const qint64 start = std::clamp(startMSecs - dayStart, qint64(0), DateTime::MSecsPerDay);
        const qint64 end = std::clamp(endMSecs - dayStart, qint64(0), DateTime::MSecsPerDay);
        spans.push_back(DayLayout::Span { qint32(start), qint32(end) });
    }
    if (m_layoutState == LayoutState::Appended)
        m_layout.append(spans);
    else
        m_layout = DayLayout::compute(spans, m_minimumLength);
    m_layoutState = LayoutState::Current;
    m_overflowCurrent = false;
    return m_layout;
}

const DayOverflow &DayModel::overflow(qint32 fittingColumns) const
{
    const DayLayout &current = layout();
    if (!m_overflowCurrent || m_overflow.fittingColumns() != std::max(1, fittingColumns)) {
        m_overflow = DayOverflow::compute(current, fittingColumns);
        m_overflowCurrent = true;
    }
    return m_overflow;
}

AppointmentId DayModel::idAt(qsizetype dayIndex) const
{
    if (dayIndex < 0 || dayIndex >= count())
        return 0;
    if (dayIndex < fullDayCount())
        return fullDayEntry(dayIndex).id();
    return timedEntry(layoutIndexAt(dayIndex)).id();
}

bool DayModel::isShown(AppointmentId id) const
{
    const qsizetype storeIndex = id == 0 ? -1 : m_store.indexOf(id);
    if (storeIndex < 0)
        return false;
    return positionIn(m_store.at(storeIndex).isFullDay() ? m_fullDay : m_timed, storeIndex) >= 0;
}

qsizetype DayModel::dayIndexOf(AppointmentId id) const
{
    const qsizetype storeIndex = id == 0 ? -1 : m_store.indexOf(id);
    if (storeIndex < 0)
        return -1;
    if (m_store.at(storeIndex).isFullDay())
        return positionIn(m_fullDay, storeIndex);
    const qsizetype layoutIndex = positionIn(m_timed, storeIndex);
    return layoutIndex < 0 ? -1 : dayIndexOfLayoutIndex(qint32(layoutIndex));
}

qint32 DayModel::layoutIndexAt(qsizetype dayIndex) const
{
    if (dayIndex < fullDayCount() || dayIndex >= count())
        return -1;
    return layout().order()[size_t(dayIndex - fullDayCount())];
}

qsizetype DayModel::dayIndexOfLayoutIndex(qint32 layoutIndex) const
{
    if (layoutIndex < 0 || layoutIndex >= timedCount())
        return -1;
    return fullDayCount() + layout().positionOf(layoutIndex);
}

const DayModel::Entry *DayModel::find(AppointmentId id) const
{
    const qsizetype index = id == 0 ? -1 : m_store.indexOf(id);
    return index < 0 ? nullptr : &m_store.at(index);
}

const DayModel::Entry &DayModel::fullDayEntry(qsizetype row) const
{
    return m_store.at(m_fullDay[size_t(row)]);
}

const DayModel::Entry &DayModel::timedEntry(qint32 layoutIndex) const
{
    return m_store.at(m_timed[size_t(layoutIndex)]);
}

} // namespace Zentrav
