// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// Renders the calendar alone, with the sample meetings, in states the window cannot be held in
// for a picture: a drag in progress (Meeting 2 moved down, its preview giving the new times),
// the now line at a fixed time of a fixed day, and the keyboard's slot cursor with a range made
// with Shift. It reaches the calendar's internals
// to set the clock, so it links them rather than the shared library the window uses.
// Usage: render_calendar <output folder>
#include "calendar_p.h"
#include <Zentrav/calendar.h>
#include <Zentrav/calendarprinter.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleFactory>
#include <QTimeZone>

#include <cstdio>

using namespace Zentrav;

namespace {

const QDate day(2026, 3, 9);

void addSampleMeetings(Calendar &calendar)
{
    const QString note = QStringLiteral("Note:\r\nRemember to bring cigars and whiskey");
    struct Meeting
    {
        int startHour, startMinute, endHour, endMinute;
        const char *subject;
    };
    for (const Meeting &m :
         { Meeting { 9, 0, 9, 45, "Meeting 1" }, Meeting { 9, 30, 11, 0, "Meeting 2" },
           Meeting { 12, 30, 14, 0, "Meeting 3" }, Meeting { 10, 0, 12, 45, "Meeting 4" },
           Meeting { 11, 0, 13, 0, "Meeting 5" } })
        calendar.addAppointment(QDateTime(day, QTime(m.startHour, m.startMinute)),
                                QDateTime(day, QTime(m.endHour, m.endMinute)),
                                QString::fromLatin1(m.subject), note);
}

void setUp(Calendar &calendar)
{
    calendar.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    calendar.setDate(day);
    calendar.setHourHeight(48);
    calendar.resize(520, 400);
    addSampleMeetings(calendar);
    calendar.scrollToTime(QTime(8, 30));
}

void mouse(QWidget *viewport, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), viewport->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

bool renderDrag(const QString &file)
{
    Calendar calendar;
    setUp(calendar);
    calendar.show();
    QApplication::processEvents();
    QWidget *viewport = calendar.viewport();
    const AppointmentId meeting2 = calendar.dayAppointments().at(1);
    const QPoint from = calendar.appointmentRect(meeting2).center() - viewport->pos();
    // Down by an hour and a quarter, in steps as a hand moves, the button held.
    mouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
    const int travel = calendar.HourHeight() * 5 / 4;
    for (int i = 1; i <= 5; ++i)
        mouse(viewport, QEvent::MouseMove, from + QPoint(2 * i, travel * i / 5), Qt::LeftButton);
    QApplication::processEvents();
    if (!CalendarPrivate::get(&calendar)->edit.drag().isDragging()) {
        std::fprintf(stderr, "render_calendar: the drag did not begin\n");
        return false;
    }
    return calendar.grab().save(file);
}

// Meetings 1, 3 and 5 selected, Meeting 5 dragged an hour later: the three move together, their
// previews drawn where they would land.
bool renderGroupDrag(const QString &file)
{
    Calendar calendar;
    setUp(calendar);
    calendar.show();
    QApplication::processEvents();
    const QList<AppointmentId> meetings = calendar.dayAppointments();
    QList<AppointmentId> group;
    for (const AppointmentId id : meetings) {
        const QString subject = calendar.appointment(id).Subject();
        if (subject == QLatin1String("Meeting 1") || subject == QLatin1String("Meeting 3")
            || subject == QLatin1String("Meeting 5"))
            group.append(id);
    }
    calendar.setSelectedAppointments(group);
    QWidget *viewport = calendar.viewport();
    const QPoint from = calendar.appointmentRect(group.at(1)).center() - viewport->pos();
    mouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= 5; ++i)
        mouse(viewport, QEvent::MouseMove, from + QPoint(0, calendar.HourHeight() * i / 5),
              Qt::LeftButton);
    QApplication::processEvents();
    if (!CalendarPrivate::get(&calendar)->edit.drag().isDragging()
        || calendar.selectedAppointments().size() != 3) {
        std::fprintf(stderr, "render_calendar: the group drag did not begin\n");
        return false;
    }
    return calendar.grab().save(file);
}

bool renderNowLine(const QString &file)
{
    Calendar calendar;
    CalendarPrivate::get(&calendar)->nowLine.setClock([] { return QDateTime(day, QTime(10, 40)); });
    setUp(calendar);
    calendar.setFocusPolicy(Qt::NoFocus); // the line alone, no slot cursor
    calendar.show();
    QApplication::processEvents();
    if (!CalendarPrivate::get(&calendar)->nowLine.y()) {
        std::fprintf(stderr, "render_calendar: no now line\n");
        return false;
    }
    return calendar.grab().save(file);
}

void key(Calendar &calendar, Qt::Key which, Qt::KeyboardModifiers modifiers = {})
{
    QKeyEvent press(QEvent::KeyPress, which, modifiers);
    QApplication::sendEvent(&calendar, &press);
    QKeyEvent release(QEvent::KeyRelease, which, modifiers);
    QApplication::sendEvent(&calendar, &release);
}

bool renderSlotCursor(const QString &file)
{
    Calendar calendar;
    setUp(calendar);
    calendar.setHourHeight(80); // a line of text fits a quarter hour
    calendar.scrollToTime(QTime(13, 30));
    calendar.show();
    QApplication::setActiveWindow(&calendar);
    calendar.setFocus();
    QApplication::processEvents();
    // From 13:30 down to 14:00, then a range of three quarters with Shift.
    key(calendar, Qt::Key_Down);
    key(calendar, Qt::Key_Down);
    for (int i = 0; i < 3; ++i)
        key(calendar, Qt::Key_Down, Qt::ShiftModifier);
    QApplication::processEvents();
    if (!CalendarPrivate::get(&calendar)->keyboard.isShown()) {
        std::fprintf(stderr, "render_calendar: no slot cursor\n");
        return false;
    }
    return calendar.grab().save(file);
}

// A busy week: the sample meetings on every working day, a conference of three days, a night
// shift into Wednesday, with the now line on Tuesday.
bool renderWeek(const QString &file)
{
    Calendar calendar;
    CalendarPrivate::get(&calendar)->nowLine.setClock(
            [] { return QDateTime(day.addDays(1), QTime(10, 40)); });
    calendar.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    calendar.setDate(day);
    calendar.showWeek();
    calendar.setHourHeight(34);
    calendar.resize(1600, 900);
    const QString note = QStringLiteral("Note:\r\nRemember to bring cigars and whiskey");
    for (int i = 0; i < 7; ++i) {
        const QDate on = calendar.date().addDays(i);
        if (on.dayOfWeek() >= Qt::Saturday)
            continue;
        const int shift = i % 3;
        calendar.addAppointment(QDateTime(on, QTime(9, 0)), QDateTime(on, QTime(9, 45)),
                                QStringLiteral("Meeting 1"), note);
        calendar.addAppointment(QDateTime(on, QTime(9 + shift, 30)),
                                QDateTime(on, QTime(11 + shift, 0)), QStringLiteral("Meeting 2"),
                                note);
        calendar.addAppointment(QDateTime(on, QTime(12, 30)), QDateTime(on, QTime(14, 0)),
                                QStringLiteral("Meeting 3"), note);
        calendar.addAppointment(QDateTime(on, QTime(10, 0)), QDateTime(on, QTime(12, 45)),
                                QStringLiteral("Meeting 4"), note);
    }
    // The direct API adds full-day appointments of one day; the store takes longer ones.
    CalendarPrivate *d = CalendarPrivate::get(&calendar);
    const DateTime first = DateTime::fromLinearMSecs(DateTime::epoch().daysTo(day.addDays(1))
                                                     * DateTime::MSecsPerDay);
    const DateTime last = DateTime::fromLinearMSecs(DateTime::epoch().daysTo(day.addDays(3))
                                                    * DateTime::MSecsPerDay);
    d->apply(d->directModel()->add(
            Appointment(0, first, last, QStringLiteral("Conference"), QString(), true)));
    calendar.addFullDayAppointment(day.addDays(4), QStringLiteral("Release day"), QString());
    calendar.addAppointment(QDateTime(day.addDays(1), QTime(21, 0)),
                            QDateTime(day.addDays(2), QTime(2, 0)), QStringLiteral("Night shift"),
                            QString());
    calendar.scrollToTime(QTime(0, 0));
    calendar.setFocusPolicy(Qt::NoFocus);
    calendar.show();
    QApplication::processEvents();
    if (!calendar.grab().save(file))
        return false;
    // Monday's Meeting 3 dragged to Wednesday afternoon: the preview says its new day.
    QWidget *viewport = calendar.viewport();
    AppointmentId meeting3 = 0;
    for (const Appointment &a : calendar.appointments()) {
        if (a.subject() == QStringLiteral("Meeting 3") && a.startDateTime().date() == day)
            meeting3 = a.id();
    }
    const QPoint from = calendar.appointmentRect(meeting3).center() - viewport->pos();
    const int columnWidth = calendar.appointmentRect(meeting3).width() * 2;
    mouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= 8; ++i)
        mouse(viewport, QEvent::MouseMove, from + QPoint(columnWidth * i / 4, 3 * 34 * i / 8),
              Qt::LeftButton);
    QApplication::processEvents();
    QString dragFile = file;
    dragFile.replace(QStringLiteral(".png"), QStringLiteral("-drag.png"));
    return calendar.grab().save(dragFile);
}

// Three days with the night collapsed to a band that counts what it hides, and the evening
// after 22:00 not shown: an early call and a late one are cut or counted.
bool renderCollapsed(const QString &file)
{
    Calendar calendar;
    calendar.setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    calendar.setDate(day);
    calendar.setDayCount(3);
    calendar.setHourHeight(36);
    calendar.resize(900, 620);
    addSampleMeetings(calendar);
    calendar.addAppointment(QDateTime(day, QTime(5, 0)), QDateTime(day, QTime(6, 0)),
                            QStringLiteral("Early call"));
    calendar.addAppointment(QDateTime(day.addDays(1), QTime(6, 0)),
                            QDateTime(day.addDays(1), QTime(8, 30)), QStringLiteral("Flight"));
    calendar.addAppointment(QDateTime(day.addDays(2), QTime(20, 30)),
                            QDateTime(day.addDays(2), QTime(23, 0)),
                            QStringLiteral("Late release"));
    calendar.setHoursShown(0, 22);
    calendar.collapseRange(QTime(0, 0), QTime(7, 0));
    calendar.scrollToTime(QTime(0, 0));
    calendar.setFocusPolicy(Qt::NoFocus);
    calendar.show();
    QApplication::processEvents();
    return calendar.grab().save(file);
}

// The busy week's first page as it prints: the columns of the days shown, through the same
// painting as the screen, on a letter page at 100 dots an inch.
bool renderPrint(const QString &file)
{
    Calendar calendar;
    calendar.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    calendar.setDate(day);
    calendar.setDayCount(3);
    calendar.resize(800, 600);
    addSampleMeetings(calendar);
    for (int i = 1; i < 3; ++i)
        calendar.addAppointment(QDateTime(day.addDays(i), QTime(9 + i, 0)),
                                QDateTime(day.addDays(i), QTime(11 + i, 30)),
                                QStringLiteral("Planning %1").arg(i));
    calendar.addFullDayAppointment(day.addDays(1), QStringLiteral("Offsite"), QString());
    CalendarPrintOptions options;
    options.setHours(8, 16);
    const CalendarPrinter printer(calendar, options);
    QImage page(QSize(850, 1100), QImage::Format_RGB32);
    page.setDotsPerMeterX(3937);
    page.setDotsPerMeterY(3937);
    page.fill(Qt::white);
    QPainter painter(&page);
    printer.paintPage(painter, 0, QRect(25, 25, 800, 1050));
    painter.end();
    return page.save(file);
}

// Three rooms over two days, resources above the days.
bool renderResources(const QString &file)
{
    Calendar calendar;
    calendar.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    calendar.setDate(day);
    calendar.setDayCount(2);
    calendar.setResources({ { QStringLiteral("a"), QStringLiteral("Room A"), QColor(0x1a73e8) },
                            { QStringLiteral("b"), QStringLiteral("Room B"), QColor(0x188038) },
                            { QStringLiteral("c"), QStringLiteral("Room C"), QColor(0xe37400) } });
    calendar.setResourceGrouping(Calendar::ResourceGrouping::ResourcesAboveDays);
    calendar.setHourHeight(48);
    calendar.resize(1200, 600);
    int n = 0;
    for (const char *room : { "a", "b", "c" }) {
        for (int i = 0; i < 2; ++i) {
            const QDate on = day.addDays(i);
            ++n;
            calendar.addResourceAppointment(
                    QDateTime(on, QTime(9 + n % 3, 0)), QDateTime(on, QTime(10 + n % 3, 30)),
                    QStringLiteral("Booking %1").arg(n), QString::fromLatin1(room));
            calendar.addResourceAppointment(
                    QDateTime(on, QTime(10, 0)), QDateTime(on, QTime(11, 0)),
                    QStringLiteral("Review %1").arg(n), QString::fromLatin1(room));
        }
    }
    calendar.scrollToTime(QTime(8, 30));
    calendar.setFocusPolicy(Qt::NoFocus);
    calendar.show();
    QApplication::processEvents();
    return calendar.grab().save(file);
}

// Three days from the Sunday Berlin's clocks go forward, with Berlin's and New York's hours
// beside the calendar's own (UTC when rendered as the docs are).
bool renderZones(const QString &file)
{
    Calendar calendar;
    calendar.setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QDate change(2026, 3, 29);
    calendar.setDate(change);
    calendar.setDayCount(3);
    calendar.setTimeZones({ QTimeZone("America/New_York"), QTimeZone("Europe/Berlin") });
    calendar.setHourHeight(40);
    calendar.resize(1000, 560);
    calendar.addAppointment(QDateTime(change, QTime(0, 30)), QDateTime(change, QTime(2, 0)),
                            QStringLiteral("Night batch"));
    calendar.addAppointment(QDateTime(change.addDays(1), QTime(7, 0)),
                            QDateTime(change.addDays(1), QTime(8, 0)),
                            QStringLiteral("Berlin stand-up"));
    calendar.addAppointment(QDateTime(change.addDays(1), QTime(13, 0)),
                            QDateTime(change.addDays(1), QTime(14, 0)),
                            QStringLiteral("New York call"));
    calendar.scrollToTime(QTime(0, 0));
    calendar.setFocusPolicy(Qt::NoFocus);
    calendar.show();
    QApplication::processEvents();
    return calendar.grab().save(file);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_calendar <folder>\n");
        return 2;
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool drag = renderDrag(folder + QStringLiteral("/screenshot-drag.png"));
    const bool groupDrag = renderGroupDrag(folder + QStringLiteral("/screenshot-group-drag.png"));
    const bool nowLine = renderNowLine(folder + QStringLiteral("/screenshot-nowline.png"));
    const bool slotCursor = renderSlotCursor(folder + QStringLiteral("/screenshot-slotcursor.png"));
    const bool week = renderWeek(folder + QStringLiteral("/screenshot-week.png"));
    const bool resources = renderResources(folder + QStringLiteral("/screenshot-resources.png"));
    const bool zones = renderZones(folder + QStringLiteral("/screenshot-zones.png"));
    const bool print = renderPrint(folder + QStringLiteral("/screenshot-print.png"));
    const bool collapsed = renderCollapsed(folder + QStringLiteral("/screenshot-collapsed.png"));
    return drag && groupDrag && nowLine && slotCursor && week && resources && zones && print
                    && collapsed
            ? 0
            : 1;
}
