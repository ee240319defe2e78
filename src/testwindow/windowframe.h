// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSize>

class QWidget;

// The outer size of a top-level window, frame included, as the window manager reports it now.
//
// Qt reads a window's frame once after each configure and keeps it. A window manager may change
// the frame after that configure (on a maximize the client's new size can come before the new
// frame), and Qt would then report the old frame until the next configure. On X11 this reads the
// frame extents that the window manager publishes on the window, and tells each time it
// publishes new ones; elsewhere it is Qt's frame.
class WindowFrame : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit WindowFrame(QWidget *window);
    ~WindowFrame() override;

    QSize outerSize() const;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    // The window manager published new frame extents for the window.
    void changed();

private:
    QWidget *m_window;
    quint32 m_extentsAtom = 0; // 0 where there are no published extents to read
};
