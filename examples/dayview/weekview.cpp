// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// A working week of two rooms side by side, with buttons for the weeks before and after; a
// click on a date in the header opens that day alone. With --self-test it moves an appointment
// into the next room's column, as Control+Right does, and exits, so that a build can check it
// runs.
#include <Zentrav/calendar.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Week view"));
    auto *calendar = new Zentrav::Calendar(&window);
    auto *previous = new QPushButton(QStringLiteral("◀ Previous"), &window);
    auto *week = new QPushButton(QStringLiteral("Work week"), &window);
    auto *next = new QPushButton(QStringLiteral("Next ▶"), &window);
    auto *status = new QLabel(QStringLiteral("Drag a meeting to another day or room"), &window);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(previous);
    buttons->addWidget(week);
    buttons->addWidget(next);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(&window);
    layout->addLayout(buttons);
    layout->addWidget(calendar, 1);
    layout->addWidget(status);

    const QString roomA = QStringLiteral("room-a");
    const QString roomB = QStringLiteral("room-b");
    calendar->showWorkWeek();
    calendar->setResources({ { roomA, QStringLiteral("Room A"), Qt::darkCyan },
                             { roomB, QStringLiteral("Room B"), Qt::darkYellow } });

    // The first and second working days shown, whichever weekdays the locale works.
    const QDate first = calendar->columnDate(0);
    const QDate second = calendar->columnDate(calendar->columnCount() > 2 ? 2 : 0);
    auto at = [](QDate day, int hour) {
        return QDateTime(day, QTime(hour, 0));
    };
    const Zentrav::AppointmentId planning = calendar->addResourceAppointment(
            at(first, 9), at(first, 10), QStringLiteral("Planning"), roomA);
    calendar->addResourceAppointment(at(first, 11), at(first, 12), QStringLiteral("Interviews"),
                                     roomB);
    calendar->addResourceAppointment(at(second, 14), at(second, 16), QStringLiteral("Workshop"),
                                     roomA, QStringLiteral("Bring laptops"));
    calendar->scrollToTime(QTime(8, 30));

    // Stepping through the weeks is the host's: by as many days as are shown.
    QObject::connect(previous, &QPushButton::clicked, calendar, [calendar] {
        calendar->setDate(calendar->date().addDays(-calendar->dayCount()));
    });
    QObject::connect(next, &QPushButton::clicked, calendar, [calendar] {
        calendar->setDate(calendar->date().addDays(calendar->dayCount()));
    });
    QObject::connect(week, &QPushButton::clicked, calendar, &Zentrav::Calendar::showWorkWeek);
    QObject::connect(calendar, &Zentrav::Calendar::dateActivated, calendar, [calendar](QDate day) {
        calendar->setHiddenDays({});
        calendar->setDayCount(1);
        calendar->setDate(day);
    });

    QObject::connect(calendar, &Zentrav::Calendar::appointmentChanged,
                     [status, roomB](const Zentrav::Appointment &appointment) {
                         const QString room = appointment.resource() == roomB
                                 ? QStringLiteral("Room B")
                                 : QStringLiteral("Room A");
                         const QString text = QStringLiteral("Moved ") + appointment.subject()
                                 + QStringLiteral(" to ") + room + QStringLiteral(", ")
                                 + appointment.startDateTime().toString(Qt::ISODate);
                         status->setText(text);
                         std::printf("%s\n", qPrintable(text));
                     });

    window.resize(900, 600);
    window.show();
    if (app.arguments().contains(QStringLiteral("--self-test"))) {
        QTimer::singleShot(0, calendar, [calendar, planning] {
            std::printf("%d columns from %s\n", calendar->columnCount(),
                        qPrintable(calendar->columnDate(0).toString(Qt::ISODate)));
            calendar->setFocus();
            calendar->setSelectedAppointment(planning);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
            QCoreApplication::sendEvent(calendar, &press);
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
