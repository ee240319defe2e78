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

void EditInput::press(QPoint viewportPos, Qt::KeyboardModifiers modifiers)
{
    m_selectOnRelease = 0;
    m_modifiedPress = 0;
    m_groupDrag = false;
    m_group.clear();
    d.clearRange();
    // One view for the press: what lies under it does not move until it is handled.
    const DayView view = d.view();
    // A marker or a collapsed range's band is clicked, never dragged: it opens on the release.
    if (d.bands.press(view.bandAt(viewportPos)) || d.popups.press(view.markerAt(viewportPos))) {
        d.clicks->cancel();
        // A press in another column, as on its empty time: a selection it does not show would
        // be out of the keys' reach.
        if (d.selected != 0 && !d.model.isShownIn(d.selected, d.activeColumn))
            d.q->setSelectedAppointment(0);
        return;
    }
    AppointmentId id = 0;
    const DragController::Kind kind = d.pressKindIn(view, viewportPos, &id);
    if (id != 0 && (modifiers & (Qt::ControlModifier | Qt::ShiftModifier))) {
        // A click with them changes the selection on its release; a drag begun with Shift held
        // (for the fine step) or Control is a plain one's.
        m_modifiedPress = id;
        m_pressModifiers = modifiers;
    } else if (id != 0) {
        pressSelect(id);
    }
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
        if (const AppointmentId pressed = std::exchange(m_modifiedPress, 0); pressed != 0)
            pressSelect(pressed);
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
    if (m_drag.kind() == DragController::Kind::Move && d.isGroupMove(m_drag.id())) {
        // At its start every selected block turns faint; then only where the previews were
        // and are now is painted again.
        const bool starting = !std::exchange(m_groupDrag, true);
        const QRect was = starting ? QRect() : groupRect();
        updateGroup();
        if (starting)
            d.q->viewport()->update();
        else
            d.q->viewport()->update(before.united(d.previewRect()).united(was).united(groupRect()));
    } else if (m_drag.kind() == DragController::Kind::Range && !d.grid.isSingle()) {
        m_range = rangeNow();
        d.q->viewport()->update();
    } else {
        d.q->viewport()->update(before.united(d.previewRect()));
    }
    updateAutoScroll();
}

void EditInput::drop(QPoint viewportPos, Qt::KeyboardModifiers modifiers)
{
    m_autoScrollTimer.stop();
    const std::optional<EditScope> scope = askDropScope(viewportPos, modifiers);
    if (!scope) {
        cancel();
        return;
    }
    const QRect before = d.previewRect();
    const std::optional<DragController::Result> result
            = m_drag.release(viewportPos, modifiers, d.dayGeometry().scale());
    const bool group = std::exchange(m_groupDrag, false);
    m_group.clear();
    m_copying = false;
    d.q->viewport()->update(group ? d.q->viewport()->rect() : before);
    d.keyboard.update();
    updateCursor(viewportPos);
    // A click, not a drag, on one of several selected: it alone is selected now.
    if (const AppointmentId alone = std::exchange(m_selectOnRelease, 0); alone != 0 && !result)
        d.q->setSelectedAppointment(alone);
    if (const AppointmentId pressed = std::exchange(m_modifiedPress, 0); pressed != 0 && !result)
        d.modifiedSelect(pressed, m_pressModifiers);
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
    } else if (result->kind == DragController::Kind::Move && d.isGroupMove(result->id)) {
        if (result->changed || m_column != d.activeColumn)
            d.moveSelected(result->id, result->start, result->end, m_column, *scope);
    } else if (result->changed || m_column != d.activeColumn) {
        d.applyTimes(result->id, result->start, result->end, m_column, *scope);
    }
}

std::optional<EditScope> EditInput::askDropScope(QPoint viewportPos,
                                                 Qt::KeyboardModifiers modifiers)
{
    // A copy (Control held) changes no occurrence of the series: nothing to ask.
    if (!m_drag.isDragging() || m_drag.kind() == DragController::Kind::Range
        || !d.isOccurrence(m_drag.id())
        || (m_drag.kind() == DragController::Kind::Move && modifiers.testFlag(Qt::ControlModifier)))
        return EditScope::ThisOccurrence;
    // The preview stays where it was let go while the question is open.
    const QRect before = d.previewRect();
    m_drag.move(viewportPos, modifiers, d.dayGeometry().scale(), 0);
    d.q->viewport()->update(before.united(d.previewRect()));
    const auto [start, end] = d.timesInDay(m_drag.id());
    if (m_drag.start() == start && m_drag.end() == end && m_column == d.activeColumn)
        return EditScope::ThisOccurrence; // nothing would change: nothing to ask
    const std::optional<EditScope> scope = d.askScope(m_drag.id(), viewportPos, false);
    // The appointment changed under the question (and the drag with it): nothing is applied.
    if (scope && !m_drag.isDragging())
        return std::nullopt;
    return scope;
}

bool EditInput::cancel()
{
    m_selectOnRelease = 0;
    m_modifiedPress = 0;
    if (m_drag.state() == DragController::State::Idle)
        return false;
    d.q->viewport()->update(m_groupDrag ? d.q->viewport()->rect() : d.previewRect());
    m_groupDrag = false;
    m_group.clear();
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

void EditInput::pressSelect(AppointmentId id)
{
    if (d.isGroupMove(id)) {
        // Current now, the others kept until the release tells a click from a drag.
        d.select(d.selection, id);
        m_selectOnRelease = id;
    } else {
        d.q->setSelectedAppointment(id);
    }
}

void EditInput::updateGroup()
{
    m_group.clear();
    std::optional<QString> resource;
    const std::vector<CalendarPrivate::AppointmentMove> moves
            = d.groupMoves(m_drag.id(), m_drag.start(), m_drag.end(), m_column, &resource);
    for (const CalendarPrivate::AppointmentMove &move : moves) {
        if (move.id == m_drag.id())
            continue;
        // Drawn in the column of its new day and resource, when one shows it.
        DayModel::ColumnKey key = d.model.columnKey(d.model.columnOf(move.id));
        if (resource)
            key.resource = *resource;
        const qsizetype column = d.columnFor(move.start.dayNumber(), key);
        if (column < 0)
            continue;
        const qint64 dayStart = move.start.dayNumber() * DateTime::MSecsPerDay;
        const qint64 end
                = std::min(move.end.toLinearMSecs() - dayStart, qint64(TimeScale::DayLength));
        m_group.push_back(Moved { move.id, column, qint32(move.start.toLinearMSecs() - dayStart),
                                  qint32(end) });
    }
}

QRect EditInput::groupRect() const
{
    QRect all;
    for (const Moved &moved : m_group) {
        all = all.united(d.atColumn(moved.column, [&] {
            return d.view().movedBlockRect(moved.id, moved.start, moved.end);
        }));
    }
    return all.intersected(d.q->viewport()->rect());
}

void EditInput::paintPreview(QPainter &painter)
{
    if (isGroupMove()) {
        for (const Moved &moved : m_group) {
            if (moved.column != d.activeColumn)
                continue;
            const QRect block = d.view().movedBlockRect(moved.id, moved.start, moved.end);
            // Opaque, as the one held is: what lies under a preview must not show through its
            // texts.
            if (!block.isEmpty())
                paintMoved(painter, moved.id, block, false);
        }
    }
    const QRect block = d.previewRect();
    if (block.isEmpty() || m_drag.kind() == DragController::Kind::Range)
        return;
    paintMoved(painter, m_drag.id(), block, true);
}

void EditInput::paintMoved(QPainter &painter, AppointmentId id, const QRect &block, bool lead)
{
    const auto *entry = d.model.find(id);
    if (!entry)
        return;
    const auto [start, end] = lead ? std::pair(m_drag.start(), m_drag.end()) : [&] {
        for (const Moved &moved : m_group) {
            if (moved.id == id)
                return std::pair(moved.start, moved.end);
        }
        return std::pair(0, 0);
    }();
    Appointment moved(id, DateTime::fromMSecsOfDay(start), DateTime::fromMSecsOfDay(end),
                      entry->subject(), QString());
    // Moved into another column, it says which: the day, and the resource when there are some.
    QString where = d.model.store().location(*entry);
    if (lead && m_column != m_pressedColumn) {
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
    if (lead)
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
    // A current one taken out of the selection is not moved: the keys are about the selected.
    if (!d.isDraggable(d.selected) || !d.isSelected(d.selected)
        || m_drag.state() != DragController::State::Idle)
        return false;
    const AppointmentId id = d.selected;
    const auto [start, end] = d.timesInDay(id);
    const auto [newStart, newEnd]
            = DragController::keyStep(start, end, later, resizeEnd, m_drag.snapStep());
    if (newStart == start && newEnd == end)
        return true;
    const std::optional<EditScope> scope = d.askScope(id, d.blockAnchor(id), false);
    if (!scope)
        return true;
    // A move takes every selected one along; a new end is the current one's alone.
    const bool changed = resizeEnd ? d.applyTimes(id, newStart, newEnd, -1, *scope)
                                   : d.moveSelected(id, newStart, newEnd, d.activeColumn, *scope);
    if (changed)
        d.ensureVisible(d.model.dayIndexOf(id, d.activeColumn));
    return true;
}

} // namespace Zentrav
