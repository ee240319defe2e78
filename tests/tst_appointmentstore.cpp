// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "appointmentstore.h"
#include <Zentrav/failure.h>

#include <QList>
#include <QString>
#include <QTest>

#include <limits>

using namespace Zentrav;

namespace {

constexpr qint64 day = DateTime::MSecsPerDay;
constexpr qint64 hour = 3'600'000;

} // namespace

class tst_AppointmentStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void identifiers();
    void timed_data();
    void timed();
    void fullDay();
    void invalidTimesAddNothing_data();
    void invalidTimesAddNothing();
    void setTimesKeepsTheDayRangeRight_data();
    void setTimesKeepsTheDayRangeRight();
    void setTimesRefusesWhatItCannotChange();
};

void tst_AppointmentStore::identifiers()
{
    AppointmentStore store;
    QVERIFY(store.isEmpty());
    QCOMPARE(store.indexOf(1), qsizetype(-1));

    QList<AppointmentStore::Id> ids;
    for (int i = 0; i < 5; ++i) {
        const double start = 37563.375 + i;
        ids << (i == 2 ? store.addFullDay(37563, QStringLiteral("Holiday"), QString())
                       : store.addTimed(DateTime(start), DateTime(start + 0.01),
                                        QStringLiteral("Meeting %1").arg(i), QString()));
    }
    QCOMPARE(store.size(), qsizetype(5));
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i > 0)
            QVERIFY(ids[i] > ids[i - 1]);
        QCOMPARE(store.indexOf(ids[i]), i);
        QCOMPARE(store.at(i).id(), ids[i]);
    }
    QCOMPARE(store.indexOf(ids.last() + 1), qsizetype(-1));
    QCOMPARE(store.at(1).appointment.Subject(), QStringLiteral("Meeting 1"));

    store.clear();
    QVERIFY(store.isEmpty());
    for (const AppointmentStore::Id id : ids)
        QCOMPARE(store.indexOf(id), qsizetype(-1));

    // Identifiers are never reused, so one held across the clearing finds nothing new.
    const AppointmentStore::Id next
            = store.addTimed(DateTime(0.5), DateTime(0.6), QStringLiteral("After"), QString());
    QVERIFY(next > ids.last());
    for (const AppointmentStore::Id id : ids)
        QCOMPARE(store.indexOf(id), qsizetype(-1));
    QCOMPARE(store.indexOf(next), qsizetype(0));
}

void tst_AppointmentStore::timed_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<qint64>("startMSecs");
    QTest::addColumn<qint64>("endMSecs");
    QTest::addColumn<qint64>("firstDay");
    QTest::addColumn<qint64>("lastDay");

    QTest::newRow("within a day") << 37563.375 << 37563.5 << 37563 * day + 9 * hour
                                  << 37563 * day + 12 * hour << qint64(37563) << qint64(37563);
    QTest::newRow("end before start is zero length")
            << 37563.5 << 37563.375 << 37563 * day + 12 * hour << 37563 * day + 12 * hour
            << qint64(37563) << qint64(37563);
    QTest::newRow("crossing midnight covers both days")
            << 37563.75 << 37564.25 << 37563 * day + 18 * hour << 37564 * day + 6 * hour
            << qint64(37563) << qint64(37564);
    QTest::newRow("ending at midnight covers only its day")
            << 37563.75 << 37564.0 << 37563 * day + 18 * hour << 37564 * day << qint64(37563)
            << qint64(37563);
    QTest::newRow("zero length at midnight")
            << 37564.0 << 37564.0 << 37564 * day << 37564 * day << qint64(37564) << qint64(37564);
    QTest::newRow("over several days") << 37563.5 << 37566.5 << 37563 * day + 12 * hour
                                       << 37566 * day + 12 * hour << qint64(37563) << qint64(37566);
    // Before the epoch the days count down while the time of day counts up.
    QTest::newRow("before the epoch")
            << -1.25 << -1.75 << -day + 6 * hour << -day + 18 * hour << qint64(-1) << qint64(-1);
    QTest::newRow("crossing midnight before the epoch")
            << -2.75 << -1.25 << -2 * day + 18 * hour << -day + 6 * hour << qint64(-2)
            << qint64(-1);
    QTest::newRow("crossing into the epoch")
            << -1.75 << 0.25 << -day + 18 * hour << 6 * hour << qint64(-1) << qint64(0);
    QTest::newRow("ending at the epoch")
            << -1.75 << 0.0 << -day + 18 * hour << qint64(0) << qint64(-1) << qint64(-1);
}

void tst_AppointmentStore::timed()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(qint64, startMSecs);
    QFETCH(qint64, endMSecs);
    QFETCH(qint64, firstDay);
    QFETCH(qint64, lastDay);

    AppointmentStore store;
    const AppointmentStore::Id id = store.addTimed(
            DateTime(start), DateTime(end), QStringLiteral("Subject"), QStringLiteral("Note"));
    const AppointmentStore::Entry &entry = store.at(store.indexOf(id));
    QCOMPARE(entry.startMSecs, startMSecs);
    QCOMPARE(entry.endMSecs, endMSecs);
    QCOMPARE(entry.firstDay, firstDay);
    QCOMPARE(entry.lastDay, lastDay);
    QVERIFY(!AppointmentStore::covers(entry, firstDay - 1));
    QVERIFY(AppointmentStore::covers(entry, firstDay));
    QVERIFY(AppointmentStore::covers(entry, lastDay));
    QVERIFY(!AppointmentStore::covers(entry, lastDay + 1));
    QCOMPARE(entry.appointment.start(), DateTime(start));
    QCOMPARE(entry.appointment.Subject(), QStringLiteral("Subject"));
    QCOMPARE(entry.appointment.Note(), QStringLiteral("Note"));
    QVERIFY(!entry.appointment.isFullDay());
}

void tst_AppointmentStore::fullDay()
{
    AppointmentStore store;
    for (const qint64 dayNumber : { qint64(37563), qint64(-1), qint64(-2) }) {
        const AppointmentStore::Id id
                = store.addFullDay(dayNumber, QStringLiteral("Holiday"), QStringLiteral("Note"));
        const AppointmentStore::Entry &entry = store.at(store.indexOf(id));
        QVERIFY(entry.appointment.isFullDay());
        QCOMPARE(entry.appointment.start().dayNumber(), dayNumber);
        QCOMPARE(entry.appointment.start().msecsOfDay(), qint64(0));
        QCOMPARE(entry.startMSecs, dayNumber * day);
        QCOMPARE(entry.endMSecs, (dayNumber + 1) * day);
        QCOMPARE(entry.firstDay, dayNumber);
        QCOMPARE(entry.lastDay, dayNumber);
        QVERIFY(AppointmentStore::covers(entry, dayNumber));
        QVERIFY(!AppointmentStore::covers(entry, dayNumber - 1));
        QVERIFY(!AppointmentStore::covers(entry, dayNumber + 1));
    }
}

void tst_AppointmentStore::invalidTimesAddNothing_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");

    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("NaN start") << nan << 37563.5;
    QTest::newRow("NaN end") << 37563.375 << nan;
    QTest::newRow("infinite end") << 37563.375 << inf;
    QTest::newRow("-inf start") << -inf << 37563.5;
    QTest::newRow("huge start") << 1e308 << 37563.5;
    QTest::newRow("start before 1601") << -109206.5 << 37563.5;
    QTest::newRow("end after 9999") << 37563.375 << 2958466.0;
    // An invalid end is refused even though it lies before the start.
    QTest::newRow("invalid end before the start") << 37563.375 << -1e308;
}

void tst_AppointmentStore::invalidTimesAddNothing()
{
    QFETCH(double, start);
    QFETCH(double, end);

    AppointmentStore store;
    const AppointmentStore::Id before
            = store.addTimed(DateTime(0.25), DateTime(0.5), QStringLiteral("Kept"), QString());
    QVERIFY_THROWS_EXCEPTION(
            InvalidArgumentFailure,
            store.addTimed(DateTime(start), DateTime(end), QStringLiteral("Refused"), QString()));
    QCOMPARE(store.size(), qsizetype(1));
    QCOMPARE(store.at(0).appointment.Subject(), QStringLiteral("Kept"));
    // The store goes on as before.
    const AppointmentStore::Id after
            = store.addTimed(DateTime(0.5), DateTime(0.75), QStringLiteral("Next"), QString());
    QCOMPARE(store.indexOf(after), qsizetype(1));
    QVERIFY(after > before);
}

void tst_AppointmentStore::setTimesKeepsTheDayRangeRight_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<qint64>("firstDay");
    QTest::addColumn<qint64>("lastDay");
    // The appointment starts as 37563 09:00 to 12:00.
    QTest::newRow("later the same day") << 37563.5 << 37563.625 << qint64(37563) << qint64(37563);
    QTest::newRow("up to midnight") << 37563.75 << 37564.0 << qint64(37563) << qint64(37563);
    QTest::newRow("across midnight") << 37563.75 << 37564.25 << qint64(37563) << qint64(37564);
    QTest::newRow("to another day") << 37570.25 << 37570.5 << qint64(37570) << qint64(37570);
    QTest::newRow("end before start") << 37563.5 << 37563.25 << qint64(37563) << qint64(37563);
    QTest::newRow("before the epoch") << -1.25 << -1.75 << qint64(-1) << qint64(-1);
}

void tst_AppointmentStore::setTimesKeepsTheDayRangeRight()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(qint64, firstDay);
    QFETCH(qint64, lastDay);

    AppointmentStore store;
    const AppointmentStore::Id first = store.addTimed(DateTime(37563.375), DateTime(37563.5),
                                                      QStringLiteral("Moved"), QStringLiteral("n"));
    const AppointmentStore::Id second = store.addTimed(DateTime(37563.375), DateTime(37563.5),
                                                       QStringLiteral("Kept"), QString());
    QVERIFY(store.setTimes(first, DateTime(start), DateTime(end)));
    // Read as an addition of the same times is read, field by field.
    AppointmentStore fresh;
    fresh.addTimed(DateTime(start), DateTime(end), QStringLiteral("Moved"), QStringLiteral("n"));
    const AppointmentStore::Entry &expected = fresh.at(0);
    const AppointmentStore::Entry &entry = store.at(store.indexOf(first));
    QCOMPARE(entry.startMSecs, expected.startMSecs);
    QCOMPARE(entry.endMSecs, expected.endMSecs);
    QCOMPARE(entry.firstDay, firstDay);
    QCOMPARE(entry.lastDay, lastDay);
    QCOMPARE(entry.appointment.start(), DateTime(start));
    QCOMPARE(entry.appointment.end(), DateTime(end));
    QCOMPARE(entry.id(), first);
    QCOMPARE(entry.appointment.Subject(), QStringLiteral("Moved"));
    QCOMPARE(entry.appointment.Note(), QStringLiteral("n"));
    // The order of adding and the other entry stay.
    QCOMPARE(store.indexOf(first), qsizetype(0));
    QCOMPARE(store.indexOf(second), qsizetype(1));
    QCOMPARE(store.at(1).startMSecs, 37563 * day + 9 * hour);
    QCOMPARE(store.at(1).lastDay, qint64(37563));
}

void tst_AppointmentStore::setTimesRefusesWhatItCannotChange()
{
    AppointmentStore store;
    const AppointmentStore::Id timed = store.addTimed(DateTime(37563.375), DateTime(37563.5),
                                                      QStringLiteral("Timed"), QString());
    const AppointmentStore::Id holiday
            = store.addFullDay(37563, QStringLiteral("Holiday"), QString());
    QVERIFY(!store.setTimes(holiday, DateTime(37563.5), DateTime(37563.6)));
    QVERIFY(!store.setTimes(holiday + 1, DateTime(37563.5), DateTime(37563.6)));
    QVERIFY(!store.setTimes(0, DateTime(37563.5), DateTime(37563.6)));
    QVERIFY(store.at(1).appointment.isFullDay());
    QCOMPARE(store.at(1).startMSecs, 37563 * day);
    for (const double bad : { std::numeric_limits<double>::quiet_NaN(), 1e308, -109206.5 }) {
        QVERIFY_THROWS_EXCEPTION(InvalidArgumentFailure,
                                 store.setTimes(timed, DateTime(bad), DateTime(37563.6)));
        QVERIFY_THROWS_EXCEPTION(InvalidArgumentFailure,
                                 store.setTimes(timed, DateTime(37563.4), DateTime(bad)));
    }
    const AppointmentStore::Entry &entry = store.at(0);
    QCOMPARE(entry.startMSecs, 37563 * day + 9 * hour);
    QCOMPARE(entry.endMSecs, 37563 * day + 12 * hour);
    QCOMPARE(entry.appointment.end(), DateTime(37563.5));
    // The identifier counter is not moved by an update.
    QCOMPARE(store.addTimed(DateTime(0.5), DateTime(0.6), QStringLiteral("Next"), QString()),
             holiday + 1);
}

QTEST_GUILESS_MAIN(tst_AppointmentStore)
#include "tst_appointmentstore.moc"
