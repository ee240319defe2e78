// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "bandlanes.h"

#include <algorithm>
#include <functional>
#include <queue>

namespace Zentrav {

// Packs full-day bars into lanes and answers which bar lies at a position and which ones did not
// fit. compute() sorts the bars, gives each the lowest lane free at its first column, then builds
// two look-ups: bar indices by shown lane and a hidden count by column. The queries only read
// these results and rely on the sorted order.
BandLanes BandLanes::compute(std::vector<Bar> bars, qint32 columns, qint32 rows)
{
    BandLanes result;
    std::stable_sort(bars.begin(), bars.end(), [](const Bar &a, const Bar &b) {
        if (a.first != b.first)
            return a.first < b.first;
        return a.last - a.first > b.last - b.first;
    });
    // The lowest free lane for each bar: lanes come free as the bars in them end.
    using Busy = std::pair<qint32, qint32>; // last column, lane
    std::priority_queue<Busy, std::vector<Busy>, std::greater<>> busy;
    std::priority_queue<qint32, std::vector<qint32>, std::greater<>> free;
    for (Bar &bar : bars) {
        // The test is strict because last is inclusive: a bar ending in column 2 frees its lane
        // for one starting in 3, not in 2.
        while (!busy.empty() && busy.top().first < bar.first) {
            free.push(busy.top().second);
            busy.pop();
        }
        if (free.empty()) {
            bar.lane = result.m_lanes++;
        } else {
            bar.lane = free.top();
            free.pop();
        }
        busy.emplace(bar.last, bar.lane);
    }
    rows = std::max(1, rows);
    // Counts need a row of their own: with 3 rows, 3 lanes are all shown, but 5 lanes show 2 and
    // hide 3.
    result.m_shownLanes = result.m_lanes <= rows ? result.m_lanes : rows - 1;
    result.m_byLane.resize(size_t(result.m_shownLanes));
    std::vector<qint32> starts(size_t(std::max(0, columns)) + 1, 0);
    for (size_t i = 0; i < bars.size(); ++i) {
        const Bar &bar = bars[i];
        if (bar.lane < result.m_shownLanes) {
            result.m_byLane[size_t(bar.lane)].push_back(qint32(i));
        } else if (columns > 0) {
            // Counted in every column it covers, by a running sum of where bars begin and end.
            ++starts[size_t(std::clamp(bar.first, 0, columns - 1))];
            // The extra slot in starts takes this step when a bar ends in the last column. Hidden
            // bars 0..2 and 2..3 over 4 columns give running sums of 1, 1, 2, 1.
            --starts[size_t(std::clamp(bar.last, 0, columns - 1)) + 1];
        }
    }
    result.m_hidden.resize(size_t(std::max(0, columns)));
    qint32 running = 0;
    for (qint32 c = 0; c < columns; ++c) {
        running += starts[size_t(c)];
        result.m_hidden[size_t(c)] = running;
    }
    result.m_bars = std::move(bars);
    return result;
}

qint32 BandLanes::hiddenCount(qint32 column) const
{
    return column >= 0 && size_t(column) < m_hidden.size() ? m_hidden[size_t(column)] : 0;
}

std::vector<AppointmentId> BandLanes::hiddenIn(qint32 column) const
{
    std::vector<AppointmentId> ids;
    for (const Bar &bar : m_bars) {
        if (bar.lane >= m_shownLanes && bar.first <= column && column <= bar.last)
            ids.push_back(bar.id);
    }
    return ids;
}

qsizetype BandLanes::barAt(qint32 lane, qint32 column) const
{
    if (lane < 0 || lane >= m_shownLanes)
        return -1;
    // Ascending by first column, since compute() fills it in sorted order; the binary search needs
    // that.
    const std::vector<qint32> &inLane = m_byLane[size_t(lane)];
    // The last bar of the lane that begins at or before the column; bars of a lane never overlap.
    const auto after
            = std::upper_bound(inLane.begin(), inLane.end(), column, [this](qint32 c, qint32 bar) {
                  return c < m_bars[size_t(bar)].first;
              });
    if (after == inLane.begin())
        return -1;
    const qint32 bar = *(after - 1);
    // With bars 0..1 and 4..5 in the lane, column 2 finds the first bar, which ends too early, so
    // the result is -1.
    return m_bars[size_t(bar)].last >= column ? bar : -1;
}

qsizetype BandLanes::barOf(AppointmentId id) const
{
    const auto found = std::find_if(m_bars.begin(), m_bars.end(),
                                    [id](const Bar &bar) { return bar.id == id; });
    return found == m_bars.end() ? -1 : qsizetype(found - m_bars.begin());
}

} // namespace Zentrav
