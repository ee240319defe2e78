// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "guttercache.h"

#include "daypainter.h"

#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace Zentrav {

// Paints the exposed part of the hour gutter through a kept picture of the whole unscrolled strip.
// The scroll offset enters only where the picture is placed and which part of it is asked for,
// while the drawing itself works in unscrolled day coordinates.
void GutterCache::paint(QPainter &painter, const QPalette &palette, const DayGeometry &geometry,
                        int viewportHeight, const QRect &exposed,
                        const std::vector<QStaticText> &labels, quint64 labelsGeneration,
                        const ZoneGutters *zones, int slotMinutes)
{
    const TimeScale &scale = geometry.scale();
    const int lineHeight = painter.fontMetrics().height();
    // The unscrolled day, its last label and, when the view is taller, the view.
    const QRect strip = geometry.gutterRect(
            0, std::max(scale.dayHeight() + lineHeight, viewportHeight + scale.offset));
    // Exposed rows, but only the gutter's own columns: an update wholly beside the gutter ends
    // here.
    const QRect target = exposed.intersected(geometry.gutterRect(exposed.top(), exposed.height()));
    if (target.isEmpty())
        return;
    const DayGeometry unscrolled(geometry.viewportWidth(), geometry.gutterWidth(),
                                 scale.unscrolled(),
                                 geometry.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight,
                                 geometry.minimumBlockWidth());
    // The picture's origin is the unscrolled strip's top left.
    const auto render = [&](QPainter &p, const QRect &part) {
        // Only x needs shifting, since the strip starts at the day's top; each part is shifted
        // back by the same amount for DayPainter.
        p.translate(-strip.left(), 0);
        DayPainter gutter(p, palette, unscrolled);
        gutter.paintGutter(part.translated(strip.left(), 0), labels, slotMinutes);
        if (zones) {
            for (const ZoneGutters::Column &column : zones->columns())
                gutter.paintZoneColumn(part.translated(strip.left(), 0), column);
        }
        // Undoes the shift above, so the painter is handed back with its origin unchanged.
        p.translate(strip.left(), 0);
    };
    // The offset is left out on purpose: with it, each scroll step would make a different key.
    const Key key { geometry.viewportWidth(),
                    geometry.gutterWidth(),
                    scale.hourHeight,
                    lineHeight,
                    geometry.isRightToLeft(),
                    palette.cacheKey(),
                    labelsGeneration,
                    scale.axis ? scale.axis->key() : 0,
                    slotMinutes };
    // Scrolled by 300, the picture's top lies at y -300, and exposed rows 0 to 99 are its rows 300
    // to 399.
    m_picture.paint(painter, key, strip.size(), QPoint(strip.left(), -scale.offset),
                    target.translated(-strip.left(), scale.offset), render);
}

} // namespace Zentrav
