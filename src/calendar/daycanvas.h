// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "appointmentpainter.h"
#include "appointmentstore.h"
#include "framestrips.h"
#include "guttercache.h"

#include <QRect>
#include <QStaticText>

#include <optional>
#include <vector>

class QFrame;
class QLocale;
class QPainter;
class QPalette;

namespace Zentrav {

class CalendarPrivate;
class ClockFormat;
class DayLayout;
class DayOverflow;
class ElidedTextCache;
class WorkDay;

// The calendar's canvas, the lower layers of a paint of the hours: the background with the
// working day, the hour lines and the gutter; the selected range of time; the blocks and the
// "+N" markers of what the view core says is drawn in the exposed part. Only what is exposed is
// walked. The layers above it (the slot cursor, a drag's preview, the now line) belong to the
// parts that own them; CalendarPrivate::paintDay calls them all in order. The canvas owns the
// pictures it keeps of the gutter, the blocks and the style's frame, and drops them when the
// look changes.
class DayCanvas
{
public:
    explicit DayCanvas(CalendarPrivate &calendar);

    void paintBackground(QPainter &painter, const QRect &exposed);
    void paintRange(QPainter &painter, const QRect &exposed);
    void paintBlocks(QPainter &painter, const QRect &exposed);
    // The calendar's frame from its kept sides, from within the calendar's paint event: false
    // where none are kept (the calendar then paints it itself).
    bool paintFrame(QFrame *calendar) { return m_frame.paint(calendar); }
    // Drops every kept picture: the style, palette, font or screen changed.
    void dropPictures();

    // One column of hours as a print draws it: its date's appointments on their own geometry
    // and fonts, with nothing selected.
    struct PrintedColumn
    {
        const DayGeometry &geometry;
        const AppointmentStore &store;
        // The store indices of the column's timed appointments, in the layout's input order.
        const std::vector<AppointmentStore::StoreIndex> &timed;
        const DayLayout &layout;
        const DayOverflow &hidden;
        ElidedTextCache &texts;
        const ClockFormat &clock;
        const QPalette &palette;
        const QLocale &locale;
        const AppointmentPainter::Fonts &fonts;
        // The column's working hours; none on a day off.
        const std::optional<WorkDay> &workDay;
        const std::vector<QStaticText> &hourLabels;
        // The hours [first, second) the column shows, from the top of its geometry's scale.
        std::pair<int, int> hours;
        // Whether the hour gutter is drawn with it: by the first of several columns only.
        bool gutter = true;
    };
    // What paintBackground() and paintBlocks() draw, through the same painters, for the hours of
    // a printed column, and the line that closes the last one; drawn directly, never copied from
    // a kept picture, so that a vector device keeps lines, shapes and text. Nothing of the
    // hours beside them is drawn, even clipped: a PDF would hold it as text.
    static void paintPrinted(QPainter &painter, const PrintedColumn &column);

    // The size a block's texts are elided for, given where they are placed
    // (AppointmentPainter::textBlock()).
    static QSize textSize(const QRect &block, const QRect &textBlock, int lineHeight);

    // What a drag's preview block is drawn from, and the gutter's picture (for its tests).
    BlockPictures &blockPictures() { return m_blocks; }
    GutterCache &gutterCache() { return m_gutter; }

private:
    CalendarPrivate &d;
    GutterCache m_gutter;
    BlockPictures m_blocks; // the day's blocks and markers
    FrameStrips m_frame;
};

} // namespace Zentrav
