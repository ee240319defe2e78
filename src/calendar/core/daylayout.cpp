#include "daylayout.h"

#include <algorithm>
#include <functional>
#include <queue>

namespace {

struct Active
{
    qint32 bottom;
    qint32 column;
    bool operator>(const Active &other) const
    {
        return bottom != other.bottom ? bottom > other.bottom : column > other.column;
    }
};

template<typename T>
using MinHeap = std::priority_queue<T, std::vector<T>, std::greater<T>>;

// The drawing order as one integer: top first, then longer (later bottom) first.
quint64 orderKey(const DayLayout::Placement &p)
{
    return (quint64(quint32(p.top)) << 32) | quint32(DayLayout::DayLength - p.bottom);
}

struct Keyed
{
    quint64 key;
    qint32 index;
    bool operator<(const Keyed &other) const
    {
        return key != other.key ? key < other.key : index < other.index;
    }
};

// Sorts the indices [first, last) by drawing order, on packed keys: no indirection while
// sorting.
std::vector<qint32> sortedIndices(const std::vector<DayLayout::Placement> &placements, qint32 first,
                                  qint32 last)
{
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(last - first));
    for (qint32 i = first; i < last; ++i)
        keyed.push_back(Keyed { orderKey(placements[size_t(i)]), i });
    std::sort(keyed.begin(), keyed.end());
    std::vector<qint32> order;
    order.reserve(keyed.size());
    for (const Keyed &k : keyed)
        order.push_back(k.index);
    return order;
}

} // namespace

DayLayout DayLayout::placeAll(std::span<const Span> spans, qint32 minimumLength)
{
    DayLayout layout;
    const qsizetype n = qsizetype(spans.size());
    const qint32 minLength = std::clamp(minimumLength, qint32(0), DayLength);
    layout.m_minimumLength = minLength;
    layout.m_placements.resize(size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        const Span &s = spans[size_t(i)];
        qint32 top = std::clamp(s.start, qint32(0), DayLength);
        qint32 bottom = std::clamp(s.end, top, DayLength);
        if (bottom - top < minLength) {
            // Grow downwards; at the end of the day grow upwards instead, so it stays visible.
            bottom = std::min(DayLength, top + minLength);
            top = std::min(top, bottom - minLength);
        }
        layout.m_placements[size_t(i)] = Placement { top, bottom, 0, 1 };
    }
    return layout;
}

DayLayout DayLayout::compute(std::span<const Span> spans, qint32 minimumLength)
{
    DayLayout layout = placeAll(spans, minimumLength);
    layout.m_order = sortedIndices(layout.m_placements, 0, qint32(spans.size()));
    layout.sweep();
    return layout;
}

DayLayout DayLayout::extend(const DayLayout &previous, std::span<const Span> spans,
                            qint32 minimumLength)
{
    const qsizetype kept = previous.size();
    if (kept > qsizetype(spans.size()) || previous.m_minimumLength != minimumLength)
        return compute(spans, minimumLength);
    DayLayout layout = placeAll(spans, minimumLength);
    const std::vector<qint32> added
            = sortedIndices(layout.m_placements, qint32(kept), qint32(spans.size()));
    const auto &p = layout.m_placements;
    layout.m_order.resize(spans.size());
    std::merge(previous.m_order.begin(), previous.m_order.end(), added.begin(), added.end(),
               layout.m_order.begin(), [&p](qint32 a, qint32 b) {
                   return Keyed { orderKey(p[size_t(a)]), a } < Keyed { orderKey(p[size_t(b)]), b };
               });
    layout.sweep();
    return layout;
}

void DayLayout::sweep()
{
    const qsizetype n = size();
    const auto &order = m_order;
    // Sweep in drawing order. `active` holds the blocks still running, by bottom; `freeColumns`
    // the columns they have left behind in the current cluster. When nothing is running the
    // cluster is closed and its column count written back to its members.
    MinHeap<Active> active;
    MinHeap<qint32> freeColumns;
    qint32 clusterColumns = 0;
    qint32 clusterBottom = 0;
    qsizetype clusterBegin = 0;
    qint32 columnsSoFar = 0;
    std::vector<qint32> clusterOf(size_t(n), -1);
    auto closeCluster = [&](qsizetype clusterEnd) {
        qint32 top = -1;
        qsizetype first = -1;
        qsizetype last = -1;
        for (qsizetype k = clusterBegin; k < clusterEnd; ++k) {
            const qint32 index = order[size_t(k)];
            Placement &member = m_placements[size_t(index)];
            if (member.top == member.bottom)
                continue;
            member.columns = clusterColumns;
            clusterOf[size_t(index)] = qint32(m_clusters.size());
            if (top < 0) {
                top = member.top;
                first = k;
            }
            last = k;
        }
        if (top >= 0) {
            m_clusters.push_back(Cluster { top, clusterBottom, clusterColumns, columnsSoFar,
                                           qint32(first), qint32(last + 1) });
            columnsSoFar += clusterColumns + 1;
        }
        clusterBegin = clusterEnd;
        clusterColumns = 0;
        clusterBottom = 0;
        freeColumns = {};
    };
    for (qsizetype k = 0; k < n; ++k) {
        Placement &current = m_placements[size_t(order[size_t(k)])];
        // Without a minimum length a zero-length block runs at no time and meets no other
        // block, so it keeps a column of its own instead of widening the cluster around it.
        if (current.top == current.bottom)
            continue;
        while (!active.empty() && active.top().bottom <= current.top) {
            freeColumns.push(active.top().column);
            active.pop();
        }
        if (active.empty() && k > clusterBegin)
            closeCluster(k);
        if (freeColumns.empty()) {
            current.column = clusterColumns++;
        } else {
            current.column = freeColumns.top();
            freeColumns.pop();
        }
        clusterBottom = std::max(clusterBottom, current.bottom);
        active.push(Active { current.bottom, current.column });
    }
    closeCluster(n);

    // Each cluster's spans by column, in drawing order (so by top): a counting sort.
    m_columnStart.assign(size_t(columnsSoFar), 0);
    for (qsizetype i = 0; i < n; ++i) {
        if (clusterOf[size_t(i)] >= 0) {
            const Cluster &c = m_clusters[size_t(clusterOf[size_t(i)])];
            ++m_columnStart[size_t(c.firstColumn + m_placements[size_t(i)].column + 1)];
        }
    }
    qint32 running = 0;
    for (const Cluster &c : m_clusters) {
        for (qint32 j = 0; j <= c.columns; ++j) {
            running += m_columnStart[size_t(c.firstColumn + j)];
            m_columnStart[size_t(c.firstColumn + j)] = running;
        }
    }
    m_byColumn.resize(size_t(running));
    std::vector<qint32> fill(m_columnStart);
    for (qsizetype k = 0; k < n; ++k) {
        const qint32 index = order[size_t(k)];
        if (clusterOf[size_t(index)] < 0)
            continue;
        const Cluster &c = m_clusters[size_t(clusterOf[size_t(index)])];
        m_byColumn[size_t(fill[size_t(c.firstColumn + m_placements[size_t(index)].column)]++)]
                = index;
    }

    m_position.resize(size_t(n));
    for (qsizetype k = 0; k < n; ++k)
        m_position[size_t(order[size_t(k)])] = qint32(k);

    m_maxBottom.resize(size_t(n));
    buildMaxBottom(0, n);
}

DayLayout::ClusterRange DayLayout::cluster(qsizetype index) const
{
    const Cluster &c = m_clusters[size_t(index)];
    return ClusterRange { c.top, c.bottom, c.columns, c.first, c.end };
}

qsizetype DayLayout::firstClusterEndingAfter(qint32 t) const
{
    // Disjoint and in time order, so their bottoms ascend too.
    return qsizetype(std::partition_point(m_clusters.begin(), m_clusters.end(),
                                          [t](const Cluster &c) { return c.bottom <= t; })
                     - m_clusters.begin());
}

qsizetype DayLayout::clusterAt(qint32 t) const
{
    const auto it = std::partition_point(m_clusters.begin(), m_clusters.end(),
                                         [t](const Cluster &c) { return c.top <= t; });
    if (it == m_clusters.begin())
        return -1;
    const auto found = std::prev(it);
    return found->bottom > t ? qsizetype(found - m_clusters.begin()) : -1;
}

qint32 DayLayout::spanAt(qsizetype cluster, qint32 column, qint32 t) const
{
    const Cluster &c = m_clusters[size_t(cluster)];
    if (column < 0 || column >= c.columns)
        return -1;
    const auto begin = m_byColumn.begin() + m_columnStart[size_t(c.firstColumn + column)];
    const auto end = m_byColumn.begin() + m_columnStart[size_t(c.firstColumn + column + 1)];
    const auto it = std::partition_point(
            begin, end, [this, t](qint32 i) { return m_placements[size_t(i)].top <= t; });
    if (it == begin)
        return -1;
    const qint32 index = *std::prev(it);
    return m_placements[size_t(index)].bottom > t ? index : -1;
}

void DayLayout::buildMaxBottom(qsizetype lo, qsizetype hi)
{
    // Iterative over an explicit stack would save little: the depth is log2(n).
    if (lo >= hi)
        return;
    const qsizetype mid = lo + (hi - lo) / 2;
    buildMaxBottom(lo, mid);
    buildMaxBottom(mid + 1, hi);
    qint32 best = m_placements[size_t(m_order[size_t(mid)])].bottom;
    if (lo < mid)
        best = std::max(best, m_maxBottom[size_t(lo + (mid - lo) / 2)]);
    if (mid + 1 < hi)
        best = std::max(best, m_maxBottom[size_t(mid + 1 + (hi - mid - 1) / 2)]);
    m_maxBottom[size_t(mid)] = best;
}

qsizetype DayLayout::firstTopAtOrAfter(qint32 t) const
{
    const auto it = std::partition_point(m_order.begin(), m_order.end(), [this, t](qint32 i) {
        return m_placements[size_t(i)].top < t;
    });
    return qsizetype(it - m_order.begin());
}
