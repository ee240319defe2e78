// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/appointment.h>

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class QLocale;

namespace Zentrav {

// The calendar's own clipboard and drag format, application/x-zentrav-appointments: UTF-8 JSON,
//
//   { "format": "zentrav-appointments", "version": 1,
//     "appointments": [ { "start": "2027-01-04T09:00:00.000+01:00",
//                         "end": "2027-01-04T10:00:00.000+01:00",
//                         "subject": "…", "note": "…", "location": "…",
//                         "color": "#ff3366cc", "resource": "room-1" } ] }
//
// Timed appointments carry ISO 8601 times with their UTC offset and are read back in local
// time; a full-day one has "allDay": true and ISO dates ("2027-01-04") for its first and last
// day. Only start and end must be there; texts left out are empty, a colour left out is none.
// The host's identifier is not copied: a copy is another appointment. A reader of version 1
// skips members it does not know, so that a later writer may add some; a change a version 1
// reader could not take raises the version, and such data is refused.
//
// The data is outside input (another program may have put it there): sizes and counts are
// bounded, and anything malformed refuses the whole of it rather than a part.
class AppointmentMime
{
public:
    static constexpr char MimeType[] = "application/x-zentrav-appointments";
    static constexpr int Version = 1;
    // What a reader takes at most: bytes of the whole, appointments, characters of one text.
    static constexpr qsizetype MaximumBytes = 8 * 1024 * 1024;
    static constexpr qsizetype MaximumCount = 10'000;
    static constexpr qsizetype MaximumTextLength = 64 * 1024;

    // The appointments in the format; empty when there are more than MaximumCount.
    static QByteArray write(const std::vector<Appointment> &appointments);
    // The appointments of the data, with no identifiers; none when the data is refused.
    static std::optional<std::vector<Appointment>> read(const QByteArray &data);
    // A time as the format and DropTimeMimeType write it: ISO 8601 in local time, with its
    // offset from UTC.
    static QString timeText(const DateTime &time);
    // DropTimeMimeType's data: where the earliest appointment goes, and the resource unless empty.
    static QByteArray dropTime(const DateTime &start, const QString &resource);
    // One line each, for text/plain: the date, the times (or "All day") and the subject, in the
    // locale's short formats.
    static QString plainText(const std::vector<Appointment> &appointments, const QLocale &locale);
};

} // namespace Zentrav
