// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "timeaxis.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Zentrav {

namespace {

// Maps times of day to pixels and back over an axis on which collapsed ranges shrink to bands of
// fixed height. The collapsed ranges are kept sorted and apart, and rebuild() derives the bands
// from them, cut to the hours shown. Each setter that changes something ends in rebuild(), which
// also takes a new key from this counter; it is atomic because axes on different threads share it.
// The mappings find the nearest band above by binary search, then count the time hidden and the
// band pixels down to there.
std::atomic<quint64> lastKey { 0 };

} // namespace

bool TimeAxis::setShown(qint32 start, qint32 end)
{
    if (start < 0 || end > DayLength || start >= end)
        return false;
    // Unchanged hours succeed without a rebuild, so the key stays and pictures kept under it
    // remain usable.
    if (start == m_start && end == m_end)
        return true;
    m_start = start;
    m_end = end;
    rebuild();
    return true;
}

bool TimeAxis::collapse(qint32 start, qint32 end)
{
    if (start < 0 || end > DayLength || start >= end)
        return false;
    const auto holder = std::find_if(m_collapsed.begin(), m_collapsed.end(), [&](const Range &r) {
        return r.start <= start && end <= r.end;
    });
    if (holder != m_collapsed.end())
        return false;
    // The ranges it meets or touches become one with it.
    Range merged { start, end };
    std::vector<Range> kept;
    kept.reserve(m_collapsed.size() + 1);
    for (const Range &r : m_collapsed) {
        // Comparing with the range as given is enough, since the stored ranges never touch each
        // other. With 12:00-13:00 and 14:00-15:00 stored, collapsing 13:00-14:00 leaves a single
        // 12:00-15:00.
        if (r.start <= end && r.end >= start) {
            merged.start = std::min(merged.start, r.start);
            merged.end = std::max(merged.end, r.end);
        } else {
            kept.push_back(r);
        }
    }
    kept.insert(std::upper_bound(kept.begin(), kept.end(), merged,
                                 [](const Range &a, const Range &b) { return a.start < b.start; }),
                merged);
    m_collapsed = std::move(kept);
    rebuild();
    return true;
}

bool TimeAxis::expand(qint32 msecs)
{
    const auto it = std::find_if(m_collapsed.begin(), m_collapsed.end(),
                                 [&](const Range &r) { return r.start <= msecs && msecs < r.end; });
    if (it == m_collapsed.end())
        return false;
    // Opens the whole merged range, not just the piece once passed to collapse().
    m_collapsed.erase(it);
    rebuild();
    return true;
}

void TimeAxis::clearCollapsed()
{
    if (m_collapsed.empty())
        return;
    m_collapsed.clear();
    rebuild();
}

void TimeAxis::setBandHeight(int pixels)
{
    // At least one pixel, because timeUnder() divides by the band height.
    pixels = std::max(1, pixels);
    if (pixels == m_bandHeight)
        return;
    m_bandHeight = pixels;
    rebuild();
}

void TimeAxis::rebuild()
{
    m_bands.clear();
    qint32 hidden = 0;
    for (const Range &r : m_collapsed) {
        const Range cut { std::max(r.start, m_start), std::min(r.end, m_end) };
        if (cut.start >= cut.end)
            continue;
        // Only time hidden within the hours shown counts. With 08:00-18:00 shown and 06:00-09:00
        // and 12:00-13:00 collapsed, the bands are 08:00-09:00 with nothing hidden before and
        // 12:00-13:00 with one hour.
        m_bands.push_back(Band { cut, hidden });
        hidden += cut.end - cut.start;
    }
    m_key = ++lastKey;
}

double TimeAxis::top(const Band &band, qsizetype index, int hourHeight) const
{
    // In that example, at 40 pixels an hour and bands of 20, the second band's top is three
    // visible hours plus one band: 120 + 20 = 140.
    return double(band.range.start - m_start - band.hiddenBefore) * hourHeight / MSecsPerHour
            + double(index) * m_bandHeight;
}

double TimeAxis::bandTop(qsizetype index, int hourHeight) const
{
    return top(m_bands[size_t(index)], index, hourHeight);
}

qsizetype TimeAxis::firstBandBelow(double y, int hourHeight) const
{
    // Band tops increase with the index, which the halving relies on. A band whose top is exactly
    // at y counts as not below it, so callers find it at the result less one.
    qsizetype low = 0;
    qsizetype high = bandCount();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (bandTop(middle, hourHeight) > y)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

qsizetype TimeAxis::bandOf(qint32 msecs) const
{
    const auto it = std::upper_bound(m_bands.begin(), m_bands.end(), msecs,
                                     [](qint32 t, const Band &b) { return t < b.range.start; });
    if (it == m_bands.begin())
        return -1;
    // Bands are sorted and apart, so only the last one starting at or before the time can hold it.
    const qsizetype index = qsizetype(it - m_bands.begin()) - 1;
    return msecs < m_bands[size_t(index)].range.end ? index : -1;
}

qsizetype TimeAxis::bandAt(double y, int hourHeight) const
{
    const qsizetype below = firstBandBelow(y, hourHeight);
    if (below == 0)
        return -1;
    return y < bandTop(below - 1, hourHeight) + m_bandHeight ? below - 1 : -1;
}

int TimeAxis::height(int hourHeight) const
{
    // A band reaching the end of the hours is counted in full, as y() treats a time at a band's
    // end as past it.
    return int(std::lround(y(m_end, hourHeight)));
}

double TimeAxis::y(qint32 msecs, int hourHeight) const
{
    const qint32 t = std::clamp(msecs, m_start, m_end);
    // The last band that starts at or before the time.
    const auto it
            = std::upper_bound(m_bands.begin(), m_bands.end(), t,
                               [](qint32 time, const Band &b) { return time < b.range.start; });
    const qsizetype above = qsizetype(it - m_bands.begin());
    if (above > 0) {
        const Band &band = m_bands[size_t(above - 1)];
        if (t < band.range.end) {
            // Through the band in proportion, so that the inverse exists everywhere.
            const double length = band.range.end - band.range.start;
            return top(band, above - 1, hourHeight)
                    + (t - band.range.start) * double(m_bandHeight) / length;
        }
        const qint32 hidden = band.hiddenBefore + (band.range.end - band.range.start);
        // Continuing the example, 14:00 is six hours after the start with two hidden: 4 * 40 + 2 *
        // 20 = 200.
        return double(t - m_start - hidden) * hourHeight / MSecsPerHour
                + double(above) * m_bandHeight;
    }
    return double(t - m_start) * hourHeight / MSecsPerHour;
}

double TimeAxis::startY(qint32 msecs, int hourHeight) const
{
    const qsizetype band = bandOf(msecs);
    // Any start inside a band gives the band's bottom: 12:15 in the example gives 160, where 13:00
    // lies.
    return band < 0 ? y(msecs, hourHeight) : bandTop(band, hourHeight) + m_bandHeight;
}

double TimeAxis::endY(qint32 msecs, int hourHeight) const
{
    // A time at a band's end is in it too: a block ending there stops at the band's top.
    const qsizetype band = bandOf(msecs - 1);
    return band < 0 ? y(msecs, hourHeight) : bandTop(band, hourHeight);
}

qint64 TimeAxis::timeUnder(double yPos, int hourHeight) const
{
    // Keeps the divisions below from dividing by zero.
    const int pixelsPerHour = std::max(1, hourHeight);
    const qsizetype below = firstBandBelow(yPos, pixelsPerHour);
    if (below > 0) {
        const Band &band = m_bands[size_t(below - 1)];
        const double bandTopY = top(band, below - 1, pixelsPerHour);
        if (yPos < bandTopY + m_bandHeight) {
            const double length = band.range.end - band.range.start;
            // The inverse of y() within the band: pixel 150 is halfway down the band at 140, so it
            // reads 12:30.
            return band.range.start + qint64(std::floor((yPos - bandTopY) * length / m_bandHeight));
        }
        // Linear time after the band: the pixels less every band above, read as at the top.
        const qint32 hidden = band.hiddenBefore + (band.range.end - band.range.start);
        const double linear = yPos - double(below) * m_bandHeight;
        // Pixel 200 less two bands is 160, or four hours; with the start at 08:00 and two hours
        // hidden, that reads 14:00.
        return m_start + hidden + qint64(std::floor(linear * MSecsPerHour / pixelsPerHour));
    }
    // floor() rounds down for negative positions too, so a point just above the axis reads as
    // before the start instead of at it.
    return m_start + qint64(std::floor(yPos * MSecsPerHour / pixelsPerHour));
}

qint32 TimeAxis::timeAt(double yPos, int hourHeight) const
{
    // The shown end is exclusive, so the latest result is one millisecond before it. Clamping in
    // 64 bits comes before narrowing, as positions far off the axis can give times beyond 32 bits.
    return qint32(std::clamp<qint64>(timeUnder(yPos, hourHeight), m_start, m_end - 1));
}

} // namespace Zentrav
