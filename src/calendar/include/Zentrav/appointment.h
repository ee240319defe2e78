// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/datetime.h>
#include <Zentrav/zentravcalendar_export.h>

#include <QDateTime>
#include <QExplicitlySharedDataPointer>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace Zentrav {

/// Names one appointment of a calendar for as long as it is held. Identifiers grow with every
/// addition and are never reused; 0 names none.
using AppointmentId = quint64;

class AppointmentExtras;

/// One appointment as the calendar hands it to its listeners.
///
/// A value type: copies are cheap because the texts share their data, and so do the location,
/// colour and identifier, which take no room at all in an appointment that has none of them.
///
/// An appointment read from an item model (Calendar::setModel) also carries the row's
/// location, colour and identifier; Calendar::modelIndex() finds its row.
class ZENTRAVCALENDAR_EXPORT Appointment
{
    Q_GADGET
    /// The subject, as Subject() gives it.
    Q_PROPERTY(QString subject READ subject)
    /// The note, as Note() gives it.
    Q_PROPERTY(QString note READ note)
    /// The start as a local QDateTime.
    Q_PROPERTY(QDateTime start READ startDateTime)
    /// The end as a local QDateTime.
    Q_PROPERTY(QDateTime end READ endDateTime)
    /// Whether it is a full-day appointment.
    Q_PROPERTY(bool allDay READ isFullDay)
    /// The identifier the calendar gave it.
    Q_PROPERTY(Zentrav::AppointmentId id READ id)
    /// Where it takes place, as location() gives it.
    Q_PROPERTY(QString location READ location)
    /// Its colour as 0xAARRGGBB, as color() gives it.
    Q_PROPERTY(quint32 color READ color)
    /// The host's identifier, as identifier() gives it.
    Q_PROPERTY(QVariant identifier READ identifier)
    /// The resource it belongs to, as resource() gives it.
    Q_PROPERTY(QString resource READ resource)

public:
    /// A null appointment: no identifier, empty texts.
    Appointment();
    /// A copy, sharing the texts.
    Appointment(const Appointment &other);
    /// Takes over the other's values.
    Appointment(Appointment &&other) noexcept;
    /// Copies the other's values, sharing the texts.
    Appointment &operator=(const Appointment &other);
    /// Takes over the other's values.
    Appointment &operator=(Appointment &&other) noexcept;
    ~Appointment();
    /// An appointment as a calendar holds it. An end before the start is kept as given.
    Appointment(AppointmentId id, DateTime start, DateTime end, const QString &subject,
                const QString &note, bool fullDay = false);

    /// The subject, the appointment's first line.
    QString subject() const { return m_subject; }
    /// The subject, as subject() gives it.
    QString Subject() const { return m_subject; }
    /// The note; line breaks may be CR LF.
    QString note() const { return m_note; }
    /// The note, as note() gives it.
    QString Note() const { return m_note; }
    /// When it starts; for a full-day appointment, the start of its day.
    DateTime start() const { return m_start; }
    /// When it ends; for a full-day appointment, the start of its last day.
    DateTime end() const { return m_end; }
    /// The start as a wall-clock time in local time, for Qt's own types.
    QDateTime startDateTime() const;
    /// The end as a wall-clock time in local time, for Qt's own types.
    QDateTime endDateTime() const;
    /// Whether it is a full-day appointment.
    bool isFullDay() const { return m_fullDay; }
    /// The identifier the calendar gave it; 0 for a null appointment.
    AppointmentId id() const { return m_id; }
    /// True for the null appointment, which names none.
    bool isNull() const { return m_id == 0; }

    /// Where it takes place, drawn after the subject; empty when not given.
    QString location() const;
    /// Sets where it takes place.
    void setLocation(const QString &location);
    /// Its colour as 0xAARRGGBB, the form of QColor::rgba() and QColor::fromRgba(); 0 when it
    /// has none and the calendar draws it in its own accent colour.
    quint32 color() const;
    /// Sets its colour as 0xAARRGGBB; 0 (or any fully transparent value) for none.
    void setColor(quint32 rgba);
    /// Whether it has a colour of its own.
    bool hasColor() const { return color() != 0; }
    /// The host's own identifier, read from the model's IdentifierRole and handed back
    /// untouched; null for an appointment added directly.
    QVariant identifier() const;
    /// Sets the host's own identifier.
    void setIdentifier(const QVariant &identifier);
    /// The identifier of the resource (a room, a person) it belongs to, shown in that
    /// resource's columns (Calendar::setResources); empty for none, shown in every column of
    /// its days while the calendar shows no resources.
    QString resource() const;
    /// Sets the resource it belongs to.
    void setResource(const QString &resource);

    /// Equal in every property.
    friend ZENTRAVCALENDAR_EXPORT bool operator==(const Appointment &a, const Appointment &b);

private:
    friend class AppointmentStore; // shares the extras of a value it takes in
    QString m_subject;
    QString m_note;
    QExplicitlySharedDataPointer<AppointmentExtras> m_extras; // null while all are empty
    DateTime m_start;
    DateTime m_end;
    AppointmentId m_id = 0;
    bool m_fullDay = false;
};

} // namespace Zentrav

Q_DECLARE_METATYPE(Zentrav::Appointment)
