// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "guttercache.h"

#include "daypainter.h"
#include "opaqueimage.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace Zentrav {

namespace {

// Past this many device pixels (a tall hour height at a high scale) the gutter is drawn as it
// is: the picture would cost more memory than its drawing costs time.
constexpr qint64 MaximumPixels = qint64(4) << 20;

} // namespace

// Draws the gutter of the whole day once into an image and then copies the exposed part, so that
// scrolling costs a copy instead of text drawing. Where a pixel-for-pixel copy is not possible,
// DayPainter draws straight to the painter.
void GutterCache::paint(QPainter &painter, const QPalette &palette, const DayGeometry &geometry,
                        int viewportHeight, const QRect &exposed,
                        const std::vector<QStaticText> &labels, quint64 labelsGeneration)
{
    m_lastPaintCached = false;
    const TimeScale &scale = geometry.scale();
    const int lineHeight = painter.fontMetrics().height();
    // The unscrolled day, its last label and, when the view is taller, the view.
    const QRect strip = geometry.gutterRect(
            0, std::max(scale.dayHeight() + lineHeight, viewportHeight + scale.offset));
    const QRect target = exposed.intersected(geometry.gutterRect(exposed.top(), exposed.height()));
    const QTransform device = painter.deviceTransform();
    const qreal ratio = device.m11();
    const auto whole = [](qreal v) {
        return std::abs(v - std::round(v)) < 1e-6;
    };
    // The strip has midnight at row 0: at an offset of 200, exposed row 50 comes from strip row
    // 250.
    const QRect source = target.translated(-strip.left(), scale.offset);
    // The copy needs an unrotated painter with one whole scale, equal to the device's own, and an
    // origin on a device pixel; otherwise it would be resampled. The source must also lie wholly
    // inside the strip.
    if (device.type() > QTransform::TxScale || device.m22() != ratio || ratio < 1 || !whole(ratio)
        || !whole(device.dx()) || !whole(device.dy())
        || painter.device()->devicePixelRatioF() != ratio
        || qint64(strip.width()) * strip.height() * qint64(ratio * ratio) > MaximumPixels
        || !QRect(QPoint(0, 0), strip.size()).contains(source)) {
        DayPainter(painter, palette, geometry).paintGutter(exposed, labels);
        return;
    }
    if (target.isEmpty())
        return;

    // The scroll offset is no field of its own, so the image is reused while the strip keeps its
    // size. Label texts are not compared: the caller must pass a new generation when they change.
    const Key key { strip,
                    scale.hourHeight,
                    lineHeight,
                    geometry.isRightToLeft(),
                    int(std::lround(ratio)),
                    palette.cacheKey(),
                    labelsGeneration };
    if (m_image.isNull() || !(key == m_key)) {
        QImage image(strip.size() * key.ratio, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return;
        image.setDevicePixelRatio(key.ratio);
        image.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is altered and stored.
            QPainter stripPainter(&image);
            stripPainter.setFont(painter.font());
            stripPainter.setRenderHints(painter.renderHints());
            // Puts the strip's left edge at image column 0, wherever the gutter stands in the
            // view.
            stripPainter.translate(-strip.left(), 0);
            const DayGeometry unscrolled(geometry.viewportWidth(), geometry.gutterWidth(),
                                         TimeScale { scale.hourHeight, 0 },
                                         geometry.isRightToLeft() ? Qt::RightToLeft
                                                                  : Qt::LeftToRight,
                                         geometry.minimumBlockWidth());
            DayPainter(stripPainter, palette, unscrolled).paintGutter(strip, labels);
        }
        // Back to 1, so that drawImage counts in raw pixels and does not shrink the picture by the
        // ratio.
        image.setDevicePixelRatio(1);
        dropAlphaIfOpaque(image);
        m_image = image;
        m_key = key;
    } else {
        m_lastPaintCached = true;
    }
    // In device pixels: the copy is then a plain blit.
    const int r = key.ratio;
    painter.save();
    // Cancels the device transform, so the target below is given in device pixels.
    painter.setWorldTransform(device.inverted() * painter.worldTransform());
    painter.drawImage(
            QPointF(device.map(QPointF(target.topLeft()))), m_image,
            QRectF(source.x() * r, source.y() * r, source.width() * r, source.height() * r));
    painter.restore();
}

} // namespace Zentrav
