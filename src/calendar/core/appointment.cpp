// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include <Zentrav/appointment.h>

namespace Zentrav {

Appointment::Appointment(AppointmentId id, DateTime start, DateTime end, const QString &subject,
                         const QString &note, bool fullDay)
    : m_subject(subject)
    , m_note(note)
    , m_start(start)
    , m_end(end)
    , m_id(id)
    , m_fullDay(fullDay)
{ }

QDateTime Appointment::startDateTime() const
{
    return m_start.isValid() ? QDateTime(m_start.date(), m_start.time()) : QDateTime();
}

QDateTime Appointment::endDateTime() const
{
    return m_end.isValid() ? QDateTime(m_end.date(), m_end.time()) : QDateTime();
}

} // namespace Zentrav
