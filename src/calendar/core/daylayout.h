// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/datetime.h>

#include <QtGlobal>

#include <algorithm>
#include <span>
#include <vector>

namespace Zentrav {

// Places the timed appointments of one day side by side: appointments that overlap, directly or
// through a chain of others, form a cluster; each takes the first column that is free at its
// start, and every member of a cluster shares the cluster's column count. Appointments that only
// touch (one ends when the next starts) do not overlap. A block then widens across the following
// columns as far as they hold nothing it overlaps, so a short one beside a long one does not
// leave free columns blank.
//
// Every appointment is laid out at least `minimumLength` long, the time that one line of text
// needs at the current hour height, so that blocks which look overlapping are laid out as
// overlapping. One sort and one sweep: O(n log n) time, also when all overlap, and O(n) memory
// with O(log n) more for each block that widens. The blocks are kept in drawing order, so that
// the sweep, painting and the searches read them front to back; a lookup by input index goes
// through one more array.
class DayLayout
{
public:
    static constexpr qint32 DayLength = qint32(DateTime::MSecsPerDay);

    // A span of the day in milliseconds from midnight, 0 <= start <= end <= DayLength. An end
    // before the start is read as a zero-length span.
    struct Span
    {
        qint32 start;
        qint32 end;
    };

    // Where a span is drawn: its time range after the minimum length (kept inside the day), its
    // column, the column count of its cluster, and how many columns from its own on it is drawn
    // across. Drawn blocks never share a column at the same time.
    struct Placement
    {
        qint32 top;
        qint32 bottom;
        qint32 column;
        qint32 columns;
        qint32 columnSpan = 1; // 1 <= columnSpan <= columns - column
    };

    DayLayout() = default;
    static DayLayout compute(std::span<const Span> spans, qint32 minimumLength);
    // Lays out more spans after the ones laid out, at the same minimum length: the result is
    // compute() of all of them, but only the new ones are sorted and then merged in place, and
    // the sweep starts again only before the first of them. From there it is linear: an addition
    // can move the columns of many later blocks (about a fifth of them on a crowded day).
    void append(std::span<const Span> added);
    qint32 minimumLength() const { return m_minimumLength; }

    qsizetype size() const { return qsizetype(m_blocks.size()); }
    // O(1), or O(log w) when w blocks are drawn across more than their own column.
    Placement placement(qsizetype index) const
    {
        const Block &b = blockOf(index);
        return Placement { b.top, b.bottom, b.column, b.columns,
                           m_widths.empty() ? 1 : columnSpanOf(index) };
    }

    // Parts of a placement, without the width's lookup.
    qint32 top(qsizetype index) const { return blockOf(index).top; }
    qint32 bottom(qsizetype index) const { return blockOf(index).bottom; }
    qint32 column(qsizetype index) const { return blockOf(index).column; }
    // The same parts by position in the drawing order, for passes that go through it.
    qint32 topAt(qsizetype position) const { return m_blocks[size_t(position)].top; }
    qint32 bottomAt(qsizetype position) const { return m_blocks[size_t(position)].bottom; }
    qint32 columnAt(qsizetype position) const { return m_blocks[size_t(position)].column; }

    // Indices of the spans in drawing order: by top, longer first, then by input order.
    std::span<const qint32> order() const { return m_order; }
    // Where a span stands in that order: order()[positionOf(i)] == i.
    qsizetype positionOf(qsizetype index) const { return m_position[size_t(index)]; }

    // Calls f(index) for every span whose drawn range meets [from, to), in drawing order.
    // O(log n + m / 4096 + 64 k) for k results among the m spans that begin before `to`.
    template<typename F>
    void forEachIntersecting(qint32 from, qint32 to, F &&f) const
    {
        visit(0, firstTopAtOrAfter(to), from, f);
    }
    // The same, among the positions [first, end) of the drawing order only.
    template<typename F>
    void forEachIntersecting(qint32 from, qint32 to, qsizetype first, qsizetype end, F &&f) const
    {
        visit(first, std::min(end, firstTopAtOrAfter(to)), from, f);
    }

    // Calls f(index) for every span drawn across the time t (top <= t < bottom).
    template<typename F>
    void forEachAt(qint32 t, F &&f) const
    {
        forEachIntersecting(t, t + 1, f);
    }

    // A cluster's time range, column count and its members' positions [first, end) in the
    // drawing order (a cluster's members stand together there).
    struct ClusterRange
    {
        qint32 top;
        qint32 bottom;
        qint32 columns;
        qsizetype first;
        qsizetype end;
    };
    // Clusters are disjoint in time and in time order.
    qsizetype clusterCount() const { return qsizetype(m_clusters.size()); }
    ClusterRange cluster(qsizetype index) const;
    qsizetype firstClusterEndingAfter(qint32 t) const;
    // The one drawn across time t, or -1; O(log n).
    qsizetype clusterAt(qint32 t) const;
    qint32 clusterColumns(qsizetype cluster) const { return m_clusters[size_t(cluster)].columns; }
    // The span of the cluster drawn across time t in the column, its own or one it widens into,
    // or -1. Drawn blocks never share a column at the same time, so there is at most one.
    // O(log n) when a block of the column is there, otherwise O(log n) for each of the
    // log2(columns) + 1 nodes of a tree over the columns, in a cluster with widened blocks.
    qint32 spanAt(qsizetype cluster, qint32 column, qint32 t) const;
    // Calls f(index) for every span of the cluster in its own column whose range meets
    // [from, to), by top. A column's blocks follow each other, so this is O(log n + k).
    template<typename F>
    void forEachInColumn(qsizetype cluster, qint32 column, qint32 from, qint32 to, F &&f) const
    {
        const Cluster &c = m_clusters[size_t(cluster)];
        if (column < 0 || column >= c.columns)
            return;
        const auto begin = m_byColumn.begin() + m_columnStart[size_t(c.firstColumn + column)];
        const auto end = m_byColumn.begin() + m_columnStart[size_t(c.firstColumn + column + 1)];
        // Their bottoms ascend with their tops.
        auto it = std::partition_point(begin, end, [this, from](qint32 position) {
            return m_blocks[size_t(position)].bottom <= from;
        });
        for (; it != end && m_blocks[size_t(*it)].top < to; ++it)
            f(m_order[size_t(*it)]);
    }

private:
    struct Cluster
    {
        qint32 top;
        qint32 bottom;
        qint32 columns;
        qint32 firstColumn; // where its columns start in m_columnStart
        qint32 first; // its members' positions in the drawing order
        qint32 end;
        qint32 firstCover; // its widened blocks' covers in m_covers
        qint32 endCover;
    };

    // What the sweep works on: a placement without its width, kept to 16 bytes. Few blocks
    // widen, so their widths are kept apart.
    struct Block
    {
        qint32 top;
        qint32 bottom;
        qint32 column;
        qint32 columns;
    };
    struct Width
    {
        qint32 index;
        qint32 columnSpan; // > 1
    };

    // A widened block under one node of the binary tree over its cluster's columns (node 1 is
    // the root, the leaves of c columns are nodes bit_ceil(c) + j): the nodes a block is listed
    // under together cover the columns it widens into, and blocks under one node never meet in
    // time, so they stand by top. Sorted by key, node << 27 | top.
    struct Cover
    {
        quint64 key;
        qint32 position;
    };

    const Block &blockOf(qsizetype index) const
    {
        return m_blocks[size_t(m_position[size_t(index)])];
    }
    // Places the blocks from the position `changedFrom` on; those before it are placed as the
    // last sweep placed them (0 when there was none). Its phases, in order, share one Sweep.
    void sweep(qsizetype changedFrom);
    struct Sweep;
    // The state the last sweep had before `changedFrom`; returns where to place from.
    qsizetype resume(qsizetype changedFrom, Sweep &s);
    void listEndsByBottom(qsizetype changedFrom, Sweep &s) const;
    // Columns, clusters and the widths known by the end of the sweep.
    void place(qsizetype changedFrom, Sweep &s);
    void listColumns(const Sweep &s);
    void listPositionsAndWidths(qsizetype changedFrom);
    void indexBottoms(qsizetype changedFrom);
    void listCovers();
    qint32 columnSpanOf(qsizetype index) const;
    qsizetype firstTopAtOrAfter(qint32 t) const;

    // The latest bottom of each run of RunLength positions, and of each RunLength runs, let a
    // search skip whole stretches of the drawing order that end before `from`: O(n / 4096) steps
    // and a scan of 64 positions for each run that holds a result.
    static constexpr qsizetype RunLength = 64;
    template<typename F>
    void visit(qsizetype first, qsizetype end, qint32 from, F &f) const
    {
        constexpr qsizetype group = RunLength * RunLength;
        for (qsizetype k = first; k < end;) {
            if (m_groupBottom[size_t(k / group)] <= from) {
                k = (k / group + 1) * group;
                continue;
            }
            const qsizetype runEnd = (k / RunLength + 1) * RunLength;
            if (m_runBottom[size_t(k / RunLength)] <= from) {
                k = runEnd;
                continue;
            }
            for (const qsizetype stop = std::min(end, runEnd); k < stop; ++k) {
                if (m_blocks[size_t(k)].bottom > from)
                    f(m_order[size_t(k)]);
            }
        }
    }

    std::vector<Block> m_blocks; // by position in the drawing order
    std::vector<Width> m_widths; // by index
    std::vector<qint32> m_order;
    std::vector<qint32> m_position;
    std::vector<qint32> m_runBottom;
    std::vector<qint32> m_groupBottom;
    std::vector<Cluster> m_clusters;
    // For cluster c, column j: the positions of its spans, by top, are m_byColumn[m_columnStart[
    // f + j] .. m_columnStart[f + j + 1]) with f = c.firstColumn.
    std::vector<qint32> m_columnStart;
    std::vector<qint32> m_byColumn;
    std::vector<Cover> m_covers;
    qint32 m_minimumLength = 0;
};

} // namespace Zentrav
