// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "collapsedbands.h"

#include "appointmentpainter.h"
#include "calendar_p.h"
#include "colormix.h"
#include "daypainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace Zentrav {

// Draws the bands of the collapsed ranges and opens a range when its band is clicked. paint() uses
// one index for both the axis and the day view, so the two must agree on the order of the bands. A
// click comes in two halves: press() notes a range, and release() has the calendar expand it if
// the pointer is over that same range. paintCut() stands apart and uses none of the object's
// state.
CollapsedBands::CollapsedBands(CalendarPrivate &calendar)
    : d(calendar)
{ }

void CollapsedBands::paint(QPainter &painter, const QRect &exposed)
{
    const TimeAxis *axis = d.shownAxis();
    if (!axis || axis->bandCount() == 0)
        return;
    const DayView view = d.view();
    const QPalette palette = d.q->palette();
    const QColor fill
            = mixColors(palette.color(QPalette::Window), palette.color(QPalette::Mid), 0.75);
    const QColor edge = palette.color(QPalette::Mid);
    painter.save();
    painter.setFont(d.q->font());
    for (qsizetype i = 0; i < axis->bandCount(); ++i) {
        const QRect band = view.bandRect(i);
        if (!band.intersects(exposed))
            continue;
        painter.fillRect(band, fill);
        DayPainter::fillLine(painter, QRect(band.left(), band.top(), band.width(), 1), edge);
        DayPainter::fillLine(painter, QRect(band.left(), band.bottom(), band.width(), 1), edge);
        const TimeAxis::Range range = axis->band(i);
        // A range that runs to midnight ends at the full length of the day, which QTime cannot
        // hold; the remainder turns it into 00:00.
        const QString times
                = d.clock.range(QTime::fromMSecsSinceStartOfDay(range.start),
                                QTime::fromMSecsSinceStartOfDay(range.end % TimeScale::DayLength));
        const int count = int(std::min<qsizetype>(view.countIn(range.start, range.end), INT_MAX));
        const QString counted = Calendar::tr("%n appointments", nullptr, count);
        const QRect text = band.adjusted(AppointmentPainter::Padding, Padding,
                                         -AppointmentPainter::Padding, -Padding);
        painter.setPen(palette.color(QPalette::WindowText));
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, times);
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignTrailing | Qt::TextSingleLine, counted);
    }
    painter.restore();
}

void CollapsedBands::paintCut(QPainter &painter, const QRect &block, bool atTop,
                              const QColor &color)
{
    if (block.height() < 2 * ArrowSize || block.width() < 4 * ArrowSize)
        return;
    // Centred, pointing out of the block to where it goes on.
    const qreal x = block.center().x() + 0.5;
    // Both tips lie one pixel inside the block. With top 10 and height 20, the edges are at 10 and
    // 30 and the tips at 11 and 29, as QRect::bottom() is the last row inside.
    const qreal tip = atTop ? block.top() + 1 : block.bottom();
    const qreal base = atTop ? tip + ArrowSize : tip - ArrowSize;
    QPainterPath arrow;
    arrow.moveTo(x - ArrowSize, base);
    arrow.lineTo(x, tip);
    arrow.lineTo(x + ArrowSize, base);
    arrow.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(arrow, color);
    painter.restore();
}

bool CollapsedBands::press(qsizetype band)
{
    // The start is kept instead of the index, so the range is still recognised if the bands are
    // renumbered before the release.
    m_pressed = band < 0 ? -1 : d.axis.band(band).start;
    return band >= 0;
}

void CollapsedBands::release(QPoint viewportPos)
{
    // The press is used up before anything else happens, whether or not a band opens.
    const qint32 pressed = m_pressed;
    m_pressed = -1;
    const qsizetype band = pressed < 0 ? -1 : d.view().bandAt(viewportPos);
    if (band >= 0 && d.axis.band(band).start == pressed)
        d.expandRange(pressed, true);
}

} // namespace Zentrav
