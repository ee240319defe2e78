// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "slotcursor.h"

#include <QRect>
#include <QString>

class QKeyEvent;
class QPainter;

namespace Zentrav {

class CalendarPrivate;

// The keyboard's cursor through the day's slots, which Up and Down move while no appointment is
// selected. It is drawn while the calendar has the focus, nothing is selected and no drag goes
// on. It owns the SlotCursor (its slot and the anchor of a range made with Shift); where a slot
// sits comes from the view core.
class KeyboardCursor
{
public:
    explicit KeyboardCursor(CalendarPrivate &calendar);

    const SlotCursor &cursor() const { return m_cursor; }
    bool isPlaced() const { return m_cursor.isPlaced(); }
    int index() const { return m_cursor.index(); }
    bool isShown() const;
    QString slotName(int slot) const;

    // The step it moves by and the axis it moves along (see SlotCursor).
    void setStep(qint32 step, const TimeAxis *axis)
    {
        m_cursor.setStep(step);
        m_cursor.setAxis(axis);
    }
    // Puts it on the first slot in view when it has no place yet.
    void ensure();
    // Repaints where it is drawn, as it shows or hides.
    void update();
    // Up or Down, with Shift a range from the cursor; the view follows the cursor.
    void move(int steps, bool extend);
    // Puts it on a slot (by index) and shows it there, as a click on the slot's item does.
    void set(int slot);
    // Puts it at a time of the day a press went down on, where the keys go on from.
    void placeAt(qint32 msecs);
    // Scrolls it into view, repaints it (and the slot it left, if any) and tells assistive
    // technologies where it is.
    void show(int previous = -1);
    // A new press forgets the anchor of a range made with Shift.
    void dropRange() { m_cursor.dropRange(); }
    // Enter on a slot: the range drawn, or else the cursor's slot.
    void raiseRange();
    // Its tint and time beneath the blocks, and its frame over them but around their texts.
    void paint(QPainter &painter, const QRect &exposed);
    void paintFrame(QPainter &painter, const QRect &exposed);
    // Its keys: Up and Down while nothing is selected and no drag goes on (with Shift a range),
    // Enter on its slot or range, Escape on a range. True when the key was taken.
    bool key(QKeyEvent *event);

private:
    // Where it is drawn when that meets the exposed part; empty where it is not drawn.
    QRect drawnArea(const QRect &exposed) const;

    CalendarPrivate &d;
    SlotCursor m_cursor;
};

} // namespace Zentrav
