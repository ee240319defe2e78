// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "daycanvas.h"

#include "appointmentpainter.h"
#include "calendar_p.h"
#include "daypainter.h"

#include <QHash>
#include <QPainter>

#include <climits>

namespace Zentrav {

namespace {

// What a "+N" marker says.
QString markerText(const QLocale &locale, qint32 hidden)
{
    return Calendar::tr("+%1").arg(locale.toString(hidden));
}

} // namespace

DayCanvas::DayCanvas(CalendarPrivate &calendar)
    : d(calendar)
{ }

void DayCanvas::dropPictures()
{
    m_gutter.clear();
    m_blocks.drop();
    m_frame.drop();
}

void DayCanvas::paintBackground(QPainter &painter, const QRect &exposed)
{
    const DayGeometry geo = d.dayGeometry();
    painter.setFont(d.q->font());
    DayPainter background(painter, d.q->palette(), geo);
    background.paintBackground(exposed, d.m_workDay);
    background.paintLines(exposed, d.slotLength);
    m_gutter.paint(painter, d.q->palette(), geo, d.q->viewport()->height(), exposed, d.hourLabels,
                   d.hourLabelsGeneration, d.slotLength);
}

void DayCanvas::paintRange(QPainter &painter, const QRect &exposed)
{
    std::optional<std::pair<qint32, qint32>> range = d.selectedRange;
    if (d.edit.drag().isDragging() && d.edit.drag().kind() == DragController::Kind::Range)
        range = std::pair(d.edit.drag().start(), d.edit.drag().end());
    if (!range)
        return;
    const QRect area = d.rangeRect(range->first, range->second);
    if (!area.intersects(exposed))
        return;
    QColor fill = d.q->palette().color(QPalette::Highlight);
    fill.setAlphaF(CalendarPrivate::RangeTint);
    painter.fillRect(area, fill);
    // Its times at its top, where the pointer is most often not.
    const QRect text
            = area.adjusted(AppointmentPainter::Padding, 1, -AppointmentPainter::Padding, 0);
    if (text.height() < d.lineHeight())
        return;
    painter.setPen(d.q->palette().color(QPalette::Text));
    painter.drawText(
            text, Qt::AlignTop | Qt::AlignLeading | Qt::TextSingleLine,
            d.clock.range(QTime::fromMSecsSinceStartOfDay(range->first),
                          QTime::fromMSecsSinceStartOfDay(range->second % TimeScale::DayLength)));
}

void DayCanvas::paintBlocks(QPainter &painter, const QRect &exposed)
{
    const DayGeometry geo = d.dayGeometry();
    // Read once for the whole paint: the blocks and markers below ask them many times.
    const DayModel &model = d.model;
    ElidedTextCache &texts = d.texts;
    const ClockFormat &clock = d.clock;
    const AppointmentId selected = d.selected;
    const DayLayout &layout = model.layout();
    const DayOverflow &hidden = model.overflow(geo.fittingColumns());
    if (const QPaintDevice *device = painter.device())
        texts.setDevicePixelRatio(device->devicePixelRatioF());
    const AppointmentPainter::Colors colors = AppointmentPainter::colors(d.q->palette(), false);
    const AppointmentPainter::Colors selectedColors
            = AppointmentPainter::colors(d.q->palette(), true);
    const AppointmentPainter::Fonts fonts(d.q->font(), d.q->layoutDirection());
    const bool focused = d.q->hasFocus();
    const AppointmentId draggedId = d.edit.drag().isDragging() ? d.edit.drag().id() : 0;
    // A day has few colours: each is worked out once per paint, not once per block.
    QHash<quint64, AppointmentPainter::Colors> colorsOf;
    auto ownColors = [&](quint32 rgba, bool isSelected) -> const AppointmentPainter::Colors & {
        const quint64 key = (quint64(rgba) << 1) | quint64(isSelected);
        auto it = colorsOf.find(key);
        if (it == colorsOf.end())
            it = colorsOf.insert(key, AppointmentPainter::colors(d.q->palette(), isSelected, rgba));
        return *it;
    };
    // The ends of the hours shown where they cut the day (a block from the day before is not
    // cut by them).
    const qint32 cutStart = d.axis.shownStart() > 0 ? d.axis.shownStart() : INT_MIN;
    const qint32 cutEnd = d.axis.shownEnd() < TimeScale::DayLength ? d.axis.shownEnd() : INT_MAX;
    // The whole view, not the exposed part: a block's texts sit in the same place whatever
    // part of it a paint covers.
    const QRect view = d.q->viewport()->rect();
    auto paintBlock = [&](qint32 index, const QRect &block) {
        const auto &e = model.timedEntry(index);
        const QRect textBlock = AppointmentPainter::textBlock(block, view);
        const ElidedTextCache::Texts elided
                = texts.texts(model.store().appointment(e), d.textSize(block, textBlock), clock);
        const bool isSelected = e.id() == selected;
        // A dragged block stays faintly where it was, under its preview.
        const bool dragged = e.id() == draggedId;
        if (dragged)
            painter.setOpacity(CalendarPrivate::DraggedOpacity);
        const quint32 color = model.store().color(e);
        const AppointmentPainter::Colors &blockColors = color != 0
                ? ownColors(color, isSelected)
                : (isSelected ? selectedColors : colors);
        AppointmentPainter::paint(painter, m_blocks, block, blockColors, fonts, elided.subjectText,
                                  elided.timeText, textBlock);
        if (isSelected && focused && !dragged)
            AppointmentPainter::paintFocus(painter, block, blockColors);
        if (cutStart != INT_MIN || cutEnd != INT_MAX) {
            // Cut by the hours shown: an arrow where it goes on.
            const qint64 dayStart = model.dayNumber() * DateTime::MSecsPerDay;
            if (e.startMSecs() - dayStart < cutStart)
                CollapsedBands::paintCut(painter, block, true, blockColors.text);
            if (e.endMSecs() - dayStart > cutEnd)
                CollapsedBands::paintCut(painter, block, false, blockColors.text);
        }
        if (dragged)
            painter.setOpacity(1.0);
    };
    // The marker that holds the selected appointment stands for it: drawn selected, it is
    // where Return opens the list.
    const qsizetype markerSelected = d.selectedMarker();
    auto paintMarker = [&](qsizetype marker, const QRect &rect) {
        const bool isSelected = marker == markerSelected;
        // Its count at the top of its visible part, as long as any of it is in view.
        AppointmentPainter::paintMarker(painter, m_blocks, rect,
                                        rect.intersected(d.q->viewport()->rect()),
                                        isSelected ? selectedColors : colors, fonts,
                                        markerText(d.q->locale(), hidden.marker(marker).count));
        if (isSelected && focused)
            AppointmentPainter::paintFocus(painter, rect, selectedColors);
    };
    // Only what is exposed is walked: the shown columns of a crowded cluster and its markers.
    geo.forEachDrawn(layout, hidden, exposed, paintBlock, paintMarker);
}

} // namespace Zentrav
