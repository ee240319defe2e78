// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "daygeometry.h"
#include "daypainter.h"
#include "keptpicture.h"

#include <QRect>
#include <QStaticText>

#include <vector>

class QPainter;
class QPalette;

namespace Zentrav {

class ZoneGutters;

// The hour gutter of a whole day, drawn once by DayPainter::paintGutter and then copied: its
// twenty-four labels are the dearest part of the day's background to draw (glyph by glyph),
// and they only move with the scroll. The picture is of the unscrolled day, so scrolling keeps
// it; it is drawn again when the gutter's size, the hour height, the palette, the labels or
// the scale change. Where no picture is kept, the unscrolled day's gutter is painted shifted
// by the scroll.
class GutterCache
{
public:
    // Paints what DayPainter::paintGutter paints of `exposed`, and the columns of the extra
    // time zones when there are any. `labelsGeneration` changes whenever the labels (the
    // zones' included) are made again (a font, locale, clock, zone or date change).
    void paint(QPainter &painter, const QPalette &palette, const DayGeometry &geometry,
               int viewportHeight, const QRect &exposed, const std::vector<QStaticText> &labels,
               quint64 labelsGeneration, const ZoneGutters *zones = nullptr,
               int slotMinutes = DayPainter::DefaultSlotMinutes);
    void clear() { m_picture.drop(); }
    // Whether the last paint was copied from a picture kept from an earlier one.
    bool lastPaintWasCached() const { return m_picture.lastPaintWasCached(); }

private:
    struct Key
    {
        int viewportWidth = 0;
        int gutterWidth = 0;
        int hourHeight = 0;
        int lineHeight = 0;
        bool rightToLeft = false;
        qint64 palette = 0;
        quint64 labels = 0;
        quint64 axis = 0; // the time axis's key, 0 for the linear day
        int slotMinutes = 0;

        bool operator==(const Key &) const = default;
    };

    KeptPicture<Key> m_picture;
};

} // namespace Zentrav
