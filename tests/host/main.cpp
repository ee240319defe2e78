// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// A host's first program with the calendar: fill it, click an appointment, check what came back.
#include <Zentrav/AppointmentRoles>
#include <Zentrav/Calendar>
#include <Zentrav/calendardialog.h>
#include <Zentrav/failure.h>
#include <Zentrav/translation.h>
#include <Zentrav/version.h>

#include <QApplication>
#include <QColor>
#include <QStandardItemModel>

#include <cstdio>

// Drives the calendar by two routes, appointments added through calls and appointments read from a
// Qt item model, and gathers the outcome of each check in flags that decide the exit code at the
// end. The version test is settled at compile time, so headers older than 1.0.0 stop the build.
static_assert(ZENTRAV_CALENDAR_VERSION >= ZENTRAV_CALENDAR_VERSION_CHECK(1, 0, 0));

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Zentrav::CalendarDialog dialog;
    Zentrav::Calendar *calendar = dialog.Calendar();
    const QDate day = calendar->date();
    const Zentrav::AppointmentId id = calendar->addAppointment(
            QDateTime(day, QTime(9, 0)), QDateTime(day, QTime(10, 0)), QStringLiteral("Stand-up"));
    // setProperty() accepts an undeclared name by making a dynamic property, so only the later
    // HourHeight() comparison shows that this reached the real setting.
    calendar->setProperty("hourHeight", 60);

    QString heard;
    QObject::connect(calendar, &Zentrav::Calendar::clicked,
                     [&heard](const Zentrav::Appointment &a) { heard = a.Subject(); });
    // No event loop runs before heard is compared, so clicked has to be emitted before this call
    // returns.
    calendar->clickAppointment(id);

    bool refused = false;
    try {
        // Only InvalidArgumentFailure is caught: no throw leaves refused false, and another
        // exception type would escape main.
        calendar->ScrollToTime(Zentrav::DateTime(1e12));
    } catch (const Zentrav::InvalidArgumentFailure &) {
        refused = true;
    }

    // The same calendar fed from a model: its row comes back with the host's identifier.
    Zentrav::Calendar fromModel;
    QStandardItemModel model;
    auto *row = new QStandardItem(QStringLiteral("Planning"));
    row->setData(QDateTime(day, QTime(11, 0)), Zentrav::StartRole);
    row->setData(QDateTime(day, QTime(12, 0)), Zentrav::EndRole);
    row->setData(QStringLiteral("Room 2"), Zentrav::LocationRole);
    row->setData(QColor(Qt::darkGreen), Zentrav::ColorRole);
    row->setData(7, Zentrav::IdentifierRole);
    // appendRow() gives the item to the model, which deletes it.
    model.appendRow(row);
    fromModel.setDate(day);
    fromModel.setModel(&model);
    const QList<Zentrav::Appointment> read = fromModel.appointments();
    // The size test comes first, so first() is not reached on an empty list.
    const bool modelShown = read.size() == 1 && read.first().location() == QStringLiteral("Room 2")
            && read.first().identifier().toInt() == 7 && read.first().hasColor()
            && fromModel.modelIndex(read.first().id()) == model.index(0, 0);

    // Found beside the installed library, wherever the prefix is.
    const bool translated = Zentrav::installTranslation(QLocale(QLocale::German));

    const bool ok = translated && heard == QStringLiteral("Stand-up")
            && calendar->HourHeight() == 60 && calendar->dayAppointments().size() == 1 && refused
            && modelShown;
    std::printf("%s\n", ok ? "host ok" : "host FAILED");
    return ok ? 0 : 1;
}
