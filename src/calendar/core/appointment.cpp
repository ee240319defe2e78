// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include <Zentrav/appointment.h>

#include "appointmentextras.h"

namespace Zentrav {

// Implements the appointment value, whose rarer fields sit in a shared extras block that is
// allocated only when one of them is first set to something. The getters give an empty value when
// there is no block; the setters create one if needed, detach it from other holders and then
// write. The special members are defined here because copying and destroying the shared pointer
// need the complete type of the block.
Appointment::Appointment() = default;
Appointment::Appointment(const Appointment &other) = default;
Appointment::Appointment(Appointment &&other) noexcept = default;
Appointment &Appointment::operator=(const Appointment &other) = default;
Appointment &Appointment::operator=(Appointment &&other) noexcept = default;
Appointment::~Appointment() = default;

QString Appointment::location() const
{
    return m_extras ? m_extras->location : QString();
}

void Appointment::setLocation(const QString &location)
{
    // Clearing a field that was never set must not allocate a block.
    if (!m_extras && location.isEmpty())
        return;
    if (!m_extras)
        m_extras = new AppointmentExtras;
    // Copies of this value, and the store, may hold the same block; detaching first keeps the
    // change from reaching them.
    m_extras.detach();
    m_extras->location = location;
}

quint32 Appointment::color() const
{
    return m_extras ? m_extras->color : 0;
}

void Appointment::setColor(quint32 rgba)
{
    // Colours with zero alpha become one value, so that they compare equal and count as none:
    // 0x00FF0000 is stored as 0, while 0x80FF0000 is kept.
    if ((rgba >> 24) == 0)
        rgba = 0; // see-through: none
    if (!m_extras && rgba == 0)
        return;
    if (!m_extras)
        m_extras = new AppointmentExtras;
    m_extras.detach();
    m_extras->color = rgba;
}

QVariant Appointment::identifier() const
{
    return m_extras ? m_extras->identifier : QVariant();
}

void Appointment::setIdentifier(const QVariant &identifier)
{
    if (!m_extras && !identifier.isValid())
        return;
    if (!m_extras)
        m_extras = new AppointmentExtras;
    m_extras.detach();
    m_extras->identifier = identifier;
}

QString Appointment::resource() const
{
    return m_extras ? m_extras->resource : QString();
}

void Appointment::setResource(const QString &resource)
{
    if (!m_extras && resource.isEmpty())
        return;
    if (!m_extras)
        m_extras = new AppointmentExtras;
    m_extras.detach();
    m_extras->resource = resource;
}

bool operator==(const Appointment &a, const Appointment &b)
{
    // The rarer fields are compared through their getters, so a block with nothing set equals no
    // block at all.
    return a.m_subject == b.m_subject && a.m_note == b.m_note && a.m_start == b.m_start
            && a.m_end == b.m_end && a.m_id == b.m_id && a.m_fullDay == b.m_fullDay
            && a.location() == b.location() && a.color() == b.color()
            && a.identifier() == b.identifier() && a.resource() == b.resource();
}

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
    // The result is in local time, as this QDateTime constructor takes the date and time to be.
    return m_start.isValid() ? QDateTime(m_start.date(), m_start.time()) : QDateTime();
}

QDateTime Appointment::endDateTime() const
{
    return m_end.isValid() ? QDateTime(m_end.date(), m_end.time()) : QDateTime();
}

} // namespace Zentrav
