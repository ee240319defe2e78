// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "zonelabels.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QStaticText>
#include <QString>
#include <QTimeZone>

#include <array>
#include <vector>

namespace Zentrav {

class ClockFormat;
class DayGeometry;

// The gutters of the extra time zones beside the hour gutter: one column each, on the far side
// of it from the day area, in the order given (the first outermost). Each says the zone's time
// at every hour of the main gutter on the date shown, and is as wide as its widest label or
// heading. The columns are laid out from the gutter's outer edge; the main gutter follows them.
class ZoneGutters
{
public:
    struct Column
    {
        QTimeZone zone;
        QString heading;
        std::array<ZoneTime, 24> times {};
        std::vector<QStaticText> labels; // one per hour of the main gutter
        int left = 0; // logical x in the gutter
        int width = 0;
    };

    // True when the zones differ from those held; invalid zones are left out.
    bool setZones(const QList<QTimeZone> &zones);
    const QList<QTimeZone> &zones() const { return m_zones; }
    bool isEmpty() const { return m_zones.isEmpty(); }

    // Makes the columns for a date, on the clock and in the font of the gutter, beside the main
    // gutter of `main`. Each column has `padding` pixels beside its widest text. False when
    // they read and sit as before (most days after the one before): nothing to draw again.
    bool update(QDate date, const QTimeZone &main, const ClockFormat &clock, const QFont &font,
                const QLocale &locale, int padding);

    const std::vector<Column> &columns() const { return m_columns; }
    // All the columns together.
    int width() const { return m_width; }

    // The column under a logical x of the gutter, or -1.
    qsizetype columnAt(int logicalX) const;

private:
    struct Prepared
    {
        QStaticText text;
        int advance = 0;
    };
    // A label laid out for the font, and its width: from earlier days where it read the same,
    // since laying out text is the dear part of a change of day.
    const Prepared &prepared(const QString &text, const QFont &font);

    QHash<QString, Prepared> m_prepared;
    QFont m_preparedFont;
    QList<QTimeZone> m_zones;
    std::vector<Column> m_columns;
    int m_width = 0;
};

} // namespace Zentrav
