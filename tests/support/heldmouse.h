// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

// Drags as the window system sends them: QTest's own moves carry no button.
namespace TestSupport {

// The left button held down while the pointer moves.
inline void moveHeld(QWidget *widget, QPoint pos, Qt::KeyboardModifiers modifiers = {})
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), widget->mapToGlobal(QPointF(pos)),
                     Qt::NoButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(widget, &move);
}

// Pressed at `from`, moved in a few steps to `to` and let go there.
inline void dragOn(QWidget *widget, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mousePress(widget, Qt::LeftButton, modifiers, from);
    constexpr int steps = 4;
    for (int i = 1; i <= steps; ++i)
        moveHeld(widget, from + (to - from) * i / steps, modifiers);
    QTest::mouseRelease(widget, Qt::LeftButton, modifiers, to);
}

} // namespace TestSupport
