// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// Changes made through ICalendarModel written back to the file. What a change did is judged by
// the occurrences read back from the written file by a fresh model, against the occurrences
// before the change transformed by what the change means (worked out here from the rows, not
// from the file). The test runs in Europe/Berlin, the zone of the fixtures, so that a wall time
// is a local time.
#include <Zentrav/icalendarmodel.h>

#include "support/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <unistd.h>

using namespace Zentrav;

using TestSupport::contents;
using TestSupport::save;

namespace {

const QDate rangeFirst(1997, 1, 1);
const QDate rangeLast(2027, 12, 31);

// A calendar of one series and, around it, what must come through every change unchanged: a
// VTIMEZONE, an X- property, an alarm and a single event.
QByteArray calendarWith(const char *event)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Zentrav//Test//EN\r\n"
                      "X-WR-CALNAME:Kept\r\n"
                      "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
                      "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\n"
                      "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\n"
                      "END:DAYLIGHT\r\n"
                      "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\n"
                      "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\n"
                      "END:STANDARD\r\nEND:VTIMEZONE\r\n"
                      "BEGIN:VEVENT\r\nUID:single@test\r\nDTSTAMP:20260101T000000Z\r\n"
                      "DTSTART;TZID=Europe/Berlin:20260305T140000\r\n"
                      "DTEND;TZID=Europe/Berlin:20260305T150000\r\nSUMMARY:Single\r\n"
                      "X-KEPT;X-PARAM=yes:value\r\n"
                      "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Soon\r\nTRIGGER:-PT15M\r\n"
                      "END:VALARM\r\nEND:VEVENT\r\n";
    return text + event + "END:VCALENDAR\r\n";
}

// The fixtures' series, all in Europe/Berlin; taken from RFC 5545's examples of rules.
QByteArray fixture(const QByteArray &name)
{
    static const QHash<QByteArray, QByteArray> events {
        // Daily for 10 occurrences, across the change to summer time on 29 March.
        { "daily-count",
          "BEGIN:VEVENT\r\nUID:series@test\r\nDTSTAMP:20260101T000000Z\r\n"
          "DTSTART;TZID=Europe/Berlin:20260323T090000\r\n"
          "DTEND;TZID=Europe/Berlin:20260323T100000\r\nRRULE:FREQ=DAILY;COUNT=10\r\n"
          "SUMMARY:Series\r\nX-SERIES-NOTE;X-P=1:kept\r\n"
          "DESCRIPTION:A note longer than a line may be\\, so that it is folded when wr\r\n"
          " itten again: one two three four five six seven eight nine ten.\r\n"
          "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Series soon\r\nTRIGGER:-PT5M\r\n"
          "END:VALARM\r\nEND:VEVENT\r\n" },
        // Daily until a day, with an exception.
        { "daily-until",
          "BEGIN:VEVENT\r\nUID:series@test\r\nDTSTAMP:20260101T000000Z\r\n"
          "DTSTART;TZID=Europe/Berlin:20260325T090000\r\n"
          "DTEND;TZID=Europe/Berlin:20260325T093000\r\n"
          "RRULE:FREQ=DAILY;UNTIL=20260405T070000Z\r\n"
          "EXDATE;TZID=Europe/Berlin:20260330T090000\r\nSUMMARY:Series\r\nEND:VEVENT\r\n" },
        // Weekly on Tuesday and Thursday for five weeks.
        { "weekly-byday",
          "BEGIN:VEVENT\r\nUID:series@test\r\nDTSTAMP:20260101T000000Z\r\n"
          "DTSTART;TZID=Europe/Berlin:20260303T090000\r\nDURATION:PT1H\r\n"
          "RRULE:FREQ=WEEKLY;UNTIL=20260404T000000Z;WKST=SU;BYDAY=TU,TH\r\n"
          "SUMMARY:Series\r\nEND:VEVENT\r\n" },
        // Monthly on the second-to-last Monday for 6 months.
        { "monthly-position",
          "BEGIN:VEVENT\r\nUID:series@test\r\nDTSTAMP:20260101T000000Z\r\n"
          "DTSTART;TZID=Europe/Berlin:20260119T100000\r\n"
          "DTEND;TZID=Europe/Berlin:20260119T110000\r\nRRULE:FREQ=MONTHLY;COUNT=6;BYDAY=-2MO\r\n"
          "SUMMARY:Series\r\nEND:VEVENT\r\n" },
        // Weekly with an exception and two overrides, one moved to another day.
        { "overrides",
          "BEGIN:VEVENT\r\nUID:series@test\r\nDTSTAMP:20260101T000000Z\r\n"
          "DTSTART;TZID=Europe/Berlin:20260302T100000\r\n"
          "DTEND;TZID=Europe/Berlin:20260302T110000\r\nRRULE:FREQ=WEEKLY;COUNT=7\r\n"
          "EXDATE;TZID=Europe/Berlin:20260330T100000\r\nSUMMARY:Series\r\nEND:VEVENT\r\n"
          "BEGIN:VEVENT\r\nUID:series@test\r\nDTSTAMP:20260101T000000Z\r\n"
          "RECURRENCE-ID;TZID=Europe/Berlin:20260309T100000\r\n"
          "DTSTART;TZID=Europe/Berlin:20260310T130000\r\n"
          "DTEND;TZID=Europe/Berlin:20260310T153000\r\nSUMMARY:Series moved\r\nEND:VEVENT\r\n"
          "BEGIN:VEVENT\r\nUID:series@test\r\nDTSTAMP:20260101T000000Z\r\n"
          "RECURRENCE-ID;TZID=Europe/Berlin:20260323T100000\r\n"
          "DTSTART;TZID=Europe/Berlin:20260323T120000\r\nSUMMARY:Series later\r\n"
          "END:VEVENT\r\n" },
        // Given by dates alone, two in one RDATE, one of them an override.
        { "rdates",
          "BEGIN:VEVENT\r\nUID:series@test\r\nDTSTAMP:20260101T000000Z\r\n"
          "DTSTART;TZID=Europe/Berlin:20260302T100000\r\n"
          "DTEND;TZID=Europe/Berlin:20260302T110000\r\n"
          "RDATE;TZID=Europe/Berlin:20260304T100000,20260306T100000\r\n"
          "RDATE;TZID=Europe/Berlin:20260310T100000\r\nSUMMARY:Series\r\nEND:VEVENT\r\n"
          "BEGIN:VEVENT\r\nUID:series@test\r\nDTSTAMP:20260101T000000Z\r\n"
          "RECURRENCE-ID;TZID=Europe/Berlin:20260306T100000\r\n"
          "DTSTART;TZID=Europe/Berlin:20260306T150000\r\n"
          "DTEND;TZID=Europe/Berlin:20260306T153000\r\nSUMMARY:Series moved\r\nEND:VEVENT\r\n" },
        // In UTC: a day's move of all of them has no one meaning across a change of offset.
        { "daily-utc",
          "BEGIN:VEVENT\r\nUID:series@test\r\nDTSTAMP:20260101T000000Z\r\n"
          "DTSTART:20260325T080000Z\r\nDTEND:20260325T090000Z\r\n"
          "RRULE:FREQ=DAILY;UNTIL=20260401T080000Z\r\nSUMMARY:Series\r\nEND:VEVENT\r\n" },
        // In floating local time, until a floating time.
        { "daily-floating",
          "BEGIN:VEVENT\r\nUID:series@test\r\nDTSTAMP:20260101T000000Z\r\n"
          "DTSTART:20260325T090000\r\nDTEND:20260325T094500\r\n"
          "RRULE:FREQ=DAILY;UNTIL=20260401T090000\r\nSUMMARY:Series\r\nEND:VEVENT\r\n" },
        // Full days, daily for six.
        { "days",
          "BEGIN:VEVENT\r\nUID:series@test\r\nDTSTAMP:20260101T000000Z\r\n"
          "DTSTART;VALUE=DATE:20260323\r\nDTEND;VALUE=DATE:20260324\r\n"
          "RRULE:FREQ=DAILY;COUNT=6\r\nSUMMARY:Series\r\nEND:VEVENT\r\n" },
    };
    return calendarWith(events.value(name).constData());
}

struct Shown
{
    QDateTime start;
    QDateTime end;
    QString subject;
    bool fullDay = false;
    QString series;
    QDateTime occurrence;

    bool operator==(const Shown &o) const
    {
        return start == o.start && end == o.end && subject == o.subject && fullDay == o.fullDay;
    }
    bool operator<(const Shown &o) const
    {
        return std::tie(start, end, subject) < std::tie(o.start, o.end, o.subject);
    }
};

// The rows as text, for a failed comparison to show them.
QStringList described(const std::vector<Shown> &rows)
{
    QStringList texts;
    for (const Shown &s : rows)
        texts.append(s.start.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QLatin1Char('-')
                     + s.end.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QLatin1Char(' ')
                     + s.subject);
    return texts;
}

std::vector<Shown> rowsOf(const ICalendarModel &model)
{
    std::vector<Shown> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        rows.push_back({ index.data(StartRole).toDateTime(), index.data(EndRole).toDateTime(),
                         index.data(SubjectRole).toString(), index.data(FullDayRole).toBool(),
                         index.data(SeriesRole).toString(),
                         index.data(OccurrenceRole).toDateTime() });
    }
    return rows;
}

std::vector<Shown> sortedRowsOf(const ICalendarModel &model)
{
    std::vector<Shown> rows = rowsOf(model);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The occurrences a file holds, as a fresh model reads them, in a fixed order.
std::vector<Shown> occurrencesOf(const QString &path)
{
    ICalendarModel model;
    if (!model.loadFile(path))
        return {};
    model.setDateRange(rangeFirst, rangeLast);
    std::vector<Shown> rows = rowsOf(model);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The rows of the series, by the start their rule gave them.
std::vector<int> seriesRows(const ICalendarModel &model)
{
    std::vector<int> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (!model.index(row).data(SeriesRole).toString().isEmpty())
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end(), [&model](int a, int b) {
        return model.index(a).data(OccurrenceRole).toDateTime()
                < model.index(b).data(OccurrenceRole).toDateTime();
    });
    return rows;
}

QVariantMap change(const QDateTime &start, const QDateTime &end, EditScope scope)
{
    return { { QStringLiteral("start"), start },
             { QStringLiteral("end"), end },
             { QStringLiteral("scope"), int(scope) } };
}

// Every content line of an iCalendar text ends with CRLF and no physical line is longer than
// 75 octets.
bool wellFolded(const QByteArray &text)
{
    for (const QByteArray &line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        if (!line.endsWith('\r') || line.size() - 1 > 75)
            return false;
    }
    return text.endsWith("\r\n");
}

} // namespace

class tst_ICalendarWrite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void edits_data();
    void edits();
    void testFiles_data();
    void testFiles();
    void changedEventsSay();
    void refusedMoves_data();
    void refusedMoves();
    void plainRoles_data();
    void plainRoles();
    void partsNotRead_data();
    void partsNotRead();
    void removeRowsIsOneChange();
    void readOnlySources();
    void unchangedFileNotWritten();
    void keepsPermissions();
    void changedOnDisk_data();
    void changedOnDisk();
    void undoOverAnotherProgramsChange();
    void failedWrites_data();
    void failedWrites();
    void randomEditsUndone();
    void staleWhenGone_data();
    void staleWhenGone();
    void reloadedWhenReplaced_data();
    void reloadedWhenReplaced();
    void ownSavesNotReadAgain();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void tst_ICalendarWrite::initTestCase()
{
    QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Berlin"));
}

void tst_ICalendarWrite::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("calendar.ics"));
}

enum class Op { Move, MoveDay, Resize, Remove };

void tst_ICalendarWrite::edits_data()
{
    QTest::addColumn<QByteArray>("series");
    QTest::addColumn<int>("pick"); // the occurrence changed, in the order of the rule
    QTest::addColumn<int>("op");
    QTest::addColumn<EditScope>("scope");

    const struct
    {
        const char *name;
        int pick;
        bool dayMoves; // its rule lets every occurrence move to another day
    } series[] = {
        { "daily-count", 3, true },    { "daily-until", 2, true },
        { "weekly-byday", 3, true },   { "monthly-position", 2, false },
        { "overrides", 1, true },      { "overrides", 2, true },
        { "days", 2, true },           { "rdates", 1, true },
        { "rdates", 2, true },         { "daily-utc", 2, false },
        { "daily-floating", 3, true },
    };
    const struct
    {
        const char *name;
        Op op;
    } ops[] = { { "move", Op::Move },
                { "move-day", Op::MoveDay },
                { "resize", Op::Resize },
                { "remove", Op::Remove } };
    const struct
    {
        const char *name;
        EditScope scope;
    } scopes[] = { { "this", EditScope::ThisOccurrence },
                   { "following", EditScope::ThisAndFollowing },
                   { "all", EditScope::AllOccurrences } };
    for (const auto &s : series) {
        for (const auto &o : ops) {
            for (const auto &sc : scopes) {
                if (o.op == Op::MoveDay && !s.dayMoves && sc.scope != EditScope::ThisOccurrence)
                    continue; // refusedMoves()
                if (QByteArrayView(s.name) == "days" && o.op == Op::Move)
                    continue; // a full day moves by days
                QTest::addRow("%s #%d %s %s", s.name, s.pick, o.name, sc.name)
                        << QByteArray(s.name) << s.pick << int(o.op) << sc.scope;
            }
        }
    }
}

// For every series × change × scope, the occurrences read back from the written file are the
// ones before, with the change's occurrences moved, resized or gone as it says; undo gives the
// file back byte for byte and redo the change again.
void tst_ICalendarWrite::edits()
{
    QFETCH(QByteArray, series);
    QFETCH(int, pick);
    QFETCH(int, op);
    QFETCH(EditScope, scope);
    const QByteArray original = fixture(series);
    QVERIFY(save(m_path, original));

    ICalendarModel model;
    QVERIFY(model.loadFile(m_path));
    QVERIFY(model.isWritable(m_path));
    model.setDateRange(rangeFirst, rangeLast);
    const std::vector<int> rows = seriesRows(model);
    QVERIFY(int(rows.size()) > pick);
    const QModelIndex picked = model.index(rows[size_t(pick)]);
    QVERIFY(model.flags(picked) & Qt::ItemIsEditable);
    const QDateTime k = picked.data(OccurrenceRole).toDateTime();
    const QDateTime start = picked.data(StartRole).toDateTime();
    const QDateTime end = picked.data(EndRole).toDateTime();
    QVERIFY(k.isValid());

    // What the change means for each row, worked out from the rows alone.
    const bool fullDay = picked.data(FullDayRole).toBool();
    const qint64 days = Op(op) == Op::MoveDay || fullDay ? 1 : 0;
    const qint64 secs = Op(op) == Op::Move ? 90 * 60 : 0;
    const qint64 longer = Op(op) == Op::Resize ? (fullDay ? 0 : 30 * 60) : 0;
    const qint64 longerDays = Op(op) == Op::Resize && fullDay ? 1 : 0;
    auto moved = [&](const QDateTime &t) {
        return t.addDays(days).addSecs(secs);
    };
    const std::vector<Shown> before = occurrencesOf(m_path);
    std::vector<Shown> expected;
    const bool pickedOverride = picked.data(SubjectRole).toString() != QLatin1String("Series");
    for (const Shown &row : before) {
        const bool inSeries = !row.series.isEmpty();
        const bool chosen = inSeries
                && (scope == EditScope::AllOccurrences
                    || (scope == EditScope::ThisOccurrence ? row.occurrence == k
                                                           : row.occurrence >= k));
        if (!chosen) {
            expected.push_back(row);
            continue;
        }
        if (Op(op) == Op::Remove)
            continue;
        // Overrides keep their own times, but for the one changed.
        const bool isOverride = row.subject != QLatin1String("Series");
        if (isOverride && row.occurrence != k && scope != EditScope::ThisOccurrence) {
            expected.push_back(row);
            continue;
        }
        Shown changed = row;
        if (Op(op) == Op::Resize) {
            changed.end = row.end.addSecs(longer).addDays(longerDays);
        } else {
            changed.start = moved(row.start);
            changed.end = moved(row.end);
        }
        expected.push_back(changed);
    }
    // A full-day series resized by a day shows each occurrence on one day more.
    if (fullDay && Op(op) == Op::Resize) {
        std::vector<Shown> split;
        for (const Shown &row : expected) {
            if (!row.fullDay) {
                split.push_back(row);
                continue;
            }
            for (QDate day = row.start.date(); day < row.end.date(); day = day.addDays(1))
                split.push_back({ QDateTime(day, QTime(0, 0)),
                                  QDateTime(day.addDays(1), QTime(0, 0)), row.subject, true,
                                  row.series, row.occurrence });
        }
        expected = split;
    }
    std::sort(expected.begin(), expected.end());

    QDateTime newStart = start;
    QDateTime newEnd = end;
    bool done = false;
    if (Op(op) == Op::Remove) {
        done = model.removeOccurrence(picked.row(), scope);
    } else {
        if (Op(op) == Op::Resize) {
            newEnd = end.addSecs(longer).addDays(longerDays);
        } else {
            newStart = moved(start);
            newEnd = moved(end);
        }
        done = model.setData(picked, change(newStart, newEnd, scope), EditRole);
    }
    QVERIFY2(done, qPrintable(model.errorString()));
    Q_UNUSED(pickedOverride);

    const QByteArray written = contents(m_path);
    QVERIFY(written != original);
    std::vector<Shown> after = occurrencesOf(m_path);
    QCOMPARE(described(after), described(expected));
    // The model shows what the file holds.
    std::vector<Shown> shown = rowsOf(model);
    std::sort(shown.begin(), shown.end());
    QCOMPARE(described(shown), described(after));
    // The rest of the file as it was: the zone, the single event with its alarm.
    const qsizetype rest = original.indexOf("BEGIN:VEVENT\r\nUID:series@test");
    QVERIFY(written.startsWith(original.left(rest)));
    QVERIFY(wellFolded(written.mid(rest)));

    QVERIFY(model.canUndo());
    QVERIFY2(model.undo(), qPrintable(model.errorString()));
    QCOMPARE(contents(m_path), original);
    QCOMPARE(described(occurrencesOf(m_path)), described(before));
    shown = rowsOf(model);
    std::sort(shown.begin(), shown.end());
    QCOMPARE(described(shown), described(before));
    QVERIFY(model.redo());
    QCOMPARE(contents(m_path), written);
    shown = rowsOf(model);
    std::sort(shown.begin(), shown.end());
    QCOMPARE(described(shown), described(after));
}

void tst_ICalendarWrite::testFiles_data()
{
    QTest::addColumn<QString>("name");
    const QStringList names
            = QDir(QStringLiteral(ZENTRAV_ICAL_DATA))
                      .entryList({ QStringLiteral("*.ics") }, QDir::Files, QDir::Name);
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

// The first occurrence of each of the reader's test files moved by its row alone: the others
// stay as they were; or the change is refused with a reason, the file unchanged. Undo gives the
// file back byte for byte.
void tst_ICalendarWrite::testFiles()
{
    QFETCH(QString, name);
    const QByteArray original = contents(QStringLiteral(ZENTRAV_ICAL_DATA "/") + name);
    QVERIFY(save(m_path, original));
    ICalendarModel model;
    if (!model.loadFile(m_path))
        QSKIP("a file the reader does not read at all");
    model.setDateRange(rangeFirst, rangeLast);
    if (model.rowCount() == 0)
        QSKIP("no occurrence in the days shown");
    const QModelIndex picked = model.index(0);
    const bool fullDay = picked.data(FullDayRole).toBool();
    const QDateTime start = picked.data(StartRole).toDateTime();
    const QDateTime end = picked.data(EndRole).toDateTime();
    const QString subject = picked.data(SubjectRole).toString();
    const QString identifier = picked.data(IdentifierRole).toString();
    auto moved = [fullDay](const QDateTime &t) {
        return fullDay ? t.addDays(1) : t.addSecs(1800);
    };
    const std::vector<Shown> before = occurrencesOf(m_path);
    if (!model.setData(picked, change(moved(start), moved(end), EditScope::ThisOccurrence),
                       EditRole)) {
        QVERIFY(!model.errorString().isEmpty());
        QCOMPARE(contents(m_path), original);
        qInfo("refused: %s", qPrintable(model.errorString()));
        return;
    }
    // The row moved, the others as they were.
    std::vector<Shown> expected;
    bool found = false;
    for (Shown row : before) {
        if (!found && row.start == start && row.end == end && row.subject == subject) {
            row.start = moved(row.start);
            row.end = moved(row.end);
            found = true;
        }
        expected.push_back(row);
    }
    QVERIFY(found);
    std::sort(expected.begin(), expected.end());
    QVERIFY(!identifier.contains(QLatin1Char('#'))); // not a day of a longer full-day event
    QCOMPARE(described(occurrencesOf(m_path)), described(expected));
    QVERIFY(model.undo());
    QCOMPARE(contents(m_path), original);
}

// A changed event says so; its times keep their zone; what the reader does not use is kept.
void tst_ICalendarWrite::changedEventsSay()
{
    QVERIFY(save(m_path, fixture("daily-count")));
    ICalendarModel model;
    QVERIFY(model.loadFile(m_path));
    model.setDateRange(rangeFirst, rangeLast);
    const QModelIndex all = model.index(seriesRows(model)[0]);
    const QDateTime start = all.data(StartRole).toDateTime();
    QVERIFY(model.setData(all,
                          change(start.addSecs(3600), all.data(EndRole).toDateTime().addSecs(3600),
                                 EditScope::AllOccurrences),
                          EditRole));
    const QModelIndex one = model.index(seriesRows(model)[4]);
    QVERIFY(model.setData(one,
                          change(one.data(StartRole).toDateTime().addSecs(1800), QDateTime(),
                                 EditScope::ThisOccurrence),
                          EditRole));
    const QModelIndex later = model.index(seriesRows(model)[7]);
    QVERIFY(model.setData(later,
                          change(later.data(StartRole).toDateTime().addSecs(600), QDateTime(),
                                 EditScope::ThisAndFollowing),
                          EditRole));
    const QByteArray text = contents(m_path);
    const QByteArray series = text.mid(text.indexOf("UID:series@test"));
    // The series was changed twice, its override made with the series' next sequence.
    QVERIFY2(series.contains("SEQUENCE:2"), series.constData());
    QVERIFY(series.contains("DTSTART;TZID=Europe/Berlin:20260323T100000"));
    QVERIFY(series.contains("RECURRENCE-ID;TZID=Europe/Berlin:20260327T100000"));
    QVERIFY(series.contains("DTSTART;TZID=Europe/Berlin:20260327T103000"));
    QVERIFY(series.contains("RRULE:FREQ=DAILY;COUNT=7"));
    QVERIFY(series.contains("RRULE:FREQ=DAILY;COUNT=3"));
    QVERIFY(series.contains("DTSTART;TZID=Europe/Berlin:20260330T101000"));
    QVERIFY(series.contains("LAST-MODIFIED:"));
    QCOMPARE(series.count("X-SERIES-NOTE;X-P=1:kept"), 3); // the series, its override, its rest
    QCOMPARE(series.count("BEGIN:VALARM"), 3);
    QVERIFY(wellFolded(series));
    QVERIFY(!series.contains("DTSTAMP:20260101T000000Z"));
    // The new series has a UID of its own.
    ICalendarModel reread;
    QVERIFY(reread.loadFile(m_path));
    QCOMPARE(reread.eventCount(m_path), 4); // the single event, two series, one override
    reread.setDateRange(rangeFirst, rangeLast);
    const std::vector<int> rows = seriesRows(reread);
    QCOMPARE(rows.size(), size_t(10));
    QCOMPARE(reread.index(rows.back()).data(NoteRole).toString(),
             QStringLiteral("A note longer than a line may be, so that it is folded when written "
                            "again: one two three four five six seven eight nine ten."));
    QVERIFY(reread.index(rows.front()).data(SeriesRole).toString()
            != reread.index(rows.back()).data(SeriesRole).toString());
}

void tst_ICalendarWrite::refusedMoves_data()
{
    QTest::addColumn<QByteArray>("series");
    QTest::addColumn<EditScope>("scope");
    QTest::addColumn<QString>("reason");
    QTest::newRow("by position, all") << QByteArray("monthly-position") << EditScope::AllOccurrences
                                      << QStringLiteral("picks the days itself");
    QTest::newRow("by position, following")
            << QByteArray("monthly-position") << EditScope::ThisAndFollowing
            << QStringLiteral("picks the days itself");
}

// A move of every occurrence to another day that the rule cannot say is refused, the file
// and the rows unchanged.
void tst_ICalendarWrite::refusedMoves()
{
    QFETCH(QByteArray, series);
    QFETCH(EditScope, scope);
    QFETCH(QString, reason);
    const QByteArray original = fixture(series);
    QVERIFY(save(m_path, original));
    ICalendarModel model;
    QVERIFY(model.loadFile(m_path));
    model.setDateRange(rangeFirst, rangeLast);
    QSignalSpy refused(&model, &ICalendarModel::changeRefused);
    const std::vector<Shown> before = rowsOf(model);
    const QModelIndex picked = model.index(seriesRows(model)[2]);
    QVERIFY(!model.setData(picked,
                           change(picked.data(StartRole).toDateTime().addDays(1),
                                  picked.data(EndRole).toDateTime().addDays(1), scope),
                           EditRole));
    QVERIFY2(model.errorString().contains(reason), qPrintable(model.errorString()));
    QVERIFY(model.errorString().startsWith(m_path));
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.at(0).at(0).toString(), model.errorString());
    QCOMPARE(contents(m_path), original);
    QCOMPARE(described(rowsOf(model)), described(before));
    QVERIFY(!model.canUndo());
}

void tst_ICalendarWrite::plainRoles_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("startShift"); // minutes
    QTest::addColumn<int>("endShift");
    QTest::newRow("start moves keeping the length") << int(StartRole) << 45 << 45;
    QTest::newRow("end resizes") << int(EndRole) << 0 << 45;
    QTest::newRow("a map with the start only moves") << int(EditRole) << 45 << 45;
}

// A single event changed with StartRole, EndRole or a map of EditRole with a start alone.
void tst_ICalendarWrite::plainRoles()
{
    QFETCH(int, role);
    QFETCH(int, startShift);
    QFETCH(int, endShift);
    QVERIFY(save(m_path, fixture("daily-count")));
    ICalendarModel model;
    QVERIFY(model.loadFile(m_path));
    model.setDateRange(QDate(2026, 3, 5), QDate(2026, 3, 5));
    QCOMPARE(model.rowCount(), 1);
    const QModelIndex single = model.index(0);
    QVERIFY(single.data(SeriesRole).toString().isEmpty());
    QVERIFY(!single.data(OccurrenceRole).toDateTime().isValid());
    const QDateTime start = single.data(StartRole).toDateTime();
    const QDateTime end = single.data(EndRole).toDateTime();
    QVariant value;
    if (role == StartRole)
        value = start.addSecs(60 * startShift);
    else if (role == EndRole)
        value = end.addSecs(60 * endShift);
    else
        value = QVariantMap { { QStringLiteral("start"), start.addSecs(60 * startShift) } };
    QSignalSpy saved(&model, &ICalendarModel::saved);
    QVERIFY2(model.setData(single, value, role), qPrintable(model.errorString()));
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).toString(), m_path);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0).data(StartRole).toDateTime(), start.addSecs(60 * startShift));
    QCOMPARE(model.index(0).data(EndRole).toDateTime(), end.addSecs(60 * endShift));
    const QByteArray text = contents(m_path);
    QVERIFY(text.contains("SEQUENCE:1"));
    QVERIFY(text.contains("X-KEPT;X-PARAM=yes:value"));
    QVERIFY(text.contains("TRIGGER:-PT15M"));
    QVERIFY(!model.setData(single, QStringLiteral("x"), SubjectRole));
}

void tst_ICalendarWrite::partsNotRead_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("written");
    QTest::newRow("an empty DESCRIPTION is written again") << QByteArray("DESCRIPTION:") << true;
    QTest::newRow("an unreadable DTSTAMP refuses") << QByteArray("DTSTAMP:garbage") << false;
    QTest::newRow("an empty X- property refuses") << QByteArray("X-EMPTY;X-P=1:") << false;
}

// What libical drops of an event when reading it is not lost by writing the event again: put
// back when it is known, else the change is refused.
void tst_ICalendarWrite::partsNotRead()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, written);
    const QByteArray event = "BEGIN:VEVENT\r\nUID:odd@test\r\nDTSTART:20260306T100000Z\r\n"
                             "DTEND:20260306T110000Z\r\nSUMMARY:Odd\r\n"
            + line + "\r\nEND:VEVENT\r\n";
    const QByteArray original = calendarWith(event.constData());
    QVERIFY(save(m_path, original));
    ICalendarModel model;
    QVERIFY(model.loadFile(m_path));
    model.setDateRange(QDate(2026, 3, 6), QDate(2026, 3, 6));
    QCOMPARE(model.rowCount(), 1);
    const QDateTime start = model.index(0).data(StartRole).toDateTime();
    QCOMPARE(model.setData(model.index(0), start.addSecs(3600), StartRole), written);
    if (written) {
        const QByteArray text = contents(m_path);
        QVERIFY(text.contains("DTSTART:20260306T110000Z"));
        QVERIFY(text.contains(QByteArray("\r\n" + line + "\r\n")));
        QVERIFY(!text.contains("X-LIC-ERROR"));
    } else {
        QVERIFY2(model.errorString().contains(QLatin1String("cannot read")),
                 qPrintable(model.errorString()));
        QCOMPARE(contents(m_path), original);
    }
}

// Rows removed together are one change, undone at once, even after the host loaded the file it
// saw written again.
void tst_ICalendarWrite::removeRowsIsOneChange()
{
    const QByteArray original = fixture("overrides");
    QVERIFY(save(m_path, original));
    ICalendarModel model;
    QVERIFY(model.loadFile(m_path));
    model.setDateRange(rangeFirst, rangeLast);
    QCOMPARE(model.rowCount(), 7); // the single event, five of the series' seven
    QSignalSpy undoState(&model, &ICalendarModel::undoStateChanged);
    QVERIFY2(model.removeRows(0, model.rowCount()), qPrintable(model.errorString()));
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(occurrencesOf(m_path).empty());
    QCOMPARE(undoState.count(), 1);
    QVERIFY(model.loadFile(m_path));
    QVERIFY(model.canUndo());
    QVERIFY(model.undo());
    QCOMPARE(contents(m_path), original);
    QCOMPARE(model.rowCount(), 7);
    QVERIFY(!model.canUndo());
    QVERIFY(model.canRedo());
    // Loading a file changed since forgets the steps: they were of another text.
    QVERIFY(save(m_path, fixture("days")));
    QVERIFY(model.loadFile(m_path));
    QVERIFY(!model.canRedo());
}

// A text without a file and a file that cannot be written give read-only rows.
void tst_ICalendarWrite::readOnlySources()
{
    ICalendarModel model;
    QVERIFY(model.loadData(QStringLiteral("text"), fixture("daily-count")));
    model.setDateRange(QDate(2026, 3, 5), QDate(2026, 3, 5));
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(!model.isWritable(QStringLiteral("text")));
    QVERIFY(!(model.flags(model.index(0)) & Qt::ItemIsEditable));
    QVERIFY(model.flags(model.index(0)) & Qt::ItemIsEnabled);
    const QDateTime start = model.index(0).data(StartRole).toDateTime();
    QVERIFY(!model.setData(model.index(0), start.addSecs(600), StartRole));
    QVERIFY(model.errorString().contains(QLatin1String("read-only")));
    QVERIFY(!model.removeRows(0, 1));
    QCOMPARE(model.index(0).data(StartRole).toDateTime(), start);

    // The data directory's files are read-only for a user; root writes anywhere.
    if (::geteuid() != 0) {
        QVERIFY(save(m_path, fixture("daily-count")));
        QVERIFY(QFile::setPermissions(m_path, QFile::ReadOwner));
        ICalendarModel file;
        QVERIFY(file.loadFile(m_path));
        QVERIFY(!file.isWritable(m_path));
    }
}

// A change that changes nothing writes nothing: the file keeps its inode and its time.
void tst_ICalendarWrite::unchangedFileNotWritten()
{
    QVERIFY(save(m_path, fixture("daily-count")));
    const QDateTime old(QDate(2020, 1, 1), QTime(12, 0));
    {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    ICalendarModel model;
    QVERIFY(model.loadFile(m_path));
    model.setDateRange(QDate(2026, 3, 5), QDate(2026, 3, 5));
    QSignalSpy saved(&model, &ICalendarModel::saved);
    const QModelIndex single = model.index(0);
    QVERIFY(model.setData(single, single.data(StartRole), StartRole));
    QCOMPARE(saved.count(), 0);
    QVERIFY(!model.canUndo());
    QCOMPARE(QFileInfo(m_path).lastModified(), old);
}

void tst_ICalendarWrite::keepsPermissions()
{
    QVERIFY(save(m_path, fixture("daily-count")));
    // Neither what the umask gives a new file nor what a temporary file gets.
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(m_path, permissions));
    ICalendarModel model;
    QVERIFY(model.loadFile(m_path));
    model.setDateRange(QDate(2026, 3, 5), QDate(2026, 3, 5));
    QVERIFY(model.removeRows(0, 1));
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!contents(m_path).contains("UID:single@test"));
    QCOMPARE(QFileInfo(m_path).permissions() & ~(QFile::ReadUser | QFile::WriteUser), permissions);
    QVERIFY(model.undo());
    QCOMPARE(QFileInfo(m_path).permissions() & ~(QFile::ReadUser | QFile::WriteUser), permissions);
}

void tst_ICalendarWrite::changedOnDisk_data()
{
    QTest::addColumn<QByteArray>("from"); // what the other program replaces
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<bool>("applied");
    QTest::newRow("another event changed") << QByteArray("SUMMARY:Series\r\n")
                                           << QByteArray("SUMMARY:Renamed elsewhere\r\n") << true;
    QTest::newRow("the event changed elsewhere")
            << QByteArray("SUMMARY:Single\r\n") << QByteArray("SUMMARY:Single renamed\r\n") << true;
    QTest::newRow("the event removed elsewhere")
            << QByteArray("UID:single@test") << QByteArray("UID:other@test") << false;
}

// Another program saved the file between the read and the write: its change is kept, and ours
// applied to its text by UID, or refused when our event is gone.
void tst_ICalendarWrite::changedOnDisk()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(bool, applied);
    QVERIFY(save(m_path, fixture("daily-count")));
    ICalendarModel model;
    QVERIFY(model.loadFile(m_path));
    model.setDateRange(QDate(2026, 3, 5), QDate(2026, 3, 5));
    const QModelIndex single = model.index(0);
    const QDateTime start = single.data(StartRole).toDateTime();

    QByteArray theirs = contents(m_path);
    theirs.replace(from, to);
    QVERIFY(save(m_path, theirs));
    QCOMPARE(model.setData(single, start.addSecs(3600), StartRole), applied);
    const QByteArray now = contents(m_path);
    QVERIFY(now.contains(to));
    if (applied) {
        QVERIFY(now.contains("DTSTART;TZID=Europe/Berlin:20260305T150000"));
        QVERIFY(model.undo());
        QCOMPARE(contents(m_path), theirs);
    } else {
        QCOMPARE(now, theirs);
        QVERIFY(model.errorString().contains(QLatin1String("no longer in the file")));
        QVERIFY(model.errorString().contains(QLatin1String("another program")));
        QVERIFY(!model.canUndo());
    }
    // The model shows the other program's file.
    ICalendarModel fresh;
    QVERIFY(fresh.loadFile(m_path));
    fresh.setDateRange(QDate(2026, 3, 5), QDate(2026, 3, 5));
    std::vector<Shown> expected = rowsOf(fresh);
    QCOMPARE(described(rowsOf(model)), described(expected));
}

// An undo after another program changed another event puts back only the undone change.
void tst_ICalendarWrite::undoOverAnotherProgramsChange()
{
    QVERIFY(save(m_path, fixture("overrides")));
    ICalendarModel model;
    QVERIFY(model.loadFile(m_path));
    model.setDateRange(rangeFirst, rangeLast);
    const QModelIndex picked = model.index(seriesRows(model)[2]);
    QVERIFY(model.setData(picked,
                          change(picked.data(StartRole).toDateTime().addSecs(3600), QDateTime(),
                                 EditScope::ThisAndFollowing),
                          EditRole));
    const QByteArray changed = contents(m_path);
    QByteArray theirs = changed;
    theirs.replace("SUMMARY:Single\r\n", "SUMMARY:Single renamed\r\n");
    QVERIFY(save(m_path, theirs));
    QVERIFY(model.undo());
    QByteArray expected = fixture("overrides");
    expected.replace("SUMMARY:Single\r\n", "SUMMARY:Single renamed\r\n");
    const QString expectedPath = m_dir->filePath(QStringLiteral("expected.ics"));
    QVERIFY(save(expectedPath, expected));
    QCOMPARE(described(occurrencesOf(m_path)), described(occurrencesOf(expectedPath)));
    QVERIFY(contents(m_path).contains("SUMMARY:Single renamed"));
    // And the redo over a change of theirs again: ours back, theirs kept.
    QByteArray again = contents(m_path);
    again.replace("SUMMARY:Single renamed\r\n", "SUMMARY:Single renamed twice\r\n");
    QVERIFY(save(m_path, again));
    QVERIFY(model.redo());
    const QString redonePath = m_dir->filePath(QStringLiteral("redone.ics"));
    QByteArray redone = changed;
    redone.replace("SUMMARY:Single\r\n", "SUMMARY:Single renamed twice\r\n");
    QVERIFY(save(redonePath, redone));
    QCOMPARE(described(occurrencesOf(m_path)), described(occurrencesOf(redonePath)));
}

void tst_ICalendarWrite::failedWrites_data()
{
    QTest::addColumn<QString>("kind");
    if (::geteuid() == 0) {
        QTest::newRow("a full small file system") << QStringLiteral("full");
        QTest::newRow("a read-only file system") << QStringLiteral("read-only mount");
    } else {
        QTest::newRow("a read-only folder") << QStringLiteral("read-only folder");
    }
}

// A write that fails leaves the old file whole, the rows as they were, and says why.
void tst_ICalendarWrite::failedWrites()
{
    QFETCH(QString, kind);
    const QString folder = m_dir->filePath(QStringLiteral("small"));
    QVERIFY(QDir().mkpath(folder));
    bool mounted = false;
    auto run = [](const QStringList &arguments) {
        return QProcess::execute(arguments.first(), arguments.mid(1)) == 0;
    };
    if (kind != QLatin1String("read-only folder")) {
        if (!run({ QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"),
                   QStringLiteral("-o"), QStringLiteral("size=64k"), QStringLiteral("tmpfs"),
                   folder }))
            QSKIP("running as root, but mount -t tmpfs is not allowed here");
        mounted = true;
    }
    auto unmount = qScopeGuard([&] {
        if (mounted)
            run({ QStringLiteral("umount"), folder });
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    const QString path = folder + QStringLiteral("/calendar.ics");
    // Big enough that a second copy does not fit beside it on the small file system.
    QByteArray text = fixture("daily-count");
    QByteArray padding;
    for (int i = 0; padding.size() < 40 * 1024; ++i)
        padding += "X-PADDING:" + QByteArray(60, char('a' + i % 26)) + "\r\n";
    const QByteArray padded = "X-WR-CALNAME:Kept\r\n" + padding;
    text.replace(QByteArray("X-WR-CALNAME:Kept\r\n"), padded);
    QVERIFY(save(path, text));
    qInfo("failing write: %s", qPrintable(kind));

    // Read while it can be written; then the write fails.
    ICalendarModel model;
    QVERIFY(model.loadFile(path));
    QVERIFY(model.isWritable(path));
    model.setDateRange(rangeFirst, rangeLast);
    const std::vector<Shown> before = rowsOf(model);
    if (kind == QLatin1String("read-only mount"))
        QVERIFY(run({ QStringLiteral("mount"), QStringLiteral("-o"), QStringLiteral("remount,ro"),
                      folder }));
    if (kind == QLatin1String("read-only folder"))
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const QModelIndex picked = model.index(seriesRows(model)[1]);
    const QDateTime start = picked.data(StartRole).toDateTime();
    QVERIFY(!model.setData(picked, start.addSecs(3600), StartRole));
    QVERIFY2(model.errorString().startsWith(path + QStringLiteral(": cannot be written: ")),
             qPrintable(model.errorString()));
    // A file that was read-only when read gives read-only rows.
    if (kind != QLatin1String("full")) {
        ICalendarModel again;
        QVERIFY(again.loadFile(path));
        QVERIFY(!again.isWritable(path));
        again.setDateRange(rangeFirst, rangeLast);
        QVERIFY(again.rowCount() > 0);
        QVERIFY(!(again.flags(again.index(0)) & Qt::ItemIsEditable));
    }
    QCOMPARE(contents(path), text);
    QCOMPARE(described(rowsOf(model)), described(before));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList { QStringLiteral("calendar.ics") });
    QVERIFY(!model.canUndo());
}

// Random changes of random rows with random scopes, then undone one by one: the file comes back
// byte for byte after each undo to the text it had before that change.
void tst_ICalendarWrite::randomEditsUndone()
{
    const char *names[] = { "daily-count",      "daily-until", "weekly-byday",
                            "monthly-position", "overrides",   "days" };
    QRandomGenerator random(20260323);
    for (const char *name : names) {
        const QByteArray original = fixture(name);
        QVERIFY(save(m_path, original));
        ICalendarModel model;
        QVERIFY(model.loadFile(m_path));
        model.setDateRange(rangeFirst, rangeLast);
        std::vector<QByteArray> texts { original };
        for (int step = 0; step < 12 && model.rowCount() > 0; ++step) {
            const QModelIndex index = model.index(int(random.bounded(model.rowCount())));
            const EditScope scope = EditScope(random.bounded(3));
            bool done = false;
            switch (random.bounded(3)) {
            case 0: {
                const qint64 by = (qint64(random.bounded(5)) - 2) * 1800
                        + (random.bounded(4) == 0 ? 86400 : 0);
                done = model.setData(index,
                                     change(index.data(StartRole).toDateTime().addSecs(by),
                                            index.data(EndRole).toDateTime().addSecs(by), scope),
                                     EditRole);
                break;
            }
            case 1:
                done = model.setData(index,
                                     change(QDateTime(),
                                            index.data(EndRole).toDateTime().addSecs(
                                                    index.data(FullDayRole).toBool() ? 86400 : 900),
                                            scope),
                                     EditRole);
                break;
            default:
                done = model.removeOccurrence(index.row(), scope);
                break;
            }
            if (done && contents(m_path) != texts.back())
                texts.push_back(contents(m_path));
            else if (!done)
                QVERIFY2(!model.errorString().isEmpty(), name);
            QCOMPARE(contents(m_path), texts.back());
        }
        while (texts.size() > 1) {
            QVERIFY2(model.undo(), qPrintable(model.errorString()));
            texts.pop_back();
            QCOMPARE(contents(m_path), texts.back());
        }
        QVERIFY(!model.canUndo());
    }
}

void tst_ICalendarWrite::staleWhenGone_data()
{
    QTest::addColumn<bool>("renamed"); // else deleted
    QTest::addColumn<QString>("said"); // after the path
    QTest::newRow("deleted") << false
                             << QStringLiteral(
                                        " was deleted from disk (or moved out of its folder)");
    QTest::newRow("renamed away") << true << QStringLiteral(" was renamed to away.ics");
}

// A file gone from disk keeps its rows, read-only and marked, and says so; its changes are
// refused without writing the file again; a file of its name back is read again.
void tst_ICalendarWrite::staleWhenGone()
{
    QFETCH(bool, renamed);
    QFETCH(QString, said);
    const QByteArray original = fixture("daily-count");
    QVERIFY(save(m_path, original));
    ICalendarModel model;
    QVERIFY(model.loadFile(m_path));
    model.setDateRange(rangeFirst, rangeLast);
    const QModelIndex single = model.index(0);
    QCOMPARE(single.data(SubjectRole).toString(), QStringLiteral("Single"));
    QVERIFY(model.setData(single, single.data(StartRole).toDateTime().addSecs(3600), StartRole));
    const QByteArray written = contents(m_path);
    const std::vector<Shown> before = rowsOf(model);
    QCOMPARE(model.index(0).data(ICalendarModel::StaleRole), QVariant(false));
    QCOMPARE(model.roleNames().value(ICalendarModel::StaleRole), QByteArray("stale"));

    QSignalSpy stale(&model, &ICalendarModel::sourceStale);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QString away = m_dir->filePath(QStringLiteral("away.ics"));
    QVERIFY(renamed ? QFile::rename(m_path, away) : QFile::remove(m_path));
    QVERIFY(stale.wait());
    QCOMPARE(stale.count(), 1);
    QCOMPARE(stale.at(0).at(0).toString(), m_path);
    const QString message = stale.at(0).at(1).toString();
    QVERIFY2(message.startsWith(m_path + said + QStringLiteral("; ")), qPrintable(message));
    QVERIFY2(message.contains(QLatin1String("read-only")), qPrintable(message));
    QVERIFY(model.isStale(m_path));
    QVERIFY(!model.isWritable(m_path));
    QCOMPARE(described(rowsOf(model)), described(before));
    QVERIFY(!changed.isEmpty());
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        QVERIFY(index.data(ICalendarModel::StaleRole).toBool());
        QVERIFY(!(model.flags(index) & Qt::ItemIsEditable));
        QVERIFY(model.flags(index) & Qt::ItemIsDragEnabled);
    }
    QVERIFY(!(model.flags(QModelIndex()) & Qt::ItemIsDropEnabled));

    // Refused, and the file not made again.
    const QString refusal = m_path + QStringLiteral(": cannot be changed: the file") + said;
    QSignalSpy refused(&model, &ICalendarModel::changeRefused);
    const QModelIndex first = model.index(0);
    QVERIFY(!model.setData(first, first.data(StartRole).toDateTime().addSecs(600), StartRole));
    QCOMPARE(model.errorString(), refusal);
    QVERIFY(!model.removeRows(0, 1));
    QCOMPARE(model.errorString(), refusal);
    QVERIFY(model.canUndo());
    QVERIFY(!model.undo());
    QCOMPARE(model.errorString(), refusal);
    QCOMPARE(refused.count(), 3);
    QVERIFY(!QFileInfo::exists(m_path));
    if (renamed)
        QCOMPARE(contents(away), written);
    QCOMPARE(described(rowsOf(model)), described(before));

    // Back: renamed back as it was, or saved anew by another program.
    QSignalSpy sources(&model, &ICalendarModel::sourcesChanged);
    if (renamed) {
        QVERIFY(QFile::rename(away, m_path));
    } else {
        const QString fresh = m_dir->filePath(QStringLiteral("calendar.ics.new"));
        QVERIFY(save(fresh, fixture("days")));
        QVERIFY(QFile::rename(fresh, m_path));
    }
    QVERIFY(sources.wait());
    QVERIFY(!model.isStale(m_path));
    QVERIFY(model.isWritable(m_path));
    QCOMPARE(described(sortedRowsOf(model)), described(occurrencesOf(m_path)));
    QVERIFY(!model.index(0).data(ICalendarModel::StaleRole).toBool());
    QVERIFY(model.flags(model.index(0)) & Qt::ItemIsEditable);
    QCOMPARE(stale.count(), 1);
    if (renamed) {
        QVERIFY(model.undo());
        QCOMPARE(contents(m_path), original);
    }
}

void tst_ICalendarWrite::reloadedWhenReplaced_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a new file renamed over it") << QStringLiteral("rename over");
    QTest::newRow("deleted, then a new file renamed to it") << QStringLiteral("delete and rename");
    QTest::newRow("written in place") << QStringLiteral("in place");
}

// Another program's save, however it saves, is read again and not taken for the file gone;
// the file is still watched after it.
void tst_ICalendarWrite::reloadedWhenReplaced()
{
    QFETCH(QString, how);
    QVERIFY(save(m_path, fixture("daily-count")));
    ICalendarModel model;
    QVERIFY(model.loadFile(m_path));
    model.setDateRange(rangeFirst, rangeLast);
    QSignalSpy stale(&model, &ICalendarModel::sourceStale);
    QSignalSpy sources(&model, &ICalendarModel::sourcesChanged);
    auto saveAsAnotherProgram = [&](const QByteArray &text) {
        if (how == QLatin1String("in place"))
            return save(m_path, text);
        const QString fresh = m_dir->filePath(QStringLiteral(".calendar.ics.swp"));
        if (!save(fresh, text))
            return false;
        if (how == QLatin1String("delete and rename") && !QFile::remove(m_path))
            return false;
        return ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(m_path).constData())
                == 0;
    };
    for (const char *name : { "days", "overrides" }) {
        QVERIFY(saveAsAnotherProgram(fixture(name)));
        QVERIFY(sources.wait());
        QCOMPARE(described(sortedRowsOf(model)), described(occurrencesOf(m_path)));
        QVERIFY(!model.isStale(m_path));
        QVERIFY(model.isWritable(m_path));
        sources.clear();
    }
    QCOMPARE(stale.count(), 0);
}

// The model's own saves (a file renamed over its own) are neither read again nor taken for the
// file gone; another file's change after them is read as usual.
void tst_ICalendarWrite::ownSavesNotReadAgain()
{
    const QByteArray original = fixture("daily-count");
    QVERIFY(save(m_path, original));
    const QString other = m_dir->filePath(QStringLiteral("other.ics"));
    QVERIFY(save(other, fixture("days")));
    ICalendarModel model;
    QVERIFY(model.loadFile(m_path));
    QVERIFY(model.loadFile(other));
    model.setDateRange(rangeFirst, rangeLast);
    QSignalSpy stale(&model, &ICalendarModel::sourceStale);
    int single = -1;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row).data(SubjectRole).toString() == QLatin1String("Single")
            && model.index(row).data(ResourceRole).toString() == m_path)
            single = row;
    }
    QVERIFY(single >= 0);
    const QModelIndex picked = model.index(single);
    QVERIFY(model.setData(picked, picked.data(StartRole).toDateTime().addSecs(3600), StartRole));
    QVERIFY(model.undo());
    QVERIFY(model.redo());
    const QByteArray written = contents(m_path);
    QVERIFY(written != original);

    // Every reset from here on is another program's change to the other file.
    QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy sources(&model, &ICalendarModel::sourcesChanged);
    const QString fresh = m_dir->filePath(QStringLiteral("other.ics.new"));
    QVERIFY(save(fresh, fixture("overrides")));
    QCOMPARE(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(other).constData()),
             0);
    QVERIFY(sources.wait());
    QCOMPARE(resets.count(), 1);
    QCOMPARE(sources.count(), 1);
    QCOMPARE(stale.count(), 0);
    QVERIFY(model.isWritable(m_path));
    QVERIFY(model.canUndo());
    QVERIFY(model.undo());
    QCOMPARE(contents(m_path), original);
    QCOMPARE(contents(other), fixture("overrides"));
}

QTEST_GUILESS_MAIN(tst_ICalendarWrite)
#include "tst_icalendarwrite.moc"
