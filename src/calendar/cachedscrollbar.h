// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "keptpicture.h"

#include <QFont>
#include <QRect>
#include <QScrollBar>
#include <QStyle>

namespace Zentrav {

// The calendar's scroll bar: the style's own, drawn once per look and then copied. A style's
// scroll bar is gradients over its whole height, which the raster engine fills span by span
// (and hands to worker threads): it cost more than the rest of an empty calendar's repaint, for
// a picture that changes only when the bar's value, range, size, state or palette does.
//
// The look is kept only where it follows from those alone: not while a button is held on the
// bar (the style then shows what is pressed, which only the bar knows), not for styles that
// animate their bars on their own, not where the bar does not fall on whole device pixels, and
// not when it is rendered at another ratio than its own (the style draws some parts from
// pictures of its own made at the widget's ratio, which would then be scaled otherwise). The
// look is dropped when the style, the palette, the font or the screen changes.
class CachedScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit CachedScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

    // On by default; off, every paint is the style's (what the kept look is checked against).
    // Turning it off does not drop what is kept.
    void setCaching(bool on);
    bool isCaching() const { return m_caching; }
    // Whether the last paint was copied from a look kept from an earlier one.
    bool lastPaintWasCached() const { return m_lastPaintCached; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Everything the style reads to draw the bar, besides the style itself (whose change drops
    // the look: a style may be deleted and another made at its address).
    struct Key
    {
        QRect rect;
        QStyle::State state;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        qint64 palette = 0;
        QFont font;
        int minimum = 0;
        int maximum = 0;
        int sliderPosition = 0;
        int sliderValue = 0;
        int singleStep = 0;
        int pageStep = 0;
        bool upsideDown = false;
        QStyle::SubControl hovered = QStyle::SC_None;

        bool operator==(const Key &) const = default;
    };

    bool styleDrawsFromOptionAlone() const;

    QStyle::SubControl m_hovered = QStyle::SC_None;
    bool m_buttonHeld = false;
    bool m_caching = true;
    bool m_lastPaintCached = false;
    KeptPicture<Key> m_look;
};

} // namespace Zentrav
