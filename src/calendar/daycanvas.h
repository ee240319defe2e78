// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QRect>

class QPainter;

namespace Zentrav {

class CalendarPrivate;

// The calendar's canvas, the lower layers of a paint of the hours: the background with the
// working day, the hour lines and the gutter; the selected range of time; the blocks and the
// "+N" markers of what the view core says is drawn in the exposed part. Only what is exposed is
// walked. The layers above it (the slot cursor, a drag's preview, the now line) belong to the
// parts that own them; CalendarPrivate::paintDay calls them all in order.
class DayCanvas
{
public:
    explicit DayCanvas(CalendarPrivate &calendar);

    void paintBackground(QPainter &painter, const QRect &exposed);
    void paintRange(QPainter &painter, const QRect &exposed);
    void paintBlocks(QPainter &painter, const QRect &exposed);

private:
    CalendarPrivate &d;
};

} // namespace Zentrav
