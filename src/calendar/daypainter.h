// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "daygeometry.h"
#include "workday.h"
#include "zonegutters.h"

#include <QStaticText>

#include <optional>
#include <vector>

class QFont;
class QPainter;
class QPalette;

namespace Zentrav {

class ClockFormat;

// Draws what lies behind the appointments of a day: the shading of the working day, the hour
// gutter with its labels, and the hour and half-hour lines. Only the hours that meet the exposed
// rectangle are touched.
class DayPainter
{
public:
    // Pixels between an hour label and the gutter's edge, and the length of an hour's tick.
    static constexpr int LabelGap = 6;
    static constexpr int TickLength = 5;

    DayPainter(QPainter &painter, const QPalette &palette, const DayGeometry &geometry);

    // One column's background: its working hours in the base colour, the rest (all of it on a
    // day off, nullopt) shaded. `column` is the column's part of the day area.
    void paintBackground(const QRect &exposed, const QRect &column,
                         const std::optional<WorkDay> &hours);
    // The twenty-four hour labels on a clock, laid out for a font, and the widest one's advance.
    struct HourLabels
    {
        std::vector<QStaticText> labels;
        int widest = 0;
    };
    static HourLabels makeHourLabels(const ClockFormat &clock, const QFont &font);

    // The labels are laid out once, outside the paint, and only drawn here. Slots shorter than
    // half an hour also get their minutes, where a line of text fits between their lines.
    void paintGutter(const QRect &exposed, const std::vector<QStaticText> &hourLabels,
                     int slotMinutes = DefaultSlotMinutes);
    // The same with the labels of the hours [first, last] only: a page leaves out the labels of
    // the hours beside its own, which its clip would hide but a PDF would still hold as text.
    void paintGutter(const QRect &exposed, const std::vector<QStaticText> &hourLabels, int first,
                     int last, int slotMinutes = DefaultSlotMinutes);
    // Whether an hour's label is drawn (at small hour heights only every n-th is), and where:
    // the rectangle of a label `textWidth` wide in a font `lineHeight` high.
    static bool isHourLabelShown(int hour, int hourHeight, int lineHeight);
    static QRect hourLabelRect(const DayGeometry &geometry, int hour, int textWidth,
                               int lineHeight);
    // The same in any column of the gutter: a label against the logical x `right`, on the day
    // area's side of it.
    static QRect labelRect(const DayGeometry &geometry, int hour, int left, int right,
                           int textWidth, int lineHeight);
    // An extra time zone's column, inside the gutter that paintGutter filled: its labels, and
    // a mark before each label where either zone's clocks change.
    void paintZoneColumn(const QRect &exposed, const ZoneGutters::Column &column);
    // The mark's place beside a label.
    static QRect zoneMarkRect(const DayGeometry &geometry, const QRect &label);
    static constexpr int ZoneMarkWidth = 3;
    // An hour line at every hour and a lighter line at every slot between, where slots are at
    // least MinimumSlotPixels apart; none inside a collapsed range's band.
    void paintLines(const QRect &exposed, int slotMinutes = DefaultSlotMinutes);
    static constexpr int DefaultSlotMinutes = 30;
    static constexpr int MinimumSlotPixels = 8;
    // Whether a line or label at a time is drawn on the axis: not strictly inside a band.
    static bool isOnAxis(const TimeScale &scale, qint32 msecs);

    static QColor offHoursColor(const QPalette &palette);

    // A line along a logical rectangle one pixel high or wide, filled rather than stroked (a
    // fraction of the cost). At a fractional scale it is put on whole device pixels, as many as
    // the scale holds, so that it is never blurred, lost or uneven.
    static void fillLine(QPainter &painter, const QRect &line, const QColor &color);

private:
    template<typename Row>
    void paintSlotLines(const QRect &exposed, int slotMinutes, Row &&row, const QColor &hourColor,
                        const QColor &slotColor);

    // The hours [first, last] whose slots meet the rows of `exposed`.
    std::pair<int, int> hoursIn(const QRect &exposed) const;

    QPainter &m_painter;
    const QPalette &m_palette;
    const DayGeometry &m_geometry;
};

} // namespace Zentrav
