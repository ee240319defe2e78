// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/calendar.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointingDevice>
#include <QWidget>
#include <QWindow>

#include <chrono>

// What the benchmarks that time a person's wait through a shown window share: the clock, the
// top-level window that times its repaints, a probe of how much of a view was painted, and
// input posted as the window system posts it.
namespace timedwindow {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Runs the event loop until nothing is left for it to do now: posted events (the update
// requests among them) and timers that are due.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The top-level window: times each repaint the repaint manager does for it, which is the paint
// of every dirty widget inside and the flush.
class Host : public QWidget
{
public:
    Host(int width, int height) { resize(width, height); }

    double repaintSeconds = 0;
    int repaints = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::UpdateRequest)
            return QWidget::event(e);
        const auto start = Clock::now();
        const bool result = QWidget::event(e);
        repaintSeconds += seconds(start, Clock::now());
        ++repaints;
        return result;
    }
};

// Adds up the area of a view's paint events, to tell a partial repaint from a full one.
class PaintProbe : public QObject
{
public:
    qint64 area = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            for (const QRect &r : static_cast<QPaintEvent *>(e)->region())
                area += qint64(r.width()) * r.height();
        return false;
    }
};

// The whole calendar painted now, its day or columns included (Qt leaves an opaque child out of
// its parent's repaint unless it was marked dirty).
inline void repaintWhole(Zentrav::Calendar &c)
{
    c.viewport()->update();
    c.repaint();
}

// A click as the window system posts it: a press and a release at the same point.
inline void postClick(QWindow *target, QPoint local, QPoint global)
{
    const QPointingDevice *mouse = QPointingDevice::primaryPointingDevice();
    QCoreApplication::postEvent(target,
                                new QMouseEvent(QEvent::MouseButtonPress, local, local, global,
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
                                                mouse));
    QCoreApplication::postEvent(target,
                                new QMouseEvent(QEvent::MouseButtonRelease, local, local, global,
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier,
                                                mouse));
}

} // namespace timedwindow
