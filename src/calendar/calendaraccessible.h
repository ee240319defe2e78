#pragma once

#include <QAccessibleWidget>
#include <QHash>

class Calendar;

// Installs the accessibility factory for Calendar (once per process).
void installCalendarAccessibility();

// The calendar as an assistive technology sees it: one object whose children are the shown
// day's appointments, full-day ones first, then the timed ones in time order.
class CalendarAccessible : public QAccessibleWidget
{
public:
    explicit CalendarAccessible(Calendar *calendar);
    ~CalendarAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;

    Calendar *calendar() const;

    // Tells the accessibility framework that the calendar's children changed (added, removed,
    // moved by scrolling) and forgets children whose appointment is gone.
    static void childrenChanged(Calendar *calendar);

private:
    void dropStaleChildren();

    mutable QHash<quint64, QAccessible::Id> m_children;
};
