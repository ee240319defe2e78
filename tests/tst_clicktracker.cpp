// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "clicktracker.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

using namespace Zentrav;

// Feeds ClickTracker presses, releases and double presses by id and checks which clicks and double
// clicks it reports. A click that could still become a double click stays pending until the
// double-click interval has passed, so the table-driven test replays small step scripts with
// explicit waits and compares the collected ids at the end. A separate test covers a button held
// longer than the interval.
class tst_ClickTracker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The tests wait for this interval to run out in real time, so a short one of 80 ms keeps them
    // quick.
    void initTestCase() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(80); }
    void sequences_data();
    void sequences();
    void heldPastTheIntervalClicksOnRelease();
};

using Id = ClickTracker::Id;

// A sequence is a list of steps: "p<id>" press, "r<id>" release, "d<id>" double press,
// "w" wait past the double-click interval. Rows marked "without double clicks" run with nobody
// to tell a double click to, and wait for nothing.
void tst_ClickTracker::sequences_data()
{
    QTest::addColumn<bool>("doubleClicksWanted");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<Id>>("clicks");
    QTest::addColumn<QList<Id>>("doubleClicks");
    QTest::newRow("click") << true << QStringLiteral("p1 r1 w") << QList<Id> { 1 } << QList<Id> {};
    // The double press takes back the pending click of the first release, and the last release
    // adds none, so id 1 appears only as a double click.
    QTest::newRow("double click") << true << QStringLiteral("p1 r1 d1 r1 w") << QList<Id> {}
                                  << QList<Id> { 1 };
    QTest::newRow("released elsewhere")
            << true << QStringLiteral("p1 r2 w") << QList<Id> {} << QList<Id> {};
    QTest::newRow("released on nothing")
            << true << QStringLiteral("p1 r0 w") << QList<Id> {} << QList<Id> {};
    // Id 0 stands for nothing under the pointer and never yields a click, even when press and
    // release agree on it.
    QTest::newRow("press on nothing")
            << true << QStringLiteral("p0 r0 w") << QList<Id> {} << QList<Id> {};
    QTest::newRow("double press on nothing")
            << true << QStringLiteral("p1 r1 d0 r0 w") << QList<Id> {} << QList<Id> {};
    // The wait in the middle lets click 1 go out before the second press. The last row has the
    // same presses without that wait, and there click 1 is lost.
    QTest::newRow("two slow clicks")
            << true << QStringLiteral("p1 r1 w p2 r2 w") << QList<Id> { 1, 2 } << QList<Id> {};
    QTest::newRow("second press elsewhere replaces the first")
            << true << QStringLiteral("p1 r1 p2 r2 w") << QList<Id> { 2 } << QList<Id> {};
}

void tst_ClickTracker::sequences()
{
    QFETCH(bool, doubleClicksWanted);
    QFETCH(QString, steps);
    QFETCH(QList<Id>, clicks);
    QFETCH(QList<Id>, doubleClicks);
    ClickTracker tracker;
    tracker.setDoubleClicksWanted(doubleClicksWanted);
    QList<Id> gotClicks, gotDoubleClicks;
    connect(&tracker, &ClickTracker::clicked, this, [&](Id id) { gotClicks.append(id); });
    connect(&tracker, &ClickTracker::doubleClicked, this,
            [&](Id id) { gotDoubleClicks.append(id); });
    QSignalSpy clickSpy(&tracker, &ClickTracker::clicked);
    // Steps must be separated by exactly one space: a doubled space would give an empty step,
    // which has no first character to switch on.
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        // For "w" the rest is empty and converts to 0, which that case does not use.
        const Id id = step.mid(1).toULongLong();
        switch (step.at(0).toLatin1()) {
        case 'p':
            tracker.press(id);
            break;
        case 'r':
            tracker.release(id);
            break;
        case 'd':
            tracker.doublePress(id);
            break;
        // Checking isPending() first avoids sitting out the full 2000 ms in rows that expect no
        // click.
        case 'w':
            // Waits for the pending click, or for the time in which one would have come.
            if (tracker.isPending())
                clickSpy.wait(2000);
            else
                QTest::qWait(1); // let queued work run; nothing is pending
            QVERIFY(!tracker.isPending());
            break;
        }
    }
    QCOMPARE(gotClicks, clicks);
    QCOMPARE(gotDoubleClicks, doubleClicks);
}

void tst_ClickTracker::heldPastTheIntervalClicksOnRelease()
{
    ClickTracker tracker;
    QSignalSpy clicks(&tracker, &ClickTracker::clicked);
    tracker.press(7);
    // wait() returns false on a timeout, so this holds the button for 4 * 80 = 320 ms and demands
    // that no click comes meanwhile.
    QVERIFY(!clicks.wait(4 * QGuiApplication::styleHints()->mouseDoubleClickInterval()));
    tracker.release(7);
    // No event loop runs between the release and this check, so release() itself has to emit the
    // click: the interval is already over and nothing is left to wait for.
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).value<Id>(), Id(7));
}

QTEST_MAIN(tst_ClickTracker)
#include "tst_clicktracker.moc"
