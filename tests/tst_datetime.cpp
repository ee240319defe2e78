// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include <Zentrav/datetime.h>
#include <Zentrav/failure.h>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTest>
#include <QTime>
#include <QTimeZone>

#include <cmath>
#include <limits>
#include <random>

using namespace Zentrav;

namespace {

// Checks that DateTime converts between its day count, calendar dates and times, and linear
// milliseconds without shifting the moment. In a day count the whole part numbers the day from
// 1899-12-30 and the fraction, whatever the sign, is the time since midnight, while linear
// milliseconds simply grow with time. Known values, exact doubles and seeded random samples are
// converted and compared with expectations built from Qt's own date arithmetic. Moments outside
// the years 1601 to 9999 must construct without throwing yet report themselves invalid, and throw
// once a number is asked of them.
constexpr qint64 firstLinear = DateTime::FirstDay * DateTime::MSecsPerDay;
// Exclusive end: the first millisecond after the last valid day, so the last valid linear value is
// one less.
constexpr qint64 endLinear = (DateTime::LastDay + 1) * DateTime::MSecsPerDay;

// The linear milliseconds of a date and time, worked out with QDate alone so that the
// reference does not share the code under test.
qint64 referenceLinear(QDate date, QTime time)
{
    // The time is added for days before the epoch too. 1899-12-29 06:00 gives -86,400,000 +
    // 21,600,000 = -64,800,000, which is -0.75 days in linear terms although its day count is
    // -1.25.
    return DateTime::epoch().daysTo(date) * DateTime::MSecsPerDay + time.msecsSinceStartOfDay();
}

} // namespace

// QCOMPARE on doubles allows a relative error of 1e-12, about 3 ms at today's dates; these
// values must match bit for bit.
#define COMPARE_EXACTLY(actual, expected)                                                          \
    do {                                                                                           \
        const double actualValue = (actual);                                                       \
        const double expectedValue = (expected);                                                   \
        QVERIFY2(actualValue == expectedValue,                                                     \
                 qPrintable(QStringLiteral("%1 is not exactly %2")                                 \
                                    .arg(actualValue, 0, 'g', 17)                                  \
                                    .arg(expectedValue, 0, 'g', 17)));                             \
    } while (false)

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. As the class is declared in a .cpp file, the moc output has to be included at the
// end.
class tst_DateTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void knownValues_data();
    void knownValues();
    void exactDays_data();
    void exactDays();
    void roundTripOverTheWholeRange();
    void fromMSecsOfDay();
    void invalid_data();
    void invalid();
    void invalidDateAndTime_data();
    void invalidDateAndTime();
    void requireValidNamesTheArgument();
};

void tst_DateTime::knownValues_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<qint64>("dayNumber");

    QTest::newRow("epoch") << 0.0 << QDate(1899, 12, 30) << QTime(0, 0) << qint64(0);
    QTest::newRow("noon on the epoch") << 0.5 << QDate(1899, 12, 30) << QTime(12, 0) << qint64(0);
    // The fraction counts forward from midnight: -1.25 is day -1 plus a quarter of a day. Reading
    // it as a plain number line would give 18:00 on 28 December.
    QTest::newRow("day before the epoch, 06:00")
            << -1.25 << QDate(1899, 12, 29) << QTime(6, 0) << qint64(-1);
    QTest::newRow("day before the epoch, midnight")
            << -1.0 << QDate(1899, 12, 29) << QTime(0, 0) << qint64(-1);
    QTest::newRow("two days before the epoch, 18:00")
            << -2.75 << QDate(1899, 12, 28) << QTime(18, 0) << qint64(-2);
    QTest::newRow("day after the epoch, 09:00")
            << 1.375 << QDate(1899, 12, 31) << QTime(9, 0) << qint64(1);
    QTest::newRow("2002-11-03") << 37563.0 << QDate(2002, 11, 3) << QTime(0, 0) << qint64(37563);
    QTest::newRow("2002-11-03 09:00")
            << 37563.375 << QDate(2002, 11, 3) << QTime(9, 0) << qint64(37563);
    QTest::newRow("first valid moment")
            << -109205.0 << QDate(1601, 1, 1) << QTime(0, 0) << DateTime::FirstDay;
    // Numerically below -109205.0 yet later in time, so comparing the raw double with FirstDay
    // would wrongly reject it. The fraction times 86,400,000 is about 86,399,999.0003, which
    // rounds to the last millisecond of the day.
    QTest::newRow("last moment of the first day") << -109205.99999998843 << QDate(1601, 1, 1)
                                                  << QTime(23, 59, 59, 999) << DateTime::FirstDay;
    QTest::newRow("last valid moment") << 2958465.99999998843 << QDate(9999, 12, 31)
                                       << QTime(23, 59, 59, 999) << DateTime::LastDay;
    QTest::newRow("leap day 2000")
            << 36585.5 << QDate(2000, 2, 29) << QTime(12, 0) << qint64(36585);
    // 28 February 1900 is day 60, so 1 March must be 61; counting a 29 February in 1900 would make
    // it 62.
    QTest::newRow("1900-02-28 is not followed by a leap day")
            << 61.0 << QDate(1900, 3, 1) << QTime(0, 0) << qint64(61);
}

void tst_DateTime::knownValues()
{
    QFETCH(double, days);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(qint64, dayNumber);

    const DateTime value(days);
    QVERIFY(value.isValid());
    QCOMPARE(value.date(), date);
    QCOMPARE(value.time(), time);
    QCOMPARE(value.dayNumber(), dayNumber);
    QCOMPARE(value.msecsOfDay(), qint64(time.msecsSinceStartOfDay()));
    QCOMPARE(value.toLinearMSecs(), referenceLinear(date, time));
    QCOMPARE(value.toQDateTime(QTimeZone::utc()), QDateTime(date, time, QTimeZone::utc()));
    // Day 0 stands for a time without a date, so both 0.0 and 0.5 count as time only.
    QCOMPARE(value.isTimeOnly(), dayNumber == 0);

    // The other way the value must name the same millisecond.
    const DateTime built = DateTime::fromDateAndTime(date, time);
    // Compared in milliseconds and not as doubles, because a literal such as -109205.99999998843
    // need not be the very double the conversion produces.
    QCOMPARE(built.toLinearMSecs(), value.toLinearMSecs());
    QCOMPARE(DateTime::fromLinearMSecs(value.toLinearMSecs()).toLinearMSecs(),
             value.toLinearMSecs());
    QCOMPARE(DateTime::fromQDateTime(QDateTime(date, time, QTimeZone::utc())).toLinearMSecs(),
             value.toLinearMSecs());
}

// Values that a double holds exactly must come out of the conversions exactly, since other
// programs compare them with ==.
void tst_DateTime::exactDays_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<double>("days");

    QTest::newRow("epoch") << QDate(1899, 12, 30) << QTime(0, 0) << 0.0;
    QTest::newRow("noon") << QDate(1899, 12, 30) << QTime(12, 0) << 0.5;
    // Starting from the linear value -64,800,000, the division by a day has to round down to -1,
    // leaving 21,600,000 ms or 0.25. Truncating toward zero would give day 0 and a negative time.
    QTest::newRow("before the epoch, 06:00") << QDate(1899, 12, 29) << QTime(6, 0) << -1.25;
    QTest::newRow("before the epoch, midnight") << QDate(1899, 12, 29) << QTime(0, 0) << -1.0;
    QTest::newRow("2002-11-03") << QDate(2002, 11, 3) << QTime(0, 0) << 37563.0;
    // 9 hours are 9/24 = 0.375 of a day, a sum of powers of two, so the double holds it without
    // rounding.
    QTest::newRow("2002-11-03 09:00") << QDate(2002, 11, 3) << QTime(9, 0) << 37563.375;
    QTest::newRow("1601-01-01") << QDate(1601, 1, 1) << QTime(0, 0) << -109205.0;
    QTest::newRow("1601-01-01 18:00") << QDate(1601, 1, 1) << QTime(18, 0) << -109205.75;
    QTest::newRow("9999-12-31") << QDate(9999, 12, 31) << QTime(0, 0) << 2958465.0;
}

void tst_DateTime::exactDays()
{
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(double, days);

    COMPARE_EXACTLY(DateTime::fromDateAndTime(date, time).days(), days);
    COMPARE_EXACTLY(DateTime::fromLinearMSecs(referenceLinear(date, time)).days(), days);
}

void tst_DateTime::roundTripOverTheWholeRange()
{
    // The fixed seed makes each run draw the same samples, so a failure can be repeated.
    std::mt19937_64 random(20021103);
    const auto span = quint64(endLinear - firstLinear);
    for (int i = 0; i < 200'000; ++i) {
        // Every fourth sample lands near a day boundary, where rounding goes wrong first.
        qint64 linear = firstLinear + qint64(random() % span);
        if (i % 4 == 0) {
            // The offset from firstLinear is never negative, so the remainder is the time within
            // the day. Taking the remainder of a negative linear value directly would truncate
            // toward zero: -64,800,000 would yield a day start of 0, one day too late.
            const qint64 dayStart = linear - (linear - firstLinear) % DateTime::MSecsPerDay;
            // 0 to 4, so the sample becomes one of the first five or last five milliseconds of the
            // same day and cannot leave the valid range.
            const qint64 nudge = qint64(random() % 5);
            linear = (random() & 1) ? dayStart + nudge
                                    : dayStart + DateTime::MSecsPerDay - 1 - nudge;
        }
        const qint64 dayNumber
                = (linear - firstLinear) / DateTime::MSecsPerDay + DateTime::FirstDay;
        const QDate date = DateTime::epoch().addDays(dayNumber);
        // What remains is between 0 and 86,399,999, which fits an int.
        const QTime time
                = QTime::fromMSecsSinceStartOfDay(int(linear - dayNumber * DateTime::MSecsPerDay));

        const DateTime fromParts = DateTime::fromDateAndTime(date, time);
        const DateTime fromLinear = DateTime::fromLinearMSecs(linear);
        for (const DateTime value : { fromParts, fromLinear }) {
            if (!value.isValid() || value.date() != date || value.time() != time
                || value.toLinearMSecs() != linear || value.dayNumber() != dayNumber) {
                // Stops at the first bad sample; 17 significant digits are enough to recover the
                // exact double from the message.
                QFAIL(qPrintable(
                        QStringLiteral("%1 %2 (linear %3) came back as %4 %5 from %6")
                                .arg(date.toString(Qt::ISODate), time.toString(Qt::ISODateWithMs))
                                .arg(linear)
                                .arg(value.date().toString(Qt::ISODate),
                                     value.time().toString(Qt::ISODateWithMs))
                                .arg(value.days(), 0, 'g', 17)));
            }
        }
    }
}

void tst_DateTime::fromMSecsOfDay()
{
    COMPARE_EXACTLY(DateTime::fromMSecsOfDay(0).days(), 0.0);
    COMPARE_EXACTLY(DateTime::fromMSecsOfDay(9 * 3'600'000).days(), 0.375);
    // 86,399,999 ms is the largest time of day and must not round up into day 1.
    const DateTime last = DateTime::fromMSecsOfDay(DateTime::MSecsPerDay - 1);
    QVERIFY(last.isTimeOnly());
    QCOMPARE(last.dayNumber(), qint64(0));
    QCOMPARE(last.time(), QTime(23, 59, 59, 999));
}

void tst_DateTime::invalid_data()
{
    QTest::addColumn<double>("days");

    constexpr double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("+inf") << inf;
    QTest::newRow("-inf") << -inf;
    // Multiplying this by the milliseconds in a day overflows to infinity, although the value
    // itself is finite.
    QTest::newRow("1e308") << 1e308;
    QTest::newRow("-1e308") << -1e308;
    QTest::newRow("largest double") << std::numeric_limits<double>::max();
    // Finite, but about 9.5e21 ms against a qint64 limit of about 9.2e18. Converting such a double
    // to an integer is undefined in C++, so the range has to be checked before the conversion.
    QTest::newRow("past the qint64 millisecond range") << 1.1e14;
    QTest::newRow("1600-12-31 00:00") << -109206.0;
    QTest::newRow("1600-12-31 12:00") << -109206.5;
    // One millisecond before the first valid moment, though as a number it lies almost two below
    // -109205.0.
    QTest::newRow("1600-12-31 23:59:59.999") << -109206.99999998843;
    QTest::newRow("10000-01-01 00:00") << 2958466.0;
    QTest::newRow("10000-01-01 12:00") << 2958466.5;
    // Rounds to the millisecond of 1 January 10000.
    QTest::newRow("just below 10000-01-01") << std::nextafter(2958466.0, 0.0);
}

void tst_DateTime::invalid()
{
    QFETCH(double, days);

    const DateTime value(days);
    QVERIFY(!value.isValid());
    QVERIFY(!value.date().isValid());
    QVERIFY(!value.time().isValid());
    QVERIFY(!value.toQDateTime(QTimeZone::utc()).isValid());
    // Dates and times have an invalid state of their own to return, but every integer here could
    // be mistaken for a real moment, so these getters throw.
    QVERIFY_THROWS_EXCEPTION(InvalidArgumentFailure, value.toLinearMSecs());
    QVERIFY_THROWS_EXCEPTION(InvalidArgumentFailure, value.dayNumber());
    QVERIFY_THROWS_EXCEPTION(InvalidArgumentFailure, value.msecsOfDay());
    QVERIFY_THROWS_EXCEPTION(InvalidArgumentFailure, requireValid(value, "Start"));
}

void tst_DateTime::invalidDateAndTime_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");

    // These two rows lie one millisecond outside either end: their linear values are firstLinear -
    // 1 and endLinear. Both dates are valid for QDate, so the rejection has to come from
    // DateTime's range.
    QTest::newRow("last moment before 1601") << QDate(1600, 12, 31) << QTime(23, 59, 59, 999);
    QTest::newRow("first moment after 9999") << QDate(10000, 1, 1) << QTime(0, 0);
}

void tst_DateTime::invalidDateAndTime()
{
    QFETCH(QDate, date);
    QFETCH(QTime, time);

    QVERIFY(!DateTime::fromDateAndTime(date, time).isValid());
    QVERIFY(!DateTime::fromLinearMSecs(referenceLinear(date, time)).isValid());
}

void tst_DateTime::requireValidNamesTheArgument()
{
    requireValid(DateTime(37563.375), "Start"); // must not throw
    try {
        requireValid(DateTime(std::numeric_limits<double>::quiet_NaN()), "Appointment end");
        // Reached when nothing was thrown; without it the test would pass silently in that case.
        QFAIL("requireValid accepted NaN");
    } catch (const InvalidArgumentFailure &failure) {
        QVERIFY2(failure.description().contains(QLatin1StringView("Appointment end")),
                 qPrintable(failure.description()));
        // what() must carry the same text as description(), encoded as UTF-8.
        QCOMPARE(QString::fromUtf8(failure.what()), failure.description());
    }
}

QTEST_GUILESS_MAIN(tst_DateTime)
#include "tst_datetime.moc"
