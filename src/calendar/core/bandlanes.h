// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/appointment.h>

#include <vector>

namespace Zentrav {

// The full-day band over several columns: each full-day appointment is one bar from its first
// column to its last, the bars packed into lanes (rows) so that none overlap, the earliest and
// then the longest first. The band shows a few rows; when the lanes need more, the last row
// shown gives each column its own count of the bars it hides. No widget code.
class BandLanes
{
public:
    struct Bar
    {
        AppointmentId id = 0;
        qint32 first = 0; // columns, inclusive
        qint32 last = 0;
        qint32 lane = 0; // set by compute()
    };

    BandLanes() = default;
    // Packs the bars into lanes, O(n log n); `rows` is how many rows the band shows at most.
    // Bars are kept in the order they are given where their columns tie.
    static BandLanes compute(std::vector<Bar> bars, qint32 columns, qint32 rows);

    const std::vector<Bar> &bars() const { return m_bars; }
    qint32 laneCount() const { return m_lanes; }
    // Lanes drawn with their bars, and whether a row of counts follows them.
    qint32 shownLanes() const { return m_shownLanes; }
    bool hasMoreRow() const { return m_lanes > m_shownLanes; }
    // The rows the band draws: the shown lanes and the row of counts.
    qint32 rowCount() const { return m_shownLanes + (hasMoreRow() ? 1 : 0); }
    bool isHidden(qsizetype bar) const { return m_bars[size_t(bar)].lane >= m_shownLanes; }
    // How many bars, and which, a column's count stands for.
    qint32 hiddenCount(qint32 column) const;
    std::vector<AppointmentId> hiddenIn(qint32 column) const;
    // The bar of a shown lane over a column, or -1; O(log n).
    qsizetype barAt(qint32 lane, qint32 column) const;
    // The bar of an appointment, or -1.
    qsizetype barOf(AppointmentId id) const;

private:
    std::vector<Bar> m_bars; // by first column, then longest first
    std::vector<std::vector<qint32>> m_byLane; // bars of each shown lane, by first column
    std::vector<qint32> m_hidden; // per column
    qint32 m_lanes = 0;
    qint32 m_shownLanes = 0;
};

} // namespace Zentrav
