// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QPoint>
#include <QRect>
#include <QtGlobal>

class QColor;
class QPainter;

namespace Zentrav {

class CalendarPrivate;

// The bands of the collapsed ranges of the time axis: each drawn across the day area over the
// blocks, with its times and a count of the appointments it hides, and opened by a click on it
// (on the release over the band the press went down on) or by Enter with the slot cursor on
// it. It owns only that press; the axis itself is the calendar's. Blocks reaching past the
// hours shown get an arrow at the end that is cut, drawn here too, so every mark the axis adds
// to the day has one home.
class CollapsedBands
{
public:
    // A few pixels around one line of text.
    static constexpr int Padding = 3;
    // The arrow at a cut end of a block.
    static constexpr int ArrowSize = 4;

    explicit CollapsedBands(CalendarPrivate &calendar);

    // The height of a band in a font `lineHeight` high.
    static int bandHeight(int lineHeight) { return lineHeight + 2 * Padding; }

    void paint(QPainter &painter, const QRect &exposed);
    // An arrow pointing up at the top of a block cut by the start of the hours shown, or down
    // at the bottom of one cut by their end.
    static void paintCut(QPainter &painter, const QRect &block, bool atTop, const QColor &color);
    // A press on a band (by index; -1 for none): true, and the band opens on a release over it.
    bool press(qsizetype band);
    void release(QPoint viewportPos);
    void cancel() { m_pressed = -1; }

private:
    CalendarPrivate &d;
    qint32 m_pressed = -1; // the start of the range pressed on, or -1
};

} // namespace Zentrav
