// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "fuzzinput.h"
#include <Zentrav/datetime.h>
#include <Zentrav/failure.h>

#include <QTimeZone>

using namespace Zentrav;

namespace {

constexpr qint64 msecsPerDay = DateTime::MSecsPerDay;
constexpr qint64 firstLinear = DateTime::FirstDay * msecsPerDay;
constexpr qint64 endLinear = (DateTime::LastDay + 1) * msecsPerDay;
const QDate firstDate(1601, 1, 1);
const QDate lastDate(9999, 12, 31);

QString show(double days)
{
    return QString::number(days, 'g', 17);
}

// Milliseconds since the epoch as the value's documented reading gives them: the whole part
// counts days, the fraction counts forward from that day's midnight even before the epoch.
long double readingOf(double days)
{
    const long double whole = std::trunc((long double)days);
    const long double fraction = std::fabs((long double)days - whole);
    return whole * msecsPerDay + fraction * msecsPerDay;
}

void checkInvalid(DateTime value)
{
    // Only worked out when a check fails: formatting costs more than the checks.
    const auto shown = [&] {
        return show(value.days());
    };
    FUZZ_CHECK(!value.date().isValid(), shown());
    FUZZ_CHECK(!value.time().isValid(), shown());
    FUZZ_CHECK(!value.toQDateTime(QTimeZone::utc()).isValid(), shown());
    bool threw = false;
    try {
        (void)value.toLinearMSecs();
    } catch (const InvalidArgumentFailure &failure) {
        threw = true;
        FUZZ_CHECK(!failure.description().isEmpty(), shown());
    } catch (...) {
        fuzzFail("toLinearMSecs threw something other than InvalidArgumentFailure", shown());
    }
    FUZZ_CHECK(threw, QStringLiteral("toLinearMSecs accepted %1").arg(shown()));
    try {
        requireValid(value, "fuzz");
        fuzzFail("requireValid accepted", shown());
    } catch (const InvalidArgumentFailure &) { }
}

void checkValid(DateTime value)
{
    const auto shown = [&] {
        return show(value.days());
    };
    const qint64 linear = value.toLinearMSecs();
    FUZZ_CHECK(linear >= firstLinear && linear < endLinear,
               QStringLiteral("%1 -> %2").arg(shown()).arg(linear));
    // Exact to the millisecond: within half a millisecond of the reading, allowing for the
    // double's own resolution.
    const long double reading = readingOf(value.days());
    FUZZ_CHECK(std::fabs((long double)linear - reading) <= 0.5L + 1e-6L,
               QStringLiteral("%1 -> %2").arg(shown()).arg(linear));

    const QDate date = value.date();
    const QTime time = value.time();
    FUZZ_CHECK(date.isValid() && time.isValid(), shown());
    FUZZ_CHECK(date >= firstDate && date <= lastDate, shown() + u' ' + date.toString(Qt::ISODate));
    FUZZ_CHECK(DateTime::epoch().daysTo(date) == value.dayNumber(), shown());
    FUZZ_CHECK(time.msecsSinceStartOfDay() == value.msecsOfDay(), shown());
    FUZZ_CHECK(value.dayNumber() * msecsPerDay + value.msecsOfDay() == linear, shown());

    const DateTime back = DateTime::fromDateAndTime(date, time);
    FUZZ_CHECK(back.isValid(), shown() + QStringLiteral(" -> ") + show(back.days()));
    FUZZ_CHECK(back.toLinearMSecs() == linear,
               QStringLiteral("%1 -> %2 -> %3 (%4 ms, not %5)")
                       .arg(shown(), date.toString(Qt::ISODate), time.toString(u"HH:mm:ss.zzz"))
                       .arg(back.toLinearMSecs())
                       .arg(linear));
    FUZZ_CHECK(back.date() == date && back.time() == time, shown());

    const DateTime fromLinear = DateTime::fromLinearMSecs(linear);
    FUZZ_CHECK(fromLinear.toLinearMSecs() == linear, shown());

    const QDateTime utc = value.toQDateTime(QTimeZone::utc());
    FUZZ_CHECK(utc.isValid() && utc.date() == date && utc.time() == time, shown());
    FUZZ_CHECK(DateTime::fromQDateTime(utc).toLinearMSecs() == linear, shown());
    requireValid(value, "fuzz");
}

void checkDouble(double days)
{
    const DateTime value(days);
    // Well inside the range a value must be valid; outside it, or not finite, it must not be.
    // Only the last half millisecond at either end may go either way.
    if (std::isfinite(days) && days > double(DateTime::FirstDay - 1) + 1e-8
        && days < double(DateTime::LastDay + 1) - 1e-8)
        FUZZ_CHECK(value.isValid(), show(days));
    if (!std::isfinite(days) || days <= double(DateTime::FirstDay - 1)
        || days >= double(DateTime::LastDay + 1))
        FUZZ_CHECK(!value.isValid(), show(days));
    try {
        if (value.isValid())
            checkValid(value);
        else
            checkInvalid(value);
    } catch (const Failure &failure) {
        fuzzFail("unexpected failure", show(days) + u' ' + failure.description());
    }
}

// The other direction: a date in the range and a time of day must come back unchanged.
void checkDateAndTime(quint64 bits)
{
    const qint64 span = DateTime::LastDay - DateTime::FirstDay + 1;
    const qint64 day = DateTime::FirstDay + qint64((bits >> 27) % quint64(span));
    const int msecs = int((bits & ((quint64(1) << 27) - 1)) % quint64(msecsPerDay));
    const QDate date = DateTime::epoch().addDays(day);
    const QTime time = QTime::fromMSecsSinceStartOfDay(msecs);
    const auto shown = [&] {
        return date.toString(Qt::ISODate) + u' ' + time.toString(u"HH:mm:ss.zzz");
    };
    try {
        const DateTime value = DateTime::fromDateAndTime(date, time);
        FUZZ_CHECK(value.isValid(), shown() + u' ' + show(value.days()));
        FUZZ_CHECK(value.date() == date && value.time() == time,
                   shown() + QStringLiteral(" -> ") + show(value.days()));
        FUZZ_CHECK(value.toLinearMSecs() == day * msecsPerDay + msecs, shown());
        const DateTime fromLinear = DateTime::fromLinearMSecs(day * msecsPerDay + msecs);
        FUZZ_CHECK(fromLinear.date() == date && fromLinear.time() == time, shown());
    } catch (const Failure &failure) {
        fuzzFail("unexpected failure", shown() + u' ' + failure.description());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The input is a run of doubles, read straight from its bytes; each one also names a date
    // and a time of day through its bit pattern.
    FuzzInput input(data, size);
    while (!input.atEnd()) {
        const quint64 bits = input.take<quint64>();
        double days;
        std::memcpy(&days, &bits, sizeof days);
        checkDouble(days);
        checkDouble(-days);
        checkDouble(std::nextafter(days, 0.0));
        checkDateAndTime(bits);
    }
    return 0;
}
