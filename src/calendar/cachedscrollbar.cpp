// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "cachedscrollbar.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>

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
    if (KeptPictures::changesLook(event))
        m_look.drop();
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
    // Where no look is kept the bar paints itself: the style's own paint is what a kept look is
    // checked against.
    QPainter painter(this);
    if (!m_caching || m_buttonHeld || !styleDrawsFromOptionAlone()
        || KeptPictures::ratioFor(painter, size()) == 0) {
        painter.end();
        QScrollBar::paintEvent(event);
        return;
    }
    // As QScrollBar paints itself when nothing is pressed.
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = m_hovered;
    const Key key { option.rect,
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
    const auto render = [&](QPainter &p, const QRect &) {
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &p, this);
    };
    // The option's rectangle is the bar's own, from (0, 0): the picture's origin is the bar's.
    m_look.paint(painter, key, option.rect.size(), QPoint(0, 0),
                 QRect(QPoint(0, 0), option.rect.size()), render);
    m_lastPaintCached = m_look.lastPaintWasCached();
}

} // namespace Zentrav
