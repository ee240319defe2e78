// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "dragcontroller.h"

#include <Zentrav/appointmentroles.h>

#include <QPoint>
#include <QRect>
#include <QTimer>

#include <optional>
#include <vector>

class QKeyEvent;
class QPainter;

namespace Zentrav {

class CalendarPrivate;

// A range of time over columns: from `start` in the first to `end` in the last, through the days
// of the columns between that show the same resource; in one column, `first` == `last`.
struct ColumnRange
{
    qsizetype first = 0;
    qint32 start = 0;
    qsizetype last = 0;
    qint32 end = 0;
};

// Editing by hand in the hours: a press, the drag it may become (a move, a resize or a range of
// empty time), the drop, the scrolling while a drag holds the pointer near an edge, the pointer's
// shape that tells what a press will do, and Control+Up/Down on the selected appointment. It
// owns the DragController and the auto-scroll timer, and paints the drag's preview; what a drop
// changes goes through the calendar's one change path.
class EditInput
{
public:
    explicit EditInput(CalendarPrivate &calendar);
    void init();

    const DragController &drag() const { return m_drag; }
    void setSnapStep(qint32 step) { m_drag.setSnapStep(step); }
    const QTimer &autoScrollTimer() const { return m_autoScrollTimer; }
    // The view scrolled or changed its scale under a drag: the preview stays under the pointer.
    void rescale();

    // A press selects what it is on. With Control or Shift, a click (a release without a drag)
    // adds to the selection (see CalendarPrivate::modifiedSelect); a plain press on one of
    // several selected keeps them all, for a drag of the group, until a release without a drag
    // selects it alone.
    void press(QPoint viewportPos, Qt::KeyboardModifiers modifiers = {});
    void dragTo(QPoint viewportPos, Qt::KeyboardModifiers modifiers);
    void drop(QPoint viewportPos, Qt::KeyboardModifiers modifiers);
    // Forgets a drag, if any, and repaints where its preview was. True when there was one.
    bool cancel();
    void updateCursor(QPoint viewportPos);
    // Control+Up/Down moves the selected appointment a step, with Shift its end. False, and the
    // key scrolls instead, when there is none that can be changed.
    bool keyEdit(bool later, bool resizeEnd);
    void paintPreview(QPainter &painter);
    // Its keys: Control+Up/Down, Escape while a drag goes on, Shift during a drag. True when
    // the key was taken.
    bool key(QKeyEvent *event);

    // The plain arrow, where a press would do nothing.
    void clearCursor();
    // A move drag with Control held: its drop adds a copy and leaves the original where it was,
    // which is then drawn as it is.
    bool isCopying() const { return m_copying; }
    // The column a drag's preview is drawn in and its drop lands in.
    qsizetype dropColumn() const { return m_column; }
    // A range drag's range: in its column, or carried on into another day's column of the same
    // resource, from the press to the pointer (either way round).
    ColumnRange rangeNow() const;
    // A move of one of several selected, which moves them all.
    bool isGroupMove() const { return m_drag.isDragging() && m_groupDrag; }

private:
    // Which occurrences a drop of an occurrence of a series is for; none when the user
    // cancelled. ThisOccurrence, without asking, for any other drop.
    std::optional<EditScope> askDropScope(QPoint viewportPos, Qt::KeyboardModifiers modifiers);
    void autoScroll();
    void updateAutoScroll();
    // Where the others of a group move now, for the preview.
    void updateGroup();
    QRect groupRect() const; // where the others' previews are drawn, in the viewport
    // What a plain press on an appointment selects, at the press or once a drag begins.
    void pressSelect(AppointmentId id);
    void paintMoved(QPainter &painter, AppointmentId id, const QRect &block, bool lead);

    CalendarPrivate &d;
    DragController m_drag;
    QTimer m_autoScrollTimer; // scrolls while a drag holds the pointer near the top or bottom
    Qt::CursorShape m_cursorShape = Qt::ArrowCursor;
    qsizetype m_column = 0; // where a drag would drop: the pressed column, or one moved into
    qsizetype m_pressedColumn = 0;
    ColumnRange m_range; // a range drag's, as its last move drew it
    AppointmentId m_selectOnRelease = 0; // pressed among several selected, alone if not dragged
    AppointmentId m_modifiedPress = 0; // pressed with Control or Shift, not yet a click or a drag
    Qt::KeyboardModifiers m_pressModifiers;
    // A group's others as the last move placed them: their column and times of its day.
    struct Moved
    {
        AppointmentId id;
        qsizetype column;
        qint32 start;
        qint32 end;
    };
    std::vector<Moved> m_group;
    bool m_groupDrag = false;
    bool m_copying = false;
};

} // namespace Zentrav
