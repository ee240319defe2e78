// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "daylayout.h"

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace Zentrav {

// What a crowded day shows when the view has room for only `fittingColumns` columns of readable
// blocks. A cluster with no more columns than that is drawn whole. One with more draws its first
// fittingColumns - 1 columns and keeps the last place for "+N" markers: one over each stretch of
// time that the cluster's hidden blocks (those of the columns beyond) cover without a break,
// where N counts the hidden blocks of that stretch. Markers are disjoint and in time order.
//
// Computed once per layout and column count, in one pass over the members of the crowded
// clusters; the lookups that paint and hit testing make are O(log m) for m markers.
class DayOverflow
{
public:
    struct Marker
    {
        qint32 top;
        qint32 bottom;
        qint32 count; // hidden blocks in [top, bottom)
        qint32 cluster;
        // Positions in the layout's drawing order that hold the hidden blocks, with shown ones
        // between them.
        qint32 first;
        qint32 end;
    };

    DayOverflow() = default;
    // fittingColumns < 1 is read as 1: then a crowded cluster shows only its markers.
    static DayOverflow compute(const DayLayout &layout, qint32 fittingColumns);

    qint32 fittingColumns() const { return m_fitting; }
    bool isCrowded(qint32 clusterColumns) const { return isCrowded(clusterColumns, m_fitting); }
    // How many of a cluster's columns are drawn as blocks.
    qint32 shownColumns(qint32 clusterColumns) const
    {
        return shownColumns(clusterColumns, m_fitting);
    }
    static bool isCrowded(qint32 clusterColumns, qint32 fittingColumns)
    {
        return clusterColumns > std::max(1, fittingColumns);
    }
    static qint32 shownColumns(qint32 clusterColumns, qint32 fittingColumns)
    {
        return isCrowded(clusterColumns, fittingColumns) ? std::max(1, fittingColumns) - 1
                                                         : clusterColumns;
    }

    qsizetype size() const { return qsizetype(m_markers.size()); }
    const Marker &marker(qsizetype index) const { return m_markers[size_t(index)]; }
    // The first marker whose bottom lies after t; size() for none.
    qsizetype firstEndingAfter(qint32 t) const;
    // The marker drawn across time t, or -1.
    qsizetype markerAt(qint32 t) const;
    // The marker that stands for a hidden block, or -1 when the block is shown.
    qsizetype markerOf(const DayLayout &layout, qsizetype index) const;

    // Calls f(index) for each hidden block of a marker, in drawing order.
    template<typename F>
    void forEachHidden(const DayLayout &layout, qsizetype index, F &&f) const
    {
        const Marker &m = marker(index);
        const qint32 shown = shownColumns(layout.clusterColumns(m.cluster));
        const auto order = layout.order();
        for (qint32 k = m.first; k < m.end; ++k) {
            if (layout.columnAt(k) >= shown)
                f(order[size_t(k)]);
        }
    }

private:
    std::vector<Marker> m_markers;
    qint32 m_fitting = 1;
};

} // namespace Zentrav
