// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "calendarharness.h"

#include "alldayband.h"
#include "calendar_p.h"
#include <Zentrav/calendar.h>
#include <Zentrav/failure.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QToolTip>
#include <QWheelEvent>

#include <memory>

using namespace Zentrav;
using namespace CalendarProtocol;

namespace {

// Held as a 64-bit integer so that products such as a day number times this value, as in
// editing(), are computed in 64 bits.
constexpr qint64 msecsPerDay = DateTime::MSecsPerDay;
// Characters of text one input may create, so that a run of long subjects stays within memory.
constexpr qsizetype textBudget = 1'000'000;

// A value for a day and a time of day, as the calendar's callers write it: the fraction counts
// forward from midnight also before the epoch.
double daysOf(qint64 day, qint64 msecs)
{
    // For day 2 at 06:00 the fraction is 21,600,000 / 86,400,000 = 0.25 and the value 2.25. Day -2
    // at 06:00 is -2.25, because the fraction is subtracted below zero; adding it would give
    // -1.75, which names another day and time.
    const double fraction = double(msecs) / double(msecsPerDay);
    return day >= 0 ? double(day) + fraction : double(day) - fraction;
}

// Seventeen significant digits tell two different doubles apart, so the value in a failure message
// can be put back into a call exactly as it was.
QString show(DateTime value)
{
    return QString::number(value.days(), 'g', 17);
}

// The window is built on the first call and shared by the inputs that follow, each of which puts
// its own calendar in it. It is a widget, so the QApplication must exist before the first call.
QWidget *host()
{
    static QWidget *window = [] {
        auto *w = new QWidget;
        w->resize(320, 240);
        w->show();
        return w;
    }();
    return window;
}

// Plays one input against one calendar. run() creates the calendar, then reads one operation at a
// time; the operation's method draws its arguments from m_in, makes the call and compares the
// outcome with what it worked out itself, and checkInvariants() follows each operation. The
// expected state lives in a few members, which the signal listeners set up in run() update too.
// The order of the draws is the input format: adding, removing or reordering one changes what a
// saved input does.
class Harness
{
public:
    // Creates no calendar: run() does, and the other methods dereference m_calendar, so they may
    // be called only from there. The decoded record may be null, and run() tests it before each
    // write.
    Harness(const uint8_t *data, size_t size, DecodedInput *decoded)
        : m_in(data, size)
        , m_decoded(decoded)
    { }

    void run();

private:
    // The state a refused call must leave alone, scroll position and appointments included. The
    // defaulted comparison covers each field, so a field added here is compared by guarded()
    // without further work.
    struct Snapshot
    {
        qsizetype count;
        qsizetype dayCount;
        int hourHeight;
        qint32 topTime;
        WorkDay workDay;
        Bool16 military;
        QList<Appointment> appointments;

        friend bool operator==(const Snapshot &, const Snapshot &) = default;
    };

    Snapshot snapshot() const
    {
        // The values are matched to the fields by position, so a new field needs its value at the
        // same place in this list.
        return Snapshot { m_calendar->appointmentCount(),
                          d()->dayAppointmentCount(),
                          m_calendar->HourHeight(),
                          d()->topTimeMSecs(),
                          d()->workDay(),
                          m_calendar->MilitaryTime(),
                          m_calendar->appointments() };
    }

    CalendarPrivate *d() const { return CalendarPrivate::get(m_calendar.get()); }
    // Signed number of days from DateTime's epoch, negative before it. It can lie outside FirstDay
    // to LastDay, since setDate() also tries such dates.
    qint64 shownDay() const { return DateTime::epoch().daysTo(m_calendar->date()); }

    DateTime takeDateTime();
    QString takeText();
    QPoint takePoint(bool anywhere);
    void checkInvariants(const char *after) const;

    // Whether a call must throw InvalidArgumentFailure, must not, or may (when the documented
    // behaviour leaves it open).
    enum class Refusal { MustNot, Must, May };
    // Covers only the two definite answers; a caller that wants May has to set it itself, as
    // addAppointment() does.
    static Refusal refusalIf(bool must) { return must ? Refusal::Must : Refusal::MustNot; }

    // Runs a call that must throw InvalidArgumentFailure as `refusal` says, and that leaves
    // everything as it was when it throws. True when the call went through.
    template<typename F>
    bool guarded(const char *what, Refusal refusal, const QString &detail, F &&call);

    // The shown day lies outside the range of DateTime, so that no value on it is valid.
    bool shownDayOutOfRange() const
    {
        return shownDay() < DateTime::FirstDay || shownDay() > DateTime::LastDay;
    }
    void checkHeld(const Appointment &added, const QString &subject, const QString &note,
                   bool fullDay) const;

    void addAppointment();
    void addFullDayAppointment();
    void removeAll();
    void setHourHeight();
    void setMilitaryTime();
    void setWorkDay();
    void scrollToTime();
    void setDate();
    void resize();
    void render();
    void hitTest();
    void mouse();
    void key();
    void toolTip();
    void inspectDay();
    void accessibility();
    void changeLook();
    void drag();
    void editKey();
    void setEditable();
    void timeAxis();
    // Runs a call that may move or resize one appointment and checks what it changed against
    // what the calendar told.
    template<typename F>
    void editing(const char *what, F &&call);

    void runOp(Op op);

    FuzzInput m_in;
    DecodedInput *m_decoded;
    std::unique_ptr<Calendar> m_calendar;
    // Raised after an accepted add and set to zero by a removal, in removeAll() and in the
    // listeners alike. checkInvariants() compares it with the calendar's own count, so a new way
    // to add or remove has to update it.
    qsizetype m_expectedCount = 0;
    qsizetype m_textLeft = textBudget;
    // Drawn once, at the start of run(). When set, the listeners for clicks, double clicks and
    // changes empty the calendar from inside the signal, and the checks that compare appointment
    // lists make allowance for it.
    bool m_removeOnClick = false;
    // Set while the click listener runs, to catch a click raised from within another.
    bool m_inClick = false;
    int m_clicks = 0; // clicks and double clicks raised during an edit's call
    bool m_editing = false; // inside a call that may change an appointment or select a range
    QList<Appointment> m_changes; // told by OnAppointmentChanged during that call
    int m_ranges = 0; // told by timeRangeSelected during that call
};

DateTime Harness::takeDateTime()
{
    switch (m_in.choose<TimeKind>()) {
    case TimeKind::RawBits: {
        // Takes 64 arbitrary bits as a double, so NaN, the infinities and huge values occur too.
        // The bits are copied with memcpy because reading an integer through a double pointer is
        // undefined behaviour.
        const quint64 bits = m_in.take<quint64>();
        double raw;
        std::memcpy(&raw, &bits, sizeof raw);
        return DateTime(raw);
    }
    case TimeKind::Edge:
        return DateTime(edgeDouble(m_in.byte()));
    case TimeKind::TimeOfDay:
        // The largest draw is one millisecond short of a day, so the result stays below 1 and has
        // no day part: 43,200,000 gives 0.5, which is noon.
        return DateTime(double(m_in.inRange(0, msecsPerDay - 1)) / double(msecsPerDay));
    case TimeKind::NearShownDay: {
        // Works in whole minutes, up to minute 1439, which is 86,340,000 ms or 23:59. When the
        // shown day is at the edge of DateTime's range or beyond it, the result may be invalid, so
        // callers ask isValid() instead of relying on the kind.
        const qint64 day = shownDay() + m_in.inRange(-timeNearDays, timeNearDays);
        return DateTime(daysOf(day, m_in.inRange(0, 1439) * 60'000));
    }
    case TimeKind::AnyInRange: {
        const qint64 day = m_in.inRange(DateTime::FirstDay, DateTime::LastDay);
        return DateTime(daysOf(day, m_in.inRange(0, msecsPerDay - 1)));
    }
    case TimeKind::Float:
        return DateTime(m_in.take<float>());
    default: // TimeKind::Int32
        return DateTime(double(m_in.take<qint32>()));
    }
}

QString Harness::takeText()
{
    const TextKind kind = m_in.choose<TextKind>();
    // The length is drawn, and taken from the budget, before the kind is looked at. Empty and
    // Markup therefore also use up these bytes and characters, although their text does not have
    // that length.
    const qsizetype wanted
            = qsizetype(m_in.inRange(0, kind == TextKind::Long ? longestText : longestShortText));
    // With 100 characters left, a wish for 500 yields 100. Once nothing is left the length is 0
    // and the texts come out empty, except for Markup, whose fixed text is short enough not to
    // matter.
    const qsizetype length = std::min(wanted, m_textLeft);
    m_textLeft -= length;
    QString text;
    switch (kind) {
    case TextKind::Empty:
        return text;
    case TextKind::Utf16: {
        size_t count = 0;
        // The input may hold fewer bytes than asked for, so the text is sized by what came. An odd
        // last byte is dropped: 7 bytes give 3 units, and 6 bytes are copied. Units are not
        // checked for pairing, so lone surrogates reach the calendar.
        const uint8_t *units = m_in.bytes(size_t(length) * 2, &count);
        text.resize(qsizetype(count / 2));
        std::memcpy(text.data(), units, (count / 2) * 2);
        return text;
    }
    case TextKind::Utf8: {
        size_t count = 0;
        const uint8_t *bytes = m_in.bytes(size_t(length), &count);
        return QString::fromUtf8(reinterpret_cast<const char *>(bytes), qsizetype(count));
    }
    case TextKind::Long: {
        // A single unit from the input is repeated, so a few bytes of input can make a very long
        // text, either without spaces or made of words.
        const char16_t unit = m_in.take<char16_t>();
        if (m_in.flag())
            return QString(length, QChar(unit));
        // The word is 9 characters long and only whole words are added, so a length of 100 gives
        // 11 words and 99 characters.
        const QString word = QStringLiteral("Meeting ") + QChar(unit);
        text.reserve(length);
        while (text.size() + word.size() <= length)
            text += word;
        return text;
    }
    case TextKind::LineBreaks:
        // Alternates carriage return and line feed, so an odd length ends in a lone carriage
        // return: 5 gives two pairs and one more.
        for (qsizetype i = 0; i < length; ++i)
            text += (i % 2 == 0) ? u'\r' : u'\n';
        return text;
    case TextKind::Surrogates:
        for (qsizetype i = 0; i < length; ++i)
            text += QChar(surrogateUnits[m_in.byte() % std::size(surrogateUnits)]);
        return text;
    default: // TextKind::Markup: text that reads as markup to rich-text detection
        return QStringLiteral("<b>Board</b>\r\n<i>") + QString::number(length) + u'&';
    }
}

QPoint Harness::takePoint(bool anywhere)
{
    // The flag is drawn only when the caller allows points anywhere, because && stops at a false
    // left side. Calls with false therefore use no byte for it.
    if (anywhere && m_in.flag()) {
        // Drawn into a variable first, because C++ leaves the order in which function arguments
        // are evaluated open. With both draws inside the QPoint call, x and y could change places
        // between compilers and a saved input would play differently. The point below is drawn in
        // the same way.
        const qint32 x = m_in.take<qint32>();
        return QPoint(x, m_in.take<qint32>());
    }
    // Where a pointer can be: on the widget or a little beyond its edges.
    const QSize size = m_calendar->size();
    const int x = int(m_in.inRange(-pointerMargin, size.width() + pointerMargin));
    return QPoint(x, int(m_in.inRange(-pointerMargin, size.height() + pointerMargin)));
}

void Harness::checkInvariants(const char *after) const
{
    const QString where = QLatin1StringView(after);
    // ZENTRAV_FUZZ_TRACE=1 lists the calls an input makes, to read a reproducer by.
    static const bool trace = qEnvironmentVariableIsSet("ZENTRAV_FUZZ_TRACE");
    if (trace)
        std::fprintf(
                stderr, "%s: %lld held, %lld on the day %s, %d px/h, top %d ms, %dx%d\n", after,
                qlonglong(m_calendar->appointmentCount()), qlonglong(d()->dayAppointmentCount()),
                qUtf8Printable(m_calendar->date().toString(Qt::ISODate)), m_calendar->HourHeight(),
                d()->topTimeMSecs(), m_calendar->width(), m_calendar->height());
    // Compares the calendar with the harness's own count, which shows an appointment lost or added
    // twice even if no signal told of it.
    FUZZ_CHECK(m_calendar->appointmentCount() == m_expectedCount,
               QStringLiteral("after %1: %2 appointments, %3 accepted")
                       .arg(where)
                       .arg(m_calendar->appointmentCount())
                       .arg(m_expectedCount));
    FUZZ_CHECK(m_calendar->HourHeight() >= Calendar::MinimumHourHeight
                       && m_calendar->HourHeight() <= Calendar::MaximumHourHeight,
               where + u' ' + QString::number(m_calendar->HourHeight()));
    const qint16 military = m_calendar->MilitaryTime().raw;
    FUZZ_CHECK(military == -1 || military == 0, where + u' ' + QString::number(military));
    // The upper bound is exclusive: 23:59:59.999 may be the top time, the midnight that ends the
    // day may not.
    FUZZ_CHECK(d()->topTimeMSecs() >= 0 && d()->topTimeMSecs() < msecsPerDay,
               where + u' ' + QString::number(d()->topTimeMSecs()));
    FUZZ_CHECK(d()->dayAppointmentCount() <= m_calendar->appointmentCount(), where);
    // The axis: some hours, collapsed ranges sorted and apart, the scroll range its height.
    FUZZ_CHECK(m_calendar->hoursShownStart() >= 0
                       && m_calendar->hoursShownStart() < m_calendar->hoursShownEnd()
                       && m_calendar->hoursShownEnd() <= 24,
               where);
    // The comparison is strict on both sides, so ranges that merely touch fail as well. One that
    // ends at 06:00 followed by one that starts at 06:00 must be held as a single range.
    const auto &ranges = d()->axis.collapsed();
    for (size_t i = 0; i < ranges.size(); ++i)
        FUZZ_CHECK(ranges[i].start < ranges[i].end
                           && (i == 0 || ranges[i - 1].end < ranges[i].start),
                   where + u' ' + QString::number(i));
    // Example: a day 1200 pixels high in a viewport of 700 must give a maximum of 500. In a
    // viewport of 1300 the difference is negative and the maximum must be 0.
    const QScrollBar *bar = m_calendar->verticalScrollBar();
    FUZZ_CHECK(bar->maximum()
                       == std::max(0,
                                   d()->unscrolledScale().dayHeight()
                                           - m_calendar->viewport()->height()),
               where + u' ' + QString::number(bar->maximum()));
}

template<typename F>
bool Harness::guarded(const char *what, Refusal refusal, const QString &detail, F &&call)
{
    // The state is taken before the call, so that a call that throws can be checked for partial
    // changes.
    const Snapshot before = snapshot();
    const QString where = QLatin1StringView(what) + u' ' + detail;
    try {
        // The handlers below are tried in order, so the narrowest type has to come first; with
        // Failure ahead of it, an expected refusal would be reported as a wrong kind of failure.
        call();
    } catch (const InvalidArgumentFailure &failure) {
        FUZZ_CHECK(refusal != Refusal::MustNot,
                   where + QStringLiteral(" refused: ") + failure.description());
        FUZZ_CHECK(snapshot() == before, where + QStringLiteral(" changed state, then threw"));
        return false;
    } catch (const Failure &failure) {
        fuzzFail("a failure other than InvalidArgumentFailure",
                 where + u' ' + failure.description());
    } catch (const std::exception &other) {
        fuzzFail("an exception that is no Failure", where + u' ' + QString::fromUtf8(other.what()));
    }
    // Reached when the call returned normally. May passes here and in the handler above, so it
    // accepts either outcome but still demands unchanged state after a throw.
    FUZZ_CHECK(refusal != Refusal::Must, where + QStringLiteral(" accepted"));
    return true;
}

void Harness::checkHeld(const Appointment &added, const QString &subject, const QString &note,
                        bool fullDay) const
{
    // The texts must come back unit for unit, lone surrogates and line breaks included. Only the
    // first 40 characters go into the message, since a subject can be very long.
    FUZZ_CHECK(added.Subject() == subject && added.Note() == note && added.isFullDay() == fullDay,
               subject.left(40));
    // The calendar refuses invalid times, so none that it holds may be invalid.
    FUZZ_CHECK(added.start().isValid() && added.end().isValid(),
               show(added.start()) + u' ' + show(added.end()) + u' '
                       + m_calendar->date().toString(Qt::ISODate));
}

void Harness::addAppointment()
{
    // The four arguments are drawn one statement at a time, which fixes their order in the input,
    // and before the refusal is worked out, so the same bytes are used whether or not the call is
    // expected to throw.
    const DateTime start = takeDateTime();
    const DateTime end = takeDateTime();
    const QString subject = takeText();
    const QString note = takeText();
    // A time without a date on a shown day that no valid value can name is left open.
    Refusal refusal = refusalIf(!start.isValid() || !end.isValid());
    // A time without a date depends on the shown day for its date. The other valid values carry
    // their own, so for them an odd shown day is no reason to refuse. An end before the start is
    // not one either.
    if (refusal == Refusal::MustNot && shownDayOutOfRange()
        && (start.isTimeOnly() || end.isTimeOnly()))
        refusal = Refusal::May;
    if (guarded("AddAppointment", refusal, show(start) + u' ' + show(end),
                [&] { m_calendar->AddAppointment(start, end, subject, note); })) {
        ++m_expectedCount;
        // Takes the last element as the one just added, so it relies on appointments() keeping new
        // entries at the end.
        checkHeld(m_calendar->appointments().constLast(), subject, note, false);
    }
}

void Harness::addFullDayAppointment()
{
    const QString subject = takeText();
    const QString note = takeText();
    // There are no times to be invalid here; the shown day alone decides. On a day in range the
    // call must go through, whatever the texts hold.
    if (guarded("AddFullDayAppointment", shownDayOutOfRange() ? Refusal::May : Refusal::MustNot,
                m_calendar->date().toString(Qt::ISODate),
                [&] { m_calendar->AddFullDayAppointment(subject, note); })) {
        ++m_expectedCount;
        checkHeld(m_calendar->appointments().constLast(), subject, note, true);
    }
}

void Harness::removeAll()
{
    m_calendar->RemoveAllAppointments();
    m_expectedCount = 0;
    // The day's own list and the selection must be emptied along with the calendar's list, since
    // an index kept from before would point at nothing.
    FUZZ_CHECK(d()->dayAppointmentCount() == 0, QString());
    FUZZ_CHECK(d()->selectedIndex() == -1, QString());
}

void Harness::setHourHeight()
{
    qint32 pixels = 0;
    switch (m_in.choose<HourHeightKind>()) {
    case HourHeightKind::Raw:
        pixels = m_in.take<qint32>();
        break;
    case HourHeightKind::Extreme:
        pixels = m_in.flag() ? std::numeric_limits<qint32>::min()
                             : std::numeric_limits<qint32>::max();
        break;
    default: // HourHeightKind::NearRange
        // The margin reaches past both limits, so values just below, inside and just above the
        // range come up often.
        pixels = qint32(m_in.inRange(Calendar::MinimumHourHeight - hourHeightMargin,
                                     Calendar::MaximumHourHeight + hourHeightMargin));
        break;
    }
    m_calendar->setHourHeight(pixels);
    // A height out of range is clamped, not refused: the smallest qint32 must read back as
    // MinimumHourHeight and the largest as MaximumHourHeight.
    const int expected
            = std::clamp(pixels, Calendar::MinimumHourHeight, Calendar::MaximumHourHeight);
    FUZZ_CHECK(m_calendar->HourHeight() == expected,
               QStringLiteral("%1 -> %2").arg(pixels).arg(m_calendar->HourHeight()));
}

void Harness::setMilitaryTime()
{
    // Either an arbitrary 16-bit value, or one of the two regular ones: a true flag gives -1, a
    // false one 0. The arbitrary values include 1, which has to read back as 0.
    const qint16 raw = m_in.flag() ? m_in.take<qint16>() : qint16(-qint16(m_in.flag()));
    m_calendar->setMilitaryTime(Bool16(raw));
    // Only an exact -1 switches the 24-hour clock on; it always reads back as -1 or 0.
    FUZZ_CHECK(m_calendar->MilitaryTime() == Bool16::fromBool(raw == -1),
               QStringLiteral("%1 -> %2").arg(raw).arg(m_calendar->MilitaryTime().raw));
}

void Harness::setWorkDay()
{
    const DateTime start = takeDateTime();
    const DateTime end = takeDateTime();
    // Only invalid values are grounds for refusal; a start later than the end has to be accepted.
    if (guarded("SetWorkDay", refusalIf(!start.isValid() || !end.isValid()),
                show(start) + u' ' + show(end), [&] { m_calendar->SetWorkDay(start, end); })) {
        // Only the time of day counts and the day part is dropped: a start of 2.25 is expected as
        // 21,600,000 ms, the same as 0.25.
        const WorkDay expected(qint32(start.msecsOfDay()), qint32(end.msecsOfDay()));
        FUZZ_CHECK(d()->workDay() == expected, show(start) + u' ' + show(end));
    }
}

void Harness::scrollToTime()
{
    const DateTime time = takeDateTime();
    // The top time must equal the requested time of day to the millisecond, even where the scroll
    // bar cannot go that far. Any day part of the value is ignored.
    if (guarded("ScrollToTime", refusalIf(!time.isValid()), show(time),
                [&] { m_calendar->ScrollToTime(time); }))
        FUZZ_CHECK(d()->topTimeMSecs() == time.msecsOfDay(), show(time));
}

void Harness::setDate()
{
    // The offset between the two ways of counting days: DateTime's day numbers start at its epoch,
    // while QDate is built from Julian days.
    const qint64 epochDay = DateTime::epoch().toJulianDay();
    qint64 julianDay = 0;
    switch (m_in.choose<DateKind>()) {
    case DateKind::NearShownDay:
        julianDay = m_calendar->date().toJulianDay() + m_in.inRange(-dateNearDays, dateNearDays);
        break;
    case DateKind::AnyInRange:
        julianDay = epochDay + m_in.inRange(DateTime::FirstDay, DateTime::LastDay);
        break;
    case DateKind::AnyQDate:
        julianDay = m_in.inRange(firstJulianDay, lastJulianDay);
        break;
    default: // DateKind::JustOutside
        // At least one day past either end, so this kind does not produce a date in range.
        julianDay = epochDay
                + (m_in.flag() ? DateTime::FirstDay - m_in.inRange(1, furthestOutside)
                               : DateTime::LastDay + m_in.inRange(1, furthestOutside));
        break;
    }
    const QDate before = m_calendar->date();
    const QDate date = QDate::fromJulianDay(julianDay);
    m_calendar->setDate(date);
    const qint64 day = DateTime::epoch().daysTo(date);
    // The validity test is needed besides the bounds: daysTo() gives 0 for an invalid date, which
    // would otherwise pass for the epoch itself.
    const bool inRange = date.isValid() && day >= DateTime::FirstDay && day <= DateTime::LastDay;
    // A day outside the range of appointments may be refused, or taken to the nearest one.
    FUZZ_CHECK(m_calendar->date() == date
                       || (!inRange
                           && (m_calendar->date() == before
                               || m_calendar->date()
                                       == DateTime::epoch().addDays(std::clamp(
                                               day, DateTime::FirstDay, DateTime::LastDay)))),
               date.toString(Qt::ISODate) + QStringLiteral(" -> ")
                       + m_calendar->date().toString(Qt::ISODate));
}

void Harness::resize()
{
    int width = 0;
    int height = 0;
    switch (m_in.choose<SizeKind>()) {
    case SizeKind::Any:
        width = int(m_in.inRange(0, largestSide));
        height = int(m_in.inRange(0, largestSide));
        break;
    case SizeKind::Extremes:
        // Each side has its own flag, so a calendar of no width and full height, or the reverse,
        // is possible as well as both extremes together.
        width = m_in.flag() ? 0 : largestSide;
        height = m_in.flag() ? 0 : largestSide;
        break;
    default: // SizeKind::Moderate
        width = int(m_in.inRange(0, 800));
        height = int(m_in.inRange(0, 1200));
        break;
    }
    m_calendar->resize(width, height);
    // Which part of it the window shows.
    const int left = int(m_in.inRange(0, width));
    // Moving the calendar up and left places a different part of it at the window's origin. The
    // offsets are drawn up to the new size, so the size has to be chosen first; a side of 0 leaves
    // only the offset 0.
    m_calendar->move(-left, -int(m_in.inRange(0, height)));
}

void Harness::render()
{
    // The widget may be huge; only a small part of it is painted, into a small image.
    const QSize size = m_calendar->size();
    const int width = int(m_in.inRange(1, largestImageSide));
    const int height = int(m_in.inRange(1, largestImageSide));
    // The upper bound is kept from falling below 0 when the calendar has no width, so that the
    // range stays in order. A negative start paints across the left edge.
    const int left = int(m_in.inRange(-renderMargin, std::max(0, size.width() - 1)));
    const int top = int(m_in.inRange(-renderMargin, std::max(0, size.height() - 1)));
    const QRect source(left, top, width, height);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QWidget::RenderFlags flags = m_in.flag()
            ? QWidget::RenderFlags(QWidget::DrawWindowBackground | QWidget::DrawChildren)
            : QWidget::RenderFlags(QWidget::DrawChildren);
    QWidget *target = m_in.flag() ? m_calendar->viewport() : m_calendar.get();
    // The rectangle is in the calendar's coordinates. With the viewport at (50, 30), the
    // translation turns (60, 100) into (10, 70) in the viewport. Without it, or with the calendar
    // itself as the target, the region simply covers a different part.
    const QRect local = m_in.flag() ? source.translated(-target->pos()) : source;
    target->render(&image, QPoint(), QRegion(local), flags);
}

void Harness::hitTest()
{
    const QPoint point = takePoint(true);
    const qsizetype index = d()->dayAppointmentAt(point);
    // -1 stands for no appointment under the point, and every other answer must be an index into
    // the shown day. Points far outside the widget are tried too, so large coordinates must not
    // produce an index out of range.
    FUZZ_CHECK(index >= -1 && index < d()->dayAppointmentCount(),
               QStringLiteral("(%1, %2) -> %3").arg(point.x()).arg(point.y()).arg(index));
    if (index >= 0)
        FUZZ_CHECK(d()->dayAppointmentId(index) != 0, QString::number(index));
}

void Harness::mouse()
{
    const QEvent::Type type = mouseTypes[m_in.byte() % std::size(mouseTypes)];
    const Qt::MouseButton button = type == QEvent::MouseMove
            ? Qt::NoButton
            : mouseButtons[m_in.byte() % std::size(mouseButtons)];
    const QPoint point = takePoint(false);
    // Mostly the hours' viewport; sometimes whatever child (the full-day band, a scroll bar) is
    // under the point, as the window system would pick it.
    QWidget *target = m_calendar->viewport();
    if (m_in.flag()) {
        if (QWidget *child = m_calendar->childAt(point))
            target = child;
    }
    const QPointF local = target->mapFrom(m_calendar.get(), QPointF(point));
    // Follows Qt's convention that the held buttons describe the state after the event: a press
    // includes its own button, a release no longer does. Moves sent from here hold no button;
    // drag() sends those that do.
    const Qt::MouseButtons held
            = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, target->mapToGlobal(local), button, held, Qt::NoModifier);
    // Sent outside editing(), so a change or a time range told during this event fails the check
    // in the listeners.
    QCoreApplication::sendEvent(target, &event);
}

void Harness::key()
{
    const Qt::Key which = keys[m_in.byte() % std::size(keys)];
    // Enter on no appointment selects the slot cursor's time; no key without Control edits.
    editing("key", [&] {
        QKeyEvent event(QEvent::KeyPress, which, Qt::NoModifier);
        QCoreApplication::sendEvent(m_calendar.get(), &event);
    });
    // editing() clears m_changes only when it starts, so the list still holds what this key
    // caused. A range may have been selected, but no appointment may have changed.
    FUZZ_CHECK(m_changes.isEmpty(), QString::number(int(which)));
}

void Harness::toolTip()
{
    const QPoint point = takePoint(false);
    QWidget *target = m_calendar->viewport();
    if (QWidget *child = m_calendar->childAt(point))
        target = child;
    const QPoint local = target->mapFrom(m_calendar.get(), point);
    QHelpEvent event(QEvent::ToolTip, local, target->mapToGlobal(local));
    QCoreApplication::sendEvent(target, &event);
    QToolTip::hideText();
}

void Harness::inspectDay()
{
    const qsizetype count = d()->dayAppointmentCount();
    // Indices in range and just outside it.
    const qsizetype index = qsizetype(m_in.inRange(-inspectMargin, count - 1 + inspectMargin));
    // All four are read before the action at the end, because a click's listener may remove the
    // appointments.
    const Appointment appointment = d()->dayAppointment(index);
    const QString description = d()->dayAppointmentDescription(index);
    const QRect rect = d()->dayAppointmentRect(index);
    const AppointmentId id = d()->dayAppointmentId(index);
    const bool inRange = index >= 0 && index < count;
    // An id of 0 is kept for no appointment, so it must appear exactly for the indices out of
    // range.
    FUZZ_CHECK(inRange == (id != 0), QString::number(index));
    if (inRange) {
        FUZZ_CHECK(d()->dayIndexOf(id) == index, QString::number(index));
        FUZZ_CHECK(!description.isEmpty(), QString::number(index));
        // A block that shows lies inside the widget and is found again under its centre, unless
        // a later block is drawn over that point.
        if (!rect.isEmpty()) {
            const auto where = [&] {
                return QStringLiteral("index %1 of %2 (%3): %4,%5 %6x%7 in %8x%9")
                        .arg(index)
                        .arg(count)
                        .arg(appointment.isFullDay() ? u"full-day" : u"timed")
                        .arg(rect.x())
                        .arg(rect.y())
                        .arg(rect.width())
                        .arg(rect.height())
                        .arg(m_calendar->width())
                        .arg(m_calendar->height());
            };
            FUZZ_CHECK(m_calendar->rect().contains(rect), where());
            // Asks only that some appointment is found, not this one, since blocks may overlap at
            // that point.
            FUZZ_CHECK(d()->dayAppointmentAt(rect.center()) >= 0, where());
        }
    } else {
        FUZZ_CHECK(description.isEmpty() && rect.isNull() && appointment == Appointment(),
                   QString::number(index));
    }
    switch (m_in.choose<DayAction>()) {
    case DayAction::Select:
        // The index goes to the action even when it is out of range. For the selection that must
        // clear it: the expected result is then -1.
        d()->setSelectedIndex(index);
        FUZZ_CHECK(d()->selectedIndex() == (inRange ? index : -1), QString::number(index));
        break;
    case DayAction::EnsureVisible:
        d()->ensureVisible(index);
        break;
    case DayAction::Click:
        d()->raiseClickAt(index);
        break;
    default: // DayAction::DoubleClick
        d()->raiseDoubleClickAt(index);
        break;
    }
}

void Harness::accessibility()
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(m_calendar.get());
    FUZZ_CHECK(iface && iface->isValid(), QString());
    const int children = iface->childCount();
    // The day's appointments, then its slots for the slot cursor, then a button for each "+N"
    // marker and the band's "+N more" row.
    const qsizetype markers = d()->overflow().size() + (d()->band->hasMoreRow() ? 1 : 0);
    FUZZ_CHECK(children == d()->dayAppointmentCount() + d()->slotCount() + markers,
               QString::number(children));
    (void)iface->text(QAccessible::Name);
    // Accessibility interfaces work in screen coordinates, so the point is mapped before the
    // lookup. Finding no child there is allowed; one that is found must be in the child list.
    const QPoint point = m_calendar->mapToGlobal(takePoint(false));
    if (QAccessibleInterface *hit = iface->childAt(point.x(), point.y()))
        FUZZ_CHECK(iface->indexOfChild(hit) >= 0, QString());
    // Without children the range for the index below would run from 0 to -1.
    if (children == 0)
        return;
    const int index = int(m_in.inRange(0, children - 1));
    QAccessibleInterface *child = iface->child(index);
    FUZZ_CHECK(child && child->isValid() && iface->indexOfChild(child) == index,
               QString::number(index));
    (void)child->text(QAccessible::Name);
    (void)child->text(QAccessible::Description);
    (void)child->rect();
    (void)child->state();
    if (QAccessibleActionInterface *actions = child->actionInterface()) {
        const QStringList names = actions->actionNames();
        if (names.isEmpty())
            return;
        const QString action = names.at(m_in.byte() % names.size());
        // Slots follow the appointments in the child order: with 3 appointments, child 5 is slot
        // 2. A negative result means an appointment, and one of slotCount() or more a marker's
        // button.
        const qsizetype slot = index - d()->dayAppointmentCount();
        if (slot >= 0 && slot < d()->slotCount()
            && action == QAccessibleActionInterface::pressAction()) {
            // A slot's press selects its time, from the event loop: one range, and no change;
            // on a collapsed range's band it opens the range instead.
            const bool onBand = d()->axis.bandOf(qint32(slot) * d()->slotStep()) >= 0;
            const qsizetype collapsed = d()->axis.collapsed().size();
            // The press takes effect through a posted event, so it is delivered here, while
            // editing() still expects it. Left in the queue, it would arrive during a later
            // operation, and the range listener would reject it.
            editing("slot press", [&] {
                actions->doAction(action);
                QCoreApplication::sendPostedEvents(m_calendar.get());
            });
            FUZZ_CHECK(m_ranges == (onBand ? 0 : 1), QString::number(index));
            FUZZ_CHECK(qsizetype(d()->axis.collapsed().size()) == collapsed - (onBand ? 1 : 0),
                       QString::number(index));
        } else {
            // Runs outside editing(), so a change or a range told during the action fails the
            // listeners' check.
            actions->doAction(action);
        }
    }
}

void Harness::changeLook()
{
    switch (m_in.choose<LookKind>()) {
    case LookKind::Locale:
        m_calendar->setLocale(
                QLocale(QLatin1StringView(localeNames[m_in.byte() % std::size(localeNames)])));
        break;
    case LookKind::Font: {
        QFont font = m_calendar->font();
        // Starts at 1 because QFont does not accept a pixel size of 0 or less.
        font.setPixelSize(int(m_in.inRange(1, largestFontPixels)));
        m_calendar->setFont(font);
        break;
    }
    case LookKind::Direction:
        m_calendar->setLayoutDirection(m_in.flag() ? Qt::RightToLeft : Qt::LeftToRight);
        break;
    default: // LookKind::Focus
        if (m_in.flag())
            m_calendar->setFocus(Qt::OtherFocusReason);
        else
            m_calendar->clearFocus();
        break;
    }
}

template<typename F>
void Harness::editing(const char *what, F &&call)
{
    const QString where = QLatin1StringView(what);
    // Taken before the call, together with the editing flag, because the call may change the list
    // and its listeners may empty it.
    const QList<Appointment> before = m_calendar->appointments();
    const bool editable = m_calendar->isEditable();
    m_changes.clear();
    m_ranges = 0;
    m_clicks = 0;
    // The change and range listeners accept their signals only while this is set, so it encloses
    // the call alone.
    m_editing = true;
    call();
    m_editing = false;
    // One call may cause a single change or a single range, or neither, but not both.
    FUZZ_CHECK(
            m_changes.size() <= 1 && m_ranges <= 1 && (m_changes.isEmpty() || m_ranges == 0),
            where + QStringLiteral(": %1 changes, %2 ranges").arg(m_changes.size()).arg(m_ranges));
    FUZZ_CHECK(editable || m_changes.isEmpty(),
               where + QStringLiteral(" changed with editing off"));
    // A key may raise a click (Space) or a double click (Enter), and a change is told too: a
    // listener that removes everything then leaves nothing to compare.
    if (m_removeOnClick && (m_clicks > 0 || !m_changes.isEmpty())) {
        FUZZ_CHECK(m_calendar->appointments().isEmpty(), where + QStringLiteral(" kept some"));
        return;
    }
    // Exactly the appointment told of differs, in its times alone.
    const QList<Appointment> after = m_calendar->appointments();
    FUZZ_CHECK(after.size() == before.size(), where);
    // Index of the one appointment that differs, or -1 while none is found. The lists are compared
    // position by position, so an edit must leave the order as it was.
    qsizetype changed = -1;
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (after.at(i) == before.at(i))
            continue;
        FUZZ_CHECK(changed < 0, where + QStringLiteral(" changed two appointments"));
        changed = i;
        const Appointment &a = after.at(i);
        const Appointment &b = before.at(i);
        FUZZ_CHECK(a.id() == b.id() && a.Subject() == b.Subject() && a.Note() == b.Note()
                           && !a.isFullDay() && !b.isFullDay(),
                   where + QStringLiteral(" changed more than times"));
    }
    // Holds in both directions: a change in the list that was not told fails, and so does a signal
    // for an appointment that ended up the same.
    FUZZ_CHECK(
            (changed >= 0) == !m_changes.isEmpty(),
            where + QStringLiteral(": %1 told for %2 changed").arg(m_changes.size()).arg(changed));
    if (changed < 0)
        return;
    const Appointment &moved = after.at(changed);
    FUZZ_CHECK(m_changes.constFirst() == moved, where + QStringLiteral(" told other times"));
    // It lay within the shown day (an end given before the start reads as the start), and it
    // stays there, its end no longer before its start.
    const qint64 dayStart = shownDay() * msecsPerDay;
    auto withinDay = [&](qint64 start, qint64 end) {
        return start >= dayStart && start <= end && end <= dayStart + msecsPerDay;
    };
    // The earlier times are tested as well, since an appointment that reaches into another day
    // must not be movable from this one.
    const Appointment &old = before.at(changed);
    FUZZ_CHECK(withinDay(old.start().toLinearMSecs(),
                         std::max(old.start().toLinearMSecs(), old.end().toLinearMSecs())),
               where + QStringLiteral(" moved one from another day: ") + show(old.start()) + u' '
                       + show(old.end()));
    FUZZ_CHECK(withinDay(moved.start().toLinearMSecs(), moved.end().toLinearMSecs()),
               where + QStringLiteral(" left the day: ") + show(moved.start()) + u' '
                       + show(moved.end()));
}

void Harness::drag()
{
    // A press, a few moves with the button held, with Shift or not, maybe Escape, the release:
    // what a person does to move, resize and select time.
    const QPoint from = takePoint(false);
    const Qt::KeyboardModifiers modifiers = m_in.flag() ? Qt::ShiftModifier : Qt::NoModifier;
    QList<QPoint> through;
    // At least one point is drawn, which the constLast() calls below need. The whole gesture is
    // drawn before the first event is sent, so the bytes it uses do not depend on how the calendar
    // reacts to it.
    for (qint64 n = m_in.inRange(1, longestDrag); n > 0; --n)
        through.append(takePoint(false));
    const bool escape = m_in.flag();
    QWidget *viewport = m_calendar->viewport();
    // The held buttons are passed in because they differ by event: the left button for the press
    // and the moves, none for the release. Positions arrive in the calendar's coordinates and are
    // mapped to the viewport, which receives the events.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        const QPointF local = viewport->mapFrom(m_calendar.get(), QPointF(at));
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, viewport->mapToGlobal(local), button, held, modifiers);
        QCoreApplication::sendEvent(viewport, &event);
    };
    editing("drag", [&] {
        const QList<Appointment> before = m_calendar->appointments();
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (const QPoint &p : through)
            send(QEvent::MouseMove, p, Qt::LeftButton);
        // Checked in here because editing() by itself would allow one change or one range. The
        // list is not compared when a listener may have emptied it.
        if (escape) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(m_calendar.get(), &key);
            // Nothing of a cancelled drag is applied, whatever the release.
            send(QEvent::MouseButtonRelease, through.constLast(), Qt::NoButton);
            FUZZ_CHECK(m_changes.isEmpty() && m_ranges == 0
                               && (m_removeOnClick || m_calendar->appointments() == before),
                       QStringLiteral("a drag cancelled with Escape changed something"));
            return;
        }
        send(QEvent::MouseButtonRelease, through.constLast(), Qt::NoButton);
    });
}

void Harness::editKey()
{
    const Qt::Key key = m_in.flag() ? Qt::Key_Down : Qt::Key_Up;
    const Qt::KeyboardModifiers modifiers
            = Qt::ControlModifier | (m_in.flag() ? Qt::ShiftModifier : Qt::NoModifier);
    // Read before the key is sent, because the change listener may remove everything, and the
    // selection goes with it.
    const AppointmentId selected = m_calendar->selectedAppointment();
    editing("edit key", [&] {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(m_calendar.get(), &event);
    });
    // Only the selected appointment is changed by a key.
    FUZZ_CHECK(m_changes.isEmpty() || m_changes.constFirst().id() == selected,
               QString::number(selected));
}

void Harness::setEditable()
{
    const qint16 raw = m_in.flag() ? m_in.take<qint16>() : qint16(-qint16(m_in.flag()));
    m_calendar->setEditable(Bool16(raw));
    // Once this reads 0, editing() demands that no key or drag changes an appointment.
    FUZZ_CHECK(m_calendar->Editable() == Bool16::fromBool(raw == -1),
               QStringLiteral("%1 -> %2").arg(raw).arg(m_calendar->Editable().raw));
}

void Harness::timeAxis()
{
    Calendar &c = *m_calendar;
    // These copies, with the collapsed ranges and steps below, are what a refused call is compared
    // with at the end.
    const std::pair<int, int> hours { c.hoursShownStart(), c.hoursShownEnd() };
    const QList<std::pair<QTime, QTime>> collapsed = c.collapsedRanges();
    const std::pair<int, int> steps { c.slotLength(), c.snapStep() };
    const auto offered = [](int minutes) {
        return std::find(std::begin(offeredSlotMinutes), std::end(offeredSlotMinutes), minutes)
                != std::end(offeredSlotMinutes);
    };
    // Whole minutes from 00:00 to 23:59. QTime cannot express 24:00, so an end at midnight is
    // written as 00:00.
    const auto minuteTime = [this] {
        return QTime::fromMSecsSinceStartOfDay(int(m_in.inRange(0, 24 * 60 - 1)) * 60'000);
    };
    const QString before = QStringLiteral("%1-%2, %3 ranges, slot %4, snap %5")
                                   .arg(hours.first)
                                   .arg(hours.second)
                                   .arg(collapsed.size())
                                   .arg(steps.first)
                                   .arg(steps.second);
    // A refused call changes nothing.
    bool accepted = true;
    switch (m_in.choose<AxisKind>()) {
    case AxisKind::HoursShown: {
        // Eight signed bits cover -128 to 127, so negative hours and hours past 24 are tried
        // without many bytes wasted on distant values.
        const int start = m_in.take<qint8>();
        const int end = m_in.take<qint8>();
        accepted = c.setHoursShown(start, end);
        // 0 to 24 must be accepted, while 9 to 9 is refused for being empty and 20 to 25 for
        // passing the end of the day.
        FUZZ_CHECK(accepted == (start >= 0 && end <= 24 && start < end),
                   QStringLiteral("%1-%2").arg(start).arg(end));
        if (accepted)
            FUZZ_CHECK(c.hoursShownStart() == start && c.hoursShownEnd() == end, before);
        break;
    }
    case AxisKind::Collapse: {
        const QTime start = minuteTime();
        const QTime end = minuteTime();
        // An end of 00:00 means the midnight that closes the day: 18:00 to 00:00 ends at
        // 86,400,000 ms and is a proper range, not a reversed one.
        const qint32 to = end == QTime(0, 0) ? msecsPerDay : end.msecsSinceStartOfDay();
        accepted = c.collapseRange(start, end);
        // Tests one direction only. A range that is empty or reversed must be refused, but a
        // proper one may be refused or accepted.
        if (start.msecsSinceStartOfDay() >= to)
            FUZZ_CHECK(!accepted, start.toString() + u' ' + end.toString());
        break;
    }
    case AxisKind::Expand:
        accepted = c.expandRange(minuteTime());
        // An accepted call must remove exactly one range; a refused one falls through to the
        // comparison at the end.
        FUZZ_CHECK(!accepted || c.collapsedRanges().size() == collapsed.size() - 1, before);
        break;
    case AxisKind::SlotLength: {
        const int minutes = m_in.take<qint8>();
        accepted = c.setSlotLength(minutes);
        FUZZ_CHECK(accepted == offered(minutes) && (!accepted || c.slotLength() == minutes),
                   QString::number(minutes));
        break;
    }
    case AxisKind::SnapStep: {
        const int minutes = m_in.take<qint8>();
        accepted = c.setSnapStep(minutes);
        FUZZ_CHECK(accepted == offered(minutes) && (!accepted || c.snapStep() == minutes),
                   QString::number(minutes));
        // The count follows the step in force, also after a refusal. A step of 15 minutes would
        // make 1440 / 15 = 96 slots.
        FUZZ_CHECK(d()->slotCount() == 24 * 60 / c.snapStep(), before);
        break;
    }
    default: { // AxisKind::Zoom
        if (m_in.flag()) {
            const QPoint at = c.viewport()->mapFrom(&c, takePoint(false));
            // A signed 16-bit vertical angle, so both zoom directions and no movement at all
            // occur. Control is what makes the wheel a zoom here.
            const QPoint delta(0, m_in.take<qint16>());
            QWheelEvent wheel(QPointF(at), c.viewport()->mapToGlobal(QPointF(at)), QPoint(), delta,
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(c.viewport(), &wheel);
        } else {
            QKeyEvent key(QEvent::KeyPress, m_in.flag() ? Qt::Key_Plus : Qt::Key_Minus,
                          Qt::ControlModifier);
            QCoreApplication::sendEvent(&c, &key);
        }
        // Zooming returns no acceptance to compare; its limits are checked by checkInvariants()
        // after the operation.
        return;
    }
    }
    if (!accepted) {
        FUZZ_CHECK(c.hoursShownStart() == hours.first && c.hoursShownEnd() == hours.second
                           && c.collapsedRanges() == collapsed && c.slotLength() == steps.first
                           && c.snapStep() == steps.second,
                   before);
    }
}

void Harness::run()
{
    // A child of a small shown window: it gets its events and resizes as on screen and may be
    // 20,000 pixels square, while the window's backing store stays small.
    m_calendar = std::make_unique<Calendar>(host());
    // Date and size start out fixed, so that the same input plays the same way whatever ran before
    // it.
    m_calendar->setDate(QDate(2026, 3, 9));
    m_calendar->resize(600, 800);
    m_calendar->show();
    m_removeOnClick = m_in.flag();

    // A listener may remove everything while it holds the appointment it was lent.
    auto listener = [this](const Appointment &appointment) {
        FUZZ_CHECK(!m_inClick, QStringLiteral("a click raised inside another"));
        m_inClick = true;
        ++m_clicks;
        // A copy of the text, compared after the removal: the reference the listener was given has
        // to stay readable until the listener returns.
        const QString subject = appointment.Subject();
        if (m_removeOnClick) {
            m_calendar->RemoveAllAppointments();
            m_expectedCount = 0;
        }
        FUZZ_CHECK(appointment.Subject() == subject, QString());
        m_inClick = false;
    };
    // Both signals share the listener, so m_clicks counts double clicks too. The lambdas capture
    // this harness; the connections end with the calendar, which run() destroys before it returns.
    QObject::connect(m_calendar.get(), &Calendar::OnAppointmentClick, listener);
    QObject::connect(m_calendar.get(), &Calendar::OnAppointmentDblClick, listener);
    // Changes and ranges come only from the calls that make them, each as the calendar holds it.
    QObject::connect(m_calendar.get(), &Calendar::OnAppointmentChanged,
                     [this](const Appointment &appointment) {
                         FUZZ_CHECK(m_editing, QStringLiteral("a change told outside an edit"));
                         // The calendar must already hold the new times when it tells of them, so
                         // a listener that looks the appointment up sees the same values.
                         FUZZ_CHECK(m_calendar->appointment(appointment.id()) == appointment,
                                    QString::number(appointment.id()));
                         m_changes.append(appointment);
                         if (m_removeOnClick) {
                             m_calendar->RemoveAllAppointments();
                             m_expectedCount = 0;
                         }
                         FUZZ_CHECK(m_changes.constLast() == appointment, QString());
                     });
    QObject::connect(m_calendar.get(), &Calendar::timeRangeSelected,
                     [this](const QDateTime &start, const QDateTime &end) {
                         // A range lies within the shown day, is not empty, and may end at the
                         // following midnight.
                         const QDateTime dayStart(m_calendar->date(), QTime(0, 0));
                         FUZZ_CHECK(m_editing && dayStart <= start && start < end
                                            && end <= dayStart.addDays(1),
                                    start.toString(Qt::ISODate) + u' ' + end.toString(Qt::ISODate));
                         ++m_ranges;
                     });
    checkInvariants("construction");

    while (!m_in.atEnd()) {
        const Op op = readOp(m_in);
        // Recorded before it runs, so that when an operation fails, the list already ends with it.
        if (m_decoded)
            m_decoded->ops.append(op);
        runOp(op);
        checkInvariants(name(op));
    }
    if (m_decoded)
        m_decoded->ranShort = m_in.ranShort();
    // Clicks still waiting for their timer are raised now, while the calendar and the listeners
    // exist. They may empty it, so the invariants are checked once more.
    QCoreApplication::processEvents();
    checkInvariants("the last events");
    m_calendar.reset();
    // The next input starts without this one's tool tip, which would otherwise linger until its
    // hide timer fires; deferred deletions happen now too.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->windowType() == Qt::ToolTip)
            window->hide();
    }
    // A null receiver means all objects, so what was handed to deleteLater() during this input is
    // gone before the next one starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Harness::runOp(Op op)
{
    // There is no default, so a compiler that warns of unhandled enumerators points out an
    // operation added without a case here. Such an operation would do nothing.
    switch (op) {
    case Op::AddAppointment:
        return addAppointment();
    case Op::AddFullDayAppointment:
        return addFullDayAppointment();
    case Op::RemoveAll:
        return removeAll();
    case Op::SetHourHeight:
        return setHourHeight();
    case Op::SetMilitaryTime:
        return setMilitaryTime();
    case Op::SetWorkDay:
        return setWorkDay();
    case Op::ScrollToTime:
        return scrollToTime();
    case Op::Resize:
        return resize();
    case Op::Render:
        return render();
    case Op::HitTest:
        return hitTest();
    case Op::Mouse:
        return mouse();
    case Op::ProcessEvents:
        return QCoreApplication::processEvents();
    case Op::SetDate:
        return setDate();
    case Op::Key:
        return key();
    case Op::InspectDay:
        return inspectDay();
    case Op::Accessibility:
        return accessibility();
    case Op::ToolTip:
        return toolTip();
    case Op::ChangeLook:
        return changeLook();
    case Op::Drag:
        return drag();
    case Op::EditKey:
        return editKey();
    case Op::SetEditable:
        return setEditable();
    case Op::SetTimeAxis:
        return timeAxis();
    }
}

} // namespace

// Has to run once, before the first runCalendarInput(), which relies on the application and on the
// click interval set here.
void initCalendarHarness(const char *programName)
{
    // Set before the application is constructed, because that is when Qt chooses its platform
    // plugin. Offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own options must not be read from the program's command line.
    static int argc = 1;
    // QApplication keeps a reference to argc and the argv pointer for as long as it lives, so the
    // count, the name and the array are static. The QByteArray supplies the writable characters
    // that char * asks for.
    static QByteArray name = programName;
    static char *argv[] = { name.data(), nullptr };
    // Never destroyed: a fuzzer's process ends inside libFuzzer, after which Qt's own statics go.
    new QApplication(argc, argv);
    // A click is raised once the double-click interval has passed; with no interval the next
    // processEvents raises it, so the fuzzer reaches the listener.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
    // Creates the shared window now, after the application it needs, so that the first input finds
    // the same surroundings as the later ones.
    host();
}

// A new Harness for each input starts the counts, the text budget and the flags afresh; only the
// application and the host window carry over. The decoded record is optional: pass null when the
// list of operations is not wanted.
void runCalendarInput(const uint8_t *data, size_t size, DecodedInput *decoded)
{
    Harness(data, size, decoded).run();
}
