// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "hostcalendar.h"

#include <Zentrav/calendar.h>
#ifdef HOST_HAS_ICALENDAR
#    include <Zentrav/icalendarmodel.h>
#endif

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const Appointment own { 9, 10 };
    const DateTime when { 0 };
    Zentrav::Calendar calendar;
    calendar.AddAppointment(Zentrav::DateTime(0.375), Zentrav::DateTime(0.40625),
                            QStringLiteral("Host"), QString());
    bool ok = own.length() == 1 && when.seconds == 0 && calendar.appointmentCount() == 1;
#ifdef HOST_HAS_ICALENDAR
    // Its signals and its vtable come from the reader's moc output.
    Zentrav::ICalendarModel events;
    calendar.setModel(&events);
    ok = ok && events.rowCount() == 0 && calendar.appointmentCount() == 0;
    calendar.setModel(nullptr);
#endif
    return ok ? 0 : 1;
}
