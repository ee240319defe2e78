// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "slotcursor.h"

#include <QTest>

using namespace Zentrav;

namespace {

// Checks a cursor over the quarter-hour slots of a day: which slot holds a time, how plain and
// Shift steps move the cursor and its range, and how far a view scrolls to show a range. The
// tables write times as text such as 9:30. msecs turns them into milliseconds since midnight for
// the calls, and the text overloads turn results back, so a failed comparison shows readable
// times.
constexpr qint32 minute = 60'000;

// Splits at the colon: "9:30" gives (9 * 60 + 30) * 60,000 = 34,200,000. Hours are not limited to
// the day, which the rows with 24:00 and 25:00 rely on.
qint32 msecs(QStringView text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    return (text.left(colon).toInt() * 60 + text.mid(colon + 1).toInt()) * minute;
}

QString text(qint32 t)
{
    // 34,200,000 gives 9 hours and 570 % 60 = 30 minutes. Minutes are padded to two digits and
    // hours are not, so expected texts must say "0:00", not "00:00". Hours do not wrap either: the
    // end of the day reads "24:00". Anything below a minute is dropped.
    return QStringLiteral("%1:%2").arg(t / 3'600'000).arg(t / minute % 60, 2, 10, QLatin1Char('0'));
}

// The second time is where the range ends, not the start of its last slot: the single slot at 9:15
// reads "9:15-9:30".
QString text(std::pair<qint32, qint32> range)
{
    return text(range.first) + QLatin1Char('-') + text(range.second);
}

} // namespace

class tst_SlotCursor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void slotsHoldTheirTimes_data();
    void slotsHoldTheirTimes();
    void keysStepAndStayInTheDay_data();
    void keysStepAndStayInTheDay();
    void viewFollows_data();
    void viewFollows();
};

void tst_SlotCursor::slotsHoldTheirTimes_data()
{
    // QFETCH needs the exact column type, hence the qint64 casts in the rows although msecs
    // returns qint32.
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QString>("at"); // the slot that holds it
    QTest::addColumn<QString>("from"); // the first slot at or after it
    QTest::newRow("on a slot") << qint64(msecs(u"9:30")) << "9:30"
                               << "9:30";
    // The two lookups part inside a slot: slotAt goes down to 9:30, slotFrom goes up to 9:45. On a
    // boundary, as in the row above, they agree.
    QTest::newRow("inside a slot") << qint64(msecs(u"9:31")) << "9:30"
                                   << "9:45";
    // One millisecond before 9:45 still belongs to 9:30, so a slot includes its start and excludes
    // its end.
    QTest::newRow("a moment before the next") << qint64(msecs(u"9:45") - 1) << "9:30"
                                              << "9:45";
    QTest::newRow("midnight") << qint64(0) << "0:00"
                              << "0:00";
    // Negative times are held at the first slot instead of giving a negative one.
    QTest::newRow("before the day") << qint64(-5 * minute) << "0:00"
                                    << "0:00";
    // The last slot starts at 23:45: a later time never names a slot past the day.
    QTest::newRow("in the last slot") << qint64(msecs(u"23:50")) << "23:45"
                                      << "23:45";
    QTest::newRow("past the day") << qint64(msecs(u"25:00")) << "23:45"
                                  << "23:45";
}

void tst_SlotCursor::slotsHoldTheirTimes()
{
    QFETCH(qint64, time);
    QFETCH(QString, at);
    QFETCH(QString, from);
    QCOMPARE(text(SlotCursor::slotAt(time)), at);
    QCOMPARE(text(SlotCursor::slotFrom(time)), from);
}

void tst_SlotCursor::keysStepAndStayInTheDay_data()
{
    QTest::addColumn<QString>("start");
    // Each step: "+" or "-" a slot, "S" before it to extend with Shift.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("range");
    // Tells a range made with Shift from the plain cursor, for which range() still returns the one
    // slot it is on.
    QTest::addColumn<bool>("hasRange");
    QTest::newRow("down") << "9:00"
                          << "+"
                          << "9:15"
                          << "9:15-9:30" << false;
    QTest::newRow("up twice") << "9:00"
                              << "--"
                              << "8:30"
                              << "8:30-8:45" << false;
    QTest::newRow("kept at the top of the day") << "0:15"
                                                << "---"
                                                << "0:00"
                                                << "0:00-0:15" << false;
    // The first step reaches 23:45 and the other two change nothing. The slot's end is 24:00, the
    // largest time a range can reach.
    QTest::newRow("kept at the end of the day") << "23:30"
                                                << "+++"
                                                << "23:45"
                                                << "23:45-24:00" << false;
    // The range runs from the start of the anchor slot, 9:00, to the end of the cursor's slot,
    // 9:30 + 15 minutes = 9:45.
    QTest::newRow("shift down") << "9:00"
                                << "S+S+"
                                << "9:30"
                                << "9:00-9:45" << true;
    // Going up, the cursor's slot gives the start, 8:30, and the anchor slot gives the end, 9:15.
    // Taking the anchor's start as the end would lose the slot where the selection began.
    QTest::newRow("shift up: the anchor slot stays in") << "9:00"
                                                        << "S-S-"
                                                        << "8:30"
                                                        << "8:30-9:15" << true;
    // The cursor goes 9:15, 9:00, 8:45. The anchor stays at 9:00, so the range turns over to the
    // other side of it.
    QTest::newRow("shift across the anchor") << "9:00"
                                             << "S+S-S-"
                                             << "8:45"
                                             << "8:45-9:15" << true;
    // The range covers a single slot again but still counts as one, since only a plain step or a
    // new placing ends it.
    QTest::newRow("back onto the anchor") << "9:00"
                                          << "S+S-"
                                          << "9:00"
                                          << "9:00-9:15" << true;
    QTest::newRow("a plain step forgets the range") << "9:00"
                                                    << "S+S++"
                                                    << "9:45"
                                                    << "9:45-10:00" << false;
    // Shift brings the cursor to 9:15, the plain step to 9:30, and the second Shift step to 9:45.
    // The range begins at 9:30, not at the first anchor, 9:00.
    QTest::newRow("a new range anchors where the cursor is") << "9:00"
                                                             << "S++S+"
                                                             << "9:45"
                                                             << "9:30-10:00" << true;
    QTest::newRow("shift range kept in the day") << "23:30"
                                                 << "S+S+S+"
                                                 << "23:45"
                                                 << "23:30-24:00" << true;
}

void tst_SlotCursor::keysStepAndStayInTheDay()
{
    QFETCH(QString, start);
    QFETCH(QString, steps);
    QFETCH(QString, slot);
    QFETCH(QString, range);
    QFETCH(bool, hasRange);
    SlotCursor cursor;
    QVERIFY(!cursor.isPlaced());
    cursor.place(msecs(start));
    QVERIFY(cursor.isPlaced());
    bool extend = false;
    // "S" only arms the next sign, and the flag is cleared after each move. "S++" is therefore one
    // extended step followed by a plain one.
    for (QChar c : steps) {
        if (c == u'S') {
            extend = true;
            continue;
        }
        cursor.move(c == u'+' ? 1 : -1, extend);
        extend = false;
    }
    QCOMPARE(text(cursor.slot()), slot);
    // Slots are numbered from 0 at midnight, so the index must always match the slot's start
    // divided by Step.
    QCOMPARE(cursor.index(), cursor.slot() / SlotCursor::Step);
    QCOMPARE(text(cursor.range()), range);
    QCOMPARE(cursor.hasRange(), hasRange);
    // Placing it again starts afresh.
    cursor.place(msecs(u"12:07"));
    // 12:07 lies inside a slot, so placing goes down to 12:00. Whatever range the steps left
    // behind is gone.
    QCOMPARE(text(cursor.range()), QStringLiteral("12:00-12:15"));
    QVERIFY(!cursor.hasRange());
}

void tst_SlotCursor::viewFollows_data()
{
    // 40 px an hour (10 px a slot), a view 200 px high.
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("expected");
    // Offset 400 at 40 px an hour puts 10:00 at the top and, 200 px further down, 15:00 at the
    // bottom.
    QTest::newRow("in view: no scroll") << 400 << "10:15-10:30" << 400;
    QTest::newRow("at the very bottom: no scroll") << 400 << "14:45-15:00" << 400;
    // The range ends at 15.25 * 40 = 610 px, and 610 - 200 = 410 is the smallest scroll that shows
    // it.
    QTest::newRow("one below: a slot down") << 400 << "15:00-15:15" << 410;
    QTest::newRow("one above: a slot up") << 400 << "9:45-10:00" << 390;
    // 20:15 is at 810 px, so the offset is 810 - 200 = 610. The view moves no further than it
    // must, even over a long way.
    QTest::newRow("far below: its bottom at the view's") << 400 << "20:00-20:15" << 610;
    // The range spans 360 to 600 px, 240 px in a view of 200. Both ends cannot fit, so the start
    // wins and the offset is 360.
    QTest::newRow("taller than the view: its top") << 400 << "9:00-15:00" << 360;
}

void tst_SlotCursor::viewFollows()
{
    QFETCH(int, offset);
    QFETCH(QString, range);
    QFETCH(int, expected);
    const qsizetype dash = range.indexOf(QLatin1Char('-'));
    QCOMPARE(SlotCursor::scrollToShow(msecs(QStringView(range).left(dash)),
                                      msecs(QStringView(range).mid(dash + 1)),
                                      TimeScale { 40, offset }, 200),
             expected);
}

QTEST_MAIN(tst_SlotCursor)
#include "tst_slotcursor.moc"
