// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "timescale.h"

#include <Zentrav/appointment.h>

#include <QPoint>
#include <QRect>

#include <algorithm>
#include <optional>
#include <utility>

namespace Zentrav {

// What the pointer does to the day while its button is held: move an appointment, drag one of
// its edges, or select a range of empty time. Input only: it is fed pixels and modifiers,
// reads times through the view's TimeScale, and says what the drag would give; the widget
// paints that and applies the result. Times are milliseconds of the shown day, 0 to DayLength.
//
// A press only arms it: the drag begins once the pointer has travelled the platform's drag
// distance, so a click or a double click is never taken for a drag.
class DragController
{
public:
    enum class Kind {
        None,
        Move, // the whole appointment, its length kept
        ResizeStart, // its top edge
        ResizeEnd, // its bottom edge
        Range, // a range of time, from a press on no appointment
    };
    enum class State {
        Idle,
        Pressed, // armed, not yet past the drag distance
        Dragging,
    };

    // Results land on the snap step (a quarter of an hour unless set), or on five minutes while
    // Shift is held (the snap step when it is finer); the same step is the shortest an
    // appointment can be made.
    static constexpr qint32 SnapStep = 15 * 60'000;
    static constexpr qint32 FineSnapStep = 5 * 60'000;
    // The pixels at a block's top and bottom that take its edge rather than the whole block.
    static constexpr int EdgeZone = 4;
    // How near the view's top or bottom the pointer scrolls the view, and the fastest it does
    // so, in pixels a tick.
    static constexpr int AutoScrollMargin = 24;
    static constexpr int MaximumAutoScrollStep = 24;

    // The step a drag lands on: any whole number of minutes that divides the day; the widget
    // offers a few. A cancel keeps it.
    qint32 snapStep() const { return m_snapStep; }
    void setSnapStep(qint32 step) { m_snapStep = std::clamp(step, 60'000, TimeScale::DayLength); }
    qint32 snapStep(Qt::KeyboardModifiers modifiers) const
    {
        return modifiers.testFlag(Qt::ShiftModifier) ? std::min(FineSnapStep, m_snapStep)
                                                     : m_snapStep;
    }
    // What a press at `pos` on a block drawn at `block` does: an edge, or the whole block.
    static Kind kindAt(const QRect &block, QPoint pos);
    // Pixels to scroll a tick for a pointer at y in a view `height` high: negative to scroll up,
    // 0 away from the edges. Faster the further into the margin, or past the view, it is.
    static int autoScrollStep(int y, int height);

    // What a key step does to an appointment within the day: a move by a snap step, or its end
    // a step later or earlier (`resizeEnd`). Kept within the day and at least a step long; an
    // appointment already shorter is never made shorter still.
    static std::pair<qint32, qint32> keyStep(qint32 start, qint32 end, bool later, bool resizeEnd,
                                             qint32 step = SnapStep);

    // Arms a drag of an appointment that lies within the shown day, from [start, end].
    void pressAppointment(Kind kind, AppointmentId id, qint32 start, qint32 end, QPoint pos,
                          const TimeScale &scale);
    // Arms a range selection from a press on empty time.
    void pressEmpty(QPoint pos, const TimeScale &scale);
    // The pointer moved with the button held. True for the move that begins the drag, at which
    // the caller forgets the pending click.
    bool move(QPoint pos, Qt::KeyboardModifiers modifiers, const TimeScale &scale,
              int dragDistance);
    // The view scrolled under a pointer that stayed put.
    void rescale(const TimeScale &scale);

    struct Result
    {
        Kind kind;
        AppointmentId id; // 0 for a range
        qint32 start;
        qint32 end;
        bool changed; // the appointment's times differ from those it was pressed with
    };
    // The button was let go at `pos`: the result of a drag that had begun; none for a press that
    // never became one. Idle again after.
    std::optional<Result> release(QPoint pos, Qt::KeyboardModifiers modifiers,
                                  const TimeScale &scale);
    // Escape, or the day changing under the drag: forget it, nothing applies.
    void cancel()
    {
        const qint32 snap = m_snapStep;
        *this = DragController();
        m_snapStep = snap;
    }

    State state() const { return m_state; }
    bool isDragging() const { return m_state == State::Dragging; }
    Kind kind() const { return m_kind; }
    AppointmentId id() const { return m_id; }
    QPoint lastPos() const { return m_lastPos; }
    // What the drag gives now; while only pressed, the times it was pressed with.
    qint32 start() const { return m_start; }
    qint32 end() const { return m_end; }
    // A range's two ends apart: where it was pressed and where the pointer is, each on the step
    // it touches (the earlier end floored, the later one ceiled as start() and end() are, when
    // both lie in one day). For a range carried into another day's column.
    qint32 pressStep(bool asEnd) const;
    qint32 pointerStep(bool asEnd) const;

private:
    void update(const TimeScale &scale);

    State m_state = State::Idle;
    Kind m_kind = Kind::None;
    AppointmentId m_id = 0;
    QPoint m_pressPos;
    QPoint m_lastPos;
    Qt::KeyboardModifiers m_modifiers;
    qint64 m_pressTime = 0; // the time under the press, which may lie outside the day
    qint64 m_pointerTime = 0; // the time under the pointer at the last update
    qint32 m_originalStart = 0;
    qint32 m_originalEnd = 0;
    qint32 m_start = 0;
    qint32 m_end = 0;
    qint32 m_snapStep = SnapStep;
};

} // namespace Zentrav
