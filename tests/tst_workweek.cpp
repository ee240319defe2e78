// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "workweek.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTest>

using namespace Zentrav;

namespace {

// Checks how a WorkWeek answers for each weekday, for the calendar and for a resource, by
// comparing text with text. A row's step string goes through parseWeek, which calls the setters in
// the order written; describeWeek then reads the week back date by date as one line, which must
// equal the expected one. Times travel between the two as milliseconds since midnight. A separate
// test passes weekday 0 and an invalid date directly, which the step strings are not meant to do.
constexpr qint32 minute = 60'000;

const QStringList dayNames { QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                             QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
                             QStringLiteral("Sun") };

// A missing or unreadable part counts as 0, as toInt() gives 0 for it: "9:30" is (9 * 60 + 30) *
// 60,000 = 34,200,000, and a bare "9" is nine o'clock.
qint32 parseTime(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    return (parts.value(0).toInt() * 60 + parts.value(1).toInt()) * minute;
}

QString formatHours(const WorkWeek::Hours &hours)
{
    if (!hours)
        return QStringLiteral("off");
    // Integer division drops the rest: 27,000,000 gives 7 hours, and its 450 minutes % 60 give 30,
    // so "7:30". Minutes are padded to two digits but hours are not, so expected texts have to say
    // "8:00", not "08:00".
    auto time = [](qint32 msecs) {
        return QStringLiteral("%1:%2")
                .arg(msecs / 60 / minute)
                .arg(msecs / minute % 60, 2, 10, QLatin1Char('0'));
    };
    return time(hours->start()) + QLatin1Char('-') + time(hours->end());
}

// The inverse of formatHours. An end before the start, as in "22:00-6:00", is handed to WorkDay as
// it stands.
WorkWeek::Hours parseHours(const QString &text)
{
    if (text == QLatin1String("off"))
        return std::nullopt;
    const QStringList range = text.split(QLatin1Char('-'));
    return WorkDay(parseTime(range.value(0)), parseTime(range.value(1)));
}

// One step per line: "all 9:00-17:00" sets every weekday at once, "Sat off" or "Mon 10:00-18:00"
// one weekday, "r1 Mon off" one of resource r1's, "clear r1" drops r1's own hours.
WorkWeek parseWeek(const QString &steps)
{
    WorkWeek week;
    // Semicolons part the steps, and they run from left to right, so their order matters to the
    // result. An empty string runs none and leaves a new week.
    for (const QString &line : steps.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // simplified() drops the blank after a semicolon; without it the first word of " Sun off"
        // would be empty and the step would be taken for a resource's.
        const QStringList words = line.simplified().split(QLatin1Char(' '));
        if (words.value(0) == QLatin1String("all")) {
            // The hours are dereferenced, so "all" needs a range after it; "off" would leave
            // nothing to dereference.
            week.setEveryDay(*parseHours(words.value(1)));
        } else if (words.value(0) == QLatin1String("clear")) {
            week.clearResource(words.value(1));
        } else if (dayNames.contains(words.value(0))) {
            // Qt counts weekdays from Monday = 1, the list from 0: "Wed" is at index 2 and becomes
            // 3.
            week.setDay(Qt::DayOfWeek(dayNames.indexOf(words.value(0)) + 1),
                        parseHours(words.value(1)));
        } else {
            // Whatever is not a keyword or a day name is taken as a resource, so no resource in a
            // step may be called "all", "clear" or "Mon". An unknown day name gives index -1 and
            // so weekday 0.
            week.setResourceDay(words.value(0), Qt::DayOfWeek(dayNames.indexOf(words.value(1)) + 1),
                                parseHours(words.value(2)));
        }
    }
    return week;
}

// The hours of the seven days from Monday 2027-01-04, by date: "Mon 8:00-17:00, Tue ...".
QString describeWeek(const WorkWeek &week, const QString &resource)
{
    QStringList days;
    const QDate monday(2027, 1, 4);
    for (int i = 0; i < 7; ++i) {
        const WorkWeek::Hours hours = week.workDayFor(monday.addDays(i), resource);
        // A weekday's hours are the same on every date of that weekday.
        if (hours != week.workDayFor(monday.addDays(i + 7 * 53), resource)
            || hours != week.resourceDay(resource, Qt::DayOfWeek(i + 1)))
            return QStringLiteral("differs by date on ") + dayNames[i];
        days << dayNames[i] + QLatin1Char(' ') + formatHours(hours);
    }
    return days.join(QStringLiteral(", "));
}

} // namespace

// Qt Test runs hours() once for each row that hours_data() adds.
class tst_WorkWeek : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hours_data();
    void hours();
    void refusesWhatIsNoWeekday();
};

void tst_WorkWeek::hours_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("calendar");
    QTest::addColumn<QString>("resource"); // r1's

    const QString office = QStringLiteral(
            "Mon 8:00-17:00, Tue 8:00-17:00, Wed 8:00-17:00, Thu 8:00-17:00, Fri 8:00-17:00, "
            "Sat 8:00-17:00, Sun 8:00-17:00");
    QTest::newRow("a new week: every day 8 to 17") << QString() << office << office;
    // The end lies before the start and must come back that way, neither swapped nor split over
    // two days.
    QTest::newRow("every weekday at once, a night shift included")
            << QStringLiteral("all 22:00-6:00")
            << QStringLiteral("Mon 22:00-6:00, Tue 22:00-6:00, Wed 22:00-6:00, Thu 22:00-6:00, "
                              "Fri 22:00-6:00, Sat 22:00-6:00, Sun 22:00-6:00")
            << QStringLiteral("Mon 22:00-6:00, Tue 22:00-6:00, Wed 22:00-6:00, Thu 22:00-6:00, "
                              "Fri 22:00-6:00, Sat 22:00-6:00, Sun 22:00-6:00");
    QTest::newRow("a weekend off and a long Monday")
            << QStringLiteral("Sat off; Sun off; Mon 7:30-19:00")
            << QStringLiteral("Mon 7:30-19:00, Tue 8:00-17:00, Wed 8:00-17:00, Thu 8:00-17:00, "
                              "Fri 8:00-17:00, Sat off, Sun off")
            << QStringLiteral("Mon 7:30-19:00, Tue 8:00-17:00, Wed 8:00-17:00, Thu 8:00-17:00, "
                              "Fri 8:00-17:00, Sat off, Sun off");
    QTest::newRow("every weekday at once undoes the single days")
            << QStringLiteral("Sat off; Mon 7:00-12:00; all 9:00-18:00")
            << QStringLiteral("Mon 9:00-18:00, Tue 9:00-18:00, Wed 9:00-18:00, Thu 9:00-18:00, "
                              "Fri 9:00-18:00, Sat 9:00-18:00, Sun 9:00-18:00")
            << QStringLiteral("Mon 9:00-18:00, Tue 9:00-18:00, Wed 9:00-18:00, Thu 9:00-18:00, "
                              "Fri 9:00-18:00, Sat 9:00-18:00, Sun 9:00-18:00");
    // r2's Tuesday must show up neither in the calendar nor in r1's week, and r1's Monday off must
    // not reach the calendar.
    QTest::newRow("a resource overrides its weekdays only")
            << QStringLiteral("Sun off; r1 Mon off; r1 Sun 10:00-14:00; r2 Tue 6:00-14:00")
            << QStringLiteral("Mon 8:00-17:00, Tue 8:00-17:00, Wed 8:00-17:00, Thu 8:00-17:00, "
                              "Fri 8:00-17:00, Sat 8:00-17:00, Sun off")
            << QStringLiteral("Mon off, Tue 8:00-17:00, Wed 8:00-17:00, Thu 8:00-17:00, "
                              "Fri 8:00-17:00, Sat 8:00-17:00, Sun 10:00-14:00");
    QTest::newRow("a resource's own hours outlast every weekday at once")
            << QStringLiteral("r1 Wed 12:00-20:00; all 9:00-17:00")
            << QStringLiteral("Mon 9:00-17:00, Tue 9:00-17:00, Wed 9:00-17:00, Thu 9:00-17:00, "
                              "Fri 9:00-17:00, Sat 9:00-17:00, Sun 9:00-17:00")
            << QStringLiteral("Mon 9:00-17:00, Tue 9:00-17:00, Wed 12:00-20:00, Thu 9:00-17:00, "
                              "Fri 9:00-17:00, Sat 9:00-17:00, Sun 9:00-17:00");
    // "Fri off" comes after the clearing, so r1 has to follow later changes of the calendar too,
    // not a copy taken when it was cleared.
    QTest::newRow("a cleared resource follows the calendar again")
            << QStringLiteral("r1 Wed off; r1 Thu 1:00-2:00; clear r1; Fri off")
            << QStringLiteral("Mon 8:00-17:00, Tue 8:00-17:00, Wed 8:00-17:00, Thu 8:00-17:00, "
                              "Fri off, Sat 8:00-17:00, Sun 8:00-17:00")
            << QStringLiteral("Mon 8:00-17:00, Tue 8:00-17:00, Wed 8:00-17:00, Thu 8:00-17:00, "
                              "Fri off, Sat 8:00-17:00, Sun 8:00-17:00");
    QTest::newRow("the empty resource is the calendar")
            << QStringLiteral(" Tue off")
            << QStringLiteral("Mon 8:00-17:00, Tue off, Wed 8:00-17:00, Thu 8:00-17:00, "
                              "Fri 8:00-17:00, Sat 8:00-17:00, Sun 8:00-17:00")
            << QStringLiteral("Mon 8:00-17:00, Tue off, Wed 8:00-17:00, Thu 8:00-17:00, "
                              "Fri 8:00-17:00, Sat 8:00-17:00, Sun 8:00-17:00");
}

void tst_WorkWeek::hours()
{
    QFETCH(QString, steps);
    QFETCH(QString, calendar);
    QFETCH(QString, resource);

    const WorkWeek week = parseWeek(steps);
    // An empty resource name asks for the calendar's own hours.
    QCOMPARE(describeWeek(week, QString()), calendar);
    QCOMPARE(describeWeek(week, QStringLiteral("r1")), resource);
    // A resource nobody gave hours to is the calendar.
    QCOMPARE(describeWeek(week, QStringLiteral("nobody")), calendar);
}

void tst_WorkWeek::refusesWhatIsNoWeekday()
{
    WorkWeek week;
    const WorkWeek before = week;
    week.setDay(Qt::DayOfWeek(0), std::nullopt);
    week.setResourceDay(QStringLiteral("r1"), Qt::DayOfWeek(0), std::nullopt);
    QCOMPARE(week == before, true);
    // Empty hours are also what a day off gives, so a caller can't tell the two apart by the
    // value.
    QCOMPARE(week.day(Qt::DayOfWeek(0)), WorkWeek::Hours());
    QCOMPARE(week.workDayFor(QDate()), WorkWeek::Hours());
    // False means there was nothing to drop: the refused setResourceDay above must not leave an
    // entry for r1 behind.
    QVERIFY(!week.clearResource(QStringLiteral("r1")));
}

QTEST_GUILESS_MAIN(tst_WorkWeek)

#include "tst_workweek.moc"
