#include "daygeometry.h"

#include <cmath>

DayGeometry::DayGeometry(int viewportWidth, int gutterWidth, TimeScale scale)
    : m_viewportWidth(viewportWidth)
    , m_gutterWidth(gutterWidth)
    , m_scale(scale)
{ }

QRect DayGeometry::dayArea(int viewportHeight) const
{
    return QRect(m_gutterWidth, 0, std::max(0, m_viewportWidth - m_gutterWidth), viewportHeight);
}

QRect DayGeometry::blockRect(const DayLayout::Placement &placement) const
{
    const int left = m_gutterWidth + BlockGap;
    const int right = m_viewportWidth - RightMargin;
    const int columns = std::max(1, int(placement.columns));
    if (right <= left)
        return QRect();
    // Column edges are computed from the whole width so that the columns tile it exactly.
    const double columnWidth = double(right - left) / columns;
    const int x0 = left + int(std::lround(columnWidth * placement.column));
    const int x1 = left + int(std::lround(columnWidth * (placement.column + 1))) - BlockGap;
    const int y0 = int(std::lround(m_scale.y(placement.top)));
    const int y1 = int(std::lround(m_scale.y(placement.bottom))) - 1;
    return QRect(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

qsizetype DayGeometry::blockAt(const DayLayout &layout, QPoint point) const
{
    if (point.x() < m_gutterWidth || point.x() >= m_viewportWidth)
        return -1;
    qsizetype hit = -1;
    // A pixel either side, because block edges are rounded to whole pixels.
    const qint32 from = m_scale.timeAt(point.y() - 1);
    const qint32 to = m_scale.timeAt(point.y() + 2);
    layout.forEachIntersecting(from, to, [&](qint32 index) {
        if (blockRect(layout.placement(index)).contains(point))
            hit = index;
    });
    return hit;
}
