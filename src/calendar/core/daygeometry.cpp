// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "daygeometry.h"

#include <cmath>

namespace Zentrav {

namespace {

// The room a block keeps around its text on either side and its accent bar
// (AppointmentPainter's).
constexpr int textPadding = 4;
constexpr int accentWidth = 3;

} // namespace

DayGeometry::DayGeometry(int viewportWidth, int gutterWidth, TimeScale scale,
                         Qt::LayoutDirection direction, int minimumBlockWidth)
    : m_viewportWidth(viewportWidth)
    , m_gutterWidth(gutterWidth)
    , m_scale(scale)
    , m_direction(direction == Qt::RightToLeft ? Qt::RightToLeft : Qt::LeftToRight)
    , m_minimumBlockWidth(std::max(1, minimumBlockWidth))
    , m_areaLeft(gutterWidth)
    , m_areaRight(viewportWidth)
{ }

DayGeometry DayGeometry::column(int left, int width) const
{
    DayGeometry result = *this;
    result.m_areaLeft = left;
    result.m_areaRight = left + std::max(0, width);
    return result;
}

int DayGeometry::minimumBlockWidth(int textWidth)
{
    return std::max(1, textWidth) + accentWidth + 2 * textPadding;
}

QRect DayGeometry::visual(const QRect &logical) const
{
    if (!isRightToLeft() || logical.isNull())
        return logical;
    return QRect(m_viewportWidth - logical.left() - logical.width(), logical.top(), logical.width(),
                 logical.height());
}

int DayGeometry::visualX(int logicalX) const
{
    return isRightToLeft() ? m_viewportWidth - 1 - logicalX : logicalX;
}

QRect DayGeometry::dayArea(int viewportHeight) const
{
    return visual(QRect(m_areaLeft, 0, std::max(0, m_areaRight - m_areaLeft), viewportHeight));
}

QRect DayGeometry::gutterRect(int top, int height) const
{
    return visual(QRect(0, top, m_gutterWidth, height));
}

qint32 DayGeometry::fittingColumns() const
{
    // Each column is a block and the gap after it. Column edges are rounded, but a column at
    // least this many whole pixels wide is never rounded narrower.
    const int width = m_areaRight - RightMargin - m_areaLeft - BlockGap;
    return std::max(1, width / (m_minimumBlockWidth + BlockGap));
}

int DayGeometry::viewportWidthFor(qint32 columns, int gutterWidth, int minimumBlockWidth)
{
    // fittingColumns() read backwards.
    return std::max(1, columns) * (std::max(1, minimumBlockWidth) + BlockGap) + RightMargin
            + gutterWidth + BlockGap;
}

QRect DayGeometry::clusterRect(const DayLayout::ClusterRange &cluster) const
{
    const int left = m_areaLeft + BlockGap;
    const int right = m_areaRight - RightMargin - BlockGap;
    const int y0 = int(std::lround(m_scale.startY(cluster.top)));
    const int y1 = int(std::lround(m_scale.endY(cluster.bottom))) - 1;
    return visual(QRect(left, y0, std::max(0, right - left), std::max(0, y1 - y0)));
}

QRect DayGeometry::blockRect(const DayLayout::Placement &placement) const
{
    return visual(logicalBlockRect(placement));
}

QRect DayGeometry::logicalBlockRect(const DayLayout::Placement &placement) const
{
    const int left = m_areaLeft + BlockGap;
    const int right = m_areaRight - RightMargin;
    const int columns = std::max(1, int(placement.columns));
    if (right <= left)
        return QRect();
    // A crowded cluster is drawn in as many places as fit, the last one for its markers.
    const qint32 fitting = fittingColumns();
    const qint32 shown = DayOverflow::shownColumns(columns, fitting);
    if (placement.column >= shown)
        return QRect();
    const int places = isCrowded(columns) ? fitting : columns;
    // Column edges are computed from the whole width so that the columns tile it exactly.
    const double columnWidth = double(right - left) / places;
    const int end = std::min(placement.column + std::max(1, int(placement.columnSpan)), shown);
    const int x0 = left + int(std::lround(columnWidth * placement.column));
    const int x1 = left + int(std::lround(columnWidth * end)) - BlockGap;
    const int y0 = int(std::lround(m_scale.startY(placement.top)));
    const int y1 = int(std::lround(m_scale.endY(placement.bottom))) - 1;
    return QRect(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

QRect DayGeometry::markerRect(const DayOverflow::Marker &marker) const
{
    return visual(logicalMarkerRect(marker));
}

QRect DayGeometry::logicalMarkerRect(const DayOverflow::Marker &marker) const
{
    const int left = m_areaLeft + BlockGap;
    const int right = m_areaRight - RightMargin;
    if (right <= left)
        return QRect();
    const qint32 fitting = fittingColumns();
    const double columnWidth = double(right - left) / fitting;
    const int x0 = left + int(std::lround(columnWidth * (fitting - 1)));
    const int x1 = right - BlockGap;
    const int y0 = int(std::lround(m_scale.startY(marker.top)));
    const int y1 = int(std::lround(m_scale.endY(marker.bottom))) - 1;
    return QRect(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

qsizetype DayGeometry::blockAt(const DayLayout &layout, QPoint visualPoint) const
{
    // Worked out from the left; a mirrored point finds the mirrored block.
    const QPoint point(visualX(visualPoint.x()), visualPoint.y());
    const int left = m_areaLeft + BlockGap;
    const int right = m_areaRight - RightMargin;
    if (point.x() < left || point.x() >= right || isInBand(point.y()))
        return -1;
    // The cluster at the point's time gives the column count, the x the column, and the column
    // the one block drawn there, its own or one widened into it: O(log n) however many blocks
    // share the time. Block edges are rounded to whole pixels, so the neighbours of each guess
    // are tried too.
    for (const int dy : { 0, -1, 1 }) {
        const qint32 t = m_scale.timeAt(point.y() + dy);
        const qsizetype cluster = layout.clusterAt(t);
        if (cluster < 0)
            continue;
        const qint32 columns = layout.clusterColumns(cluster);
        const double columnWidth
                = double(right - left) / (isCrowded(columns) ? fittingColumns() : columns);
        const auto guess = qint32(std::floor((point.x() - left) / columnWidth));
        for (const qint32 column : { guess, guess - 1, guess + 1 }) {
            const qint32 index = layout.spanAt(cluster, column, t);
            if (index >= 0 && logicalBlockRect(layout.placement(index)).contains(point))
                return index;
        }
    }
    return -1;
}

bool DayGeometry::isInBand(int y) const
{
    return m_scale.axis && m_scale.axis->bandAt(y + m_scale.offset, m_scale.hourHeight) >= 0;
}

qsizetype DayGeometry::markerAt(const DayOverflow &overflow, QPoint visualPoint) const
{
    const QPoint point(visualX(visualPoint.x()), visualPoint.y());
    if (isInBand(point.y()))
        return -1;
    // Edges are rounded to whole pixels, so the times of the neighbouring rows are tried too.
    for (const int dy : { 0, -1, 1 }) {
        const qsizetype found = overflow.markerAt(m_scale.timeAt(point.y() + dy));
        if (found >= 0 && logicalMarkerRect(overflow.marker(found)).contains(point))
            return found;
    }
    return -1;
}

} // namespace Zentrav
