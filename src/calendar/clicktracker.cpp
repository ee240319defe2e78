// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "clicktracker.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace Zentrav {

// A click needs both the release and the end of the double-click interval, and whichever comes
// second emits it. press() records the item and starts the timer; release() and timeout() each
// note their half or finish the click. Signals go out after cancel(), so a slot may start a new
// press.
ClickTracker::ClickTracker(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ClickTracker::timeout);
}

void ClickTracker::press(Id id)
{
    cancel();
    if (id == 0)
        return;
    m_pressed = id;
    if (m_doubleClicksWanted)
        m_timer.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    else
        m_intervalPassed = true;
}

void ClickTracker::release(Id id)
{
    if (m_pressed == 0)
        return;
    if (id != m_pressed) {
        cancel(); // released somewhere else: no click
        return;
    }
    m_released = true;
    if (m_intervalPassed) {
        cancel();
        Q_EMIT clicked(id);
    }
}

void ClickTracker::doublePress(Id id)
{
    if (!m_doubleClicksWanted) {
        press(id);
        return;
    }
    // Stops the first press's timer, which would otherwise still raise clicked. The release after
    // this finds nothing pressed and is ignored.
    cancel();
    if (id != 0)
        Q_EMIT doubleClicked(id);
}

void ClickTracker::setDoubleClicksWanted(bool wanted)
{
    if (wanted == m_doubleClicksWanted)
        return;
    cancel();
    m_doubleClicksWanted = wanted;
}

void ClickTracker::cancel()
{
    m_timer.stop();
    m_pressed = 0;
    m_released = false;
    m_intervalPassed = false;
}

void ClickTracker::timeout()
{
    // Still held down: the click comes with the release.
    if (!m_released) {
        m_intervalPassed = true;
        return;
    }
    // Copied first, since cancel() zeroes m_pressed.
    const Id id = m_pressed;
    cancel();
    Q_EMIT clicked(id);
}

} // namespace Zentrav
