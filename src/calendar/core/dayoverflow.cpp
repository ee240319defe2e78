// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "dayoverflow.h"

namespace Zentrav {

DayOverflow DayOverflow::compute(const DayLayout &layout, qint32 fittingColumns)
{
    DayOverflow overflow;
    overflow.m_fitting = std::max(1, fittingColumns);
    for (qsizetype c = 0; c < layout.clusterCount(); ++c) {
        const DayLayout::ClusterRange cluster = layout.cluster(c);
        if (!overflow.isCrowded(cluster.columns))
            continue;
        const qint32 shown = overflow.shownColumns(cluster.columns);
        // The drawing order goes by top, so the hidden blocks' union comes in one pass: a block
        // that starts after the stretch so far has ended begins the next one.
        Marker current { 0, -1, 0, qint32(c), 0, 0 };
        for (qsizetype k = cluster.first; k < cluster.end; ++k) {
            if (layout.columnAt(k) < shown)
                continue;
            const qint32 top = layout.topAt(k);
            const qint32 bottom = layout.bottomAt(k);
            if (top == bottom)
                continue; // runs at no time: not part of the cluster
            if (current.count > 0 && top >= current.bottom) {
                overflow.m_markers.push_back(current);
                current.count = 0;
            }
            if (current.count == 0) {
                current.top = top;
                current.bottom = bottom;
                current.first = qint32(k);
            }
            current.bottom = std::max(current.bottom, bottom);
            current.end = qint32(k) + 1;
            ++current.count;
        }
        if (current.count > 0)
            overflow.m_markers.push_back(current);
    }
    return overflow;
}

qsizetype DayOverflow::firstEndingAfter(qint32 t) const
{
    // Disjoint and in time order, so their bottoms ascend too.
    return qsizetype(std::partition_point(m_markers.begin(), m_markers.end(),
                                          [t](const Marker &m) { return m.bottom <= t; })
                     - m_markers.begin());
}

qsizetype DayOverflow::markerAt(qint32 t) const
{
    const qsizetype found = firstEndingAfter(t);
    return found < size() && m_markers[size_t(found)].top <= t ? found : -1;
}

qsizetype DayOverflow::markerOf(const DayLayout &layout, qsizetype index) const
{
    if (index < 0 || index >= layout.size())
        return -1;
    const qsizetype found = markerAt(layout.top(index));
    if (found < 0)
        return -1;
    const Marker &m = marker(found);
    if (layout.column(index) < shownColumns(layout.clusterColumns(m.cluster)))
        return -1;
    // Its top lies in the marker's stretch; it is one of its blocks unless it runs at no time.
    return layout.top(index) < layout.bottom(index) ? found : -1;
}

} // namespace Zentrav
