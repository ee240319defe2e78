#include "appointment.h"

Appointment::Appointment(DateTime start, DateTime end, const QString &subject, const QString &note,
                         bool fullDay)
    : m_subject(subject)
    , m_note(note)
    , m_start(start)
    , m_end(end)
    , m_fullDay(fullDay)
{ }
