// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "keyboardcursor.h"

#include "appointmentpainter.h"
#include "calendar_p.h"
#include "calendaraccessibility.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>

namespace Zentrav {

// Turns keys and presses into a cursor on the day's time slots and draws it. key() decides whether
// a key is taken and hands it to move(), raiseRange() or the calendar's own range methods; move()
// and set() both end in show(), which scrolls, repaints and tells assistive technologies. The slot
// is kept in m_cursor, but the drawn range lives in the calendar's selectedRange, so the two have
// to be changed together. Painting has two passes, paint() and paintFrame(), which share
// drawnArea() so that tint and frame cover the same rectangle.
KeyboardCursor::KeyboardCursor(CalendarPrivate &calendar)
    : d(calendar)
{ }

QString KeyboardCursor::slotName(int slot) const
{
    // The step is in milliseconds: with steps of 30 minutes (1800000), slot 19 gives 34200000,
    // which is 09:30.
    return d.clock.time(QTime::fromMSecsSinceStartOfDay(slot * m_cursor.step()));
}

bool KeyboardCursor::key(QKeyEvent *event)
{
    // The arrows and Enter are taken only in this state; otherwise false is returned and the
    // caller may use the key.
    const bool free = d.selected == 0 && d.edit.drag().state() == DragController::State::Idle;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // While an appointment is selected, or with Control, the keys scroll instead.
        if (!free || event->modifiers().testFlag(Qt::ControlModifier))
            return false;
        move(event->key() == Qt::Key_Down ? 1 : -1, event->modifiers().testFlag(Qt::ShiftModifier));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!free)
            return false;
        // On a collapsed range's band, Enter opens it.
        if (!d.selectedRange && d.axis.bandOf(m_cursor.slot()) >= 0)
            d.expandRange(m_cursor.slot(), true);
        else
            raiseRange();
        return true;
    case Qt::Key_Escape:
        return d.clearRange();
    default:
        return false;
    }
}

// Marks the slot it leaves and the one it lands on. Unlike show() it neither scrolls nor announces
// the slot.
void KeyboardCursor::placeAt(qint32 msecs)
{
    d.q->viewport()->update(d.slotRect(m_cursor.index()));
    m_cursor.place(msecs);
    d.q->viewport()->update(d.slotRect(m_cursor.index()));
}

bool KeyboardCursor::isShown() const
{
    return m_cursor.isPlaced() && d.selected == 0 && d.q->hasFocus() && !d.edit.drag().isDragging();
}

void KeyboardCursor::update()
{
    // Without the focus it is not drawn, and a change of focus repaints the view.
    if (m_cursor.isPlaced() && d.q->hasFocus())
        d.q->viewport()->update(d.slotRect(m_cursor.index()));
}

void KeyboardCursor::ensure()
{
    if (!m_cursor.isPlaced()) {
        // Pixel 0 is the top of the viewport, so the cursor starts where the user is looking and
        // not at midnight.
        m_cursor.place(m_cursor.firstSlotFrom(d.dayGeometry().scale().timeAt(0)));
        d.q->viewport()->update(d.slotRect(m_cursor.index()));
    }
}

void KeyboardCursor::move(int steps, bool extend)
{
    ensure();
    // Read after ensure(), so that there is a slot to leave, and before the move overwrites it.
    const int previous = m_cursor.index();
    // A copy, since the range is replaced or cleared below; its old area has to be marked while it
    // is still known.
    const std::optional<std::pair<qint32, qint32>> range = d.selectedRange;
    if (range)
        d.q->viewport()->update(d.rangeRect(range->first, range->second));
    m_cursor.move(steps, extend);
    if (extend) {
        d.selectedRange = m_cursor.range();
        // A range made with the keys stays within the active column.
        d.rangeFirstColumn = d.rangeLastColumn = d.activeColumn;
    } else
        d.clearRange();
    show(previous);
    // Marked after show() has scrolled, because update() takes viewport coordinates and the range
    // may now lie elsewhere in the view.
    if (d.selectedRange)
        d.q->viewport()->update(d.rangeRect(d.selectedRange->first, d.selectedRange->second));
}

void KeyboardCursor::set(int slot)
{
    // -1 tells show() that there is no slot to repaint as left.
    const int previous = m_cursor.isPlaced() ? m_cursor.index() : -1;
    d.clearRange();
    m_cursor.place(qint64(slot) * m_cursor.step());
    // isShown() is false while an appointment is selected, so without this the cursor would be
    // placed but not drawn.
    d.q->setSelectedAppointment(0);
    show(previous);
}

void KeyboardCursor::show(int previous)
{
    ensure();
    // Marked before the view follows: a scroll carries what is marked along with the pixels.
    if (previous >= 0)
        d.q->viewport()->update(d.slotRect(previous));
    const qint32 start = m_cursor.slot();
    QScrollBar *bar = d.q->verticalScrollBar();
    // The slot's start and end are both passed, so that the whole slot is considered and not just
    // its upper edge.
    bar->setValue(SlotCursor::scrollToShow(start, start + m_cursor.step(), d.dayGeometry().scale(),
                                           d.q->viewport()->height()));
    d.q->viewport()->update(d.slotRect(m_cursor.index()));
    CalendarAccessibility::slotFocused(d.q, m_cursor.index());
}

QRect KeyboardCursor::drawnArea(const QRect &exposed) const
{
    if (!isShown() || d.paintingOtherColumn)
        return QRect();
    // One pixel is left free at the top, right and bottom: a slot 20 pixels high gives an area of
    // 18.
    const QRect area = d.slotRect(m_cursor.index()).adjusted(0, 1, -1, -1);
    // The whole area is returned and not just the exposed part, so that text and frame are laid
    // out alike in a partial repaint.
    return area.intersects(exposed) ? area : QRect();
}

void KeyboardCursor::paint(QPainter &painter, const QRect &exposed)
{
    const QRect area = drawnArea(exposed);
    if (area.isEmpty())
        return;
    painter.save();
    QColor fill = d.q->palette().color(QPalette::Highlight);
    fill.setAlphaF(CalendarPrivate::SlotCursorTint);
    painter.fillRect(area, fill);
    // Its time, where the slot has room for a line.
    const QRect text
            = area.adjusted(AppointmentPainter::Padding, 1, -AppointmentPainter::Padding, 0);
    // The text loses one more pixel at the top, so a slot of 20 pixels has 17 for its line.
    if (text.height() >= d.lineHeight()) {
        painter.setPen(d.q->palette().color(QPalette::Text));
        painter.drawText(text, Qt::AlignTop | Qt::AlignLeading | Qt::TextSingleLine,
                         slotName(m_cursor.index()));
    }
    painter.restore();
}

void KeyboardCursor::paintFrame(QPainter &painter, const QRect &exposed)
{
    const QRect area = drawnArea(exposed);
    if (area.isEmpty())
        return;
    // Around the texts of the blocks and markers it crosses, which it would otherwise cut
    // through: a short block's subject fills most of the slot.
    const QRect view = d.q->viewport()->rect();
    // Starts as the whole area; each text that forEachDrawn() reports is then cut out, and what
    // remains is the clip for the frame.
    QRegion around(area);
    auto leaveTexts = [&](const QRect &textBlock) {
        around -= AppointmentPainter::textArea(textBlock, d.q->layoutDirection());
    };
    d.dayGeometry().forEachDrawn(
            d.model.layout(d.activeColumn), d.overflow(), area,
            [&](qint32, const QRect &block) {
                leaveTexts(AppointmentPainter::textBlock(block, view));
            },
            [&](qsizetype, const QRect &marker) { leaveTexts(marker.intersected(view)); });
    painter.save();
    // Intersected, so that a clip already set on the painter still holds.
    painter.setClipRegion(around, Qt::IntersectClip);
    painter.setPen(QPen(d.q->palette().color(QPalette::Highlight), 2.0));
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on its line, so an inset of 1 keeps the stroke inside the
    // area.
    painter.drawRect(QRectF(area).adjusted(1, 1, -1, -1));
    painter.restore();
}

void KeyboardCursor::raiseRange()
{
    ensure();
    if (d.selectedRange) {
        d.raiseRange(d.selectedRange->first, d.selectedRange->second, d.rangeFirstColumn,
                     d.rangeLastColumn);
        return;
    }
    // With no range selected, the cursor's own range is raised, without naming columns.
    const auto [start, end] = m_cursor.range();
    d.raiseRange(start, end);
}

} // namespace Zentrav
