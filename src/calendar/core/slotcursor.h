// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "dragcontroller.h"
#include "timescale.h"

#include <optional>
#include <utility>

namespace Zentrav {

// The keyboard's place in the hours while no appointment is selected: one slot of the snap step
// that drags land on, so that the keys reach exactly the times a drag does. Shift extends a range
// from the slot the cursor stood on when Shift was first held. Times are milliseconds of the
// shown day; a slot is named by its start.
//
// The statics are of the default step and the whole day. A cursor moves by its own step (see
// setStep) within the hours its axis shows, and stops once on each collapsed range's band:
// from there the next key goes past the band.
class SlotCursor
{
public:
    static constexpr qint32 Step = DragController::SnapStep;
    static constexpr int SlotCount = TimeScale::DayLength / Step;
    static_assert(TimeScale::DayLength % Step == 0, "the day is made of whole slots");
    static constexpr qint32 LastSlot = TimeScale::DayLength - Step;

    // The slot that holds a time, kept within the day.
    static qint32 slotAt(qint64 msecs);
    // The first slot whose top is at or below a time: where the cursor enters a view whose top
    // is at that time.
    static qint32 slotFrom(qint64 msecs);
    // The scroll offset that shows [start, end) in a view `height` pixels high now scrolled to
    // `offset`: unchanged when it is in view, otherwise the least move that shows it; a range
    // taller than the view shows its top.
    static int scrollToShow(qint32 start, qint32 end, const TimeScale &scale, int height);

    // The step (a whole number of milliseconds dividing the day) and the axis it moves along
    // (null for the whole day; lent, it outlives the cursor's use of it). A new step puts a
    // placed cursor on the slot that holds its time and forgets a range.
    void setStep(qint32 step);
    void setAxis(const TimeAxis *axis);
    qint32 step() const { return m_step; }
    int slotCount() const { return TimeScale::DayLength / m_step; }
    // The slot of this cursor's step that holds a time, kept within the hours shown.
    qint32 slotOf(qint64 msecs) const;
    // The first slot whose top is at or below a time, kept within the hours shown.
    qint32 firstSlotFrom(qint64 msecs) const;

    bool isPlaced() const { return m_placed; }
    qint32 slot() const { return m_slot; }
    int index() const { return m_slot / m_step; }
    // Puts the cursor on the slot that holds a time and forgets a range.
    void place(qint64 msecs);
    // Moves the cursor by `steps` slots, kept within the day. With `extend` the range grows or
    // shrinks from its anchor, which is the slot the cursor leaves when no range is being made;
    // without, the range is forgotten.
    void move(int steps, bool extend);
    void dropRange() { m_anchor.reset(); }
    bool hasRange() const { return m_anchor.has_value(); }
    // The time the cursor covers: its slot, or with a range every slot from the anchor to the
    // cursor, both included.
    std::pair<qint32, qint32> range() const;

private:
    // The first and last slots of the hours shown.
    std::pair<qint32, qint32> bounds() const;
    qint32 stepFrom(qint32 slot, bool later) const;

    qint32 m_step = Step;
    const TimeAxis *m_axis = nullptr;
    qint32 m_slot = 0;
    std::optional<qint32> m_anchor;
    bool m_placed = false;
};

} // namespace Zentrav
