// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessibleWidget>
#include <QHash>

#include <Zentrav/appointment.h>

#include <functional>

namespace Zentrav {

class Calendar;

// The calendar as an assistive technology sees it: one object whose children are the shown
// day's appointments, full-day ones first, then the timed ones in time order, after them the
// day's slots of the keyboard's slot cursor, one a quarter of an hour, named by their time, and
// last the buttons that stand for hidden appointments: the "+N" markers in time order, then the
// full-day band's "+N more" row.
class CalendarAccessible : public QAccessibleWidget
{
public:
    explicit CalendarAccessible(Calendar *calendar);
    ~CalendarAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    // The selected appointment, or else the slot cursor's slot, while the calendar has the focus.
    QAccessibleInterface *focusChild() const override;
    QString text(QAccessible::Text t) const override;

    Calendar *calendar() const;

    // Tell the accessibility framework what changed (CalendarAccessibility forwards here).
    // All do nothing while no assistive technology listens.
    static void childAdded(Calendar *calendar, const std::function<qsizetype()> &index);
    // Children removed or replaced (another day): forgets those whose appointment is gone.
    static void childrenChanged(Calendar *calendar);
    // Children moved on screen: scrolled, resized, another hour height.
    static void childrenMoved(Calendar *calendar);
    static void selectionChanged(Calendar *calendar, qsizetype index);
    static void slotFocused(Calendar *calendar, int slot);

    // The action that raises the double-click event; the press action raises the click.
    static QString doubleClickAction();

    // Sees every update event the calendars send, even when no assistive technology listens
    // (the framework drops them then): for logging and for tests. Null to stop.
    using Observer = void (*)(QAccessibleEvent *event);
    static void setObserver(Observer observer);

    // True when an assistive technology or an observer listens.
    static bool anyoneListens();

private:
    static void send(QAccessibleEvent *event);
    static void tellMarkers(Calendar *calendar);
    void dropStaleChildren();
    qsizetype markerCount() const;
    // True, once, when the markers came or went since last asked.
    bool markersChanged();

    mutable QHash<AppointmentId, QAccessible::Id> m_children;
    mutable QHash<int, QAccessible::Id> m_slots;
    mutable QHash<qsizetype, QAccessible::Id> m_markers; // by marker, the "+N more" row at -1
    qsizetype m_toldMarkerCount = 0;
};

} // namespace Zentrav
