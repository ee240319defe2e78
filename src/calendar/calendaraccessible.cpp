#include "calendaraccessible.h"

#include "calendar.h"

#include <QAccessible>
#include <QPointer>

namespace {

// One appointment of the shown day. It names its appointment by identifier, so it never holds
// on to data that a removal frees.
class AppointmentAccessible : public QAccessibleInterface
{
public:
    AppointmentAccessible(Calendar *calendar, quint64 id)
        : m_calendar(calendar)
        , m_id(id)
    { }

    bool isValid() const override { return index() >= 0; }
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

    QString text(QAccessible::Text t) const override
    {
        const qsizetype i = index();
        if (i < 0)
            return QString();
        const Appointment appointment = m_calendar->dayAppointment(i);
        switch (t) {
        case QAccessible::Name:
            return appointment.Subject();
        case QAccessible::Description:
            return appointment.Note();
        default:
            return QString();
        }
    }

    QRect rect() const override
    {
        const qsizetype i = index();
        if (i < 0)
            return QRect();
        const QRect local = m_calendar->dayAppointmentRect(i);
        return local.isEmpty() ? QRect()
                               : QRect(m_calendar->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = true;
        s.focusable = true;
        if (rect().isEmpty()) {
            s.invisible = true;
            s.offscreen = true;
        }
        return s;
    }

    qsizetype index() const
    {
        if (!m_calendar)
            return -1;
        for (qsizetype i = 0, n = m_calendar->dayAppointmentCount(); i < n; ++i) {
            if (m_calendar->dayAppointmentId(i) == m_id)
                return i;
        }
        return -1;
    }

    quint64 id() const { return m_id; }

private:
    QPointer<Calendar> m_calendar;
    quint64 m_id;
};

QAccessibleInterface *calendarFactory(const QString &className, QObject *object)
{
    if (className == QLatin1StringView("Calendar") && object && object->isWidgetType())
        return new CalendarAccessible(static_cast<Calendar *>(object));
    return nullptr;
}

} // namespace

void installCalendarAccessibility()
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
}

Calendar *CalendarAccessible::calendar() const
{
    return static_cast<Calendar *>(widget());
}

int CalendarAccessible::childCount() const
{
    return int(std::min<qsizetype>(calendar()->dayAppointmentCount(), INT_MAX));
}

QAccessibleInterface *CalendarAccessible::child(int index) const
{
    const quint64 id = calendar()->dayAppointmentId(index);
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
    const auto *appointment = dynamic_cast<const AppointmentAccessible *>(child);
    return appointment ? int(appointment->index()) : -1;
}

QAccessibleInterface *CalendarAccessible::childAt(int x, int y) const
{
    const qsizetype index = calendar()->dayAppointmentAt(calendar()->mapFromGlobal(QPoint(x, y)));
    return index < 0 ? nullptr : child(int(index));
}

QString CalendarAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        const QString name = QAccessibleWidget::text(t);
        return name.isEmpty() ? QStringLiteral("Calendar") : name;
    }
    return QAccessibleWidget::text(t);
}

void CalendarAccessible::dropStaleChildren()
{
    for (auto it = m_children.begin(); it != m_children.end();) {
        QAccessibleInterface *child = QAccessible::accessibleInterface(*it);
        if (!child || !child->isValid()) {
            QAccessible::deleteAccessibleInterface(*it);
            it = m_children.erase(it);
        } else {
            ++it;
        }
    }
}

void CalendarAccessible::childrenChanged(Calendar *calendar)
{
    if (!QAccessible::isActive())
        return;
    if (auto *iface
        = dynamic_cast<CalendarAccessible *>(QAccessible::queryAccessibleInterface(calendar)))
        iface->dropStaleChildren();
    QAccessibleEvent event(calendar, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}
