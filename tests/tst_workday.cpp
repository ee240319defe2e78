// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "workday.h"
#include <Zentrav/failure.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <limits>

using namespace Zentrav;

namespace {

constexpr qint32 hour = 3'600'000;
constexpr qint32 minute = 60'000;
// A day is 86,400,000 ms, which fits in qint32. As a time of day it lies one past the last valid
// millisecond, so it serves only as an exclusive end.
constexpr qint32 dayLength = 24 * hour;

// Integer division drops seconds and milliseconds. The hour is not wrapped, so dayLength prints as
// "24:00" and stays distinct from "0:00". For 43,260,000, the hour is 12 and the minute is 721 %
// 60 = 1, padded to "12:01".
QString formatTime(qint32 msecs)
{
    return QStringLiteral("%1:%2")
            .arg(msecs / hour)
            .arg(msecs / minute % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// Qt Test calls each _data slot before the slot of the same name, which then runs once per row.
// The first pair checks that contains() and ranges() agree with the table and with each other; the
// other two cover the conversion from DateTime values and its refusals.
class tst_WorkDay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workingHours_data();
    void workingHours();
    void fromDateTimes_data();
    void fromDateTimes();
    void fromDateTimesRefusesInvalidValues_data();
    void fromDateTimesRefusesInvalidValues();
};

void tst_WorkDay::workingHours_data()
{
    QTest::addColumn<qint32>("start");
    QTest::addColumn<qint32>("end");
    QTest::addColumn<QString>("ranges"); // touching ranges merged
    QTest::addColumn<QList<qint32>>("inside");
    QTest::addColumn<QList<qint32>>("outside");

    // The start is inclusive and the end exclusive: 17 * hour - 1 is still inside, 17 * hour is
    // not.
    QTest::newRow("office hours") << 8 * hour << 17 * hour << QStringLiteral("8:00-17:00")
                                  << QList<qint32> { 8 * hour, 12 * hour, 17 * hour - 1 }
                                  << QList<qint32> { 0, 8 * hour - 1, 17 * hour, dayLength - 1 };
    // The expected text follows the order of the day, not of the shift, so the morning part comes
    // first.
    QTest::newRow("night shift passes midnight")
            << 22 * hour << 6 * hour << QStringLiteral("0:00-6:00 22:00-24:00")
            << QList<qint32> { 22 * hour, 23 * hour, dayLength - 1, 0, 6 * hour - 1 }
            << QList<qint32> { 6 * hour, 12 * hour, 22 * hour - 1 };
    // An end of 0 means the end of the day here, hence 24:00 in the expected range.
    QTest::newRow("ends at midnight")
            << 18 * hour << 0 << QStringLiteral("18:00-24:00")
            << QList<qint32> { 18 * hour, dayLength - 1 } << QList<qint32> { 0, 18 * hour - 1 };
    QTest::newRow("starts at midnight")
            << 0 << 9 * hour << QStringLiteral("0:00-9:00") << QList<qint32> { 0, 9 * hour - 1 }
            << QList<qint32> { 9 * hour, dayLength - 1 };
    QTest::newRow("equal times: the whole day")
            << 9 * hour << 9 * hour << QStringLiteral("0:00-24:00")
            << QList<qint32> { 0, 9 * hour - 1, 9 * hour, dayLength - 1 } << QList<qint32> {};
    QTest::newRow("midnight to midnight: the whole day")
            << 0 << 0 << QStringLiteral("0:00-24:00")
            << QList<qint32> { 0, 12 * hour, dayLength - 1 } << QList<qint32> {};
    QTest::newRow("one minute") << 12 * hour << 12 * hour + minute << QStringLiteral("12:00-12:01")
                                << QList<qint32> { 12 * hour, 12 * hour + minute - 1 }
                                << QList<qint32> { 12 * hour - 1, 12 * hour + minute };
}

void tst_WorkDay::workingHours()
{
    QFETCH(qint32, start);
    QFETCH(qint32, end);
    QFETCH(QString, ranges);
    QFETCH(QList<qint32>, inside);
    QFETCH(QList<qint32>, outside);

    const WorkDay workDay(start, end);
    for (const qint32 t : inside)
        QVERIFY2(workDay.contains(t), qPrintable(QString::number(t)));
    for (const qint32 t : outside)
        QVERIFY2(!workDay.contains(t), qPrintable(QString::number(t)));

    // The ranges come in order, lie inside the day and do not overlap.
    const WorkDay::Ranges result = workDay.ranges();
    // A span within one day needs one range; one that passes midnight needs two.
    QVERIFY(result.count == 1 || result.count == 2);
    QStringList merged;
    // Starting at -1 keeps a first range that begins at 0 from counting as touching, which would
    // call last() on an empty list.
    qint32 previousEnd = -1;
    for (int i = 0; i < result.count; ++i) {
        const WorkDay::Range &r = result.ranges[size_t(i)];
        QVERIFY(0 <= r.start && r.start < r.end && r.end <= dayLength);
        QVERIFY(r.start >= previousEnd);
        // Touching ranges become one, so the test accepts a whole day in one piece or split.
        // 0:00-9:00 followed by 9:00-24:00 keeps the text before the dash and becomes 0:00-24:00.
        if (r.start == previousEnd)
            merged.last() = merged.last().section(QLatin1Char('-'), 0, 0) + QLatin1Char('-')
                    + formatTime(r.end);
        else
            merged << formatTime(r.start) + QLatin1Char('-') + formatTime(r.end);
        previousEnd = r.end;
    }
    QCOMPARE(merged.join(QLatin1Char(' ')), ranges);

    // The ranges and contains() tell the same story, minute by minute and at the edges.
    for (qint32 t = 0; t < dayLength; t += minute) {
        // The first and last millisecond of each minute are enough to catch an edge off by one,
        // since the table uses whole minutes only.
        for (const qint32 probe : { t, t + minute - 1 }) {
            bool inRange = false;
            for (int i = 0; i < result.count; ++i)
                inRange |= result.ranges[size_t(i)].start <= probe
                        && probe < result.ranges[size_t(i)].end;
            QVERIFY2(inRange == workDay.contains(probe), qPrintable(QString::number(probe)));
        }
    }
}

void tst_WorkDay::fromDateTimes_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<qint32>("expectedStart");
    QTest::addColumn<qint32>("expectedEnd");

    // The fraction is the share of the day: 0.375 * 24 = 9 hours. The fractions in this table are
    // exact in binary, so the results can be compared exactly.
    QTest::newRow("times only") << 0.375 << 0.75 << 9 * hour << 18 * hour;
    QTest::newRow("the date part does not count") << 37563.375 << 37564.75 << 9 * hour << 18 * hour;
    QTest::newRow("end on an earlier date") << 37563.375 << 2.75 << 9 * hour << 18 * hour;
    // Before the epoch the fraction still counts forward from midnight.
    QTest::newRow("dates before the epoch") << -1.25 << -700.75 << 6 * hour << 18 * hour;
    // 0.9375 * 24 = 22.5, that is 22:30.
    QTest::newRow("night shift") << 37563.9375 << 37563.25 << 22 * hour + 30 * minute << 6 * hour;
    QTest::newRow("whole days") << 37563.0 << 1.0 << 0 << 0;
}

void tst_WorkDay::fromDateTimes()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(qint32, expectedStart);
    QFETCH(qint32, expectedEnd);

    const WorkDay workDay = WorkDay::fromDateTimes(DateTime(start), DateTime(end));
    QCOMPARE(workDay.start(), expectedStart);
    QCOMPARE(workDay.end(), expectedEnd);
}

void tst_WorkDay::fromDateTimesRefusesInvalidValues_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");

    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row spoils one argument and keeps the other valid, so both need their own check.
    QTest::newRow("NaN start") << nan << 0.75;
    QTest::newRow("NaN end") << 0.375 << nan;
    QTest::newRow("infinite end") << 0.375 << std::numeric_limits<double>::infinity();
    // The fraction alone would give a valid time, so this row passes only if the date is checked
    // too, although it does not affect the result.
    QTest::newRow("start before 1601") << -109206.5 << 0.75;
    QTest::newRow("end after 9999") << 0.375 << 2958466.5;
}

void tst_WorkDay::fromDateTimesRefusesInvalidValues()
{
    QFETCH(double, start);
    QFETCH(double, end);

    // The DateTime constructors are part of the tested expression, so an InvalidArgumentFailure
    // from them would count as well.
    QVERIFY_THROWS_EXCEPTION(InvalidArgumentFailure,
                             WorkDay::fromDateTimes(DateTime(start), DateTime(end)));
}

QTEST_GUILESS_MAIN(tst_WorkDay)
#include "tst_workday.moc"
