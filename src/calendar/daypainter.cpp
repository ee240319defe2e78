// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "daypainter.h"

#include "clockformat.h"
#include "colormix.h"
#include "keptpicture.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QStaticText>

#include <cmath>

namespace Zentrav {

// Paints the static backdrop of a day view through a borrowed QPainter: column shading, the hour
// gutter, extra zone columns and the grid lines. Exposed rows are turned into times to find what
// needs drawing, and times are turned back into rows with one shared rounding, so shading, lines
// and labels meet on the same pixels. Gutter parts are laid out left to right and then mirrored by
// the geometry. Painter, palette and geometry are held by reference and must outlive this object.
// paintGutter fills its background, so it has to run before paintZoneColumn, which draws on top
// without clearing.
DayPainter::DayPainter(QPainter &painter, const QPalette &palette, const DayGeometry &geometry)
    : m_painter(painter)
    , m_palette(palette)
    , m_geometry(geometry)
{ }

// Puts the label of hour h at index h, which the painting methods rely on. Preparing with the font
// here keeps the layout work out of painting; a painter set to another font would make QStaticText
// lay the text out again.
DayPainter::HourLabels DayPainter::makeHourLabels(const ClockFormat &clock, const QFont &font)
{
    const QFontMetrics metrics(font);
    HourLabels made;
    made.labels.reserve(24);
    for (int hour = 0; hour < 24; ++hour) {
        QStaticText label(clock.hourLabel(hour));
        label.setTextFormat(Qt::PlainText);
        label.prepare(QTransform(), font);
        made.widest = std::max(made.widest, metrics.horizontalAdvance(label.text()));
        made.labels.push_back(std::move(label));
    }
    return made;
}

QColor DayPainter::offHoursColor(const QPalette &palette)
{
    return mixColors(palette.color(QPalette::Base), palette.color(QPalette::Window), 0.75);
}

void DayPainter::fillLine(QPainter &painter, const QRect &line, const QColor &color)
{
    // The device transform also holds the pixel ratio and the widget's offset on its device, both
    // needed to find real pixels.
    const QTransform device = painter.deviceTransform();
    // Under rotation, shear or perspective one scale and offset per axis no longer describe the
    // position, so the rectangle is filled as given.
    if (device.type() > QTransform::TxScale || KeptPictures::isWhole(device)) {
        painter.fillRect(line, color);
        return;
    }
    // From the device pixel the line starts in, whole pixels: the widget itself may start
    // part-way into one, so the pixels are counted from the device's origin.
    const auto snapped = [](int logical, qreal scale, qreal offset) {
        // At scale 1.5 and offset 0, logical 3 lies at 4.5 and starts in device pixel 4. The
        // thickness is floor(1.5) = 1 pixel, so the result is 4 / 1.5 = 2.67 with a size of 0.67.
        // The lower limit of 1 keeps a line visible at scales below one.
        const qreal first = std::floor(logical * scale + offset);
        const qreal thickness = std::max(1.0, std::floor(scale));
        return std::pair((first - offset) / scale, thickness / scale);
    };
    // Only the thin direction is snapped; the length stays logical. A rectangle of one pixel by
    // one counts as horizontal.
    if (line.height() == 1) {
        const auto [top, height] = snapped(line.top(), device.m22(), device.dy());
        painter.fillRect(QRectF(line.left(), top, line.width(), height), color);
    } else {
        const auto [left, width] = snapped(line.left(), device.m11(), device.dx());
        painter.fillRect(QRectF(left, line.top(), width, line.height()), color);
    }
}

std::pair<int, int> DayPainter::hoursIn(const QRect &exposed) const
{
    // Whole division turns a time into its hour: 9:40 gives 9. The clamp keeps both ends usable as
    // label indexes, so a row at the very end of the day yields 23 and not 24.
    const TimeScale &scale = m_geometry.scale();
    const int first = std::clamp(scale.timeAt(exposed.top()) / TimeScale::MSecsPerHour, 0, 23);
    const int last = std::clamp(scale.timeAt(exposed.bottom()) / TimeScale::MSecsPerHour, 0, 23);
    return { first, last };
}

void DayPainter::paintBackground(const QRect &exposed, const QRect &column,
                                 const std::optional<WorkDay> &hours)
{
    const QRect day = column.intersected(exposed);
    if (day.isEmpty())
        return;
    const TimeScale &scale = m_geometry.scale();
    const QColor offHours = offHoursColor(m_palette);
    const QColor working = m_palette.color(QPalette::Base);
    // Each pixel is filled once: working hours in the base colour, the rest shaded.
    auto fill = [&](qint32 from, qint32 to, const QColor &color) {
        // Both edges are rounded the same way, so a band ends on exactly the row where the next
        // begins, with neither gap nor overlap.
        const int top = int(std::lround(scale.y(from)));
        const int bottom = int(std::lround(scale.y(to)));
        const QRect band = QRect(day.left(), top, day.width(), bottom - top).intersected(day);
        if (!band.isEmpty())
            m_painter.fillRect(band, color);
    };
    // A day off becomes zero ranges: the loop is skipped and the closing fill shades the whole
    // day.
    const WorkDay::Ranges ranges = hours ? hours->ranges() : WorkDay::Ranges { {}, 0 };
    qint32 cursor = 0;
    // Each pass shades the gap before a range, then fills the range. With 9–12 and 13–17 the fills
    // are 0–9 shaded, 9–12 base, 12–13 shaded, 13–17 base, and after the loop 17–24 shaded. This
    // counts on ranges in ascending order that do not overlap.
    for (int i = 0; i < ranges.count; ++i) {
        const auto &range = ranges.ranges[size_t(i)];
        fill(cursor, range.start, offHours);
        fill(range.start, range.end, working);
        cursor = range.end;
    }
    fill(cursor, TimeScale::DayLength, offHours);
    // Below the end of the day, when the view is taller than the day.
    const int endOfDay = int(std::lround(scale.y(TimeScale::DayLength)));
    // bottom() is the last row itself, hence the + 1 in the height: with the day ending at 960 and
    // a bottom of 999, rows 960 to 999 make 40.
    if (day.bottom() >= endOfDay)
        m_painter.fillRect(QRect(day.left(), endOfDay, day.width(), day.bottom() - endOfDay + 1),
                           offHours);
}

bool DayPainter::isOnAxis(const TimeScale &scale, qint32 msecs)
{
    // Without an axis nothing is collapsed and every time counts. With one, a band's start still
    // counts, so the band keeps a line at its upper edge.
    if (!scale.axis)
        return true;
    const qsizetype band = scale.axis->bandOf(msecs);
    return band < 0 || scale.axis->band(band).start == msecs;
}

void DayPainter::paintGutter(const QRect &exposed, const std::vector<QStaticText> &hourLabels,
                             int slotMinutes)
{
    // The label of the hour above reaches into the exposed rows.
    const int lineHeight = m_painter.fontMetrics().height();
    const auto [first, last] = hoursIn(exposed.adjusted(0, -lineHeight, 0, 0));
    paintGutter(exposed, hourLabels, first, last, slotMinutes);
}

void DayPainter::paintGutter(const QRect &exposed, const std::vector<QStaticText> &hourLabels,
                             int first, int last, int slotMinutes)
{
    const QRect gutter = m_geometry.gutterRect(exposed.top(), exposed.height());
    if (!gutter.intersects(exposed))
        return;
    m_painter.fillRect(gutter.intersected(exposed), m_palette.color(QPalette::Window));
    m_painter.setPen(m_palette.color(QPalette::WindowText));
    const TimeScale &scale = m_geometry.scale();
    const int lineHeight = m_painter.fontMetrics().height();
    for (int hour = first; hour <= last; ++hour) {
        // Skips hours thinned out for lack of room, hours beyond the labels supplied, and hours
        // hidden inside a collapsed band.
        if (!isHourLabelShown(hour, scale.hourHeight, lineHeight)
            || size_t(hour) >= hourLabels.size()
            || !isOnAxis(scale, hour * TimeScale::MSecsPerHour))
            continue;
        const QStaticText &text = hourLabels[size_t(hour)];
        const QRect label = hourLabelRect(m_geometry, hour, int(text.size().width()), lineHeight);
        m_painter.drawStaticText(label.topLeft(), text);
    }
    // The minutes of short slots, as far as they have room.
    const qint32 slot = std::clamp(slotMinutes, 1, 60) * 60'000;
    // Compares the slot's height with a line of text without dividing: at 96 pixels an hour,
    // 10-minute slots are 16 pixels high, and 960 >= 60 * 16 just fits a 16-pixel line.
    if (slotMinutes < DefaultSlotMinutes && scale.hourHeight * slotMinutes >= 60 * lineHeight) {
        // Starts one text line higher, for a label that begins above the exposed rows and reaches
        // into them, then rounds down to a slot: 9:20 becomes 9:15 for quarter hours.
        const qint32 from = scale.timeAt(exposed.top() - lineHeight) / slot * slot;
        const qint32 to = scale.timeAt(exposed.bottom());
        for (qint32 t = from; t <= to; t += slot) {
            // Full hours already have their label from the loop above.
            if (t % TimeScale::MSecsPerHour == 0 || !isOnAxis(scale, t))
                continue;
            const QString text
                    = QStringLiteral(":%1").arg(t / 60'000 % 60, 2, 10, QLatin1Char('0'));
            const int width = m_painter.fontMetrics().horizontalAdvance(text);
            const int top = int(std::lround(scale.y(t)));
            const QRect cell = m_geometry.visual(
                    QRect(0, top + 1, m_geometry.gutterWidth() - LabelGap, lineHeight));
            const int x = m_geometry.isRightToLeft() ? cell.left() : cell.right() - width;
            m_painter.drawText(QRect(x, cell.top(), width, lineHeight),
                               Qt::AlignLeft | Qt::TextSingleLine, text);
        }
    }
    // The edge line takes the gutter's last logical column and comes after the fill, which would
    // otherwise cover it.
    const int x = m_geometry.visualX(m_geometry.gutterWidth() - 1);
    fillLine(m_painter, QRect(x, gutter.top(), 1, gutter.height()), m_palette.color(QPalette::Mid));
}

bool DayPainter::isHourLabelShown(int hour, int hourHeight, int lineHeight)
{
    // At small hour heights not every label fits: keep every n-th.
    const int step = std::max(1, (lineHeight + hourHeight - 1) / std::max(1, hourHeight));
    // The step is the line height divided by the hour height, rounded up: 16 over 6 gives 21 / 6 =
    // 3, so hours 0, 3, 6 and so on are kept. The inner maximum avoids dividing by zero.
    return hour % step == 0;
}

QRect DayPainter::hourLabelRect(const DayGeometry &geometry, int hour, int textWidth,
                                int lineHeight)
{
    return labelRect(geometry, hour, 0, geometry.gutterWidth() - LabelGap, textWidth, lineHeight);
}

QRect DayPainter::labelRect(const DayGeometry &geometry, int hour, int left, int right,
                            int textWidth, int lineHeight)
{
    // The rectangle starts one row below the rounded hour position, which leaves the hour line's
    // own row free.
    const int top = int(std::lround(geometry.scale().y(hour * TimeScale::MSecsPerHour)));
    // Each label stands against the day area: right-aligned, or left-aligned when mirrored.
    const QRect cell = geometry.visual(QRect(left, top + 1, right - left, lineHeight));
    const int x = geometry.isRightToLeft() ? cell.left() : cell.right() - textWidth;
    return QRect(x, cell.top(), textWidth, lineHeight);
}

QRect DayPainter::zoneMarkRect(const DayGeometry &geometry, const QRect &label)
{
    // On the label's outer side, a little apart from it.
    constexpr int gap = 3;
    // The label's right() is its last pixel, so the mirrored case adds 1 before the gap.
    // Unmirrored, a label starting at 40 puts the mark at 34 to 36 and leaves 37 to 39 empty.
    const int x = geometry.isRightToLeft() ? label.right() + 1 + gap
                                           : label.left() - gap - ZoneMarkWidth;
    return QRect(x, label.top() + 1, ZoneMarkWidth, std::max(1, label.height() - 2));
}

void DayPainter::paintZoneColumn(const QRect &exposed, const ZoneGutters::Column &column)
{
    const QRect area
            = m_geometry.visual(QRect(column.left, exposed.top(), column.width, exposed.height()));
    if (!area.intersects(exposed))
        return;
    const TimeScale &scale = m_geometry.scale();
    const int lineHeight = m_painter.fontMetrics().height();
    // Quieter than the main gutter's labels, which the day's times are read against.
    m_painter.setPen(mixColors(m_palette.color(QPalette::WindowText),
                               m_palette.color(QPalette::Window), 0.3));
    const QColor markColor = m_palette.color(QPalette::Highlight);
    const auto [first, last] = hoursIn(exposed.adjusted(0, -lineHeight, 0, 0));
    const int right = column.left + column.width - LabelGap;
    // The same hour indexes labels and times, but only the size of labels is checked: times must
    // be at least as long.
    for (int hour = first; hour <= last && size_t(hour) < column.labels.size(); ++hour) {
        const QStaticText &text = column.labels[size_t(hour)];
        const QRect label = labelRect(m_geometry, hour, column.left, right,
                                      int(text.size().width()), lineHeight);
        // A change of the clocks is marked also where small hours leave its label out.
        if (column.times[size_t(hour)].marks != ZoneTime::NoMark)
            m_painter.fillRect(zoneMarkRect(m_geometry, label), markColor);
        if (isHourLabelShown(hour, scale.hourHeight, lineHeight))
            m_painter.drawStaticText(label.topLeft(), text);
    }
    // A faint rule between this column and the next one in.
    const int x = m_geometry.visualX(column.left + column.width - 1);
    fillLine(m_painter, QRect(x, area.top(), 1, area.height()),
             mixColors(m_palette.color(QPalette::Mid), m_palette.color(QPalette::Window), 0.5));
}

template<typename Row>
void DayPainter::paintSlotLines(const QRect &exposed, int slotMinutes, Row &&row,
                                const QColor &hourColor, const QColor &slotColor)
{
    // Any slot length, on any axis: every line of the exposed rows, from the slot at the top.
    const TimeScale &scale = m_geometry.scale();
    // The lower limit keeps the step positive; a step of zero would never end the loop below.
    const qint32 slot = std::clamp(slotMinutes, 1, 60) * 60'000;
    const bool slotLines = scale.hourHeight * slotMinutes >= 60 * MinimumSlotPixels;
    const qint32 end = scale.axis ? scale.axis->shownEnd() : TimeScale::DayLength;
    const qint32 from = scale.timeAt(exposed.top()) / slot * slot;
    // One slot further catches a line whose time is just past the last row's but whose position
    // rounds back onto it. Lines that land outside are dropped when clipped.
    const qint32 to = std::min(end, scale.timeAt(exposed.bottom()) + slot);
    const QRect tick
            = m_geometry.visual(QRect(m_geometry.gutterWidth() - TickLength, 0, TickLength, 1));
    for (qint32 t = from; t <= to; t += slot) {
        const bool onHour = t % TimeScale::MSecsPerHour == 0;
        if ((!onHour && !slotLines) || !isOnAxis(scale, t))
            continue;
        const int y = int(std::lround(scale.y(t)));
        row(y, onHour ? hourColor : slotColor);
        // The line that closes the axis gets no tick, as no hour starts there.
        if (onHour && t < end) {
            const QRect line = tick.translated(0, y).intersected(exposed);
            if (!line.isEmpty())
                fillLine(m_painter, line, hourColor);
        }
    }
}

void DayPainter::paintLines(const QRect &exposed, int slotMinutes)
{
    const QRect day = m_geometry.dayArea(exposed.bottom() + 1).intersected(exposed);
    if (day.isEmpty())
        return;
    const TimeScale &scale = m_geometry.scale();
    const auto [first, last] = hoursIn(exposed);
    const QColor hourColor = m_palette.color(QPalette::Mid);
    const QColor halfColor
            = mixColors(m_palette.color(QPalette::Mid), offHoursColor(m_palette), 0.6);
    auto row = [&](int y, const QColor &color) {
        const QRect line = QRect(day.left(), y, day.width(), 1).intersected(exposed);
        if (!line.isEmpty())
            fillLine(m_painter, line, color);
    };
    // The loops below handle only half hours on an uncollapsed day; any other slot length or a
    // collapsed axis takes the general path, which draws its own ticks.
    if (scale.axis || slotMinutes != DefaultSlotMinutes) {
        paintSlotLines(exposed, slotMinutes, row, hourColor, halfColor);
        return;
    }
    // Runs one past the last hour to draw its closing line, up to 24 for the end of the day.
    // Half-hour lines need 16 pixels an hour, which puts them 8 apart, the same limit as
    // MinimumSlotPixels.
    for (int hour = first; hour <= last + 1 && hour <= 24; ++hour) {
        row(int(std::lround(scale.y(hour * TimeScale::MSecsPerHour))), hourColor);
        // Solid and lighter: as clear as dots, and cheaper.
        if (hour < 24 && scale.hourHeight >= 16)
            row(int(std::lround(
                        scale.y(hour * TimeScale::MSecsPerHour + TimeScale::MSecsPerHour / 2))),
                halfColor);
    }
    // The hour lines also cross the gutter a little, as a tick beside each label.
    const QRect tick
            = m_geometry.visual(QRect(m_geometry.gutterWidth() - TickLength, 0, TickLength, 1));
    // Stops at the last hour, so the end of the day gets a line but no tick.
    for (int hour = first; hour <= last; ++hour) {
        const int y = int(std::lround(scale.y(hour * TimeScale::MSecsPerHour)));
        const QRect line = tick.translated(0, y).intersected(exposed);
        if (!line.isEmpty())
            fillLine(m_painter, line, hourColor);
    }
}

} // namespace Zentrav
