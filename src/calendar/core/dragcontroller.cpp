// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "dragcontroller.h"

#include <algorithm>
#include <cmath>

namespace Zentrav {

namespace {

constexpr qint32 dayLength = TimeScale::DayLength;

qint32 nearest(qint64 msecs, qint32 step)
{
    return qint32(std::floor((double(msecs) + step / 2.0) / step)) * step;
}

// The time under a row of pixels, not kept within the day: a pointer past the day's end (below
// it when the view is taller than the day) drags an appointment as far as the day allows.
qint64 timeUnder(const TimeScale &scale, int y)
{
    if (scale.axis)
        return scale.axis->timeUnder(double(y) + scale.offset, scale.hourHeight);
    return qint64(std::floor((double(y) + scale.offset) * TimeScale::MSecsPerHour
                             / std::max(1, scale.hourHeight)));
}

qint32 floorTo(qint32 msecs, qint32 step)
{
    return msecs / step * step;
}

qint32 ceilTo(qint32 msecs, qint32 step)
{
    return (msecs + step - 1) / step * step;
}

} // namespace

DragController::Kind DragController::kindAt(const QRect &block, QPoint pos)
{
    if (!block.contains(pos))
        return Kind::None;
    // A block too short for three zones is moved whole: a move is what a user wants of it most.
    const int zone = std::min(EdgeZone, block.height() / 3);
    if (pos.y() < block.top() + zone)
        return Kind::ResizeStart;
    if (pos.y() > block.bottom() - zone)
        return Kind::ResizeEnd;
    return Kind::Move;
}

int DragController::autoScrollStep(int y, int height)
{
    const int margin = std::clamp(height / 4, 1, AutoScrollMargin);
    auto speed = [](qint64 depth) {
        return int(std::min<qint64>(MaximumAutoScrollStep, 1 + depth / 2));
    };
    if (y < margin)
        return -speed(qint64(margin) - y);
    if (y >= height - margin)
        return speed(qint64(y) - (height - margin));
    return 0;
}

std::pair<qint32, qint32> DragController::keyStep(qint32 start, qint32 end, bool later,
                                                  bool resizeEnd, qint32 step)
{
    start = std::clamp(start, 0, dayLength);
    end = std::clamp(end, start, dayLength);
    step = std::max(1, step);
    if (resizeEnd) {
        if (later)
            return { start, std::min(dayLength, end + step) };
        return { start, std::max(end - step, std::min(end, start + step)) };
    }
    const qint32 length = end - start;
    const qint32 moved = std::clamp(later ? start + step : start - step, 0, dayLength - length);
    return { moved, moved + length };
}

void DragController::pressAppointment(Kind kind, AppointmentId id, qint32 start, qint32 end,
                                      QPoint pos, const TimeScale &scale)
{
    cancel();
    if (id == 0 || (kind != Kind::Move && kind != Kind::ResizeStart && kind != Kind::ResizeEnd))
        return;
    m_state = State::Pressed;
    m_kind = kind;
    m_id = id;
    m_pressPos = m_lastPos = pos;
    m_pressTime = timeUnder(scale, pos.y());
    m_originalStart = m_start = std::clamp(start, 0, dayLength);
    m_originalEnd = m_end = std::clamp(end, m_originalStart, dayLength);
}

void DragController::pressEmpty(QPoint pos, const TimeScale &scale)
{
    cancel();
    m_state = State::Pressed;
    m_kind = Kind::Range;
    m_pressPos = m_lastPos = pos;
    m_pressTime = timeUnder(scale, pos.y());
    m_pointerTime = m_pressTime;
    m_start = m_end = qint32(std::clamp<qint64>(m_pressTime, 0, dayLength - 1));
}

bool DragController::move(QPoint pos, Qt::KeyboardModifiers modifiers, const TimeScale &scale,
                          int dragDistance)
{
    if (m_state == State::Idle)
        return false;
    m_lastPos = pos;
    m_modifiers = modifiers;
    bool began = false;
    if (m_state == State::Pressed) {
        if ((pos - m_pressPos).manhattanLength() < dragDistance)
            return false;
        m_state = State::Dragging;
        began = true;
    }
    update(scale);
    return began;
}

void DragController::rescale(const TimeScale &scale)
{
    if (m_state == State::Dragging)
        update(scale);
}

std::optional<DragController::Result>
DragController::release(QPoint pos, Qt::KeyboardModifiers modifiers, const TimeScale &scale)
{
    std::optional<Result> result;
    if (m_state == State::Dragging) {
        m_lastPos = pos;
        m_modifiers = modifiers;
        update(scale);
        result = Result { m_kind, m_id, m_start, m_end,
                          m_start != m_originalStart || m_end != m_originalEnd };
    }
    cancel();
    return result;
}

qint32 DragController::pressStep(bool asEnd) const
{
    const qint32 step = snapStep(m_modifiers);
    const auto t = qint32(std::clamp<qint64>(m_pressTime, 0, dayLength - 1));
    return asEnd ? std::min(dayLength, ceilTo(t + 1, step)) : floorTo(t, step);
}

qint32 DragController::pointerStep(bool asEnd) const
{
    const qint32 step = snapStep(m_modifiers);
    const auto t = qint32(std::clamp<qint64>(m_pointerTime, 0, dayLength - 1));
    return asEnd ? std::min(dayLength, ceilTo(t + 1, step)) : floorTo(t, step);
}

void DragController::update(const TimeScale &scale)
{
    const qint32 step = snapStep(m_modifiers);
    const qint64 now = timeUnder(scale, m_lastPos.y());
    m_pointerTime = now;
    // Beyond a day either way every result is at a limit; kept there, the sums below stay small.
    const qint64 delta
            = std::clamp<qint64>(now - m_pressTime, -2 * qint64(dayLength), 2 * qint64(dayLength));
    switch (m_kind) {
    case Kind::Move: {
        // The start lands on the step; the length is kept and the whole stays within the day.
        const qint32 length = m_originalEnd - m_originalStart;
        m_start = std::clamp(nearest(m_originalStart + delta, step), 0, dayLength - length);
        m_end = m_start + length;
        break;
    }
    case Kind::ResizeStart:
        m_start = std::clamp(nearest(m_originalStart + delta, step), 0,
                             std::max(0, m_originalEnd - step));
        m_end = m_originalEnd;
        break;
    case Kind::ResizeEnd:
        m_start = m_originalStart;
        m_end = std::clamp(nearest(m_originalEnd + delta, step),
                           std::min(dayLength, m_originalStart + step), dayLength);
        break;
    case Kind::Range: {
        // Every step of the day the pointer has touched, at least one.
        const auto inDay = [](qint64 t) {
            return qint32(std::clamp<qint64>(t, 0, dayLength - 1));
        };
        m_start = floorTo(inDay(std::min(now, m_pressTime)), step);
        m_end = std::min(dayLength, ceilTo(inDay(std::max(now, m_pressTime)), step));
        if (m_end - m_start < step) {
            m_end = std::min(dayLength, m_start + step);
            m_start = m_end - step;
        }
        break;
    }
    case Kind::None:
        break;
    }
}

} // namespace Zentrav
