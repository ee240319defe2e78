// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// A calendar of a whole week, for the end-to-end run over the accessibility bus: the week of
// Tuesday 10 March 2026 from Sunday, in United States English on the 24-hour clock, scrolled to
// 09:00, with a meeting on Monday morning. Fixed, so that the run knows what it must hear. A
// button above it holds the focus at the start, so that the run gives the calendar the focus.
#include <Zentrav/calendar.h>

#include <QApplication>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Zentrav week"));
    auto *calendar = new Zentrav::Calendar(&window);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    calendar->setMilitaryTime(true);
    calendar->setDate(QDate(2026, 3, 10));
    calendar->showWeek();
    const QDate monday(2026, 3, 9);
    calendar->addAppointment(QDateTime(monday, QTime(9, 0)), QDateTime(monday, QTime(9, 45)),
                             QStringLiteral("Planning"), QStringLiteral("Bring the release notes"));
    auto *today = new QPushButton(QStringLiteral("Today"), &window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(today);
    layout->addWidget(calendar, 1);
    today->setFocus();
    window.resize(1000, 600);
    window.show();
    calendar->scrollToTime(QTime(9, 0));
    return app.exec();
}
