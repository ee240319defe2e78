// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "dragcontroller.h"
#include "support/hourminute.h"

#include <QTest>

using namespace Zentrav;

namespace {

using Kind = DragController::Kind;
using State = DragController::State;

// 60 pixels an hour, not scrolled: a pixel down is a minute later.
constexpr TimeScale minutes { 60, 0 };
// In pixels, handed to each move(): 3 pixels from the press leave it a press, 4 make it a drag.
constexpr int dragDistance = 4;
// Must not be 0, which pressAppointment() ignores and a range's result carries.
constexpr AppointmentId id = 7;

// Milliseconds from midnight. Times past the day fit as well: 30:00 is 108,000,000, far below the
// qint32 limit.
qint32 msecs(QStringView text)
{
    return qint32(TestSupport::hourMinute(text));
}

// "9:00-10:00" -> the two times.
std::pair<qint32, qint32> range(QStringView text)
{
    // The first dash splits the text, so the start cannot be negative here; times such as "-5:00"
    // go through row() alone.
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    return { msecs(text.left(dash)), msecs(text.mid(dash + 1)) };
}

// The inverse of range(), so that a failed comparison shows two readable times instead of
// milliseconds.
QString text(qint32 start, qint32 end)
{
    return TestSupport::hourMinuteText(start) + QLatin1Char('-') + TestSupport::hourMinuteText(end);
}

// The pixel row of a time at the scale above; "-5:00" is five hours above the day.
int row(QStringView time)
{
    // 60,000 ms make a minute and a minute is one row, so 9:20 lies on row 560.
    return msecs(time) / 60'000;
}

} // namespace

class tst_DragController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kindAt_data();
    void kindAt();
    void dragSnapsAndStaysInTheDay_data();
    void dragSnapsAndStaysInTheDay();
    void dragBeginsOnlyPastTheDragDistance();
    void pressThatCannotDragStaysIdle();
    void scrollingUnderAStillPointerMovesTheResult();
    void cancelForgetsTheDrag();
    void autoScrollStep_data();
    void autoScrollStep();
    void keyStep_data();
    void keyStep();
};

void tst_DragController::kindAt_data()
{
    QTest::addColumn<QRect>("block");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<Kind>("expected");
    // The edges are four rows each here: 100 to 103 at the top and 136 to 139 at the bottom. The
    // columns run from 50 to 249, so x = 250 is already beside the block.
    const QRect block(50, 100, 200, 40); // rows 100 to 139
    QTest::newRow("top row") << block << QPoint(60, 100) << Kind::ResizeStart;
    QTest::newRow("last row of the top edge") << block << QPoint(60, 103) << Kind::ResizeStart;
    QTest::newRow("below the top edge") << block << QPoint(60, 104) << Kind::Move;
    QTest::newRow("middle") << block << QPoint(150, 120) << Kind::Move;
    QTest::newRow("above the bottom edge") << block << QPoint(60, 135) << Kind::Move;
    QTest::newRow("first row of the bottom edge") << block << QPoint(60, 136) << Kind::ResizeEnd;
    QTest::newRow("bottom row") << block << QPoint(249, 139) << Kind::ResizeEnd;
    QTest::newRow("below") << block << QPoint(60, 140) << Kind::None;
    QTest::newRow("beside") << block << QPoint(250, 120) << Kind::None;
    // A short block's edges shrink so that it can still be moved.
    QTest::newRow("short block, top") << QRect(0, 0, 10, 6) << QPoint(1, 1) << Kind::ResizeStart;
    // The expected rows fit edges of a third of the height: 6 / 3 gives two rows each, so rows 0
    // and 1 resize the start, 2 and 3 move, and 4 and 5 resize the end.
    QTest::newRow("short block, middle") << QRect(0, 0, 10, 6) << QPoint(1, 2) << Kind::Move;
    QTest::newRow("short block, bottom") << QRect(0, 0, 10, 6) << QPoint(1, 4) << Kind::ResizeEnd;
    // Two rows leave no room for edges (2 / 3 is 0), so even the top row moves the block.
    QTest::newRow("sliver") << QRect(0, 0, 10, 2) << QPoint(1, 0) << Kind::Move;
}

void tst_DragController::kindAt()
{
    QFETCH(QRect, block);
    QFETCH(QPoint, pos);
    QFETCH(Kind, expected);
    QCOMPARE(DragController::kindAt(block, pos), expected);
}

// The times are turned into pixel rows by the test. The step is 15 minutes, or 5 with Shift. A
// move keeps the length and the distance between the start and the point taken; a resize keeps the
// opposite edge.
void tst_DragController::dragSnapsAndStaysInTheDay_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("times"); // of the appointment; unused for a range
    QTest::addColumn<QString>("from"); // the time under the press
    QTest::addColumn<QString>("to"); // the time under the pointer at the release
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("changed");

    const QString nine = QStringLiteral("9:00-10:00");
    // Taken 20 minutes below its start, so the pointer at 9:52 puts the start at 9:32, and 9:30 is
    // the nearest quarter.
    QTest::newRow("move, to the nearer quarter below") << Kind::Move << nine << "9:20"
                                                       << "9:52" << false << "9:30-10:30" << true;
    // The start would be 9:38, which is 8 minutes from 9:30 but 7 from 9:45.
    QTest::newRow("move, to the nearer quarter above") << Kind::Move << nine << "9:20"
                                                       << "9:58" << false << "9:45-10:45" << true;
    QTest::newRow("move, five minutes with Shift") << Kind::Move << nine << "9:20"
                                                   << "9:53" << true << "9:35-10:35" << true;
    QTest::newRow("move up") << Kind::Move << nine << "9:40"
                             << "7:35" << false << "7:00-8:00" << true;
    // The start is snapped, not the distance moved: 9:07 plus 10 minutes is 9:17, which goes to
    // 9:15. The length stays 45 minutes.
    QTest::newRow("move, an uneven start lands on the grid")
            << Kind::Move << "9:07-9:52"
            << "9:30"
            << "9:40" << false << "9:15-10:00" << true;
    // The start would be 9:05 and snaps back to 9:00. The drag still gives a result, but with
    // changed false.
    QTest::newRow("move, back where it was is no change")
            << Kind::Move << nine << "9:30"
            << "9:35" << false << "9:00-10:00" << false;
    QTest::newRow("move, not before midnight") << Kind::Move << nine << "9:30"
                                               << "0:00" << false << "0:00-1:00" << true;
    // Holding the length of 45 minutes makes 23:15 the latest start, though the pointer asks for
    // 23:49.
    QTest::newRow("move, not past the end of the day") << Kind::Move << "9:00-9:45"
                                                       << "9:10"
                                                       << "23:59" << false << "23:15-24:00" << true;
    // Taken below its end (its block is drawn longer than it is) and let go far below the day:
    // it goes as far as the day allows, whatever the point it was taken by.
    QTest::newRow("move, the pointer far past the end of the day")
            << Kind::Move << "9:00-9:45"
            << "9:50"
            << "30:00" << true << "23:15-24:00" << true;
    QTest::newRow("move, the pointer far above the day") << Kind::Move << "9:00-9:45"
                                                         << "9:50"
                                                         << "-5:00" << true << "0:00-0:45" << true;
    // With a length of 24 hours, 0:00 is both the earliest and the latest start, so there is
    // nowhere to go.
    QTest::newRow("move, a whole day long stays") << Kind::Move << "0:00-24:00"
                                                  << "9:00"
                                                  << "12:00" << false << "0:00-24:00" << false;

    QTest::newRow("bottom edge down") << Kind::ResizeEnd << nine << "10:00"
                                      << "10:50" << false << "9:00-10:45" << true;
    // The end would pass above the start; it stops one step after it, at 9:15, so a resize neither
    // empties nor reverses the appointment.
    QTest::newRow("bottom edge, not above a step past the start")
            << Kind::ResizeEnd << nine << "10:00"
            << "6:00" << false << "9:00-9:15" << true;
    QTest::newRow("bottom edge, five minutes at least with Shift")
            << Kind::ResizeEnd << nine << "10:00"
            << "6:00" << true << "9:00-9:05" << true;
    QTest::newRow("bottom edge, not past midnight") << Kind::ResizeEnd << nine << "9:58"
                                                    << "23:59" << false << "9:00-24:00" << true;
    QTest::newRow("bottom edge, the pointer far past the end of the day")
            << Kind::ResizeEnd << "9:00-9:45"
            << "10:30"
            << "30:00" << false << "9:00-24:00" << true;
    // The minimum of one step holds for an appointment without length too, so the end comes out at
    // 13:15.
    QTest::newRow("bottom edge of a zero-length one grows it")
            << Kind::ResizeEnd << "13:00-13:00"
            << "13:10"
            << "13:14" << false << "13:00-13:15" << true;
    QTest::newRow("top edge up") << Kind::ResizeStart << nine << "9:00"
                                 << "7:50" << false << "7:45-10:00" << true;
    // The mirror of the bottom edge: the latest start is one step before the end, 10:00 less 15
    // minutes.
    QTest::newRow("top edge, not below a step before the end")
            << Kind::ResizeStart << nine << "9:00"
            << "12:00" << false << "9:45-10:00" << true;
    QTest::newRow("top edge, not before midnight") << Kind::ResizeStart << "0:30-1:00"
                                                   << "0:30"
                                                   << "0:00" << false << "0:00-1:00" << true;

    // A range takes in the steps it touches instead of rounding to the nearest: the earlier time
    // goes down, 9:05 to 9:00, and the later one up, 10:20 to 10:30.
    QTest::newRow("range down") << Kind::Range << QString() << "9:05"
                                << "10:20" << false << "9:00-10:30" << true;
    // The same two times in the other order give the same range, so the start does not have to be
    // the pressed time.
    QTest::newRow("range up") << Kind::Range << QString() << "10:20"
                              << "9:05" << false << "9:00-10:30" << true;
    QTest::newRow("range inside one step") << Kind::Range << QString() << "9:01"
                                           << "9:10" << false << "9:00-9:15" << true;
    QTest::newRow("range, fine steps") << Kind::Range << QString() << "9:01"
                                       << "9:12" << true << "9:00-9:15" << true;
    // Both ends are 9:00 and rounding would leave nothing between them, so the range gets one
    // step.
    QTest::newRow("range, sideways on a step") << Kind::Range << QString() << "9:00"
                                               << "9:00" << false << "9:00-9:15" << true;
    QTest::newRow("range past the end of the day") << Kind::Range << QString() << "23:20"
                                                   << "26:00" << false << "23:15-24:00" << true;
    // The press at 25:00 is held to the end of the day and becomes the range's end, while the
    // pointer at 23:05 gives the start.
    QTest::newRow("range pressed below the day") << Kind::Range << QString() << "25:00"
                                                 << "23:05" << false << "23:00-24:00" << true;
    QTest::newRow("range at the end of the day") << Kind::Range << QString() << "23:50"
                                                 << "23:59" << false << "23:45-24:00" << true;
}

// Runs one whole gesture for each row: press, a move that begins the drag, a move to the end
// position, release.
void tst_DragController::dragSnapsAndStaysInTheDay()
{
    QFETCH(Kind, kind);
    QFETCH(QString, times);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, shift);
    QFETCH(QString, expected);
    QFETCH(bool, changed);

    DragController drag;
    const QPoint press(100, row(from));
    // An empty press has no times to pass, and the row's times are an empty string that range()
    // could not split.
    if (kind == Kind::Range) {
        drag.pressEmpty(press, minutes);
    } else {
        const auto [start, end] = range(times);
        drag.pressAppointment(kind, id, start, end, press, minutes);
    }
    QCOMPARE(drag.state(), State::Pressed);
    // Sideways first, past the drag distance, then to the end row.
    QVERIFY(drag.move(press + QPoint(dragDistance * 2, 0), {}, minutes, dragDistance));
    // Shift comes in only after the drag has begun, so the step must follow the modifiers of the
    // latest event, not those at the start.
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    const QPoint end(press.x(), row(to));
    // move() returns true only for the call that begins the drag, so this one returns false
    // although it changes the times.
    QVERIFY(!drag.move(end, modifiers, minutes, dragDistance));
    // The times shown during the drag must equal the ones that release() gives for the same
    // position below.
    QCOMPARE(text(drag.start(), drag.end()), expected);
    const std::optional<DragController::Result> result = drag.release(end, modifiers, minutes);
    QVERIFY(result);
    QCOMPARE(result->kind, kind);
    // A range belongs to no appointment yet, so its id is 0.
    QCOMPARE(result->id, kind == Kind::Range ? AppointmentId(0) : id);
    QCOMPARE(text(result->start, result->end), expected);
    QCOMPARE(result->changed, changed);
    QCOMPARE(drag.state(), State::Idle);
}

// Travel below the drag distance keeps a press a press, whose release gives nothing to apply.
void tst_DragController::dragBeginsOnlyPastTheDragDistance()
{
    DragController drag;
    const QPoint press(100, row(u"9:30"));
    drag.pressAppointment(Kind::Move, id, msecs(u"9:00"), msecs(u"10:00"), press, minutes);
    QVERIFY(!drag.move(press + QPoint(2, 1), {}, minutes, dragDistance)); // 3 pixels
    // Also 3 pixels from the press, but 6 from the previous position: the distance is measured
    // from the press and is not added up over moves.
    QVERIFY(!drag.move(press + QPoint(-1, -2), {}, minutes, dragDistance));
    QCOMPARE(drag.state(), State::Pressed);
    QCOMPARE(text(drag.start(), drag.end()), QStringLiteral("9:00-10:00"));
    // The empty result means that no drag took place, which differs from a result whose changed is
    // false.
    QVERIFY(!drag.release(press + QPoint(2, 1), {}, minutes));
    QCOMPARE(drag.state(), State::Idle);

    // The move that reaches the distance begins the drag, once.
    drag.pressAppointment(Kind::Move, id, msecs(u"9:00"), msecs(u"10:00"), press, minutes);
    // Exactly the drag distance is enough.
    QVERIFY(drag.move(press + QPoint(0, dragDistance), {}, minutes, dragDistance));
    QVERIFY(drag.isDragging());
    QVERIFY(!drag.move(press + QPoint(0, 30), {}, minutes, dragDistance));
    // Back within the distance it stays a drag.
    QVERIFY(!drag.move(press, {}, minutes, dragDistance));
    QVERIFY(drag.isDragging());
    const auto result = drag.release(press, {}, minutes);
    QVERIFY(result);
    // A drag that ends where it began still gives a result, so a caller must look at changed
    // before applying it.
    QVERIFY(!result->changed);
}

void tst_DragController::pressThatCannotDragStaysIdle()
{
    DragController drag;
    // None has nothing to drag, and a range has to begin with pressEmpty(), so pressAppointment()
    // refuses both.
    for (const Kind kind : { Kind::None, Kind::Range }) {
        drag.pressAppointment(kind, id, msecs(u"9:00"), msecs(u"10:00"), QPoint(0, 0), minutes);
        QCOMPARE(drag.state(), State::Idle);
    }
    drag.pressAppointment(Kind::Move, 0, msecs(u"9:00"), msecs(u"10:00"), QPoint(0, 0), minutes);
    QCOMPARE(drag.state(), State::Idle);
    // Far past the drag distance, yet without an accepted press there is nothing to begin.
    QVERIFY(!drag.move(QPoint(0, 100), {}, minutes, dragDistance));
    QVERIFY(!drag.release(QPoint(0, 100), {}, minutes));
}

// Autoscroll moves the day under the pointer: the time it points at, and so the result, follows.
void tst_DragController::scrollingUnderAStillPointerMovesTheResult()
{
    DragController drag;
    const QPoint press(100, row(u"9:30"));
    drag.pressAppointment(Kind::Move, id, msecs(u"9:00"), msecs(u"10:00"), press, minutes);
    // The pointer is at 9:40, so the start would be 9:10 and snaps to 9:15.
    QVERIFY(drag.move(press + QPoint(0, 10), {}, minutes, dragDistance));
    QCOMPARE(text(drag.start(), drag.end()), QStringLiteral("9:15-10:15"));
    // rescale() takes no position and works from the last one given to move(). Row 580 plus the
    // offset of 120 is now 11:40, so the start of 11:10 snaps to 11:15.
    drag.rescale(TimeScale { 60, 120 }); // two hours further down
    QCOMPARE(text(drag.start(), drag.end()), QStringLiteral("11:15-12:15"));
    // The release gets the new scale as well; with the old one, the same row would mean 9:40
    // again.
    const auto result = drag.release(drag.lastPos(), {}, TimeScale { 60, 120 });
    QVERIFY(result);
    QCOMPARE(text(result->start, result->end), QStringLiteral("11:15-12:15"));
    // Before the drag begins, a scroll changes nothing.
    drag.pressEmpty(press, minutes);
    drag.rescale(TimeScale { 60, 120 });
    QCOMPARE(drag.state(), State::Pressed);
    // Read again at the new scale, the pressed row 570 would be 11:30.
    QCOMPARE(drag.start(), msecs(u"9:30"));
}

void tst_DragController::cancelForgetsTheDrag()
{
    DragController drag;
    const QPoint press(100, row(u"9:30"));
    drag.pressAppointment(Kind::ResizeEnd, id, msecs(u"9:00"), msecs(u"10:00"), press, minutes);
    QVERIFY(drag.move(press + QPoint(0, 60), {}, minutes, dragDistance));
    drag.cancel();
    QCOMPARE(drag.state(), State::Idle);
    QCOMPARE(drag.kind(), Kind::None);
    QCOMPARE(drag.id(), AppointmentId(0));
    // 90 pixels from the old press would begin a drag if cancel() had left the press in place.
    QVERIFY(!drag.move(press + QPoint(0, 90), {}, minutes, dragDistance));
    QVERIFY(!drag.release(press + QPoint(0, 90), {}, minutes));
}

// The step is negative towards the top, positive towards the bottom and 0 in between. It grows
// with the depth inside the margin and is capped at MaximumAutoScrollStep on both sides.
void tst_DragController::autoScrollStep_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("expected");
    const int margin = DragController::AutoScrollMargin;
    const int fastest = DragController::MaximumAutoScrollStep;
    QTest::newRow("middle") << 200 << 400 << 0;
    QTest::newRow("just below the top margin") << margin << 400 << 0;
    QTest::newRow("just inside the top margin") << margin - 1 << 400 << -1;
    // One plus half the depth in whole numbers: the top row is the full margin deep, while the row
    // at margin - 1 is one deep and gives 1 + 0.
    QTest::newRow("top row") << 0 << 400 << -(1 + margin / 2);
    QTest::newRow("far above") << -1000 << 400 << -fastest;
    QTest::newRow("just above the bottom margin") << 400 - margin - 1 << 400 << 0;
    // The bottom margin is as many rows as the top one, from 400 - margin to 399, so its first row
    // also gives a step of 1.
    QTest::newRow("just inside the bottom margin") << 400 - margin << 400 << 1;
    QTest::newRow("far below") << 5000 << 400 << fastest;
    // A short view keeps most of its height free of scrolling.
    QTest::newRow("short view, middle") << 20 << 40 << 0;
    // In 40 rows the top margin ends with row 9 and the bottom one starts at row 30, each giving
    // the smallest step there.
    QTest::newRow("short view, top") << 9 << 40 << -1;
    QTest::newRow("short view, bottom") << 30 << 40 << 1;
}

void tst_DragController::autoScrollStep()
{
    QFETCH(int, y);
    QFETCH(int, height);
    QFETCH(int, expected);
    QCOMPARE(DragController::autoScrollStep(y, height), expected);
}

// A key moves by 15 minutes, or shifts the end alone when resizeEnd is set.
void tst_DragController::keyStep_data()
{
    QTest::addColumn<QString>("times");
    QTest::addColumn<bool>("later");
    QTest::addColumn<bool>("resizeEnd");
    QTest::addColumn<QString>("expected");
    QTest::newRow("later") << "9:00-10:00" << true << false << "9:15-10:15";
    QTest::newRow("earlier") << "9:00-10:00" << false << false << "8:45-9:45";
    // Unlike a drag, a key does not snap to the grid: 9:07 becomes 9:22, not 9:15.
    QTest::newRow("an uneven start moves by a whole step")
            << "9:07-9:52" << true << false << "9:22-10:07";
    QTest::newRow("earlier, up to midnight") << "0:10-1:10" << false << false << "0:00-1:00";
    QTest::newRow("earlier, at midnight already") << "0:00-1:00" << false << false << "0:00-1:00";
    // Only 5 minutes are left before 24:00, so both times move by 5 and the length is kept.
    QTest::newRow("later, up to the end of the day")
            << "23:50-23:55" << true << false << "23:55-24:00";
    QTest::newRow("later, at the end already") << "23:00-24:00" << true << false << "23:00-24:00";
    QTest::newRow("end later") << "9:00-10:00" << true << true << "9:00-10:15";
    QTest::newRow("end later, not past midnight") << "23:50-23:55" << true << true << "23:50-24:00";
    QTest::newRow("end earlier") << "9:00-10:00" << false << true << "9:00-9:45";
    // A full step back would give 9:05, so the end stops at 9:15, one step after the start.
    QTest::newRow("end earlier, a step long at least")
            << "9:00-9:20" << false << true << "9:00-9:15";
    QTest::newRow("end earlier, a step long already")
            << "9:00-9:15" << false << true << "9:00-9:15";
    // Already under one step, it is left alone: a key for an earlier end must not push the end
    // later to reach the minimum.
    QTest::newRow("end earlier, shorter already") << "9:00-9:05" << false << true << "9:00-9:05";
    QTest::newRow("end later, shorter before") << "9:00-9:05" << true << true << "9:00-9:20";
}

void tst_DragController::keyStep()
{
    QFETCH(QString, times);
    QFETCH(bool, later);
    QFETCH(bool, resizeEnd);
    QFETCH(QString, expected);
    const auto [start, end] = range(times);
    // keyStep() is static and works from the two times alone, with no press or drag before it.
    const auto [newStart, newEnd] = DragController::keyStep(start, end, later, resizeEnd);
    QCOMPARE(text(newStart, newEnd), expected);
}

// Only value types such as QPoint and QRect are used, so a core application without a display is
// enough.
QTEST_GUILESS_MAIN(tst_DragController)

#include "tst_dragcontroller.moc"
