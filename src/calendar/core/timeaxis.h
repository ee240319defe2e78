// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

#include <vector>

namespace Zentrav {

// Which part of the day a day view shows on its vertical axis: the hours shown, [start, end),
// and within them any collapsed ranges, each drawn as a band of a fixed height instead of its
// hours. Between the bands time runs linearly at the hour height, so the mapping is piecewise
// linear. Times are milliseconds of the day; positions are pixels from the top of the axis
// (unscrolled).
//
// Three readings of a position, for the three things drawn at one:
// - y() is continuous and monotonic: inside a band it runs through the band in proportion, so
//   timeAt() is its inverse everywhere. Lines, ranges, the now line and hit testing use it.
// - startY() and endY() are the edges of a block: a block that starts inside a band starts at
//   its bottom, one that ends inside ends at its top, so one lying wholly inside has no height.
// Before the hours shown every time is at 0, after them at height(): what lies outside is cut.
class TimeAxis
{
public:
    static constexpr qint32 MSecsPerHour = 3'600'000;
    static constexpr qint32 DayLength = 24 * MSecsPerHour;
    static constexpr int DefaultBandHeight = 20;

    struct Range
    {
        qint32 start = 0;
        qint32 end = 0;

        friend bool operator==(const Range &, const Range &) = default;
    };

    // True when the axis is the whole day, at the hour height, with nothing collapsed: a view
    // then maps time linearly and needs no axis at all.
    bool isLinear() const { return m_start == 0 && m_end == DayLength && m_bands.empty(); }

    qint32 shownStart() const { return m_start; }
    qint32 shownEnd() const { return m_end; }
    // False, changing nothing, unless 0 <= start < end <= DayLength.
    bool setShown(qint32 start, qint32 end);

    // The collapsed ranges as set: sorted, apart from each other (overlapping or touching ones
    // are merged), each non-empty. A range may lie partly or wholly outside the hours shown;
    // only what lies inside them is drawn as a band.
    const std::vector<Range> &collapsed() const { return m_collapsed; }
    // Collapses [start, end), merged with the ranges it meets. False, changing nothing, for an
    // empty range or one outside the day, or one already collapsed as a whole.
    bool collapse(qint32 start, qint32 end);
    // Opens the collapsed range that holds `msecs` (start included, end excluded). False when
    // there is none.
    bool expand(qint32 msecs);
    void clearCollapsed();

    int bandHeight() const { return m_bandHeight; }
    void setBandHeight(int pixels);

    // The bands drawn: the collapsed ranges cut to the hours shown, non-empty.
    qsizetype bandCount() const { return qsizetype(m_bands.size()); }
    Range band(qsizetype index) const { return m_bands[size_t(index)].range; }
    // The band that holds a time (start included, end excluded), or -1.
    qsizetype bandOf(qint32 msecs) const;
    // The band drawn over a position, [top, top + bandHeight), or -1.
    qsizetype bandAt(double y, int hourHeight) const;
    double bandTop(qsizetype index, int hourHeight) const;

    // The height of the whole axis.
    int height(int hourHeight) const;
    double y(qint32 msecs, int hourHeight) const;
    double startY(qint32 msecs, int hourHeight) const;
    double endY(qint32 msecs, int hourHeight) const;
    // The time at a position, kept within the hours shown.
    qint32 timeAt(double y, int hourHeight) const;
    // The time at a position, not kept within anything: above and below the axis time goes on
    // at the hour height, as a drag past the view's ends needs.
    qint64 timeUnder(double y, int hourHeight) const;

    // Changes with every change of the axis, and differs between axes: a key for kept
    // pictures drawn on it.
    quint64 key() const { return m_key; }

    friend bool operator==(const TimeAxis &a, const TimeAxis &b)
    {
        return a.m_start == b.m_start && a.m_end == b.m_end && a.m_collapsed == b.m_collapsed
                && a.m_bandHeight == b.m_bandHeight;
    }

private:
    struct Band
    {
        Range range;
        qint32 hiddenBefore = 0; // collapsed time between the start shown and the band
    };

    void rebuild();
    // The unscrolled top of band i, from linear time before it and the bands above.
    double top(const Band &band, qsizetype index, int hourHeight) const;
    // The first band whose top is below y, or bandCount().
    qsizetype firstBandBelow(double y, int hourHeight) const;

    qint32 m_start = 0;
    qint32 m_end = DayLength;
    int m_bandHeight = DefaultBandHeight;
    std::vector<Range> m_collapsed;
    std::vector<Band> m_bands;
    quint64 m_key = 0;
};

} // namespace Zentrav
