// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "daylayout.h"
#include "dayoverflow.h"
#include "timescale.h"

#include <QRect>

namespace Zentrav {

// Where the parts of the day view sit in the viewport: the hour gutter on the left, the day
// area beside it, and the block of each laid-out appointment. Painting and hit testing both ask
// this one object, so a click lands on exactly what was drawn.
class DayGeometry
{
public:
    static constexpr int BlockGap = 2; // pixels between neighbouring columns
    static constexpr int RightMargin = 6; // room to start a drag or click beside the blocks
    // A block is never drawn shorter than one line of text and this much room around it.
    static constexpr int MinimumBlockPadding = 4;
    // A block is never drawn narrower than this (the calendar works it out from its font: a few
    // characters); a cluster with more columns than fit at it shows "+N" markers for the rest.
    static constexpr int DefaultMinimumBlockWidth = 24;

    // The narrowest block that shows a text this wide (about three characters and an ellipsis
    // of the view's font) beside its accent bar, with the block's padding on both sides.
    static int minimumBlockWidth(int textWidth);

    // The shortest time a block is laid out for: what one line of text needs at the hour
    // height. Painting, hit testing and the benchmarks all lay out with this.
    static qint32 minimumBlockLength(int hourHeight, int lineHeight)
    {
        return TimeScale { hourHeight, 0 }.duration(lineHeight + MinimumBlockPadding);
    }

    DayGeometry() = default;
    // In a right-to-left layout everything is mirrored: the gutter on the right, the first
    // column rightmost.
    DayGeometry(int viewportWidth, int gutterWidth, TimeScale scale,
                Qt::LayoutDirection direction = Qt::LeftToRight,
                int minimumBlockWidth = DefaultMinimumBlockWidth);

    // The same geometry with the day area narrowed to one column: `width` pixels from `left`,
    // laid out from the left like the rest (in a right-to-left layout it is mirrored).
    DayGeometry column(int left, int width) const;

    const TimeScale &scale() const { return m_scale; }
    int gutterWidth() const { return m_gutterWidth; }
    int viewportWidth() const { return m_viewportWidth; }
    bool isRightToLeft() const { return m_direction == Qt::RightToLeft; }
    QRect dayArea(int viewportHeight) const;
    // The hour gutter's rows [top, top + height).
    QRect gutterRect(int top, int height) const;
    // Where a rectangle or an x laid out from the left lands in this direction.
    QRect visual(const QRect &logical) const;
    int visualX(int logicalX) const;

    int minimumBlockWidth() const { return m_minimumBlockWidth; }
    // How many columns of at least the minimum width fit beside each other (at least one).
    qint32 fittingColumns() const;
    // The narrowest viewport in which `columns` such columns fit beside the gutter.
    static int viewportWidthFor(qint32 columns, int gutterWidth, int minimumBlockWidth);
    // True when a cluster has more columns than fit: it shows "+N" markers (see DayOverflow).
    bool isCrowded(qint32 columns) const
    {
        return DayOverflow::isCrowded(columns, fittingColumns());
    }
    // The area a cluster covers in viewport coordinates, its blocks and markers.
    QRect clusterRect(const DayLayout::ClusterRange &cluster) const;

    // The block of a placement in viewport coordinates, across the columns it spans and are
    // shown; empty when there is no room or its column is hidden in a crowded cluster.
    QRect blockRect(const DayLayout::Placement &placement) const;
    // Where a "+N" marker is drawn: the last place of its crowded cluster, over its time.
    QRect markerRect(const DayOverflow::Marker &marker) const;

    // Whether a row of the viewport is on a collapsed range's band, which is drawn over the
    // blocks: nothing under it is hit.
    bool isInBand(int y) const;

    // The index of the block drawn under the point, or -1. O(log n) in a cluster where no block
    // widens; see DayLayout::spanAt.
    qsizetype blockAt(const DayLayout &layout, QPoint point) const;
    // The marker drawn under the point, or -1; the overflow must be computed for
    // fittingColumns(). O(log m).
    qsizetype markerAt(const DayOverflow &overflow, QPoint point) const;

    // Calls block(index, rect) for every block and marker(index, rect) for every marker drawn
    // in the exposed part of the viewport, blocks in drawing order within each cluster. Only
    // the shown columns of a crowded cluster are walked, so the cost follows what is visible.
    template<typename Block, typename Marker>
    void forEachDrawn(const DayLayout &layout, const DayOverflow &overflow, const QRect &exposed,
                      Block &&block, Marker &&marker) const
    {
        const qint32 from = m_scale.timeAt(exposed.top() - 1);
        const qint32 to = m_scale.timeAt(exposed.bottom() + 1) + 1;
        auto drawn = [&](qint32 index) {
            const QRect rect = blockRect(layout.placement(index));
            if (!rect.isEmpty() && rect.intersects(exposed))
                block(index, rect);
        };
        for (qsizetype c = layout.firstClusterEndingAfter(from); c < layout.clusterCount(); ++c) {
            const DayLayout::ClusterRange cluster = layout.cluster(c);
            if (cluster.top >= to)
                break;
            if (!isCrowded(cluster.columns)) {
                layout.forEachIntersecting(from, to, cluster.first, cluster.end, drawn);
                continue;
            }
            // A block widens to the right only, so every shown one has a shown column.
            const qint32 shown = DayOverflow::shownColumns(cluster.columns, fittingColumns());
            for (qint32 column = 0; column < shown; ++column)
                layout.forEachInColumn(c, column, from, to, drawn);
        }
        for (qsizetype m = overflow.firstEndingAfter(from); m < overflow.size(); ++m) {
            if (overflow.marker(m).top >= to)
                break;
            const QRect rect = markerRect(overflow.marker(m));
            if (!rect.isEmpty() && rect.intersects(exposed))
                marker(m, rect);
        }
    }

    friend bool operator==(const DayGeometry &, const DayGeometry &) = default;

private:
    QRect logicalBlockRect(const DayLayout::Placement &placement) const;
    QRect logicalMarkerRect(const DayOverflow::Marker &marker) const;

    int m_viewportWidth = 0;
    int m_gutterWidth = 0;
    TimeScale m_scale;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    int m_minimumBlockWidth = DefaultMinimumBlockWidth;
    // The day area's logical edges: beside the gutter up to the viewport's edge, or a column.
    int m_areaLeft = 0;
    int m_areaRight = 0;
};

} // namespace Zentrav
