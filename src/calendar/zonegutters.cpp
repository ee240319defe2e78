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

void ZoneGutters::update(QDate date, const QTimeZone &main, const ClockFormat &clock,
                         const QFont &font, const QLocale &locale, int padding)
{
    m_columns.clear();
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
            QStaticText label(zoneLabel(time, clock));
            label.setTextFormat(Qt::PlainText);
            label.prepare(QTransform(), font);
            widest = std::max(widest, metrics.horizontalAdvance(label.text()));
            column.labels.push_back(std::move(label));
        }
        column.left = left;
        column.width = widest + padding;
        left += column.width;
        m_columns.push_back(std::move(column));
    }
    m_width = left;
}

qsizetype ZoneGutters::columnAt(int logicalX) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (logicalX >= m_columns[i].left && logicalX < m_columns[i].left + m_columns[i].width)
            return qsizetype(i);
    }
    return -1;
}

} // namespace Zentrav
