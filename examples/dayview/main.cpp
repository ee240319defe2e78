// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// A day view with a few appointments that says which one was clicked. With --self-test it
// clicks one itself and exits, so that a build can check it runs.
#include <Zentrav/calendar.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

// Builds a window with a calendar above a label and puts three timed appointments and a full-day
// one on the calendar's current date. From then on the calendar's clicked signal drives
// everything, and its handler writes the subject to both the label and standard output. The
// widgets are children of a window on the stack, which is declared after the application object
// and so destroyed before it.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Day view"));
    auto *calendar = new Zentrav::Calendar(&window);
    auto *status = new QLabel(QStringLiteral("Click an appointment"), &window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(calendar, 1);
    layout->addWidget(status);

    const QDate today = calendar->date();
    auto at = [today](int hour, int minute) {
        return QDateTime(today, QTime(hour, minute));
    };
    calendar->addAppointment(at(9, 0), at(9, 30), QStringLiteral("Stand-up"));
    const Zentrav::AppointmentId review = calendar->addAppointment(
            at(10, 0), at(11, 30), QStringLiteral("Design review"), QStringLiteral("Room 2"));
    // Starts at 11:00 while the design review runs until 11:30, so the day holds one half-hour
    // overlap.
    calendar->addAppointment(at(11, 0), at(12, 0), QStringLiteral("Lunch with the team"));
    calendar->addFullDayAppointment(today, QStringLiteral("Release day"));
    calendar->scrollToTime(QTime(8, 30));

    QObject::connect(calendar, &Zentrav::Calendar::clicked,
                     [status](const Zentrav::Appointment &appointment) {
                         status->setText(QStringLiteral("Clicked: ") + appointment.subject());
                         std::printf("clicked %s\n", qPrintable(appointment.subject()));
                     });

    window.resize(480, 600);
    window.show();
    if (app.arguments().contains(QStringLiteral("--self-test"))) {
        // The zero timer fires only once exec() is running; a quit() called before that would have
        // no effect and the program would stay open.
        QTimer::singleShot(0, calendar, [calendar, review] {
            calendar->clickAppointment(review);
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
