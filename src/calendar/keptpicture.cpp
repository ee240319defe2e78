// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "keptpicture.h"

#include "opaqueimage.h"

#include <QEvent>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace Zentrav::KeptPictures {

namespace {

bool whole(qreal v)
{
    return std::abs(v - std::round(v)) < 1e-6;
}

} // namespace

bool isWhole(const QTransform &device)
{
    return device.type() <= QTransform::TxScale && whole(device.m11()) && whole(device.m22())
            && whole(device.dx()) && whole(device.dy());
}

int ratioFor(const QPainter &painter, QSize size)
{
    const QPaintDevice *target = painter.device();
    if (!target)
        return 0;
    const QTransform device = painter.deviceTransform();
    const qreal ratio = device.m11();
    // The device's own ratio too: a style draws some parts from pictures it makes at the
    // widget's ratio, which a copy at another would show scaled otherwise.
    if (!isWhole(device) || device.m22() != ratio || ratio < 1
        || target->devicePixelRatioF() != ratio)
        return 0;
    const int r = int(std::lround(ratio));
    if (qint64(size.width()) * size.height() * r * r > MaximumPixels)
        return 0;
    return r;
}

bool changesLook(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::StyleChange: // a style may be deleted and another made at its address
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::ScreenChangeInternal:
        return true;
    default:
        return false;
    }
}

QImage draw(QSize size, int ratio, const QPainter *like, Render render)
{
    if (size.isEmpty())
        return QImage();
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        if (like) {
            // What a painter on the widget starts with, which the renderer may rely on.
            painter.setRenderHints(like->renderHints());
            painter.setPen(like->pen());
            painter.setBrush(like->brush());
            painter.setFont(like->font());
            painter.setBackground(like->background());
            painter.setLayoutDirection(like->layoutDirection());
        }
        render(painter, QRect(QPoint(0, 0), size));
    }
    image.setDevicePixelRatio(1);
    dropAlphaIfOpaque(image);
    return image;
}

InDevicePixels::InDevicePixels(QPainter &painter)
    : m_painter(painter)
    , m_world(painter.worldTransform())
    , m_device(painter.deviceTransform())
{
    painter.setWorldTransform(m_device.inverted() * m_world);
}

InDevicePixels::~InDevicePixels()
{
    m_painter.setWorldTransform(m_world);
}

QPoint InDevicePixels::map(QPoint logical) const
{
    return m_device.map(logical);
}

void copy(QPainter &painter, const QImage &image, QPoint at, const QRect &source)
{
    const InDevicePixels device(painter);
    painter.drawImage(device.map(at), image, source);
}

void paintDirectly(QPainter &painter, QPoint origin, const QRect &part, Render render)
{
    // A painter with a world transform is another painter to a style (it may then draw what it
    // otherwise copies): none is set where none is needed.
    if (origin.isNull()) {
        render(painter, part);
        return;
    }
    painter.save();
    painter.translate(origin);
    render(painter, part);
    painter.restore();
}

} // namespace Zentrav::KeptPictures
