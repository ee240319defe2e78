// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "calendaredit.h"

#include "calendarsource.h"
#include "contentlines.h"
#include "wallclock.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <QUuid>

#include <libical/ical.h>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <optional>

namespace Zentrav {

namespace {

using namespace WallClock;

// Where the top-level components of a text are, found by their BEGIN and END lines without
// parsing them: what lets an edit read and write again only the events it is for.
struct Span
{
    qsizetype begin = 0; // the BEGIN line's first byte
    qsizetype end = 0; // after the END line's line break
    QByteArray uid; // unfolded, as written
};

struct Scan
{
    std::vector<Span> events; // the VEVENTs of the calendars (or bare ones), in order
    std::vector<Span> zones; // the VTIMEZONEs
    qsizetype calendarEnd = -1; // the first END:VCALENDAR line; -1 when there is none
};

enum class Kind { Other, Calendar, Event, Zone };

Kind kindOf(QByteArrayView name)
{
    name = name.trimmed();
    if (name.compare("VEVENT", Qt::CaseInsensitive) == 0)
        return Kind::Event;
    if (name.compare("VCALENDAR", Qt::CaseInsensitive) == 0)
        return Kind::Calendar;
    if (name.compare("VTIMEZONE", Qt::CaseInsensitive) == 0)
        return Kind::Zone;
    return Kind::Other;
}

Scan scan(QByteArrayView text)
{
    Scan result;
    std::vector<Kind> open; // the components begun and not ended
    qsizetype current = -1; // the span being read: its depth in open
    bool currentIsEvent = false;
    Span span;
    qsizetype pos = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype size = text.size();
    QByteArray unfolded;
    while (pos < size) {
        const qsizetype lineStart = pos;
        // Only BEGIN, END and UID lines matter: the others are passed over without a copy.
        const char c = text[pos];
        const bool wanted = c == 'B' || c == 'b' || c == 'E' || c == 'e' || c == 'U' || c == 'u';
        qsizetype nl = text.indexOf('\n', pos);
        pos = nl < 0 ? size : nl + 1;
        if (!wanted)
            continue;
        QByteArrayView line = text.sliced(lineStart, (nl < 0 ? size : nl) - lineStart);
        if (line.endsWith('\r'))
            line.chop(1);
        // A folded line is unfolded into a copy: its physical lines up to the first that does
        // not start with a space or a TAB.
        if (pos < size && (text[pos] == ' ' || text[pos] == '\t')) {
            unfolded = line.toByteArray();
            while (pos < size && (text[pos] == ' ' || text[pos] == '\t')) {
                nl = text.indexOf('\n', pos);
                QByteArrayView physical = text.sliced(pos + 1, (nl < 0 ? size : nl) - pos - 1);
                if (physical.endsWith('\r'))
                    physical.chop(1);
                unfolded += physical;
                pos = nl < 0 ? size : nl + 1;
            }
            line = unfolded;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        qsizetype nameEnd = line.indexOf(';');
        if (nameEnd < 0 || nameEnd > colon)
            nameEnd = colon;
        const QByteArrayView name = line.first(nameEnd).trimmed();
        const QByteArrayView value = line.sliced(colon + 1);
        if (name.compare("BEGIN", Qt::CaseInsensitive) == 0) {
            const Kind component = kindOf(value);
            const bool topLevel
                    = open.empty() || (open.size() == 1 && open.front() == Kind::Calendar);
            if (current < 0 && topLevel && (component == Kind::Event || component == Kind::Zone)) {
                current = qsizetype(open.size()) + 1;
                currentIsEvent = component == Kind::Event;
                span = Span();
                span.begin = lineStart;
            }
            open.push_back(component);
        } else if (name.compare("END", Qt::CaseInsensitive) == 0) {
            if (kindOf(value) == Kind::Calendar && result.calendarEnd < 0 && current < 0)
                result.calendarEnd = lineStart;
            if (current >= 0 && qsizetype(open.size()) == current) {
                span.end = pos;
                (currentIsEvent ? result.events : result.zones).push_back(span);
                current = -1;
            }
            if (!open.empty())
                open.pop_back();
        } else if (current >= 0 && qsizetype(open.size()) == current
                   && name.compare("UID", Qt::CaseInsensitive) == 0) {
            span.uid = value.toByteArray();
        }
    }
    return result;
}

bool sameUid(const Span &span, const QString &uid)
{
    return QString::fromUtf8(span.uid) == uid;
}

// libical's text of a component: folded at 75 octets, each line ended by CRLF.
QByteArray serialized(icalcomponent *component)
{
    char *text = icalcomponent_as_ical_string_r(component);
    QByteArray out(text ? text : "");
    icalmemory_free_buffer(text);
    if (!out.endsWith("\r\n"))
        out += "\r\n";
    return out;
}

// A wall time moved by a number of wall seconds; a date by the whole days in them.
icaltimetype shifted(const icaltimetype &t, qint64 wallDelta)
{
    if (t.is_date)
        return wallFromSecs(wallSecs(t) + floorDiv(wallDelta, secsPerDay) * secsPerDay, t);
    return wallFromSecs(wallSecs(t) + wallDelta, t);
}

// The wall time of an instant in the zone of like (UTC, a zone, or local when floating).
icaltimetype inZoneOf(qint64 utc, const icaltimetype &like)
{
    if (icaltime_is_utc(like))
        return wallFromSecs(utc, like);
    return wallFromSecs(ICalTime::wallOf(utc, like.zone), like);
}

qint64 keyOf(const icaltimetype &t, bool allDay)
{
    return allDay ? julianDay(t) : ICalTime::toSecs(t);
}

// The instance key as a wall time in the form of the series' DTSTART.
icaltimetype instanceTime(qint64 key, const icaltimetype &start)
{
    if (start.is_date) {
        icaltimetype t = start;
        const QDate date = QDate::fromJulianDay(key);
        t.year = date.year();
        t.month = date.month();
        t.day = date.day();
        return t;
    }
    return inZoneOf(key, start);
}

bool hasValues(const short *values)
{
    return values[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

// The events of one UID, read with the file's zones into one calendar that owns them all.
struct EventSet
{
    struct Piece
    {
        icalcomponent *component = nullptr;
        int span = -1; // index into the spans of the UID; -1 for a new component
        bool changed = false;
        bool removed = false;
    };

    icalcomponent *calendar = nullptr;
    std::vector<Piece> pieces;
    QString error;

    EventSet() = default;
    EventSet(const EventSet &) = delete;
    EventSet &operator=(const EventSet &) = delete;
    ~EventSet()
    {
        if (calendar) {
            forgetZones(calendar);
            icalcomponent_free(calendar);
        }
    }

    bool read(QByteArrayView text, const Scan &scan, const std::vector<qsizetype> &spans)
    {
        QByteArray mini = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Zentrav//Edit//EN\r\n";
        for (const Span &zone : scan.zones)
            mini += text.sliced(zone.begin, zone.end - zone.begin);
        for (qsizetype index : spans) {
            const Span &event = scan.events[size_t(index)];
            QByteArrayView bytes = text.sliced(event.begin, event.end - event.begin);
            mini += bytes;
            if (!bytes.endsWith('\n'))
                mini += "\r\n";
        }
        mini += "END:VCALENDAR\r\n";
        const QByteArray normalized = ContentLines(mini).normalized();
        calendar = icalparser_parse_string(normalized.constData());
        if (!calendar || icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT)
            return false;
        // An edit adds at most one component: the pointers into pieces stay valid.
        pieces.reserve(spans.size() + 1);
        int index = 0;
        for (icalcomponent *c = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
             c; c = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
            pieces.push_back({ c, index++ });
        return pieces.size() == spans.size();
    }

    icaltimezone *zone(const char *tzid) const
    {
        if (!tzid)
            return nullptr;
        icaltimezone *found = icalcomponent_get_timezone(calendar, tzid);
        if (!found)
            found = icaltimezone_get_builtin_timezone(tzid);
        if (!found) {
            const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(QByteArray(tzid));
            if (!iana.isEmpty())
                found = icaltimezone_get_builtin_timezone(iana.constData());
        }
        return found;
    }

    // A time value of a property with its zone, as the reader reads it.
    icaltimetype zoned(icalproperty *property, icaltimetype t) const
    {
        if (t.is_date || icaltime_is_utc(t))
            return t;
        icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
        t.zone = tzid ? zone(icalparameter_get_tzid(tzid)) : nullptr;
        return t;
    }

    Piece *master()
    {
        for (Piece &piece : pieces) {
            if (!piece.removed
                && !icalcomponent_get_first_property(piece.component, ICAL_RECURRENCEID_PROPERTY))
                return &piece;
        }
        return nullptr;
    }

    std::optional<qint64> recurrenceKey(const Piece &piece, bool allDay) const
    {
        icalproperty *id
                = icalcomponent_get_first_property(piece.component, ICAL_RECURRENCEID_PROPERTY);
        if (!id)
            return std::nullopt;
        return keyOf(zoned(id, icalproperty_get_recurrenceid(id)), allDay);
    }

    Piece * override(qint64 key, bool allDay)
    {
        for (Piece &piece : pieces) {
            if (!piece.removed && recurrenceKey(piece, allDay) == key)
                return &piece;
        }
        return nullptr;
    }

    Piece &add(icalcomponent *component)
    {
        icalcomponent_add_component(calendar, component);
        pieces.push_back({ component, -1, true });
        return pieces.back();
    }
};

icalproperty *first(icalcomponent *c, icalproperty_kind kind)
{
    return icalcomponent_get_first_property(c, kind);
}

// The time an EXDATE or an RDATE lists (an RDATE's period by its start).
icaltimetype listedTime(icalproperty *p, icalproperty_kind kind)
{
    if (kind == ICAL_EXDATE_PROPERTY)
        return icalproperty_get_exdate(p);
    const icaldatetimeperiodtype v = icalproperty_get_rdate(p);
    return icaltime_is_null_time(v.time) ? v.period.start : v.time;
}

std::vector<icalproperty *> all(icalcomponent *c, icalproperty_kind kind)
{
    std::vector<icalproperty *> found;
    for (icalproperty *p = icalcomponent_get_first_property(c, kind); p;
         p = icalcomponent_get_next_property(c, kind))
        found.push_back(p);
    return found;
}

void removeProperty(icalcomponent *c, icalproperty *p)
{
    icalcomponent_remove_property(c, p);
    icalproperty_free(p);
}

void removeAll(icalcomponent *c, icalproperty_kind kind)
{
    for (icalproperty *p : all(c, kind))
        removeProperty(c, p);
}

// Sets a time property's value and keeps its parameters (TZID, X- ones); its VALUE follows the
// time (DATE or DATE-TIME).
void setTime(icalproperty *p, icaltimetype t)
{
    if (!icaltime_is_utc(t))
        t.zone = nullptr;
    if (icalproperty_isa(p) == ICAL_RDATE_PROPERTY) {
        icaldatetimeperiodtype value {};
        value.time = t;
        value.period = icalperiodtype_null_period();
        icalproperty_set_rdate(p, value);
        return;
    }
    icalproperty_set_value(p, t.is_date ? icalvalue_new_date(t) : icalvalue_new_datetime(t));
}

// A new time property in the form of like: its TZID, or UTC, or a date.
void addTimeLike(icalcomponent *c, icalproperty *p, icaltimetype t, icalproperty *like)
{
    setTime(p, t);
    if (icalparameter *tzid
        = like ? icalproperty_get_first_parameter(like, ICAL_TZID_PARAMETER) : nullptr;
        tzid && !t.is_date && !icaltime_is_utc(t))
        icalproperty_add_parameter(p, icalparameter_new_clone(tzid));
    icalcomponent_add_property(c, p);
}

icaltimetype utcNow(const QDateTime &now)
{
    return icaltime_from_timet_with_zone(time_t(now.toSecsSinceEpoch()), 0,
                                         icaltimezone_get_utc_timezone());
}

// A changed event says so: its SEQUENCE up by one, DTSTAMP and LAST-MODIFIED now.
void touch(icalcomponent *c, const QDateTime &now, std::optional<int> sequence = std::nullopt)
{
    const icaltimetype stamp = utcNow(now);
    icalcomponent_set_sequence(c, sequence ? *sequence : icalcomponent_get_sequence(c) + 1);
    icalcomponent_set_dtstamp(c, stamp);
    if (icalproperty *modified = first(c, ICAL_LASTMODIFIED_PROPERTY))
        icalproperty_set_lastmodified(modified, stamp);
    else
        icalcomponent_add_property(c, icalproperty_new_lastmodified(stamp));
}

// What a change asks of an event: its start moved by wall seconds (in the zone of the event's
// DTSTART), its length by exact seconds (whole days for a full-day event).
struct Shift
{
    qint64 startWall = 0;
    qint64 length = 0;
};

Shift shiftOf(const EditRequest &request, const icaltimetype &reference)
{
    const QDateTime start = request.start.isValid() ? request.start : request.shownStart;
    const qint64 shownLength = request.shownStart.secsTo(request.shownEnd);
    const QDateTime end = request.end.isValid() ? request.end : start.addSecs(shownLength);
    Shift shift;
    if (request.allDay || reference.is_date) {
        const QDate from = request.shownStart.toLocalTime().date();
        const QDate to = start.toLocalTime().date();
        const qint64 shownDays = from.daysTo(request.shownEnd.toLocalTime().date());
        const qint64 days = to.daysTo(end.toLocalTime().date());
        shift.startWall = from.daysTo(to) * secsPerDay;
        shift.length = (days - shownDays) * secsPerDay;
        return shift;
    }
    const icaltimezone *zone
            = icaltime_is_utc(reference) ? icaltimezone_get_utc_timezone() : reference.zone;
    shift.startWall = ICalTime::wallOf(start.toSecsSinceEpoch(), zone)
            - ICalTime::wallOf(request.shownStart.toSecsSinceEpoch(), zone);
    shift.length = start.secsTo(end) - shownLength;
    return shift;
}

// The length of an event from its DTSTART: exact seconds, or seconds of whole days for a
// full-day one; nullopt when it has neither DTEND nor DURATION.
std::optional<qint64> lengthOf(const EventSet &set, icalcomponent *c, const icaltimetype &start)
{
    if (icalproperty *dtend = first(c, ICAL_DTEND_PROPERTY)) {
        const icaltimetype end = set.zoned(dtend, icalproperty_get_dtend(dtend));
        if (start.is_date)
            return (julianDay(end) - julianDay(start)) * secsPerDay;
        return ICalTime::toSecs(end) - ICalTime::toSecs(start);
    }
    if (icalproperty *duration = first(c, ICAL_DURATION_PROPERTY))
        return qint64(icaldurationtype_as_int(icalproperty_get_duration(duration)));
    return std::nullopt;
}

// Gives an event the start newStart and its length changed by lengthDelta, keeping the form of
// its DTEND (its zone) or its DURATION. inherited is the length it has when it gives none: an
// override's series' length.
void setTimes(const EventSet &set, icalcomponent *c, icaltimetype newStart, qint64 lengthDelta,
              std::optional<qint64> inherited)
{
    icalproperty *dtstart = first(c, ICAL_DTSTART_PROPERTY);
    icaltimetype oldStart = newStart;
    if (dtstart) {
        oldStart = set.zoned(dtstart, icalproperty_get_dtstart(dtstart));
    } else if (icalproperty *id = first(c, ICAL_RECURRENCEID_PROPERTY)) {
        // An override that keeps its instance's start: it gets a DTSTART of its own.
        oldStart = set.zoned(id, icalproperty_get_recurrenceid(id));
        dtstart = icalproperty_new_dtstart(oldStart);
        addTimeLike(c, dtstart, oldStart, id);
    }
    const std::optional<qint64> own = lengthOf(set, c, oldStart);
    const qint64 length = qMax<qint64>(
            0, own.value_or(inherited.value_or(newStart.is_date ? secsPerDay : 0)) + lengthDelta);
    if (dtstart)
        setTime(dtstart, newStart);
    if (icalproperty *dtend = first(c, ICAL_DTEND_PROPERTY)) {
        const icaltimetype end = set.zoned(dtend, icalproperty_get_dtend(dtend));
        if (newStart.is_date)
            setTime(dtend, shifted(newStart, qMax<qint64>(length, secsPerDay)));
        else if (!end.is_date)
            setTime(dtend, inZoneOf(ICalTime::toSecs(newStart) + length, end));
    } else if (icalproperty *duration = first(c, ICAL_DURATION_PROPERTY)) {
        if (lengthDelta != 0)
            icalproperty_set_duration(duration, icaldurationtype_from_int(int(length)));
    } else if (lengthDelta != 0 || (inherited && !own)) {
        const icaltimetype end = newStart.is_date
                ? shifted(newStart, qMax<qint64>(length, secsPerDay))
                : inZoneOf(ICalTime::toSecs(newStart) + length, newStart);
        addTimeLike(c, icalproperty_new_dtend(end), end, dtstart);
    }
}

// Whether every instance of a rule can move by shift.startWall and stay the rule's: the rule
// may pick the days and times itself. Rotates BYDAY where a day's move keeps its meaning.
QString shiftRule(icalrecurrencetype &rule, const icaltimetype &start, qint64 startWall)
{
    const icaltimetype moved = shifted(start, startWall);
    const qint64 days = julianDay(moved) - julianDay(start);
    const bool timeMoved
            = !start.is_date && floorDiv(startWall, secsPerDay) * secsPerDay != startWall;
    if (timeMoved
        && (hasValues(rule.by_hour) || hasValues(rule.by_minute) || hasValues(rule.by_second)))
        return QStringLiteral("its rule sets the times of day itself (BYHOUR, BYMINUTE or "
                              "BYSECOND)");
    if (!icaltime_is_null_time(rule.until)) {
        if (rule.until.is_date)
            rule.until = shifted(rule.until, days * secsPerDay);
        else
            rule.until = shifted(rule.until, startWall);
    }
    if (days == 0)
        return {};
    if (hasValues(rule.by_month_day) || hasValues(rule.by_year_day) || hasValues(rule.by_week_no)
        || hasValues(rule.by_set_pos) || hasValues(rule.by_month))
        return QStringLiteral("its rule picks the days itself");
    if ((rule.freq == ICAL_MONTHLY_RECURRENCE || rule.freq == ICAL_YEARLY_RECURRENCE)
        && (start.day > 28 || moved.day > 28 || moved.day < 1))
        return QStringLiteral("its rule repeats on a day of the month that not every month has");
    if (!hasValues(rule.by_day))
        return {};
    if ((rule.freq != ICAL_DAILY_RECURRENCE && rule.freq != ICAL_WEEKLY_RECURRENCE)
        || rule.interval > 1)
        return QStringLiteral("its rule picks the days itself");
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        if (icalrecurrencetype_day_position(rule.by_day[i]) != 0)
            return QStringLiteral("its rule picks the days itself");
        const int weekday = int(icalrecurrencetype_day_day_of_week(rule.by_day[i])); // 1 Sunday
        rule.by_day[i] = short((weekday - 1 + days % 7 + 7) % 7 + 1);
    }
    return {};
}

// The number of the rule's instances before key, counted from DTSTART as COUNT counts them.
int countBefore(const icalrecurrencetype &rule, const icaltimetype &start, qint64 key, bool allDay)
{
    icaltimetype from = start;
    from.zone = nullptr;
    icalrecur_iterator *iterator = icalrecur_iterator_new(rule, from);
    if (!iterator)
        return 0;
    int n = 0;
    for (icaltimetype t = icalrecur_iterator_next(iterator);
         !icaltime_is_null_time(t) && n < rule.count; t = icalrecur_iterator_next(iterator)) {
        t.zone = start.zone;
        if (keyOf(t, allDay) >= key)
            break;
        ++n;
    }
    icalrecur_iterator_free(iterator);
    return n;
}

// The UNTIL that ends a series just before the instance key, in the form RFC 5545 asks for:
// a date for dates, local time for floating times, UTC otherwise.
icaltimetype untilBefore(qint64 key, const icaltimetype &start)
{
    if (start.is_date)
        return instanceTime(key - 1, start);
    if (!start.zone && !icaltime_is_utc(start)) {
        icaltimetype t = wallFromSecs(ICalTime::wallOf(key, nullptr) - 1, start);
        t.zone = nullptr;
        return t;
    }
    return icaltime_from_timet_with_zone(time_t(key - 1), 0, icaltimezone_get_utc_timezone());
}

// libical drops a property with an empty value (an empty DESCRIPTION, common in exports) and
// says so: the property is put back as it was written, when the message names it.
void restoreEmpty(icalcomponent *c)
{
    static const QRegularExpression empty(QStringLiteral("^No value for (\\S+) property"));
    for (icalproperty *p : all(c, ICAL_XLICERROR_PROPERTY)) {
        const char *message = icalproperty_get_xlicerror(p);
        const QRegularExpressionMatch match
                = empty.match(QString::fromUtf8(message ? message : ""));
        // An X- property is named only "X": its name is lost, so it stays an error.
        if (!match.hasMatch() || match.captured(1) == QLatin1String("X"))
            continue;
        removeProperty(c, p);
        icalproperty *restored = icalproperty_new_x("");
        icalproperty_set_x_name(restored, match.captured(1).toUtf8().constData());
        icalcomponent_add_property(c, restored);
    }
}

class Editor
{
public:
    Editor(QByteArray text, const QDateTime &now)
        : m_text(std::move(text))
        , m_now(now)
    { }

    QString apply(const EditRequest &request, QStringList &uids);
    QByteArray text() const { return m_text; }

private:
    QString change(EventSet &set, const EditRequest &request, QString &newUid);
    void splice(const Scan &scan, const std::vector<qsizetype> &spans, EventSet &set);

    QByteArray m_text;
    QDateTime m_now;
};

QString Editor::apply(const EditRequest &request, QStringList &uids)
{
    // A change to the times the row has is none: the file is not written for it.
    if (request.kind == EditRequest::Change
        && (!request.start.isValid() || request.start == request.shownStart)
        && (!request.end.isValid()
            || request.end
                    == (request.start.isValid() ? request.start : request.shownStart)
                               .addSecs(request.shownStart.secsTo(request.shownEnd))))
        return {};
    if (request.kind == EditRequest::Change && request.allDay) {
        icaltimetype date = icaltime_null_time();
        date.is_date = 1;
        const Shift shift = shiftOf(request, date);
        if (shift.startWall == 0 && shift.length == 0)
            return {}; // a full day moved within its day
    }
    if (request.uid.isEmpty())
        return QStringLiteral("the event has no UID to find it by in the file");
    const Scan found = scan(m_text);
    std::vector<qsizetype> spans;
    for (size_t i = 0; i < found.events.size(); ++i) {
        if (sameUid(found.events[i], request.uid))
            spans.push_back(qsizetype(i));
    }
    if (spans.empty())
        return QStringLiteral("the event \"%1\" is no longer in the file").arg(request.uid);
    EventSet set;
    if (!set.read(m_text, found, spans))
        return QStringLiteral("the event \"%1\" cannot be read from the file").arg(request.uid);
    QString newUid;
    const QString error = change(set, request, newUid);
    if (!error.isEmpty())
        return error;
    // libical drops what it cannot read of an event and says so in X-LIC-ERROR properties:
    // writing such an event again would lose that part of it.
    for (const EventSet::Piece &piece : set.pieces) {
        if (piece.changed && !piece.removed)
            restoreEmpty(piece.component);
        if (piece.changed && !piece.removed && icalcomponent_count_errors(piece.component) > 0)
            return QStringLiteral("the event \"%1\" has a part that this reader cannot read, "
                                  "which writing it again would lose")
                    .arg(request.uid);
    }
    splice(found, spans, set);
    if (!uids.contains(request.uid))
        uids.append(request.uid);
    if (!newUid.isEmpty())
        uids.append(newUid);
    return {};
}

QString Editor::change(EventSet &set, const EditRequest &request, QString &newUid)
{
    using Piece = EventSet::Piece;
    Piece *master = set.master();
    icalproperty *masterStartProperty
            = master ? first(master->component, ICAL_DTSTART_PROPERTY) : nullptr;
    const bool series = master
            && (first(master->component, ICAL_RRULE_PROPERTY)
                || first(master->component, ICAL_RDATE_PROPERTY));
    const QString gone
            = QStringLiteral("the occurrence of \"%1\" is no longer in the file").arg(request.uid);
    const bool remove = request.kind == EditRequest::Remove;

    // A single event, or an override whose series is not in the file.
    if (!request.recurring || !series) {
        Piece *target = request.recurring ? set.override(request.instance, request.allDay) : master;
        if (!target)
            return request.recurring
                    ? gone
                    : QStringLiteral("the event \"%1\" is no longer in the file").arg(request.uid);
        if (!request.recurring && series)
            return QStringLiteral("the event \"%1\" has become a recurring one in the file")
                    .arg(request.uid);
        if (remove) {
            target->removed = true;
            return {};
        }
        icalproperty *dtstart = first(target->component, ICAL_DTSTART_PROPERTY);
        if (!dtstart)
            dtstart = first(target->component, ICAL_RECURRENCEID_PROPERTY);
        if (!dtstart)
            return QStringLiteral("the event \"%1\" has no DTSTART").arg(request.uid);
        const icaltimetype start = set.zoned(dtstart,
                                             icalproperty_isa(dtstart) == ICAL_DTSTART_PROPERTY
                                                     ? icalproperty_get_dtstart(dtstart)
                                                     : icalproperty_get_recurrenceid(dtstart));
        const Shift shift = shiftOf(request, start);
        setTimes(set, target->component, shifted(start, shift.startWall), shift.length,
                 std::nullopt);
        touch(target->component, m_now);
        target->changed = true;
        return {};
    }

    if (!masterStartProperty)
        return QStringLiteral("the event \"%1\" has no DTSTART").arg(request.uid);
    const icaltimetype masterStart
            = set.zoned(masterStartProperty, icalproperty_get_dtstart(masterStartProperty));
    const bool allDay = masterStart.is_date;
    const std::optional<qint64> masterLength = lengthOf(set, master->component, masterStart);
    Piece *overridden = set.override(request.instance, allDay);
    const qint64 k = request.instance;
    const icaltimetype instance = instanceTime(k, masterStart);
    EditScope scope = request.scope;
    if (scope == EditScope::ThisAndFollowing && keyOf(masterStart, allDay) >= k)
        scope = EditScope::AllOccurrences;
    const Shift shift = shiftOf(request, masterStart);

    auto addExdate = [&](qint64 key) {
        const icaltimetype t = instanceTime(key, masterStart);
        addTimeLike(master->component, icalproperty_new_exdate(t), t, masterStartProperty);
    };
    // Moves the overrides at or after from (all of them for none) by the shift, to the UID uid
    // when one is given; removes them instead when asked.
    auto moveOverrides = [&](std::optional<qint64> from, const QString &uid, bool drop) {
        for (Piece &piece : set.pieces) {
            if (&piece == master || piece.removed)
                continue;
            const std::optional<qint64> key = set.recurrenceKey(piece, allDay);
            if (!key || (from && *key < *from))
                continue;
            if (drop) {
                piece.removed = true;
                continue;
            }
            icalproperty *id = first(piece.component, ICAL_RECURRENCEID_PROPERTY);
            const icaltimetype rid = set.zoned(id, icalproperty_get_recurrenceid(id));
            // One that takes the series' length keeps the length it had.
            if (&piece != overridden && shift.length != 0 && masterLength
                && !first(piece.component, ICAL_DTEND_PROPERTY)
                && !first(piece.component, ICAL_DURATION_PROPERTY)) {
                icalproperty *own = first(piece.component, ICAL_DTSTART_PROPERTY);
                setTimes(set, piece.component,
                         own ? set.zoned(own, icalproperty_get_dtstart(own)) : rid, 0,
                         masterLength);
            }
            setTime(id, shifted(rid, shift.startWall));
            if (!uid.isEmpty())
                icalcomponent_set_uid(piece.component, uid.toUtf8().constData());
            // The occurrence dragged moves with its series.
            if (&piece == overridden && !remove) {
                icalproperty *own = first(piece.component, ICAL_DTSTART_PROPERTY);
                const icaltimetype start
                        = own ? set.zoned(own, icalproperty_get_dtstart(own)) : rid;
                setTimes(set, piece.component, shifted(start, shift.startWall), shift.length,
                         masterLength);
            }
            touch(piece.component, m_now);
            piece.changed = true;
        }
    };
    // Moves the EXDATEs and RDATEs of a series at or after from by the shift, or drops them.
    auto moveDates = [&](icalcomponent *c, std::optional<qint64> from, std::optional<qint64> before,
                         bool drop) {
        for (icalproperty_kind kind : { ICAL_EXDATE_PROPERTY, ICAL_RDATE_PROPERTY }) {
            for (icalproperty *p : all(c, kind)) {
                const icaltimetype t = set.zoned(p, listedTime(p, kind));
                const qint64 key = keyOf(t, allDay);
                if ((from && key < *from) || (before && key >= *before))
                    continue;
                if (drop)
                    removeProperty(c, p);
                else
                    setTime(p, shifted(t, shift.startWall));
            }
        }
    };

    if (scope == EditScope::ThisOccurrence) {
        if (remove) {
            if (overridden)
                overridden->removed = true;
            addExdate(k);
            touch(master->component, m_now);
            master->changed = true;
            return {};
        }
        Piece *target = overridden;
        icaltimetype start {};
        if (target) {
            icalproperty *own = first(target->component, ICAL_DTSTART_PROPERTY);
            icalproperty *id = first(target->component, ICAL_RECURRENCEID_PROPERTY);
            start = own ? set.zoned(own, icalproperty_get_dtstart(own))
                        : set.zoned(id, icalproperty_get_recurrenceid(id));
            const Shift ownShift = shiftOf(request, start);
            setTimes(set, target->component, shifted(start, ownShift.startWall), ownShift.length,
                     masterLength);
            touch(target->component, m_now);
        } else {
            icalcomponent *copy = icalcomponent_new_clone(master->component);
            for (icalproperty_kind kind : { ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY,
                                            ICAL_EXDATE_PROPERTY, ICAL_EXRULE_PROPERTY })
                removeAll(copy, kind);
            addTimeLike(copy, icalproperty_new_recurrenceid(instance), instance,
                        masterStartProperty);
            // Its DTEND or DURATION still counts from the series' DTSTART.
            setTimes(set, copy, shifted(instance, shift.startWall), 0, std::nullopt);
            Piece &added = set.add(copy);
            if (shift.length != 0) {
                icalproperty *own = first(copy, ICAL_DTSTART_PROPERTY);
                setTimes(set, copy, set.zoned(own, icalproperty_get_dtstart(own)), shift.length,
                         masterLength);
            }
            touch(added.component, m_now);
            target = &added;
        }
        target->changed = true;
        return {};
    }

    icalproperty *rruleProperty = first(master->component, ICAL_RRULE_PROPERTY);
    if (scope == EditScope::AllOccurrences) {
        if (remove) {
            for (Piece &piece : set.pieces)
                piece.removed = true;
            return {};
        }
        if (rruleProperty) {
            icalrecurrencetype rule = icalproperty_get_rrule(rruleProperty);
            const QString refused = shiftRule(rule, masterStart, shift.startWall);
            if (!refused.isEmpty())
                return QStringLiteral("cannot move every occurrence of \"%1\" so: %2")
                        .arg(request.uid, refused);
            icalproperty_set_rrule(rruleProperty, rule);
        }
        setTimes(set, master->component, shifted(masterStart, shift.startWall), shift.length,
                 std::nullopt);
        moveDates(master->component, std::nullopt, std::nullopt, false);
        moveOverrides(std::nullopt, QString(), false);
        touch(master->component, m_now);
        master->changed = true;
        return {};
    }

    // This and the following: the series ends before k; a new one carries the rest on.
    icalcomponent *rest = remove ? nullptr : icalcomponent_new_clone(master->component);
    if (rruleProperty) {
        const icalrecurrencetype rule = icalproperty_get_rrule(rruleProperty);
        icalrecurrencetype before = rule;
        icalrecurrencetype after = rule;
        const int counted = rule.count > 0 ? countBefore(rule, masterStart, k, allDay) : 0;
        if (rule.count > 0 && counted > 0) {
            before.count = counted;
            after.count = rule.count - counted;
        } else {
            before.count = 0;
            before.until = untilBefore(k, masterStart);
        }
        icalproperty_set_rrule(rruleProperty, before);
        if (rest) {
            icalproperty *restRule = first(rest, ICAL_RRULE_PROPERTY);
            if (after.count < 0 || (rule.count > 0 && after.count == 0)) {
                removeProperty(rest, restRule);
            } else {
                const QString refused = shiftRule(after, masterStart, shift.startWall);
                if (!refused.isEmpty()) {
                    icalcomponent_free(rest);
                    return QStringLiteral("cannot move these occurrences of \"%1\" so: %2")
                            .arg(request.uid, refused);
                }
                icalproperty_set_rrule(restRule, after);
            }
        }
    }
    moveDates(master->component, k, std::nullopt, true);
    if (remove) {
        moveOverrides(k, QString(), true);
    } else {
        newUid = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@zentrav");
        icalcomponent_set_uid(rest, newUid.toUtf8().constData());
        moveDates(rest, std::nullopt, k, true);
        moveDates(rest, k, k + 1, true); // an RDATE of the new DTSTART
        moveDates(rest, k, std::nullopt, false);
        setTimes(set, rest, shifted(instance, shift.startWall), 0, std::nullopt);
        // Its DTEND still counted from the old DTSTART: set again relative to the new one.
        {
            icalproperty *own = first(rest, ICAL_DTSTART_PROPERTY);
            const icaltimetype restStart = set.zoned(own, icalproperty_get_dtstart(own));
            icalproperty *dtend = first(rest, ICAL_DTEND_PROPERTY);
            if (dtend && masterLength) {
                const icaltimetype end = set.zoned(dtend, icalproperty_get_dtend(dtend));
                const qint64 length = qMax<qint64>(0, *masterLength + shift.length);
                if (restStart.is_date)
                    setTime(dtend, shifted(restStart, qMax<qint64>(length, secsPerDay)));
                else if (!end.is_date)
                    setTime(dtend, inZoneOf(ICalTime::toSecs(restStart) + length, end));
            } else if (shift.length != 0) {
                setTimes(set, rest, restStart, shift.length, std::nullopt);
            }
        }
        removeAll(rest, ICAL_RECURRENCEID_PROPERTY);
        touch(rest, m_now, 0);
        set.add(rest);
        moveOverrides(k, newUid, false);
    }
    touch(master->component, m_now);
    master->changed = true;
    return {};
}

// Writes the events of one UID back into the text: unchanged ones byte for byte, changed ones
// in libical's form in their place, removed ones left out, new ones after the last.
void Editor::splice(const Scan &scan, const std::vector<qsizetype> &spans, EventSet &set)
{
    QByteArray added;
    for (const EventSet::Piece &piece : set.pieces) {
        if (piece.span < 0 && !piece.removed)
            added += serialized(piece.component);
    }
    QByteArray out;
    out.reserve(m_text.size() + added.size() + 1024);
    qsizetype at = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        const Span &span = scan.events[size_t(spans[i])];
        out += QByteArrayView(m_text).sliced(at, span.begin - at);
        const EventSet::Piece &piece = set.pieces[i];
        if (!piece.removed) {
            if (piece.changed)
                out += serialized(piece.component);
            else
                out += QByteArrayView(m_text).sliced(span.begin, span.end - span.begin);
        }
        at = span.end;
        if (i + 1 == spans.size()) {
            if (!out.isEmpty() && !out.endsWith('\n') && !added.isEmpty())
                out += "\r\n";
            out += added;
        }
    }
    out += QByteArrayView(m_text).sliced(at);
    m_text = std::move(out);
}

// The TZIDs the times of a component and of its parts (alarms) name, each once.
void tzidsOf(icalcomponent *c, QStringList &out)
{
    for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_ANY_PROPERTY)) {
        if (icalparameter *tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER)) {
            const QString name = QString::fromUtf8(icalparameter_get_tzid(tzid));
            if (!name.isEmpty() && !out.contains(name))
                out.append(name);
        }
    }
    for (icalcomponent *part = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); part;
         part = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
        tzidsOf(part, out);
}

void dropErrors(icalcomponent *c)
{
    removeAll(c, ICAL_XLICERROR_PROPERTY);
    for (icalcomponent *part = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); part;
         part = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT))
        dropErrors(part);
}

QString tzidOf(icalcomponent *zone)
{
    icalproperty *tzid = icalcomponent_get_first_property(zone, ICAL_TZID_PROPERTY);
    return tzid ? QString::fromUtf8(icalproperty_get_tzid(tzid)) : QString();
}

// The VTIMEZONE that makes tzid meaningful in another calendar: the set's own, else the one
// libical knows by that name (or Qt's Windows name of it), given that TZID; empty for none.
QByteArray zoneText(const EventSet &set, const QString &tzid)
{
    for (icalcomponent *c
         = icalcomponent_get_first_component(set.calendar, ICAL_VTIMEZONE_COMPONENT);
         c; c = icalcomponent_get_next_component(set.calendar, ICAL_VTIMEZONE_COMPONENT)) {
        if (tzidOf(c) == tzid)
            return serialized(c);
    }
    const QByteArray name = tzid.toUtf8();
    icaltimezone *known = set.zone(name.constData());
    icalcomponent *component = known ? icaltimezone_get_component(known) : nullptr;
    if (!component)
        return {};
    icalcomponent *copy = icalcomponent_new_clone(component);
    if (icalproperty *id = icalcomponent_get_first_property(copy, ICAL_TZID_PROPERTY))
        icalproperty_set_tzid(id, name.constData());
    const QByteArray text = serialized(copy);
    icalcomponent_free(copy);
    return text;
}

QString newUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@zentrav");
}

// A component's start as the reader reads it: its DTSTART, else (an override that keeps its
// instance's start) its RECURRENCE-ID; nullopt for neither.
std::optional<icaltimetype> startOf(const EventSet &set, icalcomponent *c)
{
    if (icalproperty *dtstart = first(c, ICAL_DTSTART_PROPERTY))
        return set.zoned(dtstart, icalproperty_get_dtstart(dtstart));
    if (icalproperty *id = first(c, ICAL_RECURRENCEID_PROPERTY))
        return set.zoned(id, icalproperty_get_recurrenceid(id));
    return std::nullopt;
}

// Moves every time of a component by wall seconds of its zone: its start and end (keeping its
// length), its RECURRENCE-ID, EXDATEs, RDATEs and its rule's UNTIL. An error when its rule
// cannot move so.
QString shiftComponent(const EventSet &set, icalcomponent *c, qint64 wallDelta)
{
    const std::optional<icaltimetype> start = startOf(set, c);
    if (!start || wallDelta == 0)
        return {};
    if (icalproperty *rrule = first(c, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype rule = icalproperty_get_rrule(rrule);
        const QString refused = shiftRule(rule, *start, wallDelta);
        if (!refused.isEmpty())
            return refused;
        icalproperty_set_rrule(rrule, rule);
    }
    for (icalproperty_kind kind : { ICAL_EXDATE_PROPERTY, ICAL_RDATE_PROPERTY }) {
        for (icalproperty *p : all(c, kind)) {
            setTime(p, shifted(set.zoned(p, listedTime(p, kind)), wallDelta));
        }
    }
    // Read before the start moves: an override without a DTSTART gets one from it.
    icalproperty *id = first(c, ICAL_RECURRENCEID_PROPERTY);
    const std::optional<icaltimetype> rid = id
            ? std::optional<icaltimetype>(set.zoned(id, icalproperty_get_recurrenceid(id)))
            : std::nullopt;
    setTimes(set, c, shifted(*start, wallDelta), 0, std::nullopt);
    if (rid)
        setTime(id, shifted(*rid, wallDelta));
    return {};
}

} // namespace

CalendarEdit::Result CalendarEdit::apply(QByteArrayView text,
                                         const std::vector<EditRequest> &requests,
                                         const QDateTime &now)
{
    Editor editor(text.toByteArray(), now);
    Result result;
    for (const EditRequest &request : requests) {
        const QString error = editor.apply(request, result.uids);
        if (!error.isEmpty()) {
            result.error = error;
            result.uids.clear();
            return result;
        }
    }
    result.text = editor.text();
    return result;
}

QByteArray CalendarEdit::eventsOf(QByteArrayView text, const QStringList &uids)
{
    const Scan found = scan(text);
    // A drop adds many UIDs at once: each event is looked up, not compared with each UID.
    const QSet<QString> wanted(uids.begin(), uids.end());
    QByteArray out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Zentrav//Edit//EN\r\n";
    for (const Span &zone : found.zones)
        out += text.sliced(zone.begin, zone.end - zone.begin);
    for (const Span &event : found.events) {
        if (!wanted.contains(QString::fromUtf8(event.uid)))
            continue;
        const QByteArrayView bytes = text.sliced(event.begin, event.end - event.begin);
        out += bytes;
        if (!bytes.endsWith('\n'))
            out += "\r\n";
    }
    return out + "END:VCALENDAR\r\n";
}

QByteArray CalendarEdit::restore(QByteArrayView current, QByteArrayView snapshot,
                                 const QStringList &uids)
{
    const Scan now = scan(current);
    const Scan then = scan(snapshot);
    const QSet<QString> restored(uids.begin(), uids.end());
    QByteArray out;
    qsizetype at = 0;
    // The snapshot's components of each UID, in their order, go where the UID's first one is now.
    QHash<QString, QByteArray> snapshots;
    for (const Span &span : then.events) {
        const QString uid = QString::fromUtf8(span.uid);
        if (!restored.contains(uid))
            continue;
        QByteArray &bytes = snapshots[uid];
        bytes += snapshot.sliced(span.begin, span.end - span.begin);
        if (!bytes.endsWith('\n'))
            bytes += "\r\n";
    }
    QSet<QString> placed;
    auto snapshotOf = [&](const QString &uid) {
        return snapshots.value(uid);
    };
    for (const Span &span : now.events) {
        const QString uid = QString::fromUtf8(span.uid);
        if (!restored.contains(uid))
            continue;
        out += current.sliced(at, span.begin - at);
        if (!placed.contains(uid)) {
            out += snapshotOf(uid);
            placed.insert(uid);
        }
        at = span.end;
    }
    // The UIDs that are gone now are put back before the calendar's end.
    QByteArray missing;
    for (const QString &uid : uids) {
        if (!placed.contains(uid))
            missing += snapshotOf(uid);
    }
    const qsizetype end = now.calendarEnd >= at ? now.calendarEnd : current.size();
    out += current.sliced(at, end - at);
    out += missing;
    out += current.sliced(end);
    return out;
}

CalendarEdit::Copies CalendarEdit::copy(QByteArrayView text, const std::vector<EditRequest> &rows,
                                        const QDateTime &now)
{
    Copies copies;
    const Scan found = scan(text);
    QHash<QString, std::vector<qsizetype>> spansOf;
    for (size_t i = 0; i < found.events.size(); ++i)
        spansOf[QString::fromUtf8(found.events[i].uid)].push_back(qsizetype(i));
    // Each UID's events read once, however many of its occurrences are copied.
    std::map<QString, std::unique_ptr<EventSet>> sets;
    QStringList zonesUsed;
    QSet<std::pair<QString, qint64>> copied;
    for (const EditRequest &row : rows) {
        if (row.uid.isEmpty()) {
            copies.error = QStringLiteral("the event has no UID to find it by in the file");
            return copies;
        }
        const std::pair<QString, qint64> key { row.uid, row.recurring ? row.instance : 0 };
        if (copied.contains(key))
            continue;
        copied.insert(key);
        std::unique_ptr<EventSet> &set = sets[row.uid];
        if (!set) {
            set = std::make_unique<EventSet>();
            const auto spans = spansOf.constFind(row.uid);
            if (spans == spansOf.cend() || !set->read(text, found, *spans)) {
                copies.error = QStringLiteral("the event \"%1\" cannot be read from the file")
                                       .arg(row.uid);
                return copies;
            }
        }
        EventSet::Piece *master = set->master();
        const bool series = master
                && (first(master->component, ICAL_RRULE_PROPERTY)
                    || first(master->component, ICAL_RDATE_PROPERTY));
        icalcomponent *from = nullptr;
        std::optional<icaltimetype> start;
        std::optional<qint64> inherited;
        if (row.recurring) {
            const bool allDay = series
                    ? startOf(*set, master->component).value_or(icaltime_null_time()).is_date
                    : row.allDay;
            if (EventSet::Piece *overridden = set->override(row.instance, allDay)) {
                from = overridden->component;
                start = startOf(*set, from);
            } else if (series) {
                from = master->component;
                if (const std::optional<icaltimetype> seriesStart = startOf(*set, from))
                    start = instanceTime(row.instance, *seriesStart);
            }
            if (series) {
                if (const std::optional<icaltimetype> seriesStart
                    = startOf(*set, master->component))
                    inherited = lengthOf(*set, master->component, *seriesStart);
            }
        } else if (master) {
            from = master->component;
            start = startOf(*set, from);
        }
        if (!from || !start) {
            copies.error = QStringLiteral("the occurrence of \"%1\" is no longer in the file")
                                   .arg(row.uid);
            return copies;
        }
        icalcomponent *single = icalcomponent_new_clone(from);
        for (icalproperty_kind kind : { ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY,
                                        ICAL_EXDATE_PROPERTY, ICAL_EXRULE_PROPERTY })
            removeAll(single, kind);
        // At the occurrence's times, its length its own or its series'.
        setTimes(*set, single, *start, 0, inherited);
        removeAll(single, ICAL_RECURRENCEID_PROPERTY);
        icalcomponent_set_uid(single, newUid().toUtf8().constData());
        touch(single, now, 0);
        restoreEmpty(single);
        // What libical could not read of it was left out when it was read: its notes of that
        // are no part of the event.
        dropErrors(single);
        tzidsOf(single, zonesUsed);
        copies.events += serialized(single);
        icalcomponent_free(single);
        for (const QString &tzid : std::as_const(zonesUsed)) {
            const bool known
                    = std::any_of(copies.zones.begin(), copies.zones.end(),
                                  [&tzid](const auto &zone) { return zone.first == tzid; });
            if (!known)
                copies.zones.emplace_back(tzid, zoneText(*set, tzid));
        }
    }
    return copies;
}

QByteArray CalendarEdit::calendarOf(const std::vector<Copies> &copies)
{
    QByteArray out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Zentrav//Copy//EN\r\n";
    QStringList written;
    for (const Copies &part : copies) {
        for (const auto &[tzid, text] : part.zones) {
            if (!written.contains(tzid) && !text.isEmpty()) {
                out += text;
                written.append(tzid);
            }
        }
    }
    for (const Copies &part : copies)
        out += part.events;
    return out + "END:VCALENDAR\r\n";
}

CalendarEdit::Result CalendarEdit::add(QByteArrayView text, QByteArrayView dropped,
                                       const QDateTime &placeAt, const QDateTime &now)
{
    Result result;
    const Scan in = scan(dropped);
    if (in.events.empty()) {
        result.error = QStringLiteral("the text holds no event");
        return result;
    }
    std::vector<qsizetype> spans(in.events.size());
    std::iota(spans.begin(), spans.end(), 0);
    EventSet set;
    if (!set.read(dropped, in, spans)) {
        result.error = QStringLiteral("the text cannot be read as iCalendar");
        return result;
    }
    const Scan target = scan(text);
    QSet<QString> taken;
    for (const Span &span : target.events)
        taken.insert(QString::fromUtf8(span.uid));
    QSet<QString> targetZones;
    for (const Span &zone : target.zones) {
        const QByteArrayView bytes = text.sliced(zone.begin, zone.end - zone.begin);
        const ContentLines lines(bytes);
        const qsizetype at = lines.find("TZID", {});
        if (at >= 0) {
            const QByteArray &line = lines.lines()[size_t(at)].text;
            targetZones.insert(QString::fromUtf8(line.mid(line.indexOf(':') + 1)));
        }
    }

    // The earliest start of them all, for the placement.
    std::optional<qint64> earliest;
    for (const EventSet::Piece &piece : set.pieces) {
        if (const std::optional<icaltimetype> start = startOf(set, piece.component)) {
            const qint64 secs = ICalTime::toSecs(*start);
            earliest = earliest ? qMin(*earliest, secs) : secs;
        }
    }
    // A series and its overrides keep one UID: a new one for all of them when it is taken.
    QHash<QString, QString> renamed;
    QStringList zonesUsed;
    QByteArray added;
    for (EventSet::Piece &piece : set.pieces) {
        icalcomponent *c = piece.component;
        const QString uid = QString::fromUtf8(icalcomponent_get_uid(c));
        auto found = renamed.find(uid);
        if (found == renamed.end()) {
            QString given = uid;
            while (given.isEmpty() || taken.contains(given))
                given = newUid();
            taken.insert(given);
            found = renamed.insert(uid, given);
            result.uids.append(given);
        }
        if (placeAt.isValid() && earliest) {
            // The shift of the series' start for each of its pieces: the wall time of its zone.
            icalcomponent *reference = c;
            for (const EventSet::Piece &other : set.pieces) {
                if (!first(other.component, ICAL_RECURRENCEID_PROPERTY)
                    && QString::fromUtf8(icalcomponent_get_uid(other.component)) == uid) {
                    reference = other.component;
                    break;
                }
            }
            const std::optional<icaltimetype> start = startOf(set, reference);
            if (start) {
                const icaltimezone *zone
                        = icaltime_is_utc(*start) ? icaltimezone_get_utc_timezone() : start->zone;
                const qint64 wallDelta = ICalTime::wallOf(placeAt.toSecsSinceEpoch(), zone)
                        - ICalTime::wallOf(*earliest, zone);
                const QString refused = shiftComponent(set, c, wallDelta);
                if (!refused.isEmpty()) {
                    result.error = QStringLiteral("cannot place \"%1\" at that time: %2")
                                           .arg(uid, refused);
                    result.uids.clear();
                    return result;
                }
            }
        }
        icalcomponent_set_uid(c, found->toUtf8().constData());
        touch(c, now, 0);
        restoreEmpty(c);
        if (icalcomponent_count_errors(c) > 0) {
            result.error = QStringLiteral("the event \"%1\" has a part that this reader cannot "
                                          "read, which adding it would lose")
                                   .arg(uid);
            result.uids.clear();
            return result;
        }
        tzidsOf(c, zonesUsed);
        added += serialized(c);
    }
    QByteArray zones;
    for (const QString &tzid : std::as_const(zonesUsed)) {
        if (!targetZones.contains(tzid))
            zones += zoneText(set, tzid);
    }
    const qsizetype end = target.calendarEnd >= 0 ? target.calendarEnd : text.size();
    QByteArray out = text.first(end).toByteArray();
    if (!out.isEmpty() && !out.endsWith('\n'))
        out += "\r\n";
    out += zones + added;
    out += text.sliced(end);
    result.text = std::move(out);
    return result;
}

} // namespace Zentrav
