// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "calendaraccessible.h"
#include "calendaraccessibility.h"

#include "alldayband.h"
#include "calendar_p.h"
#include "columnheader.h"

#include <QAccessible>
#include <QPointer>
#include <QSet>

namespace Zentrav {

namespace {

// A rectangle of a widget on the screen, or empty when none of it is seen.
QRect onScreen(const QWidget *widget, const QRect &local)
{
    // Only the corner is mapped, since going to the screen moves a rectangle without changing its
    // size. An empty rectangle stays empty rather than becoming a point on the screen, because
    // state() of the items reads emptiness as "not seen".
    return local.isEmpty() ? QRect() : QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

// What an item with nothing else to say of its state says: whether it is seen.
QAccessible::State shownState(const QRect &screenRect)
{
    // The state is derived from the rectangle the item reports, so the two cannot contradict each
    // other: a rectangle clipped to nothing gives both flags.
    QAccessible::State s;
    if (screenRect.isEmpty()) {
        s.invisible = true;
        s.offscreen = true;
    }
    return s;
}

// Where each kind of child starts. With one column these are the list's places: its
// appointments, its slots, its markers. Every count is the model's per column, so a question
// costs a step per column, never one per appointment.
struct ChildLayout
{
    // At least one column is assumed even for an empty grid, because child() divides by the number
    // of columns.
    explicit ChildLayout(const CalendarPrivate *calendar)
        : p(calendar)
        , columns(std::max<qsizetype>(1, calendar->grid.count()))
    { }

    // Adds up the appointments of the columns before this one. With 3, 0 and 2 appointments the
    // columns start at 0, 3 and 3, and columnStart(3) gives 5, the total, which is also where the
    // slots begin.
    qsizetype columnStart(qsizetype column) const
    {
        qsizetype start = 0;
        for (qsizetype c = 0; c < column; ++c)
            start += p->model.count(c);
        return start;
    }
    qsizetype cellStart() const { return columnStart(columns); }
    // Slots are laid out row by row: the columns of slot 0, then those of slot 1. With 3 columns
    // and 5 appointments, slot 2 of column 1 is child 5 + 2 * 3 + 1 = 12. child() undoes this by
    // division and remainder, so the two must change together.
    qsizetype cellIndex(qsizetype column, int slot) const
    {
        return cellStart() + qsizetype(slot) * columns + column;
    }
    qsizetype markerStart() const { return cellStart() + p->slotCount() * columns; }
    qsizetype markersOf(qsizetype column) const
    {
        // overflow() takes no column, so it is asked inside atColumn(), which answers for the
        // column given here.
        return p->atColumn(column, [this] { return p->overflow().size(); });
    }
    qsizetype markerIndex(qsizetype column, qsizetype marker) const
    {
        qsizetype index = markerStart();
        // Asked for the column one past the last, the loop counts the markers of the whole grid.
        // moreRowIndex() uses that to get the place after the last marker.
        for (qsizetype c = 0; c < column; ++c)
            index += markersOf(c);
        return index + marker;
    }
    // The place is computed whether or not the band has such a row. Callers ask hasMoreRow()
    // before they count or return it.
    qsizetype moreRowIndex() const { return markerIndex(columns, 0); }

    // Not owned. A layout is built on the stack for one question and dropped, so its counts cannot
    // go stale.
    const CalendarPrivate *p;
    qsizetype columns;
};

// The accessibility interface counts children in int. A place beyond that becomes -1, meaning no
// such child, instead of being cut down to the number of a different child.
int childIndex(qsizetype index)
{
    return index < 0 || index > INT_MAX ? -1 : int(index);
}

// Asked anew at each question, so the calendar turns from list to table and back with its grid.
// The role, the table interface and the cells' roles all use this one test and therefore agree
// with each other.
bool isTable(const CalendarPrivate *p)
{
    return !p->grid.isSingle();
}

// What every item of the calendar's list shares: a leaf of the calendar's accessible tree, in
// its window, whose only interface beside its own is the list of actions.
class CalendarItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    explicit CalendarItemAccessible(Calendar *calendar)
        : m_calendar(calendar)
    { }

    // The items are no QObjects. They are found by the id they are registered under, and events
    // name them by the calendar and a child index.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        // The window handle belongs to the top-level widget, and is null until that has a native
        // window.
        return m_calendar ? m_calendar->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return m_calendar ? QAccessible::queryAccessibleInterface(m_calendar.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override { }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast comes before the pointer turns into void *, because the action interface is a
        // second base class and may lie at another address than the object itself.
        return type == QAccessible::ActionInterface
                ? static_cast<QAccessibleActionInterface *>(this)
                : nullptr;
    }

protected:
    // Passes the calendar on without a test of its own, so the items test m_calendar first, as
    // index() and the isValid() methods do.
    const CalendarPrivate *d() const { return CalendarPrivate::get(m_calendar.data()); }

    // Becomes null when the calendar is destroyed, which also makes it fit to be copied into the
    // queued calls below.
    QPointer<Calendar> m_calendar;
};

// One appointment of the shown day. It names its appointment by identifier, so it never holds
// on to data that a removal frees.
class AppointmentAccessible : public CalendarItemAccessible
{
public:
    AppointmentAccessible(Calendar *calendar, qsizetype column, AppointmentId id)
        : CalendarItemAccessible(calendar)
        , m_column(column)
        , m_id(id)
    { }

    // Valid as long as the appointment still has a place in this column. dropStaleChildren()
    // relies on this to find the items whose appointment was removed or whose day is no longer
    // shown.
    bool isValid() const override { return index() >= 0; }

    QStringList actionNames() const override
    {
        return { pressAction(), CalendarAccessible::doubleClickAction(), setFocusAction() };
    }

    QString localizedActionName(const QString &name) const override
    {
        // The action's name is a fixed key and only this text is translated. The base class has
        // translations for Qt's own action names, not for this one.
        if (name == CalendarAccessible::doubleClickAction())
            return Calendar::tr("Double click");
        return QAccessibleActionInterface::localizedActionName(name);
    }

    QString localizedActionDescription(const QString &name) const override
    {
        if (name == pressAction())
            return Calendar::tr("Raises the click event of the appointment");
        if (name == CalendarAccessible::doubleClickAction())
            return Calendar::tr("Raises the double-click event of the appointment");
        if (name == setFocusAction())
            return Calendar::tr("Selects the appointment");
        return QString();
    }

    void doAction(const QString &name) override
    {
        // The index serves only as a test that the appointment is still there; the actions
        // themselves go by identifier.
        const qsizetype i = index();
        if (i < 0)
            return;
        if (name == pressAction() || name == CalendarAccessible::doubleClickAction()) {
            // Queued: a listener may open a modal box, and the assistive technology's call must
            // be answered before that box closes, as a button's press is.
            const bool doubleClick = name != pressAction();
            // The call captures copies and not this, because the item can be deleted by
            // dropStaleChildren() before the event loop gets to it. The identifier stays
            // meaningful even if appointments are added or removed in between.
            QMetaObject::invokeMethod(
                    m_calendar.data(),
                    [calendar = m_calendar, id = m_id, doubleClick] {
                        if (!calendar)
                            return;
                        if (doubleClick)
                            calendar->activateAppointment(id);
                        else
                            calendar->clickAppointment(id);
                    },
                    Qt::QueuedConnection);
        } else if (name == setFocusAction()) {
            // Focus and active column come before the selection. selectionChanged() counts its
            // index from the active column and reports the focus only when the calendar has it, so
            // another order would report the wrong item or leave the focus out.
            m_calendar->setFocus(Qt::OtherFocusReason);
            // This column's, of the columns of an appointment of several days.
            CalendarPrivate::get(m_calendar.data())->setActiveColumn(m_column);
            m_calendar->setSelectedAppointment(m_id);
            m_calendar->ensureVisible(m_id);
        }
    }

    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (name == pressAction())
            return { QStringLiteral("Space") };
        if (name == CalendarAccessible::doubleClickAction())
            return { QStringLiteral("Return") };
        return {};
    }

    QString text(QAccessible::Text t) const override
    {
        const qsizetype i = index();
        if (i < 0)
            return QString();
        const Appointment appointment = m_calendar->appointment(m_id);
        switch (t) {
        case QAccessible::Name:
            return appointment.Subject();
        case QAccessible::Description: {
            const CalendarPrivate *p = d();
            // The day index i counts within m_column, so the description has to be asked for that
            // column and not for whichever is active.
            const QString description
                    = p->atColumn(m_column, [p, i] { return p->dayAppointmentDescription(i); });
            // Which of the columns: its date, and its resource when the columns show them.
            return isTable(p) ? p->header->columnText(m_column) + QStringLiteral(", ") + description
                              : description;
        }
        default:
            return QString();
        }
    }

    QRect rect() const override
    {
        const qsizetype i = index();
        if (i < 0)
            return QRect();
        const CalendarPrivate *p = d();
        // This rectangle is in the calendar's own coordinates, not the viewport's, so that it can
        // also lie in the full-day band. It is therefore mapped to the screen by the calendar,
        // unlike the slots.
        const QRect local = p->atColumn(m_column, [p, i] { return p->dayAppointmentRect(i); });
        return onScreen(m_calendar, local);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = true;
        s.focusable = true;
        const qsizetype i = index();
        const CalendarPrivate *p = d();
        // The current one in its active column; the others of several selected in each column
        // that shows them.
        const bool current = m_id == p->selected;
        // Take an appointment shown in columns 1 and 2, with column 2 active. As the current one
        // it is selected and focused in column 2 only, so that a single item has the focus. As
        // another of several selected it is selected in both columns and focused in neither.
        if (i >= 0 && (!current || m_column == p->activeColumn)) {
            s.selected = p->isSelected(m_id);
            s.focused = current && m_calendar->hasFocus();
        }
        if (rect().isEmpty()) {
            s.invisible = true;
            s.offscreen = true;
        }
        return s;
    }

    // Its day index in its column.
    qsizetype index() const
    {
        // The column is tested first, because the grid may have fewer columns now than when the
        // item was made. A negative result tells the callers that the appointment is gone.
        if (!m_calendar || m_column >= d()->model.columnCount())
            return -1;
        return d()->model.dayIndexOf(m_id, m_column);
    }

    qsizetype column() const { return m_column; }
    AppointmentId id() const { return m_id; }

private:
    // Column and identifier together name the item. A day index would shift as soon as an earlier
    // appointment is added or removed.
    qsizetype m_column;
    AppointmentId m_id;
};

// One slot of the slot cursor, named by its time, so that a screen reader says the time the
// cursor stands on. Its press raises timeRangeSelected for the slot, as Enter does. Over several
// columns it is a cell of the table, described by its column's date and resource.
class SlotAccessible : public CalendarItemAccessible, public QAccessibleTableCellInterface
{
public:
    SlotAccessible(Calendar *calendar, qsizetype column, int slot)
        : CalendarItemAccessible(calendar)
        , m_column(column)
        , m_slot(slot)
    { }

    // A slot item lasts as long as its column. When the grid shrinks, dropStaleChildren() removes
    // the cells of the columns that went.
    bool isValid() const override { return !m_calendar.isNull() && m_column < d()->grid.count(); }

    QAccessible::Role role() const override
    {
        return m_calendar && isTable(d()) ? QAccessible::Cell : QAccessible::ListItem;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cell interface is offered under the same condition as the Cell role, so a slot of a
        // single column stays a plain list item. Other types go to the base class, which knows the
        // actions.
        if (type == QAccessible::TableCellInterface && m_calendar && isTable(d()))
            return static_cast<QAccessibleTableCellInterface *>(this);
        return CalendarItemAccessible::interface_cast(type);
    }

    QStringList actionNames() const override { return { pressAction(), setFocusAction() }; }

    QString localizedActionDescription(const QString &name) const override
    {
        if (name == pressAction())
            return Calendar::tr("Selects the time slot as a range");
        if (name == setFocusAction())
            return Calendar::tr("Moves the slot cursor here");
        return QString();
    }

    void doAction(const QString &name) override
    {
        if (!isValid())
            return;
        if (name == pressAction()) {
            // Queued, as an appointment's press is: the listener may open a modal box.
            QMetaObject::invokeMethod(
                    m_calendar.data(),
                    [calendar = m_calendar, column = m_column, slot = m_slot] {
                        // Both tests are repeated here although doAction() made them: the calendar
                        // may be gone, or may show fewer columns, by the time the queued call
                        // runs.
                        if (!calendar)
                            return;
                        CalendarPrivate *p = CalendarPrivate::get(calendar.data());
                        if (column >= p->grid.count())
                            return;
                        p->atColumn(column, [p, slot] { p->raiseSlot(slot); });
                    },
                    Qt::QueuedConnection);
        } else if (name == setFocusAction()) {
            // slotFocused() says nothing without the focus and takes the cell of the active
            // column, so focus and column are set before the cursor moves. The last call brings a
            // column that was scrolled sideways back into view.
            m_calendar->setFocus(Qt::OtherFocusReason);
            CalendarPrivate *p = CalendarPrivate::get(m_calendar.data());
            p->setActiveColumn(m_column);
            p->setSlotCursor(m_slot);
            p->ensureColumnVisible(m_column);
        }
    }

    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (name == pressAction())
            return { QStringLiteral("Return") };
        return {};
    }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        switch (t) {
        case QAccessible::Name:
            return d()->slotName(m_slot);
        case QAccessible::Description:
            // The time alone says nothing of which day or resource.
            return isTable(d()) ? d()->header->columnText(m_column) : QString();
        default:
            return QString();
        }
    }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const CalendarPrivate *p = d();
        const QWidget *viewport = m_calendar->viewport();
        // The slot's rectangle is in viewport coordinates. One row of pixels is taken off at the
        // top and at the bottom, so a slot 20 pixels high is reported as 18. A slot scrolled out
        // of the viewport is clipped to nothing, which state() turns into invisible.
        const QRect local = p->atColumn(m_column, [p, this] { return p->slotRect(m_slot); })
                                    .adjusted(0, 1, 0, -1)
                                    .intersected(viewport->rect());
        return onScreen(viewport, local);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = true;
        s.focusable = true;
        if (!isValid())
            return s;
        const CalendarPrivate *p = d();
        // The slot cursor and a selected range are the active column's.
        if (m_column == p->activeColumn) {
            // An appointment that is selected takes the focus before the slot cursor. focusChild()
            // chooses in the same order, so both name the same item.
            if (p->keyboard.isPlaced() && p->keyboard.index() == m_slot && p->selected == 0)
                s.focused = m_calendar->hasFocus();
            // A slot is selected when its start lies in the range, whose end does not belong to
            // it. With a step of 30 and a range from 60 to 120, slots 2 and 3 start at 60 and 90
            // and are selected, while slot 4 starts at 120 and is not.
            const qint32 start = m_slot * p->slotStep();
            if (p->selectedRange && p->selectedRange->first <= start
                && start < p->selectedRange->second)
                s.selected = true;
        }
        if (rect().isEmpty()) {
            s.invisible = true;
            s.offscreen = true;
        }
        return s;
    }

    // The cell of the table.
    bool isSelected() const override { return state().selected; }
    // Defined below calendarInterface(), which both need to reach the table's cache of headers.
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override { return int(m_column); }
    int rowIndex() const override { return m_slot; }
    // No cell spans others: a slot takes one row and one column, however many slots an appointment
    // over it covers.
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    // The parent is the calendar's interface, which is the table whenever this cell interface is
    // offered.
    QAccessibleInterface *table() const override { return parent(); }

    qsizetype column() const { return m_column; }
    int slot() const { return m_slot; }

private:
    qsizetype m_column;
    int m_slot;
};

// A header of the table: a column's date and resource, as the header row draws them, or a
// row's time, as the gutter does. Not a child of the table: its cells name it.
class HeaderAccessible : public CalendarItemAccessible
{
public:
    HeaderAccessible(Calendar *calendar, Qt::Orientation orientation, qsizetype index)
        : CalendarItemAccessible(calendar)
        , m_orientation(orientation)
        , m_index(index)
    { }

    bool isValid() const override
    {
        if (!m_calendar)
            return false;
        // A column header goes with its column, so dropStaleChildren() removes it when the grid
        // shrinks.
        return m_orientation == Qt::Vertical || m_index < d()->grid.count();
    }

    QAccessible::Role role() const override
    {
        return m_orientation == Qt::Horizontal ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }

    // Undoes what the base class offers: a header has no actions and no cell interface. The empty
    // action methods below are there because the action interface declares them pure virtual.
    void *interface_cast(QAccessible::InterfaceType) override { return nullptr; }
    QStringList actionNames() const override { return {}; }
    void doAction(const QString &) override { }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return QString();
        // The index means a column or a slot depending on the orientation, which is why it is
        // never used without asking for that first.
        return m_orientation == Qt::Horizontal ? d()->header->columnText(m_index)
                                               : d()->slotName(int(m_index));
    }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const CalendarPrivate *p = d();
        if (m_orientation == Qt::Horizontal) {
            const QWidget *header = p->header;
            // A single column may be shown without its header row. The empty rectangle then makes
            // the header invisible in state().
            if (!header->isVisible())
                return QRect();
            // As the header row draws it: the columns scrolled sideways past the gutter.
            const int width = p->grid.right(m_index) - p->grid.left(m_index);
            // With a gutter of 60, a column from 200 to 300 and a scroll of 50, the header starts
            // at 60 + 200 - 50 = 210 and is 100 wide. From right to left in a row 800 wide, it is
            // mirrored to 800 - 210 - 100 = 490.
            int left = p->gutterWidth + p->grid.left(m_index) - p->scrollX;
            if (header->layoutDirection() == Qt::RightToLeft)
                left = header->width() - left - width;
            // Clipping leaves only what the header row shows of the column. A column scrolled away
            // completely becomes empty.
            const QRect local = QRect(left, 0, width, header->height()).intersected(header->rect());
            return onScreen(header, local);
        }
        // The gutter beside the row's slot.
        const QWidget *viewport = m_calendar->viewport();
        // Only the slot's top and height are used, so it does not matter which column the
        // rectangle was computed for.
        const QRect slot = p->slotRect(int(m_index));
        // The gutter is at the right edge in a right-to-left layout: in a viewport 800 wide with a
        // gutter of 60 it starts at 740.
        const int left = viewport->layoutDirection() == Qt::RightToLeft
                ? viewport->width() - p->gutterWidth
                : 0;
        const QRect local = QRect(left, slot.top(), p->gutterWidth, slot.height())
                                    .intersected(viewport->rect());
        return onScreen(viewport, local);
    }

    QAccessible::State state() const override { return shownState(rect()); }

private:
    Qt::Orientation m_orientation;
    qsizetype m_index;
};

// The cast is checked at run time, because another factory may answer for the calendar with an
// interface of its own class. Callers must expect null, as they must for no calendar.
CalendarAccessible *calendarInterface(Calendar *calendar)
{
    return calendar
            ? dynamic_cast<CalendarAccessible *>(QAccessible::queryAccessibleInterface(calendar))
            : nullptr;
}

QList<QAccessibleInterface *> SlotAccessible::columnHeaderCells() const
{
    // The header comes from the table's cache, so the cells of a column all name one and the same
    // header object. An invalid cell, or a calendar with another interface, gets an empty list.
    CalendarAccessible *table = calendarInterface(m_calendar.data());
    QAccessibleInterface *header = table && isValid() ? table->columnHeader(m_column) : nullptr;
    return header ? QList<QAccessibleInterface *> { header } : QList<QAccessibleInterface *> {};
}

QList<QAccessibleInterface *> SlotAccessible::rowHeaderCells() const
{
    CalendarAccessible *table = calendarInterface(m_calendar.data());
    // As for the column headers: the cells of a row share the header kept for their slot.
    QAccessibleInterface *header = table && isValid() ? table->rowHeader(m_slot) : nullptr;
    return header ? QList<QAccessibleInterface *> { header } : QList<QAccessibleInterface *> {};
}

// A "+N" marker of a crowded stretch of the hours, or the full-day band's "+N more" row: a
// button named as drawn, described by what it stands for, whose press opens its list. Named by
// its column and its place among the column's markers, which is all that tells one from another.
class MarkerAccessible : public CalendarItemAccessible
{
public:
    // Places among the markers start at 0, so -1 can never be one of them and a single field can
    // hold either meaning.
    static constexpr qsizetype MoreRow = -1;

    MarkerAccessible(Calendar *calendar, qsizetype column, qsizetype marker)
        : CalendarItemAccessible(calendar)
        , m_column(column)
        , m_marker(marker)
    { }

    bool isValid() const override
    {
        if (!m_calendar)
            return false;
        // The band's row belongs to no column and is tested before the column is looked at.
        if (m_marker == MoreRow)
            return d()->band->hasMoreRow();
        // Markers are known by their place alone. When a column goes from three markers to two,
        // the item for place 2 becomes invalid, while those for 0 and 1 now stand for whatever is
        // there.
        return m_column < d()->grid.count() && m_marker < ChildLayout(d()).markersOf(m_column);
    }

    QAccessible::Role role() const override { return QAccessible::Button; }

    QStringList actionNames() const override { return { pressAction() }; }

    QString localizedActionDescription(const QString &name) const override
    {
        return name == pressAction() ? Calendar::tr("Opens the list of the hidden appointments")
                                     : QString();
    }

    void doAction(const QString &name) override
    {
        if (name != pressAction() || !isValid())
            return;
        // Queued, so that the caller has its answer before the list takes the input.
        QMetaObject::invokeMethod(
                m_calendar.data(),
                [calendar = m_calendar, column = m_column, marker = m_marker] {
                    // open() is static and gets copies of the fields, because the item itself may
                    // have been dropped by the time this runs.
                    if (calendar)
                        open(CalendarPrivate::get(calendar.data()), column, marker);
                },
                Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        const CalendarPrivate *p = d();
        // Counted after the validity test, since marker() must not be asked for a place the
        // overflow no longer has.
        const qint32 count = hiddenCount();
        switch (t) {
        case QAccessible::Name:
            // What is drawn, and for a marker of the hours what its "+N" stands for.
            return m_marker == MoreRow
                    ? p->band->moreRowText()
                    : Calendar::tr("+%1 more").arg(m_calendar->locale().toString(count));
        case QAccessible::Description: {
            if (m_marker == MoreRow)
                return Calendar::tr("%n more full-day appointments", nullptr, count);
            const DayOverflow::Marker m = marker();
            auto time = [p](qint32 msecs) {
                // A stretch can reach to the end of the day, a time of day QTime cannot hold. The
                // remainder turns DayLength into 0, so such an end is read out as midnight.
                return p->clock.time(QTime::fromMSecsSinceStartOfDay(msecs % DayLayout::DayLength));
            };
            const QString hidden
                    = Calendar::tr("%n more appointments from %1 to %2", nullptr, count)
                              .arg(time(m.top), time(m.bottom));
            return isTable(p) ? p->header->columnText(m_column) + QStringLiteral(", ") + hidden
                              : hidden;
        }
        default:
            return QString();
        }
    }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const CalendarPrivate *p = d();
        if (m_marker == MoreRow) {
            // This row's rectangle is relative to the band, so the band maps it to the screen. The
            // markers of the hours are relative to the viewport.
            const QRect row = p->band->moreRowRect();
            return onScreen(p->band, row);
        }
        const QWidget *viewport = m_calendar->viewport();
        const QRect local
                = p->columnGeometry(m_column).markerRect(marker()).intersected(viewport->rect());
        return onScreen(viewport, local);
    }

    QAccessible::State state() const override { return shownState(rect()); }

    qsizetype column() const { return m_column; }
    qsizetype markerIndex() const { return m_marker; }

private:
    // Expects a marker in the hours that still exists: callers have dealt with MoreRow and with
    // isValid() before.
    DayOverflow::Marker marker() const
    {
        const CalendarPrivate *p = d();
        return p->atColumn(m_column, [p, this] { return p->overflow().marker(m_marker); });
    }

    qint32 hiddenCount() const
    {
        const CalendarPrivate *p = d();
        if (m_marker == MoreRow) {
            // Over several columns, what the active column's own count stands for.
            if (p->band->showsBars())
                return qint32(p->band->hiddenCount(p->activeColumn));
            // Otherwise what is hidden is the rest of the day's full-day appointments: 7 with 3
            // rows shown leave 4.
            return qint32(p->model.fullDayCount(p->activeColumn) - p->band->shownRowCount());
        }
        return marker().count;
    }

    // As a click does, with the selected appointment current when the list holds it.
    static void open(CalendarPrivate *p, qsizetype column, qsizetype marker)
    {
        if (marker != MoreRow) {
            // The list opens over the active column's markers.
            if (column >= p->grid.count())
                return;
            // Must come before the lines below: overflow(), selectedMarker() and selectedIndex()
            // take no column and speak of the active one.
            p->setActiveColumn(column);
            p->ensureColumnVisible(column);
        }
        if (marker == MoreRow) {
            if (p->band->hasMoreRow())
                p->popups.openMoreFullDay(p->band->isMoreRowSelected() ? p->selected : 0);
            return;
        }
        // Tested again after the wait in the queue, and only now that the active column is the
        // marker's own.
        if (marker >= p->overflow().size())
            return;
        const bool holdsSelected = p->selectedMarker() == marker;
        // Scrolled into view first, so that the list opens beside it.
        if (!holdsSelected) {
            qint32 first = -1;
            // forEachHidden() calls back for the marker's hidden entries, and the callback keeps
            // the first index and ignores the rest. The index counts timed entries only, so it
            // goes through the appointment's identifier to become the day index that
            // ensureVisible() takes.
            p->overflow().forEachHidden(p->model.layout(p->activeColumn), marker,
                                        [&first](qint32 index) {
                                            if (first < 0)
                                                first = index;
                                        });
            if (first >= 0)
                p->ensureVisible(p->dayIndexOf(p->model.timedEntry(first, p->activeColumn).id()));
        } else {
            // With the selected appointment in the list, that one is brought into view, not the
            // first hidden one.
            p->ensureVisible(p->selectedIndex());
        }
        p->popups.openMarker(marker, holdsSelected ? p->selected : 0);
    }

    qsizetype m_column;
    // The place among the column's markers, or MoreRow.
    qsizetype m_marker;
};

// One for the whole process, not one per calendar. Null when nobody has set it.
CalendarAccessible::Observer observer = nullptr;

QAccessibleInterface *calendarFactory(const QString &, QObject *object)
{
    // By type, not by class name: a host's own class named "Calendar" is not ours, and a
    // subclass of ours is.
    if (auto *calendar = qobject_cast<Calendar *>(object))
        return new CalendarAccessible(calendar);
    // Null leaves the object to the other factories, so that other widgets keep their usual
    // interfaces.
    return nullptr;
}

} // namespace

void CalendarAccessibility::install()
{
    // The initialiser of a local static runs at the first call only, so each calendar can call
    // this without installing the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(calendarFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// The role given here is only the base class's start value; role() answers by the grid as it is at
// the moment.
CalendarAccessible::CalendarAccessible(Calendar *calendar)
    : QAccessibleWidget(calendar, QAccessible::List)
{ }

// The items have no QObject whose end could remove them from Qt's cache. This interface registered
// them and has to delete them by their ids, or they would outlive it.
CalendarAccessible::~CalendarAccessible()
{
    for (QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
    for (QAccessible::Id id : std::as_const(m_slots))
        QAccessible::deleteAccessibleInterface(id);
    for (QAccessible::Id id : std::as_const(m_markers))
        QAccessible::deleteAccessibleInterface(id);
    for (QAccessible::Id id : std::as_const(m_headers))
        QAccessible::deleteAccessibleInterface(id);
}

Calendar *CalendarAccessible::calendar() const
{
    // The factory makes this interface for a Calendar and nothing else, so the cast needs no test.
    return static_cast<Calendar *>(widget());
}

QAccessible::Role CalendarAccessible::role() const
{
    return isTable(CalendarPrivate::get(calendar())) ? QAccessible::Table : QAccessible::List;
}

void *CalendarAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Offered under the same test as the Table role, so that a list never hands out a table
    // interface.
    if (type == QAccessible::TableInterface && isTable(CalendarPrivate::get(calendar())))
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

qsizetype CalendarAccessible::markerCount() const
{
    const CalendarPrivate *p = CalendarPrivate::get(calendar());
    const ChildLayout layout(p);
    // The difference of the two places is the number of markers over all columns. Two columns with
    // 2 and 1 markers and a "+N more" row give 3 + 1 = 4.
    return layout.moreRowIndex() - layout.markerStart() + (p->band->hasMoreRow() ? 1 : 0);
}

int CalendarAccessible::childCount() const
{
    const CalendarPrivate *p = CalendarPrivate::get(calendar());
    // The sum is made in the wide type and cut off at INT_MAX only at the end, because the
    // interface returns an int.
    return int(std::min<qsizetype>(ChildLayout(p).moreRowIndex() + (p->band->hasMoreRow() ? 1 : 0),
                                   INT_MAX));
}

QAccessibleInterface *CalendarAccessible::cell(qsizetype column, int slot) const
{
    const CalendarPrivate *p = CalendarPrivate::get(calendar());
    // Out-of-range arguments give null. childAt() and cellAt() depend on this and pass their
    // numbers on without testing them.
    if (column < 0 || column >= p->grid.count() || slot < 0 || slot >= p->slotCount())
        return nullptr;
    // The key is the column and slot, not the child index, which shifts whenever the number of
    // appointments changes.
    const auto key = std::make_pair(column, slot);
    const auto found = m_slots.constFind(key);
    if (found != m_slots.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto *child = new SlotAccessible(calendar(), column, slot);
    // Registering hands the new item to Qt's cache, and only its id is kept here. The next
    // question for this slot gets the same object again until it is dropped as stale.
    m_slots.insert(key, QAccessible::registerAccessibleInterface(child));
    return child;
}

QAccessibleInterface *CalendarAccessible::child(int index) const
{
    const CalendarPrivate *p = CalendarPrivate::get(calendar());
    const ChildLayout layout(p);
    if (index < 0)
        return nullptr;
    const qsizetype markerStart = layout.markerStart();
    // The kinds are tested from the end of the list to its start, so each test needs only the
    // place where its kind begins.
    if (index >= markerStart) {
        // Each column's markers in time order, then the band's "+N more" row.
        qsizetype marker = index - markerStart;
        qsizetype column = 0;
        for (; column < layout.columns; ++column) {
            const qsizetype markers = layout.markersOf(column);
            if (marker < markers)
                break;
            marker -= markers;
        }
        // Past the markers of the last column, an offset of 0 is the band's row if there is one. A
        // larger offset lies beyond the last child.
        if (column == layout.columns) {
            if (marker > 0 || !p->band->hasMoreRow())
                return nullptr;
            // The row is always filed under column 0, so that it has a single entry in the cache.
            column = 0;
            marker = MarkerAccessible::MoreRow;
        }
        const auto key = std::make_pair(column, marker);
        const auto found = m_markers.constFind(key);
        if (found != m_markers.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto *child = new MarkerAccessible(calendar(), column, marker);
        m_markers.insert(key, QAccessible::registerAccessibleInterface(child));
        return child;
    }
    const qsizetype cellStart = layout.cellStart();
    if (index >= cellStart) {
        // The reverse of cellIndex(): with 3 columns, offset 7 is column 7 % 3 = 1 and slot 7 / 3
        // = 2.
        const qsizetype at = index - cellStart;
        return cell(at % layout.columns, int(at / layout.columns));
    }
    // Takes off the count of each column in turn until the rest falls within one, which is then
    // the day index in that column.
    qsizetype dayIndex = index;
    qsizetype column = 0;
    for (; column < layout.columns; ++column) {
        const qsizetype count = p->model.count(column);
        if (dayIndex < count)
            break;
        dayIndex -= count;
    }
    const AppointmentId id = p->model.idAt(dayIndex, column);
    if (id == 0)
        return nullptr;
    // The column is part of the key because an appointment of several days has an item in each
    // column that shows it, all with the same identifier.
    const auto key = std::make_pair(column, id);
    const auto found = m_children.constFind(key);
    if (found != m_children.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto *child = new AppointmentAccessible(calendar(), column, id);
    m_children.insert(key, QAccessible::registerAccessibleInterface(child));
    return child;
}

// The reverse of child(), computed from what the item stands for, so it is right even after other
// children were added before it. Items that are no longer valid give -1, and so do headers, which
// are not children.
int CalendarAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const ChildLayout layout(CalendarPrivate::get(calendar()));
    if (const auto *marker = dynamic_cast<const MarkerAccessible *>(child)) {
        if (!marker->isValid())
            return -1;
        return childIndex(marker->markerIndex() == MarkerAccessible::MoreRow
                                  ? layout.moreRowIndex()
                                  : layout.markerIndex(marker->column(), marker->markerIndex()));
    }
    if (const auto *slot = dynamic_cast<const SlotAccessible *>(child))
        return slot->isValid() ? childIndex(layout.cellIndex(slot->column(), slot->slot())) : -1;
    const auto *appointment = dynamic_cast<const AppointmentAccessible *>(child);
    if (!appointment)
        return -1;
    // Asked afresh from the model, since the item keeps no index of its own.
    const qsizetype index = appointment->index();
    return index < 0 ? -1 : childIndex(layout.columnStart(appointment->column()) + index);
}

QAccessibleInterface *CalendarAccessible::childAt(int x, int y) const
{
    const CalendarPrivate *p = CalendarPrivate::get(calendar());
    const ChildLayout layout(p);
    // The point comes in screen coordinates. Two forms of it are needed: the band and the
    // appointments are looked up in the calendar's coordinates, the columns, markers and slots in
    // the viewport's.
    const QPoint pos = calendar()->mapFromGlobal(QPoint(x, y));
    const QPoint viewportPos = calendar()->viewport()->mapFrom(calendar(), pos);
    // The row's rectangle is relative to the band and is moved by the band's position to be
    // compared with the point. It is tested before the column, as it belongs to none.
    if (p->band->moreRowRect().translated(p->band->pos()).contains(pos)) {
        const int more = childIndex(layout.moreRowIndex());
        return more < 0 ? nullptr : child(more);
    }
    // The column under the point, in the band as in the hours.
    const qsizetype column = p->columnAt(viewportPos);
    if (column < 0)
        return nullptr;
    return p->atColumn(column, [&]() -> QAccessibleInterface * {
        // An appointment is preferred to a marker and a marker to the slot, because the slot is
        // there under both.
        const qsizetype index = p->dayAppointmentAt(pos);
        if (index >= 0)
            return child(childIndex(layout.columnStart(column) + index));
        const qsizetype marker = p->markerAt(viewportPos);
        if (marker >= 0)
            return child(childIndex(layout.markerIndex(column, marker)));
        // Empty time: the slot there.
        return cell(column, p->slotAt(viewportPos));
    });
}

QAccessible::State CalendarAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.multiSelectable = true;
    s.extSelectable = true;
    return s;
}

QAccessibleInterface *CalendarAccessible::focusChild() const
{
    const CalendarPrivate *p = CalendarPrivate::get(calendar());
    // Without the focus on the calendar itself it may be on a widget inside it, which the base
    // class finds.
    if (!calendar()->hasFocus())
        return QAccessibleWidget::focusChild();
    const ChildLayout layout(p);
    const qsizetype selected = p->selectedIndex();
    // A selected appointment comes before the slot cursor. If it has no place in the active
    // column, the result is -1 and the slot cursor is not used in its stead. With 5 appointments
    // in earlier columns and the selected one at day index 1, the child is 6.
    const qsizetype index = p->selected != 0
            ? (selected < 0 ? -1 : layout.columnStart(p->activeColumn) + selected)
            : p->keyboard.isPlaced() ? layout.cellIndex(p->activeColumn, p->keyboard.index())
                                     : -1;
    const int i = childIndex(index);
    return i < 0 ? QAccessibleWidget::focusChild() : child(i);
}

QAccessibleInterface *CalendarAccessible::cellAt(int row, int column) const
{
    // The table interface names the row first, cell() the column first.
    return cell(column, row);
}

int CalendarAccessible::selectedCellCount() const
{
    // Counted from the list itself, so that the number and the cells always match.
    return int(selectedCells().size());
}

QList<QAccessibleInterface *> CalendarAccessible::selectedCells() const
{
    // A selected range is the active column's: at most a day of slots.
    const CalendarPrivate *p = CalendarPrivate::get(calendar());
    QList<QAccessibleInterface *> cells;
    if (!p->selectedRange)
        return cells;
    const qint32 step = p->slotStep();
    // The start is rounded down to a slot and the end up, and both are kept within the day. With a
    // step of 30, the range from 60 to 120 gives first = 2 and last = (120 + 29) / 30 = 4, so
    // slots 2 and 3.
    const int first = std::max(0, p->selectedRange->first / step);
    const int last = std::min<int>(p->slotCount(), (p->selectedRange->second + step - 1) / step);
    for (int slot = first; slot < last; ++slot)
        cells.append(cell(p->activeColumn, slot));
    return cells;
}

QString CalendarAccessible::columnDescription(int column) const
{
    const CalendarPrivate *p = CalendarPrivate::get(calendar());
    return column >= 0 && column < p->grid.count() ? p->header->columnText(column) : QString();
}

QString CalendarAccessible::rowDescription(int row) const
{
    const CalendarPrivate *p = CalendarPrivate::get(calendar());
    return row >= 0 && row < p->slotCount() ? p->slotName(row) : QString();
}

int CalendarAccessible::columnCount() const
{
    return int(std::min<qsizetype>(CalendarPrivate::get(calendar())->grid.count(), INT_MAX));
}

int CalendarAccessible::rowCount() const
{
    return CalendarPrivate::get(calendar())->slotCount();
}

QAccessibleInterface *CalendarAccessible::columnHeader(qsizetype column) const
{
    if (column < 0 || column >= CalendarPrivate::get(calendar())->grid.count())
        return nullptr;
    // Column headers are filed under their column, from 0 up. The negative keys of the same cache
    // belong to the row headers.
    const auto found = m_headers.constFind(column);
    if (found != m_headers.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto *header = new HeaderAccessible(calendar(), Qt::Horizontal, column);
    m_headers.insert(column, QAccessible::registerAccessibleInterface(header));
    return header;
}

QAccessibleInterface *CalendarAccessible::rowHeader(int row) const
{
    if (row < 0 || row >= CalendarPrivate::get(calendar())->slotCount())
        return nullptr;
    // Row 0 is filed under -1 and row 5 under -6, so rows and columns share one cache without ever
    // meeting.
    const qsizetype key = -1 - qsizetype(row);
    const auto found = m_headers.constFind(key);
    if (found != m_headers.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto *header = new HeaderAccessible(calendar(), Qt::Vertical, row);
    m_headers.insert(key, QAccessible::registerAccessibleInterface(header));
    return header;
}

QString CalendarAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        // A name set by the host comes first; the default only keeps the calendar from being
        // announced with no name at all.
        const QString name = QAccessibleWidget::text(t);
        return name.isEmpty() ? Calendar::tr("Calendar") : name;
    }
    return QAccessibleWidget::text(t);
}

void CalendarAccessible::dropStaleChildren()
{
    // A generic lambda, because the caches have different key types. What is stale is left to each
    // item's isValid(), so a new kind of item needs only that method and a call below.
    auto drop = [](auto &children) {
        for (auto it = children.begin(); it != children.end();) {
            // The interface may already be gone from Qt's cache. Its id is then removed here too,
            // or child() would keep answering null for that place.
            QAccessibleInterface *child = QAccessible::accessibleInterface(*it);
            if (!child || !child->isValid()) {
                QAccessible::deleteAccessibleInterface(*it);
                // erase() gives the next entry, so the iterator moves on by itself only when
                // nothing was erased.
                it = children.erase(it);
            } else {
                ++it;
            }
        }
    };
    drop(m_children);
    drop(m_slots);
    drop(m_markers);
    drop(m_headers);
}

// Compares the total with the one last told and remembers the new one. A true result obliges the
// caller to send a reorder event, because the next call will find nothing changed.
bool CalendarAccessible::markersChanged()
{
    const qsizetype count = markerCount();
    if (count == m_toldMarkerCount)
        return false;
    m_toldMarkerCount = count;
    dropStaleChildren();
    return true;
}

void CalendarAccessible::setObserver(Observer o)
{
    observer = o;
}

bool CalendarAccessible::anyoneListens()
{
    // A test's observer counts as a listener, so events are made even where no assistive
    // technology runs.
    return observer || QAccessible::isActive();
}

void CalendarAccessible::send(QAccessibleEvent *event)
{
    // The observer sees the event before Qt does. The events sent from here live on the caller's
    // stack, so it may read the event during the call but not keep the pointer.
    if (observer)
        observer(event);
    QAccessible::updateAccessibility(event);
}

QString CalendarAccessible::doubleClickAction()
{
    // Not translated, because it is compared as a key in doAction(). The text for people comes
    // from localizedActionName().
    return QStringLiteral("Double click");
}

void CalendarAccessible::childAdded(Calendar *calendar, const std::function<qsizetype()> &indexOf)
{
    // Tested before the index is asked for, so that adding appointments costs no search while
    // nobody listens.
    if (!anyoneListens())
        return;
    if (isTable(CalendarPrivate::get(calendar))) {
        // The index given is of the active column, which need not be the new one's. Nothing
        // went stale: no children to drop, only the markers to count again.
        if (auto *iface
            = dynamic_cast<CalendarAccessible *>(QAccessible::queryAccessibleInterface(calendar)))
            iface->markersChanged(); // told by the event below
        QAccessibleEvent event(calendar, QAccessible::ObjectReorder);
        send(&event);
        return;
    }
    const qsizetype index = indexOf();
    if (index < 0 || index > INT_MAX)
        return;
    // The event names the new child by its place. In a single column the day index is already the
    // child index, because the appointments come first in the list.
    QAccessibleEvent event(calendar, QAccessible::ObjectCreated);
    event.setChild(int(index));
    send(&event);
    // Told after the appointment itself: the new one may crowd its hours and bring a marker with
    // it, which is a change at the other end of the list.
    tellMarkers(calendar);
}

void CalendarAccessible::tellMarkers(Calendar *calendar)
{
    // The markers follow from the layout and the view's width: any change of either may add
    // or remove some, at the end of the children.
    auto *iface
            = dynamic_cast<CalendarAccessible *>(QAccessible::queryAccessibleInterface(calendar));
    // Sends nothing when the number of markers is the one last told, so scrolling does not cause a
    // stream of reorder events.
    if (iface && iface->markersChanged()) {
        QAccessibleEvent event(calendar, QAccessible::ObjectReorder);
        send(&event);
    }
}

void CalendarAccessible::childrenChanged(Calendar *calendar)
{
    if (!anyoneListens())
        return;
    if (auto *iface
        = dynamic_cast<CalendarAccessible *>(QAccessible::queryAccessibleInterface(calendar))) {
        // The result is not needed, but the call must be made to remember the new count. Without
        // it, the next tellMarkers() would report the same change a second time.
        iface->markersChanged(); // told by the event below
        // Called in any case, since markersChanged() drops the stale items only when the count
        // differs, and another day can have just as many markers.
        iface->dropStaleChildren();
    }
    QAccessibleEvent event(calendar, QAccessible::ObjectReorder);
    send(&event);
}

void CalendarAccessible::childrenMoved(Calendar *calendar)
{
    if (!anyoneListens())
        return;
    // One event for the calendar stands for all its children, as their rectangles are computed
    // anew whenever they are asked for.
    QAccessibleEvent event(calendar, QAccessible::VisibleDataChanged);
    send(&event);
    tellMarkers(calendar);
}

void CalendarAccessible::selectionChanged(Calendar *calendar, qsizetype index)
{
    if (!anyoneListens() || index < 0)
        return;
    // The index is of the active column's list.
    index += ChildLayout(CalendarPrivate::get(calendar))
                     .columnStart(CalendarPrivate::get(calendar)->activeColumn);
    if (index > INT_MAX)
        return;
    // The selection is told first and the focus after it. The focus is told only when the calendar
    // has it, since a selection can also be made by the program while the user is elsewhere.
    QAccessibleEvent selection(calendar, QAccessible::Selection);
    selection.setChild(int(index));
    send(&selection);
    if (calendar->hasFocus()) {
        QAccessibleEvent focus(calendar, QAccessible::Focus);
        focus.setChild(int(index));
        send(&focus);
    }
}

void CalendarAccessible::selectionEdited(Calendar *calendar, qsizetype column, qsizetype index,
                                         bool added)
{
    if (!anyoneListens() || index < 0)
        return;
    // The column is given by the caller and need not be the active one: an appointment can join
    // the selection in several columns, each with its own item.
    index += ChildLayout(CalendarPrivate::get(calendar)).columnStart(column);
    if (index > INT_MAX)
        return;
    QAccessibleEvent event(calendar,
                           added ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
    event.setChild(int(index));
    send(&event);
}

void CalendarAccessible::currentFocused(Calendar *calendar, qsizetype index)
{
    // Only the focus moves here, so without the keyboard focus there is nothing to tell.
    if (!anyoneListens() || index < 0 || !calendar->hasFocus())
        return;
    index += ChildLayout(CalendarPrivate::get(calendar))
                     .columnStart(CalendarPrivate::get(calendar)->activeColumn);
    if (index > INT_MAX)
        return;
    QAccessibleEvent focus(calendar, QAccessible::Focus);
    focus.setChild(int(index));
    send(&focus);
}

void CalendarAccessible::slotFocused(Calendar *calendar, int slot)
{
    if (!anyoneListens() || !calendar->hasFocus() || slot < 0
        || slot >= CalendarPrivate::get(calendar)->slotCount())
        return;
    // The active column's cell: Ctrl with Left or Right moves the slot cursor to another.
    const CalendarPrivate *p = CalendarPrivate::get(calendar);
    // The cells lie behind the appointments of all columns. With 5 appointments, 3 columns and
    // column 0 active, slot 4 is child 5 + 4 * 3 = 17.
    const qsizetype index = ChildLayout(p).cellIndex(p->activeColumn, slot);
    if (index > INT_MAX)
        return;
    QAccessibleEvent focus(calendar, QAccessible::Focus);
    focus.setChild(int(index));
    send(&focus);
}

// From here on, the functions the calendar calls are passed on to the static methods of
// CalendarAccessible, so that the calendar needs neither that class nor Qt's accessibility
// headers.
bool CalendarAccessibility::anyoneListens()
{
    return CalendarAccessible::anyoneListens();
}

void CalendarAccessibility::childAdded(Calendar *calendar, const std::function<qsizetype()> &index)
{
    // The function is handed on without being called; whether the index is needed is decided
    // there.
    CalendarAccessible::childAdded(calendar, index);
}

void CalendarAccessibility::childrenChanged(Calendar *calendar)
{
    CalendarAccessible::childrenChanged(calendar);
}

void CalendarAccessibility::childrenMoved(Calendar *calendar)
{
    CalendarAccessible::childrenMoved(calendar);
}

void CalendarAccessibility::selectionChanged(Calendar *calendar, qsizetype index)
{
    CalendarAccessible::selectionChanged(calendar, index);
}

void CalendarAccessibility::selectionEdited(Calendar *calendar, qsizetype column, qsizetype index,
                                            bool added)
{
    CalendarAccessible::selectionEdited(calendar, column, index, added);
}

void CalendarAccessibility::currentFocused(Calendar *calendar, qsizetype index)
{
    CalendarAccessible::currentFocused(calendar, index);
}

void CalendarAccessibility::slotFocused(Calendar *calendar, int slot)
{
    CalendarAccessible::slotFocused(calendar, slot);
}

} // namespace Zentrav
