// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QTimer>

#include <Zentrav/appointment.h>

namespace Zentrav {

// Tells a click from the first half of a double click. A press and release on the same item
// become a click only once the platform's double-click interval has passed without a second
// press; a double click raises doubleClicked alone. Items are named by a non-zero identifier.
class ClickTracker : public QObject
{
    Q_OBJECT
    // Whether a press still waits to be told a click or a double click. A property, so that a
    // test that sees the calendar only from outside can wait on it by this object's name.
    Q_PROPERTY(bool pending READ isPending)

public:
    using Id = AppointmentId;

    explicit ClickTracker(QObject *parent = nullptr);

    void press(Id id);
    void release(Id id);
    void doublePress(Id id);
    void cancel();
    bool isPending() const { return m_pressed != 0; }

    // With nobody to tell a double click to, there is nothing to wait for: a click is raised on
    // the release, and a second press in quick succession is one more click.
    void setDoubleClicksWanted(bool wanted);
    bool doubleClicksWanted() const { return m_doubleClicksWanted; }

Q_SIGNALS:
    void clicked(Id id);
    void doubleClicked(Id id);

private:
    void timeout();

    QTimer m_timer;
    Id m_pressed = 0;
    bool m_released = false;
    bool m_intervalPassed = false;
    bool m_doubleClicksWanted = true;
};

} // namespace Zentrav
