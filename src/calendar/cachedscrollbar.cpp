// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "cachedscrollbar.h"

#include "opaqueimage.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>
#include <QTransform>

#include <cmath>

namespace Zentrav {

CachedScrollBar::CachedScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{ }

void CachedScrollBar::setCaching(bool on)
{
    m_caching = on;
    update();
}

bool CachedScrollBar::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove: {
        // The part under the pointer, found as QScrollBar finds it for its own paint: at the
        // hover event, from the bar as it is then.
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.subControls = QStyle::SC_All;
        m_hovered = style()->hitTestComplexControl(
                QStyle::CC_ScrollBar, &option,
                static_cast<QHoverEvent *>(event)->position().toPoint(), this);
        break;
    }
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
        // A style may be deleted and another made at its address.
        m_look = QImage();
        m_key = Key();
        break;
    default:
        break;
    }
    return QScrollBar::event(event);
}

void CachedScrollBar::mousePressEvent(QMouseEvent *event)
{
    m_buttonHeld = true;
    QScrollBar::mousePressEvent(event);
}

void CachedScrollBar::mouseReleaseEvent(QMouseEvent *event)
{
    QScrollBar::mouseReleaseEvent(event);
    if (event->buttons() == Qt::NoButton)
        m_buttonHeld = false;
}

void CachedScrollBar::hideEvent(QHideEvent *event)
{
    // Hiding ends a press on the bar (QScrollBar forgets the pressed part).
    m_buttonHeld = false;
    QScrollBar::hideEvent(event);
}

bool CachedScrollBar::styleDrawsFromOptionAlone() const
{
    const QStyle *s = style();
    while (const auto *proxy = qobject_cast<const QProxyStyle *>(s))
        s = proxy->baseStyle();
    // Qt's own styles that neither fade nor animate a scroll bar: others may repaint it for
    // frames of an animation that its option does not show.
    const char *name = s->metaObject()->className();
    return (qstrcmp(name, "QFusionStyle") == 0 || qstrcmp(name, "QWindowsStyle") == 0)
            && !style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this);
}

void CachedScrollBar::paintEvent(QPaintEvent *event)
{
    m_lastPaintCached = false;
    QPainter painter(this);
    const QTransform device = painter.deviceTransform();
    const qreal ratio = device.m11();
    const auto whole = [](qreal v) {
        return std::abs(v - std::round(v)) < 1e-6;
    };
    if (!m_caching || m_buttonHeld || device.type() > QTransform::TxScale || device.m22() != ratio
        || ratio < 1 || !whole(ratio) || !whole(device.dx()) || !whole(device.dy())
        || painter.device()->devicePixelRatioF() != ratio || !styleDrawsFromOptionAlone()) {
        painter.end();
        QScrollBar::paintEvent(event);
        return;
    }

    // As QScrollBar paints itself when nothing is pressed.
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = m_hovered;
    const Key key { style(),
                    option.rect,
                    int(std::lround(ratio)),
                    option.state,
                    option.direction,
                    option.palette.cacheKey(),
                    font(),
                    option.minimum,
                    option.maximum,
                    option.sliderPosition,
                    option.sliderValue,
                    option.singleStep,
                    option.pageStep,
                    option.upsideDown,
                    m_hovered };
    if (m_look.isNull() || !(key == m_key)) {
        QImage look(option.rect.size() * key.ratio, QImage::Format_ARGB32_Premultiplied);
        if (look.isNull())
            return;
        look.setDevicePixelRatio(key.ratio);
        look.fill(Qt::transparent);
        {
            QPainter lookPainter(&look);
            // What a painter on the widget starts with, which the style may rely on.
            lookPainter.setRenderHints(painter.renderHints());
            lookPainter.setPen(painter.pen());
            lookPainter.setBrush(painter.brush());
            lookPainter.setFont(painter.font());
            lookPainter.setBackground(painter.background());
            lookPainter.setLayoutDirection(painter.layoutDirection());
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &lookPainter, this);
        }
        look.setDevicePixelRatio(1);
        dropAlphaIfOpaque(look);
        m_look = look;
        m_key = key;
    } else {
        m_lastPaintCached = true;
    }
    // In device pixels: the copy is then a plain blit.
    painter.setWorldTransform(device.inverted());
    painter.drawImage(QPointF(device.dx(), device.dy()), m_look);
}

} // namespace Zentrav
