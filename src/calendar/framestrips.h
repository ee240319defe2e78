// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "keptpicture.h"

#include <QSize>

#include <array>

class QFrame;

namespace Zentrav {

// A frame's style-drawn frame, kept as its four sides: the style's stroke of the whole frame
// costs more than the rest of an empty calendar's repaint. Each side is copied under a clip of
// its own, which lets the raster engine copy it row by row, where the paint event's clip (the
// frame's ring less the children) is a region. The sides are dropped when the look changes.
class FrameStrips
{
public:
    // Paints the frame of `frame` from its kept sides, from within its paint event: false, and
    // nothing painted, where no sides are kept (the frame then paints itself).
    bool paint(QFrame *frame);
    void drop();

    // At a fractional scale factor the style's frame lines fall on device pixels that the
    // children then paint over, and vanish on some sides: they are drawn again in whole device
    // pixels, after the frame painted itself.
    static void paintLines(QFrame *frame);

private:
    // What the style draws the frame from, besides the style itself (whose change drops the
    // sides: a style may be deleted and another made at its address).
    struct Key
    {
        QSize size;
        qint64 palette = 0;
        int frameStyle = 0;
        int lineWidth = 0;
        int midLineWidth = 0;
        bool focused = false;
        bool enabled = false;
        bool active = false;
        bool hovered = false;
        bool operator==(const Key &) const = default;
    };

    std::array<KeptPicture<Key>, 4> m_sides; // top, bottom, left, right
};

} // namespace Zentrav
