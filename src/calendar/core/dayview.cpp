// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "dayview.h"

#include "slotcursor.h"

#include <algorithm>
#include <cmath>

namespace Zentrav {

const DayOverflow &DayView::overflow() const
{
    return m_model.overflow(m_geometry.fittingColumns(), m_column);
}

QRect DayView::blockRect(qsizetype dayIndex) const
{
    const qint32 layoutIndex = m_model.layoutIndexAt(dayIndex, m_column);
    if (layoutIndex < 0)
        return QRect();
    return m_geometry.blockRect(layout().placement(layoutIndex));
}

AppointmentId DayView::idAt(QPoint pos) const
{
    const qsizetype index = blockAt(pos);
    return index < 0 ? 0 : m_model.timedEntry(qint32(index), m_column).id();
}

qsizetype DayView::markerAt(QPoint pos) const
{
    return m_geometry.markerAt(overflow(), pos);
}

qsizetype DayView::markerOf(AppointmentId id) const
{
    const qint32 index = m_model.layoutIndexAt(m_model.dayIndexOf(id, m_column), m_column);
    return index < 0 ? -1 : overflow().markerOf(layout(), index);
}

QRect DayView::rangeRect(qint32 start, qint32 end) const
{
    const TimeScale &scale = m_geometry.scale();
    const QRect day = m_geometry.dayArea(m_height);
    const int top = int(std::lround(scale.y(start)));
    const int bottom = int(std::lround(scale.y(end)));
    return QRect(day.left(), top, day.width(), bottom - top);
}

QRect DayView::slotRect(int slot, qint32 step) const
{
    const qint32 start = slot * step;
    if (const TimeAxis *axis = m_geometry.scale().axis) {
        const qsizetype band = axis->bandOf(start);
        if (band >= 0)
            return bandRect(band).adjusted(0, -1, 0, 1);
    }
    return rangeRect(start, start + step).adjusted(0, -1, 0, 1);
}

int DayView::slotAt(QPoint pos, qint32 step) const
{
    // Empty time only: a "+N" marker drawn there is not.
    if (!m_geometry.dayArea(m_height).contains(pos) || markerAt(pos) >= 0)
        return -1;
    const qint32 time = m_geometry.scale().timeAt(pos.y());
    return std::clamp(time, 0, TimeScale::DayLength - 1) / step;
}

QRect DayView::bandRect(qsizetype band) const
{
    const TimeAxis *axis = m_geometry.scale().axis;
    if (!axis || band < 0 || band >= axis->bandCount())
        return QRect();
    const TimeAxis::Range range = axis->band(band);
    return rangeRect(range.start, range.end);
}

qsizetype DayView::bandAt(QPoint pos) const
{
    const TimeScale &scale = m_geometry.scale();
    if (!scale.axis || !m_geometry.dayArea(m_height).contains(pos))
        return -1;
    return scale.axis->bandAt(pos.y() + scale.offset, scale.hourHeight);
}

qsizetype DayView::countIn(qint32 start, qint32 end) const
{
    const DayLayout &layout = this->layout();
    const qint64 dayStart = m_model.columnDayNumber(m_column) * DateTime::MSecsPerDay;
    qsizetype count = 0;
    // The layout finds the blocks over the range; each is counted by its own times, not by the
    // minimum height it is drawn at.
    auto inside = [&](qint32 index) {
        const auto &entry = m_model.timedEntry(index, m_column);
        const qint64 from = entry.startMSecs() - dayStart;
        const qint64 to = entry.endMSecs() - dayStart;
        if (from < end && (to > start || (to == from && from >= start)))
            ++count;
    };
    for (qsizetype c = layout.firstClusterEndingAfter(start); c < layout.clusterCount(); ++c) {
        const DayLayout::ClusterRange cluster = layout.cluster(c);
        if (cluster.top >= end)
            break;
        layout.forEachIntersecting(start, end, cluster.first, cluster.end, inside);
    }
    return count;
}

bool DayView::isDraggable(AppointmentId id, bool editable) const
{
    const auto *entry = m_model.find(id);
    if (!editable || !entry || entry->isFullDay())
        return false;
    // One that reaches into another day would leave it or lose length when moved.
    const qint64 dayStart = m_model.columnDayNumber(m_column) * DateTime::MSecsPerDay;
    return entry->startMSecs() >= dayStart && entry->endMSecs() <= dayStart + DateTime::MSecsPerDay;
}

std::pair<qint32, qint32> DayView::timesInDay(AppointmentId id) const
{
    const auto *entry = m_model.find(id);
    const qint64 dayStart = m_model.columnDayNumber(m_column) * DateTime::MSecsPerDay;
    return { qint32(entry->startMSecs() - dayStart), qint32(entry->endMSecs() - dayStart) };
}

DragController::Kind DayView::pressKindAt(QPoint pos, bool editable, AppointmentId *id) const
{
    const qsizetype index = blockAt(pos);
    *id = index < 0 ? 0 : m_model.timedEntry(qint32(index), m_column).id();
    if (*id == 0 || !isDraggable(*id, editable))
        return DragController::Kind::None;
    const QRect block = m_geometry.blockRect(layout().placement(index));
    return DragController::kindAt(block, pos);
}

QRect DayView::previewRect(const DragController &drag) const
{
    if (!drag.isDragging())
        return QRect();
    if (drag.kind() == DragController::Kind::Range)
        return rangeRect(drag.start(), drag.end());
    return movedBlockRect(drag.id(), drag.start(), drag.end());
}

QRect DayView::movedBlockRect(AppointmentId id, qint32 start, qint32 end) const
{
    const qint32 layoutIndex = m_model.layoutIndexAt(m_model.dayIndexOf(id, m_column), m_column);
    // The block keeps its column and gets the drag's times, at least as long as the layout
    // makes any block; moved into another view's column, it takes its whole width.
    DayLayout::Placement placement = layoutIndex >= 0
            ? layout().placement(layoutIndex)
            : DayLayout::Placement { start, end, 0, 1, 1 };
    const qint32 drawnTop = placement.top;
    const qint32 drawnBottom = placement.bottom;
    const qint32 minimum = m_model.minimumLength();
    placement.bottom = std::min(TimeScale::DayLength, std::max(end, start + minimum));
    placement.top = std::max(0, std::min(start, placement.bottom - minimum));
    // The columns a block widened into were free only for the time it was drawn across: beyond
    // it they may hold others, which the preview must not cover, so there it takes its own
    // column alone until the drop lays the day out again.
    if (placement.top < drawnTop || placement.bottom > drawnBottom)
        placement.columnSpan = 1;
    return m_geometry.blockRect(placement);
}

int DayView::nowLineY(qint32 time) const
{
    return int(std::lround(m_geometry.scale().y(time)));
}

QRect DayView::nowLineRect(int y, int lineHeight) const
{
    // The line and the time label around it, across the whole width.
    const int half = lineHeight / 2 + 2;
    return QRect(0, y - half, m_geometry.viewportWidth(), 2 * half + 1);
}

int DayView::nowLineInterval(int hourHeight, qreal devicePixelRatio)
{
    const double devicePixelsPerHour = hourHeight * std::max(1.0, devicePixelRatio);
    return std::max(1, int(std::lround(DateTime::MSecsPerHour / devicePixelsPerHour)));
}

} // namespace Zentrav
