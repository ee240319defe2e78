// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// The iCalendar reader on the files of tests/data/ical. Each day's occurrences are written as
// "09:00-10:00 Subject" in local time ("03-28 12:00" for a time on another day, "all day
// Subject" for a full-day one), so that a day of 23 or 25 hours shows in the expected text. The
// test runs twice, in Europe/Berlin and in America/New_York; each row names the zone it holds
// for.
#include <Zentrav/icalendarmodel.h>

#include <QFile>
#include <QMap>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <libical/ical.h>

using namespace Zentrav;

namespace {

// The data directory is a string literal that the build must define, joined to "/" at compile
// time. The path returned is also the name under which the model keeps a source loaded from that
// file, so the tests pass the same value to sources(), eventCount(), removeSource() and
// problems().
QString dataFile(const char *name)
{
    return QStringLiteral(ZENTRAV_ICAL_DATA "/") + QLatin1String(name);
}

// Only a time off the given day gets its month and day in front: the Relay of 28 March reads
// "12:00-03-29 12:00" on that day and "03-28 12:00-12:00" on the next. Seconds and the year are
// left out, so times that differ only in those look alike in the tables.
QString timeOn(const QDateTime &time, QDate day)
{
    const QString hm = time.time().toString(QStringLiteral("HH:mm"));
    return time.date() == day ? hm : time.date().toString(QStringLiteral("MM-dd ")) + hm;
}

// The shown rows of model, in its order.
QStringList describe(const ICalendarModel &model, QDate day)
{
    // The rows are not sorted here, so comparing the result with a table row also checks the order
    // the model gives.
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        const QString subject = index.data(SubjectRole).toString();
        // A full-day row says nothing of its times, so a span reads the same on each of its days.
        // Which day a row belongs to is checked by rangeOfSeveralDays() instead.
        if (index.data(FullDayRole).toBool()) {
            rows.append(QStringLiteral("all day ") + subject);
            continue;
        }
        rows.append(timeOn(index.data(StartRole).toDateTime(), day) + QLatin1Char('-')
                    + timeOn(index.data(EndRole).toDateTime(), day) + QLatin1Char(' ') + subject);
    }
    return rows;
}

// Taking an initializer_list lets the tables write their rows as plain braces. The texts are
// copied into the list, so the braces need to live only until the call returns.
QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

// Start and subject run together without a separator because the text is never compared with a
// literal: nothingHalfLoaded() only holds one result of this function against a later one.
QStringList rowsOf(const ICalendarModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        rows.append(index.data(StartRole).toDateTime().toString(Qt::ISODate)
                    + index.data(SubjectRole).toString());
    }
    return rows;
}

} // namespace

// Qt Test runs the private slots by itself: initTestCase() first, and before a test the slot of
// the same name ending in _data, which fills its table. A new test needs only a new slot here.
// Each test builds its own models, so none depends on what another left behind.
class tst_ICalendarModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void occurrences_data();
    void occurrences();
    void roles_data();
    void roles();
    void rangeOfSeveralDays();
    void walkMatchesFreshLoads_data();
    void walkMatchesFreshLoads();
    void rulesMatchAWalkFromTheStart_data();
    void rulesMatchAWalkFromTheStart();
    void severalFiles();
    void unreadable_data();
    void unreadable();
    void skippedEvents_data();
    void skippedEvents();
    void cancelled();
    void limits();
    void zonesOfAReplacedFile();
    void nothingHalfLoaded();
};

void tst_ICalendarModel::initTestCase()
{
    // The rows of the table are for these two zones only: another would test nothing.
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    // A failure in initTestCase() makes Qt Test skip the tests that follow. The zone is taken from
    // the system and not set by the test, so whoever starts it has to choose the zone first.
    QVERIFY2(zone == "Europe/Berlin" || zone == "America/New_York", zone.constData());
}

void tst_ICalendarModel::occurrences_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("expected");

    const QByteArray zone = QTimeZone::systemTimeZoneId();
    // Rows for the other zone are not added at all, so a run lists only what it can check. The
    // comparison is between a QByteArray and a C string and so looks at the characters, not at the
    // pointers. The lambda keeps a reference to zone and must not outlive this function.
    auto row = [&zone](const char *rowZone, const char *tag, const char *file, QDate day,
                       std::initializer_list<const char *> expected) {
        if (zone == rowZone)
            QTest::newRow(tag) << dataFile(file) << day << strings(expected);
    };
    const char *berlin = "Europe/Berlin";
    const char *newYork = "America/New_York";

    // Recurrences: floating times, the same in any zone.
    for (const char *z : { berlin, newYork }) {
        // The loop makes each row twice, once per zone, and row() drops the one that does not fit.
        // That is why the tags stay unique although both passes use the same ones.
        row(z, "first instance", "recurrence.ics", QDate(2026, 3, 2),
            { "08:00-08:15 Daily forever", "12:00-13:00 Three times",
              "14:00-15:00 Weekly review" });
        // 5 March 2026 is a Thursday, as are the 12th and the 26th, on which the weekly review is
        // expected below. Here it must be missing, while the other events of the day stay.
        row(z, "EXDATE leaves out an instance", "recurrence.ics", QDate(2026, 3, 5),
            { "08:00-08:15 Daily forever", "22:00-03-06 02:00 Night shift" });
        row(z, "DURATION across midnight", "recurrence.ics", QDate(2026, 3, 6),
            { "03-05 22:00-02:00 Night shift", "08:00-08:15 Daily forever" });
        row(z, "RDATE adds an instance", "recurrence.ics", QDate(2026, 3, 7),
            { "08:00-08:15 Daily forever", "10:00-11:00 Weekly review" });
        // The moved instance needs two rows: it must be gone from 9 March and be there on 10
        // March. Checking only the new day would miss a model that shows it on both.
        row(z, "RECURRENCE-ID moves an instance away", "recurrence.ics", QDate(2026, 3, 9),
            { "08:00-08:15 Daily forever" });
        row(z, "RECURRENCE-ID moves it here", "recurrence.ics", QDate(2026, 3, 10),
            { "08:00-08:15 Daily forever", "16:00-17:00 Weekly review (moved)" });
        row(z, "override keeps the length", "recurrence.ics", QDate(2026, 3, 12),
            { "08:00-08:15 Daily forever", "14:30-15:30 Weekly review with guests" });
        // The same day and result as the EXDATE row, for another reason: "Three times" fills 2, 3
        // and 4 March, so on the 5th its COUNT is spent.
        row(z, "COUNT ends the rule", "recurrence.ics", QDate(2026, 3, 5),
            { "08:00-08:15 Daily forever", "22:00-03-06 02:00 Night shift" });
        row(z, "last day of COUNT", "recurrence.ics", QDate(2026, 3, 4),
            { "08:00-08:15 Daily forever", "12:00-13:00 Three times" });
        row(z, "UNTIL includes its day", "recurrence.ics", QDate(2026, 3, 26),
            { "08:00-08:15 Daily forever", "14:00-15:00 Weekly review" });
        row(z, "after UNTIL", "recurrence.ics", QDate(2026, 3, 30),
            { "08:00-08:15 Daily forever" });
        row(z, "BYDAY=-1FR", "recurrence.ics", QDate(2026, 3, 27),
            { "08:00-08:15 Daily forever", "17:00-18:00 Last Friday drinks" });
        row(z, "forever, years on", "recurrence.ics", QDate(2031, 7, 14),
            { "08:00-08:15 Daily forever" });
        row(z, "before DTSTART", "recurrence.ics", QDate(2019, 12, 31), {});

        row(z, "first day of a span", "allday.ics", QDate(2026, 3, 10), { "all day Conference" });
        row(z, "span and single day", "allday.ics", QDate(2026, 3, 11),
            { "all day Conference", "all day Holiday" });
        // A full-day DTEND is exclusive: the conference is shown on the 10th, 11th and 12th and no
        // longer on the 13th.
        row(z, "span ends before DTEND", "allday.ics", QDate(2026, 3, 13), {});
        row(z, "yearly", "allday.ics", QDate(2026, 3, 12),
            { "all day Conference", "all day Birthday" });
        row(z, "span by DURATION", "allday.ics", QDate(2026, 3, 20), { "all day Sprint" });
        row(z, "after the DURATION", "allday.ics", QDate(2026, 3, 21), {});
        // An EXDATE names the start of an instance, and it has to take the later days of that span
        // away as well. The two-day workshop seen on 17 March must therefore not appear here,
        // though the conference does.
        row(z, "EXDATE of a span's start", "allday.ics", QDate(2026, 3, 10),
            { "all day Conference" });
        row(z, "second day of a recurring span", "allday.ics", QDate(2026, 3, 17),
            { "all day Sprint", "all day Two-day workshop" });

        row(z, "RFC 5545 3.6.1 yearly anniversary", "rfc5545-vevent.ics", QDate(2026, 11, 2),
            { "all day Our Blissful Anniversary" });
        row(z, "RFC 5545 3.6.1 span's last day", "rfc5545-vevent.ics", QDate(2007, 7, 8),
            { "all day Festival International de Jazz de Montreal" });
        row(z, "RFC 5545 3.6.1 DTEND is exclusive", "rfc5545-vevent.ics", QDate(2007, 7, 9), {});

        // Valid files that libical alone would refuse, and readings other readers have.
        row(z, "after a byte-order mark", "bom.ics", QDate(2026, 3, 5),
            { "09:00-10:00 After a byte-order mark" });
        // An event without length still gets a row on its day, with its end equal to its start. A
        // test for overlap that asks for an end after the start would lose both of these.
        row(z, "DTEND equal to DTSTART", "moments.ics", QDate(2026, 3, 5),
            { "09:00-09:00 A moment", "10:00-10:00 A time without an end" });
        row(z, "a date without an end is one day", "moments.ics", QDate(2026, 3, 6),
            { "all day A date without an end" });
        row(z, "a date ending on itself is one day", "moments.ics", QDate(2026, 3, 7),
            { "all day A date ending on itself" });
        // The three rows on this event bracket its length: present on the 9th and the 10th, absent
        // on the 11th, so a DURATION of two days is neither one day short nor one day long.
        row(z, "DURATION of a full-day event, first day", "moments.ics", QDate(2026, 3, 9),
            { "all day Two days by DURATION" });
        row(z, "DURATION of a full-day event, last day", "moments.ics", QDate(2026, 3, 10),
            { "all day Two days by DURATION" });
        row(z, "DURATION of a full-day event, after it", "moments.ics", QDate(2026, 3, 11), {});
        row(z, "a bare date is a date", "moments.ics", QDate(2026, 3, 12),
            { "all day A bare date" });
        row(z, "an empty RRULE is none", "moments.ics", QDate(2026, 3, 13),
            { "14:00-15:00 An empty rule" });
        row(z, "an empty RRULE gives no more", "moments.ics", QDate(2026, 3, 14), {});
    }

    // Real exports: empty texts everywhere, weekly series over years, in Berlin time.
    row(berlin, "lower-case names, a TAB fold", "lowercase-tab.ics", QDate(2026, 3, 12),
        { "09:00-10:00 Lower-case names and a line folded with a tab" });
    row(berlin, "weekly on Thursday, begun 2017, in 2019", "empty-text.ics", QDate(2019, 10, 31),
        { "10:00-11:00 Thursday planning", "16:00-16:30 Tuesday and Thursday for 300" });
    row(berlin, "weekly on Thursday, begun 2017, in 2024", "empty-text.ics", QDate(2024, 2, 29),
        { "10:00-11:00 Thursday planning" });
    // The two rows are a week apart, both on a Monday. Only an interval counted from the right
    // week shows the event on 11 March and leaves 18 March empty.
    row(berlin, "every other week, on the week on", "empty-text.ics", QDate(2024, 3, 11),
        { "08:30-09:00 Every other week on Monday and Wednesday" });
    row(berlin, "every other week, on the week off", "empty-text.ics", QDate(2024, 3, 18), {});
    // 300 instances, two a week, counted from a DTSTART on Monday 7 January 2019 that is none of
    // the rule's days: the last on Thursday 18 November 2021.
    row(berlin, "COUNT counts from DTSTART, last", "empty-text.ics", QDate(2021, 11, 18),
        { "10:00-11:00 Thursday planning", "16:00-16:30 Tuesday and Thursday for 300" });
    // 23 November 2021 is the Tuesday right after the last instance, so a count that is one too
    // long shows up here. The Thursday series does not fall on it, which leaves the day empty.
    row(berlin, "COUNT counts from DTSTART, spent", "empty-text.ics", QDate(2021, 11, 23), {});
    // Both rows lie in winter, when Berlin is at +01:00 and Tokyo at +09:00, so 01:00 here is
    // 09:00 in Tokyo.
    row(berlin, "a zone the file does not define, first day", "zone-by-name.ics", QDate(2018, 1, 4),
        { "01:00-02:00 Tokyo weekly, a zone known by name" });
    row(berlin, "a zone the file does not define, years on", "zone-by-name.ics",
        QDate(2025, 12, 26), { "01:00-02:00 Tokyo weekly, a zone known by name" });

    // Changes of offset, RFC 5545 3.3.5.
    row(berlin, "a time in the gap takes the offset before it", "daylight.ics", QDate(2026, 3, 29),
        { "03:30-04:00 In the gap", "03:30-03:45 Nightly at half past two" });
    row(berlin, "a daily time keeps its hour after the gap", "daylight.ics", QDate(2026, 3, 30),
        { "02:30-02:45 Nightly at half past two" });
    // The end looks earlier than the start because the hour from 02:00 to 03:00 comes twice. The
    // first 02:30 is 00:30 UTC, and the 02:00 after it is the second one, 01:00 UTC, so the event
    // lasts half an hour.
    row(berlin, "a time in the repeated hour is its first", "daylight.ics", QDate(2026, 10, 25),
        { "02:30-02:00 In the repeated hour" });
    // The same reading with New York's offsets: 02:15 at -05:00 is 07:15 UTC, and that is 03:15 at
    // -04:00. A week later 02:15 exists again and the event returns to it.
    row(newYork, "New York's gap", "daylight.ics", QDate(2026, 3, 8),
        { "03:15-04:15 New York in the gap" });
    row(newYork, "New York's gap, a week on", "daylight.ics", QDate(2026, 3, 15),
        { "02:15-03:15 New York in the gap" });

    // Overrides with a length of their own.
    row(berlin, "an override with its own DTEND", "overrides.ics", QDate(2026, 3, 10),
        { "13:00-15:30 Series, moved and longer" });
    row(berlin, "an override with its own DURATION", "overrides.ics", QDate(2026, 3, 16),
        { "10:00-10:20 Series, shorter" });
    // An override that gives neither an end nor a duration takes over the length of its series,
    // here one hour, from its own new start.
    row(berlin, "an override with no length keeps the series'", "overrides.ics", QDate(2026, 3, 23),
        { "12:00-13:00 Series, later with the series' length" });

    // Some of RFC 5545's own lists of instances (its section 3.8.5.3), in New York time, with
    // the file's other rules that fall on the same days.
    row(newYork, "RFC 5545 first Friday", "rfc5545-rrule.ics", QDate(1998, 6, 5),
        { "09:00-09:30 Every other day", "09:00-09:30 First Friday for 10" });
    // The first Fridays from September 1997 to June 1998 are the ten that COUNT allows. 3 July
    // would be the eleventh.
    row(newYork, "RFC 5545 first Friday, COUNT spent", "rfc5545-rrule.ics", QDate(1998, 7, 3),
        { "09:00-09:30 Every other day" });
    row(newYork, "RFC 5545 Friday the 13th", "rfc5545-rrule.ics", QDate(1998, 11, 13),
        { "09:00-09:30 Every other week on Monday, Wednesday and Friday",
          "09:00-09:30 Friday the 13th" });
    row(newYork, "RFC 5545 second-to-last weekday", "rfc5545-rrule.ics", QDate(1997, 10, 30),
        { "09:00-09:30 Daily until 24 December", "09:00-09:30 Every other day",
          "09:00-09:30 Second-to-last weekday" });
    // The Friday-the-13th rule's DTSTART is an EXDATE. UNTIL=19970902T170000Z is 13:00 in New
    // York, so the hourly rule stops at 12:00.
    row(newYork, "RFC 5545 DTSTART day", "rfc5545-rrule.ics", QDate(1997, 9, 2),
        { "09:00-09:30 Daily for 10", "09:00-09:30 Daily until 24 December",
          "09:00-09:30 Every other day", "09:00-09:30 Every 10 days, 5 times",
          "09:00-09:30 Every 3 hours", "09:00-09:30 Every 15 minutes, 6 times",
          "09:15-09:45 Every 15 minutes, 6 times", "09:30-10:00 Every 15 minutes, 6 times",
          "09:45-10:15 Every 15 minutes, 6 times", "10:00-10:30 Every 15 minutes, 6 times",
          "10:15-10:45 Every 15 minutes, 6 times", "12:00-12:30 Every 3 hours" });
    row(newYork, "RFC 5545 US election day", "rfc5545-rrule.ics", QDate(2004, 11, 2),
        { "09:00-09:30 Every other day", "09:00-09:30 US election day" });

    // Time zones in Berlin: 29 March 2026 has 23 hours, 25 October 25.
    row(berlin, "own VTIMEZONE, daily", "berlin.ics", QDate(2026, 3, 28),
        { "01:30-03:30 Night batch", "09:00-09:15 Berlin stand-up", "12:00-03-29 12:00 Relay" });
    // The batch keeps its two elapsed hours: from 01:30 at +01:00 they end at 04:30 at +02:00,
    // where the day before they ended at 03:30. The relay, one day long by name, keeps its clock
    // time instead and ends at 12:00 after only 23 hours.
    row(berlin, "23 hours: exact length from DTEND, nominal from P1D", "berlin.ics",
        QDate(2026, 3, 29),
        { "03-28 12:00-12:00 Relay", "01:30-04:30 Night batch", "09:00-09:15 Berlin stand-up" });
    // Here the two hours of the batch cross the repeated hour, so from 01:30 they end at 02:30.
    // The long night from 01:00 to 04:00 lasts four hours, not three.
    row(berlin, "25 hours", "berlin.ics", QDate(2026, 10, 25),
        { "01:00-04:00 Long night", "01:30-02:30 Night batch", "09:00-09:15 Berlin stand-up" });
    row(berlin, "New York before its change", "newyork.ics", QDate(2026, 3, 7),
        { "16:00-17:00 New York call" });
    // The call is at 10:00 in New York. On 7 March that is 15:00 UTC and 16:00 in Berlin. From 8
    // March New York is an hour ahead of its winter time and Berlin is not yet, so it falls at
    // 15:00 until Berlin changes too on the 29th.
    row(berlin, "New York on its change", "newyork.ics", QDate(2026, 3, 8),
        { "15:00-16:00 New York call", "17:00-18:00 Lunch in Manhattan" });
    row(berlin, "New York on Berlin's change", "newyork.ics", QDate(2026, 3, 29),
        { "16:00-17:00 New York call" });
    // Midnight in New York is still at -04:00, 04:00 UTC, and 03:00 is already at -05:00, 08:00
    // UTC. In Berlin that makes four hours, from 05:00 to 09:00.
    row(berlin, "New York on its 25-hour day", "newyork.ics", QDate(2026, 11, 1),
        { "05:00-09:00 Overnight shift", "16:00-17:00 New York call" });
    row(berlin, "RFC 5545 3.6.1 UTC times", "rfc5545-vevent.ics", QDate(1997, 9, 3),
        { "18:30-21:00 Annual Employee Review" });
    row(berlin, "RFC 5545 3.6.1 across midnight", "rfc5545-vevent.ics", QDate(1997, 4, 2),
        { "04-01 18:30-03:00 Laurel is in sensitivity awareness class." });
    row(berlin, "RFC 5545 4 three days", "rfc5545-objects.ics", QDate(1996, 9, 20),
        { "09-18 16:30-09-21 00:00 Networld+Interop Conference" });
    // The conference ends on the 21st at 00:00 sharp. The end is exclusive for times as well as
    // for dates, so the event touches the 21st without being shown on it.
    row(berlin, "RFC 5545 4 ends at midnight", "rfc5545-objects.ics", QDate(1996, 9, 21), {});
    // The example's VTIMEZONE knows no change before October 1998: -04:00 then, by its rules.
    row(berlin, "RFC 5545 4 the file's own zone rules", "rfc5545-objects.ics", QDate(1998, 3, 12),
        { "13:30-14:30 XYZ Project Review" });
    row(berlin, "RFC 5545 4 to-do, journal and free/busy are not events", "rfc5545-objects.ics",
        QDate(1998, 4, 15), {});

    // The same files in New York: 8 March 2026 has 23 hours, 1 November 25.
    row(newYork, "Berlin before its change", "berlin.ics", QDate(2026, 3, 28),
        { "04:00-04:15 Berlin stand-up", "07:00-03-29 06:00 Relay", "20:30-22:30 Night batch" });
    row(newYork, "Berlin on its change", "berlin.ics", QDate(2026, 3, 29),
        { "03-28 07:00-06:00 Relay", "03:00-03:15 Berlin stand-up", "19:30-21:30 Night batch" });
    row(newYork, "23 hours", "newyork.ics", QDate(2026, 3, 8),
        { "10:00-11:00 New York call", "12:00-13:00 Lunch in Manhattan" });
    row(newYork, "25 hours", "newyork.ics", QDate(2026, 11, 1),
        { "00:00-03:00 Overnight shift", "10:00-11:00 New York call" });
    // The review is at 12:30 UTC by the file's own zone, and New York itself is at -05:00 in March
    // 1998, so even there it does not show the 08:30 written in the file.
    row(newYork, "RFC 5545 4 the file's own zone rules", "rfc5545-objects.ics", QDate(1998, 3, 12),
        { "07:30-08:30 XYZ Project Review" });
}

void tst_ICalendarModel::occurrences()
{
    QFETCH(QString, file);
    QFETCH(QDate, day);
    QFETCH(QStringList, expected);

    ICalendarModel model;
    QVERIFY2(model.loadFile(file), qPrintable(model.errorString()));
    // Both ends of the range are included, so the same date twice means one day.
    model.setDateRange(day, day);
    QCOMPARE(describe(model, day), expected);
}

void tst_ICalendarModel::roles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("identifier");

    // This must stay the colour that roles() passes to loadFile(). It is expected where neither
    // the event nor its calendar names a colour, since the event's own comes first, then the
    // calendar's, then this one.
    const QColor given(0x33, 0x66, 0x99);
    QTest::newRow("texts, the colour given to the file")
            << dataFile("recurrence.ics") << QDate(2026, 3, 2) << QString::fromUtf8("Weekly review")
            << QString::fromUtf8("Bring the numbers") << QString::fromUtf8("Room 4") << given
            << QString::fromUtf8("review@zentrav.test/20260302T140000");
    QTest::newRow("the event's own COLOR")
            << dataFile("recurrence.ics") << QDate(2026, 3, 2) << QString::fromUtf8("Daily forever")
            << QString() << QString() << QColor(0x00, 0x80, 0x80)
            << QString::fromUtf8("forever@zentrav.test/20260302T080000");
    // An instance of a full-day series is named by the UID, a slash and its date, without a time.
    // A date has no zone, so this text is the same wherever the test runs.
    QTest::newRow("the calendar's COLOR over the given one")
            << dataFile("allday.ics") << QDate(2026, 3, 12) << QString::fromUtf8("Birthday")
            << QString() << QString() << QColor(0xff, 0xd7, 0x00)
            << QString::fromUtf8("birthday@zentrav.test/20260312");
    QTest::newRow("the event's COLOR over the calendar's")
            << dataFile("allday.ics") << QDate(2026, 3, 11) << QString::fromUtf8("Holiday")
            << QString() << QString() << QColor(0xdc, 0x14, 0x3c)
            << QString::fromUtf8("holiday@zentrav.test");
    // A later day of a full-day span is told apart by "#" and the day shown. The conference does
    // not recur, so there is no slash part before it, just as the single-day holiday has its bare
    // UID.
    QTest::newRow("a span's day") << dataFile("allday.ics") << QDate(2026, 3, 11)
                                  << QString::fromUtf8("Conference") << QString() << QString()
                                  << QColor(0xff, 0xd7, 0x00)
                                  << QString::fromUtf8("conference@zentrav.test#20260311");
    // The identifier keeps the start that the rule gave, 9 March at 14:00, though the row is shown
    // on the 10th at 16:00. That ties the override to its place in the series however far it is
    // moved.
    QTest::newRow("an override") << dataFile("recurrence.ics") << QDate(2026, 3, 10)
                                 << QString::fromUtf8("Weekly review (moved)") << QString()
                                 << QString() << given
                                 << QString::fromUtf8("review@zentrav.test/20260309T140000");
    // 19 September is a middle day of an event with times, from the 18th to midnight before the
    // 21st. Unlike a full-day span it gets no day added to its identifier.
    QTest::newRow("escaped text unfolded")
            << dataFile("rfc5545-objects.ics") << QDate(1996, 9, 19)
            << QString::fromUtf8("Networld+Interop Conference")
            << QString::fromUtf8(
                       "Networld+Interop Conference and Exhibit\nAtlanta World Congress Center\n"
                       "Atlanta, Georgia")
            << QString() << given << QString::fromUtf8("uid1@example.com");
}

void tst_ICalendarModel::roles()
{
    QFETCH(QString, file);
    QFETCH(QDate, day);
    QFETCH(QString, subject);

    ICalendarModel model;
    QVERIFY(model.loadFile(file, QColor(0x33, 0x66, 0x99)));
    model.setDateRange(day, day);
    const QModelIndexList found
            = model.match(model.index(0), SubjectRole, subject, 1, Qt::MatchExactly);
    // This must come before first(), which may not be called on an empty list.
    QCOMPARE(found.size(), 1);
    const QModelIndex index = found.first();
    QCOMPARE(index.data(Qt::DisplayRole).toString(), subject);
    // QTEST compares with the table column named by its second argument, which is why these
    // columns are not fetched above.
    QTEST(index.data(NoteRole).toString(), "note");
    QTEST(index.data(LocationRole).toString(), "location");
    QTEST(index.data(ColorRole).value<QColor>(), "color");
    // An instance is named by its start in UTC, the same wherever it is read; the table gives
    // it in local time.
    QFETCH(QString, identifier);
    const QString shown = index.data(IdentifierRole).toString();
    QCOMPARE(shown.section(QLatin1Char('/'), 0, 0), identifier.section(QLatin1Char('/'), 0, 0));
    // This is empty for an identifier without a slash. Looking for the "T" only in this part
    // matters, because the UID in front may hold one too. Plain UIDs, dates and "#" days all go to
    // the else branch and are compared whole.
    const QString expectedInstance = identifier.section(QLatin1Char('/'), 1);
    if (expectedInstance.contains(QLatin1Char('T'))) {
        const QString format = QStringLiteral("yyyyMMdd'T'HHmmss");
        const QString instance = shown.section(QLatin1Char('/'), 1);
        QVERIFY2(instance.endsWith(QLatin1Char('Z')), qPrintable(instance));
        // The text is first read as local time, and setTimeZone() then keeps its digits and calls
        // them UTC. For 2 March at 14:00 the model gives 130000Z in Berlin and 190000Z in New
        // York, and both come back as 14:00 local time. The "Z" is cut off because the format does
        // not have it.
        QDateTime utc = QDateTime::fromString(instance.chopped(1), format);
        utc.setTimeZone(QTimeZone::utc());
        QCOMPARE(utc.toLocalTime(), QDateTime::fromString(expectedInstance, format));
    } else {
        QCOMPARE(shown, identifier);
    }
}

void tst_ICalendarModel::rangeOfSeveralDays()
{
    ICalendarModel model;
    QVERIFY(model.loadFile(dataFile("allday.ics")));
    // The spies are made after the load, so the signals of loading are not counted with those of
    // the range.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy ranges(&model, &ICalendarModel::dateRangeChanged);
    model.setDateRange(QDate(2026, 3, 9), QDate(2026, 3, 13));
    QCOMPARE(resets.count(), 1);
    QCOMPARE(ranges.count(), 1);
    QCOMPARE(model.firstDate(), QDate(2026, 3, 9));
    QCOMPARE(model.lastDate(), QDate(2026, 3, 13));
    QStringList days;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        QVERIFY(index.data(FullDayRole).toBool());
        // A span gives one row for each of its days, and the start of that row lies on the day it
        // stands for. Thus the conference appears as "10", "11" and "12", although it is a single
        // event.
        days.append(index.data(StartRole).toDate().toString(QStringLiteral("dd ")) // sorted
                    + index.data(SubjectRole).toString());
    }
    QCOMPARE(days,
             strings({ "10 Conference", "11 Conference", "11 Holiday", "12 Conference",
                       "12 Birthday" }));
    // The same range again is no change.
    model.setDateRange(QDate(2026, 3, 9), QDate(2026, 3, 13));
    QCOMPARE(resets.count(), 1);

    // A week of a rule that never ends holds the week's instances and no more.
    QVERIFY(model.loadFile(dataFile("recurrence.ics")));
    // The second file is loaded while the range still lies in March, so the model has to work out
    // its rows anew for 2040. From 1 to 7 January, both included, a daily rule has seven
    // instances. The -1 asks match() for all hits, not just the first.
    model.setDateRange(QDate(2040, 1, 1), QDate(2040, 1, 7));
    QCOMPARE(model.match(model.index(0), SubjectRole, QStringLiteral("Daily forever"), -1,
                         Qt::MatchExactly)
                     .size(),
             7);
}

void tst_ICalendarModel::walkMatchesFreshLoads_data()
{
    QTest::addColumn<QString>("file");
    for (const char *file : { "recurrence.ics", "allday.ics", "berlin.ics", "newyork.ics" })
        QTest::newRow(file) << dataFile(file);
}

// One model shown day after day, back again and far away, against a model made for each day:
// what the model keeps from one range to the next changes nothing.
void tst_ICalendarModel::walkMatchesFreshLoads()
{
    QFETCH(QString, file);
    ICalendarModel walked;
    QVERIFY(walked.loadFile(file));
    std::vector<QDate> days;
    // The walk forward crosses the changes of both zones, 8 March in New York and 29 March in
    // Berlin. The way back goes in steps of three days, and the last list jumps years ahead and to
    // a day before the events begin, so the ranges neither follow nor overlap one another.
    for (QDate day(2026, 2, 20); day <= QDate(2026, 4, 10); day = day.addDays(1))
        days.push_back(day);
    for (QDate day(2026, 4, 10); day >= QDate(2026, 2, 25); day = day.addDays(-3))
        days.push_back(day);
    for (const QDate day : { QDate(2031, 7, 14), QDate(2026, 3, 29), QDate(2026, 10, 25),
                             QDate(2026, 11, 1), QDate(2026, 3, 8), QDate(2019, 1, 1) })
        days.push_back(day);
    for (const QDate day : days) {
        walked.setDateRange(day, day);
        // The expected side is again a model, only without a past. What the days should hold in
        // themselves is fixed by the table of occurrences().
        ICalendarModel fresh;
        QVERIFY(fresh.loadFile(file));
        fresh.setDateRange(day, day);
        QCOMPARE(describe(walked, day), describe(fresh, day));
    }
}

// The starts ("HH:mm Subject", local time) of every instance on each day from first to last,
// found by walking each event's rule from DTSTART with libical alone: no jump to the range, no
// blocks of days.
QMap<QDate, QStringList> walkFromStart(const QString &file, QDate first, QDate last)
{
    QFile in(file);
    // An empty map stands for a file that cannot be opened. The caller checks for it, or else
    // empty days would be compared with empty days.
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = in.readAll();
    // The root owns the events and properties taken from it below, so it is freed only at the very
    // end. What goes into days are copies in Qt's own types.
    icalcomponent *root = icalparser_parse_string(text.constData());
    QMap<QDate, QStringList> days;
    for (icalcomponent *event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        icalproperty *dtstart = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
        icalparameter *tzid = icalproperty_get_first_parameter(dtstart, ICAL_TZID_PARAMETER);
        // The walk relies on the form of the file it is used for: each event has a DTSTART with a
        // TZID that libical knows as a built-in zone, and one RRULE. An event without these cannot
        // simply be added to that file.
        icaltimezone *zone = icaltimezone_get_builtin_timezone(icalparameter_get_tzid(tzid));
        icaltimetype start = icalproperty_get_dtstart(dtstart);
        // The value of DTSTART is a bare clock time; its zone stands beside it in the TZID
        // parameter and has to be put on by hand before the rule is walked.
        start.zone = zone;
        const QString subject = QString::fromUtf8(icalcomponent_get_summary(event));
        const qint64 startSecs = qint64(icaltime_as_timet_with_zone(start, zone));
        QList<qint64> excluded;
        for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
            excluded.append(qint64(icaltime_as_timet_with_zone(icalproperty_get_exdate(p), zone)));
        // The result says whether the walk should go on. It is false only for an instance after
        // the last day, which is what ends a rule without COUNT or UNTIL. An excluded instance or
        // one before the first day is not noted, but the walk goes on.
        auto add = [&](qint64 secs) {
            const QDateTime local = QDateTime::fromSecsSinceEpoch(secs);
            if (excluded.contains(secs))
                return true;
            if (local.date() >= first && local.date() <= last)
                days[local.date()].append(local.time().toString(QStringLiteral("HH:mm "))
                                          + subject);
            return local.date() <= last;
        };
        // DTSTART is an instance even where the rule itself does not give it, so it is added first
        // and skipped in the loop below. Without that check it would be listed twice whenever the
        // rule gives it too.
        add(startSecs);
        icalproperty *rrule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        icalrecur_iterator *it = icalrecur_iterator_new(icalproperty_get_rrule(rrule), start);
        // The iterator returns the null time once COUNT or UNTIL has ended the rule. Endless rules
        // leave the loop through the break.
        for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t);
             t = icalrecur_iterator_next(it)) {
            const qint64 secs = qint64(icaltime_as_timet_with_zone(t, zone));
            if (secs != startSecs && !add(secs))
                break;
        }
        icalrecur_iterator_free(it);
    }
    icalcomponent_free(root);
    // Events are walked one after another, so a day's list is in the order of the file, not of
    // time. The caller sorts the model's rows in the same way, and the order of equal starts then
    // plays no part.
    for (QStringList &list : days)
        list.sort();
    return days;
}

void tst_ICalendarModel::rulesMatchAWalkFromTheStart_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<int>("step"); // days shown at once
    // The range begins some eleven months before the rules' first day, 2 September 1997, so that
    // empty days before a DTSTART are compared as well. The next row covers the same dates seven
    // at a time, which has the model cut its work differently for the same result.
    QTest::newRow("day by day, 1996 to 1999") << QDate(1996, 10, 1) << QDate(1999, 2, 1) << 1;
    QTest::newRow("week by week, 1996 to 1999") << QDate(1996, 10, 1) << QDate(1999, 2, 1) << 7;
    QTest::newRow("an election day years on") << QDate(2004, 10, 20) << QDate(2004, 11, 20) << 1;
    QTest::newRow("decades on") << QDate(2031, 1, 1) << QDate(2031, 3, 31) << 1;
}

// The RRULE examples of RFC 5545 (its section 3.8.5.3) in New York time: what the model shows
// for each range, with its jump to the range and its blocks, is what a plain walk finds.
void tst_ICalendarModel::rulesMatchAWalkFromTheStart()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(int, step);
    const QString file = dataFile("rfc5545-rrule.ics");
    // The whole range is walked once, while the model is asked for it piece by piece. Both sides
    // give local time, so the test holds in either zone although the file is in New York time.
    const QMap<QDate, QStringList> walked = walkFromStart(file, first, last);
    QVERIFY(!walked.isEmpty());
    ICalendarModel model;
    QVERIFY(model.loadFile(file));
    for (QDate from = first; from <= last; from = from.addDays(step)) {
        // The last piece must not reach past the last day, for which the walk has noted nothing.
        // The week row divides evenly, 854 days in 122 weeks; the bound is there for steps that do
        // not.
        const QDate to = qMin(from.addDays(step - 1), last);
        model.setDateRange(from, to);
        QMap<QDate, QStringList> shown;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row);
            const QDateTime start = index.data(StartRole).toDateTime();
            shown[start.date()].append(start.time().toString(QStringLiteral("HH:mm "))
                                       + index.data(SubjectRole).toString());
        }
        for (QDate day = from; day <= to; day = day.addDays(1)) {
            // Each day of the piece is compared, also one without rows: value() gives an empty
            // list for it, so an instance too many is found just like a missing one.
            QStringList today = shown.value(day);
            today.sort();
            QCOMPARE(today, walked.value(day));
        }
    }
}

void tst_ICalendarModel::severalFiles()
{
    ICalendarModel model;
    QSignalSpy changed(&model, &ICalendarModel::sourcesChanged);
    const QColor red(Qt::red);
    const QColor blue(Qt::blue);
    QVERIFY(model.loadFile(dataFile("berlin.ics"), red));
    QVERIFY(model.loadFile(dataFile("newyork.ics"), blue));
    // One signal for each source loaded.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(model.sources(), QStringList({ dataFile("berlin.ics"), dataFile("newyork.ics") }));
    QCOMPARE(model.eventCount(dataFile("berlin.ics")), 4);
    QCOMPARE(model.sourceColor(dataFile("newyork.ics")), blue);
    // On this day both files have events, so the colours show which source each row came from. The
    // hash is keyed by subject, and three different subjects are expected.
    model.setDateRange(QDate(2026, 3, 8), QDate(2026, 3, 8));
    QHash<QString, QColor> colors;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        colors.insert(index.data(SubjectRole).toString(), index.data(ColorRole).value<QColor>());
    }
    QCOMPARE(colors.size(), 3);
    QCOMPARE(colors.value(QStringLiteral("Berlin stand-up")), red);
    QCOMPARE(colors.value(QStringLiteral("New York call")), blue);
    QCOMPARE(colors.value(QStringLiteral("Lunch in Manhattan")), blue);

    // Loading a name again replaces that source, in its place.
    QVERIFY(model.loadData(dataFile("berlin.ics"),
                           "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:x\nDTSTART:20260308T070000\n"
                           "SUMMARY:Replaced\nEND:VEVENT\nEND:VCALENDAR\n",
                           red));
    QCOMPARE(model.sources().size(), 2);
    QCOMPARE(model.sources().first(), dataFile("berlin.ics"));
    QVERIFY(!model.match(model.index(0), SubjectRole, QStringLiteral("Replaced")).isEmpty());
    QVERIFY(model.match(model.index(0), SubjectRole, QStringLiteral("Berlin stand-up")).isEmpty());

    QVERIFY(model.removeSource(dataFile("newyork.ics")));
    // Removing a source that is no longer there changes nothing and says so by returning false.
    QVERIFY(!model.removeSource(dataFile("newyork.ics")));
    QCOMPARE(model.rowCount(), 1);
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(model.sources().isEmpty());
}

void tst_ICalendarModel::unreadable_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    const QByteArray head = "BEGIN:VCALENDAR\nVERSION:2.0\n";
    // The line named is that of the BEGIN left open, the third, not that of the END:VCALENDAR
    // where the mismatch comes to light.
    QTest::newRow("an event never ended")
            << QString::fromUtf8("open.ics")
            << head + "BEGIN:VEVENT\nDTSTART:20260101T100000Z\nEND:VCALENDAR\n"
            << 3 << QString::fromUtf8("open.ics:3: BEGIN:VEVENT is never ended");
    QTest::newRow("an END of nothing")
            << QString::fromUtf8("end.ics") << head + "END:VEVENT\nEND:VCALENDAR\n"
            << 3 << QString::fromUtf8("end.ics:3: END:VEVENT ends nothing that was begun");
    // Names are compared without regard to case, and the message gives them in upper case whatever
    // the file has.
    QTest::newRow("a lower-case END of nothing")
            << QString::fromUtf8("end.ics") << head + "end:vevent\nend:vcalendar\n"
            << 3 << QString::fromUtf8("end.ics:3: END:VEVENT ends nothing that was begun");
    QTest::newRow("not a calendar") << QString::fromUtf8("text.ics") << QByteArray("Dear diary,\n")
                                    << 0 << QString::fromUtf8("text.ics: no calendar in it");
    QTest::newRow("no file") << dataFile("missing.ics") << QByteArray() << 0
                             << QString::fromUtf8("missing.ics: ");
}

void tst_ICalendarModel::unreadable()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, message);

    ICalendarModel model;
    const bool read = text.isEmpty() ? model.loadFile(file) : model.loadData(file, text);
    QVERIFY(!read);
    QCOMPARE(model.errorLine(), line);
    QVERIFY2(model.errorString().contains(message), qPrintable(model.errorString()));
    // A load that fails must not leave an empty source behind under its name.
    QVERIFY(model.sources().isEmpty());
}

void tst_ICalendarModel::skippedEvents_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<QStringList>("shown"); // on 5 March 2026

    const QByteArray head = "BEGIN:VCALENDAR\nVERSION:2.0\n";
    const QByteArray fine = "BEGIN:VEVENT\nUID:fine\nDTSTART:20260305T090000\nSUMMARY:Fine\n"
                            "END:VEVENT\n";
    QTest::newRow("a value libical cannot read")
            << dataFile("malformed.ics") << QByteArray()
            << strings({ "malformed.ics:16: cannot read the DTSTART value \"2026-03-05 11:00\" as "
                         "DATE-TIME" })
            << strings({ "Readable" });
    QTest::newRow("three odd events among good ones")
            << dataFile("odd-events.ics") << QByteArray()
            << strings({ "odd-events.ics:11: the event \"No start\" has no DTSTART",
                         "odd-events.ics:20: cannot read the DTSTART value \"2026-03-05 11:00\" "
                         "as DATE-TIME",
                         "odd-events.ics:26: unknown time zone \"Mars/Olympus\"" })
            << strings({ "Readable before", "Readable after" });
    // The digits of DTEND read as year 1310, month 84, day 24. They have the form of a date, so it
    // is the value that must be checked, not just its shape.
    QTest::newRow("a date that is no day")
            << QString::fromUtf8("day.ics")
            << head + fine
                    + "BEGIN:VEVENT\nDTSTART;VALUE=DATE:20260310\nDTEND;VALUE=DATE:13108424\n"
                      "END:VEVENT\nEND:VCALENDAR\n"
            << strings({ "day.ics:10: the DTEND value is not a valid date or time" })
            << strings({ "Fine" });
    QTest::newRow("an UNTIL that is no day")
            << QString::fromUtf8("until.ics")
            << head + fine
                    + "BEGIN:VEVENT\nUID:u\nDTSTART:20260301T100000\n"
                      "RRULE:FREQ=DAILY;UNTIL=09985612T000000Z\nEND:VEVENT\nEND:VCALENDAR\n"
            << strings({ "until.ics:11: the RRULE's UNTIL is not a valid date or time" })
            << strings({ "Fine" });
    // Only the override is dropped. The series then shows its own instance on 5 March at 10:00,
    // after "Fine" at 09:00, as though the override had not been written.
    QTest::newRow("a broken override, its series kept")
            << QString::fromUtf8("override.ics")
            << head + fine
                    + "BEGIN:VEVENT\nUID:s\nDTSTART:20260302T100000\nRRULE:FREQ=DAILY\n"
                      "SUMMARY:Series\nEND:VEVENT\nBEGIN:VEVENT\nUID:s\n"
                      "RECURRENCE-ID;TZID=Nowhere:20260305T100000\nSUMMARY:Moved\nEND:VEVENT\n"
                      "END:VCALENDAR\n"
            << strings({ "override.ics:16: unknown time zone \"Nowhere\"" })
            << strings({ "Fine", "Series" });
    // Things libical repairs or drops are no errors: an empty text, a line it cannot place.
    QTest::newRow("empty texts and a stray line are no errors")
            << QString::fromUtf8("lenient.ics")
            << head
                    + "BEGIN:VEVENT\nUID:a\nDTSTART:20260305T090000\nDESCRIPTION:\nLOCATION:\n"
                      "no colon here\nSUMMARY:Kept\nEND:VEVENT\nEND:VCALENDAR\n"
            << QStringList() << strings({ "Kept" });
}

// An event that cannot be read is left out and said, with its line; the others are shown.
void tst_ICalendarModel::skippedEvents()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, problems);
    QFETCH(QStringList, shown);

    ICalendarModel model;
    const bool read = text.isEmpty() ? model.loadFile(file) : model.loadData(file, text);
    // Skipping events does not make the load fail; what went wrong is told by problems() and by
    // errorString().
    QVERIFY2(read, qPrintable(model.errorString()));
    QStringList said = model.problems(file);
    // Files are named by their full path in the messages. The directory is taken off so that the
    // expected texts do not depend on where the sources lie.
    for (QString &line : said)
        line.remove(QStringLiteral(ZENTRAV_ICAL_DATA "/"));
    QCOMPARE(said, problems);
    // Each event left out gives exactly one problem, and the first of them is also what
    // errorString() and errorLine() report.
    QCOMPARE(model.skippedEventCount(file), problems.size());
    QCOMPARE(model.errorString(), problems.isEmpty() ? QString() : model.problems(file).first());
    // The line is read from the expected text, between its first two colons: "day.ics:10: the
    // DTEND..." gives 10.
    const int line
            = problems.isEmpty() ? 0 : problems.first().section(QLatin1Char(':'), 1, 1).toInt();
    QCOMPARE(model.errorLine(), line);
    model.setDateRange(QDate(2026, 3, 5), QDate(2026, 3, 5));
    QStringList subjects;
    for (int row = 0; row < model.rowCount(); ++row)
        subjects.append(model.index(row).data(SubjectRole).toString());
    QCOMPARE(subjects, shown);
}

void tst_ICalendarModel::cancelled()
{
    ICalendarModel model;
    QVERIFY(model.loadFile(dataFile("cancelled.ics")));
    QCOMPARE(model.roleNames().value(ICalendarModel::CancelledRole), QByteArray("cancelled"));
    auto shown = [&model] {
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row);
            rows.append(index.data(StartRole).toDateTime().toString(QStringLiteral("MM-dd "))
                        + index.data(SubjectRole).toString()
                        + (index.data(ICalendarModel::CancelledRole).toBool()
                                   ? QStringLiteral(" (cancelled)")
                                   : QString()));
        }
        return rows;
    };
    model.setDateRange(QDate(2026, 3, 2), QDate(2026, 3, 9));
    // Cancelled events are shown unless the user of the model turns them off, and a role marks
    // them. On 9 March a single instance of the weekly series is cancelled while the rest of it
    // stands.
    QVERIFY(model.isCancelledShown());
    QCOMPARE(shown(),
             strings({ "03-02 Weekly", "03-05 Called off (cancelled)",
                       "03-09 Weekly (cancelled)" }));

    QSignalSpy changed(&model, &ICalendarModel::cancelledShownChanged);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setCancelledShown(false);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toBool(), false);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(shown(), strings({ "03-02 Weekly" }));
    // Setting the value it already has must not send the signal again.
    model.setCancelledShown(false);
    QCOMPARE(changed.count(), 1);
    // The choice holds for the next range.
    model.setDateRange(QDate(2026, 3, 9), QDate(2026, 3, 16));
    QCOMPARE(shown(), strings({ "03-16 Weekly" }));
}

// The bounds that hostile input meets: what is past them is said, never dropped silently.
void tst_ICalendarModel::limits()
{
    const QByteArray head = "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:x\nSUMMARY:Often\n";
    const QByteArray tail = "END:VEVENT\nEND:VCALENDAR\n";
    {
        // Every second forever: each day shows its first instances, and the cut is said.
        ICalendarModel model;
        QVERIFY(model.loadData(QStringLiteral("seconds"),
                               head + "DTSTART:20260101T000000\nRRULE:FREQ=SECONDLY\n" + tail));
        // Loading finds nothing wrong with the rule. The limit is met, and said, only when a range
        // is shown.
        QVERIFY(model.problems(QStringLiteral("seconds")).isEmpty());
        model.setDateRange(QDate(2027, 6, 1), QDate(2027, 6, 2));
        // The limit is 1440 instances for each day, not for the range. The first day therefore
        // ends with 00:23:59 at row 1439, and row 1440 is midnight of the second day.
        QCOMPARE(model.rowCount(), 2 * 1440);
        QCOMPARE(model.index(0).data(StartRole).toDateTime(),
                 QDateTime(QDate(2027, 6, 1), QTime(0, 0)));
        QCOMPARE(model.index(1440).data(StartRole).toDateTime(),
                 QDateTime(QDate(2027, 6, 2), QTime(0, 0)));
        const QStringList problems = model.problems(QStringLiteral("seconds"));
        // Two days were cut, but the event is reported once. The line given is that of its
        // BEGIN:VEVENT, the third of the text.
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.first().startsWith(QStringLiteral("seconds:3: the event \"Often\" has "
                                                            "more than 1440 instances on a day")),
                 qPrintable(problems.first()));
    }
    {
        // A COUNT that cannot be counted up to the day shown in one go: said, and the count
        // goes on from where it stopped the next time the day is shown.
        ICalendarModel model;
        QVERIFY(model.loadData(
                QStringLiteral("count"),
                head + "DTSTART:20260101T000000\nRRULE:FREQ=SECONDLY;COUNT=2147483647\n" + tail));
        const QDate day(2026, 1, 5); // 345,600 seconds on
        model.setDateRange(day, day);
        QCOMPARE(model.rowCount(), 0);
        // Both limits are met: a day of 86,400 instances, and the count up to the day shown.
        const QStringList problems = model.problems(QStringLiteral("count"));
        QCOMPARE(problems.size(), 2);
        QVERIFY2(problems.last().contains(QStringLiteral("too many instances to count")),
                 qPrintable(problems.last()));
        // Setting the same range again is no change and would not count any further, so each try
        // goes to the next day and back. Four tries bound the loop, should the count never arrive.
        for (int again = 0; again < 4 && model.rowCount() == 0; ++again) {
            model.setDateRange(day.addDays(1), day.addDays(1));
            model.setDateRange(day, day);
        }
        // Meeting the limits again on each try must not add the same messages again.
        QCOMPARE(model.problems(QStringLiteral("count")), problems);
        QCOMPARE(model.rowCount(), 1440);
        QCOMPARE(model.index(0).data(StartRole).toDateTime(), QDateTime(day, QTime(0, 0)));
    }
    {
        // A range far past the calendar's days is clamped to them and to the events' own.
        ICalendarModel model;
        QVERIFY(model.loadData(QStringLiteral("yearly"),
                               head + "DTSTART:20260101T090000\nRRULE:FREQ=YEARLY\n" + tail));
        model.setDateRange(QDate(-4713, 1, 1), QDate(1000000, 1, 1));
        // Every year from the start, as far as libical's iterator goes (it stops in 2582).
        QVERIFY(model.rowCount() > 500);
        // Row n is the year 2026 + n, so a year missing or doubled anywhere shifts the rows after
        // it and is found.
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(model.index(row).data(StartRole).toDateTime(),
                     QDateTime(QDate(2026 + row, 1, 1), QTime(9, 0)));
    }
}

// A file's own zone is worked out once and forgotten with the file: a file read in its place,
// whose zone of the same name has other rules (and may live at the same address), shows its own.
void tst_ICalendarModel::zonesOfAReplacedFile()
{
    // Offsets are given as standard, then daylight time. The autumn text is set after "BYMONTH="
    // and so carries its own BYDAY, as in "10;BYDAY=-1SU". The return type is written out so that
    // the result is a QByteArray even where Qt is built to let + return a string builder that
    // refers to its parts.
    auto office = [](const char *from, const char *to, const char *spring,
                     const char *autumn) -> QByteArray {
        return QByteArray("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTIMEZONE\nTZID:Office\n"
                          "BEGIN:DAYLIGHT\nDTSTART:19700301T020000\nTZOFFSETFROM:")
                + from + "\nTZOFFSETTO:" + to + "\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=" + spring
                + "\nEND:DAYLIGHT\nBEGIN:STANDARD\nDTSTART:19701025T030000\nTZOFFSETFROM:" + to
                + "\nTZOFFSETTO:" + from + "\nRRULE:FREQ=YEARLY;BYMONTH=" + autumn
                + "\nEND:STANDARD\nEND:VTIMEZONE\nBEGIN:VEVENT\nUID:o\n"
                  "DTSTART;TZID=Office:20260320T120000\nSUMMARY:Noon at the office\nEND:VEVENT\n"
                  "END:VCALENDAR\n";
    };
    // Berlin's rules, then New York's: noon on 20 March is 11:00 and 16:00 UTC.
    const QByteArray berlin = office("+0100", "+0200", "-1SU", "10;BYDAY=-1SU");
    const QByteArray newYork = office("-0500", "-0400", "2SU", "11;BYDAY=1SU");
    const QDate day(2026, 3, 20);
    // Each round destroys its model before the next one is made, so the next file's zone may be
    // given the memory just freed. The rules alternate, so a zone remembered from the round before
    // gives the wrong hour at once.
    for (int round = 0; round < 20; ++round) {
        const bool east = round % 2 == 0;
        ICalendarModel model;
        QVERIFY(model.loadData(QStringLiteral("office"), east ? berlin : newYork));
        model.setDateRange(day.addDays(-1), day.addDays(1));
        QCOMPARE(model.rowCount(), 1);
        // On 20 March New York is already on daylight time, at -04:00, and Berlin not yet, at
        // +01:00. Comparing in UTC makes the result the same in both zones the test runs in.
        QCOMPARE(model.index(0).data(StartRole).toDateTime().toUTC(),
                 QDateTime(day, QTime(east ? 11 : 16, 0), QTimeZone::utc()));
    }
}

void tst_ICalendarModel::nothingHalfLoaded()
{
    ICalendarModel model;
    // The path serves only as a name here. The texts come from loadData(), and the file of that
    // name is not read.
    const QString name = dataFile("malformed.ics");
    QVERIFY(model.loadData(name,
                           "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:a\n"
                           "DTSTART:20260305T080000\nSUMMARY:Before\nEND:VEVENT\n"
                           "END:VCALENDAR\n"));
    QVERIFY(model.loadFile(dataFile("allday.ics")));
    model.setDateRange(QDate(2026, 3, 5), QDate(2026, 3, 11));
    const QStringList before = rowsOf(model);
    // "Before" on the 5th, the conference on the 10th and 11th, and the holiday on the 11th.
    QCOMPARE(before.size(), 4);

    // This is the signal sent before a reset, so a load that began one and then gave up would be
    // caught too.
    QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy changed(&model, &ICalendarModel::sourcesChanged);
    // The text's first event can be read; it is not shown, and the old text stays.
    QVERIFY(!model.loadData(name,
                            "BEGIN:VCALENDAR\nBEGIN:VEVENT\nUID:b\nDTSTART:20260305T080000\n"
                            "END:VEVENT\nBEGIN:VEVENT\nEND:VCALENDAR\n",
                            Qt::red));
    // A new name that fails must not appear among the sources either, just as a known one must not
    // lose its old text.
    QVERIFY(!model.loadData(QStringLiteral("other"), "BEGIN:VCALENDAR\nBEGIN:VEVENT\n"));
    QCOMPARE(resets.count(), 0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(rowsOf(model), before);
    QCOMPARE(model.sources(), QStringList({ name, dataFile("allday.ics") }));
    // The old text was loaded without a colour, so the red given with the failed load must not
    // have been taken over.
    QVERIFY(!model.sourceColor(name).isValid());

    // The next load that succeeds clears the error.
    QVERIFY(model.loadFile(dataFile("recurrence.ics")));
    QVERIFY(model.errorString().isEmpty());
    QCOMPARE(model.errorLine(), 0);
}

// The model needs no window or display, so the test runs with a QCoreApplication. The class with
// Q_OBJECT is declared in a .cpp, which is why the output of moc has to be included after it.
QTEST_GUILESS_MAIN(tst_ICalendarModel)
#include "tst_icalendarmodel.moc"
