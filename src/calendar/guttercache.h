// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "daygeometry.h"

#include <QImage>
#include <QRect>
#include <QStaticText>

#include <vector>

class QPainter;
class QPalette;

namespace Zentrav {

// The hour gutter of a whole day, drawn once by DayPainter::paintGutter and then copied: its
// twenty-four labels are the dearest part of the day's background to draw (glyph by glyph),
// and they only move with the scroll. The picture is of the unscrolled day, so scrolling keeps
// it; it is drawn again when the gutter's size, the hour height, the palette, the labels or
// the scale change. Where the gutter does not fall on whole device pixels it is painted as
// DayPainter paints it.
class GutterCache
{
public:
    // Paints what DayPainter::paintGutter paints of `exposed`. `labelsGeneration` changes
    // whenever the labels are made again (a font, locale or clock change).
    void paint(QPainter &painter, const QPalette &palette, const DayGeometry &geometry,
               int viewportHeight, const QRect &exposed, const std::vector<QStaticText> &labels,
               quint64 labelsGeneration);
    void clear() { m_image = QImage(); }
    // Whether the last paint was copied from a picture kept from an earlier one.
    bool lastPaintWasCached() const { return m_lastPaintCached; }

private:
    struct Key
    {
        QRect strip; // the gutter of the unscrolled day, in viewport coordinates
        int hourHeight = 0;
        int lineHeight = 0;
        bool rightToLeft = false;
        int ratio = 0;
        qint64 palette = 0;
        quint64 labels = 0;

        bool operator==(const Key &) const = default;
    };

    Key m_key;
    QImage m_image; // in device pixels, at ratio 1: copied without a transform
    bool m_lastPaintCached = false;
};

} // namespace Zentrav
