// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "alldayband.h"

#include "appointmentpainter.h"
#include "daygeometry.h"
#include "daymodel.h"
#include "daypainter.h"
#include "elidedtextcache.h"
#include "keptpicture.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <utility>

namespace Zentrav {

// The band takes no focus: its parent has the keyboard, and the focus frame is drawn when the
// parent has the focus. There is no horizontal scroll bar because the sideways position comes in
// through setScrollX. The viewport does not fill its own background, as paintEvent paints each
// exposed part itself.
AllDayBand::AllDayBand(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("fullDayBand"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
}

// The model may be null while the band shows rows: the count is then 0, and no row is looked up in
// it.
void AllDayBand::setModel(const DayModel *model)
{
    m_model = model;
    refresh();
}

// The band has two forms: bars laid over several columns, or one row for each full-day appointment
// of the model. Most of the methods below branch on showsBars() in the same way.
qsizetype AllDayBand::appointmentCount() const
{
    if (showsBars())
        return qsizetype(m_lanes.bars().size());
    return m_model ? m_model->fullDayCount() : 0;
}

// The edges are the borders of the columns, one more than there are columns: {0, 100, 200, 300}
// makes three. Their number is taken before they are moved away. Lanes beyond the maximum are
// hidden and counted for each column.
void AllDayBand::setBars(std::vector<BandLanes::Bar> bars, std::vector<int> edges)
{
    const auto columns = qint32(edges.empty() ? 0 : edges.size() - 1);
    m_lanes = BandLanes::compute(std::move(bars), columns, MaximumVisibleRows);
    m_edges = std::move(edges);
    refresh();
}

// A sideways move changes neither lanes nor heights, so a repaint is enough and the scroll range
// stays.
void AllDayBand::setScrollX(int scrollX)
{
    if (m_scrollX == scrollX)
        return;
    m_scrollX = scrollX;
    viewport()->update();
}

// The answer is in the band's own coordinates and cut to what is in view. It is empty for an
// unknown id, for one behind a count and for one scrolled out of sight. In row form a timed
// appointment gives an empty rectangle too, since its day index lies past the full-day ones.
QRect AllDayBand::rectOf(Id id) const
{
    if (!showsBars()) {
        const qsizetype row = m_model ? m_model->dayIndexOf(id) : -1;
        return row >= 0 && row < m_model->fullDayCount() ? rowRect(row) : QRect();
    }
    const qsizetype bar = m_lanes.barOf(id);
    if (bar < 0 || m_lanes.isHidden(bar))
        return QRect();
    const QRect block = barBlock(bar).intersected(viewport()->rect());
    return block.isEmpty() ? QRect() : block.translated(viewport()->pos());
}

// Works in left-to-right terms: in a mirrored layout 400 pixels wide, x = 0 becomes 399. The
// gutter and anything outside the edges give -1. A border belongs to the column on its right: with
// edges {0, 100, 200}, a content position of 100 finds 200 as the next edge, at index 2, and so
// column 1.
qsizetype AllDayBand::columnAtX(int x) const
{
    const int logical = layoutDirection() == Qt::RightToLeft ? viewport()->width() - 1 - x : x;
    const int content = logical - m_gutterWidth + m_scrollX;
    if (logical < m_gutterWidth || m_edges.size() < 2 || content < m_edges.front()
        || content >= m_edges.back())
        return -1;
    return qsizetype(std::upper_bound(m_edges.begin(), m_edges.end(), content) - m_edges.begin())
            - 1;
}

qsizetype AllDayBand::laneAtY(int y) const
{
    // Tested for a negative value before dividing, because integer division rounds towards zero:
    // -5 / 20 would give lane 0 for a point in the top margin. The lane returned is not limited to
    // those shown.
    const qint64 inContents = qint64(y) + verticalScrollBar()->value() - BandMargin;
    return inContents < 0 ? -1 : qsizetype(inContents / rowHeight());
}

// Turns a range of columns and a top into a block in viewport coordinates, mirrored for
// right-to-left. Needs valid columns, as the right side is read from the edge after the last one.
QRect AllDayBand::columnSpan(qsizetype first, qsizetype last, int top) const
{
    // From the first column's left to the last one's right, never over the gutter.
    const int left
            = std::max(m_gutterWidth + DayGeometry::BlockGap,
                       m_gutterWidth + m_edges[size_t(first)] - m_scrollX + DayGeometry::BlockGap);
    const int right
            = m_gutterWidth + m_edges[size_t(last) + 1] - m_scrollX - DayGeometry::RightMargin;
    const QRect logical(left, top + RowGap / 2, std::max(0, right - left), rowHeight() - RowGap);
    return QStyle::visualRect(layoutDirection(), viewport()->rect(), logical);
}

// In viewport coordinates and not cut to the view; callers that hand it out clip it and move it by
// the viewport's position.
QRect AllDayBand::barBlock(qsizetype bar) const
{
    const BandLanes::Bar &b = m_lanes.bars()[size_t(bar)];
    return columnSpan(b.first, b.last, int(rowTop(b.lane) - verticalScrollBar()->value()));
}

// The count sits in the lane right after the shown ones: with three lanes shown, that is row 3,
// counted from 0. A column that hides nothing has no cell, even when its neighbours have one.
QRect AllDayBand::moreCell(qsizetype column) const
{
    if (!m_lanes.hasMoreRow() || m_lanes.hiddenCount(qint32(column)) == 0)
        return QRect();
    return columnSpan(column, column,
                      int(rowTop(m_lanes.shownLanes()) - verticalScrollBar()->value()));
}

QRect AllDayBand::moreCellRect(qsizetype column) const
{
    const QRect cell = moreCell(column).intersected(viewport()->rect());
    return cell.isEmpty() ? QRect() : cell.translated(viewport()->pos());
}

QString AllDayBand::moreText(qsizetype column) const
{
    // The number is written by the widget's locale, so it has that language's digits and
    // separators.
    return tr("+%1 more").arg(locale().toString(qint64(hiddenCount(column))));
}

std::vector<AllDayBand::Id> AllDayBand::hiddenIn(qsizetype column) const
{
    return m_lanes.hiddenIn(qint32(column));
}

qsizetype AllDayBand::hiddenCount(qsizetype column) const
{
    return m_lanes.hiddenCount(qint32(column));
}

// Draws the bars first, then the count of each column, then the line along the bottom edge. Bars
// and counts outside the exposed part are skipped before any text is measured.
void AllDayBand::paintBars(QPainter &painter, const QRect &exposed)
{
    const AppointmentPainter::Colors colors = AppointmentPainter::colors(palette(), false);
    const AppointmentPainter::Colors selected = AppointmentPainter::colors(palette(), true);
    const AppointmentPainter::Fonts fonts(font(), layoutDirection());
    const QFontMetrics boldMetrics(fonts.bold);
    const bool focused = parentWidget() && parentWidget()->hasFocus();
    const auto &bars = m_lanes.bars();
    for (size_t i = 0; i < bars.size(); ++i) {
        if (m_lanes.isHidden(qsizetype(i)))
            continue;
        const QRect block = barBlock(qsizetype(i));
        if (!block.intersects(exposed))
            continue;
        const auto *entry = m_model->find(bars[i].id);
        // The bars are set apart from the model, so an id among them may no longer be found there;
        // such a bar is left undrawn.
        if (!entry)
            continue;
        const bool isSelected = m_selection.contains(bars[i].id);
        const int width = AppointmentPainter::textArea(block).width();
        const QString subject = boldMetrics.elidedText(
                AppointmentPainter::elisionInput(
                        ElidedTextCache::title(entry->subject(), m_model->store().location(*entry)),
                        width),
                Qt::ElideRight, width);
        // Zero stands for no colour of its own: such a bar uses one of the two sets prepared
        // above, and only the others have theirs worked out here.
        const quint32 color = m_model->store().color(*entry);
        const AppointmentPainter::Colors barColors = color != 0
                ? AppointmentPainter::colors(palette(), isSelected, color)
                : (isSelected ? selected : colors);
        AppointmentPainter::paint(painter, m_pictures, block, barColors, fonts, subject, QString());
        if (bars[i].id == m_selected && focused)
            AppointmentPainter::paintFocus(painter, block, barColors);
    }
    // Each column's own count of what it hides, drawn selected where the selection hides.
    const qsizetype selectedBar = m_lanes.barOf(m_selected);
    const bool hiddenSelected = selectedBar >= 0 && m_lanes.isHidden(selectedBar);
    const BandLanes::Bar *selectedHidden = hiddenSelected ? &bars[size_t(selectedBar)] : nullptr;
    for (qsizetype c = 0; c + 1 < qsizetype(m_edges.size()); ++c) {
        const QRect cell = moreCell(c);
        if (cell.isEmpty() || !cell.intersects(exposed))
            continue;
        // A hidden bar has no block to show its selection on, so the counts stand in for it. If it
        // runs over columns 1 to 3, the counts in those three are drawn as selected.
        const bool holds
                = selectedHidden && selectedHidden->first <= c && c <= selectedHidden->last;
        AppointmentPainter::paintMarker(painter, m_pictures, cell, cell, holds ? selected : colors,
                                        fonts, moreText(c));
        if (holds && focused)
            AppointmentPainter::paintFocus(painter, cell, selected);
    }
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, viewport()->height() - 1, viewport()->width(), viewport()->height() - 1);
}

bool AllDayBand::hasMoreRow() const
{
    if (showsBars())
        return m_lanes.hasMoreRow();
    return appointmentCount() > MaximumVisibleRows;
}

// When not all fit, one row is given up for the count. Were the maximum 4, four appointments would
// all show, while five would show three and "+2 more".
qsizetype AllDayBand::shownRowCount() const
{
    if (showsBars())
        return m_lanes.shownLanes();
    return hasMoreRow() ? MaximumVisibleRows - 1 : appointmentCount();
}

qsizetype AllDayBand::rowCount() const
{
    return shownRowCount() + (hasMoreRow() ? 1 : 0);
}

QRect AllDayBand::moreRowRect() const
{
    if (!hasMoreRow())
        return QRect();
    if (showsBars()) {
        // Across the counts, for what stands for them all.
        QRect all;
        for (qsizetype c = 0; c + 1 < qsizetype(m_edges.size()); ++c)
            all = all.united(moreCellRect(c));
        return all;
    }
    // The count's row has the index right after the last shown appointment, here and in the hit
    // test and painting below.
    const QRect block = blockRect(shownRowCount()).intersected(viewport()->rect());
    return block.isEmpty() ? QRect() : block.translated(viewport()->pos());
}

// Takes viewport coordinates. Over columns, each count is a target of its own and the gaps between
// them are not.
bool AllDayBand::isOnMoreRow(QPoint viewportPos) const
{
    if (showsBars()) {
        const qsizetype column = columnAtX(viewportPos.x());
        return column >= 0 && moreCell(column).contains(viewportPos);
    }
    // The viewport is tested as well, because a mouse button can be released outside it and a
    // block can reach past its edge.
    return hasMoreRow() && blockRect(shownRowCount()).contains(viewportPos)
            && viewport()->rect().contains(viewportPos);
}

bool AllDayBand::isMoreRowSelected() const
{
    // Day indices past the full-day ones are timed appointments, which the row does not hold.
    if (showsBars()) {
        const qsizetype bar = m_lanes.barOf(m_selected);
        return bar >= 0 && m_lanes.isHidden(bar);
    }
    // Without a model, or with nothing selected that it knows, the index is -1 and fails the test
    // against the shown rows.
    const qsizetype index = m_model ? m_model->dayIndexOf(m_selected) : -1;
    return hasMoreRow() && index >= shownRowCount() && index < appointmentCount();
}

QString AllDayBand::moreRowText() const
{
    return moreRowText(locale(), qint64(appointmentCount() - shownRowCount()));
}

QString AllDayBand::moreRowText(const QLocale &locale, qint64 hidden)
{
    return tr("+%1 more").arg(locale.toString(hidden));
}

// Measured from the top of the contents, before scrolling. The product is taken in 64 bits, since
// a great many rows times their height would not fit an int.
qint64 AllDayBand::rowTop(qsizetype row) const
{
    return BandMargin + qint64(row) * rowHeight();
}

void AllDayBand::setGutterWidth(int width)
{
    if (m_gutterWidth == width)
        return;
    m_gutterWidth = width;
    viewport()->update();
}

void AllDayBand::setGutterHeadings(const std::vector<GutterHeading> &headings)
{
    if (m_headings == headings)
        return;
    m_headings = headings;
    viewport()->update();
}

// Placed along the bottom of the band and given in the band's coordinates; paintEvent moves it
// back into the viewport's. An index out of range gives an empty rectangle.
QRect AllDayBand::headingRect(qsizetype heading) const
{
    if (heading < 0 || heading >= qsizetype(m_headings.size()))
        return QRect();
    const GutterHeading &h = m_headings[size_t(heading)];
    // Against the column's inner edge, as its labels are.
    const int height = fontMetrics().height();
    const QRect logical(h.left, viewport()->height() - BandMargin - RowGap - height,
                        std::max(0, h.width - DayPainter::LabelGap), height);
    return QStyle::visualRect(layoutDirection(), viewport()->rect(), logical)
            .translated(viewport()->pos());
}

int AllDayBand::rowHeightFor(int lineHeight)
{
    // Font metrics of absurd sizes wrap to negative heights; a row is never less than a pixel.
    return std::max(1, lineHeight + RowPadding);
}

// Several methods divide by this height, so the lower limit of one pixel in rowHeightFor also
// keeps them from dividing by zero.
int AllDayBand::rowHeight() const
{
    return rowHeightFor(fontMetrics().height());
}

// With nothing to show the band asks for no height at all. Headings alone still get one row, so
// that they have somewhere to stand.
int AllDayBand::preferredHeight() const
{
    const qsizetype rows = std::min<qsizetype>(rowCount(), MaximumVisibleRows);
    if (rows == 0 && !m_headings.empty())
        return rowHeight() + 2 * BandMargin;
    return rows == 0 ? 0 : int(rows) * rowHeight() + 2 * BandMargin;
}

// Asks for a repaint at once but leaves the scroll range to the event loop. Several changes in a
// row then share one calculation, as the flag lets only the first of them queue a call.
void AllDayBand::refresh()
{
    viewport()->update();
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QMetaObject::invokeMethod(this, &AllDayBand::applyPendingRefresh, Qt::QueuedConnection);
}

void AllDayBand::applyPendingRefresh()
{
    // The range may have been brought up to date by a resize or by ensureRowVisible in the
    // meantime; the queued call still arrives and finds nothing left to do.
    if (!m_refreshPending)
        return;
    m_refreshPending = false;
    updateScrollRange();
}

void AllDayBand::updateScrollRange()
{
    const qsizetype rows = std::min<qint64>(rowCount(), MaximumScrollRows);
    QScrollBar *bar = verticalScrollBar();
    bar->setSingleStep(rowHeight());
    bar->setPageStep(std::max(1, viewport()->height()));
    const qint64 contents = rowTop(rows) + BandMargin;
    // Contents shorter than the view give 0 rather than a negative range. With contents of 120
    // pixels in a view of 80, the bar runs from 0 to 40.
    bar->setRange(0, int(std::clamp<qint64>(contents - viewport()->height(), 0, INT_MAX)));
    viewport()->update();
}

void AllDayBand::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The new height changes the page and the range, so both are set now, and a refresh still
    // waiting has no work left.
    m_refreshPending = false;
    updateScrollRange();
}

// Gives any row's block in viewport coordinates, the "+N more" row included; it does not check
// that the row exists. Because of the clamp the top fits an int, and a far row cannot look as if
// it were in view.
QRect AllDayBand::blockRect(qsizetype row) const
{
    // Far rows are kept just outside the view rather than wrapped into it.
    const qint64 top = std::clamp<qint64>(rowTop(row) - verticalScrollBar()->value(),
                                          -rowHeight() - 1, qint64(viewport()->height()) + 1);
    const int left = m_gutterWidth + DayGeometry::BlockGap;
    const int right = viewport()->width() - DayGeometry::RightMargin;
    const QRect logical(left, int(top) + RowGap / 2, std::max(0, right - left),
                        rowHeight() - RowGap);
    return QStyle::visualRect(layoutDirection(), viewport()->rect(), logical);
}

// For shown appointments only: the "+N more" row and anything past it give an empty rectangle, as
// does a row scrolled out of view.
QRect AllDayBand::rowRect(qsizetype row) const
{
    if (row < 0 || row >= shownRowCount())
        return QRect();
    const QRect block = blockRect(row).intersected(viewport()->rect());
    return block.isEmpty() ? QRect() : block.translated(viewport()->pos());
}

// The height gives a candidate row, and its block then has the last word: a point in the gutter or
// in the gap between two rows gives -1. So does one on the "+N more" row.
qsizetype AllDayBand::rowAt(QPoint viewportPos) const
{
    const qint64 y = qint64(viewportPos.y()) + verticalScrollBar()->value() - BandMargin;
    if (y < 0)
        return -1;
    const qsizetype row = qsizetype(y / rowHeight());
    if (row >= shownRowCount() || !blockRect(row).contains(viewportPos))
        return -1;
    return row;
}

void AllDayBand::ensureRowVisible(qsizetype row)
{
    // Over several columns every lane shown fits; the rest are behind the counts.
    if (showsBars())
        return;
    // A refresh may still be waiting, and the scroll bar would cut the new value to its old range.
    applyPendingRefresh(); // the range must reach the row
    QScrollBar *bar = verticalScrollBar();
    // One behind "+N more" is shown by that row.
    const qint64 top = rowTop(std::min(row, shownRowCount()));
    auto setValue = [bar](qint64 value) {
        bar->setValue(int(std::clamp<qint64>(value, 0, INT_MAX)));
    };
    // Scrolls only as far as needed, and not at all for a row already in full view. With a row
    // from 80 to 100 in a view of 60 pixels at position 0, the new value is 40 plus the margin.
    if (top < bar->value())
        setValue(top - BandMargin);
    else if (top + rowHeight() > qint64(bar->value()) + viewport()->height())
        setValue(top + rowHeight() - viewport()->height() + BandMargin);
}

// The set decides which blocks are drawn as selected. The current one alone gets the focus frame,
// and it is the one the counts stand in for when it is hidden.
void AllDayBand::setSelection(Id current, const QSet<Id> &selected)
{
    if (m_selected == current && m_selection == selected)
        return;
    m_selected = current;
    m_selection = selected;
    viewport()->update();
}

bool AllDayBand::event(QEvent *event)
{
    // The kept pictures were drawn with the earlier look; if they stayed, blocks would go on being
    // painted from them.
    if (KeptPictures::changesLook(event))
        m_pictures.drop();
    return QAbstractScrollArea::event(event);
}

bool AllDayBand::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && m_toolTipSource) {
        auto *help = static_cast<QHelpEvent *>(event);
        const Id id = idAt(help->pos());
        // Over no appointment, the tip still open from the last one is taken down.
        if (id == 0) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // The tip's rectangle has to be in the coordinates of the widget passed along, so the
            // viewport's position is taken off again.
            QToolTip::showText(help->globalPos(), m_toolTipSource(id), viewport(),
                               rowRect(rowAt(help->pos())).translated(-viewport()->pos()));
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Zero means no appointment at that point, which covers gaps, the gutter and the counts. In bar
// form the lane and column find a candidate, and its block must then hold the point. In row form a
// missing model leaves no rows, so rowAt gives -1 and the model is not touched.
AllDayBand::Id AllDayBand::idAt(QPoint viewportPos) const
{
    if (showsBars()) {
        const qsizetype lane = laneAtY(viewportPos.y());
        const qsizetype column = columnAtX(viewportPos.x());
        const qsizetype bar
                = lane < 0 || column < 0 ? -1 : m_lanes.barAt(qint32(lane), qint32(column));
        return bar >= 0 && barBlock(bar).contains(viewportPos) ? m_lanes.bars()[size_t(bar)].id : 0;
    }
    const qsizetype row = rowAt(viewportPos);
    return row < 0 ? 0 : m_model->fullDayEntry(row).id();
}

// Fills the background and draws the headings, then hands over to paintBars or draws the rows
// itself. Only rows that meet the exposed part are visited.
void AllDayBand::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    painter.fillRect(exposed, palette().color(QPalette::Window));
    if (!m_headings.empty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        // Against the day area, as the labels below are.
        const Qt::Alignment align
                = layoutDirection() == Qt::RightToLeft ? Qt::AlignLeft : Qt::AlignRight;
        for (qsizetype i = 0; i < qsizetype(m_headings.size()); ++i) {
            const QRect text = headingRect(i).translated(-viewport()->pos());
            if (text.intersects(exposed))
                painter.drawText(text, align | Qt::AlignVCenter | Qt::TextSingleLine,
                                 m_headings[size_t(i)].text);
        }
    }
    if (showsBars()) {
        paintBars(painter, exposed);
        return;
    }
    if (rowCount() == 0) {
        // With headings but no rows the band still has a height, so its bottom line is drawn here
        // before leaving.
        if (!m_headings.empty()) {
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawLine(0, viewport()->height() - 1, viewport()->width(),
                             viewport()->height() - 1);
        }
        return;
    }
    const qint64 scroll = verticalScrollBar()->value();
    // The exposed top is held at 0 or more, as it can lie in the margin above the first row. The
    // last row is worked out without taking off the margin, so it may take in one row too many,
    // which is then drawn outside the exposed part, but not one too few.
    const qsizetype first
            = qsizetype(std::max<qint64>(0, exposed.top() + scroll - BandMargin) / rowHeight());
    const qsizetype last = std::min<qsizetype>(
            rowCount() - 1, qsizetype((exposed.bottom() + scroll) / rowHeight()));
    const AppointmentPainter::Colors colors = AppointmentPainter::colors(palette(), false);
    const AppointmentPainter::Colors selected = AppointmentPainter::colors(palette(), true);
    const AppointmentPainter::Fonts fonts(font(), layoutDirection());
    const QFontMetrics boldMetrics(fonts.bold);
    const bool hiddenSelected = isMoreRowSelected();
    for (qsizetype row = first; row <= last; ++row) {
        const QRect block = blockRect(row);
        // Reached only when there is a "+N more" row, since otherwise the last index is one below
        // the number shown.
        if (row == shownRowCount()) {
            AppointmentPainter::paintMarker(painter, m_pictures, block, block,
                                            hiddenSelected ? selected : colors, fonts,
                                            moreRowText());
            if (hiddenSelected && parentWidget() && parentWidget()->hasFocus())
                AppointmentPainter::paintFocus(painter, block, selected);
            continue;
        }
        const auto &entry = m_model->fullDayEntry(row);
        const bool isSelected = m_selection.contains(entry.id());
        const AppointmentPainter::Colors rowColors
                = paintRow(painter, m_pictures, block, palette(), fonts, boldMetrics,
                           m_model->store(), entry, isSelected);
        if (entry.id() == m_selected && parentWidget() && parentWidget()->hasFocus())
            AppointmentPainter::paintFocus(painter, block, rowColors);
    }
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, viewport()->height() - 1, viewport()->width(), viewport()->height() - 1);
}

// Takes all it draws with as arguments and uses nothing of the band's state. The colours are
// returned so that the caller can draw the focus frame to match the block.
AppointmentPainter::Colors AllDayBand::paintRow(QPainter &painter, BlockPictures &pictures,
                                                const QRect &block, const QPalette &palette,
                                                const AppointmentPainter::Fonts &fonts,
                                                const QFontMetrics &boldMetrics,
                                                const AppointmentStore &store,
                                                const AppointmentStore::Entry &entry, bool selected)
{
    const int width = AppointmentPainter::textArea(block).width();
    const QString subject = boldMetrics.elidedText(
            AppointmentPainter::elisionInput(
                    ElidedTextCache::title(entry.subject(), store.location(entry)), width),
            Qt::ElideRight, width);
    // The band shows a few rows: their colours cost nothing worth keeping.
    const AppointmentPainter::Colors rowColors
            = AppointmentPainter::colors(palette, selected, store.color(entry));
    AppointmentPainter::paint(painter, pictures, block, rowColors, fonts, subject, QString());
    return rowColors;
}

void AllDayBand::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Both values are stored before the signal goes out, so they already belong to this press when
    // a receiver runs. The id sent is 0 on empty space and on a count.
    m_morePressed = isOnMoreRow(event->position().toPoint());
    m_pressModifiers = event->modifiers();
    Q_EMIT pressed(idAt(event->position().toPoint()));
}

void AllDayBand::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    Q_EMIT released(idAt(event->position().toPoint()));
    // A click on the count needs both press and release on it. The flag is cleared in either case,
    // so a press that ends elsewhere leaves nothing behind for the next release. Over columns, the
    // one under the release is reported.
    if (std::exchange(m_morePressed, false) && isOnMoreRow(event->position().toPoint())) {
        if (showsBars())
            Q_EMIT moreClickedIn(columnAtX(event->position().toPoint().x()));
        else
            Q_EMIT moreClicked();
    }
}

// Qt sends this in place of the second press, so m_morePressed stays false and a double click on
// the count reports it as clicked only once.
void AllDayBand::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doublePressed(idAt(event->position().toPoint()));
}

} // namespace Zentrav
