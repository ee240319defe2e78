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
// Over several columns it is a table, a row a slot and a column a day or a resource: the
// children are every column's appointments (column by column), then the cells row by row, then
// every column's markers (column by column) and the band's "+N more" row.
class CalendarAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit CalendarAccessible(Calendar *calendar);
    ~CalendarAccessible() override;

    QAccessible::Role role() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    // The selected appointment, or else the slot cursor's slot, while the calendar has the focus.
    QAccessibleInterface *focusChild() const override;
    // Several appointments may be selected at once, with Control and Shift.
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    Calendar *calendar() const;

    // The table, while there are several columns.
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int columnCount() const override;
    int rowCount() const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override { }

    // The header cells of a column (its date and resource) and of a row (its time).
    QAccessibleInterface *columnHeader(qsizetype column) const;
    QAccessibleInterface *rowHeader(int row) const;

    // Tell the accessibility framework what changed (CalendarAccessibility forwards here).
    // All do nothing while no assistive technology listens.
    static void childAdded(Calendar *calendar, const std::function<qsizetype()> &index);
    // Children removed or replaced (another day): forgets those whose appointment is gone.
    static void childrenChanged(Calendar *calendar);
    // Children moved on screen: scrolled, resized, another hour height.
    static void childrenMoved(Calendar *calendar);
    static void selectionChanged(Calendar *calendar, qsizetype index);
    static void selectionEdited(Calendar *calendar, qsizetype column, qsizetype index, bool added);
    static void currentFocused(Calendar *calendar, qsizetype index);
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
    QAccessibleInterface *cell(qsizetype column, int slot) const;

    // By column and then appointment, slot or marker: one appointment of several days is a
    // child of each of its columns. The "+N more" row is marker -1 of column 0.
    mutable QHash<std::pair<qsizetype, AppointmentId>, QAccessible::Id> m_children;
    mutable QHash<std::pair<qsizetype, int>, QAccessible::Id> m_slots;
    mutable QHash<std::pair<qsizetype, qsizetype>, QAccessible::Id> m_markers;
    // Header cells: a column's by its index, a row's by -1 - its slot.
    mutable QHash<qsizetype, QAccessible::Id> m_headers;
    qsizetype m_toldMarkerCount = 0;
};

} // namespace Zentrav
