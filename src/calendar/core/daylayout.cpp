// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "daylayout.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace Zentrav {

namespace {

// The drawing order as one integer: top first, then longer (later bottom) first. Both fit in
// 27 bits, so the key is 54 bits wide.
constexpr int timeBits = 27;
static_assert(DayLayout::DayLength < (1 << timeBits));

template<typename P>
quint64 orderKey(const P &p)
{
    return (quint64(quint32(p.top)) << timeBits) | quint32(DayLayout::DayLength - p.bottom);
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

// A stable LSD radix sort on the low `bits` bits of key(x), 11 bits a pass: linear in n, and
// kind to the cache where a comparison sort of many elements is not. The counts of every pass
// come from one read of the keys, as they do not depend on the order. Small inputs are sorted
// by comparison, which wins there.
template<typename T, typename Key>
void radixSort(std::vector<T> &v, int bits, Key key)
{
    if (v.size() < 1024) {
        std::stable_sort(v.begin(), v.end(),
                         [&](const T &a, const T &b) { return key(a) < key(b); });
        return;
    }
    constexpr int digit = 11;
    constexpr size_t buckets = size_t(1) << digit;
    constexpr size_t mask = buckets - 1;
    const int passes = (bits + digit - 1) / digit;
    // Indices are 32 bits wide, so are the counts.
    std::vector<quint32> counts(size_t(passes) * buckets);
    for (const T &x : v) {
        const quint64 k = key(x);
        for (int pass = 0; pass < passes; ++pass)
            ++counts[size_t(pass) * buckets + ((k >> (pass * digit)) & mask)];
    }
    std::vector<T> scratch(v.size());
    for (int pass = 0; pass < passes; ++pass) {
        const int shift = pass * digit;
        quint32 *count = counts.data() + size_t(pass) * buckets;
        if (count[(key(v.front()) >> shift) & mask] == v.size())
            continue; // every key has the same digit here: nothing would move
        quint32 sum = 0;
        for (size_t c = 0; c < buckets; ++c)
            sum += std::exchange(count[c], sum);
        for (const T &x : v)
            scratch[count[(key(x) >> shift) & mask]++] = x;
        v.swap(scratch);
    }
}

// Sorts by a key below 2^bits: a counting sort on its high 13 bits, then by comparison inside
// each bucket that is not in order yet. Appointments begin and end on whole minutes, mostly, and
// then each bucket holds one key: two passes where a radix sort would need three. Equal keys come
// out in no particular order.
template<typename T, typename Key>
void bucketSort(std::vector<T> &v, int bits, Key key)
{
    auto byKey = [&key](const T &a, const T &b) {
        return key(a) < key(b);
    };
    if (v.size() < 1024) {
        std::sort(v.begin(), v.end(), byKey);
        return;
    }
    const int shift = std::max(0, bits - 13);
    std::vector<quint32> start((size_t(1) << (bits - shift)) + 1);
    for (const T &x : v)
        ++start[size_t(key(x) >> shift) + 1];
    for (size_t b = 1; b < start.size(); ++b)
        start[b] += start[b - 1];
    std::vector<quint32> next(start.begin(), start.end() - 1);
    std::vector<T> sorted(v.size());
    for (const T &x : v)
        sorted[next[size_t(key(x) >> shift)]++] = x;
    for (size_t b = 0; b + 1 < start.size(); ++b) {
        const auto first = sorted.begin() + start[b];
        const auto last = sorted.begin() + start[b + 1];
        if (last - first > 1 && !std::is_sorted(first, last, byKey))
            std::sort(first, last, byKey);
    }
    v.swap(sorted);
}

// Where a span is laid out: its range after the minimum length, kept inside the day.
struct Extent
{
    qint32 top;
    qint32 bottom;
};

Extent extentOf(const DayLayout::Span &s, qint32 minLength)
{
    const qint32 top = std::clamp(s.start, qint32(0), DayLayout::DayLength);
    const qint32 bottom = std::clamp(s.end, top, DayLayout::DayLength);
    if (bottom - top >= minLength)
        return Extent { top, bottom };
    // Grow downwards; at the end of the day grow upwards instead, so it stays visible.
    const qint32 grown = std::min(DayLayout::DayLength, top + minLength);
    return Extent { std::min(top, grown - minLength), grown };
}

// The key holds the whole extent, so a sorted list needs no look-up of its spans.
Extent extentOf(quint64 key)
{
    constexpr quint64 low = (quint64(1) << timeBits) - 1;
    return Extent { qint32(key >> timeBits), DayLayout::DayLength - qint32(key & low) };
}

// The spans laid out and sorted by drawing order, numbered from `firstIndex`; ties keep the
// input order.
std::vector<Keyed> sortedExtents(std::span<const DayLayout::Span> spans, qint32 firstIndex,
                                 qint32 minLength)
{
    std::vector<Keyed> keyed;
    keyed.reserve(spans.size());
    for (size_t i = 0; i < spans.size(); ++i)
        keyed.push_back(Keyed { orderKey(extentOf(spans[i], minLength)), firstIndex + qint32(i) });
    radixSort(keyed, 2 * timeBits, [](const Keyed &k) { return k.key; });
    return keyed;
}

// The free columns of a cluster as a two-level bit set: the lowest one is found in a few word
// scans, where a heap would sift through thousands of running blocks.
class FreeColumns
{
public:
    // Also tells whether the column after it is free.
    bool insert(qint32 column)
    {
        const size_t word = size_t(column) >> 6;
        if (word >= m_words.size()) [[unlikely]]
            grow(word + 1);
        const quint64 bits = m_words[word] |= quint64(1) << (column & 63);
        m_summary[word >> 6] |= quint64(1) << (word & 63);
        m_lowestSummary = std::min(m_lowestSummary, word >> 6);
        ++m_count;
        if ((column & 63) != 63) [[likely]]
            return bits >> ((column & 63) + 1) & 1;
        return word + 1 < m_words.size() && (m_words[word + 1] & 1);
    }

    // The lowest free column, taken out of the set; -1 when there is none. A cluster opens a
    // new column each time none is free, so that answer comes without a scan.
    qint32 takeLowest()
    {
        if (m_count == 0)
            return -1;
        --m_count;
        for (size_t s = m_lowestSummary;; ++s) {
            if (!m_summary[s])
                continue;
            m_lowestSummary = s;
            const size_t word = s * 64 + size_t(std::countr_zero(m_summary[s]));
            const int bit = std::countr_zero(m_words[word]);
            m_words[word] &= m_words[word] - 1;
            if (!m_words[word])
                m_summary[s] &= ~(quint64(1) << (word & 63));
            return qint32(word * 64 + size_t(bit));
        }
    }

    void clear()
    {
        std::fill(m_words.begin(), m_words.end(), 0);
        std::fill(m_summary.begin(), m_summary.end(), 0);
        m_count = 0;
    }

private:
    void grow(size_t words)
    {
        m_words.resize(words);
        m_summary.resize((words + 63) / 64);
    }

    std::vector<quint64> m_words;
    std::vector<quint64> m_summary;
    size_t m_lowestSummary = 0; // no summary word before it has a bit
    size_t m_count = 0;
};

// The bottom of the last block placed in each column, with the latest of each 64 of those, of
// each 64 of these and so on. A column's bottoms only rise (its blocks follow each other), so
// raising one is a store per level, and the first column from a given one whose bottom is later
// than a time is found in O(64 log_64 n).
class LastBottoms
{
public:
    static constexpr size_t None = size_t(-1);

    void raise(size_t column, qint32 bottom)
    {
        if (column >= m_bottoms.size()) [[unlikely]]
            grow(column + 1);
        m_bottoms[column] = bottom;
        for (std::vector<qint32> &level : m_upper) {
            column >>= 6;
            level[column] = std::max(level[column], bottom);
        }
    }

    bool laterThan(size_t column, qint32 t) const
    {
        return column < m_bottoms.size() && m_bottoms[column] > t;
    }

    // The first column from `from` on whose last bottom is later than t, or None.
    size_t firstLaterThan(size_t from, qint32 t) const
    {
        // Up: the rest of each group, then the groups after it one level higher.
        size_t level = 0;
        size_t i = from;
        for (;;) {
            const std::vector<qint32> &values = this->level(level);
            const size_t groupEnd = std::min(values.size(), (i | 63) + 1);
            while (i < groupEnd && values[i] <= t)
                ++i;
            if (i < groupEnd)
                break;
            if (groupEnd == values.size())
                return None;
            i = groupEnd >> 6;
            ++level;
        }
        // Down: the group of a hit holds one.
        while (level > 0) {
            const std::vector<qint32> &values = this->level(--level);
            i <<= 6;
            while (values[i] <= t)
                ++i;
        }
        return i;
    }

private:
    const std::vector<qint32> &level(size_t l) const { return l == 0 ? m_bottoms : m_upper[l - 1]; }

    void grow(size_t columns)
    {
        size_t size = std::bit_ceil(columns);
        m_bottoms.resize(size, -1); // earlier than any time
        for (size_t l = 0; size > 64; ++l) {
            size = (size + 63) >> 6;
            if (l < m_upper.size()) {
                m_upper[l].resize(size, -1); // above new columns only
                continue;
            }
            // A new level: the latest of what it covers.
            const std::vector<qint32> &below = level(l);
            std::vector<qint32> above(size, -1);
            for (size_t i = 0; i < below.size(); ++i)
                above[i >> 6] = std::max(above[i >> 6], below[i]);
            m_upper.push_back(std::move(above));
        }
    }

    std::vector<qint32> m_bottoms; // by column
    std::vector<std::vector<qint32>> m_upper; // each the latest of each 64 of the one below
};

} // namespace

DayLayout DayLayout::compute(std::span<const Span> spans, qint32 minimumLength)
{
    DayLayout layout;
    layout.m_minimumLength = std::clamp(minimumLength, qint32(0), DayLength);
    const std::vector<Keyed> sorted = sortedExtents(spans, 0, layout.m_minimumLength);
    layout.m_blocks.reserve(sorted.size());
    layout.m_order.reserve(sorted.size());
    for (const Keyed &k : sorted) {
        const Extent e = extentOf(k.key);
        layout.m_blocks.push_back(Block { e.top, e.bottom, 0, 1 });
        layout.m_order.push_back(k.index);
    }
    layout.sweep(0);
    return layout;
}

void DayLayout::append(std::span<const Span> added)
{
    if (added.empty())
        return;
    const size_t kept = m_blocks.size();
    const std::vector<Keyed> sorted = sortedExtents(added, qint32(kept), m_minimumLength);
    // Merged from the back, so that nothing is overwritten before it has moved. An added span
    // comes after a kept one of the same key: its index is higher.
    m_blocks.resize(kept + sorted.size());
    m_order.resize(kept + sorted.size());
    size_t from = kept;
    size_t to = m_blocks.size(); // ends at the first position that changed
    for (size_t a = sorted.size(); a > 0;) {
        --to;
        if (from > 0 && orderKey(m_blocks[from - 1]) > sorted[a - 1].key) {
            --from;
            m_blocks[to] = m_blocks[from];
            m_order[to] = m_order[from];
        } else {
            --a;
            const Extent e = extentOf(sorted[a].key);
            m_blocks[to] = Block { e.top, e.bottom, 0, 1 };
            m_order[to] = sorted[a].index;
        }
    }
    sweep(qsizetype(to));
}

// What the sweep carries from one phase to the next. `ends` lists the blocks by bottom, so the
// ones that have ended by a block's top are the next few of it; `freeColumns` holds the columns
// they left behind in the current cluster. When nothing is running the cluster is closed; its
// members learn its column count in the pass that lists its columns.
struct DayLayout::Sweep
{
    struct End
    {
        qint32 bottom;
        qint32 position;
    };
    std::vector<End> ends;
    qsizetype stillRunning = 0;
    FreeColumns freeColumns;
    qint32 clusterColumns = 0;
    qint32 clusterBottom = 0;
    // The current cluster's first and last member and its top; -1 before its first.
    qint32 clusterFirst = -1;
    qint32 clusterLast = -1;
    qint32 clusterTop = 0;
    qint32 columnsSoFar = 0;
    LastBottoms lastBottoms;
    // Blocks whose width reaches the last column of their cluster, known once it is closed.
    std::vector<qint32> toTheLastColumn;
    // Where the clusters laid out as before end, and their column lists with them.
    size_t keptClusters = 0;
    qint32 keptByColumn = 0;
};

void DayLayout::sweep(qsizetype changedFrom)
{
    m_covers.clear();
    Sweep s;
    changedFrom = resume(changedFrom, s);
    listEndsByBottom(changedFrom, s);
    place(changedFrom, s);
    listColumns(s);
    listPositionsAndWidths(changedFrom);
    indexBottoms(changedFrom);
}

// The blocks before `changedFrom` are placed as the last sweep placed them, so the sweep goes
// on from the state it had there, rebuilt from the last cluster that began before it: in each of
// that cluster's columns the last block placed there, found in the column's list. A column is
// free when that block had ended by the top of the last block placed (the ends up to that top
// were taken then), else the block is still running; the widths of the blocks that had ended
// are settled, except that of a block that reaches the cluster's last column, which follows the
// cluster's new column count. Without such a cluster the sweep starts from the first block.
qsizetype DayLayout::resume(qsizetype changedFrom, Sweep &s)
{
    const auto resumed = std::partition_point(
            m_clusters.begin(), m_clusters.end(),
            [changedFrom](const Cluster &c) { return c.first < changedFrom; });
    if (changedFrom == 0 || resumed == m_clusters.begin()) {
        m_widths.clear();
        m_clusters.clear();
        return 0;
    }
    const Cluster c = *std::prev(resumed);
    s.keptClusters = size_t(std::prev(resumed) - m_clusters.begin());
    s.keptByColumn = m_columnStart[size_t(c.firstColumn)];
    s.columnsSoFar = c.firstColumn;
    qsizetype last = changedFrom - 1;
    while (m_blocks[size_t(last)].top == m_blocks[size_t(last)].bottom)
        --last; // stops at the cluster's first member at the latest
    s.clusterFirst = c.first;
    s.clusterLast = qint32(last);
    s.clusterTop = c.top;
    const qint32 placedTop = m_blocks[size_t(last)].top;
    auto hadEnded = [&](qint32 position) {
        return m_blocks[size_t(position)].bottom <= placedTop;
    };
    // Columns open in order, so a column without a block before the change has no later column
    // with one either.
    for (qint32 j = 0; j < c.columns; ++j) {
        const auto begin = m_byColumn.begin() + m_columnStart[size_t(c.firstColumn + j)];
        const auto end = m_byColumn.begin() + m_columnStart[size_t(c.firstColumn + j + 1)];
        const auto before = std::partition_point(
                begin, end, [changedFrom](qint32 position) { return position < changedFrom; });
        if (before == begin)
            break;
        const qint32 lastPlaced = *std::prev(before);
        const Block &b = m_blocks[size_t(lastPlaced)];
        s.clusterColumns = j + 1;
        s.clusterBottom = std::max(s.clusterBottom, b.bottom);
        s.lastBottoms.raise(size_t(j), b.bottom);
        if (hadEnded(lastPlaced)) {
            s.freeColumns.insert(j);
        } else {
            s.ends.push_back(Sweep::End { b.bottom, lastPlaced });
            ++s.stillRunning;
        }
        if (j + 1 == c.columns) {
            for (auto it = begin; it != before && hadEnded(*it); ++it)
                s.toTheLastColumn.push_back(*it);
        }
    }
    std::erase_if(m_widths, [&](const Width &w) {
        const qint32 position = m_position[size_t(w.index)];
        if (position < c.first)
            return false;
        if (position >= changedFrom || !hadEnded(position))
            return true;
        const Block &b = m_blocks[size_t(position)];
        if (w.columnSpan != c.columns - b.column)
            return false;
        s.toTheLastColumn.push_back(position);
        return true;
    });
    m_clusters.resize(s.keptClusters);
    return changedFrom;
}

// The blocks to place, and those still running from before the change, by bottom. Blocks that
// end together may be taken in any order: each ends at the same moment, and their columns come
// free before the next block is placed.
void DayLayout::listEndsByBottom(qsizetype changedFrom, Sweep &s) const
{
    const qsizetype n = size();
    std::vector<Sweep::End> ends = std::move(s.ends);
    ends.reserve(ends.size() + size_t(n - changedFrom));
    for (qsizetype k = changedFrom; k < n; ++k) {
        const Block &p = m_blocks[size_t(k)];
        if (p.top != p.bottom)
            ends.push_back(Sweep::End { p.bottom, qint32(k) });
    }
    bucketSort(ends, timeBits, [](const Sweep::End &e) { return quint32(e.bottom); });
    s.ends = std::move(ends);
}

// Each block in drawing order takes the lowest column its cluster has free, or opens one.
//
// A block's width is settled when it ends: every block placed so far began before its bottom
// and every later one begins after it, so a column holds something it overlaps exactly when the
// last block placed there ends after its top. Mostly the next column does: it is still taken
// then, which the free columns tell at once, or its last block ended after this one's top.
// Columns opened later hold nothing it overlaps: one that reaches past the current columns
// reaches the cluster's last, known when the sweep is done. A cluster's times lie after every
// earlier cluster's, so the bottoms those left behind never count.
void DayLayout::place(qsizetype changedFrom, Sweep &s)
{
    const qsizetype n = size();
    // The open cluster's state in locals of its own, kept in registers: a field of `s` could
    // alias the blocks written below, as far as the compiler knows, and a call that sees one
    // part of `s` could change any other.
    qsizetype stillRunning = s.stillRunning;
    qint32 clusterColumns = s.clusterColumns;
    qint32 clusterBottom = s.clusterBottom;
    qint32 clusterFirst = s.clusterFirst;
    qint32 clusterLast = s.clusterLast;
    qint32 clusterTop = s.clusterTop;
    qint32 columnsSoFar = s.columnsSoFar;
    FreeColumns freeColumns = std::move(s.freeColumns);
    LastBottoms lastBottoms = std::move(s.lastBottoms);
    const std::span<const Sweep::End> ends = s.ends;
    size_t nextEnd = 0;
    // For the few blocks whose next column holds nothing they overlap.
    auto settleWidth = [&](qint32 position, const Block &ended) {
        const size_t taken = lastBottoms.firstLaterThan(size_t(ended.column) + 1, ended.top);
        if (taken == LastBottoms::None) {
            s.toTheLastColumn.push_back(position);
        } else if (taken > size_t(ended.column) + 1) {
            m_widths.push_back(Width { m_order[size_t(position)], qint32(taken) - ended.column });
        }
    };
    auto closeCluster = [&]() {
        if (clusterFirst >= 0) {
            m_clusters.push_back(Cluster { clusterTop, clusterBottom, clusterColumns, columnsSoFar,
                                           clusterFirst, clusterLast + 1, 0, 0 });
            columnsSoFar += clusterColumns + 1;
        }
        clusterFirst = -1;
        clusterColumns = 0;
        clusterBottom = 0;
        freeColumns.clear();
    };
    for (qsizetype k = changedFrom; k < n; ++k) {
        Block &current = m_blocks[size_t(k)];
        // Without a minimum length a zero-length block runs at no time and meets no other
        // block, so it keeps a column of its own instead of widening the cluster around it.
        if (current.top == current.bottom)
            continue;
        // A block ends before this one starts only if it began earlier, so it has its column.
        while (nextEnd < ends.size() && ends[nextEnd].bottom <= current.top) {
            const qint32 position = ends[nextEnd].position;
            const Block &ended = m_blocks[size_t(position)];
            if ((freeColumns.insert(ended.column) || ended.column + 1 == clusterColumns)
                && !lastBottoms.laterThan(size_t(ended.column) + 1, ended.top))
                settleWidth(position, ended);
            ++nextEnd;
            --stillRunning;
        }
        if (stillRunning == 0)
            closeCluster();
        if (clusterFirst < 0) {
            clusterFirst = qint32(k);
            clusterTop = current.top;
        }
        clusterLast = qint32(k);
        const qint32 free = freeColumns.takeLowest();
        current.column = free >= 0 ? free : clusterColumns++;
        lastBottoms.raise(size_t(current.column), current.bottom);
        clusterBottom = std::max(clusterBottom, current.bottom);
        ++stillRunning;
    }
    // The blocks still running end with the day, when every block has been placed.
    for (; nextEnd < ends.size(); ++nextEnd) {
        const qint32 position = ends[nextEnd].position;
        const Block &ended = m_blocks[size_t(position)];
        if (!lastBottoms.laterThan(size_t(ended.column) + 1, ended.top))
            settleWidth(position, ended);
    }
    closeCluster();
    // What the column lists need; the rest of the state ends here.
    s.columnsSoFar = columnsSoFar;
}

// Each new cluster's spans by column, in drawing order (so by top): a counting sort; its members
// learn its column count on the way, and so do the widths that reach its last column. The kept
// clusters' lists stay as they are.
void DayLayout::listColumns(const Sweep &s)
{
    // Between a cluster's first and last member stand only members and blocks that run at no
    // time.
    auto forEachMember = [this](const Cluster &c, auto &&f) {
        for (qint32 k = c.first; k < c.end; ++k) {
            Block &b = m_blocks[size_t(k)];
            if (b.top != b.bottom)
                f(k, b);
        }
    };
    const std::span<const Cluster> sorted = std::span(m_clusters).subspan(s.keptClusters);
    const qint32 firstSorted = sorted.empty() ? s.columnsSoFar : sorted.front().firstColumn;
    m_columnStart.resize(size_t(firstSorted));
    m_columnStart.resize(size_t(s.columnsSoFar), 0);
    for (const Cluster &c : sorted) {
        forEachMember(c, [&](qint32, Block &b) {
            b.columns = c.columns;
            ++m_columnStart[size_t(c.firstColumn + b.column + 1)];
        });
    }
    for (const qint32 position : s.toTheLastColumn) {
        const Block &b = m_blocks[size_t(position)];
        if (b.columns - b.column > 1)
            m_widths.push_back(Width { m_order[size_t(position)], b.columns - b.column });
    }
    qint32 running = s.keptByColumn;
    for (const Cluster &c : sorted) {
        for (qint32 j = 0; j <= c.columns; ++j) {
            running += m_columnStart[size_t(c.firstColumn + j)];
            m_columnStart[size_t(c.firstColumn + j)] = running;
        }
    }
    m_byColumn.resize(size_t(running));
    std::vector<qint32> fill(m_columnStart.begin() + firstSorted, m_columnStart.end());
    for (const Cluster &c : sorted) {
        forEachMember(c, [&](qint32 k, const Block &b) {
            m_byColumn[size_t(fill[size_t(c.firstColumn - firstSorted + b.column)]++)] = k;
        });
    }
}

// The look-up by input index, and the widened blocks by it. The blocks before the change stand
// where they stood.
void DayLayout::listPositionsAndWidths(qsizetype changedFrom)
{
    const qsizetype n = size();
    m_position.resize(size_t(n));
    for (qsizetype k = changedFrom; k < n; ++k)
        m_position[size_t(m_order[size_t(k)])] = qint32(k);
    std::sort(m_widths.begin(), m_widths.end(),
              [](const Width &a, const Width &b) { return a.index < b.index; });
    listCovers();
}

// The latest bottoms of the runs and groups; they change only from the first block placed again
// on.
void DayLayout::indexBottoms(qsizetype changedFrom)
{
    const qsizetype n = size();
    const size_t runs = size_t((n + RunLength - 1) / RunLength);
    m_runBottom.resize(runs);
    for (size_t r = size_t(changedFrom / RunLength); r < runs; ++r) {
        const auto first = m_blocks.begin() + qsizetype(r) * RunLength;
        const auto last = m_blocks.begin() + std::min(n, qsizetype(r + 1) * RunLength);
        qint32 latest = -1;
        for (auto it = first; it != last; ++it)
            latest = std::max(latest, it->bottom);
        m_runBottom[r] = latest;
    }
    const size_t groups = (runs + RunLength - 1) / RunLength;
    m_groupBottom.resize(groups);
    for (size_t g = size_t(changedFrom / (RunLength * RunLength)); g < groups; ++g) {
        const auto first = m_runBottom.begin() + qsizetype(g) * RunLength;
        const auto last
                = m_runBottom.begin() + std::min(qsizetype(runs), qsizetype(g + 1) * RunLength);
        m_groupBottom[g] = *std::max_element(first, last);
    }
}

void DayLayout::listCovers()
{
    // Few blocks widen on a full day, so sorting their covers by comparison is cheap.
    struct Listed
    {
        qint32 cluster;
        Cover cover;
    };
    std::vector<Listed> listed;
    for (const auto &width : m_widths) {
        // Plain locals: clang 14 does not let a lambda capture a structured binding.
        const qint32 index = width.index;
        const qint32 columnSpan = width.columnSpan;
        const qint32 position = m_position[size_t(index)];
        // Only a cluster's members widen.
        const qint32 cluster = qint32(
                std::partition_point(m_clusters.begin(), m_clusters.end(),
                                     [position](const Cluster &c) { return c.end <= position; })
                - m_clusters.begin());
        const Block &b = m_blocks[size_t(position)];
        const quint64 leaves = std::bit_ceil(quint64(m_clusters[size_t(cluster)].columns));
        // The canonical nodes of the columns after its own, bottom up.
        quint64 lo = leaves + quint64(b.column) + 1;
        quint64 hi = leaves + quint64(b.column + columnSpan);
        auto list = [&](quint64 node) {
            listed.push_back(
                    Listed { cluster, Cover { node << timeBits | quint32(b.top), position } });
        };
        for (; lo < hi; lo >>= 1, hi >>= 1) {
            if (lo & 1)
                list(lo++);
            if (hi & 1)
                list(--hi);
        }
    }
    std::sort(listed.begin(), listed.end(), [](const Listed &a, const Listed &b) {
        return a.cluster != b.cluster ? a.cluster < b.cluster : a.cover.key < b.cover.key;
    });
    m_covers.reserve(listed.size());
    size_t next = 0;
    for (qsizetype c = 0; c < clusterCount(); ++c) {
        Cluster &cluster = m_clusters[size_t(c)];
        cluster.firstCover = qint32(m_covers.size());
        for (; next < listed.size() && listed[next].cluster == c; ++next)
            m_covers.push_back(listed[next].cover);
        cluster.endCover = qint32(m_covers.size());
    }
}

qint32 DayLayout::columnSpanOf(qsizetype index) const
{
    const auto it = std::partition_point(m_widths.begin(), m_widths.end(),
                                         [index](const Width &w) { return w.index < index; });
    return it != m_widths.end() && it->index == index ? it->columnSpan : 1;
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
            begin, end, [this, t](qint32 position) { return m_blocks[size_t(position)].top <= t; });
    if (it != begin) {
        const qint32 position = *std::prev(it);
        if (m_blocks[size_t(position)].bottom > t)
            return m_order[size_t(position)];
    }
    // Free in its own right: a block widened into it is listed under a node above its leaf.
    const auto coversBegin = m_covers.begin() + c.firstCover;
    const auto coversEnd = m_covers.begin() + c.endCover;
    if (coversBegin == coversEnd)
        return -1;
    for (quint64 node = std::bit_ceil(quint64(c.columns)) + quint64(column); node >= 1;
         node >>= 1) {
        const quint64 key = node << timeBits | quint32(t);
        const auto found = std::partition_point(coversBegin, coversEnd,
                                                [key](const Cover &k) { return k.key <= key; });
        if (found == coversBegin)
            continue;
        const Cover &cover = *std::prev(found);
        if (cover.key >> timeBits == node && m_blocks[size_t(cover.position)].bottom > t)
            return m_order[size_t(cover.position)];
    }
    return -1;
}

qsizetype DayLayout::firstTopAtOrAfter(qint32 t) const
{
    const auto it = std::partition_point(m_blocks.begin(), m_blocks.end(),
                                         [t](const Block &b) { return b.top < t; });
    return qsizetype(it - m_blocks.begin());
}

} // namespace Zentrav
