// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "calendarsource.h"

#include "contentlines.h"
#include "wallclock.h"

#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <libical/ical.h>

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace Zentrav {

struct CalendarSource::Event
{
    QString uid;
    QString subject;
    QString note;
    QString location;
    QColor color;
    QString recurrenceId; // an override's own instance, for its identifier
    qint64 instanceKey = 0; // an override's instance, as the series' EXDATEs compare
    bool isOverride = false;
    int line = 0; // of its BEGIN:VEVENT
    bool allDay = false;
    bool cancelled = false;
    icaltimetype start {}; // wall time, its zone set; a date for a full-day event
    qint64 startSecs = 0; // timed: UTC seconds since the epoch
    qint64 durationSecs = 0; // timed, exact
    bool nominal = false; // timed: a DURATION of days or weeks, added in wall time
    icaldurationtype duration {};
    qint64 firstDay = 0; // full-day: Julian day
    qint64 days = 1;
    // Read once: libical parses it on every get. Without its UNTIL, which untilKey holds: the
    // rule is walked in wall time, DTSTART without its zone, so that a change of offset moves
    // no later instance; the zone is put back on each instance.
    std::shared_ptr<const icalrecurrencetype> rule;
    qint64 untilKey = 0; // the rule's UNTIL as an instance key; 0 for none
    std::vector<icaltimetype> rdates;
    std::vector<qint64> excluded; // EXDATEs and overridden instances: seconds, or days
};

// A position in one event's series: the iterator where it stopped and the instance it gave
// last, so that the next block of days goes on from there instead of walking from DTSTART.
struct CalendarSource::Cursor
{
    icalrecur_iterator *iterator = nullptr;
    icaltimetype pending {}; // given by the iterator, not yet placed in a block
    qint64 pendingKey = 0;
    bool hasPending = false;
    bool ended = false;
    qint64 lastKey = 0; // of the instance given before pending
    bool started = false;
    // A block cut short by the count of steps goes on from here when shown again, with the
    // instances found in it so far.
    qint64 cutWindow = 0;
    bool cut = false;
    std::vector<std::pair<qint64, icaltimetype>> carried;
    qint64 dayStart = 0; // the day being filled when cut, and how many it holds
    qint64 dayEnd = 0;
    int onDay = 0;

    ~Cursor()
    {
        if (iterator)
            icalrecur_iterator_free(iterator);
    }
};

namespace {

using namespace WallClock;

constexpr qint64 blockDays = 32; // the days the recurring events are expanded for at once
constexpr size_t maxBlocks = 48;
constexpr qint64 maxRecurringDays = 366;
// The calendar's days: what a range is clamped to.
const qint64 firstShownDay = QDate(1601, 1, 1).toJulianDay();
const qint64 lastShownDay = QDate(9999, 12, 31).toJulianDay();

// Instances are named as iCalendar writes a RECURRENCE-ID, in UTC: the same in every zone.
QString dateFormat()
{
    return QStringLiteral("yyyyMMdd");
}

QString utcFormat()
{
    return QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
}

// A VTIMEZONE of the shape nearly every export writes: one yearly change to daylight time and
// one back, each on "the nth weekday of a month". Its offset is worked out for the year asked;
// libical would first expand every change from the zone's first year on (about a millisecond a
// zone), for each zone of the file.
struct YearlyZone
{
    struct Change
    {
        int month;
        int weekday; // 1 Monday .. 7 Sunday
        int position; // 1..5 from the month's start, -1..-5 from its end
        int wallSecs; // the time of day it happens, in the offset before it
        int from;
        int to;
        int firstYear;
    };
    Change changes[2];
    int firstYear;
};

std::optional<YearlyZone::Change> yearlyChange(icalcomponent *observance)
{
    icalproperty *start = icalcomponent_get_first_property(observance, ICAL_DTSTART_PROPERTY);
    icalproperty *from = icalcomponent_get_first_property(observance, ICAL_TZOFFSETFROM_PROPERTY);
    icalproperty *to = icalcomponent_get_first_property(observance, ICAL_TZOFFSETTO_PROPERTY);
    icalproperty *rrule = icalcomponent_get_first_property(observance, ICAL_RRULE_PROPERTY);
    if (!start || !from || !to || !rrule
        || icalcomponent_get_next_property(observance, ICAL_RRULE_PROPERTY)
        || icalcomponent_get_first_property(observance, ICAL_RDATE_PROPERTY))
        return std::nullopt;
    const icalrecurrencetype rule = icalproperty_get_rrule(rrule);
    const icaltimetype first = icalproperty_get_dtstart(start);
    auto single = [](const short *values) {
        return values[0] != ICAL_RECURRENCE_ARRAY_MAX && values[1] == ICAL_RECURRENCE_ARRAY_MAX;
    };
    auto none = [](const short *values) {
        return values[0] == ICAL_RECURRENCE_ARRAY_MAX;
    };
    if (rule.freq != ICAL_YEARLY_RECURRENCE || rule.interval > 1 || rule.count != 0
        || !icaltime_is_null_time(rule.until) || !single(rule.by_month) || !single(rule.by_day)
        || !none(rule.by_month_day) || !none(rule.by_year_day) || !none(rule.by_week_no)
        || !none(rule.by_set_pos) || !none(rule.by_hour) || !none(rule.by_minute)
        || !none(rule.by_second) || first.is_date || !QDate(first.year, 1, 1).isValid())
        return std::nullopt;
    const int position = icalrecurrencetype_day_position(rule.by_day[0]);
    const int month = rule.by_month[0];
    if (position == 0 || position < -5 || position > 5 || month < 1 || month > 12)
        return std::nullopt;
    const int weekday = (int(icalrecurrencetype_day_day_of_week(rule.by_day[0])) + 5) % 7 + 1;
    return YearlyZone::Change { month,
                                weekday,
                                position,
                                first.hour * 3600 + first.minute * 60 + first.second,
                                icalproperty_get_tzoffsetfrom(from),
                                icalproperty_get_tzoffsetto(to),
                                first.year };
}

std::optional<YearlyZone> yearlyZone(const icaltimezone *zone)
{
    icalcomponent *component = icaltimezone_get_component(const_cast<icaltimezone *>(zone));
    if (!component)
        return std::nullopt;
    YearlyZone yearly {};
    int count = 0;
    for (icalcomponent *c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind != ICAL_XSTANDARD_COMPONENT && kind != ICAL_XDAYLIGHT_COMPONENT)
            continue;
        const std::optional<YearlyZone::Change> change = yearlyChange(c);
        if (!change || count == 2)
            return std::nullopt;
        yearly.changes[count++] = *change;
    }
    if (count != 2 || yearly.changes[0].month == yearly.changes[1].month)
        return std::nullopt;
    yearly.firstYear = qMax(yearly.changes[0].firstYear, yearly.changes[1].firstYear);
    return yearly;
}

// The zones of the texts read, by their VTIMEZONE component: freed with their text, whose
// source then drops them. Not by libical's zone object: libical keeps a calendar's zones by
// value in an array that moves them as it grows, so the address of one may later be another's.
struct ZoneCache
{
    QMutex mutex;
    std::unordered_map<const icalcomponent *, std::optional<YearlyZone>> zones;
};

ZoneCache &zoneCache()
{
    static ZoneCache cache;
    return cache;
}

std::optional<YearlyZone> cachedYearlyZone(const icaltimezone *zone)
{
    const icalcomponent *component = icaltimezone_get_component(const_cast<icaltimezone *>(zone));
    if (!component)
        return yearlyZone(zone);
    ZoneCache &cache = zoneCache();
    QMutexLocker lock(&cache.mutex);
    auto found = cache.zones.find(component);
    if (found == cache.zones.end())
        found = cache.zones.emplace(component, yearlyZone(zone)).first;
    return found->second;
}

qint64 changeAt(const YearlyZone::Change &change, int year)
{
    QDate day;
    if (change.position > 0) {
        const QDate first(year, change.month, 1);
        day = first.addDays((change.weekday - first.dayOfWeek() + 7) % 7
                            + 7 * (change.position - 1));
    } else {
        const QDate first(year, change.month, 1);
        const QDate last = first.addDays(first.daysInMonth() - 1);
        day = last.addDays(-((last.dayOfWeek() - change.weekday + 7) % 7)
                           - 7 * (-change.position - 1));
    }
    if (day.month() != change.month) // a fifth weekday that this month has not
        return std::numeric_limits<qint64>::max();
    return (day.toJulianDay() - epochJulianDay) * secsPerDay + change.wallSecs - change.from;
}

std::optional<int> yearlyOffsetAt(const YearlyZone &zone, qint64 utc)
{
    const int year = QDate::fromJulianDay(utc / secsPerDay + epochJulianDay).year();
    if (year - 1 < zone.firstYear || year > 9999)
        return std::nullopt;
    qint64 latest = std::numeric_limits<qint64>::min();
    int offset = 0;
    for (int y = year - 1; y <= year; ++y) {
        for (const YearlyZone::Change &change : zone.changes) {
            const qint64 at = changeAt(change, y);
            if (at <= utc && at > latest) {
                latest = at;
                offset = change.to;
            }
        }
    }
    if (latest == std::numeric_limits<qint64>::min())
        return std::nullopt;
    return offset;
}

int offsetAt(const icaltimezone *zone, qint64 utc)
{
    if (zone != icaltimezone_get_utc_timezone()) {
        if (const std::optional<YearlyZone> yearly = cachedYearlyZone(zone)) {
            if (const std::optional<int> offset = yearlyOffsetAt(*yearly, utc))
                return *offset;
        }
    }
    icaltimetype u = icaltime_from_timet_with_zone(time_t(utc), 0, icaltimezone_get_utc_timezone());
    int daylight = 0;
    return icaltimezone_get_utc_offset_of_utc_time(const_cast<icaltimezone *>(zone), &u, &daylight);
}

// The instant of a wall time in its zone (RFC 5545 3.3.5): a time that a change of offset
// skips is read with the offset before the gap, and a time that occurs twice is its first.
qint64 toSecs(const icaltimetype &t)
{
    if (!t.zone) // floating: the same wall time wherever it is read
        return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second))
                .toSecsSinceEpoch();
    const qint64 wall = wallSecs(t);
    if (icaltime_is_utc(t))
        return wall;
    // No change of offset is closer together than two days.
    const int before = offsetAt(t.zone, wall - secsPerDay);
    const int after = offsetAt(t.zone, wall + secsPerDay);
    if (before == after)
        return wall - before;
    const qint64 early = wall - before;
    const qint64 late = wall - after;
    const bool earlyHolds = offsetAt(t.zone, early) == before;
    const bool lateHolds = offsetAt(t.zone, late) == after;
    if (earlyHolds && lateHolds)
        return qMin(early, late);
    if (lateHolds)
        return late;
    return early; // the gap, or the time before it
}

// The wall time in a zone (local time for none) of an instant.
qint64 wallOf(qint64 utc, const icaltimezone *zone)
{
    if (!zone)
        return utc + QDateTime::fromSecsSinceEpoch(utc).offsetFromUtc();
    return utc + offsetAt(zone, utc);
}

QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

struct Context
{
    icalcomponent *calendar = nullptr; // for its VTIMEZONEs; null for a bare event
    const ContentLines *lines = nullptr;
    qsizetype begin = -1; // index of the current VEVENT's BEGIN line; -1 when not known
    CalendarSource::Error *error = nullptr;

    int beginLine() const { return begin < 0 ? 0 : lines->lines()[size_t(begin)].number; }

    // The line of the current VEVENT's BEGIN, or of the property with this name in it.
    int lineOf(QByteArrayView property = {}, QByteArrayView fragment = {}) const
    {
        if (begin < 0)
            return 0;
        if (!property.isEmpty()) {
            const qsizetype end = lines->find("END", "VEVENT", begin);
            const qsizetype named = lines->find(property, fragment, begin, end);
            if (named >= 0)
                return lines->lines()[size_t(named)].number;
        }
        return beginLine();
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

// The first value of an event that libical could not read and that the event is shown from: its
// times and its rule. libical marks every other thing it repaired or dropped too (an empty text,
// an unknown parameter): those are no errors of the file.
bool readableValues(icalcomponent *vevent, Context &context)
{
    static const QByteArrayView shownFrom[]
            = { "DTSTART", "DTEND", "DURATION", "RRULE", "RDATE", "EXDATE", "RECURRENCE-ID" };
    static const QRegularExpression valueError(
            QStringLiteral("^Can't parse as (\\S+) value in (\\S+) property"));
    for (icalproperty *p = icalcomponent_get_first_property(vevent, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(vevent, ICAL_XLICERROR_PROPERTY)) {
        const QString message = text(icalproperty_get_xlicerror(p));
        const QRegularExpressionMatch match = valueError.match(message);
        if (!match.hasMatch())
            continue;
        const QByteArray name = match.captured(2).toUtf8();
        if (std::find(std::begin(shownFrom), std::end(shownFrom), QByteArrayView(name))
            == std::end(shownFrom))
            continue;
        // libical names the text it met after the first ": ".
        const qsizetype colon = message.indexOf(QStringLiteral(": "));
        const QByteArray fragment = colon < 0 ? QByteArray() : message.mid(colon + 2).toUtf8();
        *context.error
                = { QStringLiteral("cannot read the %1 value \"%2\" as %3")
                            .arg(match.captured(2), QString::fromUtf8(fragment), match.captured(1)),
                    context.lineOf(name, fragment) };
        return false;
    }
    return true;
}

} // namespace

void forgetZones(icalcomponent *root)
{
    // A text's own zones go with it; another text's zones may later live at their address.
    ZoneCache &cache = zoneCache();
    QMutexLocker lock(&cache.mutex);
    std::vector<icalcomponent *> calendars;
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT)
        calendars.push_back(root);
    for (icalcomponent *c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
        calendars.push_back(c);
    for (icalcomponent *calendar : calendars) {
        for (icalcomponent *c
             = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT);
             c; c = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
            cache.zones.erase(c);
        }
    }
}

CalendarSource::CalendarSource() = default;

CalendarSource::~CalendarSource()
{
    if (!m_root)
        return;
    forgetZones(m_root);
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
    event.cancelled = icalcomponent_get_status(vevent) == ICAL_STATUS_CANCELLED;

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
            // libical takes an UNTIL that is no day, such as month 56.
            if (!QDate(until.year, until.month, until.day).isValid()
                || (!until.is_date && !QTime(until.hour, until.minute, until.second).isValid()))
                return context.fail(QStringLiteral("the RRULE's UNTIL is not a valid date or time"),
                                    "RRULE");
            if (!until.zone && !until.is_date)
                until.zone = event.start.zone; // a floating UNTIL is in DTSTART's zone
            event.untilKey = event.allDay ? julianDay(until) : toSecs(until);
            rule->until = icaltime_null_time();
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
    const QByteArray normalized = lines.normalized();
    icalcomponent *root = icalparser_parse_string(normalized.constData());
    if (!root) {
        *error = { QStringLiteral("no calendar in it"), 0 };
        return nullptr;
    }
    std::unique_ptr<CalendarSource> source(new CalendarSource);
    source->m_root = root;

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
    // when they give none of their own. An event that cannot be read is left out and said.
    Error eventError;
    Context context;
    context.lines = &lines;
    context.error = &eventError;
    struct Override
    {
        icalcomponent *vevent;
        icalcomponent *calendar;
        qsizetype begin;
    };
    std::vector<Override> overrides;
    std::vector<Event> recurring;
    QHash<QString, size_t> recurringByUid;
    auto skip = [&] {
        source->m_skipped.push_back(eventError);
        ++source->m_skippedEvents;
    };
    auto readOne = [&](icalcomponent *vevent) {
        if (icalcomponent_get_first_property(vevent, ICAL_RECURRENCEID_PROPERTY)) {
            overrides.push_back({ vevent, context.calendar, context.begin });
            return true;
        }
        Event event;
        event.line = context.beginLine();
        if (!readableValues(vevent, context) || !readEvent(vevent, event, context)
            || !readRecurrence(vevent, event, context))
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
    // The VEVENTs in the order of the text, so that each one's BEGIN line is known.
    std::vector<std::pair<icalcomponent *, icalcomponent *>> events;
    for (icalcomponent *vevent : bareEvents)
        events.emplace_back(vevent, nullptr);
    for (icalcomponent *calendar : calendars) {
        for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
             c; c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
            events.emplace_back(c, calendar);
    }
    const std::vector<qsizetype> &starts = lines.eventStarts();
    const bool placed = starts.size() == events.size();
    // A line too long to read loses its event, said by that line; elsewhere only the line.
    const std::vector<qsizetype> &tooLong = lines.tooLong();
    std::vector<bool> tooLongSaid(tooLong.size());
    auto tooLongIn = [&](qsizetype begin) -> qsizetype {
        if (tooLong.empty() || begin < 0)
            return -1;
        const auto at = std::lower_bound(tooLong.begin(), tooLong.end(), begin);
        if (at == tooLong.end() || *at >= lines.find("END", "VEVENT", begin))
            return -1;
        tooLongSaid[size_t(at - tooLong.begin())] = true;
        return *at;
    };
    auto tooLongError = [&](qsizetype index) {
        const ContentLines::Line &line = lines.lines()[size_t(index)];
        return Error { QStringLiteral("the %1 line is longer than %2 bytes, the most that is read")
                               .arg(QString::fromUtf8(line.text.chopped(1)),
                                    QString::number(ContentLines::maxLineLength)),
                       line.number };
    };
    for (size_t i = 0; i < events.size(); ++i) {
        context.calendar = events[i].second;
        context.begin = placed ? starts[i] : -1;
        if (const qsizetype index = tooLongIn(context.begin); index >= 0) {
            eventError = tooLongError(index);
            skip();
            continue;
        }
        if (!readOne(events[i].first))
            skip();
    }
    for (size_t i = 0; i < tooLong.size(); ++i) {
        if (!tooLongSaid[i])
            source->m_skipped.push_back(tooLongError(tooLong[i]));
    }
    for (const Override &o : overrides) {
        context.calendar = o.calendar;
        context.begin = o.begin;
        Event event;
        event.line = context.beginLine();
        if (!readableValues(o.vevent, context) || !readEvent(o.vevent, event, context)) {
            skip();
            continue;
        }
        icalproperty *p = icalcomponent_get_first_property(o.vevent, ICAL_RECURRENCEID_PROPERTY);
        icaltimetype instance {};
        if (!readTime(p, icalproperty_get_recurrenceid(p), instance, context)) {
            skip();
            continue;
        }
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
        event.isOverride = true;
        event.instanceKey = master != recurringByUid.cend()
                ? instanceKey(instance, recurring[*master].allDay)
                : instanceKey(instance, event.allDay || instance.is_date);
        event.recurrenceId = event.allDay || instance.is_date
                ? QDate::fromJulianDay(julianDay(instance)).toString(dateFormat())
                : QDateTime::fromSecsSinceEpoch(toSecs(instance), QTimeZone::utc())
                          .toString(utcFormat());
        (event.allDay ? source->m_days : source->m_timed).push_back(std::move(event));
    }
    std::sort(source->m_skipped.begin(), source->m_skipped.end(),
              [](const Error &a, const Error &b) { return a.line < b.line; });
    for (Event &event : recurring)
        std::sort(event.excluded.begin(), event.excluded.end());
    source->m_recurring = std::move(recurring);

    source->finish();
    return source;
}

// What the events read give: their order, the longest of each kind, the days any can show on,
// and no position kept in any series.
void CalendarSource::finish()
{
    std::sort(m_timed.begin(), m_timed.end(),
              [](const Event &a, const Event &b) { return a.startSecs < b.startSecs; });
    std::sort(m_days.begin(), m_days.end(),
              [](const Event &a, const Event &b) { return a.firstDay < b.firstDay; });
    for (const Event &event : m_timed) {
        const qint64 length = event.nominal
                ? toSecs(instanceEnd(event, event.start)) - event.startSecs
                : event.durationSecs;
        m_longestTimed = qMax(m_longestTimed, length);
    }
    for (const Event &event : m_days)
        m_longestDays = qMax(m_longestDays, event.days);
    for (const Event &event : m_recurring) {
        if (event.allDay) {
            m_longestRecurringDays = qMax(m_longestRecurringDays, event.days);
        } else {
            // A nominal day is at most 25 hours.
            const qint64 length = event.nominal
                    ? (qint64(event.duration.weeks) * 7 + event.duration.days) * (secsPerDay + 3600)
                            + event.duration.hours * 3600 + event.duration.minutes * 60
                            + event.duration.seconds
                    : event.durationSecs;
            m_longestRecurringSecs = qMax(m_longestRecurringSecs, length);
        }
    }
    // The days any event can show on, for a range to be clamped to: a rule that never ends, or
    // ends by COUNT, reaches to the calendar's last day.
    qint64 firstDay = lastShownDay;
    qint64 lastDay = firstShownDay;
    auto span = [&](qint64 first, qint64 last) {
        firstDay = qMin(firstDay, first);
        lastDay = qMax(lastDay, last);
    };
    for (const Event &event : m_timed)
        span(QDateTime::fromSecsSinceEpoch(event.startSecs).date().toJulianDay() - 1,
             QDateTime::fromSecsSinceEpoch(event.startSecs + m_longestTimed).date().toJulianDay()
                     + 1);
    for (const Event &event : m_days)
        span(event.firstDay, event.firstDay + event.days);
    for (const Event &event : m_recurring) {
        const qint64 first = event.allDay
                ? event.firstDay
                : QDateTime::fromSecsSinceEpoch(event.startSecs).date().toJulianDay() - 1;
        qint64 last = first + 1;
        if (event.rule && event.untilKey == 0)
            last = lastShownDay;
        else if (event.rule)
            last = (event.allDay
                            ? event.untilKey
                            : QDateTime::fromSecsSinceEpoch(event.untilKey).date().toJulianDay())
                    + 1;
        for (const icaltimetype &rdate : event.rdates)
            last = qMax(last, julianDay(rdate) + 1);
        span(first, qMin(last + maxRecurringDays, lastShownDay));
    }
    m_firstDay = firstDay;
    m_lastDay = lastDay;
    m_cursors.resize(m_recurring.size());
}

void CalendarSource::replaceEvents(const QStringList &uids, std::unique_ptr<CalendarSource> part)
{
    const QSet<QString> replaced(uids.begin(), uids.end());
    auto drop = [&replaced](std::vector<Event> &events) {
        events.erase(
                std::remove_if(events.begin(), events.end(),
                               [&replaced](const Event &e) { return replaced.contains(e.uid); }),
                events.end());
    };
    drop(m_timed);
    drop(m_days);
    drop(m_recurring);
    auto take = [](std::vector<Event> &to, std::vector<Event> &from) {
        to.insert(to.end(), std::make_move_iterator(from.begin()),
                  std::make_move_iterator(from.end()));
        from.clear();
    };
    take(m_timed, part->m_timed);
    take(m_days, part->m_days);
    take(m_recurring, part->m_recurring);
    m_skipped.insert(m_skipped.end(), part->m_skipped.begin(), part->m_skipped.end());
    m_skippedEvents += part->m_skippedEvents;
    m_parts.push_back(std::move(part));
    m_cursors.clear();
    m_blocks.clear();
    m_partial.clear();
    m_limits.clear();
    m_longestTimed = 0;
    m_longestDays = 0;
    m_longestRecurringSecs = 0;
    m_longestRecurringDays = 1;
    finish();
}

std::vector<CalendarSource::Error> CalendarSource::problems() const
{
    std::vector<Error> all = m_skipped;
    all.insert(all.end(), m_limits.begin(), m_limits.end());
    return all;
}

void CalendarSource::note(const Event &event, const QString &message) const
{
    const QString said = QStringLiteral("the event \"%1\" %2").arg(event.subject, message);
    for (const Error &known : m_limits) {
        if (known.line == event.line && known.message == said)
            return;
    }
    m_limits.push_back({ said, event.line });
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
    o.uid = event.uid;
    if (event.isOverride) {
        o.recurring = true;
        o.instance = event.instanceKey;
    }
    o.subject = event.subject;
    o.note = event.note;
    o.location = event.location;
    o.color = event.color;
    o.identifier = identifier;
    o.cancelled = event.cancelled;
    return o;
}

// The identifier is made only for what is shown: most instances looked at are not.
template<typename Identifier>
void addTimed(const CalendarSource::Event &event, qint64 startSecs, qint64 endSecs,
              const Identifier &identifier, const Range &range, std::vector<Occurrence> &out,
              const qint64 *instance = nullptr)
{
    // An instant at the range's start is shown; one ending there is not.
    if (startSecs >= range.endSecs || (endSecs <= range.startSecs && startSecs < range.startSecs))
        return;
    Occurrence o = occurrence(event, identifier());
    if (instance) {
        o.recurring = true;
        o.instance = *instance;
    }
    o.start = QDateTime::fromSecsSinceEpoch(startSecs);
    o.end = QDateTime::fromSecsSinceEpoch(endSecs);
    out.push_back(std::move(o));
}

template<typename Identifier>
void addDays(const CalendarSource::Event &event, qint64 firstDay, const Identifier &identifier,
             const Range &range, std::vector<Occurrence> &out, const qint64 *instance = nullptr)
{
    // The calendar shows a full-day appointment on one day: one row for each day it covers.
    const qint64 from = qMax(firstDay, range.firstDay);
    const qint64 to = qMin(firstDay + event.days - 1, range.lastDay);
    for (qint64 day = from; day <= to; ++day) {
        Occurrence o = occurrence(event, identifier());
        if (instance) {
            o.recurring = true;
            o.instance = *instance;
        }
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
        addDays(event, key, identifier, range, out, &key);
        return;
    }
    // Most instances looked at end before the range: no need to work out a nominal end then.
    if (key >= range.endSecs)
        return;
    const qint64 end = event.nominal ? toSecs(instanceEnd(event, start)) : key + event.durationSecs;
    addTimed(event, key, end, identifier, range, out, &key);
}

} // namespace

void CalendarSource::collect(QDate first, QDate last, std::vector<Occurrence> &out) const
{
    if (!first.isValid() || !last.isValid() || last < first)
        return;
    // Only the calendar's days, and of them only those an event can show on.
    first = QDate::fromJulianDay(qMax(first.toJulianDay(), qMax(firstShownDay, m_firstDay)));
    last = QDate::fromJulianDay(qMin(last.toJulianDay(), qMin(lastShownDay, m_lastDay)));
    if (last < first)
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
    if (m_recurring.empty())
        return;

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

namespace {

// How far a rule's DTSTART may be moved on without changing its instances after the new start:
// a whole number of its periods (of INTERVAL units), as wall seconds or, for MONTHLY and YEARLY,
// months. 0 when it cannot be moved: COUNT counts from DTSTART, and a start on a day that not
// every month or year has would move onto no day.
struct Step
{
    qint64 secs = 0;
    int months = 0;
};

Step stepOf(const icalrecurrencetype &rule, const icaltimetype &start)
{
    if (rule.count != 0)
        return {};
    const qint64 interval = qMax<qint64>(rule.interval, 1);
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE:
        return { interval, 0 };
    case ICAL_MINUTELY_RECURRENCE:
        return { interval * 60, 0 };
    case ICAL_HOURLY_RECURRENCE:
        return { interval * 3600, 0 };
    case ICAL_DAILY_RECURRENCE:
        return { interval * secsPerDay, 0 };
    case ICAL_WEEKLY_RECURRENCE:
        return { interval * 7 * secsPerDay, 0 };
    case ICAL_MONTHLY_RECURRENCE:
        return { 0, start.day <= 28 && interval < 1200 ? int(interval) : 0 };
    case ICAL_YEARLY_RECURRENCE:
        return { 0,
                 (start.month != 2 || start.day != 29) && interval < 100 ? int(interval) * 12 : 0 };
    default:
        return {};
    }
}

// The rule's DTSTART moved on by whole periods to at least two periods (and a week, or a year)
// before the wall time target (seconds as wallSecs() counts them); DTSTART itself when it is
// later than that.
icaltimetype movedStart(const icalrecurrencetype &rule, const icaltimetype &start, qint64 target)
{
    const Step step = stepOf(rule, start);
    const qint64 from = wallSecs(start);
    if (step.secs > 0) {
        // A period begun before the target whose instances BYSETPOS picks is wholly before it.
        const qint64 margin = 2 * step.secs + (step.secs >= secsPerDay ? 7 * secsPerDay : 0);
        const qint64 periods = (target - margin - from) / step.secs;
        if (periods <= 0)
            return start;
        return wallFromSecs(from + periods * step.secs, start);
    }
    if (step.months > 0) {
        const QDate day = QDate::fromJulianDay(target / secsPerDay + epochJulianDay);
        const qint64 months = (qint64(day.year()) - start.year) * 12 + day.month() - start.month
                - 2 * step.months - 12;
        const qint64 periods = months / step.months;
        if (periods <= 0)
            return start;
        const QDate moved = QDate(start.year, start.month, 1).addMonths(int(periods * step.months));
        icaltimetype t = start;
        t.year = moved.year();
        t.month = moved.month();
        return t;
    }
    return start;
}

} // namespace

bool CalendarSource::expand(size_t index, qint64 windowStart, qint64 windowEnd,
                            std::vector<std::pair<qint64, icaltimetype>> &found) const
{
    const Event &event = m_recurring[index];
    const bool allDay = event.allDay;
    const qint64 startKey = instanceKey(event.start, allDay);
    std::unique_ptr<Cursor> &cursor = m_cursors[index];
    const bool resumed = cursor && cursor->cut && cursor->cutWindow == windowStart;
    const size_t foundBefore = found.size();
    if (resumed) {
        found.insert(found.end(), cursor->carried.begin(), cursor->carried.end());
        cursor->carried.clear();
        cursor->cut = false;
    }
    // A cursor that has given an instance at or after the window's start has passed it.
    if (!resumed
        && (!cursor || cursor->cut || (cursor->started && cursor->lastKey >= windowStart))) {
        cursor = std::make_unique<Cursor>();
        // A rule without COUNT starts near the window, from a DTSTART moved on by whole periods.
        const qint64 target = allDay ? (windowStart - epochJulianDay) * secsPerDay
                                     : wallOf(windowStart, event.start.zone);
        icaltimetype from = movedStart(*event.rule, event.start, target);
        from.zone = nullptr;
        cursor->iterator = icalrecur_iterator_new(*event.rule, from);
        if (!cursor->iterator) {
            cursor->ended = true;
            return true;
        }
    }
    if (cursor->ended)
        return true;
    // Instances past the shown limit of a local day are skipped; the first of each day kept.
    qint64 dayStart = resumed ? cursor->dayStart : 0;
    qint64 dayEnd = resumed ? cursor->dayEnd : 0; // exclusive; none yet while dayEnd <= dayStart
    int onDay = resumed ? cursor->onDay : 0;
    int steps = 0;
    while (true) {
        if (!cursor->hasPending) {
            if (++steps > maxStepsPerBlock) {
                cursor->cut = true;
                cursor->cutWindow = windowStart;
                cursor->carried.assign(found.begin() + qsizetype(foundBefore), found.end());
                cursor->dayStart = dayStart;
                cursor->dayEnd = dayEnd;
                cursor->onDay = onDay;
                note(event,
                     QStringLiteral("has too many instances to count from its start to the days "
                                    "shown: they are shown as the count reaches them, each time "
                                    "the days are shown"));
                return false;
            }
            icaltimetype t = icalrecur_iterator_next(cursor->iterator);
            if (icaltime_is_null_time(t)) {
                cursor->ended = true;
                return true;
            }
            t.zone = event.start.zone;
            cursor->pending = t;
            cursor->pendingKey = instanceKey(t, allDay);
            cursor->hasPending = true;
            if (event.untilKey != 0 && cursor->pendingKey > event.untilKey) {
                cursor->ended = true;
                return true;
            }
        }
        const qint64 key = cursor->pendingKey;
        if (key >= windowEnd)
            return true;
        cursor->hasPending = false;
        // After a jump, the instances before the one given last are given again.
        if (cursor->started && key <= cursor->lastKey)
            continue;
        cursor->lastKey = key;
        cursor->started = true;
        if (key < windowStart || key == startKey)
            continue;
        if (key < dayStart || key >= dayEnd) {
            if (allDay) {
                dayStart = key;
                dayEnd = key + 1;
            } else {
                const QDate date = QDateTime::fromSecsSinceEpoch(key).date();
                dayStart = QDateTime(date, QTime(0, 0)).toSecsSinceEpoch();
                dayEnd = QDateTime(date.addDays(1), QTime(0, 0)).toSecsSinceEpoch();
            }
            onDay = 0;
        }
        if (++onDay <= maxInstancesPerDay) {
            found.emplace_back(key, cursor->pending);
            continue;
        }
        if (onDay == maxInstancesPerDay + 1)
            note(event,
                 QStringLiteral("has more than %1 instances on a day: the first %1 of each day "
                                "are shown")
                         .arg(maxInstancesPerDay));
        // A rule of hours, minutes or seconds without COUNT goes on from the next day.
        const Step step = stepOf(*event.rule, event.start);
        if (!allDay && step.secs > 0 && step.secs < secsPerDay) {
            const qint64 next = dayEnd;
            icalrecur_iterator_free(cursor->iterator);
            icaltimetype from
                    = movedStart(*event.rule, event.start, wallOf(next, event.start.zone));
            from.zone = nullptr;
            cursor->iterator = icalrecur_iterator_new(*event.rule, from);
            if (!cursor->iterator) {
                cursor->ended = true;
                return true;
            }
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
    bool complete = true;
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
        if (event.rule && !ruleEnded)
            complete = expand(index, windowStart, windowEnd, found) && complete;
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
    // A block cut short by the count of steps is worked out again when next shown, from where
    // its series stopped.
    if (!complete) {
        m_partial = std::move(instances);
        return m_partial;
    }
    return m_blocks.emplace(block, std::move(instances)).first->second;
}

qint64 ICalTime::toSecs(const icaltimetype &t)
{
    return Zentrav::toSecs(t);
}

qint64 ICalTime::wallOf(qint64 utc, const icaltimezone *zone)
{
    return Zentrav::wallOf(utc, zone);
}

} // namespace Zentrav
