#pragma once

#include "datetime.h"

#include <QString>

// One appointment as the calendar hands it to its listeners. A value type: copies are cheap
// because the texts share their data.
class Appointment
{
public:
    Appointment() = default;
    Appointment(DateTime start, DateTime end, const QString &subject, const QString &note,
                bool fullDay = false);

    QString Subject() const { return m_subject; }
    QString Note() const { return m_note; }
    DateTime start() const { return m_start; }
    DateTime end() const { return m_end; }
    bool isFullDay() const { return m_fullDay; }

    friend bool operator==(const Appointment &, const Appointment &) = default;

private:
    QString m_subject;
    QString m_note;
    DateTime m_start;
    DateTime m_end;
    bool m_fullDay = false;
};
