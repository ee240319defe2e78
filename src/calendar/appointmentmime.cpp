// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "appointmentmime.h"

#include <Zentrav/calendar.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>

namespace Zentrav {

namespace {

// Turns lists of appointments into a small JSON document and back, and also into a drop position
// and readable lines of text. Writing goes from each appointment to a JSON object inside a root
// that carries a format name and a version. Reading checks the root first, then passes each list
// element to the helpers in the unnamed namespace. Those return nullopt on bad input, and a single
// nullopt makes the whole read fail. Writer and helpers must stay in step: the key names, the text
// limit and the shapes of times, dates and colours appear on both sides.
const QString formatName = QStringLiteral("zentrav-appointments");

// A time that names its offset (or UTC), in local time; none for anything else.
std::optional<DateTime> readTime(const QJsonValue &value)
{
    // The length is bounded before parsing, so an oversized string costs no parse.
    if (!value.isString() || value.toString().size() > 64)
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    // A time without an offset would mean another moment on every machine it is pasted on.
    if (!parsed.isValid() || parsed.timeSpec() == Qt::LocalTime)
        return std::nullopt;
    // The moment stays the same and only its wall clock changes: 09:00+01:00 becomes 08:00 on a
    // machine running in UTC.
    const DateTime local = DateTime::fromQDateTime(parsed.toLocalTime());
    if (!local.isValid())
        return std::nullopt;
    return local;
}

std::optional<DateTime> readDate(const QJsonValue &value)
{
    // Exactly ten characters, as in "2027-01-04", so a date with a time behind it is refused.
    if (!value.isString() || value.toString().size() != 10)
        return std::nullopt;
    const QDate date = QDate::fromString(value.toString(), Qt::ISODate);
    if (!date.isValid() || date < DateTime::firstDate() || date > DateTime::lastDate())
        return std::nullopt;
    // Midnight is only a filler, since a full-day appointment is written back from its dates
    // alone.
    return DateTime::fromDateAndTime(date, QTime(0, 0));
}

// A text member: missing is empty; anything but a string of a bounded length refuses.
std::optional<QString> readText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    // Only an absent member counts as empty. An explicit JSON null is not undefined and is refused
    // below.
    if (value.isUndefined())
        return QString();
    if (!value.isString() || value.toString().size() > AppointmentMime::MaximumTextLength)
        return std::nullopt;
    return value.toString();
}

// "#aarrggbb"; 0 (none) when missing.
std::optional<quint32> readColor(const QJsonValue &value)
{
    if (value.isUndefined())
        return 0u;
    const QString text = value.toString();
    if (!value.isString() || text.size() != 9 || text.front() != u'#')
        return std::nullopt;
    // The digits are checked one by one because toUInt in base 16 would also take a sign or a "0x"
    // prefix, so "#0x123456" would otherwise pass as a colour.
    for (QChar c : QStringView(text).mid(1)) {
        if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f'))
            return std::nullopt;
    }
    bool ok = false;
    const quint32 rgba = text.mid(1).toUInt(&ok, 16);
    return ok ? std::optional(rgba) : std::nullopt;
}

std::optional<Appointment> readAppointment(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue allDay = object.value(QLatin1StringView("allDay"));
    if (!allDay.isUndefined() && !allDay.isBool())
        return std::nullopt;
    // A missing member gives false, so an appointment is timed unless it says otherwise. The flag
    // also decides the form of both ends: a full-day appointment with a clock time is refused, and
    // so is a timed one with a bare date.
    const bool fullDay = allDay.toBool();
    const auto start = fullDay ? readDate(object.value(QLatin1StringView("start")))
                               : readTime(object.value(QLatin1StringView("start")));
    const auto end = fullDay ? readDate(object.value(QLatin1StringView("end")))
                             : readTime(object.value(QLatin1StringView("end")));
    // Equal ends are accepted: a full-day appointment on one day has the same start and end date.
    if (!start || !end || end->toLinearMSecs() < start->toLinearMSecs())
        return std::nullopt;
    const auto subject = readText(object, QStringLiteral("subject"));
    const auto note = readText(object, QStringLiteral("note"));
    const auto location = readText(object, QStringLiteral("location"));
    const auto resource = readText(object, QStringLiteral("resource"));
    const auto color = readColor(object.value(QLatin1StringView("color")));
    if (!subject || !note || !location || !resource || !color)
        return std::nullopt;
    // The identifier is 0 because the data carries none.
    Appointment appointment(0, *start, *end, *subject, *note, fullDay);
    appointment.setLocation(*location);
    appointment.setResource(*resource);
    appointment.setColor(*color);
    return appointment;
}

} // namespace

QString AppointmentMime::timeText(const DateTime &time)
{
    const QDateTime local(time.date(), time.time());
    // ISO 8601 offsets are whole minutes: a zone's old local mean time is not, and is written
    // in UTC, so that the moment comes back to the second.
    const int offset = local.offsetFromUtc();
    // An offset of 3600 seconds is written as +01:00, while one of 1172 seconds leaves 32 over and
    // goes out in UTC. Either way the text names its offset. A plain local QDateTime would be
    // written without one, and readTime would refuse it.
    return (offset % 60 == 0 ? local.toOffsetFromUtc(offset) : local.toUTC())
            .toString(Qt::ISODateWithMs);
}

QByteArray AppointmentMime::dropTime(const DateTime &start, const QString &resource)
{
    // The time text holds no line break, so the first one in the data ends the time and everything
    // after it is the resource.
    QByteArray data = timeText(start).toUtf8();
    if (!resource.isEmpty())
        data += '\n' + resource.toUtf8();
    return data;
}

QByteArray AppointmentMime::write(const std::vector<Appointment> &appointments)
{
    // The empty result is not a valid document, and read refuses it too.
    if (qsizetype(appointments.size()) > MaximumCount)
        return QByteArray();
    QJsonArray list;
    for (const Appointment &appointment : appointments) {
        QJsonObject object;
        if (appointment.isFullDay()) {
            // Written only when true, as readAppointment takes a missing member for false.
            object.insert(QLatin1StringView("allDay"), true);
            object.insert(QLatin1StringView("start"),
                          appointment.start().date().toString(Qt::ISODate));
            object.insert(QLatin1StringView("end"), appointment.end().date().toString(Qt::ISODate));
        } else {
            object.insert(QLatin1StringView("start"),
                          AppointmentMime::timeText(appointment.start()));
            object.insert(QLatin1StringView("end"), AppointmentMime::timeText(appointment.end()));
        }
        const std::pair<const char *, QString> texts[] = {
            { "subject", appointment.subject() },
            { "note", appointment.note() },
            { "location", appointment.location() },
            { "resource", appointment.resource() },
        };
        for (const auto &[key, text] : texts) {
            // Cut to what a reader takes, so that what is written is always read back.
            if (!text.isEmpty())
                object.insert(QLatin1StringView(key), text.left(MaximumTextLength));
        }
        // Padding to eight digits keeps leading zeros: 0x0033ccff becomes "#0033ccff", the nine
        // characters readColor insists on.
        if (appointment.hasColor())
            object.insert(QLatin1StringView("color"),
                          QStringLiteral("#%1").arg(appointment.color(), 8, 16, QLatin1Char('0')));
        list.append(object);
    }
    QJsonObject root;
    root.insert(QLatin1StringView("format"), formatName);
    root.insert(QLatin1StringView("version"), Version);
    root.insert(QLatin1StringView("appointments"), list);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<std::vector<Appointment>> AppointmentMime::read(const QByteArray &data)
{
    // The size is checked before the parser sees the data, which bounds the work and memory it can
    // take.
    if (data.isEmpty() || data.size() > MaximumBytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    // The version must be a JSON number equal to Version: the string "1" and the number 1.5 are
    // both refused.
    const QJsonValue version = root.value(QLatin1StringView("version"));
    if (root.value(QLatin1StringView("format")).toString() != formatName || !version.isDouble()
        || version.toDouble() != Version)
        return std::nullopt;
    const QJsonValue list = root.value(QLatin1StringView("appointments"));
    // The count is checked before any element is read. An empty list is refused as well, so a
    // successful result holds at least one appointment.
    if (!list.isArray() || list.toArray().isEmpty() || list.toArray().size() > MaximumCount)
        return std::nullopt;
    std::vector<Appointment> appointments;
    for (const QJsonValue &value : list.toArray()) {
        // The appointments read so far are dropped with the first bad one, so a caller gets the
        // full list or nothing.
        std::optional<Appointment> appointment = readAppointment(value);
        if (!appointment)
            return std::nullopt;
        appointments.push_back(std::move(*appointment));
    }
    return appointments;
}

QString AppointmentMime::plainText(const std::vector<Appointment> &appointments,
                                   const QLocale &locale)
{
    QStringList lines;
    for (const Appointment &appointment : appointments) {
        const QDate startDate = appointment.start().date();
        const QDate endDate = appointment.end().date();
        QString when = locale.toString(startDate, QLocale::ShortFormat);
        if (appointment.isFullDay()) {
            // The end date is the last day itself, so a one-day appointment shows a single date.
            if (endDate > startDate)
                when += QStringLiteral(" – ") + locale.toString(endDate, QLocale::ShortFormat);
            when += u' ' + Calendar::tr("All day");
        } else {
            when += u' ' + locale.toString(appointment.start().time(), QLocale::ShortFormat)
                    + QStringLiteral(" – ");
            // The end date appears only when it differs from the start date: 22:00 to 23:00 shows
            // one date, 22:00 to 01:00 shows both.
            if (endDate != startDate)
                when += locale.toString(endDate, QLocale::ShortFormat) + u' ';
            when += locale.toString(appointment.end().time(), QLocale::ShortFormat);
        }
        // One line each, whatever the subject holds.
        lines << when + u' ' + appointment.subject().simplified();
    }
    return lines.join(u'\n');
}

} // namespace Zentrav
