// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// Rows of ICalendarModel dragged out (mimeData) and dropped into a file (dropMimeData). What a
// copy holds is judged by what a fresh model reads back from it and from the file it was dropped
// into, against the rows it was made of. The test runs in Europe/Berlin with a British locale.
#include <Zentrav/icalendarmodel.h>

#include "support/wholefile.h"

#include <QFile>
#include <QMap>
#include <QMimeData>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <unistd.h>

using namespace Zentrav;

using TestSupport::contents;
using TestSupport::save;

namespace {

// The dates of the test events lie in March 2026, well inside this year, so a row that is missing
// from a comparison was not cut off by the range. The endless yearly rules belong to the zones and
// make no rows.
const QDate rangeFirst(2026, 1, 1);
const QDate rangeLast(2026, 12, 31);

// A plain array and not a QByteArray: two of these cannot be joined with +, so wherever zones are
// put together one side has to be made a QByteArray first.
const char berlinZone[] = "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
                          "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
                          "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\n"
                          "END:DAYLIGHT\r\n"
                          "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                          "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\n"
                          "END:STANDARD\r\nEND:VTIMEZONE\r\n";
// New York's clocks change on 8 March 2026, Berlin's on 29 March: between them the two are five
// hours apart instead of six.
const char newYorkZone[] = "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\n"
                           "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\n"
                           "DTSTART:19700308T020000\r\nRRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3\r\n"
                           "END:DAYLIGHT\r\n"
                           "BEGIN:STANDARD\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\n"
                           "DTSTART:19701101T020000\r\nRRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11\r\n"
                           "END:STANDARD\r\nEND:VTIMEZONE\r\n";

QByteArray calendar(const QByteArray &body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Zentrav//Test//EN\r\n" + body
            + "END:VCALENDAR\r\n";
}

// Each of the lines given needs its CRLF, or END:VEVENT would run on from the last one. The fixed
// DTSTAMP marks an event as untouched: takenUidsRenamed() counts it to tell the file's own event
// from those a drop has stamped anew.
QByteArray vevent(const QByteArray &uid, const QByteArray &lines)
{
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20200101T000000Z\r\n" + lines
            + "END:VEVENT\r\n";
}

// The calendar the rows are copied from: a single event with what only other programs read, a
// weekly series in New York with an exception and a moved occurrence, two full days, a time
// of a zone it has no VTIMEZONE for, and one in UTC.
QByteArray sourceCalendar()
{
    // In Berlin time the weekly rows are 2 March 15:00 (09:00 at -0500 is 14:00 UTC), 9 March
    // 14:00 (New York at -0400, Berlin still at +0100), 23 March 16:00 (moved to 11:00) and 30
    // March 15:00 (both on summer time). 16 March is excluded but still uses up one of the COUNT
    // of 5. Tokyo's 18:00 is 10:00, and 12:00 in UTC is 13:00. The row names in the tests are
    // these results, so a change here has to be followed there.
    return calendar(
            berlinZone + QByteArray(newYorkZone)
            + vevent("single@test",
                     "DTSTART;TZID=Europe/Berlin:20260305T140000\r\n"
                     "DTEND;TZID=Europe/Berlin:20260305T150000\r\nSUMMARY:Single\r\n"
                     "X-KEPT;X-PARAM=yes:value\r\n"
                     "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Soon\r\nTRIGGER:-PT15M\r\n"
                     "END:VALARM\r\n")
            + vevent("weekly@test",
                     "DTSTART;TZID=America/New_York:20260302T090000\r\n"
                     "DTEND;TZID=America/New_York:20260302T100000\r\n"
                     "RRULE:FREQ=WEEKLY;COUNT=5\r\n"
                     "EXDATE;TZID=America/New_York:20260316T090000\r\n"
                     "SUMMARY:Weekly\r\nX-SERIES:kept\r\n")
            + vevent("weekly@test",
                     "RECURRENCE-ID;TZID=America/New_York:20260323T090000\r\n"
                     "DTSTART;TZID=America/New_York:20260323T110000\r\nSUMMARY:Weekly moved\r\n")
            + vevent("days@test",
                     "DTSTART;VALUE=DATE:20260310\r\nDTEND;VALUE=DATE:20260312\r\n"
                     "SUMMARY:Days\r\n")
            + vevent("tokyo@test",
                     "DTSTART;TZID=Asia/Tokyo:20260306T180000\r\n"
                     "DTEND;TZID=Asia/Tokyo:20260306T190000\r\nSUMMARY:Tokyo\r\n")
            + vevent("utc@test",
                     "DTSTART:20260307T120000Z\r\nDTEND:20260307T130000Z\r\nSUMMARY:Utc\r\n"));
}

QByteArray targetCalendar()
{
    // Only UTC times and no VTIMEZONE, so a zone found in the file after a drop came with the
    // drop. Its row is "2026-03-01 09:00-10:00 Existing".
    return calendar(vevent("existing@test",
                           "DTSTART:20260301T080000Z\r\nDTEND:20260301T090000Z\r\n"
                           "SUMMARY:Existing\r\n"));
}

// A row as the tests compare it, in local time: "2026-03-05 14:00-15:00 Single", a full day
// "2026-03-10 Days".
QString described(const QModelIndex &index)
{
    // Converted to local time before formatting, so rows compare equal when they name the same
    // moment, whatever zone the event is written in.
    const QString subject = index.data(SubjectRole).toString();
    const QDateTime start = index.data(StartRole).toDateTime().toLocalTime();
    // A full day shows neither times nor its end. An event over several days has a row for each
    // day, told apart by the date alone.
    if (index.data(FullDayRole).toBool())
        return start.toString(QStringLiteral("yyyy-MM-dd ")) + subject;
    return start.toString(QStringLiteral("yyyy-MM-dd HH:mm-"))
            + index.data(EndRole).toDateTime().toLocalTime().toString(QStringLiteral("HH:mm "))
            + subject;
}

// Sorted as text, which is by time too because each row starts with year, month and day. Equal
// rows are kept, so an event copied twice shows as two.
QStringList rowsOf(const ICalendarModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.append(described(model.index(row)));
    rows.sort();
    return rows;
}

// A new model reads the file from disk, so the result owes nothing to what the model under test
// holds in memory. A file that cannot be read gives one row with the reason, which a failed
// comparison then prints instead of an empty list.
QStringList occurrencesOf(const QString &path)
{
    ICalendarModel model;
    if (!model.loadFile(path))
        return { QStringLiteral("unreadable: ") + model.errorString() };
    model.setDateRange(rangeFirst, rangeLast);
    return rowsOf(model);
}

// The same for a text in memory, here the text/calendar of a drag, which must be readable without
// the calendar it was copied from.
QStringList occurrencesIn(const QByteArray &text)
{
    ICalendarModel model;
    if (!model.loadData(QStringLiteral("text"), text))
        return { QStringLiteral("unreadable: ") + model.errorString() };
    model.setDateRange(rangeFirst, rangeLast);
    return rowsOf(model);
}

// Takes a copy, so the caller's list keeps its order, and sorts it as rowsOf() does, so that the
// two can be compared.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The rows described so, in that order.
QModelIndexList rowsNamed(const ICalendarModel &model, const QStringList &names)
{
    // The outer loop runs over the names, which is what gives the order asked for. A name without
    // a row adds nothing, and one that two rows share adds both, so callers compare the size with
    // the number of names before they go on.
    QModelIndexList picked;
    for (const QString &name : names) {
        for (int row = 0; row < model.rowCount(); ++row) {
            if (described(model.index(row)) == name)
                picked.append(model.index(row));
        }
    }
    return picked;
}

QStringList uidsIn(const QByteArray &text)
{
    // The carriage return is matched outside the capture, so the UIDs come without it. Repeats are
    // kept: a series and its moved occurrence give the same UID twice, and callers count on that.
    static const QRegularExpression uid(QStringLiteral("^UID:(.*)\r$"),
                                        QRegularExpression::MultilineOption);
    QStringList uids;
    for (auto it = uid.globalMatch(QString::fromUtf8(text)); it.hasNext();)
        uids.append(it.next().captured(1));
    return uids;
}

// The VEVENTs of a text, without its VTIMEZONEs (whose rules say RRULE too).
QString eventsIn(const QString &text)
{
    // The shortest match ends at the event's own END:VEVENT; a greedy one would run from the first
    // event to the last and take in whatever stands between. The option lets the dot cross line
    // ends.
    static const QRegularExpression event(QStringLiteral("BEGIN:VEVENT.*?END:VEVENT"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QString events;
    for (auto it = event.globalMatch(text); it.hasNext();)
        events += it.next().captured();
    return events;
}

// The caller owns the result. The drop time is an ISO date and time, optionally followed by a line
// break and the resource to add to.
QMimeData *calendarData(const QByteArray &text, const QString &dropTime = QString())
{
    auto *data = new QMimeData;
    data->setData(QStringLiteral("text/calendar"), text);
    // Without a drop time the format is left out altogether, which is not the same as an empty
    // one: the events then keep their own times.
    if (!dropTime.isNull())
        data->setData(QLatin1String(DropTimeMimeType), dropTime.toUtf8());
    return data;
}

} // namespace

// QTest calls init() before each test function and again for each of its data rows, so every run
// starts from freshly written files and no row depends on the one before.
class tst_ICalendarMime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void roundTrip_data();
    void roundTrip();
    void plainText();
    void dropTime_data();
    void dropTime();
    void dropTarget_data();
    void dropTarget();
    void refusedDrops_data();
    void refusedDrops();
    void takenUidsRenamed();
    void transferFlags();

private:
    // Replaced by each init(). Letting go of the old directory deletes it with its files, so a
    // path kept from an earlier run is no longer valid.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The file rows are dragged from. The tests only read it and compare it with sourceCalendar()
    // to show that copying left it alone.
    QString m_source;
    // The file drops are added to. After undo or a refused drop it has to equal targetCalendar()
    // byte for byte.
    QString m_target;
};

void tst_ICalendarMime::initTestCase()
{
    // The zone has to be in the environment when the process starts; it is only checked here. In
    // another zone the local times in the expected rows would be wrong throughout, so it is better
    // to stop at once.
    QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Berlin"));
    // The long dates and the 24-hour times that plainText() expects, such as "Monday, 9 March 2026
    // 14:00", are those of this locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

void tst_ICalendarMime::init()
{
    // The new directory is made before the old one is let go, so the two never share a path.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_source = m_dir->filePath(QStringLiteral("source.ics"));
    m_target = m_dir->filePath(QStringLiteral("target.ics"));
    QVERIFY(save(m_source, sourceCalendar()));
    QVERIFY(save(m_target, targetCalendar()));
}

void tst_ICalendarMime::roundTrip_data()
{
    QTest::addColumn<QStringList>("picked"); // rows, as described()
    QTest::addColumn<QStringList>("copied"); // the rows the copy shows
    QTest::addColumn<QStringList>("present"); // in the copy's text
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<int>("events"); // VEVENTs in the copy

    // What makes an event a series or a part of one. A copied occurrence stands alone, so none of
    // these may be left in it: with its RRULE kept, one picked row would come back as several.
    const QStringList seriesParts { QStringLiteral("RRULE"), QStringLiteral("RDATE"),
                                    QStringLiteral("EXDATE"), QStringLiteral("RECURRENCE-ID") };
    // Only the zone the event uses goes along, so New York's must be missing. The line end in
    // "TZID:Europe/Berlin\r\n" makes it match the zone's own line and not the TZID parameter of a
    // DTSTART.
    QTest::newRow("single event with what others read")
            << QStringList { QStringLiteral("2026-03-05 14:00-15:00 Single") }
            << QStringList { QStringLiteral("2026-03-05 14:00-15:00 Single") }
            << QStringList { QStringLiteral("X-KEPT;X-PARAM=yes:value"),
                             QStringLiteral("BEGIN:VALARM"), QStringLiteral("TRIGGER:-PT15M"),
                             QStringLiteral("DTSTART;TZID=Europe/Berlin:20260305T140000"),
                             QStringLiteral("TZID:Europe/Berlin\r\n") }
            << QStringList { QStringLiteral("TZID:America/New_York\r\n") } << 1;
    // In New York's summer time, Berlin's winter: 14:00 here, not 15:00 as the first.
    QTest::newRow("occurrence after its zone's change of offset")
            << QStringList { QStringLiteral("2026-03-09 14:00-15:00 Weekly") }
            << QStringList { QStringLiteral("2026-03-09 14:00-15:00 Weekly") }
            << QStringList { QStringLiteral("DTSTART;TZID=America/New_York:20260309T090000"),
                             QStringLiteral("DTEND;TZID=America/New_York:20260309T100000"),
                             QStringLiteral("X-SERIES:kept"),
                             QStringLiteral("TZID:America/New_York\r\n") }
            << seriesParts << 1;
    // This occurrence has the same DTSTART as the series itself, so the start alone would not show
    // a series copied whole. The parts that must be absent do.
    QTest::newRow("first occurrence")
            << QStringList { QStringLiteral("2026-03-02 15:00-16:00 Weekly") }
            << QStringList { QStringLiteral("2026-03-02 15:00-16:00 Weekly") }
            << QStringList { QStringLiteral("DTSTART;TZID=America/New_York:20260302T090000") }
            << seriesParts << 1;
    // 09:00 at -0400 is 13:00 UTC, and 15:00 with Berlin at +0200. The copy keeps New York's wall
    // time and zone instead of a converted time.
    QTest::newRow("occurrence after both changes of offset")
            << QStringList { QStringLiteral("2026-03-30 15:00-16:00 Weekly") }
            << QStringList { QStringLiteral("2026-03-30 15:00-16:00 Weekly") }
            << QStringList { QStringLiteral("DTSTART;TZID=America/New_York:20260330T090000") }
            << seriesParts << 1;
    // The moved one keeps the series' length, which it does not say itself.
    QTest::newRow("moved occurrence")
            << QStringList { QStringLiteral("2026-03-23 16:00-17:00 Weekly moved") }
            << QStringList { QStringLiteral("2026-03-23 16:00-17:00 Weekly moved") }
            << QStringList { QStringLiteral("DTSTART;TZID=America/New_York:20260323T110000"),
                             QStringLiteral("DTEND;TZID=America/New_York:20260323T120000") }
            << seriesParts << 1;
    // DTEND is the day after the last one, so 10 to 12 March are two days and two rows. Both rows
    // come from one event and give one VEVENT, which shows as two rows again when read. Dates have
    // no zone, so no VTIMEZONE is wanted.
    QTest::newRow("full days picked on each of their days, copied once")
            << QStringList { QStringLiteral("2026-03-10 Days"), QStringLiteral("2026-03-11 Days") }
            << QStringList { QStringLiteral("2026-03-10 Days"), QStringLiteral("2026-03-11 Days") }
            << QStringList { QStringLiteral("DTSTART;VALUE=DATE:20260310"),
                             QStringLiteral("DTEND;VALUE=DATE:20260312") }
            << QStringList { QStringLiteral("BEGIN:VTIMEZONE") } << 1;
    // The source can be read without a VTIMEZONE because the zone's name is known. The copy has to
    // bring one, as it refers to the zone by TZID and has to stand on its own.
    QTest::newRow("zone known by name, given a VTIMEZONE")
            << QStringList { QStringLiteral("2026-03-06 10:00-11:00 Tokyo") }
            << QStringList { QStringLiteral("2026-03-06 10:00-11:00 Tokyo") }
            << QStringList { QStringLiteral("DTSTART;TZID=Asia/Tokyo:20260306T180000"),
                             QStringLiteral("BEGIN:VTIMEZONE"),
                             QStringLiteral("TZID:Asia/Tokyo\r\n") }
            << QStringList {} << 1;
    // Three events of different zones in one copy. The one in UTC stays in UTC: 12:00 with its Z
    // in the text, 13:00 in the row.
    QTest::newRow("several, in the order picked")
            << QStringList { QStringLiteral("2026-03-07 13:00-14:00 Utc"),
                             QStringLiteral("2026-03-05 14:00-15:00 Single"),
                             QStringLiteral("2026-03-30 15:00-16:00 Weekly") }
            << QStringList { QStringLiteral("2026-03-07 13:00-14:00 Utc"),
                             QStringLiteral("2026-03-05 14:00-15:00 Single"),
                             QStringLiteral("2026-03-30 15:00-16:00 Weekly") }
            << QStringList { QStringLiteral("DTSTART:20260307T120000Z") } << QStringList {} << 3;
}

// Rows to mimeData() to dropMimeData() into another file: the copy and the file show the rows'
// times and subjects, with new UIDs and what the reader does not read kept; undo gives the
// file back byte for byte.
void tst_ICalendarMime::roundTrip()
{
    QFETCH(QStringList, picked);
    QFETCH(QStringList, copied);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QFETCH(int, events);

    ICalendarModel model;
    QVERIFY(model.loadFile(m_source));
    model.setDateRange(rangeFirst, rangeLast);
    const QModelIndexList indexes = rowsNamed(model, picked);
    // Guards the test itself: a misspelt name or a changed source calendar would otherwise pick
    // fewer rows and show up as a puzzling failure later.
    QCOMPARE(indexes.size(), picked.size());

    // The caller owns the data. Null means that nothing could be copied, and errorString() then
    // tells why.
    const std::unique_ptr<QMimeData> data(model.mimeData(indexes));
    QVERIFY2(data, qPrintable(model.errorString()));
    QCOMPARE(model.mimeTypes(),
             QStringList({ QStringLiteral("text/calendar"), QStringLiteral("text/plain") }));
    const QByteArray text = data->data(QStringLiteral("text/calendar"));
    // The copy is judged by its rows first, then by its text: the rows show that times and
    // subjects are right, the text that properties the model has no role for were carried along.
    QCOMPARE(occurrencesIn(text), sorted(copied));
    const QString said = QString::fromUtf8(text);
    for (const QString &part : present)
        QVERIFY2(said.contains(part), qPrintable(part));
    // What is of a zone is looked for in the whole text, the rest in its events.
    const QString eventText = eventsIn(said);
    for (const QString &part : absent) {
        const bool ofZone = part.startsWith(QLatin1String("BEGIN:VTIMEZONE"))
                || part.startsWith(QLatin1String("TZID:"));
        QVERIFY2(!(ofZone ? said : eventText).contains(part), qPrintable(part));
    }
    // One VEVENT per occurrence, each a new UID: none of the source's.
    const QStringList uids = uidsIn(text);
    // One UID line for each VEVENT, and the set below is as large as the list, so no two events of
    // the copy share a UID.
    QCOMPARE(uids.size(), text.count("BEGIN:VEVENT"));
    QCOMPARE(QSet<QString>(uids.begin(), uids.end()).size(), uids.size());
    for (const QString &uid : uids)
        QVERIFY2(!uidsIn(sourceCalendar()).contains(uid), qPrintable(uid));
    // Compared with the row's own count and not with the number of rows picked, since two days of
    // one full-day event make a single VEVENT.
    QCOMPARE(uids.size(), events);

    ICalendarModel target;
    QVERIFY(target.loadFile(m_target));
    target.setDateRange(rangeFirst, rangeLast);
    // Read from disk before the drop. Later comparisons add the copied rows to this list, which
    // also shows that the existing event was not lost or moved.
    const QStringList before = occurrencesOf(m_target);
    QSignalSpy saved(&target, &ICalendarModel::saved);
    // Row -1 with an invalid parent is a drop on no row in particular, so the model chooses the
    // source itself; here there is only the one file.
    QVERIFY(target.canDropMimeData(data.get(), Qt::CopyAction, -1, 0, QModelIndex()));
    QVERIFY2(target.dropMimeData(data.get(), Qt::CopyAction, -1, 0, QModelIndex()),
             qPrintable(target.errorString()));
    // A drop is saved once however many events it brings: the case with three events expects one
    // signal too.
    QCOMPARE(saved.count(), 1);
    // The file and the live model are checked apart: the first could be right while the model
    // still shows its old rows, or the other way round.
    QCOMPARE(occurrencesOf(m_target), sorted(before + copied));
    QCOMPARE(rowsOf(target), sorted(before + copied));
    // The same parts are looked for once more, because the text has now been through a second
    // transfer, from the dragged data into the file.
    const QString written = QString::fromUtf8(contents(m_target));
    for (const QString &part : present)
        QVERIFY2(written.contains(part), qPrintable(part));
    // The copy's UIDs are not taken in this file, so they are kept as they are. What happens to a
    // taken one is in takenUidsRenamed().
    for (const QString &uid : uids)
        QVERIFY2(written.contains(QStringLiteral("UID:") + uid), qPrintable(uid));
    // The source is as it was.
    QCOMPARE(contents(m_source), sourceCalendar());

    QVERIFY(target.canUndo());
    // One undo takes back the whole drop, with any VTIMEZONE that came along, as the comparison of
    // the bytes shows.
    QVERIFY(target.undo());
    QCOMPARE(contents(m_target), targetCalendar());
    QCOMPARE(rowsOf(target), before);
    QVERIFY(target.redo());
    QCOMPARE(occurrencesOf(m_target), sorted(before + copied));
}

void tst_ICalendarMime::plainText()
{
    ICalendarModel model;
    QVERIFY(model.loadFile(m_source));
    model.setDateRange(rangeFirst, rangeLast);
    // Unlike text/calendar, the plain text has a line for each row picked: the two days of one
    // event are two lines here and would be one VEVENT there.
    const QModelIndexList indexes
            = rowsNamed(model,
                        { QStringLiteral("2026-03-09 14:00-15:00 Weekly"),
                          QStringLiteral("2026-03-10 Days"), QStringLiteral("2026-03-11 Days") });
    QCOMPARE(indexes.size(), 3);
    const std::unique_ptr<QMimeData> data(model.mimeData(indexes));
    QVERIFY(data);
    // Each line is the date, the times if it is not a full day, a tab and the subject, in the
    // order picked. The times are local: 14:00 for the occurrence at 09:00 in New York.
    QCOMPARE(data->text(),
             QStringLiteral("Monday, 9 March 2026 14:00\u201315:00\tWeekly\n"
                            "Tuesday, 10 March 2026\tDays\n"
                            "Wednesday, 11 March 2026\tDays\n"));
    // Nothing picked, nothing to drag.
    QVERIFY(!model.mimeData({}));

    // An event without a UID cannot be told from another in its text: not copied, and said.
    ICalendarModel nameless;
    // Events without a UID are still read and shown, so both have rows; it is only copying that
    // needs the UID.
    QVERIFY(nameless.loadData(
            QStringLiteral("nameless"),
            calendar("BEGIN:VEVENT\r\nDTSTART:20260301T080000Z\r\nSUMMARY:One\r\nEND:VEVENT\r\n"
                     "BEGIN:VEVENT\r\nDTSTART:20260302T080000Z\r\nSUMMARY:Two\r\nEND:VEVENT\r\n")));
    nameless.setDateRange(rangeFirst, rangeLast);
    QCOMPARE(nameless.rowCount(), 2);
    QVERIFY(!nameless.mimeData({ nameless.index(1) }));
    // The message starts with the name that loadData() was given for the source.
    QCOMPARE(nameless.errorString(),
             QStringLiteral("nameless: the event has no UID to find it by in the file"));
}

void tst_ICalendarMime::dropTime_data()
{
    QTest::addColumn<QByteArray>("events");
    QTest::addColumn<QString>("dropTime");
    QTest::addColumn<QStringList>("expected"); // the rows added

    // A lasts an hour and B half an hour, and B starts two and a half hours after A. These are the
    // distances the expected rows keep: with A at 15:00, B is at 17:30.
    const QByteArray two = vevent("a@test",
                                  "DTSTART;TZID=Europe/Berlin:20260324T090000\r\n"
                                  "DTEND;TZID=Europe/Berlin:20260324T100000\r\nSUMMARY:A\r\n")
            + vevent("b@test",
                     "DTSTART;TZID=Europe/Berlin:20260324T113000\r\n"
                     "DTEND;TZID=Europe/Berlin:20260324T120000\r\nSUMMARY:B\r\n");
    QTest::newRow("later the same day")
            << two << QStringLiteral("2026-03-24T15:00:00.000+01:00")
            << QStringList { QStringLiteral("2026-03-24 15:00-16:00 A"),
                             QStringLiteral("2026-03-24 17:30-18:00 B") };
    // The earliest is found by its start and not by its place in the text. Were B taken for it, B
    // would land at 07:15 and A before it, at 04:45.
    QTest::newRow("earlier, the earliest not first in the text")
            << vevent("b@test",
                      "DTSTART;TZID=Europe/Berlin:20260324T113000\r\n"
                      "DTEND;TZID=Europe/Berlin:20260324T120000\r\nSUMMARY:B\r\n")
                    + vevent("a@test",
                             "DTSTART;TZID=Europe/Berlin:20260324T090000\r\n"
                             "DTEND;TZID=Europe/Berlin:20260324T100000\r\nSUMMARY:A\r\n")
            << QStringLiteral("2026-03-20T07:15:00.000+01:00")
            << QStringList { QStringLiteral("2026-03-20 07:15-08:15 A"),
                             QStringLiteral("2026-03-20 09:45-10:15 B") };
    // The wall times keep their distance across the change to summer time.
    QTest::newRow("a week later, over a change of offset")
            << two << QStringLiteral("2026-03-31T09:00:00.000+02:00")
            << QStringList { QStringLiteral("2026-03-31 09:00-10:00 A"),
                             QStringLiteral("2026-03-31 11:30-12:00 B") };
    // 07:00 in UTC is 09:00 in Berlin on 31 March, already summer time, so the rows are those of
    // the case above.
    QTest::newRow("given in UTC") << two << QStringLiteral("2026-03-31T07:00:00.000Z")
                                  << QStringList { QStringLiteral("2026-03-31 09:00-10:00 A"),
                                                   QStringLiteral("2026-03-31 11:30-12:00 B") };
    // A full day counts from midnight, so it comes before the event at 09:00 and is what the drop
    // time places. It moves by seven days, and the timed event moves by the same and stays at
    // 09:00.
    QTest::newRow("full day first, by whole days")
            << vevent("day@test",
                      "DTSTART;VALUE=DATE:20260324\r\nDTEND;VALUE=DATE:20260325\r\nSUMMARY:D\r\n")
                    + vevent("a@test",
                             "DTSTART;TZID=Europe/Berlin:20260324T090000\r\n"
                             "DTEND;TZID=Europe/Berlin:20260324T100000\r\nSUMMARY:A\r\n")
            << QStringLiteral("2026-03-31T00:00:00.000+02:00")
            << QStringList { QStringLiteral("2026-03-31 D"),
                             QStringLiteral("2026-03-31 09:00-10:00 A") };
    // The series moves by two days and an hour, and its end and exception must move along. It had
    // 2 and 16 March, with the 9th excluded; now it has the 4th and the 18th, with the 11th
    // excluded. An UNTIL left at 16 March would lose the 18th, and an EXDATE left on the 9th would
    // bring back the 11th.
    QTest::newRow("a series with its rule and exception")
            << vevent("s@test",
                      "DTSTART;TZID=Europe/Berlin:20260302T090000\r\n"
                      "DTEND;TZID=Europe/Berlin:20260302T093000\r\n"
                      "RRULE:FREQ=WEEKLY;UNTIL=20260316T080000Z\r\n"
                      "EXDATE;TZID=Europe/Berlin:20260309T090000\r\nSUMMARY:S\r\n")
            << QStringLiteral("2026-03-04T10:00:00.000+01:00")
            << QStringList { QStringLiteral("2026-03-04 10:00-10:30 S"),
                             QStringLiteral("2026-03-18 10:00-10:30 S") };
}

// With a drop time, the earliest event added starts there and the others keep their lengths and
// their distances from it.
void tst_ICalendarMime::dropTime()
{
    QFETCH(QByteArray, events);
    QFETCH(QString, dropTime);
    QFETCH(QStringList, expected);

    ICalendarModel target;
    QVERIFY(target.loadFile(m_target));
    target.setDateRange(rangeFirst, rangeLast);
    const QStringList before = occurrencesOf(m_target);
    const std::unique_ptr<QMimeData> data(calendarData(calendar(berlinZone + events), dropTime));
    // A move is taken like a copy here: the events are added to the file. Row 0 is the existing
    // event's, so its file is the one added to.
    QVERIFY2(target.dropMimeData(data.get(), Qt::MoveAction, 0, 0, QModelIndex()),
             qPrintable(target.errorString()));
    QCOMPARE(occurrencesOf(m_target), sorted(before + expected));
    // Adding the events and placing them at the drop time are one step: a single undo gives back
    // the original bytes.
    QVERIFY(target.undo());
    QCOMPARE(contents(m_target), targetCalendar());
}

void tst_ICalendarMime::dropTarget_data()
{
    QTest::addColumn<QString>("resource"); // the drop time's second line
    QTest::addColumn<QString>("rowOf"); // the source of the row dropped on
    QTest::addColumn<bool>("asParent"); // the row given as the parent, not as row
    QTest::addColumn<QString>("expected"); // the file added to

    // The read-only text comes first.
    QTest::newRow("no row: the first writable")
            << QString() << QString() << false << QStringLiteral("first.ics");
    // Second is not the first writable file, so the row must have decided.
    QTest::newRow("a row of the second")
            << QString() << QStringLiteral("second.ics") << false << QStringLiteral("second.ics");
    // Dropped onto a row instead of beside it: the row is then the parent, and the row number is
    // -1.
    QTest::newRow("on a row of the second")
            << QString() << QStringLiteral("second.ics") << true << QStringLiteral("second.ics");
    QTest::newRow("named by the drop time")
            << QStringLiteral("second.ics") << QString() << false << QStringLiteral("second.ics");
    // The name and the row disagree here, which is the one case that shows which of them wins.
    QTest::newRow("named over a row of the other")
            << QStringLiteral("first.ics") << QStringLiteral("second.ics") << false
            << QStringLiteral("first.ics");
}

// Which source a drop adds to: the one named, else the row's, else the first writable one.
void tst_ICalendarMime::dropTarget()
{
    QFETCH(QString, resource);
    QFETCH(QString, rowOf);
    QFETCH(bool, asParent);
    QFETCH(QString, expected);

    // A text without a file comes first: it cannot be written.
    ICalendarModel model;
    QVERIFY(model.loadData(QStringLiteral("text"),
                           calendar(vevent("text@test",
                                           "DTSTART:20260301T070000Z\r\n"
                                           "SUMMARY:Text\r\n"))));
    // What each file held before the drop, to show afterwards that the one not chosen is
    // unchanged.
    QMap<QString, QByteArray> files;
    // The order of loading matters: "first.ics" has to be the first source that can be written,
    // which the case without a row or a name relies on.
    for (const char *name : { "first.ics", "second.ics" }) {
        const QString path = m_dir->filePath(QLatin1String(name));
        const QByteArray text = calendar(
                vevent(name, "DTSTART:20260302T070000Z\r\nSUMMARY:" + QByteArray(name) + "\r\n"));
        QVERIFY(save(path, text));
        QVERIFY(model.loadFile(path));
        files.insert(QLatin1String(name), text);
    }
    model.setDateRange(rangeFirst, rangeLast);
    int row = -1;
    for (int r = 0; r < model.rowCount(); ++r) {
        // The role gives the path the file was loaded by, so the bare name from the data row is
        // completed with the directory before comparing.
        if (!rowOf.isEmpty()
            && model.index(r).data(ResourceRole).toString() == m_dir->filePath(rowOf))
            row = r;
    }
    QVERIFY(rowOf.isEmpty() || row >= 0);
    // The resource goes on a second line, by its full path. Without one the text is the time
    // alone, and the row or the order of the sources decides.
    const QString dropTime = QStringLiteral("2026-03-03T10:00:00.000+01:00")
            + (resource.isEmpty() ? QString() : QLatin1Char('\n') + m_dir->filePath(resource));
    const std::unique_ptr<QMimeData> data(calendarData(
            calendar(vevent("added@test", "DTSTART:20260301T080000Z\r\nSUMMARY:Added\r\n")),
            dropTime));
    const QModelIndex parent = asParent ? model.index(row) : QModelIndex();
    QVERIFY(model.canDropMimeData(data.get(), Qt::CopyAction, asParent ? -1 : row, 0, parent));
    QVERIFY2(model.dropMimeData(data.get(), Qt::CopyAction, asParent ? -1 : row, 0, parent),
             qPrintable(model.errorString()));
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QStringList rows = occurrencesOf(m_dir->filePath(it.key()));
        // The added event has no DTEND, so it starts and ends at 10:00. It was written for 1
        // March; finding it on the 3rd shows that the drop time was used as well as the right
        // file.
        if (it.key() == expected)
            QVERIFY2(rows.contains(QStringLiteral("2026-03-03 10:00-10:00 Added")),
                     qPrintable(rows.join(QLatin1Char(','))));
        else
            QCOMPARE(contents(m_dir->filePath(it.key())), it.value());
    }
}

void tst_ICalendarMime::refusedDrops_data()
{
    QTest::addColumn<QByteArray>("text"); // text/calendar; none when null
    QTest::addColumn<QString>("dropTime");
    QTest::addColumn<bool>("onReadOnlyRow");
    QTest::addColumn<bool>("canDrop"); // told before the text is read
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("sources"); // "text and file", "text" or "read-only file"

    // A calendar that can be dropped as it is, so in the cases that use it the refusal comes from
    // the target or the drop time.
    const QByteArray one
            = calendar(vevent("one@test", "DTSTART:20260301T080000Z\r\nSUMMARY:One\r\n"));
    QTest::newRow("garbage") << QByteArray("this is no calendar at all\r\n") << QString() << false
                             << true << QStringLiteral("cannot be read")
                             << QStringLiteral("text and file");
    QTest::newRow("a calendar without events")
            << calendar(berlinZone) << QString() << false << true << QStringLiteral("no event")
            << QStringLiteral("text and file");
    QTest::newRow("an event that cannot be read")
            << calendar(vevent("odd@test", "DTSTART;TZID=Nowhere/Else:20260301T080000\r\n"))
            << QString() << false << true
            << QStringLiteral("cannot be read: line 7: unknown time zone \"Nowhere/Else\"")
            << QStringLiteral("text and file");
    QTest::newRow("no text/calendar")
            << QByteArray() << QString() << false << false << QStringLiteral("no text/calendar")
            << QStringLiteral("text and file");
    // A writable file is loaded too, but a drop on a row is meant for that row's source: it is
    // refused and not passed on to the file.
    QTest::newRow("on a read-only text's row")
            << one << QString() << true << false << QStringLiteral("text: the source is read-only")
            << QStringLiteral("text and file");
    // The drop time is read when the model is asked whether it can take the drop, so a bad one is
    // refused before the calendar text is looked at. The same goes for the resource in the next
    // two cases.
    QTest::newRow("drop time no time") << one << QStringLiteral("tomorrow") << false << false
                                       << QStringLiteral("\"tomorrow\" is not a date and time")
                                       << QStringLiteral("text and file");
    QTest::newRow("an unknown resource")
            << one << QStringLiteral("2026-03-03T10:00:00.000+01:00\nnowhere.ics") << false << false
            << QStringLiteral("no calendar \"nowhere.ics\"") << QStringLiteral("text and file");
    QTest::newRow("a read-only text named")
            << one << QStringLiteral("2026-03-03T10:00:00.000+01:00\ntext") << false << false
            << QStringLiteral("text: the source is read-only") << QStringLiteral("text and file");
    // Placing it would move the start from 24 to 25 March at the same 09:00, but BYMONTHDAY=24
    // would go on picking the 24th. Only the text tells this, so canDropMimeData() still says yes
    // and the drop itself refuses.
    QTest::newRow("a series whose rule picks its days, to another day")
            << calendar(vevent("monthly@test",
                               "DTSTART:20260324T080000Z\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=24\r\n"))
            << QStringLiteral("2026-03-25T09:00:00.000+01:00") << false << true
            << QStringLiteral("cannot place \"monthly@test\" at that time: its rule picks the "
                              "days itself")
            << QStringLiteral("text and file");
    QTest::newRow("nothing writable: a text alone")
            << one << QString() << false << false << QStringLiteral("no calendar can be written to")
            << QStringLiteral("text");
    // The data directory's files are read-only for a user; root writes anywhere.
    if (::geteuid() != 0)
        QTest::newRow("nothing writable: a read-only file")
                << one << QString() << false << false
                << QStringLiteral("no calendar can be written to")
                << QStringLiteral("read-only file");
}

// A drop refused changes no file, makes no step and says why.
void tst_ICalendarMime::refusedDrops()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, dropTime);
    QFETCH(bool, onReadOnlyRow);
    QFETCH(bool, canDrop);
    QFETCH(QString, why);
    QFETCH(QString, sources);

    ICalendarModel model;
    if (sources != QLatin1String("read-only file"))
        QVERIFY(model.loadData(QStringLiteral("text"), targetCalendar()));
    // Done before the file is loaded, so the model never meets it as writable.
    if (sources == QLatin1String("read-only file"))
        QVERIFY(QFile::setPermissions(m_target, QFile::ReadOwner));
    if (sources != QLatin1String("text"))
        QVERIFY(model.loadFile(m_target));
    model.setDateRange(rangeFirst, rangeLast);
    const QStringList before = rowsOf(model);
    QMimeData data;
    if (!text.isNull())
        data.setData(QStringLiteral("text/calendar"), text);
    // Plain text is there in each case, so the one without text/calendar also shows that the model
    // does not fall back on it.
    data.setText(QStringLiteral("One"));
    if (!dropTime.isNull())
        data.setData(QLatin1String(DropTimeMimeType), dropTime.toUtf8());
    int row = -1;
    // The loop does not run at all unless a read-only row is asked for; the row then stays -1, a
    // drop on no row.
    for (int r = 0; onReadOnlyRow && r < model.rowCount(); ++r) {
        if (model.index(r).data(ResourceRole).toString() == QLatin1String("text"))
            row = r;
    }
    QVERIFY(!onReadOnlyRow || row >= 0);

    QCOMPARE(model.canDropMimeData(&data, Qt::CopyAction, row, 0, QModelIndex()), canDrop);
    // Made after the question above, so it counts only what the drop itself emits.
    QSignalSpy refused(&model, &ICalendarModel::changeRefused);
    QVERIFY(!model.dropMimeData(&data, Qt::CopyAction, row, 0, QModelIndex()));
    QVERIFY2(model.errorString().contains(why), qPrintable(model.errorString()));
    QCOMPARE(refused.count(), 1);
    // The signal carries the same text as errorString(), so a listener and a caller are told the
    // same reason.
    QCOMPARE(refused.at(0).at(0).toString(), model.errorString());
    QCOMPARE(contents(m_target), targetCalendar());
    QCOMPARE(contents(m_source), sourceCalendar());
    QCOMPARE(rowsOf(model), before);
    QVERIFY(!model.canUndo());
}

// A UID the file has becomes a new one, the same for a series and its moved occurrence; a copy
// dropped twice is two copies.
void tst_ICalendarMime::takenUidsRenamed()
{
    // In Berlin time the daily series is at 15:00 on 2, 3 and 4 March, and the second one is moved
    // to 18:00. Both its parts have the UID of the event already in the target, while "free@test"
    // is not taken there.
    const QByteArray dropped = calendar(
            newYorkZone
            + vevent("existing@test",
                     "DTSTART;TZID=America/New_York:20260302T090000\r\n"
                     "DTEND;TZID=America/New_York:20260302T100000\r\n"
                     "RRULE:FREQ=DAILY;COUNT=3\r\nSEQUENCE:7\r\nSUMMARY:Series\r\n")
            + vevent("existing@test",
                     "RECURRENCE-ID;TZID=America/New_York:20260303T090000\r\n"
                     "DTSTART;TZID=America/New_York:20260303T120000\r\n"
                     "DTEND;TZID=America/New_York:20260303T130000\r\nSEQUENCE:7\r\n"
                     "SUMMARY:Series moved\r\n")
            + vevent("free@test",
                     "DTSTART:20260305T080000Z\r\nDTEND:20260305T090000Z\r\nSUMMARY:Free\r\n"));
    const QStringList added { QStringLiteral("2026-03-02 15:00-16:00 Series"),
                              QStringLiteral("2026-03-03 18:00-19:00 Series moved"),
                              QStringLiteral("2026-03-04 15:00-16:00 Series"),
                              QStringLiteral("2026-03-05 09:00-10:00 Free") };
    ICalendarModel target;
    QVERIFY(target.loadFile(m_target));
    target.setDateRange(rangeFirst, rangeLast);
    const QStringList before = occurrencesOf(m_target);
    const std::unique_ptr<QMimeData> data(calendarData(dropped));

    QVERIFY2(target.dropMimeData(data.get(), Qt::CopyAction, -1, 0, QModelIndex()),
             qPrintable(target.errorString()));
    const QByteArray once = contents(m_target);
    QCOMPARE(occurrencesOf(m_target), sorted(before + added));
    // Four UIDs are expected: the file's own, the free one and two that are new. The two known
    // ones are counted and then taken out, which leaves the new ones, and these must be equal or
    // the moved occurrence would no longer belong to its series.
    QStringList uids = uidsIn(once);
    QCOMPARE(uids.count(QStringLiteral("existing@test")), 1);
    QCOMPARE(uids.count(QStringLiteral("free@test")), 1);
    uids.removeAll(QStringLiteral("existing@test"));
    uids.removeAll(QStringLiteral("free@test"));
    QCOMPARE(uids.size(), 2);
    QCOMPARE(uids.at(0), uids.at(1));
    // The three events added each start at SEQUENCE 0: the two that had 7, and the free one, which
    // had none. The existing event has no SEQUENCE to be counted.
    QCOMPARE(once.count("SEQUENCE:0\r\n"), 3);
    QVERIFY(!once.contains("SEQUENCE:7"));
    QCOMPARE(once.count("DTSTAMP:20200101T000000Z"), 1); // the existing event's own
    QCOMPARE(once.count("BEGIN:VTIMEZONE"), 1);

    // The same data again, with "free@test" now taken by the first drop. This time it gets a new
    // UID as well, so the name is still found once.
    QVERIFY(target.dropMimeData(data.get(), Qt::CopyAction, -1, 0, QModelIndex()));
    const QByteArray twice = contents(m_target);
    QCOMPARE(occurrencesOf(m_target), sorted(before + added + added));
    QCOMPARE(uidsIn(twice).count(QStringLiteral("free@test")), 1);
    QCOMPARE(twice.count("BEGIN:VTIMEZONE"), 1); // the file's own is used

    // Each drop is a step of its own, so the first undo leaves the first copy in place.
    QVERIFY(target.undo());
    QCOMPARE(contents(m_target), once);
    QVERIFY(target.undo());
    QCOMPARE(contents(m_target), targetCalendar());
    QVERIFY(target.redo());
    // Redo gives back the same bytes, with the UIDs made at the first drop; making new ones would
    // give a different text.
    QCOMPARE(contents(m_target), once);
}

// Every row can be dragged; the model takes drops while a source can be written.
void tst_ICalendarMime::transferFlags()
{
    ICalendarModel model;
    // A text without a file to write to: its rows can be dragged but not edited, and there is
    // nowhere to drop.
    QVERIFY(model.loadData(QStringLiteral("text"), targetCalendar()));
    model.setDateRange(rangeFirst, rangeLast);
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(model.flags(model.index(0)) & Qt::ItemIsDragEnabled);
    QVERIFY(!(model.flags(model.index(0)) & Qt::ItemIsEditable));
    // The flags of the invalid index stand for the model as a whole, which a view asks when a drop
    // is on no row.
    QVERIFY(!(model.flags(QModelIndex()) & Qt::ItemIsDropEnabled));
    QVERIFY(model.loadFile(m_target));
    // Loading one writable file is enough to turn drops on, although the read-only text is still
    // there.
    QVERIFY(model.flags(QModelIndex()) & Qt::ItemIsDropEnabled);
    for (int row = 0; row < model.rowCount(); ++row)
        QVERIFY(model.flags(model.index(row)) & Qt::ItemIsDragEnabled);
    QCOMPARE(model.supportedDropActions(), Qt::CopyAction | Qt::MoveAction);
    QCOMPARE(model.supportedDragActions(), Qt::CopyAction | Qt::MoveAction);
}

// Models and mime data need no windows, so a core application will do and the test runs without a
// display.
QTEST_GUILESS_MAIN(tst_ICalendarMime)
#include "tst_icalendarmime.moc"
