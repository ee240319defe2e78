// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "hostcalendar.h"

#include <Zentrav/calendar.h>

#include <QApplication>

// Uses the host's global Appointment and DateTime beside the Zentrav:: ones, so clashing names
// would break the build.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const Appointment own { 9, 10 };
    const DateTime when { 0 };
    Zentrav::Calendar calendar;
    calendar.AddAppointment(Zentrav::DateTime(0.375), Zentrav::DateTime(0.40625),
                            QStringLiteral("Host"), QString());
    // No event loop runs; the exit code is the result: 0 when 10 - 9 gives 1 and the calendar
    // counts its one appointment.
    return (own.length() == 1 && when.seconds == 0 && calendar.appointmentCount() == 1) ? 0 : 1;
}
