// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "daylayout.h"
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
                Qt::LayoutDirection direction = Qt::LeftToRight);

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

    // True when a cluster has more columns than the width can show (blocks under a pixel).
    bool isCrowded(qint32 columns) const;
    // The area a cluster covers in viewport coordinates.
    QRect clusterRect(const DayLayout::ClusterRange &cluster) const;

    // The block of a placement in viewport coordinates, across the columns it spans; empty when
    // there is no room, as in a crowded cluster.
    QRect blockRect(const DayLayout::Placement &placement) const;

    // The index of the block drawn under the point, or -1. O(log n) in a cluster where no block
    // widens; see DayLayout::spanAt.
    qsizetype blockAt(const DayLayout &layout, QPoint point) const;

    friend bool operator==(const DayGeometry &, const DayGeometry &) = default;

private:
    QRect logicalBlockRect(const DayLayout::Placement &placement) const;

    int m_viewportWidth = 0;
    int m_gutterWidth = 0;
    TimeScale m_scale;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
};

} // namespace Zentrav
