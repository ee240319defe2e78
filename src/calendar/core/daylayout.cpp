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

} // namespace

DayLayout DayLayout::compute(std::span<const Span> spans, qint32 minimumLength)
{
    DayLayout layout;
    const qsizetype n = qsizetype(spans.size());
    const qint32 minLength = std::clamp(minimumLength, qint32(0), DayLength);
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

    auto &order = layout.m_order;
    order.resize(size_t(n));
    for (qsizetype i = 0; i < n; ++i)
        order[size_t(i)] = qint32(i);
    const auto &p = layout.m_placements;
    std::sort(order.begin(), order.end(), [&p](qint32 a, qint32 b) {
        const Placement &pa = p[size_t(a)];
        const Placement &pb = p[size_t(b)];
        if (pa.top != pb.top)
            return pa.top < pb.top;
        if (pa.bottom != pb.bottom)
            return pa.bottom > pb.bottom;
        return a < b;
    });

    // Sweep in order of top. `active` holds the blocks still running, by bottom; `freeColumns`
    // the columns they have left behind in the current cluster. When nothing is running the
    // cluster is closed and its column count written back to its members.
    MinHeap<Active> active;
    MinHeap<qint32> freeColumns;
    qint32 clusterColumns = 0;
    qsizetype clusterBegin = 0;
    auto closeCluster = [&](qsizetype clusterEnd) {
        for (qsizetype k = clusterBegin; k < clusterEnd; ++k) {
            Placement &member = layout.m_placements[size_t(order[size_t(k)])];
            if (member.top != member.bottom)
                member.columns = clusterColumns;
        }
        clusterBegin = clusterEnd;
        clusterColumns = 0;
        freeColumns = {};
    };
    for (qsizetype k = 0; k < n; ++k) {
        Placement &current = layout.m_placements[size_t(order[size_t(k)])];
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
        active.push(Active { current.bottom, current.column });
    }
    closeCluster(n);

    layout.m_position.resize(size_t(n));
    for (qsizetype k = 0; k < n; ++k)
        layout.m_position[size_t(order[size_t(k)])] = qint32(k);

    layout.m_maxBottom.resize(size_t(n));
    layout.buildMaxBottom(0, n);
    return layout;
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
