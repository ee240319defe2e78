// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "calendarsource.h"

#include "contentlines.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>

namespace Zentrav {

struct CalendarSource::Event
{
    QString uid;
    QString subject;
    QString note;
    QString location;
    QColor color;
    QString recurrenceId; // an override's own instance, for its identifier
    bool allDay = false;
    icaltimetype start {}; // wall time, its zone set; a date for a full-day event
    qint64 startSecs = 0; // timed: UTC seconds since the epoch
    qint64 durationSecs = 0; // timed, exact
    bool nominal = false; // timed: a DURATION of days or weeks, added in wall time
    icaldurationtype duration {};
    qint64 firstDay = 0; // full-day: Julian day
    qint64 days = 1;
    std::shared_ptr<const icalrecurrencetype> rule; // read once: libical parses it on every get
    qint64 untilKey = 0; // the rule's UNTIL as an instance key; 0 for none
    std::vector<icaltimetype> rdates;
    std::vector<qint64> excluded; // EXDATEs and overridden instances: seconds, or days
};

namespace {

constexpr qint64 secsPerDay = 86400;
constexpr qint64 blockDays = 32; // the days the recurring events are expanded for at once
constexpr size_t maxBlocks = 48;
constexpr qint64 maxRecurringDays = 366;
// The instances of one rule in one block that are kept: more than a rule every minute gives.
constexpr int maxInstancesPerBlock = 50000;
// The steps of a rule walked from DTSTART to a block (a COUNT cannot be jumped over).
constexpr int maxSteps = 1000000;

// Instances are named as iCalendar writes a RECURRENCE-ID, in UTC: the same in every zone.
QString dateFormat()
{
    return QStringLiteral("yyyyMMdd");
}

QString utcFormat()
{
    return QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
}

qint64 julianDay(const icaltimetype &t)
{
    return QDate(t.year, t.month, t.day).toJulianDay();
}

qint64 toSecs(const icaltimetype &t)
{
    if (!t.zone) // floating: the same wall time wherever it is read
        return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second))
                .toSecsSinceEpoch();
    return qint64(icaltime_as_timet_with_zone(t, t.zone));
}

icaltimetype wallAt(qint64 secs, const icaltimezone *zone)
{
    if (!zone) {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(secs);
        icaltimetype t = icaltime_null_time();
        t.year = local.date().year();
        t.month = local.date().month();
        t.day = local.date().day();
        t.hour = local.time().hour();
        t.minute = local.time().minute();
        t.second = local.time().second();
        return t;
    }
    return icaltime_from_timet_with_zone(time_t(secs), 0, zone);
}

QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

struct Context
{
    icalcomponent *calendar = nullptr; // for its VTIMEZONEs; null for a bare event
    const ContentLines *lines = nullptr;
    int eventIndex = 0; // of the VEVENT being read, in the text's order
    CalendarSource::Error *error = nullptr;

    // The line of the current VEVENT's BEGIN, or of the property with this name in it.
    int lineOf(QByteArrayView property = {}) const
    {
        qsizetype at = -1;
        for (int i = 0; i <= eventIndex; ++i)
            at = lines->find("BEGIN", "VEVENT", at + 1);
        if (at < 0)
            return 0;
        if (!property.isEmpty()) {
            const qsizetype named = lines->find(property, "", at);
            const qsizetype end = lines->find("END", "VEVENT", at);
            if (named >= 0 && (end < 0 || named < end))
                at = named;
        }
        return lines->lines()[size_t(at)].number;
    }

    bool fail(const QString &message, QByteArrayView property = {})
    {
        *error = { message, lineOf(property) };
        return false;
    }
};

// The zone a time property is in: UTC, a TZID of the file's own VTIMEZONEs, then one libical or
// Qt knows by that name; none for floating times and dates.
bool resolveZone(icalproperty *property, icaltimetype &t, Context &context)
{
    if (t.is_date || icaltime_is_utc(t))
        return true;
    icalparameter *parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    if (!parameter) {
        t.zone = nullptr;
        return true;
    }
    const char *tzid = icalparameter_get_tzid(parameter);
    icaltimezone *zone = context.calendar && tzid
            ? icalcomponent_get_timezone(context.calendar, tzid)
            : nullptr;
    if (!zone && tzid)
        zone = icaltimezone_get_builtin_timezone(tzid);
    if (!zone && tzid) {
        // Names such as "W. Europe Standard Time", which Qt maps to the zone's own name.
        const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(QByteArray(tzid));
        if (!iana.isEmpty())
            zone = icaltimezone_get_builtin_timezone(iana.constData());
    }
    if (!zone) {
        const char *name = icalproperty_get_property_name(property);
        return context.fail(QStringLiteral("unknown time zone \"%1\"").arg(text(tzid)),
                            QByteArrayView(name ? name : ""));
    }
    t.zone = zone;
    return true;
}

bool readTime(icalproperty *property, icaltimetype t, icaltimetype &out, Context &context)
{
    // libical takes some values that are no day, such as month 84.
    if (icaltime_is_null_time(t) || !QDate(t.year, t.month, t.day).isValid()
        || (!t.is_date && !QTime(t.hour, t.minute, t.second).isValid())) {
        const char *name = icalproperty_get_property_name(property);
        return context.fail(QStringLiteral("the %1 value is not a valid date or time")
                                    .arg(QString::fromUtf8(name ? name : "")),
                            QByteArrayView(name ? name : ""));
    }
    if (!resolveZone(property, t, context))
        return false;
    out = t;
    return true;
}

// The seconds or Julian day that EXDATE and RECURRENCE-ID values compare by.
qint64 instanceKey(const icaltimetype &t, bool allDay)
{
    return allDay ? julianDay(t) : toSecs(t);
}

QColor colorOf(icalcomponent *component)
{
    icalproperty *property = icalcomponent_get_first_property(component, ICAL_COLOR_PROPERTY);
    if (!property)
        return {};
    const QColor color = QColor::fromString(text(icalproperty_get_color(property)).trimmed());
    return color.isValid() ? color : QColor();
}

// Whether a value libical could not read is one the events are shown from: one of an event's
// own or of a time zone. To-dos, journals and alarms are not shown, nor their values.
bool showsValues(icalcomponent *component)
{
    switch (icalcomponent_isa(component)) {
    case ICAL_VCALENDAR_COMPONENT:
    case ICAL_VEVENT_COMPONENT:
    case ICAL_VTIMEZONE_COMPONENT:
    case ICAL_XSTANDARD_COMPONENT:
    case ICAL_XDAYLIGHT_COMPONENT:
        return true;
    default:
        return false;
    }
}

// The first error libical left in the text that loses what the events need: a value it could
// not read or a line it could not place. Unknown properties and parameters it also marks; those
// are ignored.
void firstError(icalcomponent *component, const ContentLines &lines, CalendarSource::Error &first)
{
    const bool read = showsValues(component);
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
        icalparameter *type = icalproperty_get_first_parameter(p, ICAL_XLICERRORTYPE_PARAMETER);
        const icalparameter_xlicerrortype kind
                = type ? icalparameter_get_xlicerrortype(type) : ICAL_XLICERRORTYPE_NONE;
        const bool fatal = kind == ICAL_XLICERRORTYPE_COMPONENTPARSEERROR
                || kind == ICAL_XLICERRORTYPE_MIMEPARSEERROR
                || (kind == ICAL_XLICERRORTYPE_VALUEPARSEERROR && read);
        if (!fatal)
            continue;
        const QString message = text(icalproperty_get_xlicerror(p));
        // libical names the text it met after the first ": "; its line is found by that text.
        const qsizetype colon = message.indexOf(QStringLiteral(": "));
        const QByteArray fragment = colon < 0 ? QByteArray() : message.mid(colon + 2).toUtf8();
        static const QRegularExpression valueError(
                QStringLiteral("^Can't parse as (\\S+) value in (\\S+) property"));
        const QRegularExpressionMatch match = valueError.match(message);
        QString shown = message;
        QByteArray name;
        if (match.hasMatch()) {
            name = match.captured(2).toUtf8();
            shown = QStringLiteral("cannot read the %1 value \"%2\" as %3")
                            .arg(match.captured(2), QString::fromUtf8(fragment), match.captured(1));
        }
        const qsizetype at = lines.find(name, fragment);
        const int line = at < 0 ? 0 : lines.lines()[size_t(at)].number;
        if (first.message.isEmpty() || (line > 0 && (first.line == 0 || line < first.line)))
            first = { shown, line };
    }
    for (icalcomponent *c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
        firstError(c, lines, first);
}

} // namespace

CalendarSource::CalendarSource() = default;

CalendarSource::~CalendarSource()
{
    if (m_root)
        icalcomponent_free(m_root);
}

qsizetype CalendarSource::eventCount() const
{
    return qsizetype(m_timed.size() + m_days.size() + m_recurring.size());
}

namespace {

// Reads what every VEVENT has: its texts, its start and its length.
bool readEvent(icalcomponent *vevent, CalendarSource::Event &event, Context &context)
{
    event.uid = text(icalcomponent_get_uid(vevent));
    event.subject = text(icalcomponent_get_summary(vevent));
    event.note = text(icalcomponent_get_description(vevent));
    event.location = text(icalcomponent_get_location(vevent));
    event.color = colorOf(vevent);

    icalproperty *dtstart = icalcomponent_get_first_property(vevent, ICAL_DTSTART_PROPERTY);
    icalproperty *recurrenceId
            = icalcomponent_get_first_property(vevent, ICAL_RECURRENCEID_PROPERTY);
    if (dtstart) {
        if (!readTime(dtstart, icalproperty_get_dtstart(dtstart), event.start, context))
            return false;
    } else if (recurrenceId) { // an override that keeps the instance's start
        if (!readTime(recurrenceId, icalproperty_get_recurrenceid(recurrenceId), event.start,
                      context))
            return false;
    } else {
        return context.fail(QStringLiteral("the event \"%1\" has no DTSTART").arg(event.subject));
    }
    if (icaltime_is_null_time(event.start) || !icaltime_is_valid_time(event.start))
        return context.fail(
                QStringLiteral("the event \"%1\" has no valid DTSTART").arg(event.subject),
                "DTSTART");
    event.allDay = event.start.is_date;

    icalproperty *dtend = icalcomponent_get_first_property(vevent, ICAL_DTEND_PROPERTY);
    icalproperty *duration = icalcomponent_get_first_property(vevent, ICAL_DURATION_PROPERTY);
    if (event.allDay) {
        event.firstDay = julianDay(event.start);
        if (dtend) {
            icaltimetype end {};
            if (!readTime(dtend, icalproperty_get_dtend(dtend), end, context))
                return false;
            event.days = julianDay(end) - event.firstDay;
        } else if (duration) {
            const icaldurationtype d = icalproperty_get_duration(duration);
            event.days = qint64(d.weeks) * 7 + d.days;
        }
        event.days = qMax<qint64>(event.days, 1);
        return true;
    }
    event.startSecs = toSecs(event.start);
    if (dtend) {
        icaltimetype end {};
        if (!readTime(dtend, icalproperty_get_dtend(dtend), end, context))
            return false;
        event.durationSecs = end.is_date ? 0 : qMax<qint64>(toSecs(end) - event.startSecs, 0);
    } else if (duration) {
        event.duration = icalproperty_get_duration(duration);
        if (event.duration.is_neg)
            event.duration = icaldurationtype_null_duration();
        // A day of a DURATION is a calendar day: 23 or 25 hours across a change of offset.
        event.nominal = event.duration.days != 0 || event.duration.weeks != 0;
        event.durationSecs = icaldurationtype_as_int(event.duration);
    }
    return true;
}

// The rules and dates that make an event recur, read into it.
bool readRecurrence(icalcomponent *vevent, CalendarSource::Event &event, Context &context)
{
    if (icalproperty *rrule = icalcomponent_get_first_property(vevent, ICAL_RRULE_PROPERTY)) {
        auto rule = std::make_shared<icalrecurrencetype>(icalproperty_get_rrule(rrule));
        if (!icaltime_is_null_time(rule->until)) {
            icaltimetype until = rule->until;
            if (!until.zone && !until.is_date)
                until.zone = event.start.zone; // a floating UNTIL is in DTSTART's zone
            event.untilKey = event.allDay ? julianDay(until) : toSecs(until);
        }
        event.rule = std::move(rule);
    }
    for (icalproperty *p = icalcomponent_get_first_property(vevent, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(vevent, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
        icaltimetype t = icaltime_is_null_time(value.time) ? value.period.start : value.time;
        if (!readTime(p, t, t, context))
            return false;
        event.rdates.push_back(t);
    }
    for (icalproperty *p = icalcomponent_get_first_property(vevent, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(vevent, ICAL_EXDATE_PROPERTY)) {
        icaltimetype t {};
        if (!readTime(p, icalproperty_get_exdate(p), t, context))
            return false;
        event.excluded.push_back(instanceKey(t, event.allDay));
    }
    return true;
}

// A recurring event's instance is shown for a year at most: the instances that reach into a
// range are looked for that far back.
void clampLength(CalendarSource::Event &event)
{
    if (event.allDay) {
        event.days = qMin(event.days, maxRecurringDays);
        return;
    }
    const qint64 longest = maxRecurringDays * secsPerDay;
    if (event.nominal
        && qint64(event.duration.weeks) * 7 + event.duration.days >= maxRecurringDays) {
        event.nominal = false;
        event.durationSecs = longest;
    }
    event.durationSecs = qMin(event.durationSecs, longest);
}

icaltimetype instanceEnd(const CalendarSource::Event &event, const icaltimetype &start)
{
    return icaltime_add(start, event.duration);
}

} // namespace

std::unique_ptr<CalendarSource> CalendarSource::read(QByteArrayView text, Error *error)
{
    const ContentLines lines(text);
    const ContentLines::Mismatch mismatch = lines.unbalanced();
    if (mismatch.line > 0) {
        const QString component = QString::fromUtf8(mismatch.component);
        *error = { mismatch.unclosed
                           ? QStringLiteral("BEGIN:%1 is never ended").arg(component)
                           : QStringLiteral("END:%1 ends nothing that was begun").arg(component),
                   mismatch.line };
        return nullptr;
    }
    const QByteArray terminated = text.toByteArray();
    icalcomponent *root = icalparser_parse_string(terminated.constData());
    if (!root) {
        *error = { QStringLiteral("no calendar in it"), 0 };
        return nullptr;
    }
    std::unique_ptr<CalendarSource> source(new CalendarSource);
    source->m_root = root;

    Error libicalError;
    firstError(root, lines, libicalError);
    if (!libicalError.message.isEmpty()) {
        *error = libicalError;
        return nullptr;
    }

    std::vector<icalcomponent *> calendars;
    std::vector<icalcomponent *> bareEvents;
    switch (icalcomponent_isa(root)) {
    case ICAL_VCALENDAR_COMPONENT:
        calendars.push_back(root);
        break;
    case ICAL_VEVENT_COMPONENT:
        bareEvents.push_back(root);
        break;
    case ICAL_XROOT_COMPONENT:
        for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT)) {
            if (icalcomponent_isa(c) == ICAL_VCALENDAR_COMPONENT)
                calendars.push_back(c);
            else if (icalcomponent_isa(c) == ICAL_VEVENT_COMPONENT)
                bareEvents.push_back(c);
        }
        break;
    default:
        break;
    }
    if (calendars.empty() && bareEvents.empty()) {
        *error = { QStringLiteral("no VCALENDAR in it"), lines.lines().empty() ? 0 : 1 };
        return nullptr;
    }
    if (!calendars.empty())
        source->m_color = colorOf(calendars.front());

    // Overrides are read after the events they replace an instance of, whose length they keep
    // when they give none of their own.
    Context context;
    context.lines = &lines;
    context.error = error;
    struct Override
    {
        icalcomponent *vevent;
        icalcomponent *calendar;
        int index;
    };
    std::vector<Override> overrides;
    std::vector<Event> recurring;
    QHash<QString, size_t> recurringByUid;
    auto readOne = [&](icalcomponent *vevent, icalcomponent *calendar) {
        context.calendar = calendar;
        if (icalcomponent_get_first_property(vevent, ICAL_RECURRENCEID_PROPERTY)) {
            overrides.push_back({ vevent, calendar, context.eventIndex });
            return true;
        }
        Event event;
        if (!readEvent(vevent, event, context) || !readRecurrence(vevent, event, context))
            return false;
        if (event.rule || !event.rdates.empty()) {
            clampLength(event);
            recurringByUid.insert(event.uid, recurring.size());
            recurring.push_back(std::move(event));
        } else if (event.allDay) {
            source->m_days.push_back(std::move(event));
        } else {
            source->m_timed.push_back(std::move(event));
        }
        return true;
    };
    // The VEVENTs in the order of the text, so that each one's BEGIN line can be found.
    std::vector<std::pair<icalcomponent *, icalcomponent *>> events;
    for (icalcomponent *vevent : bareEvents)
        events.emplace_back(vevent, nullptr);
    for (icalcomponent *calendar : calendars) {
        for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
             c; c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
            events.emplace_back(c, calendar);
    }
    for (const auto &[vevent, calendar] : events) {
        if (!readOne(vevent, calendar))
            return nullptr;
        ++context.eventIndex;
    }
    for (const Override &o : overrides) {
        context.calendar = o.calendar;
        context.eventIndex = o.index;
        Event event;
        if (!readEvent(o.vevent, event, context))
            return nullptr;
        icalproperty *p = icalcomponent_get_first_property(o.vevent, ICAL_RECURRENCEID_PROPERTY);
        icaltimetype instance {};
        if (!readTime(p, icalproperty_get_recurrenceid(p), instance, context))
            return nullptr;
        const auto master = recurringByUid.constFind(event.uid);
        if (master != recurringByUid.cend()) {
            Event &replaced = recurring[*master];
            replaced.excluded.push_back(instanceKey(instance, replaced.allDay));
            const bool ownLength = icalcomponent_get_first_property(o.vevent, ICAL_DTEND_PROPERTY)
                    || icalcomponent_get_first_property(o.vevent, ICAL_DURATION_PROPERTY);
            if (!ownLength && replaced.allDay == event.allDay) {
                event.durationSecs = replaced.durationSecs;
                event.nominal = replaced.nominal;
                event.duration = replaced.duration;
                event.days = replaced.days;
            }
        }
        event.recurrenceId = event.allDay || instance.is_date
                ? QDate::fromJulianDay(julianDay(instance)).toString(dateFormat())
                : QDateTime::fromSecsSinceEpoch(toSecs(instance), QTimeZone::utc())
                          .toString(utcFormat());
        (event.allDay ? source->m_days : source->m_timed).push_back(std::move(event));
    }
    for (Event &event : recurring)
        std::sort(event.excluded.begin(), event.excluded.end());
    source->m_recurring = std::move(recurring);

    std::sort(source->m_timed.begin(), source->m_timed.end(),
              [](const Event &a, const Event &b) { return a.startSecs < b.startSecs; });
    std::sort(source->m_days.begin(), source->m_days.end(),
              [](const Event &a, const Event &b) { return a.firstDay < b.firstDay; });
    for (const Event &event : source->m_timed) {
        const qint64 length = event.nominal
                ? toSecs(instanceEnd(event, event.start)) - event.startSecs
                : event.durationSecs;
        source->m_longestTimed = qMax(source->m_longestTimed, length);
    }
    for (const Event &event : source->m_days)
        source->m_longestDays = qMax(source->m_longestDays, event.days);
    for (const Event &event : source->m_recurring) {
        if (event.allDay) {
            source->m_longestRecurringDays = qMax(source->m_longestRecurringDays, event.days);
        } else {
            // A nominal day is at most 25 hours.
            const qint64 length = event.nominal
                    ? (qint64(event.duration.weeks) * 7 + event.duration.days) * (secsPerDay + 3600)
                            + event.duration.hours * 3600 + event.duration.minutes * 60
                            + event.duration.seconds
                    : event.durationSecs;
            source->m_longestRecurringSecs = qMax(source->m_longestRecurringSecs, length);
        }
    }
    return source;
}

namespace {

struct Range
{
    qint64 startSecs;
    qint64 endSecs; // exclusive
    qint64 firstDay;
    qint64 lastDay; // inclusive
};

Occurrence occurrence(const CalendarSource::Event &event, const QString &identifier)
{
    Occurrence o;
    o.subject = event.subject;
    o.note = event.note;
    o.location = event.location;
    o.color = event.color;
    o.identifier = identifier;
    return o;
}

// The identifier is made only for what is shown: most instances looked at are not.
template<typename Identifier>
void addTimed(const CalendarSource::Event &event, qint64 startSecs, qint64 endSecs,
              const Identifier &identifier, const Range &range, std::vector<Occurrence> &out)
{
    // An instant at the range's start is shown; one ending there is not.
    if (startSecs >= range.endSecs || (endSecs <= range.startSecs && startSecs < range.startSecs))
        return;
    Occurrence o = occurrence(event, identifier());
    o.start = QDateTime::fromSecsSinceEpoch(startSecs);
    o.end = QDateTime::fromSecsSinceEpoch(endSecs);
    out.push_back(std::move(o));
}

template<typename Identifier>
void addDays(const CalendarSource::Event &event, qint64 firstDay, const Identifier &identifier,
             const Range &range, std::vector<Occurrence> &out)
{
    // The calendar shows a full-day appointment on one day: one row for each day it covers.
    const qint64 from = qMax(firstDay, range.firstDay);
    const qint64 to = qMin(firstDay + event.days - 1, range.lastDay);
    for (qint64 day = from; day <= to; ++day) {
        Occurrence o = occurrence(event, identifier());
        const QDate date = QDate::fromJulianDay(day);
        o.start = QDateTime(date, QTime(0, 0));
        o.end = QDateTime(date.addDays(1), QTime(0, 0));
        o.fullDay = true;
        if (event.days > 1)
            o.identifier += QLatin1Char('#') + date.toString(dateFormat());
        out.push_back(std::move(o));
    }
}

QString instanceIdentifier(const CalendarSource::Event &event, qint64 key)
{
    const QString instance = event.allDay
            ? QDate::fromJulianDay(key).toString(dateFormat())
            : QDateTime::fromSecsSinceEpoch(key, QTimeZone::utc()).toString(utcFormat());
    return event.uid + QLatin1Char('/') + instance;
}

QString singleIdentifier(const CalendarSource::Event &event)
{
    return event.recurrenceId.isEmpty() ? event.uid
                                        : event.uid + QLatin1Char('/') + event.recurrenceId;
}

void addInstance(const CalendarSource::Event &event, const icaltimetype &start, const Range &range,
                 std::vector<Occurrence> &out)
{
    const qint64 key = instanceKey(start, event.allDay);
    if (std::binary_search(event.excluded.begin(), event.excluded.end(), key))
        return;
    auto identifier = [&event, key] {
        return instanceIdentifier(event, key);
    };
    if (event.allDay) {
        addDays(event, key, identifier, range, out);
        return;
    }
    // Most instances looked at end before the range: no need to work out a nominal end then.
    if (key >= range.endSecs)
        return;
    const qint64 end = event.nominal ? toSecs(instanceEnd(event, start)) : key + event.durationSecs;
    addTimed(event, key, end, identifier, range, out);
}

} // namespace

void CalendarSource::collect(QDate first, QDate last, std::vector<Occurrence> &out) const
{
    if (!first.isValid() || !last.isValid() || last < first)
        return;
    const Range range { QDateTime(first, QTime(0, 0)).toSecsSinceEpoch(),
                        QDateTime(last.addDays(1), QTime(0, 0)).toSecsSinceEpoch(),
                        first.toJulianDay(), last.toJulianDay() };

    auto timed = std::lower_bound(
            m_timed.begin(), m_timed.end(), range.startSecs - m_longestTimed,
            [](const Event &event, qint64 secs) { return event.startSecs < secs; });
    for (; timed != m_timed.end() && timed->startSecs < range.endSecs; ++timed) {
        const qint64 end = timed->nominal ? toSecs(instanceEnd(*timed, timed->start))
                                          : timed->startSecs + timed->durationSecs;
        const Event &event = *timed;
        addTimed(
                event, event.startSecs, end, [&event] { return singleIdentifier(event); }, range,
                out);
    }
    auto days
            = std::lower_bound(m_days.begin(), m_days.end(), range.firstDay - m_longestDays + 1,
                               [](const Event &event, qint64 day) { return event.firstDay < day; });
    for (; days != m_days.end() && days->firstDay <= range.lastDay; ++days) {
        const Event &event = *days;
        addDays(
                event, event.firstDay, [&event] { return singleIdentifier(event); }, range, out);
    }

    // The recurring events' instances come from blocks of days, each expanded once when first
    // needed: a day next to one shown costs a lookup. Those that start before the range and
    // reach into it are in the blocks before.
    const qint64 lookback = QDateTime::fromSecsSinceEpoch(range.startSecs - m_longestRecurringSecs)
                                    .date()
                                    .toJulianDay();
    const qint64 firstBlock
            = qMin(lookback, range.firstDay - m_longestRecurringDays + 1) / blockDays;
    for (qint64 block = firstBlock; block <= range.lastDay / blockDays; ++block) {
        for (const Instance &instance : instancesOf(block)) {
            const Event &event = m_recurring[instance.event];
            addInstance(event, instance.start, range, out);
        }
    }
}

const std::vector<CalendarSource::Instance> &CalendarSource::instancesOf(qint64 block) const
{
    if (const auto found = m_blocks.find(block); found != m_blocks.end())
        return found->second;
    // Kept for a range of days seen recently; a walk over years forgets the oldest first.
    if (m_blocks.size() >= maxBlocks)
        m_blocks.erase(m_blocks.begin()->first < block ? m_blocks.begin()
                                                       : std::prev(m_blocks.end()));
    const qint64 firstDay = block * blockDays;
    const qint64 lastDay = firstDay + blockDays - 1;
    const qint64 startSecs
            = QDateTime(QDate::fromJulianDay(firstDay), QTime(0, 0)).toSecsSinceEpoch();
    const qint64 endSecs
            = QDateTime(QDate::fromJulianDay(lastDay + 1), QTime(0, 0)).toSecsSinceEpoch();

    std::vector<Instance> instances;
    std::vector<std::pair<qint64, icaltimetype>> found; // one event's, by key
    for (size_t index = 0; index < m_recurring.size(); ++index) {
        const Event &event = m_recurring[index];
        const bool allDay = event.allDay;
        const qint64 windowStart = allDay ? firstDay : startSecs;
        const qint64 windowEnd = allDay ? lastDay + 1 : endSecs;
        auto inWindow = [windowStart, windowEnd](qint64 key) {
            return key >= windowStart && key < windowEnd;
        };
        const qint64 startKey = instanceKey(event.start, allDay);
        if (startKey >= windowEnd)
            continue;
        found.clear();
        // The first instance is DTSTART, whether or not the rule itself yields it.
        if (inWindow(startKey))
            found.emplace_back(startKey, event.start);
        const bool ruleEnded = event.untilKey != 0 && event.untilKey < windowStart;
        if (event.rule && !ruleEnded) {
            if (icalrecur_iterator *iterator = icalrecur_iterator_new(*event.rule, event.start)) {
                // Start the rule at the block, a day early for safety's sake; libical cannot
                // jump over a COUNT, which bounds the walk from DTSTART anyway. A new iterator
                // each time: one that has run gives wrong instances after a second jump.
                if (event.rule->count == 0 && windowStart > startKey) {
                    icaltimetype from {};
                    if (allDay) {
                        const QDate date = QDate::fromJulianDay(firstDay - 1);
                        from = event.start;
                        from.year = date.year();
                        from.month = date.month();
                        from.day = date.day();
                    } else {
                        from = wallAt(startSecs - secsPerDay, event.start.zone);
                        from.zone = event.start.zone;
                    }
                    if (instanceKey(from, allDay) > startKey)
                        icalrecur_iterator_set_start(iterator, from);
                }
                int steps = 0;
                for (icaltimetype t = icalrecur_iterator_next(iterator); !icaltime_is_null_time(t)
                     && ++steps < maxSteps && found.size() < size_t(maxInstancesPerBlock);
                     t = icalrecur_iterator_next(iterator)) {
                    t.zone = event.start.zone;
                    const qint64 key = instanceKey(t, allDay);
                    if (key >= windowEnd)
                        break;
                    if (key != startKey && key >= windowStart)
                        found.emplace_back(key, t);
                }
                icalrecur_iterator_free(iterator);
            }
        }
        for (const icaltimetype &rdate : event.rdates) {
            icaltimetype start = rdate;
            if (allDay && !start.is_date)
                start.is_date = 1;
            const qint64 key = instanceKey(start, allDay);
            if (inWindow(key))
                found.emplace_back(key, start);
        }
        // An RDATE that the rule or DTSTART already gives is the same instance.
        std::stable_sort(found.begin(), found.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (size_t i = 0; i < found.size(); ++i) {
            if (i == 0 || found[i].first != found[i - 1].first)
                instances.push_back({ quint32(index), found[i].second });
        }
    }
    return m_blocks.emplace(block, std::move(instances)).first->second;
}

} // namespace Zentrav
