// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "daygeometry.h"
#include "daymodel.h"
#include "dragcontroller.h"

#include <QDate>
#include <QRect>
#include <QVarLengthArray>

#include <optional>
#include <utility>

namespace Zentrav {

// What a view of the day computes, for any front-end to draw and to map its events through:
// where each block, marker, range, slot, drag preview and the now line sits, and what lies under
// a point. It reads the day model and the geometry it is given and keeps nothing, so a front-end
// makes one whenever it needs one (it costs a few words). No widget code.
//
// A view shows one column of the day model: the geometry it is given has its day area narrowed
// to that column (DayGeometry::column), and every question is about that column's day.
class DayView
{
public:
    // Inline: made for every hit test, it must cost no more than the geometry it copies.
    DayView(const DayModel &model, const DayGeometry &geometry, int height, qsizetype column = 0)
        : m_model(model)
        , m_geometry(geometry)
        , m_height(height)
        , m_column(column)
    { }

    const DayModel &model() const { return m_model; }
    const DayGeometry &geometry() const { return m_geometry; }
    int height() const { return m_height; }
    qsizetype column() const { return m_column; }
    QDate date() const { return m_model.columnDate(m_column); }
    // The column's day area, in the view's coordinates.
    QRect area() const { return m_geometry.dayArea(m_height); }
    const DayLayout &layout() const { return m_model.layout(m_column); }

    // What the layout hides at the view's width.
    const DayOverflow &overflow() const;
    // The block of a timed appointment by its day index, not cut to the view; empty for none,
    // a full-day one or a hidden column.
    QRect blockRect(qsizetype dayIndex) const;
    // The layout index of the block under a point, or -1; the appointment drawn there, or 0.
    qsizetype blockAt(QPoint pos) const { return m_geometry.blockAt(layout(), pos); }
    AppointmentId idAt(QPoint pos) const;
    // The "+N" marker under a point, or -1, and the one that holds an appointment, or -1.
    qsizetype markerAt(QPoint pos) const;
    qsizetype markerOf(AppointmentId id) const;

    // A range of time of the day, across the day area.
    QRect rangeRect(qint32 start, qint32 end) const;
    // A slot of the slot cursor, with room for its frame around it; the slot under a point of
    // empty time, or -1. Slots are `step` long; one inside a collapsed range is its band.
    QRect slotRect(int slot, qint32 step = DragController::SnapStep) const;
    int slotAt(QPoint pos, qint32 step = DragController::SnapStep) const;

    // The band of a collapsed range (see TimeAxis) across the day area; the band under a
    // point, or -1; none without an axis.
    QRect bandRect(qsizetype band) const;
    qsizetype bandAt(QPoint pos) const;
    // How many timed appointments of the day have any of their time in [start, end): what a
    // band hides. O(log n + the appointments there).
    qsizetype countIn(qint32 start, qint32 end) const;

    // An appointment can be dragged while editing is on when it is timed and lies within the
    // day shown; its times are then milliseconds of that day.
    bool isDraggable(AppointmentId id, bool editable) const;
    std::pair<qint32, qint32> timesInDay(AppointmentId id) const;
    // What a press at a point would do, and to which appointment (0 for none).
    DragController::Kind pressKindAt(QPoint pos, bool editable, AppointmentId *id) const;
    // Where a drag's preview is drawn; empty when there is none to draw.
    QRect previewRect(const DragController &drag) const;
    // Where an appointment of this column is drawn given other times of its day, as a preview.
    QRect movedBlockRect(AppointmentId id, qint32 start, qint32 end) const;

    // The now line at a time of day, and the strip it and its time label are drawn in.
    int nowLineY(qint32 time) const;
    QRect nowLineRect(int y, int lineHeight) const;
    // Milliseconds a device pixel of the line stands for: how often it needs to move.
    static int nowLineInterval(int hourHeight, qreal devicePixelRatio);

private:
    const DayModel &m_model;
    DayGeometry m_geometry;
    int m_height = 0;
    qsizetype m_column = 0;
};

} // namespace Zentrav
