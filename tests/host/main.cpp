// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// A host's first program with the calendar: fill it, click an appointment, check what came back.
#include <Zentrav/Calendar>
#include <Zentrav/calendardialog.h>
#include <Zentrav/failure.h>
#include <Zentrav/translation.h>
#include <Zentrav/version.h>

#include <QApplication>

#include <cstdio>

static_assert(ZENTRAV_CALENDAR_VERSION >= ZENTRAV_CALENDAR_VERSION_CHECK(1, 0, 0));

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Zentrav::CalendarDialog dialog;
    Zentrav::Calendar *calendar = dialog.Calendar();
    const QDate day = calendar->date();
    const Zentrav::AppointmentId id = calendar->addAppointment(
            QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(10, 0)), QStringLiteral("Stand-up"));
    calendar->setProperty("hourHeight", 60);

    QString heard;
    QObject::connect(calendar, &Zentrav::Calendar::clicked,
                     [&heard](const Zentrav::Appointment &a) { heard = a.Subject(); });
    calendar->clickAppointment(id);

    bool refused = false;
    try {
        calendar->ScrollToTime(Zentrav::DateTime(1e12));
    } catch (const Zentrav::InvalidArgumentFailure &) {
        refused = true;
    }

    // Found beside the installed library, wherever the prefix is.
    const bool translated = Zentrav::installTranslation(QLocale(QLocale::German));

    const bool ok = translated && heard == QStringLiteral("Stand-up")
            && calendar->HourHeight() == 60 && calendar->dayAppointments().size() == 1 && refused;
    std::printf("%s\n", ok ? "host ok" : "host FAILED");
    return ok ? 0 : 1;
}
