// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "zonegutters.h"

#include "clockformat.h"
#include "timescale.h"

#include <QFontMetrics>
#include <QTransform>

#include <algorithm>

namespace Zentrav {

// Keeps a gutter column of 24-hour labels for each valid time zone, side by side from x = 0. A
// change of zones is only stored and reported here; the columns follow at the next update(),
// except that an empty list clears them and the width at once. update() rebuilds every column and
// tells whether the result looks different, reusing label layouts from a cache that lasts as long
// as the font.
bool ZoneGutters::setZones(const QList<QTimeZone> &zones)
{
    QList<QTimeZone> valid;
    valid.reserve(zones.size());
    for (const QTimeZone &zone : zones) {
        if (zone.isValid())
            valid.append(zone);
    }
    if (valid == m_zones)
        return false;
    m_zones = valid;
    if (m_zones.isEmpty()) {
        m_columns.clear();
        m_width = 0;
    }
    return true;
}

namespace {

// Compares what is seen, not the zone itself: two zones with equal headings, marks and labels
// count as the same.
bool looksTheSame(const ZoneGutters::Column &a, const ZoneGutters::Column &b)
{
    if (a.heading != b.heading || a.left != b.left || a.width != b.width
        || a.labels.size() != b.labels.size())
        return false;
    for (size_t i = 0; i < a.times.size(); ++i) {
        if (a.times[i].marks != b.times[i].marks)
            return false;
    }
    for (size_t i = 0; i < a.labels.size(); ++i) {
        if (a.labels[i].text() != b.labels[i].text())
            return false;
    }
    return true;
}

} // namespace

bool ZoneGutters::update(QDate date, const QTimeZone &main, const ClockFormat &clock,
                         const QFont &font, const QLocale &locale, int padding)
{
    // The swap keeps the old columns for the comparison at the end and leaves an empty list to
    // fill.
    std::vector<Column> previous;
    previous.swap(m_columns);
    // Cached layouts and widths hold for one font, so they go before any label is looked up.
    if (font != m_preparedFont) {
        m_prepared.clear();
        m_preparedFont = font;
    }
    m_columns.reserve(size_t(m_zones.size()));
    const QFontMetrics metrics(font);
    int left = 0;
    for (const QTimeZone &zone : std::as_const(m_zones)) {
        Column column;
        column.zone = zone;
        column.heading = zoneHeading(date, zone, locale);
        int widest = metrics.horizontalAdvance(column.heading);
        column.labels.reserve(column.times.size());
        for (int hour = 0; hour < int(column.times.size()); ++hour) {
            const ZoneTime time = zoneTimeAt(date, hour * TimeScale::MSecsPerHour, main, zone);
            column.times[size_t(hour)] = time;
            const Prepared &label = prepared(zoneLabel(time, clock), font);
            widest = std::max(widest, label.advance);
            column.labels.push_back(label.text);
        }
        column.left = left;
        // With a widest text of 40 and a padding of 8, the first column takes 0 to 47 and the next
        // starts at 48.
        column.width = widest + padding;
        left += column.width;
        m_columns.push_back(std::move(column));
    }
    m_width = left;
    return !std::equal(m_columns.cbegin(), m_columns.cend(), previous.cbegin(), previous.cend(),
                       looksTheSame);
}

// The reference points into the hash and may not outlive the next insertion; update() copies what
// it needs before asking again.
const ZoneGutters::Prepared &ZoneGutters::prepared(const QString &text, const QFont &font)
{
    auto it = m_prepared.find(text);
    if (it == m_prepared.end()) {
        Prepared label { QStaticText(text), QFontMetrics(font).horizontalAdvance(text) };
        label.text.setTextFormat(Qt::PlainText);
        label.text.prepare(QTransform(), font);
        it = m_prepared.insert(text, label);
    }
    return *it;
}

qsizetype ZoneGutters::columnAt(int logicalX) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        // The right edge belongs to the next column: with widths 48 and 40, x = 47 gives 0, 48
        // gives 1 and 88 gives -1.
        if (logicalX >= m_columns[i].left && logicalX < m_columns[i].left + m_columns[i].width)
            return qsizetype(i);
    }
    return -1;
}

} // namespace Zentrav
