// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "framestrips.h"

#include <QFrame>
#include <QPainter>
#include <QPalette>
#include <QTransform>

#include <cmath>

namespace Zentrav {

namespace {

// QFrame::drawFrame is protected; a pointer to it through a subclass names the same member.
struct FrameAccess : QFrame
{
    using QFrame::drawFrame;
};

} // namespace

bool FrameStrips::paint(QFrame *frame)
{
    const int width = frame->frameWidth();
    if (width <= 0)
        return false;
    const QRect whole = frame->rect();
    const std::array<QRect, 4> sides = {
        QRect(0, 0, whole.width(), width),
        QRect(0, whole.height() - width, whole.width(), width),
        QRect(0, width, width, whole.height() - 2 * width),
        QRect(whole.width() - width, width, width, whole.height() - 2 * width),
    };
    QPainter painter(frame);
    for (const QRect &side : sides) {
        if (!side.isEmpty() && KeptPictures::ratioFor(painter, side.size()) == 0)
            return false;
    }
    const Key key { frame->size(),      frame->palette().cacheKey(), frame->frameStyle(),
                    frame->lineWidth(), frame->midLineWidth(),       frame->hasFocus(),
                    frame->isEnabled(), frame->isActiveWindow(),     frame->underMouse() };
    for (size_t i = 0; i < sides.size(); ++i) {
        const QRect &side = sides[i];
        if (side.isEmpty())
            continue;
        // The style's frame, seen through the side.
        const auto render = [&](QPainter &p, const QRect &) {
            p.translate(-side.topLeft());
            (frame->*(&FrameAccess::drawFrame))(&p);
            p.translate(side.topLeft());
        };
        painter.setClipRect(side);
        m_sides[i].paint(painter, key, side.size(), side.topLeft(),
                         QRect(QPoint(0, 0), side.size()), render);
    }
    return true;
}

void FrameStrips::drop()
{
    for (KeptPicture<Key> &side : m_sides)
        side.drop();
}

void FrameStrips::paintLines(QFrame *frame)
{
    const int width = frame->frameWidth();
    if (width <= 0)
        return;
    QPainter painter(frame);
    const QTransform device = painter.deviceTransform();
    // On whole device pixels the style's lines are whole already.
    if (device.type() > QTransform::TxScale || KeptPictures::isWhole(device))
        return;
    // Drawn in device pixels, over every one the logical frame touches: the children cover at
    // most the ones they share with it, so at least one stays the frame's on each side.
    painter.setWorldTransform(device.inverted());
    const QRect rect = frame->frameRect();
    const auto x = [&](int logical) {
        return device.m11() * logical + device.dx();
    };
    const auto y = [&](int logical) {
        return device.m22() * logical + device.dy();
    };
    const QColor color = frame->palette().color(QPalette::Mid);
    const auto fill = [&](qreal left, qreal top, qreal right, qreal bottom) {
        const int l = int(std::floor(left));
        const int t = int(std::floor(top));
        painter.fillRect(QRect(l, t, int(std::ceil(right)) - l, int(std::ceil(bottom)) - t), color);
    };
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    fill(x(rect.left()), y(rect.top()), x(right), y(rect.top() + width));
    fill(x(rect.left()), y(bottom - width), x(right), y(bottom));
    fill(x(rect.left()), y(rect.top()), x(rect.left() + width), y(bottom));
    fill(x(right - width), y(rect.top()), x(right), y(bottom));
}

} // namespace Zentrav
