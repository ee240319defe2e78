// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QImage>

namespace Zentrav {

// A kept picture (premultiplied ARGB) that covers every one of its pixels becomes RGB32: the
// raster engine then copies it row by row instead of blending it pixel by pixel.
inline void dropAlphaIfOpaque(QImage &image)
{
    if (image.isNull() || image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return;
        }
    }
    image.convertTo(QImage::Format_RGB32);
}

} // namespace Zentrav
