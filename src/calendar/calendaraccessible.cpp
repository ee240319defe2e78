// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "calendaraccessible.h"
#include "calendaraccessibility.h"

#include "alldayband.h"
#include "calendar_p.h"

#include <QAccessible>
#include <QPointer>

namespace Zentrav {

namespace {

// What every item of the calendar's list shares: a leaf of the calendar's accessible tree, in
// its window, whose only interface beside its own is the list of actions.
class CalendarItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    explicit CalendarItemAccessible(Calendar *calendar)
        : m_calendar(calendar)
    { }

    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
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
        return type == QAccessible::ActionInterface
                ? static_cast<QAccessibleActionInterface *>(this)
                : nullptr;
    }

protected:
    const CalendarPrivate *d() const { return CalendarPrivate::get(m_calendar.data()); }

    QPointer<Calendar> m_calendar;
};

// One appointment of the shown day. It names its appointment by identifier, so it never holds
// on to data that a removal frees.
class AppointmentAccessible : public CalendarItemAccessible
{
public:
    AppointmentAccessible(Calendar *calendar, AppointmentId id)
        : CalendarItemAccessible(calendar)
        , m_id(id)
    { }

    bool isValid() const override { return index() >= 0; }

    QStringList actionNames() const override
    {
        return { pressAction(), CalendarAccessible::doubleClickAction(), setFocusAction() };
    }

    QString localizedActionName(const QString &name) const override
    {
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
        const qsizetype i = index();
        if (i < 0)
            return;
        if (name == pressAction() || name == CalendarAccessible::doubleClickAction()) {
            // Queued: a listener may open a modal box, and the assistive technology's call must
            // be answered before that box closes, as a button's press is.
            const bool doubleClick = name != pressAction();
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
            m_calendar->setFocus(Qt::OtherFocusReason);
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
        case QAccessible::Description:
            return d()->dayAppointmentDescription(i);
        default:
            return QString();
        }
    }

    QRect rect() const override
    {
        const qsizetype i = index();
        if (i < 0)
            return QRect();
        const QRect local = d()->dayAppointmentRect(i);
        return local.isEmpty() ? QRect()
                               : QRect(m_calendar->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = true;
        s.focusable = true;
        const qsizetype i = index();
        if (i >= 0 && m_id == m_calendar->selectedAppointment()) {
            s.selected = true;
            s.focused = m_calendar->hasFocus();
        }
        if (rect().isEmpty()) {
            s.invisible = true;
            s.offscreen = true;
        }
        return s;
    }

    qsizetype index() const { return m_calendar ? d()->dayIndexOf(m_id) : -1; }

    AppointmentId id() const { return m_id; }

private:
    AppointmentId m_id;
};

// One slot of the slot cursor, named by its time, so that a screen reader says the time the
// cursor stands on. Its press raises timeRangeSelected for the slot, as Enter does.
class SlotAccessible : public CalendarItemAccessible
{
public:
    SlotAccessible(Calendar *calendar, int slot)
        : CalendarItemAccessible(calendar)
        , m_slot(slot)
    { }

    bool isValid() const override { return !m_calendar.isNull(); }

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
        if (!m_calendar)
            return;
        if (name == pressAction()) {
            // Queued, as an appointment's press is: the listener may open a modal box.
            QMetaObject::invokeMethod(
                    m_calendar.data(),
                    [calendar = m_calendar, slot = m_slot] {
                        if (calendar)
                            CalendarPrivate::get(calendar.data())->raiseSlot(slot);
                    },
                    Qt::QueuedConnection);
        } else if (name == setFocusAction()) {
            m_calendar->setFocus(Qt::OtherFocusReason);
            CalendarPrivate::get(m_calendar.data())->setSlotCursor(m_slot);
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
        if (!m_calendar || t != QAccessible::Name)
            return QString();
        return d()->slotName(m_slot);
    }

    QRect rect() const override
    {
        if (!m_calendar)
            return QRect();
        const QWidget *viewport = m_calendar->viewport();
        const QRect local
                = d()->slotRect(m_slot).adjusted(0, 1, 0, -1).intersected(viewport->rect());
        return local.isEmpty() ? QRect()
                               : QRect(viewport->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = true;
        s.focusable = true;
        if (!m_calendar)
            return s;
        const CalendarPrivate *p = d();
        if (p->keyboard.isPlaced() && p->keyboard.index() == m_slot && p->selected == 0) {
            s.focused = m_calendar->hasFocus();
        }
        const qint32 start = m_slot * p->slotStep();
        if (p->selectedRange && p->selectedRange->first <= start
            && start < p->selectedRange->second)
            s.selected = true;
        if (rect().isEmpty()) {
            s.invisible = true;
            s.offscreen = true;
        }
        return s;
    }

    int slot() const { return m_slot; }

private:
    int m_slot;
};

// A "+N" marker of a crowded stretch of the hours, or the full-day band's "+N more" row: a
// button named as drawn, described by what it stands for, whose press opens its list. Named by
// its place among the markers, which is all that tells one from another.
class MarkerAccessible : public CalendarItemAccessible
{
public:
    static constexpr qsizetype MoreRow = -1;

    MarkerAccessible(Calendar *calendar, qsizetype marker)
        : CalendarItemAccessible(calendar)
        , m_marker(marker)
    { }

    bool isValid() const override
    {
        if (!m_calendar)
            return false;
        return m_marker == MoreRow ? d()->band->hasMoreRow() : m_marker < d()->overflow().size();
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
                [calendar = m_calendar, marker = m_marker] {
                    if (calendar)
                        open(CalendarPrivate::get(calendar.data()), marker);
                },
                Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        const CalendarPrivate *p = d();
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
            const DayOverflow::Marker &m = p->overflow().marker(m_marker);
            auto time = [p](qint32 msecs) {
                return p->clock.time(QTime::fromMSecsSinceStartOfDay(msecs % DayLayout::DayLength));
            };
            return Calendar::tr("%n more appointments from %1 to %2", nullptr, count)
                    .arg(time(m.top), time(m.bottom));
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
            const QRect row = p->band->moreRowRect();
            return row.isEmpty() ? QRect() : QRect(p->band->mapToGlobal(row.topLeft()), row.size());
        }
        const QWidget *viewport = m_calendar->viewport();
        const QRect local = p->dayGeometry()
                                    .markerRect(p->overflow().marker(m_marker))
                                    .intersected(viewport->rect());
        return local.isEmpty() ? QRect()
                               : QRect(viewport->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (rect().isEmpty()) {
            s.invisible = true;
            s.offscreen = true;
        }
        return s;
    }

    qsizetype marker() const { return m_marker; }

private:
    qint32 hiddenCount() const
    {
        const CalendarPrivate *p = d();
        if (m_marker == MoreRow)
            return p->band->showsBars()
                    ? qint32(p->band->hiddenCount(p->activeColumn))
                    : qint32(p->model.fullDayCount(p->activeColumn) - p->band->shownRowCount());
        return p->overflow().marker(m_marker).count;
    }

    // As a click does, with the selected appointment current when the list holds it.
    static void open(CalendarPrivate *p, qsizetype marker)
    {
        if (marker == MoreRow) {
            if (p->band->hasMoreRow())
                p->popups.openMoreFullDay(p->band->isMoreRowSelected() ? p->selected : 0);
            return;
        }
        if (marker >= p->overflow().size())
            return;
        const bool holdsSelected = p->selectedMarker() == marker;
        // Scrolled into view first, so that the list opens beside it.
        if (!holdsSelected) {
            qint32 first = -1;
            p->overflow().forEachHidden(p->model.layout(p->activeColumn), marker,
                                        [&first](qint32 index) {
                                            if (first < 0)
                                                first = index;
                                        });
            if (first >= 0)
                p->ensureVisible(p->dayIndexOf(p->model.timedEntry(first, p->activeColumn).id()));
        } else {
            p->ensureVisible(p->selectedIndex());
        }
        p->popups.openMarker(marker, holdsSelected ? p->selected : 0);
    }

    qsizetype m_marker;
};

CalendarAccessible::Observer observer = nullptr;

QAccessibleInterface *calendarFactory(const QString &, QObject *object)
{
    // By type, not by class name: a host's own class named "Calendar" is not ours, and a
    // subclass of ours is.
    if (auto *calendar = qobject_cast<Calendar *>(object))
        return new CalendarAccessible(calendar);
    return nullptr;
}

} // namespace

void CalendarAccessibility::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(calendarFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

CalendarAccessible::CalendarAccessible(Calendar *calendar)
    : QAccessibleWidget(calendar, QAccessible::List)
{ }

CalendarAccessible::~CalendarAccessible()
{
    for (QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
    for (QAccessible::Id id : std::as_const(m_slots))
        QAccessible::deleteAccessibleInterface(id);
    for (QAccessible::Id id : std::as_const(m_markers))
        QAccessible::deleteAccessibleInterface(id);
}

Calendar *CalendarAccessible::calendar() const
{
    return static_cast<Calendar *>(widget());
}

qsizetype CalendarAccessible::markerCount() const
{
    const CalendarPrivate *p = CalendarPrivate::get(calendar());
    return p->overflow().size() + (p->band->hasMoreRow() ? 1 : 0);
}

int CalendarAccessible::childCount() const
{
    const CalendarPrivate *p = CalendarPrivate::get(calendar());
    return int(std::min<qsizetype>(p->dayAppointmentCount() + p->slotCount() + markerCount(),
                                   INT_MAX));
}

QAccessibleInterface *CalendarAccessible::child(int index) const
{
    const CalendarPrivate *p = CalendarPrivate::get(calendar());
    const qsizetype appointments = p->dayAppointmentCount();
    if (index >= appointments + p->slotCount()) {
        // The markers in time order, then the band's "+N more" row.
        qsizetype marker = index - appointments - p->slotCount();
        if (marker >= markerCount())
            return nullptr;
        if (marker == p->overflow().size())
            marker = MarkerAccessible::MoreRow;
        const auto found = m_markers.constFind(marker);
        if (found != m_markers.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto *child = new MarkerAccessible(calendar(), marker);
        m_markers.insert(marker, QAccessible::registerAccessibleInterface(child));
        return child;
    }
    if (index >= appointments) {
        const qsizetype slot = index - appointments;
        const auto found = m_slots.constFind(int(slot));
        if (found != m_slots.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto *child = new SlotAccessible(calendar(), int(slot));
        m_slots.insert(int(slot), QAccessible::registerAccessibleInterface(child));
        return child;
    }
    const AppointmentId id = CalendarPrivate::get(calendar())->dayAppointmentId(index);
    if (id == 0)
        return nullptr;
    const auto found = m_children.constFind(id);
    if (found != m_children.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto *child = new AppointmentAccessible(calendar(), id);
    m_children.insert(id, QAccessible::registerAccessibleInterface(child));
    return child;
}

int CalendarAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (const auto *marker = dynamic_cast<const MarkerAccessible *>(child)) {
        if (!marker->isValid())
            return -1;
        const CalendarPrivate *p = CalendarPrivate::get(calendar());
        const qsizetype index = p->dayAppointmentCount() + p->slotCount()
                + (marker->marker() == MarkerAccessible::MoreRow ? p->overflow().size()
                                                                 : marker->marker());
        return index > INT_MAX ? -1 : int(index);
    }
    if (const auto *slot = dynamic_cast<const SlotAccessible *>(child)) {
        const qsizetype index
                = CalendarPrivate::get(calendar())->dayAppointmentCount() + slot->slot();
        return index > INT_MAX ? -1 : int(index);
    }
    const auto *appointment = dynamic_cast<const AppointmentAccessible *>(child);
    return appointment ? int(appointment->index()) : -1;
}

QAccessibleInterface *CalendarAccessible::childAt(int x, int y) const
{
    const CalendarPrivate *p = CalendarPrivate::get(calendar());
    const QPoint pos = calendar()->mapFromGlobal(QPoint(x, y));
    const qsizetype index = p->dayAppointmentAt(pos);
    if (index >= 0)
        return child(int(index));
    const qsizetype markers = p->dayAppointmentCount() + p->slotCount();
    const QPoint viewportPos = calendar()->viewport()->mapFrom(calendar(), pos);
    const qsizetype marker = p->markerAt(viewportPos);
    if (marker >= 0)
        return markers + marker > INT_MAX ? nullptr : child(int(markers + marker));
    if (p->band->moreRowRect().translated(p->band->pos()).contains(pos)) {
        const qsizetype more = markers + p->overflow().size();
        return more > INT_MAX ? nullptr : child(int(more));
    }
    // Empty time: the slot there.
    const int slot = p->slotAt(viewportPos);
    const qsizetype slotIndex = p->dayAppointmentCount() + slot;
    return slot < 0 || slotIndex > INT_MAX ? nullptr : child(int(slotIndex));
}

QAccessibleInterface *CalendarAccessible::focusChild() const
{
    const CalendarPrivate *p = CalendarPrivate::get(calendar());
    if (!calendar()->hasFocus())
        return QAccessibleWidget::focusChild();
    const qsizetype index = p->selected != 0 ? p->selectedIndex()
            : p->keyboard.isPlaced()         ? p->dayAppointmentCount() + p->keyboard.index()
                                             : -1;
    return index < 0 || index > INT_MAX ? QAccessibleWidget::focusChild() : child(int(index));
}

QString CalendarAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        const QString name = QAccessibleWidget::text(t);
        return name.isEmpty() ? Calendar::tr("Calendar") : name;
    }
    return QAccessibleWidget::text(t);
}

void CalendarAccessible::dropStaleChildren()
{
    auto drop = [](auto &children) {
        for (auto it = children.begin(); it != children.end();) {
            QAccessibleInterface *child = QAccessible::accessibleInterface(*it);
            if (!child || !child->isValid()) {
                QAccessible::deleteAccessibleInterface(*it);
                it = children.erase(it);
            } else {
                ++it;
            }
        }
    };
    drop(m_children);
    drop(m_markers);
}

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
    return observer || QAccessible::isActive();
}

void CalendarAccessible::send(QAccessibleEvent *event)
{
    if (observer)
        observer(event);
    QAccessible::updateAccessibility(event);
}

QString CalendarAccessible::doubleClickAction()
{
    return QStringLiteral("Double click");
}

void CalendarAccessible::childAdded(Calendar *calendar, const std::function<qsizetype()> &indexOf)
{
    if (!anyoneListens())
        return;
    const qsizetype index = indexOf();
    if (index < 0 || index > INT_MAX)
        return;
    QAccessibleEvent event(calendar, QAccessible::ObjectCreated);
    event.setChild(int(index));
    send(&event);
    tellMarkers(calendar);
}

void CalendarAccessible::tellMarkers(Calendar *calendar)
{
    // The markers follow from the layout and the view's width: any change of either may add
    // or remove some, at the end of the children.
    auto *iface
            = dynamic_cast<CalendarAccessible *>(QAccessible::queryAccessibleInterface(calendar));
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
        iface->markersChanged(); // told by the event below
        iface->dropStaleChildren();
    }
    QAccessibleEvent event(calendar, QAccessible::ObjectReorder);
    send(&event);
}

void CalendarAccessible::childrenMoved(Calendar *calendar)
{
    if (!anyoneListens())
        return;
    QAccessibleEvent event(calendar, QAccessible::VisibleDataChanged);
    send(&event);
    tellMarkers(calendar);
}

void CalendarAccessible::selectionChanged(Calendar *calendar, qsizetype index)
{
    if (!anyoneListens() || index < 0 || index > INT_MAX)
        return;
    QAccessibleEvent selection(calendar, QAccessible::Selection);
    selection.setChild(int(index));
    send(&selection);
    if (calendar->hasFocus()) {
        QAccessibleEvent focus(calendar, QAccessible::Focus);
        focus.setChild(int(index));
        send(&focus);
    }
}

void CalendarAccessible::slotFocused(Calendar *calendar, int slot)
{
    if (!anyoneListens() || !calendar->hasFocus() || slot < 0
        || slot >= CalendarPrivate::get(calendar)->slotCount())
        return;
    const qsizetype index = CalendarPrivate::get(calendar)->dayAppointmentCount() + slot;
    if (index > INT_MAX)
        return;
    QAccessibleEvent focus(calendar, QAccessible::Focus);
    focus.setChild(int(index));
    send(&focus);
}

bool CalendarAccessibility::anyoneListens()
{
    return CalendarAccessible::anyoneListens();
}

void CalendarAccessibility::childAdded(Calendar *calendar, const std::function<qsizetype()> &index)
{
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

void CalendarAccessibility::slotFocused(Calendar *calendar, int slot)
{
    CalendarAccessible::slotFocused(calendar, slot);
}

} // namespace Zentrav
