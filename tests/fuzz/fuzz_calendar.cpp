#include "calendar_p.h"
#include "fuzzinput.h"
#include <Zentrav/calendar.h>
#include <Zentrav/failure.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QToolTip>

#include <memory>

using namespace Zentrav;

namespace {

constexpr qint64 msecsPerDay = DateTime::MSecsPerDay;
constexpr int largestSide = 20'000;
constexpr qsizetype longestText = 100'000;
// Characters of text one input may create, so that a run of long subjects stays within memory.
constexpr qsizetype textBudget = 1'000'000;
constexpr int largestImageSide = 512;

// A value for a day and a time of day, as the calendar's callers write it: the fraction counts
// forward from midnight also before the epoch.
double daysOf(qint64 day, qint64 msecs)
{
    const double fraction = double(msecs) / double(msecsPerDay);
    return day >= 0 ? double(day) + fraction : double(day) - fraction;
}

QString show(DateTime value)
{
    return QString::number(value.days(), 'g', 17);
}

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

class Harness
{
public:
    Harness(const uint8_t *data, size_t size)
        : m_in(data, size)
    { }

    void run();

private:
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
        return Snapshot { m_calendar->appointmentCount(),
                          d()->dayAppointmentCount(),
                          m_calendar->HourHeight(),
                          d()->topTimeMSecs(),
                          d()->workDay(),
                          m_calendar->MilitaryTime(),
                          m_calendar->appointments() };
    }

    CalendarPrivate *d() const { return CalendarPrivate::get(m_calendar.get()); }
    qint64 shownDay() const { return DateTime::epoch().daysTo(m_calendar->date()); }

    DateTime takeDateTime();
    QString takeText();
    QPoint takePoint(bool anywhere);
    void checkInvariants(const char *after) const;

    // Whether a call must throw InvalidArgumentFailure, must not, or may (when the documented
    // behaviour leaves it open).
    enum class Refusal { MustNot, Must, May };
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

    FuzzInput m_in;
    std::unique_ptr<Calendar> m_calendar;
    qsizetype m_expectedCount = 0;
    qsizetype m_textLeft = textBudget;
    bool m_removeOnClick = false;
    bool m_inClick = false;
};

DateTime Harness::takeDateTime()
{
    switch (m_in.byte() % 7) {
    case 0: {
        const quint64 bits = m_in.take<quint64>();
        double raw;
        std::memcpy(&raw, &bits, sizeof raw);
        return DateTime(raw);
    }
    case 1:
        return DateTime(edgeDouble(m_in.byte()));
    case 2: // a time of day without a date
        return DateTime(double(m_in.inRange(0, msecsPerDay - 1)) / double(msecsPerDay));
    case 3: { // on or near the shown day, in whole minutes
        const qint64 day = shownDay() + m_in.inRange(-1, 1);
        return DateTime(daysOf(day, m_in.inRange(0, 1439) * 60'000));
    }
    case 4: { // anywhere in the range, to the millisecond
        const qint64 day = m_in.inRange(DateTime::FirstDay, DateTime::LastDay);
        return DateTime(daysOf(day, m_in.inRange(0, msecsPerDay - 1)));
    }
    case 5:
        return DateTime(m_in.take<float>());
    default:
        return DateTime(double(m_in.take<qint32>()));
    }
}

QString Harness::takeText()
{
    const uint8_t kind = m_in.byte() % 7;
    const qsizetype wanted
            = kind == 3 ? qsizetype(m_in.inRange(0, longestText)) : qsizetype(m_in.inRange(0, 64));
    const qsizetype length = std::min(wanted, m_textLeft);
    m_textLeft -= length;
    QString text;
    switch (kind) {
    case 0:
        return text;
    case 1: { // raw UTF-16 code units, lone surrogates and all
        size_t count = 0;
        const uint8_t *units = m_in.bytes(size_t(length) * 2, &count);
        text.resize(qsizetype(count / 2));
        std::memcpy(text.data(), units, (count / 2) * 2);
        return text;
    }
    case 2: { // UTF-8 bytes, invalid sequences included
        size_t count = 0;
        const uint8_t *bytes = m_in.bytes(size_t(length), &count);
        return QString::fromUtf8(reinterpret_cast<const char *>(bytes), qsizetype(count));
    }
    case 3: { // long: one code unit repeated, or a word with spaces to break at
        const char16_t unit = m_in.take<char16_t>();
        if (m_in.flag())
            return QString(length, QChar(unit));
        const QString word = QStringLiteral("Meeting ") + QChar(unit);
        text.reserve(length);
        while (text.size() + word.size() <= length)
            text += word;
        return text;
    }
    case 4: // line breaks only
        for (qsizetype i = 0; i < length; ++i)
            text += (i % 2 == 0) ? u'\r' : u'\n';
        return text;
    case 5: { // surrogates in every arrangement
        static const char16_t units[] = { 0xD800, 0xDBFF, 0xDC00, 0xDFFF, u'a', 0xFFFF, 0 };
        for (qsizetype i = 0; i < length; ++i)
            text += QChar(units[m_in.byte() % (sizeof(units) / sizeof(units[0]))]);
        return text;
    }
    default: // text that reads as markup to rich-text detection
        return QStringLiteral("<b>Board</b>\r\n<i>") + QString::number(length) + u'&';
    }
}

QPoint Harness::takePoint(bool anywhere)
{
    if (anywhere && m_in.flag()) {
        const qint32 x = m_in.take<qint32>();
        return QPoint(x, m_in.take<qint32>());
    }
    // Where a pointer can be: on the widget or a little beyond its edges.
    const QSize size = m_calendar->size();
    const int x = int(m_in.inRange(-64, size.width() + 64));
    return QPoint(x, int(m_in.inRange(-64, size.height() + 64)));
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
    FUZZ_CHECK(d()->topTimeMSecs() >= 0 && d()->topTimeMSecs() < msecsPerDay,
               where + u' ' + QString::number(d()->topTimeMSecs()));
    FUZZ_CHECK(d()->dayAppointmentCount() <= m_calendar->appointmentCount(), where);
}

template<typename F>
bool Harness::guarded(const char *what, Refusal refusal, const QString &detail, F &&call)
{
    const Snapshot before = snapshot();
    const QString where = QLatin1StringView(what) + u' ' + detail;
    try {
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
    FUZZ_CHECK(refusal != Refusal::Must, where + QStringLiteral(" accepted"));
    return true;
}

void Harness::checkHeld(const Appointment &added, const QString &subject, const QString &note,
                        bool fullDay) const
{
    FUZZ_CHECK(added.Subject() == subject && added.Note() == note && added.isFullDay() == fullDay,
               subject.left(40));
    // The calendar refuses invalid times, so none that it holds may be invalid.
    FUZZ_CHECK(added.start().isValid() && added.end().isValid(),
               show(added.start()) + u' ' + show(added.end()) + u' '
                       + m_calendar->date().toString(Qt::ISODate));
}

void Harness::addAppointment()
{
    const DateTime start = takeDateTime();
    const DateTime end = takeDateTime();
    const QString subject = takeText();
    const QString note = takeText();
    // A time without a date on a shown day that no valid value can name is left open.
    Refusal refusal = refusalIf(!start.isValid() || !end.isValid());
    if (refusal == Refusal::MustNot && shownDayOutOfRange()
        && (start.isTimeOnly() || end.isTimeOnly()))
        refusal = Refusal::May;
    if (guarded("AddAppointment", refusal, show(start) + u' ' + show(end),
                [&] { m_calendar->AddAppointment(start, end, subject, note); })) {
        ++m_expectedCount;
        checkHeld(m_calendar->appointments().constLast(), subject, note, false);
    }
}

void Harness::addFullDayAppointment()
{
    const QString subject = takeText();
    const QString note = takeText();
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
    FUZZ_CHECK(d()->dayAppointmentCount() == 0, QString());
    FUZZ_CHECK(d()->selectedIndex() == -1, QString());
}

void Harness::setHourHeight()
{
    qint32 pixels = 0;
    switch (m_in.byte() % 4) {
    case 0:
        pixels = m_in.take<qint32>();
        break;
    case 1:
        pixels = m_in.flag() ? std::numeric_limits<qint32>::min()
                             : std::numeric_limits<qint32>::max();
        break;
    default:
        pixels = qint32(
                m_in.inRange(Calendar::MinimumHourHeight - 2, Calendar::MaximumHourHeight + 2));
        break;
    }
    m_calendar->setHourHeight(pixels);
    const int expected
            = std::clamp(pixels, Calendar::MinimumHourHeight, Calendar::MaximumHourHeight);
    FUZZ_CHECK(m_calendar->HourHeight() == expected,
               QStringLiteral("%1 -> %2").arg(pixels).arg(m_calendar->HourHeight()));
}

void Harness::setMilitaryTime()
{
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
    if (guarded("SetWorkDay", refusalIf(!start.isValid() || !end.isValid()),
                show(start) + u' ' + show(end), [&] { m_calendar->SetWorkDay(start, end); })) {
        const WorkDay expected(qint32(start.msecsOfDay()), qint32(end.msecsOfDay()));
        FUZZ_CHECK(d()->workDay() == expected, show(start) + u' ' + show(end));
    }
}

void Harness::scrollToTime()
{
    const DateTime time = takeDateTime();
    if (guarded("ScrollToTime", refusalIf(!time.isValid()), show(time),
                [&] { m_calendar->ScrollToTime(time); }))
        FUZZ_CHECK(d()->topTimeMSecs() == time.msecsOfDay(), show(time));
}

void Harness::setDate()
{
    // QDate's own limits, in Julian days: about 292 million years either side of today.
    constexpr qint64 firstJulianDay = -784'350'574'879;
    constexpr qint64 lastJulianDay = 784'354'017'364;
    const qint64 epochDay = DateTime::epoch().toJulianDay();
    qint64 julianDay = 0;
    switch (m_in.byte() % 4) {
    case 0: // near the shown day
        julianDay = m_calendar->date().toJulianDay() + m_in.inRange(-2, 2);
        break;
    case 1: // any day that appointments can have
        julianDay = epochDay + m_in.inRange(DateTime::FirstDay, DateTime::LastDay);
        break;
    case 2: // any day a QDate can hold
        julianDay = m_in.inRange(firstJulianDay, lastJulianDay);
        break;
    default: // just before or after the range of appointments
        julianDay = epochDay
                + (m_in.flag() ? DateTime::FirstDay - m_in.inRange(1, 800)
                               : DateTime::LastDay + m_in.inRange(1, 800));
        break;
    }
    const QDate before = m_calendar->date();
    const QDate date = QDate::fromJulianDay(julianDay);
    m_calendar->setDate(date);
    const qint64 day = DateTime::epoch().daysTo(date);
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
    switch (m_in.byte() % 3) {
    case 0:
        width = int(m_in.inRange(0, largestSide));
        height = int(m_in.inRange(0, largestSide));
        break;
    case 1:
        width = m_in.flag() ? 0 : largestSide;
        height = m_in.flag() ? 0 : largestSide;
        break;
    default:
        width = int(m_in.inRange(0, 800));
        height = int(m_in.inRange(0, 1200));
        break;
    }
    m_calendar->resize(width, height);
    // Which part of it the window shows.
    const int left = int(m_in.inRange(0, width));
    m_calendar->move(-left, -int(m_in.inRange(0, height)));
}

void Harness::render()
{
    // The widget may be huge; only a small part of it is painted, into a small image.
    const QSize size = m_calendar->size();
    const int width = int(m_in.inRange(1, largestImageSide));
    const int height = int(m_in.inRange(1, largestImageSide));
    const int left = int(m_in.inRange(-32, std::max(0, size.width() - 1)));
    const int top = int(m_in.inRange(-32, std::max(0, size.height() - 1)));
    const QRect source(left, top, width, height);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QWidget::RenderFlags flags = m_in.flag()
            ? QWidget::RenderFlags(QWidget::DrawWindowBackground | QWidget::DrawChildren)
            : QWidget::RenderFlags(QWidget::DrawChildren);
    QWidget *target = m_in.flag() ? m_calendar->viewport() : m_calendar.get();
    const QRect local = m_in.flag() ? source.translated(-target->pos()) : source;
    target->render(&image, QPoint(), QRegion(local), flags);
}

void Harness::hitTest()
{
    const QPoint point = takePoint(true);
    const qsizetype index = d()->dayAppointmentAt(point);
    FUZZ_CHECK(index >= -1 && index < d()->dayAppointmentCount(),
               QStringLiteral("(%1, %2) -> %3").arg(point.x()).arg(point.y()).arg(index));
    if (index >= 0)
        FUZZ_CHECK(d()->dayAppointmentId(index) != 0, QString::number(index));
}

void Harness::mouse()
{
    static const QEvent::Type types[] = { QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                          QEvent::MouseButtonDblClick, QEvent::MouseMove };
    static const Qt::MouseButton buttons[]
            = { Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::NoButton };
    const QEvent::Type type = types[m_in.byte() % 4];
    const Qt::MouseButton button
            = type == QEvent::MouseMove ? Qt::NoButton : buttons[m_in.byte() % 5];
    const QPoint point = takePoint(false);
    // Mostly the hours' viewport; sometimes whatever child (the full-day band, a scroll bar) is
    // under the point, as the window system would pick it.
    QWidget *target = m_calendar->viewport();
    if (m_in.flag()) {
        if (QWidget *child = m_calendar->childAt(point))
            target = child;
    }
    const QPointF local = target->mapFrom(m_calendar.get(), QPointF(point));
    const Qt::MouseButtons held
            = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, target->mapToGlobal(local), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void Harness::key()
{
    static const Qt::Key keys[] = { Qt::Key_Up,    Qt::Key_Down,   Qt::Key_PageUp, Qt::Key_PageDown,
                                    Qt::Key_Home,  Qt::Key_End,    Qt::Key_Left,   Qt::Key_Right,
                                    Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter,  Qt::Key_A };
    QKeyEvent event(QEvent::KeyPress, keys[m_in.byte() % (sizeof(keys) / sizeof(keys[0]))],
                    Qt::NoModifier);
    QCoreApplication::sendEvent(m_calendar.get(), &event);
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
    const qsizetype index = qsizetype(m_in.inRange(-2, count + 1));
    const Appointment appointment = d()->dayAppointment(index);
    const QString description = d()->dayAppointmentDescription(index);
    const QRect rect = d()->dayAppointmentRect(index);
    const AppointmentId id = d()->dayAppointmentId(index);
    const bool inRange = index >= 0 && index < count;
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
            FUZZ_CHECK(d()->dayAppointmentAt(rect.center()) >= 0, where());
        }
    } else {
        FUZZ_CHECK(description.isEmpty() && rect.isNull() && appointment == Appointment(),
                   QString::number(index));
    }
    switch (m_in.byte() % 4) {
    case 0:
        d()->setSelectedIndex(index);
        FUZZ_CHECK(d()->selectedIndex() == (inRange ? index : -1), QString::number(index));
        break;
    case 1:
        d()->ensureVisible(index);
        break;
    case 2:
        d()->raiseClickAt(index);
        break;
    default:
        d()->raiseDoubleClickAt(index);
        break;
    }
}

void Harness::accessibility()
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(m_calendar.get());
    FUZZ_CHECK(iface && iface->isValid(), QString());
    const int children = iface->childCount();
    FUZZ_CHECK(children == d()->dayAppointmentCount(), QString::number(children));
    (void)iface->text(QAccessible::Name);
    const QPoint point = m_calendar->mapToGlobal(takePoint(false));
    if (QAccessibleInterface *hit = iface->childAt(point.x(), point.y()))
        FUZZ_CHECK(iface->indexOfChild(hit) >= 0, QString());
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
        if (!names.isEmpty())
            actions->doAction(names.at(m_in.byte() % names.size()));
    }
}

void Harness::changeLook()
{
    switch (m_in.byte() % 4) {
    case 0: {
        static const char *const names[] = { "C", "en_US", "de_DE", "ar_EG", "ja_JP", "fa_IR" };
        m_calendar->setLocale(QLocale(QLatin1StringView(names[m_in.byte() % 6])));
        break;
    }
    case 1: {
        QFont font = m_calendar->font();
        font.setPixelSize(int(m_in.inRange(1, 200)));
        m_calendar->setFont(font);
        break;
    }
    case 2:
        m_calendar->setLayoutDirection(m_in.flag() ? Qt::RightToLeft : Qt::LeftToRight);
        break;
    default:
        if (m_in.flag())
            m_calendar->setFocus(Qt::OtherFocusReason);
        else
            m_calendar->clearFocus();
        break;
    }
}

void Harness::run()
{
    // A child of a small shown window: it gets its events and resizes as on screen and may be
    // 20,000 pixels square, while the window's backing store stays small.
    m_calendar = std::make_unique<Calendar>(host());
    m_calendar->setDate(QDate(2026, 3, 9));
    m_calendar->resize(600, 800);
    m_calendar->show();
    m_removeOnClick = m_in.flag();

    // A listener may remove everything while it holds the appointment it was lent.
    auto listener = [this](const Appointment &appointment) {
        FUZZ_CHECK(!m_inClick, QStringLiteral("a click raised inside another"));
        m_inClick = true;
        const QString subject = appointment.Subject();
        if (m_removeOnClick) {
            m_calendar->RemoveAllAppointments();
            m_expectedCount = 0;
        }
        FUZZ_CHECK(appointment.Subject() == subject, QString());
        m_inClick = false;
    };
    QObject::connect(m_calendar.get(), &Calendar::OnAppointmentClick, listener);
    QObject::connect(m_calendar.get(), &Calendar::OnAppointmentDblClick, listener);
    checkInvariants("construction");

    while (!m_in.atEnd()) {
        switch (m_in.byte() % 18) {
        case 0:
        case 1:
            addAppointment();
            checkInvariants("AddAppointment");
            break;
        case 2:
            addFullDayAppointment();
            checkInvariants("AddFullDayAppointment");
            break;
        case 3:
            removeAll();
            checkInvariants("RemoveAllAppointments");
            break;
        case 4:
            setHourHeight();
            checkInvariants("setHourHeight");
            break;
        case 5:
            setMilitaryTime();
            checkInvariants("setMilitaryTime");
            break;
        case 6:
            setWorkDay();
            checkInvariants("SetWorkDay");
            break;
        case 7:
            scrollToTime();
            checkInvariants("ScrollToTime");
            break;
        case 8:
            resize();
            checkInvariants("resize");
            break;
        case 9:
            render();
            checkInvariants("render");
            break;
        case 10:
            hitTest();
            checkInvariants("dayAppointmentAt");
            break;
        case 11:
        case 12:
            mouse();
            checkInvariants("mouse event");
            break;
        case 13:
            QCoreApplication::processEvents();
            checkInvariants("processEvents");
            break;
        case 14:
            setDate();
            checkInvariants("setDate");
            break;
        case 15:
            key();
            checkInvariants("key press");
            break;
        case 16:
            if (m_in.flag())
                inspectDay();
            else
                accessibility();
            checkInvariants("day inspection");
            break;
        default:
            if (m_in.flag())
                toolTip();
            else
                changeLook();
            checkInvariants("tool tip or look");
            break;
        }
    }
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own options must not be read from libFuzzer's command line.
    static int argc = 1;
    static char name[] = "fuzz_calendar";
    static char *argv[] = { name, nullptr };
    // Never destroyed: the process ends inside libFuzzer, after which Qt's own statics go.
    new QApplication(argc, argv);
    // A click is raised once the double-click interval has passed; with no interval the next
    // processEvents raises it, so the fuzzer reaches the listener.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
    host();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Harness(data, size).run();
    return 0;
}
