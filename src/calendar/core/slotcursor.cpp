// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "slotcursor.h"

#include <algorithm>
#include <cmath>

namespace Zentrav {

qint32 SlotCursor::slotAt(qint64 msecs)
{
    const qint64 kept = std::clamp<qint64>(msecs, 0, LastSlot);
    // The clamp rules out negatives, so the division rounds down: 1,000,000 gives 900,000.
    return qint32(kept / Step * Step);
}

qint32 SlotCursor::slotFrom(qint64 msecs)
{
    const qint64 kept = std::clamp<qint64>(msecs, 0, LastSlot);
    // LastSlot is itself a multiple of Step, so rounding up after the clamp cannot pass it;
    // 900,001 gives 1,800,000.
    return qint32((kept + Step - 1) / Step * Step);
}

int SlotCursor::scrollToShow(qint32 start, qint32 end, const TimeScale &scale, int height)
{
    const TimeScale unscrolled { scale.hourHeight, 0 };
    const int top = int(std::lround(unscrolled.y(start)));
    const int bottom = int(std::lround(unscrolled.y(end)));
    // Tested first, so a range taller than the view shows its top.
    if (top < scale.offset || bottom - top > height)
        return top;
    if (bottom > scale.offset + height)
        return bottom - height;
    return scale.offset;
}

void SlotCursor::place(qint64 msecs)
{
    m_slot = slotAt(msecs);
    m_anchor.reset();
    m_placed = true;
}

void SlotCursor::move(int steps, bool extend)
{
    // The anchor must be taken before m_slot changes below.
    if (!extend)
        m_anchor.reset();
    else if (!m_anchor)
        m_anchor = m_slot;
    // Widened before multiplying, so a large step count cannot overflow 32 bits before slotAt
    // clamps it.
    m_slot = slotAt(qint64(m_slot) + qint64(steps) * Step);
    m_placed = true;
}

std::pair<qint32, qint32> SlotCursor::range() const
{
    const qint32 anchor = m_anchor.value_or(m_slot);
    // Adding Step makes the end exclusive: anchor 1,800,000 and cursor 900,000 give 900,000 to
    // 2,700,000.
    return { std::min(anchor, m_slot), std::max(anchor, m_slot) + Step };
}

} // namespace Zentrav
