// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "editinput.h"

#include "appointmentpainter.h"
#include "calendar_p.h"
#include "clicktracker.h"
#include "columnheader.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>

#include <utility>

namespace Zentrav {

namespace {

// How often a drag held near the view's top or bottom scrolls it.
constexpr int autoScrollInterval = 30;

Qt::CursorShape cursorFor(DragController::Kind kind)
{
    switch (kind) {
    case DragController::Kind::Move:
        return Qt::SizeAllCursor;
    case DragController::Kind::ResizeStart:
    case DragController::Kind::ResizeEnd:
        return Qt::SizeVerCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

EditInput::EditInput(CalendarPrivate &calendar)
    : d(calendar)
{ }

void EditInput::init()
{
    m_autoScrollTimer.setInterval(autoScrollInterval);
    QObject::connect(&m_autoScrollTimer, &QTimer::timeout, d.q, [this] { autoScroll(); });
}

bool EditInput::key(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Control edits the selected appointment; with none to edit, the key scrolls.
        return event->modifiers().testFlag(Qt::ControlModifier)
                && keyEdit(event->key() == Qt::Key_Down,
                           event->modifiers().testFlag(Qt::ShiftModifier));
    case Qt::Key_Escape:
        return cancel();
    case Qt::Key_Shift:
    case Qt::Key_Control:
        // Holding or letting go of Shift changes the step under a still pointer, and Control
        // whether the drop copies; the key goes on all the same.
        if (m_drag.isDragging())
            dragTo(m_drag.lastPos(), event->modifiers());
        return false;
    default:
        return false;
    }
}

void EditInput::rescale()
{
    m_drag.rescale(d.dayGeometry().scale());
}

void EditInput::press(QPoint viewportPos)
{
    d.clearRange();
    // One view for the press: what lies under it does not move until it is handled.
    const DayView view = d.view();
    // A marker or a collapsed range's band is clicked, never dragged: it opens on the release.
    if (d.bands.press(view.bandAt(viewportPos)) || d.popups.press(view.markerAt(viewportPos))) {
        d.clicks->cancel();
        return;
    }
    AppointmentId id = 0;
    const DragController::Kind kind = d.pressKindIn(view, viewportPos, &id);
    if (id != 0)
        d.q->setSelectedAppointment(id);
    if (kind != DragController::Kind::None) {
        const auto [start, end] = view.timesInDay(id);
        m_drag.pressAppointment(kind, id, start, end, viewportPos, d.dayGeometry().scale());
    } else if (id == 0
               && d.dayGeometry().dayArea(d.q->viewport()->height()).contains(viewportPos)) {
        m_drag.pressEmpty(viewportPos, d.dayGeometry().scale());
        // Empty time is what is chosen now: Enter acts on it, not on an earlier appointment.
        d.q->setSelectedAppointment(0);
        // The keys go on from the time clicked.
        d.keyboard.placeAt(d.dayGeometry().scale().timeAt(viewportPos.y()));
    }
    m_column = d.activeColumn;
    m_pressedColumn = d.activeColumn;
    m_range = ColumnRange { d.activeColumn, 0, d.activeColumn, 0 };
    d.updateClickWaiting();
    d.clicks->press(id);
}

void EditInput::dragTo(QPoint viewportPos, Qt::KeyboardModifiers modifiers)
{
    const QRect before = d.previewRect();
    // A move follows the pointer into another day's or resource's column, and a range goes on
    // into another day's.
    if (m_drag.kind() == DragController::Kind::Move
        || m_drag.kind() == DragController::Kind::Range) {
        const qsizetype column = d.columnAt(viewportPos);
        if (column >= 0)
            m_column = column;
    }
    if (m_drag.move(viewportPos, modifiers, d.dayGeometry().scale(),
                    QGuiApplication::styleHints()->startDragDistance())) {
        // From here on it is a drag: the press is no longer half of a click, and the slot
        // cursor gives way to the preview.
        d.clicks->cancel();
        d.keyboard.update();
        updateCursor(viewportPos);
    }
    if (!m_drag.isDragging())
        return;
    if (m_drag.kind() == DragController::Kind::Move) {
        // Far enough past the calendar's side, the block is carried to another program.
        if (d.isDragOut(viewportPos)) {
            d.dragOut(m_drag.id());
            return;
        }
        const bool copying = modifiers.testFlag(Qt::ControlModifier);
        if (copying != m_copying) {
            // The original is drawn faint under a move's preview, and as it is under a copy's.
            m_copying = copying;
            d.q->viewport()->update();
            updateCursor(viewportPos);
        }
    }
    if (m_drag.kind() == DragController::Kind::Range && !d.grid.isSingle()) {
        m_range = rangeNow();
        d.q->viewport()->update();
    } else {
        d.q->viewport()->update(before.united(d.previewRect()));
    }
    updateAutoScroll();
}

void EditInput::drop(QPoint viewportPos, Qt::KeyboardModifiers modifiers)
{
    const QRect before = d.previewRect();
    m_autoScrollTimer.stop();
    const std::optional<DragController::Result> result
            = m_drag.release(viewportPos, modifiers, d.dayGeometry().scale());
    m_copying = false;
    d.q->viewport()->update(before);
    d.keyboard.update();
    updateCursor(viewportPos);
    if (!result)
        return;
    if (result->kind == DragController::Kind::Move && modifiers.testFlag(Qt::ControlModifier)) {
        d.updateAppointment(result->id); // where it stays, no longer faint
        d.copyTo(result->id, result->start, result->end, m_column);
        return;
    }
    if (result->kind == DragController::Kind::Range) {
        // Over several columns, the range the last move drew, in as many columns as it reached.
        const ColumnRange range = d.grid.isSingle() || m_range.first == m_range.last
                ? ColumnRange { m_pressedColumn, result->start, m_pressedColumn, result->end }
                : m_range;
        d.selectedRange = std::pair(range.start, range.end);
        d.rangeFirstColumn = range.first;
        d.rangeLastColumn = range.last;
        d.q->viewport()->update(d.grid.isSingle() ? d.rangeRect(result->start, result->end)
                                                  : d.q->viewport()->rect());
        d.raiseRange(range.start, range.end, range.first, range.last);
    } else if (result->changed || m_column != d.activeColumn) {
        d.applyTimes(result->id, result->start, result->end, m_column);
    }
}

bool EditInput::cancel()
{
    if (m_drag.state() == DragController::State::Idle)
        return false;
    d.q->viewport()->update(d.previewRect());
    if (std::exchange(m_copying, false))
        d.updateAppointment(m_drag.id());
    m_drag.cancel();
    d.keyboard.update();
    m_autoScrollTimer.stop();
    updateCursor(d.q->viewport()->mapFromGlobal(QCursor::pos()));
    return true;
}

void EditInput::updateAutoScroll()
{
    const bool wanted = m_drag.isDragging()
            && DragController::autoScrollStep(m_drag.lastPos().y(), d.q->viewport()->height()) != 0;
    if (!wanted)
        m_autoScrollTimer.stop();
    else if (!m_autoScrollTimer.isActive())
        m_autoScrollTimer.start();
}

void EditInput::autoScroll()
{
    const int step = m_drag.isDragging()
            ? DragController::autoScrollStep(m_drag.lastPos().y(), d.q->viewport()->height())
            : 0;
    if (step == 0) {
        m_autoScrollTimer.stop();
        return;
    }
    // The scroll bar stops at the ends of the day; scrollContentsBy moves the preview along.
    QScrollBar *bar = d.q->verticalScrollBar();
    bar->setValue(bar->value() + step);
}

void EditInput::updateCursor(QPoint viewportPos)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (m_drag.isDragging()) {
        shape = m_copying ? Qt::DragCopyCursor : cursorFor(m_drag.kind());
    } else if (m_drag.state() == DragController::State::Idle
               && d.q->viewport()->rect().contains(viewportPos)) {
        const DayView view = d.view();
        AppointmentId id = 0;
        shape = cursorFor(d.pressKindIn(view, viewportPos, &id));
        if (id == 0 && (view.markerAt(viewportPos) >= 0 || view.bandAt(viewportPos) >= 0))
            shape = Qt::PointingHandCursor; // a click opens its list
    } else if (m_drag.state() == DragController::State::Pressed) {
        shape = m_cursorShape; // what the press promised
    }
    if (shape == m_cursorShape)
        return;
    m_cursorShape = shape;
    if (shape == Qt::ArrowCursor)
        d.q->viewport()->unsetCursor();
    else
        d.q->viewport()->setCursor(shape);
}

void EditInput::clearCursor()
{
    if (m_drag.state() != DragController::State::Idle || m_cursorShape == Qt::ArrowCursor)
        return;
    m_cursorShape = Qt::ArrowCursor;
    d.q->viewport()->unsetCursor();
}

void EditInput::paintPreview(QPainter &painter)
{
    const QRect block = d.previewRect();
    if (block.isEmpty() || m_drag.kind() == DragController::Kind::Range)
        return;
    const auto *entry = d.model.find(m_drag.id());
    Appointment moved(m_drag.id(), DateTime::fromMSecsOfDay(m_drag.start()),
                      DateTime::fromMSecsOfDay(m_drag.end()), entry->subject(), QString());
    // Moved into another column, it says which: the day, and the resource when there are some.
    QString where = d.model.store().location(*entry);
    if (m_column != m_pressedColumn) {
        const QString column = d.header->columnText(m_column);
        where = where.isEmpty() ? column : column + QStringLiteral(", ") + where;
    }
    moved.setLocation(where);
    const QRect textBlock = AppointmentPainter::textBlock(block, d.q->viewport()->rect());
    const ElidedTextCache::Texts elided
            = d.texts.elide(moved, d.textSize(block, textBlock), d.clock);
    const AppointmentPainter::Colors colors
            = AppointmentPainter::colors(d.q->palette(), true, d.model.store().color(*entry));
    AppointmentPainter::paint(painter, d.canvas.blockPictures(), block, colors,
                              AppointmentPainter::Fonts(d.q->font(), d.q->layoutDirection()),
                              elided.subject, elided.time, textBlock);
    AppointmentPainter::paintFocus(painter, block, colors);
}

ColumnRange EditInput::rangeNow() const
{
    const bool sameResource
            = d.grid.column(m_column).resource == d.grid.column(m_pressedColumn).resource;
    if (m_column == m_pressedColumn || !sameResource)
        return ColumnRange { m_pressedColumn, m_drag.start(), m_pressedColumn, m_drag.end() };
    if (m_column > m_pressedColumn)
        return ColumnRange { m_pressedColumn, m_drag.pressStep(false), m_column,
                             m_drag.pointerStep(true) };
    return ColumnRange { m_column, m_drag.pointerStep(false), m_pressedColumn,
                         m_drag.pressStep(true) };
}

bool EditInput::keyEdit(bool later, bool resizeEnd)
{
    // Without an appointment to change, the keys scroll as they do without Control.
    if (!d.isDraggable(d.selected) || m_drag.state() != DragController::State::Idle)
        return false;
    const auto [start, end] = d.timesInDay(d.selected);
    const auto [newStart, newEnd]
            = DragController::keyStep(start, end, later, resizeEnd, m_drag.snapStep());
    if (d.applyTimes(d.selected, newStart, newEnd))
        d.ensureVisible(d.model.dayIndexOf(d.selected, d.activeColumn));
    return true;
}

} // namespace Zentrav
