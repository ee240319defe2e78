// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "slotcursor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Zentrav {

// Keeps a cursor on a grid of slots, each named by its start time, and turns what it covers into a
// time range. bounds() reduces the axis's hours, or the whole day without an axis, to a first and
// last slot, and slotOf() fits times between them for placing and moving. The anchor marks a
// range's fixed end, so a new step or axis drops it. The static functions use none of this state.
qint32 SlotCursor::slotAt(qint64 msecs)
{
    const qint64 kept = std::clamp<qint64>(msecs, 0, LastSlot);
    return qint32(kept / Step * Step);
}

qint32 SlotCursor::slotFrom(qint64 msecs)
{
    // Clamped before rounding up: LastSlot is itself on the step, so the result can't pass it.
    // 09:01 gives 09:15.
    const qint64 kept = std::clamp<qint64>(msecs, 0, LastSlot);
    return qint32((kept + Step - 1) / Step * Step);
}

int SlotCursor::scrollToShow(qint32 start, qint32 end, const TimeScale &scale, int height)
{
    const TimeScale unscrolled = scale.unscrolled();
    const int top = int(std::lround(unscrolled.y(start)));
    const int bottom = int(std::lround(unscrolled.y(end)));
    if (top < scale.offset || bottom - top > height)
        return top;
    if (bottom > scale.offset + height)
        return bottom - height;
    return scale.offset;
}

void SlotCursor::setStep(qint32 step)
{
    step = std::clamp(step, 1, TimeScale::DayLength);
    if (step == m_step)
        return;
    m_step = step;
    m_anchor.reset();
    m_slot = slotOf(m_slot);
}

void SlotCursor::setAxis(const TimeAxis *axis)
{
    m_axis = axis;
    m_anchor.reset();
    m_slot = slotOf(m_slot);
}

std::pair<qint32, qint32> SlotCursor::bounds() const
{
    const qint32 start = m_axis ? m_axis->shownStart() : 0;
    const qint32 end = m_axis ? m_axis->shownEnd() : TimeScale::DayLength;
    const qint32 first = (start + m_step - 1) / m_step * m_step;
    // With 08:10 to 18:00 shown and a quarter-hour step this gives 08:15 and 17:45. The max keeps
    // last from falling below first when the hours hold no whole slot, as std::clamp requires.
    return { first, std::max(first, end / m_step * m_step - m_step) };
}

qint32 SlotCursor::slotOf(qint64 msecs) const
{
    const auto [first, last] = bounds();
    return qint32(std::clamp<qint64>(msecs, first, last) / m_step * m_step);
}

qint32 SlotCursor::firstSlotFrom(qint64 msecs) const
{
    const auto [first, last] = bounds();
    const qint64 kept = std::clamp<qint64>(msecs, first, last);
    return qint32((kept + m_step - 1) / m_step * m_step);
}

qint32 SlotCursor::stepFrom(qint32 slot, bool later) const
{
    // From a band's stop the next step leaves the band: its slots are one stop.
    const qsizetype band = m_axis ? m_axis->bandOf(slot) : -1;
    if (band >= 0) {
        const TimeAxis::Range range = m_axis->band(band);
        // Rounded up to a slot clear of the band: one ending at 13:10 leads to 13:15 on a
        // quarter-hour step. Going back, the millisecond before the band picks the slot.
        const qint32 next = later ? slotOf((qint64(range.end) + m_step - 1) / m_step * m_step)
                                  : slotOf(qint64(range.start) - 1);
        // With no slot beyond the band in the hours shown, it stays where it stopped.
        return m_axis->bandOf(next) == band ? slot : next;
    }
    return slotOf(qint64(slot) + (later ? m_step : -m_step));
}

void SlotCursor::place(qint64 msecs)
{
    m_slot = slotOf(msecs);
    m_anchor.reset();
    m_placed = true;
}

void SlotCursor::move(int steps, bool extend)
{
    if (!extend)
        m_anchor.reset();
    else if (!m_anchor)
        m_anchor = m_slot;
    if (!m_axis || m_axis->bandCount() == 0) {
        m_slot = slotOf(qint64(m_slot) + qint64(steps) * m_step);
    } else {
        // Slot by slot, for the bands on the way; never more steps than the day has slots.
        const int count = std::min(std::abs(steps), slotCount());
        for (int i = 0; i < count; ++i)
            m_slot = stepFrom(m_slot, steps > 0);
    }
    m_placed = true;
}

std::pair<qint32, qint32> SlotCursor::range() const
{
    const qint32 anchor = m_anchor.value_or(m_slot);
    // The end is exclusive, hence the added step: anchor 10:00 and cursor 09:00 give 09:00 to
    // 10:15 on a quarter-hour step.
    return { std::min(anchor, m_slot), std::max(anchor, m_slot) + m_step };
}

} // namespace Zentrav
