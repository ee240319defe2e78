// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "daycanvas.h"

#include "appointmentpainter.h"
#include "calendar_p.h"
#include "daypainter.h"

#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QPalette>

#include <climits>
#include <cmath>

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
    // The working hours of the column's weekday, and of its resource when it has one.
    const DayModel::ColumnKey column = d.model.columnKey(d.activeColumn);
    background.paintBackground(exposed, geo.dayArea(d.q->viewport()->height()),
                               d.m_workWeek.workDayFor(column.date, column.resource));
    background.paintLines(exposed, d.slotLength);
    m_gutter.paint(painter, d.q->palette(), geo, d.q->viewport()->height(), exposed, d.hourLabels,
                   d.hourLabelsGeneration, d.zoneGutters.isEmpty() ? nullptr : &d.zoneGutters,
                   d.slotLength);
}

void DayCanvas::paintRange(QPainter &painter, const QRect &exposed)
{
    const std::optional<ColumnRange> span = d.shownRange();
    if (!span)
        return;
    // Each column it crosses draws its part; its times are written in the first.
    const std::optional<std::pair<qint32, qint32>> range = d.rangeIn(*span, d.activeColumn);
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
    if (text.height() < d.lineHeight() || d.activeColumn != span->first)
        return;
    painter.setPen(d.q->palette().color(QPalette::Text));
    painter.drawText(
            text, Qt::AlignTop | Qt::AlignLeading | Qt::TextSingleLine,
            d.clock.range(QTime::fromMSecsSinceStartOfDay(span->start),
                          QTime::fromMSecsSinceStartOfDay(span->end % TimeScale::DayLength)));
}

namespace {

// What one pass over a column's blocks and markers draws with, besides its appointments. The
// screen fills it from the calendar's state of the moment; a print from its own fonts, texts
// and scale, with nothing selected.
struct BlockPass
{
    QPainter &painter;
    BlockPictures &pictures;
    const DayGeometry &geometry;
    const AppointmentStore &store;
    const DayLayout &layout;
    const DayOverflow &hidden;
    ElidedTextCache &texts;
    const ClockFormat &clock;
    const QPalette &palette;
    const QLocale &locale;
    const AppointmentPainter::Fonts &fonts;
    // The part of the column that is seen: a block's texts stay in it while its top is above.
    QRect view;
    // Those drawn selected, and the current one, framed while the calendar has the focus.
    const QSet<AppointmentId> *selection = nullptr;
    AppointmentId current = 0;
    bool focused = false;
    AppointmentId draggedId = 0;
    bool groupDragged = false; // the selection moves with it
    qsizetype markerSelected = -1;
    // Over several days, one that crosses midnight is marked where it goes on past the
    // column's day [dayStart, dayEnd) (linear milliseconds).
    bool marksContinuing = false;
    qint64 dayStart = 0;
    qint64 dayEnd = 0;
    // The ends of the hours shown where they cut the day (a block from the day before is not
    // cut by them): an arrow where a block goes on past them.
    qint32 cutStart = INT_MIN;
    qint32 cutEnd = INT_MAX;
};

// The blocks and "+N" markers drawn in `exposed`; `entryAt` gives the entry of a layout index.
template<typename EntryAt>
void paintBlocksOf(const BlockPass &pass, const QRect &exposed, EntryAt &&entryAt)
{
    QPainter &painter = pass.painter;
    if (const QPaintDevice *device = painter.device())
        pass.texts.setDevicePixelRatio(device->devicePixelRatioF());
    const AppointmentPainter::Colors colors = AppointmentPainter::colors(pass.palette, false);
    const AppointmentPainter::Colors selectedColors
            = AppointmentPainter::colors(pass.palette, true);
    const int lineHeight = pass.texts.lineHeight();
    // A day has few colours: each is worked out once per paint, not once per block.
    QHash<quint64, AppointmentPainter::Colors> colorsOf;
    auto ownColors = [&](quint32 rgba, bool isSelected) -> const AppointmentPainter::Colors & {
        const quint64 key = (quint64(rgba) << 1) | quint64(isSelected);
        auto it = colorsOf.find(key);
        if (it == colorsOf.end())
            it = colorsOf.insert(key, AppointmentPainter::colors(pass.palette, isSelected, rgba));
        return *it;
    };
    auto paintBlock = [&](qint32 index, const QRect &block) {
        const auto &e = entryAt(index);
        const QRect textBlock = AppointmentPainter::textBlock(block, pass.view);
        const ElidedTextCache::Texts elided
                = pass.texts.texts(pass.store.appointment(e),
                                   DayCanvas::textSize(block, textBlock, lineHeight), pass.clock);
        const bool isSelected = pass.selection && pass.selection->contains(e.id());
        // A dragged block stays faintly where it was, under its preview.
        const bool dragged = e.id() == pass.draggedId || (pass.groupDragged && isSelected);
        if (dragged)
            painter.setOpacity(CalendarPrivate::DraggedOpacity);
        const quint32 color = pass.store.color(e);
        const AppointmentPainter::Colors &blockColors = color != 0
                ? ownColors(color, isSelected)
                : (isSelected ? selectedColors : colors);
        AppointmentPainter::paint(painter, pass.pictures, block, blockColors, pass.fonts,
                                  elided.subjectText, elided.timeText, textBlock);
        if (pass.marksContinuing) {
            const auto [start, end] = e.times();
            const bool fromBefore = start < pass.dayStart;
            const bool intoNext = end > pass.dayEnd;
            AppointmentPainter::paintContinuation(painter, block, blockColors, fromBefore, intoNext,
                                                  pass.fonts.direction);
        }
        if (e.id() == pass.current && pass.focused && !dragged)
            AppointmentPainter::paintFocus(painter, block, blockColors);
        if (pass.cutStart != INT_MIN || pass.cutEnd != INT_MAX) {
            if (e.startMSecs() - pass.dayStart < pass.cutStart)
                CollapsedBands::paintCut(painter, block, true, blockColors.text);
            if (e.endMSecs() - pass.dayStart > pass.cutEnd)
                CollapsedBands::paintCut(painter, block, false, blockColors.text);
        }
        if (dragged)
            painter.setOpacity(1.0);
    };
    // The marker that holds the selected appointment stands for it: drawn selected, it is
    // where Return opens the list.
    auto paintMarker = [&](qsizetype marker, const QRect &rect) {
        const bool isSelected = marker == pass.markerSelected;
        // Its count at the top of its visible part, as long as any of it is in view.
        AppointmentPainter::paintMarker(painter, pass.pictures, rect, rect.intersected(pass.view),
                                        isSelected ? selectedColors : colors, pass.fonts,
                                        markerText(pass.locale, pass.hidden.marker(marker).count));
        if (isSelected && pass.focused)
            AppointmentPainter::paintFocus(painter, rect, selectedColors);
    };
    // Only what is exposed is walked: the shown columns of a crowded cluster and its markers.
    pass.geometry.forEachDrawn(pass.layout, pass.hidden, exposed, paintBlock, paintMarker);
}

} // namespace

QSize DayCanvas::textSize(const QRect &block, const QRect &textBlock, int lineHeight)
{
    // The texts follow from the width and the lines that fit: while what is seen of a block
    // has room for all its lines, it keeps the texts of its whole size, already cached.
    if (textBlock == block
        || AppointmentPainter::lineCount(textBlock, lineHeight)
                == AppointmentPainter::lineCount(block, lineHeight))
        return block.size();
    return textBlock.size();
}

void DayCanvas::paintBlocks(QPainter &painter, const QRect &exposed)
{
    const DayGeometry geo = d.dayGeometry();
    // Read once for the whole paint: the blocks and markers below ask them many times.
    const DayModel &model = d.model;
    const qsizetype column = d.activeColumn;
    const AppointmentPainter::Fonts fonts(d.q->font(), d.q->layoutDirection());
    const QPalette palette = d.q->palette();
    const QLocale locale = d.q->locale();
    BlockPass pass { painter, m_blocks, geo, model.store(), model.layout(column),
                     model.overflow(geo.fittingColumns(), column), d.texts, d.clock, palette,
                     locale, fonts,
                     // The whole view, not the exposed part: a block's texts sit in the same
                     // place whatever part of it a paint covers.
                     d.q->viewport()->rect() };
    pass.selection = &d.selection;
    pass.current = d.selected;
    pass.focused = d.q->hasFocus();
    pass.draggedId = d.edit.drag().isDragging() && !d.edit.isCopying() ? d.edit.drag().id() : 0;
    pass.groupDragged = d.edit.isGroupMove();
    pass.markerSelected = d.selectedMarker();
    pass.marksContinuing = !d.grid.isSingle();
    pass.dayStart = model.columnDayNumber(column) * DateTime::MSecsPerDay;
    pass.dayEnd = pass.dayStart + DateTime::MSecsPerDay;
    if (d.axis.shownStart() > 0)
        pass.cutStart = d.axis.shownStart();
    if (d.axis.shownEnd() < TimeScale::DayLength)
        pass.cutEnd = d.axis.shownEnd();
    paintBlocksOf(pass, exposed, [&model, column](qint32 index) -> const DayModel::Entry & {
        return model.timedEntry(index, column);
    });
}

void DayCanvas::paintPrinted(QPainter &painter, const PrintedColumn &column)
{
    const DayGeometry &geo = column.geometry;
    const TimeScale &scale = geo.scale();
    const auto [first, end] = column.hours;
    const int top = int(std::lround(scale.y(first * TimeScale::MSecsPerHour)));
    const int bottom = int(std::lround(scale.y(end * TimeScale::MSecsPerHour)));
    // The hours, and the row of the line under the last one.
    // The column's part of the page, with the gutter when it draws the gutter.
    const QRect area = geo.dayArea(bottom + 1);
    const QRect across = column.gutter ? area.united(geo.gutterRect(top, bottom - top)) : area;
    const QRect hours(across.left(), top, across.width(), bottom - top);
    const QRect exposed = hours.adjusted(0, 0, 0, 1);
    painter.save();
    painter.setClipRect(exposed);
    painter.setFont(column.fonts.normal);
    DayPainter background(painter, column.palette, geo);
    background.paintBackground(exposed, geo.dayArea(bottom + 1), column.workDay);
    background.paintLines(exposed);
    if (column.gutter)
        background.paintGutter(exposed, column.hourLabels, first, end - 1);
    // Nothing kept: a printer or a PDF gets every block as paths, fills and text.
    BlockPictures direct(BlockPictures::Keep::None);
    const BlockPass pass { painter,        direct,        geo,          column.store,
                           column.layout,  column.hidden, column.texts, column.clock,
                           column.palette, column.locale, column.fonts, hours };
    const std::vector<AppointmentStore::StoreIndex> &timed = column.timed;
    const AppointmentStore &store = column.store;
    paintBlocksOf(pass, hours, [&](qint32 index) -> const AppointmentStore::Entry & {
        return store.at(timed[size_t(index)]);
    });
    painter.restore();
}

} // namespace Zentrav
