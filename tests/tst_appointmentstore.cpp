// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "appointmentstore.h"
#include <Zentrav/failure.h>

#include <QHash>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QTest>
#include <QVariant>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

using namespace Zentrav;

namespace {

// Held as 64-bit on purpose: day numbers near 37563 times 86,400,000 milliseconds come to about
// 3.2e12, far past what a 32-bit int can hold.
constexpr qint64 day = DateTime::MSecsPerDay;
constexpr qint64 hour = 3'600'000;

using Indices = std::vector<AppointmentStore::StoreIndex>;

// The entries that cover a day, found the slow way.
Indices scan(const AppointmentStore &store, qint64 dayNumber)
{
    // Walks the store by index, so the result comes out in ascending store order. The comparisons
    // with indicesOn() are exact, which makes that order part of what they check. Removed entries
    // are not skipped here; their answer is left to covers().
    Indices result;
    for (qsizetype i = 0; i < store.size(); ++i) {
        if (AppointmentStore::covers(store.at(i), dayNumber))
            result.push_back(AppointmentStore::StoreIndex(i));
    }
    return result;
}

// Adds what a fixture names: "9/10.5" a timed appointment from 9:00 to 10:30 of the base day,
// hours below 0 or past 24 reaching into other days; "all@2" a full-day one two days after it;
// "random:3000:30" that many in random order over the first 30 days, some across midnight or
// several days; "ordered:3000:30" the same, added day by day.
void add(AppointmentStore &store, qint64 base, const QString &fixture)
{
    // The seed is fixed and the generator is made anew on each call, so adding the same fixture
    // twice gives the same times twice. The test of the day index relies on this when it refills a
    // store.
    QRandomGenerator random(7);
    for (const QString &item : fixture.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The number after "all@" is signed and counted from the base day: "all@-1" is the full
        // day before it.
        if (item.startsWith(u"all@")) {
            store.addFullDay(base + item.mid(4).toLongLong(), QStringLiteral("F"), QString());
        } else if (item.startsWith(u"random:") || item.startsWith(u"ordered:")) {
            const QStringList parts = item.split(QLatin1Char(':'));
            const int count = parts[1].toInt();
            const int days = parts[2].toInt();
            for (int i = 0; i < count; ++i) {
                // Random starts fall on whole hours from 0 to days * 24 - 1. Ordered ones are
                // spread evenly: 3000 over 30 days stand 864,000 ms apart, a little over 14
                // minutes. Multiplying before dividing keeps the spacing from being rounded down
                // first. Lengths are 0 to 95 hours for every tenth entry and 0 to 3 hours for the
                // rest, so zero-length entries occur too.
                const qint64 start = parts[0] == u"random"
                        ? qint64(random.bounded(days * 24)) * hour
                        : qint64(i) * days * day / count;
                // Mostly short, some across midnight, a few over days.
                const qint64 length = i % 10 == 0 ? qint64(random.bounded(4 * 24)) * hour
                                                  : qint64(random.bounded(4)) * hour;
                // Start is not negative here, so the division gives the day it falls in. The
                // full-day entry is added before the timed one of the same round and takes the
                // lower store index. Of 3000 rounds, 31 add one.
                if (i % 97 == 0)
                    store.addFullDay(base + start / day, QStringLiteral("F"), QString());
                store.addTimed(DateTime::fromLinearMSecs(base * day + start),
                               DateTime::fromLinearMSecs(base * day + start + length),
                               QStringLiteral("T"), QString());
            }
        } else {
            // "23/25" splits into 23 and 25 hours after the base day's midnight, so it runs from
            // 23:00 to 1:00 of the next day; "-1/1" starts at 23:00 the day before. The end is
            // passed on as written, even when it lies before the start, as in "10/9".
            const qsizetype slash = item.indexOf(QLatin1Char('/'));
            const auto at = [&](QStringView hours) {
                return DateTime::fromLinearMSecs(base * day + qint64(hours.toDouble() * hour));
            };
            store.addTimed(at(QStringView(item).left(slash)), at(QStringView(item).mid(slash + 1)),
                           QStringLiteral("T"), QString());
        }
    }
}

// The days a day index is most likely to get wrong: around each entry's first and last day,
// and a sample of the rest (every day when there are few).
std::set<qint64> daysToCheck(const AppointmentStore &store)
{
    // A set, because neighbouring entries name the same days again and each day needs just one
    // comparison.
    std::set<qint64> days;
    // The bounds start crossed over, so the first entry sets both. With an empty store they stay
    // crossed, the loop over the span below runs no round and the result is empty.
    qint64 first = DateTime::LastDay;
    qint64 last = DateTime::FirstDay;
    for (const AppointmentStore::Entry &entry : store.entries()) {
        for (const qint64 edge : { entry.firstDay(), entry.lastDay() }) {
            // One day either side of each edge, since a range that is a day too long or too short
            // shows there and nowhere else.
            for (qint64 d = edge - 1; d <= edge + 1; ++d)
                days.insert(d);
        }
        first = std::min(first, entry.firstDay());
        last = std::max(last, entry.lastDay());
    }
    // Up to 2000 days apart, the whole span is checked with one day of margin at each end. Past
    // that, 500 seeded samples join the edges already collected; the + 1 lets the last day itself
    // be drawn, as bounded() leaves its limit out.
    if (last - first <= 2000) {
        for (qint64 d = first - 1; d <= last + 1; ++d)
            days.insert(d);
    } else {
        QRandomGenerator random(11);
        for (int i = 0; i < 500; ++i)
            days.insert(first + qint64(random.bounded(quint64(last - first + 1))));
    }
    // The margins can step outside the days DateTime has, for example to FirstDay - 1 when an
    // entry starts on the first day. Those are dropped before a store is asked about them.
    std::erase_if(days, [](qint64 d) { return d < DateTime::FirstDay || d > DateTime::LastDay; });
    return days;
}

} // namespace

// Checks the store's entries against something worked out separately: times and day ranges against
// figures written in the rows, changed times against a fresh store, milliseconds against DateTime,
// the day index against a scan of the entries, and extras against a map kept beside the store.
// Each slot builds its own store, so the slots do not depend on the order they run in.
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
    void timesAreDateTimesMilliseconds();
    void dayIndexMatchesAFullScan_data();
    void dayIndexMatchesAFullScan();
    void extrasFollowTheirEntries_data();
    void extrasFollowTheirEntries();
};

// Identifiers rise in the order of adding, and the position of an entry is found from its
// identifier; both must hold across timed and full-day entries, which is why the third of the five
// is a full day.
void tst_AppointmentStore::identifiers()
{
    AppointmentStore store;
    QVERIFY(store.isEmpty());
    QCOMPARE(store.indexOf(1), qsizetype(-1));

    QList<AppointmentStore::Id> ids;
    for (int i = 0; i < 5; ++i) {
        // The fraction is the time of day: .375 of 24 hours is 9:00.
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
    // An identifier just past the last one finds nothing, rather than the nearest entry.
    QCOMPARE(store.indexOf(ids.last() + 1), qsizetype(-1));
    QCOMPARE(store.appointment(store.at(1)).Subject(), QStringLiteral("Meeting 1"));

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

// The expected figures follow from two rules. An end before the start counts as the start, and an
// end is exclusive: 37563.75 to 37564.0 ends at midnight and so stays on day 37563. A zero-length
// appointment at 37564.0 has no earlier moment to belong to, so it lies on day 37564.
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
    // Comparing the doubles would mislead before the epoch. -2.75 is 18:00 of day -2 and -1.25 is
    // 6:00 of day -1, twelve hours later; in the row before, -1.25 to -1.75 runs forward from 6:00
    // to 18:00 although the number falls.
    QTest::newRow("crossing midnight before the epoch")
            << -2.75 << -1.25 << -2 * day + 18 * hour << -day + 6 * hour << qint64(-2)
            << qint64(-1);
    QTest::newRow("crossing into the epoch")
            << -1.75 << 0.25 << -day + 18 * hour << 6 * hour << qint64(-1) << qint64(0);
    // 0.0 is the midnight that opens day 0. As an exclusive end it leaves the last day at -1.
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
    QCOMPARE(entry.startMSecs(), startMSecs);
    QCOMPARE(entry.endMSecs(), endMSecs);
    QCOMPARE(entry.firstDay(), firstDay);
    QCOMPARE(entry.lastDay(), lastDay);
    // Asked at both edges and one day beyond each, so a range that is a day off at either end
    // fails.
    QVERIFY(!AppointmentStore::covers(entry, firstDay - 1));
    QVERIFY(AppointmentStore::covers(entry, firstDay));
    QVERIFY(AppointmentStore::covers(entry, lastDay));
    QVERIFY(!AppointmentStore::covers(entry, lastDay + 1));
    QCOMPARE(store.appointment(entry).start(), DateTime(start));
    QCOMPARE(store.appointment(entry).Subject(), QStringLiteral("Subject"));
    QCOMPARE(store.appointment(entry).Note(), QStringLiteral("Note"));
    QVERIFY(!entry.isFullDay());
}

void tst_AppointmentStore::fullDay()
{
    AppointmentStore store;
    // The negative days show that the end is worked out by adding a day and not by growing the
    // magnitude: day -1 runs from -86,400,000 to 0, and day -2 ends where day -1 begins.
    for (const qint64 dayNumber : { qint64(37563), qint64(-1), qint64(-2) }) {
        const AppointmentStore::Id id
                = store.addFullDay(dayNumber, QStringLiteral("Holiday"), QStringLiteral("Note"));
        const AppointmentStore::Entry &entry = store.at(store.indexOf(id));
        QVERIFY(entry.isFullDay());
        QCOMPARE(store.appointment(entry).start().dayNumber(), dayNumber);
        QCOMPARE(store.appointment(entry).start().msecsOfDay(), qint64(0));
        QCOMPARE(entry.startMSecs(), dayNumber * day);
        // The end is the next midnight, exclusive, which is why the last day is still the day
        // itself.
        QCOMPARE(entry.endMSecs(), (dayNumber + 1) * day);
        QCOMPARE(entry.firstDay(), dayNumber);
        QCOMPARE(entry.lastDay(), dayNumber);
        QVERIFY(AppointmentStore::covers(entry, dayNumber));
        QVERIFY(!AppointmentStore::covers(entry, dayNumber - 1));
        QVERIFY(!AppointmentStore::covers(entry, dayNumber + 1));
    }
}

// In each row just one of the two times is bad, so a check that looked at only the start or only
// the end would let some rows through.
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
    // The DateTime objects are built inside the checked expression, so the row passes whether the
    // failure is thrown while making them or by addTimed() itself. What matters is the type thrown
    // and that the store is left as it was.
    QVERIFY_THROWS_EXCEPTION(
            InvalidArgumentFailure,
            store.addTimed(DateTime(start), DateTime(end), QStringLiteral("Refused"), QString()));
    QCOMPARE(store.size(), qsizetype(1));
    QCOMPARE(store.appointment(store.at(0)).Subject(), QStringLiteral("Kept"));
    // The store goes on as before.
    const AppointmentStore::Id after
            = store.addTimed(DateTime(0.5), DateTime(0.75), QStringLiteral("Next"), QString());
    // Index 1 directly after the kept entry: the refused addition left no slot behind.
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

// Changes one of two entries that start out with the same times, then compares it with an entry
// added with the new times directly. The twin shows whether the change reached the wrong entry.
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
    QCOMPARE(entry.startMSecs(), expected.startMSecs());
    QCOMPARE(entry.endMSecs(), expected.endMSecs());
    QCOMPARE(entry.firstDay(), firstDay);
    QCOMPARE(entry.lastDay(), lastDay);
    QCOMPARE(store.appointment(entry).start(), DateTime(start));
    // The appointment gives back the end as it was passed, even in the row where 37563.25 lies
    // before the start at 37563.5. Only the entry's endMSecs() reads such an end as the start, so
    // the two can differ.
    QCOMPARE(store.appointment(entry).end(), DateTime(end));
    QCOMPARE(entry.id(), first);
    QCOMPARE(store.appointment(entry).Subject(), QStringLiteral("Moved"));
    QCOMPARE(store.appointment(entry).Note(), QStringLiteral("n"));
    // The order of adding and the other entry stay.
    QCOMPARE(store.indexOf(first), qsizetype(0));
    QCOMPARE(store.indexOf(second), qsizetype(1));
    QCOMPARE(store.at(1).startMSecs(), 37563 * day + 9 * hour);
    QCOMPARE(store.at(1).lastDay(), qint64(37563));
}

// There are two ways of refusing: false for an entry that cannot take new times (a full-day one,
// or an identifier that is not held), and an exception for times that are out of range. Neither
// may change anything.
void tst_AppointmentStore::setTimesRefusesWhatItCannotChange()
{
    AppointmentStore store;
    const AppointmentStore::Id timed = store.addTimed(DateTime(37563.375), DateTime(37563.5),
                                                      QStringLiteral("Timed"), QString());
    const AppointmentStore::Id holiday
            = store.addFullDay(37563, QStringLiteral("Holiday"), QString());
    QVERIFY(!store.setTimes(holiday, DateTime(37563.5), DateTime(37563.6)));
    // The identifier the next addition will be given, so not held yet; the last check of this test
    // receives it.
    QVERIFY(!store.setTimes(holiday + 1, DateTime(37563.5), DateTime(37563.6)));
    QVERIFY(!store.setTimes(0, DateTime(37563.5), DateTime(37563.6)));
    QVERIFY(store.at(1).isFullDay());
    QCOMPARE(store.at(1).startMSecs(), 37563 * day);
    // The bad value is tried as the start and then as the end. With the second, the start 37563.4
    // is valid, so a store that wrote the start before looking at the end would be caught by the
    // checks below: the entry must still read 9:00 to 12:00.
    for (const double bad : { std::numeric_limits<double>::quiet_NaN(), 1e308, -109206.5 }) {
        QVERIFY_THROWS_EXCEPTION(InvalidArgumentFailure,
                                 store.setTimes(timed, DateTime(bad), DateTime(37563.6)));
        QVERIFY_THROWS_EXCEPTION(InvalidArgumentFailure,
                                 store.setTimes(timed, DateTime(37563.4), DateTime(bad)));
    }
    const AppointmentStore::Entry &entry = store.at(0);
    QCOMPARE(entry.startMSecs(), 37563 * day + 9 * hour);
    QCOMPARE(entry.endMSecs(), 37563 * day + 12 * hour);
    QCOMPARE(store.appointment(entry).end(), DateTime(37563.5));
    // The identifier counter is not moved by an update.
    QCOMPARE(store.addTimed(DateTime(0.5), DateTime(0.6), QStringLiteral("Next"), QString()),
             holiday + 1);
}

// An entry works its milliseconds out itself, without DateTime's checks: to the same result,
// rounding halves and days before the epoch included.
void tst_AppointmentStore::timesAreDateTimesMilliseconds()
{
    QList<double> values = { 0.0,
                             0.5,
                             -0.25,
                             -1.75,
                             37563.375,
                             double(DateTime::FirstDay),
                             double(DateTime::LastDay) + 0.999 };
    // The same fraction lands differently on each base. On 0.0 and 3.0 it is half a millisecond
    // after midnight. On -3.0 it gives about -2.999999994, which is day -2 half a millisecond
    // short of its closing midnight, where rounding can carry into the next day.
    for (const double base : { 0.0, 3.0, -3.0 }) {
        // Half a millisecond, and a hair either side of it.
        const double half = 0.5 / double(day);
        for (const double fraction : { half, std::nextafter(half, 0.0), std::nextafter(half, 1.0) })
            values << base + fraction << base + 1.0 / 3 + fraction;
    }
    // Seeded, so a failing value comes up again on the next run. generateDouble() stays below 1,
    // which keeps the values under LastDay.
    QRandomGenerator random(5);
    for (int i = 0; i < 2000; ++i)
        values << DateTime::FirstDay
                        + random.generateDouble() * double(DateTime::LastDay - DateTime::FirstDay);
    AppointmentStore store;
    for (const double value : values) {
        // The end is put a quarter of a day nearer zero, so it stays in range at both limits. It
        // also gives both orders: for 0.5 the end 0.25 comes first and both times read 43,200,000
        // ms, while for 0.0 the end 0.25 is later, at 21,600,000 ms.
        const DateTime end(value > 0 ? value - 0.25 : value + 0.25);
        store.addTimed(DateTime(value), end, QString(), QString());
        // Nothing is removed here, so the last position holds the entry just added.
        const AppointmentStore::Entry &entry = store.at(store.size() - 1);
        QCOMPARE(entry.startMSecs(), DateTime(value).toLinearMSecs());
        // An end before the start (as -0.25 to 0.0 is: the first is 6:00 of day 0) is read as
        // the start.
        QCOMPARE(entry.endMSecs(), std::max(DateTime(value).toLinearMSecs(), end.toLinearMSecs()));
    }
}

void tst_AppointmentStore::dayIndexMatchesAFullScan_data()
{
    QTest::addColumn<qint64>("base");
    QTest::addColumn<QString>("fixture");

    const qint64 even = 37564;
    QTest::newRow("within a day") << even << QStringLiteral("9/10 13/14.5 all@0 10/9 0/0");
    // Four ends at the same midnight: the first three stay on the base day, while "24/24" has no
    // length and belongs to the day after.
    QTest::newRow("ending at midnight") << even << QStringLiteral("0/24 12/24 23.5/24 24/24");
    // A night across midnight starts on an even or an odd day.
    QTest::newRow("across midnight, even day") << even << QStringLiteral("23/25 -1/1 47/49 all@1");
    QTest::newRow("across midnight, odd day")
            << even + 1 << QStringLiteral("23/25 -1/1 47/49 all@1");
    // "-30/200" starts at 18:00 two days before the base day and ends at 8:00 eight days after it,
    // so it covers eleven days and overlaps the others.
    QTest::newRow("several days") << even << QStringLiteral("22/74 10/130 -30/200 all@3 72/73");
    // 87600 hours are 3650 days and -8760 hours reach a year back. With a full day at 4000 the
    // span is over 2000 days, so daysToCheck() samples it.
    QTest::newRow("years") << even << QStringLiteral("0/87600 -8760/17520 12/13 all@4000");
    QTest::newRow("first day") << DateTime::FirstDay << QStringLiteral("0/1 0/48 23/25 all@0");
    // 23.9 hours is 23:54, which keeps the ends inside the last day; an end of 24 would be the
    // midnight after it.
    QTest::newRow("last day") << DateTime::LastDay
                              << QStringLiteral("-24/23.9 0/23.5 -50/1 all@0 all@-1");
    QTest::newRow("the whole range")
            << DateTime::FirstDay
            << QStringLiteral("0/%1 5/6")
                       .arg(double(DateTime::LastDay - DateTime::FirstDay) * 24 + 23.9);
    // Many keys: the index's chunks fill, split and take keys at either end.
    QTest::newRow("many, random order") << even << QStringLiteral("random:3000:30 12/900");
    QTest::newRow("many, in order") << even << QStringLiteral("ordered:3000:30 all@2");
    // A busy day's keys share their block: they fill chunks of store indices alone.
    QTest::newRow("one busy day") << even << QStringLiteral("random:3000:1 -2/30 all@0");
    QTest::newRow("busy days, in order") << even << QStringLiteral("ordered:5000:2 12/13");
}

// Takes the index through additions, moves, removals, additions again and clearing, and after each
// step compares it with the scan. The days checked are gathered as it goes, so that days an entry
// has left are asked about as well as those it has joined.
void tst_AppointmentStore::dayIndexMatchesAFullScan()
{
    QFETCH(qint64, base);
    QFETCH(QString, fixture);

    AppointmentStore store;
    add(store, base, fixture);
    for (const qint64 d : daysToCheck(store))
        QCOMPARE(store.indicesOn(d), scan(store, d));

    // Moved elsewhere, entries leave the days they covered and join others.
    QRandomGenerator random(3);
    // Taken before the moves, while the entries still show the days they are about to leave.
    std::set<qint64> before = daysToCheck(store);
    for (qsizetype i = 0; i < store.size(); i += 3) {
        if (store.at(i).isFullDay())
            continue;
        // Shifts the start by -48 to 47 hours. The clamp keeps it at least two hours short of the
        // end of the last day, and the new end is capped at that day's last millisecond, so
        // setTimes() has no reason to refuse. Full-day entries are passed over above because it
        // does refuse those.
        const qint64 start
                = std::clamp(store.at(i).startMSecs() + (qint64(random.bounded(96)) - 48) * hour,
                             DateTime::FirstDay * day, (DateTime::LastDay + 1) * day - 2 * hour);
        const qint64 end = start + qint64(random.bounded(30)) * hour;
        QVERIFY(store.setTimes(
                store.at(i).id(), DateTime::fromLinearMSecs(start),
                DateTime::fromLinearMSecs(std::min(end, (DateTime::LastDay + 1) * day - 1))));
    }
    before.merge(daysToCheck(store));
    for (const qint64 d : before)
        QCOMPARE(store.indicesOn(d), scan(store, d));

    // Removed in a run long enough to empty whole chunks, then the same added again: nothing the
    // index kept of where its last key went may outlive the chunks it named.
    const qsizetype held = store.size();
    // Reads the identifier at i after removing the one at i - 1, so it relies on removed entries
    // keeping their slots. It takes the middle third: in "many, random order" the store holds 3032
    // entries and 1011 of them go.
    for (qsizetype i = held / 3; i < 2 * held / 3; ++i)
        QVERIFY(store.remove(store.at(i).id()));
    for (const qint64 d : before)
        QCOMPARE(store.indicesOn(d), scan(store, d));
    // The fixture brings back the original times, whose days are already in the set, so no new
    // days need gathering.
    add(store, base, fixture);
    for (const qint64 d : before)
        QCOMPARE(store.indicesOn(d), scan(store, d));

    store.clear();
    for (const qint64 d : before)
        QVERIFY(store.indicesOn(d).empty());
    add(store, base, QStringLiteral("9/10"));
    // Store indices begin at 0 again after clearing, unlike identifiers, which go on rising.
    QCOMPARE(store.indicesOn(base), Indices { 0 });
}

void tst_AppointmentStore::extrasFollowTheirEntries_data()
{
    // "+A" adds a timed appointment A, "+A*" a full-day one, each without extras or with those
    // after the colon (location, colour, host identifier); "=A:..." replaces A with a value of
    // those extras (none without a colon), "~A" gives it new times, "-A" removes it, "compact"
    // and "clear" do what they say. "fill:300:col" adds 300 more (extras as for "+"), each named
    // by its number; "thin:2" removes every second of the held ones that are not named by a
    // letter.
    QTest::addColumn<QString>("script");
    QTest::newRow("added") << "+A:loc +B +C:col +D:id +E*:loc,col,id";
    // The first "=B:id" gives B an identifier and the second, without a colon, takes it away; A
    // and C must come through both untouched.
    QTest::newRow("replace of another keeps them") << "+A:loc +B +C:col =B:id =B";
    QTest::newRow("replace gives, changes and drops") << "+A +B:loc =A:col,id =B:col =A";
    QTest::newRow("replace by a full-day value") << "+A:loc =A*:col";
    QTest::newRow("new times keep them") << "+A:loc,id +B ~A ~B";
    QTest::newRow("removed, then compacted") << "+A:loc +B +C:col -A compact +D =C:id";
    QTest::newRow("a neighbour with extras removed") << "+A +B:col +C -B compact ~A =C";
    QTest::newRow("all removed") << "+A:loc +B:col -A -B compact +C";
    QTest::newRow("cleared") << "+A:loc +B:col clear +C +D:id";
    // Compaction moves entries, and their extras, into other blocks.
    QTest::newRow("compacted across blocks") << "+A:loc fill:300 +B:col fill:400:id +C thin:2 "
                                                "compact =C:loc fill:20:col thin:3 -B compact =A";
    // A is added at position 600. Thinning removes 300 of the entries before it, so compacting
    // brings it down to 300 and its extras have to move with it.
    QTest::newRow("extras only in a later block") << "fill:600 +A:col thin:2 compact +B:loc";
}

// Runs a script against the store and, beside it, against a map from identifier to the extras that
// entry should have. At the end the two must agree in both directions. Since the map is keyed by
// identifier, it does not care where compaction puts an entry.
void tst_AppointmentStore::extrasFollowTheirEntries()
{
    QFETCH(QString, script);

    // The defaults mean "none": an empty location, colour 0 and an invalid QVariant.
    struct Extras
    {
        QString location;
        quint32 color = 0;
        QVariant identifier;
    };
    const auto valueOf = [](QStringView item, int hourOfDay) {
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        // Without a colon the position is -1, and left(-1) gives the whole view, so "B" and "B:id"
        // take the same path. A trailing star is cut from the name and makes the value a full-day
        // one.
        const QStringView name = item.left(colon).chopped(item.left(colon).endsWith(u'*') ? 1 : 0);
        const DateTime start = DateTime::fromLinearMSecs(37563 * day + hourOfDay * hour);
        Appointment value(0, start, DateTime::fromLinearMSecs(37563 * day + (hourOfDay + 1) * hour),
                          name.toString(), QString(), item.left(colon).endsWith(u'*'));
        Extras extras;
        const QStringList kinds = colon < 0
                ? QStringList()
                : item.mid(colon + 1).toString().split(QLatin1Char(','));
        if (kinds.contains(u"loc"))
            extras.location = QStringLiteral("Room ") + name;
        // The colour comes from the first character, so that mixed-up extras show: A gives
        // 0xff000041. The opaque alpha keeps it from being 0, which would read as no colour.
        if (kinds.contains(u"col"))
            extras.color = 0xff000000u | quint32(name.front().unicode());
        if (kinds.contains(u"id"))
            extras.identifier = QVariant(name.toString());
        value.setLocation(extras.location);
        value.setColor(extras.color);
        value.setIdentifier(extras.identifier);
        return std::pair(value, extras);
    };

    AppointmentStore store;
    QHash<QString, AppointmentStore::Id> ids;
    QHash<AppointmentStore::Id, Extras> expected;
    int hourOfDay = 0;
    // Whole words such as "fill:" and "compact" are matched first and the one-character signs
    // after them; an item that fits neither ends in the last branch, where the check for "-" fails
    // the test.
    for (const QString &item : script.split(QLatin1Char(' '))) {
        const QString name = item.mid(1, 1);
        hourOfDay = (hourOfDay + 1) % 20;
        if (item.startsWith(u"fill:")) {
            const QStringList parts = item.split(QLatin1Char(':'));
            for (int i = 0; i < parts[1].toInt(); ++i) {
                // Names are numbers so that "thin" can tell these entries by their leading digit.
                // With one entry held, "fill:300:col" begins with "1:col". A number may come up
                // again after thinning; that does no harm, as the map goes by identifier.
                const QString named
                        = QStringLiteral("%1%2")
                                  .arg(expected.size())
                                  .arg(parts.size() > 2 ? QLatin1Char(':') + parts[2] : QString());
                const auto [value, extras] = valueOf(named, i % 20);
                expected[store.add(value)] = extras;
            }
        } else if (item.startsWith(u"thin:")) {
            const int every = item.mid(5).toInt();
            std::vector<AppointmentStore::Id> unnamed;
            // Gathers the identifiers first and removes afterwards, so the entries are not changed
            // while they are being walked. "thin:2" then takes the first, third, fifth and so on.
            for (const auto &entry : store.entries()) {
                if (!entry.isRemoved() && entry.subject().front().isDigit())
                    unnamed.push_back(entry.id());
            }
            for (size_t i = 0; i < unnamed.size(); i += size_t(every)) {
                QVERIFY(store.remove(unnamed[i]));
                expected.remove(unnamed[i]);
            }
        } else if (item == u"compact") {
            store.compact();
        } else if (item == u"clear") {
            store.clear();
            expected.clear();
        } else if (item.startsWith(u'+')) {
            const auto [value, extras] = valueOf(QStringView(item).mid(1), hourOfDay);
            ids[name] = store.add(value);
            expected[ids[name]] = extras;
        } else if (item.startsWith(u'=')) {
            // A replaced entry keeps its identifier, so the expectation is overwritten under the
            // same key. The new value's extras stand alone and are not merged with the old ones.
            const auto [value, extras] = valueOf(QStringView(item).mid(1), hourOfDay);
            QVERIFY(store.replace(ids[name], value));
            expected[ids[name]] = extras;
        } else if (item.startsWith(u'~')) {
            // The hour is at most 19, so the start stays before the end at 21:00. The expected
            // extras are left alone here, because new times must not touch them.
            QVERIFY(store.setTimes(ids[name],
                                   DateTime::fromLinearMSecs(37000 * day + hourOfDay * hour),
                                   DateTime::fromLinearMSecs(37000 * day + 21 * hour)));
        } else {
            QVERIFY(item.startsWith(u'-'));
            QVERIFY(store.remove(ids[name]));
            expected.remove(ids[name]);
        }
    }

    // Every held entry answers with its own extras, and the table holds no others.
    qsizetype withExtras = 0;
    for (const auto &entry : store.entries()) {
        if (entry.isRemoved())
            continue;
        QVERIFY2(expected.contains(entry.id()), qPrintable(entry.subject()));
        const Extras &want = expected[entry.id()];
        // One extra of the three is enough for an entry to count as having them. The entry's flag
        // and the pointer from extras() must both agree with this.
        const bool has = !want.location.isEmpty() || want.color != 0 || want.identifier.isValid();
        withExtras += has ? 1 : 0;
        QCOMPARE(entry.hasExtras(), has);
        QCOMPARE(store.extras(entry) != nullptr, has);
        QCOMPARE(store.location(entry), want.location);
        QCOMPARE(store.color(entry), want.color);
        const Appointment value = store.appointment(entry);
        QCOMPARE(value.id(), entry.id());
        QCOMPARE(value.Subject(), entry.subject());
        QCOMPARE(value.location(), want.location);
        QCOMPARE(value.color(), want.color);
        QCOMPARE(value.identifier(), want.identifier);
        // Taken back in, a value keeps its extras.
        AppointmentStore other;
        QCOMPARE(other.appointment(other.at(other.indexOf(other.add(value)))).location(),
                 want.location);
    }
    // Each held entry was found in the map above, so equal counts also mean that nothing in the
    // map is missing from the store.
    QCOMPARE(store.count(), qsizetype(expected.size()));
    // Extras left behind by a removal, a clearing or a replacement that dropped them would make
    // this count too high.
    QCOMPARE(store.extrasCount(), withExtras);
}

// Runs with a QCoreApplication only, so this test needs no display, unlike tests that use fonts or
// widgets.
QTEST_GUILESS_MAIN(tst_AppointmentStore)
#include "tst_appointmentstore.moc"
