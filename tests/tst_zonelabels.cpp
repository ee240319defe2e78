// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "clockformat.h"
#include "zonelabels.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTest>
#include <QTimeZone>

#include <optional>

using namespace Zentrav;

namespace {

// Checks what an hour row of the main zone reads in another zone, and the heading a zone gets for
// a date. Tables of hand-picked rows around clock changes pin down label, day offset and marks,
// while two sweeps, over a whole year and over far dates, check rules that hold for every row. The
// result's instant ties these together: QDateTime turns it back into wall-clock time, so the
// expected values don't rest on zoneTimeAt alone. Rows are passed as milliseconds since midnight,
// the row number times the constant below. The results depend on the time zone data QTimeZone
// finds on the system.
constexpr qint32 hour = 3'600'000;

// Marks are bits and can be combined, so the names are joined in a fixed order: forward and main
// missing together give "forward,main missing". No mark gives an empty string, the default in the
// rows of zoneTime_data().
QString formatMarks(quint8 marks)
{
    QStringList names;
    if (marks & ZoneTime::ClocksForward)
        names << QStringLiteral("forward");
    if (marks & ZoneTime::ClocksBack)
        names << QStringLiteral("back");
    if (marks & ZoneTime::MainMissing)
        names << QStringLiteral("main missing");
    if (marks & ZoneTime::MainRepeated)
        names << QStringLiteral("main repeated");
    return names.join(QLatin1Char(','));
}

} // namespace

class tst_ZoneLabels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zoneTime_data();
    void zoneTime();
    void yearOfRows_data();
    void yearOfRows();
    void heading_data();
    void heading();
    void farDates_data();
    void farDates();
};

void tst_ZoneLabels::zoneTime_data()
{
    QTest::addColumn<QByteArray>("main");
    QTest::addColumn<QByteArray>("other");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("row"); // the main gutter's hour
    QTest::addColumn<QString>("label"); // on the 24-hour clock of the C locale
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<QString>("marks");

    // Takes the values in the order of the columns above; Qt Test matches them by position and
    // type, so a new column has to be added in both places.
    auto row = [](const char *name, const char *main, const char *other, QDate date, int hourRow,
                  const char *label, int dayOffset, const char *marks = "") {
        QTest::newRow(name) << QByteArray(main) << QByteArray(other) << date << hourRow
                            << QString::fromLatin1(label) << dayOffset
                            << QString::fromLatin1(marks);
    };
    // New York goes forward on 14 March 2027 at 07:00 UTC, two weeks before Berlin.
    const QDate usForward(2027, 3, 14);
    // Berlin's midnight is 23:00 UTC on the 13th, which is 18:00 EST that day, hence the day
    // offset of -1.
    row("Berlin/New York: the day before, in New York", "Europe/Berlin", "America/New_York",
        usForward, 0, "18:00", -1);
    row("Berlin/New York: before New York goes forward", "Europe/Berlin", "America/New_York",
        usForward, 7, "01:00", 0);
    // 08:00 in Berlin is 07:00 UTC, the very moment of the change. The mark belongs on the first
    // row at the new offset, not on the one before.
    row("Berlin/New York: New York's 02:00 is skipped", "Europe/Berlin", "America/New_York",
        usForward, 8, "03:00", 0, "forward");
    row("Berlin/New York: after, at the new offset", "Europe/Berlin", "America/New_York", usForward,
        9, "04:00", 0);
    // The missing 02:00 is read as the moment of the change, 07:00 UTC, so this row and the next
    // both say 08:00.
    row("New York/Berlin: New York's own 02:00 does not exist", "America/New_York", "Europe/Berlin",
        usForward, 2, "08:00", 0, "main missing");
    row("New York/Berlin: 03:00 EDT is the same moment", "America/New_York", "Europe/Berlin",
        usForward, 3, "08:00", 0);
    // 01:00 EST is 06:00 UTC and 07:00 CET.
    row("New York/Berlin: five hours apart until then", "America/New_York", "Europe/Berlin",
        usForward, 1, "07:00", 0);
    // Berlin goes forward on 28 March 2027 at 01:00 UTC: 21:00 of the 27th in New York.
    const QDate euForward(2027, 3, 28);
    // New York is already on daylight time: 01:00 CET is 00:00 UTC, which is 20:00 EDT on the
    // 27th.
    row("Berlin/New York: six hours apart until Berlin goes forward", "Europe/Berlin",
        "America/New_York", euForward, 1, "20:00", -1);
    row("Berlin/New York: Berlin's own 02:00 does not exist", "Europe/Berlin", "America/New_York",
        euForward, 2, "21:00", -1, "main missing");
    // 04:00 CEST is 02:00 UTC, which is 22:00 EDT on the 27th.
    row("Berlin/New York: five hours apart again", "Europe/Berlin", "America/New_York", euForward,
        4, "22:00", -1);
    // The change falls on the evening before in New York: 21:00 EDT on the 27th is 01:00 UTC on
    // the 28th, 03:00 CEST. The mark has to be found although the date asked for is not Berlin's
    // change day.
    row("New York/Berlin: Berlin's 02:00 is skipped", "America/New_York", "Europe/Berlin",
        euForward.addDays(-1), 21, "03:00", 1, "forward");
    row("New York/Berlin: Berlin just before", "America/New_York", "Europe/Berlin",
        euForward.addDays(-1), 20, "01:00", 1);
    // The southern hemisphere goes back in April: 03:00 AEDT is 02:00 AEST, 16:00 UTC.
    row("UTC/Sydney: Sydney's 02:00 daylight time", "UTC", "Australia/Sydney", QDate(2027, 4, 3),
        15, "02:00", 1);
    row("UTC/Sydney: Sydney's 02:00 comes again", "UTC", "Australia/Sydney", QDate(2027, 4, 3), 16,
        "02:00", 1, "back");
    row("UTC/Sydney: forward in October", "UTC", "Australia/Sydney", QDate(2027, 10, 2), 16,
        "03:00", 1, "forward");
    row("UTC/Sydney: ten hours ahead in winter", "UTC", "Australia/Sydney", QDate(2027, 7, 1), 12,
        "22:00", 0);
    // New York goes back on 7 November 2027 at 06:00 UTC.
    row("UTC/New York: 01:00 daylight time", "UTC", "America/New_York", QDate(2027, 11, 7), 5,
        "01:00", 0);
    // Same label as the row above, now 01:00 EST; the mark alone tells the two apart.
    row("UTC/New York: 01:00 comes again", "UTC", "America/New_York", QDate(2027, 11, 7), 6,
        "01:00", 0, "back");
    // Berlin goes back on 31 October 2027 at 01:00 UTC: its 02:00 comes twice.
    row("Berlin/Tokyo: Berlin's 02:00 comes twice, the first shown", "Europe/Berlin", "Asia/Tokyo",
        QDate(2027, 10, 31), 2, "09:00", 0, "main repeated");
    // 03:00 CET is 02:00 UTC, two hours after the first 02:00 (CEST, 00:00 UTC), so Tokyo's label
    // jumps from 09:00 to 11:00 between these rows.
    row("Berlin/Tokyo: then eight hours apart", "Europe/Berlin", "Asia/Tokyo", QDate(2027, 10, 31),
        3, "11:00", 0);
    row("Berlin/Tokyo: seven hours apart before", "Europe/Berlin", "Asia/Tokyo",
        QDate(2027, 10, 31), 1, "08:00", 0);
    // Offsets of half and three quarters of an hour show their minutes.
    row("Berlin/Kolkata: half an hour", "Europe/Berlin", "Asia/Kolkata", QDate(2027, 1, 15), 9,
        "13:30", 0);
    row("Berlin/Kolkata: in Berlin's summer", "Europe/Berlin", "Asia/Kolkata", QDate(2027, 7, 15),
        9, "12:30", 0);
    row("UTC/Kathmandu: three quarters", "UTC", "Asia/Kathmandu", QDate(2027, 6, 1), 0, "05:45", 0);
    // 20:00 plus 5:45 is 25:45, which wraps to 01:45 with a day offset of 1.
    row("UTC/Kathmandu: past its midnight", "UTC", "Asia/Kathmandu", QDate(2027, 6, 1), 20, "01:45",
        1);
    row("Kathmandu/UTC: behind, the day before", "Asia/Kathmandu", "UTC", QDate(2027, 6, 1), 3,
        "21:15", -1);
    // Tokyo has no daylight time: nothing marked on New York's change day.
    row("New York/Tokyo: Tokyo a day ahead", "America/New_York", "Asia/Tokyo", usForward, 12,
        "01:00", 1);
    // Exactly midnight belongs to the day that begins: 09:00 less nine hours is 00:00 with offset
    // 0, not 24:00 of the day before.
    row("Tokyo/UTC: midnight UTC", "Asia/Tokyo", "UTC", usForward, 9, "00:00", 0);
}

void tst_ZoneLabels::zoneTime()
{
    QFETCH(QByteArray, main);
    QFETCH(QByteArray, other);
    QFETCH(QDate, date);
    QFETCH(int, row);
    QFETCH(QString, label);
    QFETCH(int, dayOffset);
    QFETCH(QString, marks);

    const QTimeZone mainZone(main);
    const QTimeZone otherZone(other);
    // An id the system's data doesn't know gives an invalid zone; stopping here tells that apart
    // from a wrong label.
    QVERIFY(mainZone.isValid());
    QVERIFY(otherZone.isValid());
    const ZoneTime time = zoneTimeAt(date, row * hour, mainZone, otherZone);
    QCOMPARE(zoneLabel(time, ClockFormat(QLocale::c(), true)), label);
    QCOMPARE(time.dayOffset, dayOffset);
    QCOMPARE(formatMarks(time.marks), marks);
    // The label is the other zone's own reading of the moment.
    const QDateTime there = QDateTime::fromMSecsSinceEpoch(time.instant, otherZone);
    // Minutes since the other zone's midnight: 05:45 is 345.
    QCOMPARE(there.time().msecsSinceStartOfDay() / 60'000, time.minutes);
    QCOMPARE(date.daysTo(there.date()), dayOffset);
    QCOMPARE(time.offsetFromUtc, there.offsetFromUtc());
}

// The first two counts are changes of the other zone, the last two changes of the main zone.
// Swapping the zones of a row therefore swaps the pairs.
void tst_ZoneLabels::yearOfRows_data()
{
    QTest::addColumn<QByteArray>("main");
    QTest::addColumn<QByteArray>("other");
    QTest::addColumn<int>("forward");
    QTest::addColumn<int>("back");
    QTest::addColumn<int>("mainMissing");
    QTest::addColumn<int>("mainRepeated");

    QTest::newRow("Berlin/New York")
            << QByteArray("Europe/Berlin") << QByteArray("America/New_York") << 1 << 1 << 1 << 1;
    QTest::newRow("New York/Sydney")
            << QByteArray("America/New_York") << QByteArray("Australia/Sydney") << 1 << 1 << 1 << 1;
    QTest::newRow("UTC/Kathmandu")
            << QByteArray("UTC") << QByteArray("Asia/Kathmandu") << 0 << 0 << 0 << 0;
    QTest::newRow("Kolkata/Tokyo")
            << QByteArray("Asia/Kolkata") << QByteArray("Asia/Tokyo") << 0 << 0 << 0 << 0;
}

// Every row of a year: where nothing is marked on it or on the main zone's row above it, the
// other zone's label is an hour after the one above; each change of either zone is marked exactly
// once.
void tst_ZoneLabels::yearOfRows()
{
    QFETCH(QByteArray, main);
    QFETCH(QByteArray, other);
    QFETCH(int, forward);
    QFETCH(int, back);
    QFETCH(int, mainMissing);
    QFETCH(int, mainRepeated);

    const QTimeZone mainZone(main);
    const QTimeZone otherZone(other);
    // One count for each mark, indexed by its bit.
    int counts[4] = {};
    // The other zone's wall-clock time of each row, in minutes from 2027-01-01.
    std::optional<qint64> previousWall;
    quint8 previousMarks = ZoneTime::NoMark;
    for (QDate date(2027, 1, 1); date.year() == 2027; date = date.addDays(1)) {
        for (int row = 0; row < 24; ++row) {
            const ZoneTime time = zoneTimeAt(date, row * hour, mainZone, otherZone);
            // Relies on the order of the bits: ClocksForward, ClocksBack, MainMissing,
            // MainRepeated from the lowest up, as the comparisons at the end read them.
            for (int bit = 0; bit < 4; ++bit)
                counts[bit] += (time.marks >> bit) & 1;
            // Counting days into the minutes keeps the step at 60 across midnight. For
            // UTC/Kathmandu on 1 January, row 18 reads 23:45, or 1425, and row 19 reads 00:45 a
            // day on, or 1440 + 45 = 1485.
            const qint64 wall
                    = (QDate(2027, 1, 1).daysTo(date) + time.dayOffset) * 24 * 60 + time.minutes;
            // A change of the main zone shows in the step after its marked row: 0 minutes after a
            // missing hour, as both rows are the same moment, and 120 after a repeated one. A
            // change of the other zone shows in the step to its own marked row, so the row after
            // that is checked again. The very first row has nothing to compare with.
            if (previousWall && time.marks == ZoneTime::NoMark
                && !(previousMarks & (ZoneTime::MainMissing | ZoneTime::MainRepeated)))
                QVERIFY2(wall - *previousWall == 60,
                         qPrintable(date.toString(Qt::ISODate) + QStringLiteral(" row ")
                                    + QString::number(row)));
            // Kept for marked rows too, or the next row would be measured against one two hours
            // back.
            previousWall = wall;
            previousMarks = time.marks;
        }
    }
    // Counting catches what the step check can't: a mark set where nothing changes, which would
    // merely exempt its rows from that check.
    QCOMPARE(counts[0], forward);
    QCOMPARE(counts[1], back);
    QCOMPARE(counts[2], mainMissing);
    QCOMPARE(counts[3], mainRepeated);
}

void tst_ZoneLabels::heading_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("heading");

    QTest::newRow("New York in winter")
            << QByteArray("America/New_York") << QDate(2027, 1, 15) << QStringLiteral("EST");
    // On a change day both abbreviations appear, the one in force first in front.
    QTest::newRow("New York on its change day")
            << QByteArray("America/New_York") << QDate(2027, 3, 14) << QStringLiteral("EST/EDT");
    QTest::newRow("Berlin in summer")
            << QByteArray("Europe/Berlin") << QDate(2027, 7, 1) << QStringLiteral("CEST");
    // Sydney's change falls on its own 4 April, though in UTC it is still the 3rd: the date is
    // taken in the zone itself.
    QTest::newRow("Sydney going back")
            << QByteArray("Australia/Sydney") << QDate(2027, 4, 4) << QStringLiteral("AEDT/AEST");
    QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo") << QDate(2027, 3, 14)
                           << QStringLiteral("JST");
    // The database writes Nepal's abbreviation as digits: the display name says it better.
    QTest::newRow("Kathmandu") << QByteArray("Asia/Kathmandu") << QDate(2027, 3, 14)
                               << QStringLiteral("GMT+5:45");
}

void tst_ZoneLabels::heading()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(QString, heading);

    QCOMPARE(zoneHeading(date, QTimeZone(zone), QLocale::c()), heading);
}

void tst_ZoneLabels::farDates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::newRow("the first day a calendar shows") << QDate(1601, 1, 1);
    // Rows late on this day can fall into the year 10000 in a zone further east, so the day offset
    // must work there too.
    QTest::newRow("the last") << QDate(9999, 12, 31);
    // Instants are negative before the epoch: Berlin's midnight here is 23:00 UTC on the 30th,
    // -90,000,000 ms. New York's rows from 19:00 on are at or past zero, so one day covers both
    // signs.
    QTest::newRow("before 1970") << QDate(1969, 12, 31);
}

// Far from today the zones keep their local mean times and last rules; every row is still the
// other zone's own reading of its moment, whose main-zone reading is the row.
void tst_ZoneLabels::farDates()
{
    QFETCH(QDate, date);
    for (const char *main : { "Europe/Berlin", "America/New_York", "Asia/Kathmandu" }) {
        for (const char *other : { "Australia/Sydney", "Asia/Kolkata", "UTC" }) {
            const QTimeZone mainZone { QByteArray(main) };
            const QTimeZone otherZone { QByteArray(other) };
            for (int row = 0; row < 24; ++row) {
                const ZoneTime time = zoneTimeAt(date, row * hour, mainZone, otherZone);
                const QDateTime there = QDateTime::fromMSecsSinceEpoch(time.instant, otherZone);
                const QDateTime here = QDateTime::fromMSecsSinceEpoch(time.instant, mainZone);
                // Names the failing case, as in "Europe/Berlin/UTC 5", since these loops are not
                // data rows of their own.
                const QString where = QString::fromLatin1(main) + QLatin1Char('/')
                        + QString::fromLatin1(other) + QLatin1Char(' ') + QString::number(row);
                // Local mean times have odd seconds in their offsets, so the moment need not fall
                // on a full minute in the other zone; the division drops the seconds.
                QVERIFY2(there.time().msecsSinceStartOfDay() / 60'000 == time.minutes,
                         qPrintable(where));
                QVERIFY2(date.daysTo(there.date()) == time.dayOffset, qPrintable(where));
                // A marked row is left out, as a missing hour has no reading in the main zone that
                // equals the row.
                if (time.marks == ZoneTime::NoMark)
                    QVERIFY2(here.date() == date && here.time() == QTime(row, 0),
                             qPrintable(where));
            }
        }
    }
}

// Labels and headings are plain text, so a core application without a display is enough.
QTEST_GUILESS_MAIN(tst_ZoneLabels)

#include "tst_zonelabels.moc"
