#pragma once

#include <Zentrav/datetime.h>
#include <Zentrav/zentravcalendar_export.h>

#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace Zentrav {

// Names one appointment of a calendar for as long as it is held. Identifiers grow with every
// addition and are never reused; 0 names none.
using AppointmentId = quint64;

// One appointment as the calendar hands it to its listeners. A value type: copies are cheap
// because the texts share their data.
class ZENTRAVCALENDAR_EXPORT Appointment
{
    Q_GADGET
    Q_PROPERTY(QString subject READ Subject)
    Q_PROPERTY(QString note READ Note)
    Q_PROPERTY(QDateTime start READ startDateTime)
    Q_PROPERTY(QDateTime end READ endDateTime)
    Q_PROPERTY(bool allDay READ isFullDay)
    Q_PROPERTY(Zentrav::AppointmentId id READ id)

public:
    Appointment() = default;
    Appointment(AppointmentId id, DateTime start, DateTime end, const QString &subject,
                const QString &note, bool fullDay = false);

    QString Subject() const { return m_subject; }
    QString Note() const { return m_note; }
    DateTime start() const { return m_start; }
    DateTime end() const { return m_end; }
    // Wall-clock times in local time, for Qt's own types.
    QDateTime startDateTime() const;
    QDateTime endDateTime() const;
    bool isFullDay() const { return m_fullDay; }
    // The identifier the calendar gave it; 0 for a null appointment.
    AppointmentId id() const { return m_id; }
    bool isNull() const { return m_id == 0; }

    friend bool operator==(const Appointment &, const Appointment &) = default;

private:
    QString m_subject;
    QString m_note;
    DateTime m_start;
    DateTime m_end;
    AppointmentId m_id = 0;
    bool m_fullDay = false;
};

} // namespace Zentrav

Q_DECLARE_METATYPE(Zentrav::Appointment)
