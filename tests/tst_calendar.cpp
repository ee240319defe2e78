// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "alldayband.h"
#include "appointmentpainter.h"
#include "appointmentpopup.h"
#include "calendar_p.h"
#include "clicktracker.h"
#include "daypainter.h"
#include "support/hourminute.h"
#include <Zentrav/calendar.h>
#include <Zentrav/failure.h>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QListView>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QToolTip>

#include <cmath>
#include <limits>

using namespace Zentrav;

namespace {

// The fixtures and several tests show this day, and expected strings such as "03-09 09:00 03-09
// 10:00" spell it out, so moving the date means changing those strings too. It lies well away from
// the real current day's concerns: tests that need "today" set the now line's clock instead.
const QDate shownDate(2026, 3, 9);

// Builds a time of day without a date, which AddAppointment places on the day being shown. at(9,
// 45) is 585 minutes, so 35,100,000 ms after midnight; the LL suffix makes the multiplication 64
// bits wide.
DateTime at(int hours, int minutes)
{
    return DateTime::fromMSecsOfDay((hours * 60 + minutes) * 60'000LL);
}

// The meetings go in as 1, 2, 3, 4, 5, but the day lists them by start as 1, 2, 4, 5, 3. Tests
// lean on both orders: dayAppointments().constLast() is Meeting 3, and key tests walk the second
// order. The times form one chain of overlaps, so changing one of them changes the column layout
// that several tests compute.
void addSampleMeetings(Calendar &calendar)
{
    // The carriage return and line feed are kept on purpose in the expected value of
    // clickIsRaisedAfterTheDoubleClickInterval, which compares the note that comes back with this
    // one character for character.
    const QString note = QStringLiteral("Note:\r\nRemember to bring cigars and whiskey");
    calendar.AddAppointment(at(9, 0), at(9, 45), QStringLiteral("Meeting 1"), note);
    calendar.AddAppointment(at(9, 30), at(11, 0), QStringLiteral("Meeting 2"), note);
    calendar.AddAppointment(at(12, 30), at(14, 0), QStringLiteral("Meeting 3"), note);
    calendar.AddAppointment(at(10, 0), at(12, 45), QStringLiteral("Meeting 4"), note);
    calendar.AddAppointment(at(11, 0), at(13, 0), QStringLiteral("Meeting 5"), note);
}

// The day shown by day index (the order of dayAppointments()), through the public API.
qsizetype dayCount(const Calendar &calendar)
{
    // Counts what the shown day holds. appointmentCount() counts what the calendar holds across
    // days, so the two differ as soon as an appointment lies on another day.
    return calendar.dayAppointments().size();
}

// QList::value() gives a default identifier, 0, for an index outside the list, so a -1 from
// indexOfSubject() or dayIndexAt() leads to a lookup of identifier 0 and not to a read past the
// end.
Appointment dayAppointment(const Calendar &calendar, qsizetype index)
{
    return calendar.appointment(calendar.dayAppointments().value(index));
}

// The rectangle is in the calendar's coordinates, not the viewport's. Before it is used for a
// mouse event on the viewport it has to be mapped, or shifted by minus viewport()->pos(). It is
// empty when the appointment is not drawn, which many tests check.
QRect dayRect(const Calendar &calendar, qsizetype index)
{
    return calendar.appointmentRect(calendar.dayAppointments().value(index));
}

// The day index of what is drawn under a point of the calendar, or -1.
qsizetype dayIndexAt(const Calendar &calendar, QPoint pos)
{
    // Identifier 0 stands for no appointment and is turned into -1 here. An identifier that is not
    // on the shown day also ends as -1, through indexOf().
    const AppointmentId id = calendar.appointmentAt(pos);
    return id == 0 ? -1 : calendar.dayAppointments().indexOf(id);
}

// Uses the same convention as dayIndexAt(): -1 for no selection, otherwise the position in
// dayAppointments(). The position shifts when something is added in front, so it has to be read
// again after an addition.
qsizetype selectedIndex(const Calendar &calendar)
{
    const AppointmentId id = calendar.selectedAppointment();
    return id == 0 ? -1 : calendar.dayAppointments().indexOf(id);
}

qint32 topTimeMSecs(const Calendar &calendar)
{
    return calendar.topTime().msecsSinceStartOfDay();
}

// Puts both ends of the working day, in milliseconds since midnight, into one value so that a
// single comparison checks them together.
WorkDay workDayOf(const Calendar &calendar)
{
    return WorkDay(calendar.workDayStart().msecsSinceStartOfDay(),
                   calendar.workDayEnd().msecsSinceStartOfDay());
}

// Walks the day in order and returns the first match, so with the sample meetings added twice it
// finds the earlier of the two. Returns -1 when no subject matches.
qsizetype indexOfSubject(const Calendar &calendar, const QString &subject)
{
    for (qsizetype i = 0; i < dayCount(calendar); ++i) {
        if (dayAppointment(calendar, i).Subject() == subject)
            return i;
    }
    return -1;
}

// Looks the subject up afresh on each call, so it gives the present place even after additions
// have shifted the day's indices or moved blocks to other columns.
QRect rectOf(const Calendar &calendar, const char *subject)
{
    return dayRect(calendar, indexOfSubject(calendar, QLatin1StringView(subject)));
}

// The left button held down while the pointer moves, as the window system sends it: QTest's own
// moves carry no button.
void moveHeld(QWidget *viewport, QPoint pos, Qt::KeyboardModifiers modifiers = {})
{
    // A move has no button of its own, so the button is NoButton while the set of held buttons
    // carries LeftButton. The held set is what tells a drag from a pointer passing over.
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), viewport->mapToGlobal(QPointF(pos)),
                     Qt::NoButton, Qt::LeftButton, modifiers);
    // sendEvent delivers at once, so a test can read the preview or the cursor shape on the next
    // line without running the event loop.
    QApplication::sendEvent(viewport, &move);
}

// The pointer passing over without a button, as it does before a press.
void hover(QWidget *viewport, QPoint pos)
{
    // Differs from moveHeld() in the set of held buttons, which is empty here. The calendar sees a
    // pointer passing over and can set the cursor shape for a press that has not happened yet.
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), viewport->mapToGlobal(QPointF(pos)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

// Pressed at `from`, moved in a few steps to `to` and let go there.
void dragOn(QWidget *viewport, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
{
    // The steps below start at 1, so the press is the one event at `from`. When `from` and `to`
    // are equal the moves cover no distance and the whole sequence amounts to a click, which
    // pressOnEmptyTimeDropsTheSelection uses for its first row.
    QTest::mousePress(viewport, Qt::LeftButton, modifiers, from);
    constexpr int steps = 4;
    // Multiplying before dividing makes the last step land exactly on `to`, since 4 * d / 4 is d.
    // For a drag 60 pixels down the moves are at 15, 30, 45 and 60.
    for (int i = 1; i <= steps; ++i)
        moveHeld(viewport, from + (to - from) * i / steps, modifiers);
    QTest::mouseRelease(viewport, Qt::LeftButton, modifiers, to);
}

// The whole day in view at a pixel a minute, with one appointment from 9:00 to 10:00 and the
// change signals watched.
struct EditFixture
{
    // Declared before the two spies, so it is destroyed after them and the objects they watch are
    // still there when they go.
    Calendar calendar;
    // The appointment the helpers below mean when they are called without an identifier.
    AppointmentId id = 0;
    std::unique_ptr<QSignalSpy> changes;
    std::unique_ptr<QSignalSpy> aliasChanges;

    EditFixture()
    {
        calendar.setDate(shownDate);
        // With 60 pixels an hour, a y in the viewport equals the minutes since midnight: 9:00 is
        // at 540. Tests that use this fixture write pixel distances as minutes and depend on this
        // value.
        calendar.setHourHeight(60);
        // The frame is added on both sides so that the viewport itself is 1440 pixels high. The
        // whole day then fits, nothing can scroll, and viewport positions stay equal to times of
        // day.
        calendar.resize(600, 24 * 60 + 2 * calendar.frameWidth());
        calendar.show();
        calendar.ScrollToTime(at(0, 0));
        // Placed after the day and the size are set, so the block is laid out at its final scale:
        // 9:00 to 10:00 becomes 60 pixels, from 540.
        id = calendar.addAppointment(QDateTime(shownDate, QTime(9, 0)),
                                     QDateTime(shownDate, QTime(10, 0)), QStringLiteral("Review"));
        // The spies start after the setup, so their counts begin at 0 with the fixture's
        // appointment already in place. The second one watches the other signal that reports the
        // same change.
        changes = std::make_unique<QSignalSpy>(&calendar, &Calendar::OnAppointmentChanged);
        aliasChanges = std::make_unique<QSignalSpy>(&calendar, &Calendar::appointmentChanged);
    }
    QWidget *viewport() const { return calendar.viewport(); }
    // appointmentRect() answers in the calendar's coordinates; shifting by the viewport's position
    // gives the ones that mouse events on the viewport use.
    QRect block(AppointmentId which) const
    {
        return calendar.appointmentRect(which).translated(-viewport()->pos());
    }
    // Where a press takes the block whole, its top edge or its bottom edge.
    QPoint grab(const char *where, AppointmentId which = 0) const
    {
        // Identifier 0 is never given to an appointment, so it is free to mean the fixture's own
        // one here and in times().
        const QRect r = block(which == 0 ? id : which);
        // The edges are taken one pixel inside the block, where a press resizes. Other words, such
        // as "middle", match neither case and fall through to the centre, where a press moves the
        // block.
        const QByteArrayView w(where);
        if (w == "top")
            return QPoint(r.center().x(), r.top() + 1);
        if (w == "bottom")
            return QPoint(r.center().x(), r.bottom() - 1);
        return r.center();
    }
    // Looks behind the public API at a click that has been noted but not yet raised. Drag tests
    // use it to see that a press has put a click in waiting and that the drag has taken it back.
    bool clickPending() const { return CalendarPrivate::get(&calendar)->clicks->isPending(); }
    // Writes both ends with their dates, so that an end at midnight shows as "03-10 00:00" and
    // cannot be taken for the start of the same day.
    QString times(AppointmentId which = 0) const
    {
        const Appointment a = calendar.appointment(which == 0 ? id : which);
        return a.startDateTime().toString(QStringLiteral("MM-dd HH:mm")) + QLatin1Char(' ')
                + a.endDateTime().toString(QStringLiteral("MM-dd HH:mm"));
    }
};

// A calendar the size of a comfortable view, showing a fixed day with the whole working
// morning in view.
struct Fixture
{
    // The day needs 24 * 40 = 960 pixels and the calendar is 1040 high. The 80 spare pixels leave
    // room for the frame and for some rows of the full-day band before the hours have to scroll.
    Calendar calendar;
    Fixture()
    {
        calendar.setDate(shownDate);
        calendar.setHourHeight(40);
        calendar.resize(600, 24 * 40 + 80);
        calendar.show();
        calendar.ScrollToTime(at(0, 0));
    }
};

// The regions a widget is asked to repaint, gathered from its paint events.
class PaintRecorder : public QObject
{
public:
    // Grows with each paint event the filter sees. It is not cleared by the class, so a test that
    // wants the regions of one step sets it to an empty region first.
    QRegion region;

    // Returning false lets the event go on to the widget, which still paints as usual; the filter
    // merely notes the region beforehand.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

// QFrame::drawFrame is protected; a pointer to it through a subclass names the same member.
struct FrameAccess : QFrame
{
    using QFrame::drawFrame;
};

// True when nothing of the rectangle is left after taking the region away. An empty rectangle
// counts as covered, so callers also need a block that is really drawn.
bool covers(const QRegion &region, const QRect &rect)
{
    return (QRegion(rect) - region).isEmpty();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot named like another
// with "_data" added fills the table whose rows the other is run for. The tests drive a real,
// shown calendar with mouse and key events and watch its signals. Layout, drags and the now line
// are also checked through CalendarPrivate, where the public API gives no view of them. A new
// calendar is built for each row, so the rows share nothing but the settings made in
// initTestCase().
class tst_Calendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot once before the others, so the locale and the double-click interval
    // it sets hold for the whole run.
    void initTestCase();

    void timeOnlyAppointmentsLandOnTheShownDay();
    void datedAppointmentsLandOnTheirDay();
    void appointmentCrossingMidnightShowsOnBothDays();
    void overlappingSampleMeetingsShareTheWidth();
    void touchingAppointmentsDoNotOverlap();
    void hitTestPicksTheBlockUnderThePoint();
    void repaintsOnlyWhatChanged();
    void frameIsTheStyles();
    void clickIsRaisedAfterTheDoubleClickInterval();
    void doubleClickRaisesOnlyTheDoubleClick();
    void clickOnEmptySpaceRaisesNothing();
    void clickComesOnTheReleaseWithoutADoubleClickListener();
    void fullDayAppointmentsStayInTheBand();
    void invalidDateTimesFailAndChangeNothing_data();
    void invalidDateTimesFailAndChangeNothing();
    void callsThatMustNeverFail();
    void hourHeightIsClamped_data();
    void hourHeightIsClamped();
    void scrollRangeFollowsTheViewHeight();
    void scrollToTimePutsTheTimeAtTheTop_data();
    void scrollToTimePutsTheTimeAtTheTop();
    void militaryTimeStartsFromTheLocale_data();
    void militaryTimeStartsFromTheLocale();
    void onlyExactMinusOneSwitchesMilitaryTimeOn_data();
    void onlyExactMinusOneSwitchesMilitaryTimeOn();
    void workDayKeepsOnlyTheTimeOfDay();
    void appointmentsAreAccessibleChildren();
    void keysScrollTheHours_data();
    void keysScrollTheHours();
    void keysMoveTheSelectionInDayOrder();
    void spaceAndEnterRaiseTheEvents();
    void slotCursorMovesAndTheViewFollows_data();
    void slotCursorMovesAndTheViewFollows();
    void keysGoToThePartsInOrder_data();
    void keysGoToThePartsInOrder();
    void enterRaisesTheSlotOrTheShiftRange_data();
    void enterRaisesTheSlotOrTheShiftRange();
    void escapeGoesBackToTheSlotCursor();
    void clickOnEmptyTimeMovesTheSlotCursor();
    void slotCursorLeavesTheBlocksTextsAlone_data();
    void slotCursorLeavesTheBlocksTextsAlone();
    void pressOnEmptyTimeDropsTheSelection_data();
    void pressOnEmptyTimeDropsTheSelection();
    void textsStayAtTheTopOfABlockScrolledUp();
    void partialRepaintsMatchAWholeOne_data();
    void partialRepaintsMatchAWholeOne();
    void widenedBlockPreviewCoversNoOther_data();
    void widenedBlockPreviewCoversNoOther();
    void mousePressSelects();
    void tabLeavesTheCalendar();
    void toolTipTellsWhatElisionHides();
    void crowdedClusterShowsAMarkerForWhatDoesNotFit_data();
    void crowdedClusterShowsAMarkerForWhatDoesNotFit();
    void popupEntriesRaiseClickAndDoubleClick();
    void returnOnAHiddenAppointmentOpensItsPopup();
    void fullDayBandShowsMoreRow_data();
    void fullDayBandShowsMoreRow();
    void moreRowIsDrawnSelectedOnlyForWhatItHolds_data();
    void moreRowIsDrawnSelectedOnlyForWhatItHolds();
    void tinyCalendarsKeepTheirPartsInside();
    void toolTipStaysScreenSized();
    void fullDayBandPositionsDoNotOverflow();

    // The Qt-typed face of the control.
    void propertiesNotifyOnceAndOnlyOnChange_data();
    void propertiesNotifyOnceAndOnlyOnChange();
    void aliasSignalsComeWithTheFixedOnes();
    void qtTypedAdditionsReturnTheirIdentifier();
    void identifiersSurviveAdditionsThatShiftTheDay();
    void appointmentIsAGadget();
    void rightToLeftMirrorsTheDay();

    // Editing in the hours.
    void dragMovesAndResizesOnTheGrid_data();
    void dragMovesAndResizesOnTheGrid();
    void dragBelowTheDragDistanceStaysAClick();
    void dragThatEndsWhereItBeganChangesNothing();
    void escapeCancelsADrag();
    void cursorShowsWhatAPressWillDo_data();
    void cursorShowsWhatAPressWillDo();
    void onlyAppointmentsWithinTheDayAreDragged();
    void dragScrollsNearTheEdges();
    void changeListenerMayRemoveEverything();
    void keysEditTheSelection_data();
    void keysEditTheSelection();
    void controlArrowsScrollWithNothingToChange();
    void onlyExactMinusOneKeepsEditingOn_data();
    void onlyExactMinusOneKeepsEditingOn();
    void editingOffMovesNothing();
    void dragOverEmptyTimeSelectsARange_data();
    void dragOverEmptyTimeSelectsARange();
    void rangeIsDrawnUntilTheNextClick();
    void nowLineMarksTheTimeOnToday();
    void nowLineTimerFollowsTheHourHeight_data();
    void nowLineTimerFollowsTheHourHeight();
    void nowLineFollowsMidnight();
    void nowBadgeCoversTheLabelsInTheGuttersFont_data();
    void nowBadgeCoversTheLabelsInTheGuttersFont();
};

void tst_Calendar::initTestCase()
{
    // A new calendar takes its clock from the default locale, so this makes the 12-hour clock the
    // starting point whatever the machine is set to. Tests that want the 24-hour clock switch it
    // on themselves.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A single click may be held back for this long, and several tests wait three times the
    // interval to see that nothing comes. At 120 ms such a wait costs 360 ms.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(120);
}

void tst_Calendar::timeOnlyAppointmentsLandOnTheShownDay()
{
    Fixture f;
    addSampleMeetings(f.calendar);
    QCOMPARE(dayCount(f.calendar), 5);
    // appointments() lists what the calendar holds, not just the shown day, and the meeting added
    // first is also its first entry here.
    const Appointment first = f.calendar.appointments().first();
    QCOMPARE(first.start().date(), shownDate);
    QCOMPARE(first.start().time(), QTime(9, 0));
    QCOMPARE(first.end().time(), QTime(9, 45));
    QCOMPARE(first.Subject(), QStringLiteral("Meeting 1"));

    // Days a calendar cannot hold are refused.
    for (const QDate refused :
         { QDate(1600, 12, 31), QDate(-4714, 11, 25), QDate(10000, 1, 1), QDate() }) {
        // Every date in the list has to leave the shown day alone: one day before 1601, one far
        // below the range, one day after 9999, and the null date. A refusal is silent, so the test
        // can see it only through date().
        f.calendar.setDate(refused);
        QCOMPARE(f.calendar.date(), shownDate);
    }
    // Another day shows none of them; coming back shows them again.
    f.calendar.setDate(shownDate.addDays(1));
    // The meetings got the date that was shown when they were added. They stay there when the
    // calendar moves to another day, which the count of 5 after coming back confirms.
    QCOMPARE(dayCount(f.calendar), 0);
    f.calendar.setDate(shownDate);
    QCOMPARE(dayCount(f.calendar), 5);
}

void tst_Calendar::datedAppointmentsLandOnTheirDay()
{
    Fixture f;
    const QDate other(2002, 11, 3);
    // The times carry a date of their own, which wins over the day being shown. The appointment is
    // therefore held, giving a count of 1, while the shown day stays empty until that date is set.
    f.calendar.AddAppointment(DateTime::fromDateAndTime(other, QTime(9, 0)),
                              DateTime::fromDateAndTime(other, QTime(10, 0)),
                              QStringLiteral("Elsewhere"), QString());
    QCOMPARE(f.calendar.appointmentCount(), 1);
    QCOMPARE(dayCount(f.calendar), 0);
    f.calendar.setDate(other);
    QCOMPARE(dayCount(f.calendar), 1);
    QCOMPARE(dayAppointment(f.calendar, 0).Subject(), QStringLiteral("Elsewhere"));
}

void tst_Calendar::appointmentCrossingMidnightShowsOnBothDays()
{
    Fixture f;
    f.calendar.AddAppointment(DateTime::fromDateAndTime(shownDate, QTime(22, 0)),
                              DateTime::fromDateAndTime(shownDate.addDays(1), QTime(2, 0)),
                              QStringLiteral("Night shift"), QString());
    // An end at exactly 0:00 of the next day does not reach into that day. That is why the first
    // day lists two appointments and the second day lists the night shift alone.
    f.calendar.AddAppointment(DateTime::fromDateAndTime(shownDate, QTime(23, 0)),
                              DateTime::fromDateAndTime(shownDate.addDays(1), QTime(0, 0)),
                              QStringLiteral("Until midnight"), QString());
    QCOMPARE(dayCount(f.calendar), 2);
    f.calendar.setDate(shownDate.addDays(1));
    QCOMPARE(dayCount(f.calendar), 1);
    QCOMPARE(dayAppointment(f.calendar, 0).Subject(), QStringLiteral("Night shift"));
    // On the second day it runs from the top of the day.
    f.calendar.ScrollToTime(at(0, 0));
    // The first day's share of the night shift, 22:00 to midnight, is not part of this rectangle.
    // On the second day it covers 0:00 to 2:00.
    const QRect block = dayRect(f.calendar, 0);
    QVERIFY(!block.isEmpty());
    // One pixel of tolerance is left between the block and the viewport's upper edge, so a thin
    // margin around the block does not fail the check.
    QVERIFY(block.top() <= f.calendar.viewport()->y() + 1);
}

void tst_Calendar::overlappingSampleMeetingsShareTheWidth()
{
    Fixture f;
    addSampleMeetings(f.calendar);
    // One chain of overlaps: 1-2, 2-4, 4-5, 4-5-3. Three columns at most run at once.
    const QRect m1 = rectOf(f.calendar, "Meeting 1");
    const QRect m2 = rectOf(f.calendar, "Meeting 2");
    const QRect m3 = rectOf(f.calendar, "Meeting 3");
    const QRect m4 = rectOf(f.calendar, "Meeting 4");
    const QRect m5 = rectOf(f.calendar, "Meeting 5");
    // Checked before the comparisons below, because empty rectangles could satisfy some of them:
    // they intersect nothing.
    for (const QRect &r : { m1, m2, m3, m4, m5 })
        QVERIFY(!r.isEmpty());
    // Dividing the width by three can leave a remainder, so columns may differ by a pixel. Meeting
    // 2 is left out since it is drawn across two columns.
    for (const QRect &r : { m3, m4, m5 })
        QVERIFY(std::abs(r.width() - m1.width()) <= 1);
    // These two bounds pin the block to a third of the hours' width. Three blocks must fit in the
    // viewport, while four must be wider than the viewport less 80 pixels, an allowance for the
    // gutter. A layout with two or four columns fails one of them.
    QVERIFY(m1.width() * 3 < f.calendar.viewport()->width());
    QVERIFY(m1.width() * 4 > f.calendar.viewport()->width() - 80);
    // Columns: 1 and 4 in the first, 2 and 5 in the second, 3 in the third. Meeting 2 overlaps
    // nothing in the third, which holds only meeting 3 after it, so it is drawn across both.
    QCOMPARE(m4.left(), m1.left());
    // Meeting 5 starts at 11:00, just as Meeting 2 ends, so the second column is free again. At
    // 12:30 Meeting 4 (to 12:45) and Meeting 5 (to 13:00) both still run, which pushes Meeting 3
    // into the third.
    QCOMPARE(m5.left(), m2.left());
    QVERIFY(m1.right() < m2.left());
    QVERIFY(m5.right() < m3.left());
    // Meeting 2 ends at 11:00 and Meeting 3 starts at 12:30, so widening the former over the third
    // column covers nothing.
    QCOMPARE(m2.right(), m3.right());
    // Overlapping blocks never intersect on screen.
    const QRect all[] = { m1, m2, m3, m4, m5 };
    // Comparing addresses, not values, skips a block paired with itself and would still catch two
    // different meetings given the same rectangle.
    for (const QRect &a : all)
        for (const QRect &b : all)
            QVERIFY(&a == &b || !a.intersects(b));
}

void tst_Calendar::touchingAppointmentsDoNotOverlap()
{
    Fixture f;
    f.calendar.AddAppointment(at(9, 0), at(10, 0), QStringLiteral("First"), QString());
    f.calendar.AddAppointment(at(10, 0), at(11, 0), QStringLiteral("Second"), QString());
    const QRect first = rectOf(f.calendar, "First");
    const QRect second = rectOf(f.calendar, "Second");
    // The same left edge and the same width show that the two share one column: an end at 10:00
    // and a start at 10:00 are not treated as an overlap.
    QCOMPARE(first.left(), second.left());
    QCOMPARE(first.width(), second.width());
    // QRect::bottom() is the last row inside the rectangle, so a strict comparison is what "no
    // shared row" means.
    QVERIFY(first.bottom() < second.top());
    // Side by side the blocks could have at most half the width. More than half proves that the
    // column count fell back to one.
    QVERIFY(first.width() > f.calendar.viewport()->width() / 2);
}

void tst_Calendar::hitTestPicksTheBlockUnderThePoint()
{
    Fixture f;
    addSampleMeetings(f.calendar);
    for (const char *subject :
         { "Meeting 1", "Meeting 2", "Meeting 3", "Meeting 4", "Meeting 5" }) {
        const QRect r = rectOf(f.calendar, subject);
        // The corners are taken one pixel inside, so the test covers the block's edges without
        // depending on how its outermost pixel is treated.
        for (const QPoint p :
             { r.center(), r.topLeft() + QPoint(1, 1), r.bottomRight() - QPoint(1, 1) }) {
            // Goes from subject to rectangle, to a point, to an index and back to the subject. The
            // subject is compared, not the index, so a block drawn in one place and found in
            // another is noticed.
            const qsizetype hit = dayIndexAt(f.calendar, p);
            QVERIFY2(hit >= 0, subject);
            QCOMPARE(dayAppointment(f.calendar, hit).Subject(), QLatin1StringView(subject));
        }
    }
    // The gutter and the time before the first meeting hold nothing.
    const QRect m1 = rectOf(f.calendar, "Meeting 1");
    // Two pixels into the viewport lies in the gutter with the hour labels. The height is that of
    // Meeting 1, so just the horizontal position keeps this point from hitting it.
    QCOMPARE(dayIndexAt(f.calendar, QPoint(f.calendar.viewport()->x() + 2, m1.center().y())), -1);
    // Ten pixels at 40 pixels an hour are a quarter of an hour, so this point stands at about
    // 8:45, before the first meeting.
    QCOMPARE(dayIndexAt(f.calendar, m1.topLeft() - QPoint(0, 10)), -1);
}

void tst_Calendar::clickIsRaisedAfterTheDoubleClickInterval()
{
    Fixture f;
    addSampleMeetings(f.calendar);
    f.calendar.show();
    QSignalSpy clicks(&f.calendar, &Calendar::OnAppointmentClick);
    // The spy is also a listener for double clicks, and that is what makes the calendar hold the
    // single click back. Without it the click would come on the release and the count of 0 below
    // would fail.
    QSignalSpy doubleClicks(&f.calendar, &Calendar::OnAppointmentDblClick);
    const QRect m3 = rectOf(f.calendar, "Meeting 3");
    // rectOf() answers in the calendar's coordinates and the event goes to the viewport, so the
    // point has to be mapped between the two.
    QTest::mouseClick(f.calendar.viewport(), Qt::LeftButton, {},
                      f.calendar.viewport()->mapFrom(&f.calendar, m3.center()));
    QCOMPARE(clicks.count(), 0); // not before the interval has passed
    // The limit of 2000 ms is far above the 120 ms interval, which leaves a slow machine time.
    // wait() returns as soon as the signal arrives.
    QVERIFY(clicks.wait(2000));
    QCOMPARE(clicks.count(), 1);
    // The signal carries the appointment itself, note included, so a listener does not have to ask
    // the calendar for it.
    const auto appointment = clicks.at(0).at(0).value<Appointment>();
    QCOMPARE(appointment.Subject(), QStringLiteral("Meeting 3"));
    QCOMPARE(appointment.Note(), QStringLiteral("Note:\r\nRemember to bring cigars and whiskey"));
    QCOMPARE(doubleClicks.count(), 0);
}

void tst_Calendar::doubleClickRaisesOnlyTheDoubleClick()
{
    Fixture f;
    addSampleMeetings(f.calendar);
    f.calendar.show();
    QSignalSpy clicks(&f.calendar, &Calendar::OnAppointmentClick);
    QSignalSpy doubleClicks(&f.calendar, &Calendar::OnAppointmentDblClick);
    const QPoint p
            = f.calendar.viewport()->mapFrom(&f.calendar, rectOf(f.calendar, "Meeting 4").center());
    QTest::mouseDClick(f.calendar.viewport(), Qt::LeftButton, {}, p);
    QCOMPARE(doubleClicks.count(), 1);
    QCOMPARE(doubleClicks.at(0).at(0).value<Appointment>().Subject(), QStringLiteral("Meeting 4"));
    // A click still in waiting would be raised after one interval. Waiting for three gives a late
    // one time to appear, so its absence means that the double click dropped it.
    QVERIFY(!clicks.wait(3 * QGuiApplication::styleHints()->mouseDoubleClickInterval()));
    QCOMPARE(clicks.count(), 0);
}

// Nobody to tell a double click to: nothing to wait for. A listener turns the wait back on,
// and its going turns it off again.
void tst_Calendar::clickComesOnTheReleaseWithoutADoubleClickListener()
{
    Fixture f;
    addSampleMeetings(f.calendar);
    f.calendar.show();
    // No spy is set on the double-click signals, because a spy counts as a listener and would turn
    // the waiting on.
    QSignalSpy clicks(&f.calendar, &Calendar::OnAppointmentClick);
    const QPoint p
            = f.calendar.viewport()->mapFrom(&f.calendar, rectOf(f.calendar, "Meeting 3").center());
    QTest::mouseClick(f.calendar.viewport(), Qt::LeftButton, {}, p);
    // Read directly after the release, with no event loop in between: the click must have been
    // raised inside the release.
    QCOMPARE(clicks.count(), 1);
    // A double click as a person makes it (QTest's sends the second press alone): two clicks.
    QTest::mouseClick(f.calendar.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(f.calendar.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(f.calendar.viewport(), Qt::LeftButton, {}, p);
    // One click from before plus one for each half of the pair. With no double-click listener the
    // second press is treated as a click of its own.
    QCOMPARE(clicks.count(), 3);

    // `activated` is one of the two signals for a double click, and a listener on either is enough
    // to bring the wait back. The connection is kept so that it can be cut again below.
    const auto listener = connect(&f.calendar, &Calendar::activated, this, [] {});
    QTest::mouseClick(f.calendar.viewport(), Qt::LeftButton, {}, p);
    // Still 3 straight after the release, since the click now waits for a possible second press;
    // the next line lets the event loop run until it arrives as the fourth.
    QCOMPARE(clicks.count(), 3);
    QTRY_COMPARE(clicks.count(), 4);
    disconnect(listener);
    QTest::mouseClick(f.calendar.viewport(), Qt::LeftButton, {}, p);
    // With the listener gone the click comes inside the release again, so the count is 5 without a
    // wait. The calendar has to look at its listeners at the time of the click, not once at the
    // start.
    QCOMPARE(clicks.count(), 5);
    QCOMPARE(clicks.constLast().at(0).value<Appointment>().Subject(), QStringLiteral("Meeting 3"));
}

void tst_Calendar::clickOnEmptySpaceRaisesNothing()
{
    Fixture f;
    addSampleMeetings(f.calendar);
    f.calendar.show();
    QSignalSpy clicks(&f.calendar, &Calendar::OnAppointmentClick);
    // Pressed on a meeting but released elsewhere, then a click on empty time.
    const QPoint on
            = f.calendar.viewport()->mapFrom(&f.calendar, rectOf(f.calendar, "Meeting 1").center());
    // At 40 pixels an hour, 80 pixels up is two hours earlier. From the middle of Meeting 1, about
    // 9:22, that is about 7:22, where nothing lies.
    const QPoint off = on - QPoint(0, 80);
    QTest::mousePress(f.calendar.viewport(), Qt::LeftButton, {}, on);
    // The press noted a click for Meeting 1. Letting go elsewhere has to give it up; it may
    // neither be raised for Meeting 1 nor for what is under the release.
    QTest::mouseRelease(f.calendar.viewport(), Qt::LeftButton, {}, off);
    QTest::mouseClick(f.calendar.viewport(), Qt::LeftButton, {}, off);
    QVERIFY(!clicks.wait(3 * QGuiApplication::styleHints()->mouseDoubleClickInterval()));
}

void tst_Calendar::fullDayAppointmentsStayInTheBand()
{
    Fixture f;
    addSampleMeetings(f.calendar);
    // Remembered before the band appears, as the top of the hours moves down by the height of the
    // band.
    const int viewportTopBefore = f.calendar.viewport()->y();
    for (int i = 1; i <= 3000; ++i)
        f.calendar.AddFullDayAppointment(QStringLiteral("Fullday appointment %1").arg(i),
                                         QString());
    // The 3000 full-day appointments are added to the five meetings: the band draws few of them,
    // but the day lists them all.
    QCOMPARE(dayCount(f.calendar), 3005);
    // Full-day ones come first; the band grows by at most its visible rows.
    QCOMPARE(dayAppointment(f.calendar, 0).Subject(), QStringLiteral("Fullday appointment 1"));
    QVERIFY(dayAppointment(f.calendar, 0).isFullDay());
    const QRect firstRow = dayRect(f.calendar, 0);
    QVERIFY(!firstRow.isEmpty());
    // The row belongs to the band, which lies above the hours, so the rectangle has to end before
    // the viewport begins.
    QVERIFY(firstRow.bottom() < f.calendar.viewport()->y());
    QVERIFY(f.calendar.viewport()->y() > viewportTopBefore);
    // Three thousand rows would push the hours out of sight. More than half the height left for
    // them shows that the band's growth has stopped.
    QVERIFY(f.calendar.viewport()->height() > f.calendar.height() / 2);
    QCOMPARE(dayIndexAt(f.calendar, firstRow.center()), 0);
    // Scrolling the hours leaves the band where it is.
    f.calendar.ScrollToTime(at(15, 0));
    // A rectangle in the band does not depend on the scroll position. Treating a full-day
    // appointment as a timed one at 0:00 would move it here.
    QCOMPARE(dayRect(f.calendar, 0), firstRow);
}

void tst_Calendar::invalidDateTimesFailAndChangeNothing_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    // In a DateTime's number the whole part counts days and the fraction is the time of day, so
    // 0.5 is noon. Each row pairs values so that at least one end cannot be held, while the other
    // may be perfectly good.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("NaN start") << nan << 0.5;
    QTest::newRow("NaN end") << 0.5 << nan;
    QTest::newRow("infinite end") << 0.5 << inf;
    QTest::newRow("minus infinity") << -inf << 0.5;
    // Both ends are finite here, so a test for infinity alone would let them through; it takes a
    // range check to refuse them.
    QTest::newRow("huge") << 1e308 << 1e308;
    QTest::newRow("before 1601") << -109206.5 << 0.5;
    QTest::newRow("after 9999") << 0.5 << 2958466.0;
}

void tst_Calendar::invalidDateTimesFailAndChangeNothing()
{
    QFETCH(double, start);
    QFETCH(double, end);
    Fixture f;
    addSampleMeetings(f.calendar);
    // Created after the sample meetings, so a count of 0 means that the refused call raised
    // nothing.
    QSignalSpy changes(&f.calendar, &Calendar::appointmentsChanged);
    // The DateTime values are built without complaint; it is the call taking them that throws. The
    // count of 5 below shows that it threw before storing anything.
    QVERIFY_THROWS_EXCEPTION(InvalidArgumentFailure,
                             f.calendar.AddAppointment(DateTime(start), DateTime(end),
                                                       QStringLiteral("Bad"), QString()));
    QCOMPARE(f.calendar.appointmentCount(), 5);
    QCOMPARE(changes.count(), 0);
    const qint32 top = topTimeMSecs(f.calendar);
    // Adding the two carries the bad one into a single argument. NaN and infinity survive the
    // addition, 1e308 + 1e308 overflows to infinity, and 2958466.0 + 0.5 is still past the last
    // day.
    QVERIFY_THROWS_EXCEPTION(InvalidArgumentFailure,
                             f.calendar.ScrollToTime(DateTime(start + end)));
    QCOMPARE(topTimeMSecs(f.calendar), top);
    // Both ends are compared, since a call that stored the good start before refusing the bad end
    // would leave the working day half changed.
    const WorkDay workDay = workDayOf(f.calendar);
    QVERIFY_THROWS_EXCEPTION(InvalidArgumentFailure,
                             f.calendar.SetWorkDay(DateTime(start), DateTime(end)));
    QCOMPARE(workDayOf(f.calendar), workDay);
}

void tst_Calendar::callsThatMustNeverFail()
{
    Fixture f;
    f.calendar.RemoveAllAppointments(); // empty
    addSampleMeetings(f.calendar);
    addSampleMeetings(f.calendar); // the same again
    // The times below are odd but legal: no length, an end before the start, the last minute of
    // the day with empty texts. They are accepted as they are, unlike the values of the previous
    // test.
    f.calendar.AddAppointment(at(13, 0), at(13, 0), QStringLiteral("Zero length"), QString());
    f.calendar.AddAppointment(at(15, 0), at(14, 0), QStringLiteral("Ends before it starts"),
                              QString());
    f.calendar.AddAppointment(at(23, 59), at(23, 59), QString(), QString());
    // Twice five meetings and the three odd ones. The second set of the same meetings is not
    // merged with the first.
    QCOMPARE(dayCount(f.calendar), 13);
    // A zero-length or backwards appointment still gets a block one line high.
    f.calendar.ScrollToTime(at(12, 0));
    const QRect zero = rectOf(f.calendar, "Zero length");
    const QRect backwards = rectOf(f.calendar, "Ends before it starts");
    // By its times a block without length would be 0 pixels high and a backwards one negative. The
    // line height as a lower limit keeps both visible and within reach of the mouse.
    QVERIFY(zero.height() >= f.calendar.fontMetrics().height());
    QVERIFY(backwards.height() >= f.calendar.fontMetrics().height());
    f.calendar.RemoveAllAppointments();
    QCOMPARE(f.calendar.appointmentCount(), 0);
    QCOMPARE(dayCount(f.calendar), 0);
    // With nothing left, a point in the middle of the hours must not find a block from a layout
    // computed before the removal.
    QCOMPARE(dayIndexAt(f.calendar, QPoint(300, 300)), -1);
}

void tst_Calendar::hourHeightIsClamped_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("expected");
    QTest::newRow("lowest of the slider") << 10 << 10;
    QTest::newRow("highest of the slider") << 255 << 255;
    // The value just outside the range and the extremes of int both have to end at the limit. The
    // extremes would show an overflow if the height were multiplied by 24 before being clamped.
    QTest::newRow("below the range") << 9 << Calendar::MinimumHourHeight;
    QTest::newRow("zero") << 0 << Calendar::MinimumHourHeight;
    QTest::newRow("negative") << std::numeric_limits<int>::min() << Calendar::MinimumHourHeight;
    QTest::newRow("above the range")
            << std::numeric_limits<int>::max() << Calendar::MaximumHourHeight;
}

void tst_Calendar::hourHeightIsClamped()
{
    QFETCH(int, requested);
    QFETCH(int, expected);
    Fixture f;
    f.calendar.setHourHeight(requested);
    // Both faces' getters and the property read the same value.
    QCOMPARE(f.calendar.hourHeight(), expected);
    QCOMPARE(f.calendar.HourHeight(), expected);
    QCOMPARE(f.calendar.property("hourHeight").toInt(), expected);
    // The scroll range follows from the clamped value, not the requested one. At 10 pixels an hour
    // the day is 240 pixels and fits, so the range is 0; at 255 it is 6120 less the viewport's
    // height.
    QCOMPARE(f.calendar.verticalScrollBar()->maximum(),
             std::max(0, 24 * expected - f.calendar.viewport()->height()));
}

void tst_Calendar::scrollRangeFollowsTheViewHeight()
{
    // Built without the fixture, since the heights here have to be smaller than the day for a
    // scroll range to exist.
    Calendar calendar;
    calendar.setHourHeight(40);
    calendar.resize(500, 300);
    calendar.show();
    calendar.AddFullDayAppointment(QStringLiteral("Holiday"), QString()); // the band takes room
    // Goes up, down and far up. The last height is the day's 960 pixels plus 200 for band and
    // frame, where the difference is no longer positive and the range has to be 0, not negative.
    for (int height : { 300, 500, 200, 960 + 200 }) {
        calendar.resize(500, height); // the width stays
        // Compared with the viewport's present height, which already lacks the band. A range
        // computed from the calendar's height would come out too small and cut off the end of the
        // day.
        QCOMPARE(calendar.verticalScrollBar()->maximum(),
                 std::max(0, 24 * 40 - calendar.viewport()->height()));
        QCOMPARE(calendar.verticalScrollBar()->pageStep(), calendar.viewport()->height());
    }
}

void tst_Calendar::scrollToTimePutsTheTimeAtTheTop_data()
{
    QTest::addColumn<double>("time");
    QTest::addColumn<int>("expectedValue");
    // View: 40 px an hour, a viewport of 300 px: the last top is 24 * 40 - 300 = 660.
    QTest::newRow("10:00") << 10.0 / 24 << 400;
    QTest::newRow("midnight") << 0.0 << 0;
    QTest::newRow("a date is ignored") << 37563.0 + 10.0 / 24 << 400;
    // In a number before day 0 the fraction still counts forward from midnight: -1.25 has the
    // fraction 0.25, which is 6:00, or 6 * 40 = 240 pixels.
    QTest::newRow("before the epoch") << -1.25 << 240; // 06:00
    // 23:30 would be at 940 pixels, but the last 300 pixels of the day start at 660, so the view
    // stops there.
    QTest::newRow("late evening is clamped") << 23.5 / 24 << 660;
}

void tst_Calendar::scrollToTimePutsTheTimeAtTheTop()
{
    QFETCH(double, time);
    QFETCH(int, expectedValue);
    Calendar calendar;
    calendar.setHourHeight(40);
    // The frame's width is added above and below so that the viewport gets exactly the 300 pixels
    // the table is computed with.
    calendar.resize(500, 300 + 2 * calendar.frameWidth());
    // Asked before the view has its size: the time holds once it has.
    calendar.ScrollToTime(DateTime(time));
    calendar.show();
    // Checked first, because each clamped number in the table depends on a viewport of 300 pixels;
    // a wrong height would otherwise look like a scrolling mistake.
    QCOMPARE(calendar.viewport()->height(), 300);
    QCOMPARE(calendar.verticalScrollBar()->value(), expectedValue);
}

void tst_Calendar::militaryTimeStartsFromTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<qint16>("expected");
    // The two locales are chosen for their time formats: one writes hours with AM and PM, the
    // other counts to 24. The expected values are raw, 0 for off and -1 for on.
    QTest::newRow("12-hour locale")
            << QLocale(QLocale::English, QLocale::UnitedStates) << qint16(0);
    QTest::newRow("24-hour locale") << QLocale(QLocale::German, QLocale::Germany) << qint16(-1);
}

void tst_Calendar::militaryTimeStartsFromTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(qint16, expected);
    // A default-constructed QLocale is the current default, so this remembers what to put back.
    const QLocale before;
    QLocale::setDefault(locale);
    Calendar calendar;
    // Put back before the comparison, since a failing QCOMPARE leaves the function at once and
    // would hand the row's locale to the tests that follow. The calendar took its clock in the
    // constructor, so it is not affected.
    QLocale::setDefault(before);
    QCOMPARE(calendar.MilitaryTime().raw, expected);
}

void tst_Calendar::onlyExactMinusOneSwitchesMilitaryTimeOn_data()
{
    QTest::addColumn<qint16>("raw");
    QTest::addColumn<qint16>("expected");
    // The value is compared with -1 exactly, and is not read as "anything but zero". 1 and -2
    // would count as true in C++ and mean off here.
    QTest::newRow("-1") << qint16(-1) << qint16(-1);
    QTest::newRow("0") << qint16(0) << qint16(0);
    QTest::newRow("1") << qint16(1) << qint16(0);
    QTest::newRow("-2") << qint16(-2) << qint16(0);
    QTest::newRow("max") << std::numeric_limits<qint16>::max() << qint16(0);
}

void tst_Calendar::onlyExactMinusOneSwitchesMilitaryTimeOn()
{
    QFETCH(qint16, raw);
    QFETCH(qint16, expected);
    Calendar calendar;
    // Switched on first, so that the rows expecting 0 see a change. If another value were ignored
    // instead of meaning off, the clock would stay on and the row would fail.
    calendar.setMilitaryTime(True16);
    calendar.setMilitaryTime(Bool16(raw));
    QCOMPARE(calendar.MilitaryTime().raw, expected);
}

void tst_Calendar::workDayKeepsOnlyTheTimeOfDay()
{
    Calendar calendar;
    // A new calendar's working day is 8:00 to 17:00; 3'600'000 is an hour in milliseconds.
    QCOMPARE(workDayOf(calendar), WorkDay(8 * 3'600'000, 17 * 3'600'000));
    QSignalSpy changes(&calendar, &Calendar::workDayChanged);
    // The fractions alone count: 0.375 * 24 is 9 and 0.75 * 24 is 18. If the dates were kept, the
    // end would lie a day and nine hours after the start.
    calendar.SetWorkDay(DateTime(37563.375), DateTime(37564.75)); // 09:00 to 18:00, dates differ
    QCOMPARE(workDayOf(calendar), WorkDay(9 * 3'600'000, 18 * 3'600'000));
    // 0.75 is 18:00 and 0.25 is 6:00. The two are neither swapped nor refused, so code that reads
    // the working day must cope with an end before its start.
    calendar.SetWorkDay(DateTime(37563.75), DateTime(37563.25)); // end before start: unchanged
    QCOMPARE(workDayOf(calendar), WorkDay(18 * 3'600'000, 6 * 3'600'000));
    // One signal for each call, although both ends changed in each; a listener does not see a
    // state with one end new and the other old.
    QCOMPARE(changes.count(), 2);
}

void tst_Calendar::appointmentsAreAccessibleChildren()
{
    Fixture f;
    f.calendar.show();
    // The interface is asked for once and used throughout, so its children have to follow the
    // calendar as appointments come and go.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&f.calendar);
    QVERIFY(iface);
    // The day's slots follow the appointments.
    QCOMPARE(iface->childCount(), SlotCursor::SlotCount);
    addSampleMeetings(f.calendar);
    f.calendar.AddFullDayAppointment(QStringLiteral("Fullday appointment 1"), QString());
    // Five meetings and one full-day appointment, then the slots. Because the slots come last,
    // adding an appointment shifts their child indices.
    QCOMPARE(iface->childCount(), 6 + SlotCursor::SlotCount);
    // Added last but first among the children: the order is that of dayAppointments(), where
    // full-day appointments lead.
    QCOMPARE(iface->child(0)->text(QAccessible::Name), QStringLiteral("Fullday appointment 1"));
    // Timed ones follow in time order.
    const QStringList expected = { QStringLiteral("Meeting 1"), QStringLiteral("Meeting 2"),
                                   QStringLiteral("Meeting 4"), QStringLiteral("Meeting 5"),
                                   QStringLiteral("Meeting 3") };
    // The full-day appointment is child 0, so a timed one at position i is child i + 1; the same
    // shift applies to dayRect().
    for (int i = 0; i < expected.size(); ++i) {
        QAccessibleInterface *child = iface->child(i + 1);
        QVERIFY(child);
        QCOMPARE(child->text(QAccessible::Name), expected.at(i));
        QCOMPARE(child->parent(), iface);
        QCOMPARE(iface->indexOfChild(child), i + 1);
        const QRect onScreen = child->rect();
        // Assistive tools work in screen coordinates, so the corner is mapped to the screen; the
        // size is the same in both systems.
        QCOMPARE(onScreen,
                 QRect(f.calendar.mapToGlobal(dayRect(f.calendar, i + 1).topLeft()),
                       dayRect(f.calendar, i + 1).size()));
        // Asking by position must return the very same interface object as asking by index, since
        // the pointers are compared.
        QCOMPARE(iface->childAt(onScreen.center().x(), onScreen.center().y()), child);
    }
    f.calendar.RemoveAllAppointments();
    QCOMPARE(iface->childCount(), SlotCursor::SlotCount);
}

void tst_Calendar::keysScrollTheHours_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("selected"); // an appointment (a full-day one) is selected
    QTest::addColumn<int>("expected"); // scroll value from a start at 10:00 (400 px)
    // 40 px an hour, 300 px of view: a small step is half an hour, a page is the view. Up and
    // Down scroll only while an appointment is selected (else they move the slot cursor), or
    // with Control when there is nothing to edit.
    const Qt::KeyboardModifiers none;
    // A small step is half an hour, 20 pixels at 40 an hour, so Up goes from 400 to 380.
    QTest::newRow("Up, selected") << int(Qt::Key_Up) << none << true << 380;
    QTest::newRow("Down, selected") << int(Qt::Key_Down) << none << true << 420;
    QTest::newRow("Shift+Down, selected")
            << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::ShiftModifier) << true << 420;
    QTest::newRow("Control+Up, nothing to edit")
            << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::ControlModifier) << false << 380;
    QTest::newRow("Control+Down, nothing to edit")
            << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::ControlModifier) << true << 420;
    // A page is the viewport's 300 pixels: 400 - 300 = 100. Page Down would reach 700 and is held
    // at the last top, 24 * 40 - 300 = 660.
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << false << 100;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << false << 660;
    QTest::newRow("Home") << int(Qt::Key_Home) << none << false << 0;
    QTest::newRow("End") << int(Qt::Key_End) << none << false << 660;
}

void tst_Calendar::keysScrollTheHours()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, selected);
    QFETCH(int, expected);
    Calendar calendar;
    calendar.setHourHeight(40);
    calendar.resize(500, 300 + 2 * calendar.frameWidth());
    calendar.show();
    calendar.ScrollToTime(at(10, 0));
    // A full-day appointment is selected because it cannot be moved by keys, so the arrows have
    // nothing to do but scroll. Its band also takes height from the hours.
    if (selected)
        calendar.setSelectedAppointment(
                calendar.addFullDayAppointment(calendar.date(), QStringLiteral("Holiday")));
    calendar.ScrollToTime(at(10, 0)); // the band may have taken some of the view
    // Read back instead of assumed to be 400, since with the band the view may be shorter.
    const int start = calendar.verticalScrollBar()->value();
    QTest::keyClick(&calendar, Qt::Key(key), modifiers);
    // The table's values start from 400, so the difference is applied to the real start: for Down,
    // 420 - 400 + start. The upper limit depends on the band as well and is taken from the scroll
    // bar.
    QCOMPARE(calendar.verticalScrollBar()->value(),
             std::min(expected - 400 + start, calendar.verticalScrollBar()->maximum()));
    // Shift+Down scrolls while an appointment is selected; it must not start a range at the slot
    // cursor in the background.
    QVERIFY(!CalendarPrivate::get(&calendar)->selectedRange);
}

void tst_Calendar::keysMoveTheSelectionInDayOrder()
{
    Fixture f;
    f.calendar.resize(600, 200); // not all meetings fit: selecting scrolls
    addSampleMeetings(f.calendar);
    f.calendar.AddFullDayAppointment(QStringLiteral("Fullday appointment 1"), QString());
    QSignalSpy selections(&f.calendar, &Calendar::selectionChanged);
    // From no selection the first Right goes to index 0, which the loop below expects in its first
    // round.
    QCOMPARE(selectedIndex(f.calendar), -1);
    const QStringList order = { QStringLiteral("Fullday appointment 1"),
                                QStringLiteral("Meeting 1"),
                                QStringLiteral("Meeting 2"),
                                QStringLiteral("Meeting 4"),
                                QStringLiteral("Meeting 5"),
                                QStringLiteral("Meeting 3") };
    for (qsizetype i = 0; i < order.size(); ++i) {
        QTest::keyClick(&f.calendar, Qt::Key_Right);
        // The full-day appointment is drawn in the band and the others in the hours, but the keys
        // pass from one to the other as through a single list.
        QCOMPARE(selectedIndex(f.calendar), i);
        QCOMPARE(dayAppointment(f.calendar, i).Subject(), order.at(i));
        QVERIFY2(!dayRect(f.calendar, i).isEmpty(), "selected but not scrolled into view");
    }
    QTest::keyClick(&f.calendar, Qt::Key_Right); // stays on the last
    QCOMPARE(selectedIndex(f.calendar), order.size() - 1);
    QTest::keyClick(&f.calendar, Qt::Key_Left);
    QCOMPARE(selectedIndex(f.calendar), order.size() - 2);
    // Six steps to the right and one to the left make seven. The Right pressed on the last
    // appointment changed nothing and must not be reported.
    QCOMPARE(selections.count(), order.size() + 1);
    // The signal names the appointment by its identifier, which the public API also gives.
    const AppointmentId last = selections.constLast().at(0).value<AppointmentId>();
    QCOMPARE(last, f.calendar.selectedAppointment());
    QCOMPARE(f.calendar.appointment(last).Subject(), order.at(order.size() - 2));
    QCOMPARE(f.calendar.dayAppointments().at(order.size() - 2), last);
    // Removing the selected appointment ends the selection, and listeners are told with identifier
    // 0; otherwise they would keep one that no longer exists.
    f.calendar.RemoveAllAppointments();
    QCOMPARE(selectedIndex(f.calendar), -1);
    QCOMPARE(selections.constLast().at(0).value<AppointmentId>(), AppointmentId(0));
}

void tst_Calendar::spaceAndEnterRaiseTheEvents()
{
    Fixture f;
    addSampleMeetings(f.calendar);
    QSignalSpy clicks(&f.calendar, &Calendar::OnAppointmentClick);
    QSignalSpy doubleClicks(&f.calendar, &Calendar::OnAppointmentDblClick);
    QTest::keyClick(&f.calendar, Qt::Key_Space); // nothing selected: nothing raised
    QTest::keyClick(&f.calendar, Qt::Key_Return);
    QCOMPARE(clicks.count() + doubleClicks.count(), 0);
    QTest::keyClick(&f.calendar, Qt::Key_Right);
    // Right twice selects the second of the day, Meeting 2, so a mix-up with the first appointment
    // would show in the subject.
    QTest::keyClick(&f.calendar, Qt::Key_Right);
    QTest::keyClick(&f.calendar, Qt::Key_Space);
    QCOMPARE(clicks.count(), 1); // at once: a key is never half of a double click
    QCOMPARE(clicks.at(0).at(0).value<Appointment>().Subject(), QStringLiteral("Meeting 2"));
    // Qt gives the key on the number pad and the main one different codes; both have to raise the
    // double click.
    QTest::keyClick(&f.calendar, Qt::Key_Enter);
    QTest::keyClick(&f.calendar, Qt::Key_Return);
    QCOMPARE(doubleClicks.count(), 2);
    QCOMPARE(doubleClicks.at(1).at(0).value<Appointment>().Subject(), QStringLiteral("Meeting 2"));
    // Neither of the two keys raised a single click beside the double one.
    QCOMPARE(clicks.count(), 1);
}

namespace {

// A focused calendar at 40 px an hour (10 px a slot) with 300 px of view, scrolled to 10:00,
// the five sample meetings on it.
struct SlotFixture
{
    Calendar calendar;
    // The first slot in view becomes the cursor when the calendar gets the focus, so `top` decides
    // where the cursor starts. The steps follow an order: size and show, scroll, make the window
    // active, then focus.
    SlotFixture(QTime top = QTime(10, 0))
    {
        calendar.setDate(shownDate);
        calendar.setHourHeight(40);
        // slotName() writes times by the calendar's clock. With the 24-hour one the expected names
        // read "10:15" whatever the locale says.
        calendar.setMilitaryTime(true);
        calendar.resize(500, 300 + 2 * calendar.frameWidth());
        addSampleMeetings(calendar);
        calendar.show();
        calendar.scrollToTime(top);
        // A widget gets the focus event once its window is active. Without the wait the slot
        // cursor might not be shown when the first key arrives.
        QApplication::setActiveWindow(&calendar);
        QVERIFY(QTest::qWaitForWindowActive(&calendar));
        calendar.setFocus();
    }
    CalendarPrivate *d() { return CalendarPrivate::get(&calendar); }
    // The slot the cursor is on, named by its start time. It answers also while the cursor is
    // hidden behind a selection.
    QString cursor() { return d()->slotName(d()->keyboard.cursor().index()); }
    // Keys as "D" (Down), "U" (Up), "S" before one for Shift, "P"/"p" Page Down/Up, "E" Enter,
    // "X" Escape, "R" Right; "12*D" repeats.
    void type(const QString &keys)
    {
        // Turns a short script into key presses: "52*D 8*SD E" is Down 52 times, Down with Shift 8
        // times, then Return. Empty parts are skipped, so an empty script presses nothing.
        for (const QString &token : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const qsizetype star = token.indexOf(QLatin1Char('*'));
            const int times = star < 0 ? 1 : token.left(star).toInt();
            // The view points into `token`, which lives for this round of the loop; the slicing
            // below copies nothing.
            QStringView key = star < 0 ? QStringView(token) : QStringView(token).mid(star + 1);
            Qt::KeyboardModifiers modifiers;
            // A leading "S" is taken off and turned into the Shift modifier, which is why no key
            // of its own can be given that letter.
            if (key.startsWith(u'S')) {
                modifiers = Qt::ShiftModifier;
                key = key.mid(1);
            }
            static const QHash<QChar, Qt::Key> keyOf
                    = { { u'D', Qt::Key_Down },     { u'U', Qt::Key_Up },
                        { u'P', Qt::Key_PageDown }, { u'p', Qt::Key_PageUp },
                        { u'E', Qt::Key_Return },   { u'X', Qt::Key_Escape },
                        { u'R', Qt::Key_Right } };
            // A letter that is not in the table fails the test here. value() would otherwise
            // return a default key and the script would quietly do something else.
            QVERIFY(keyOf.contains(key.at(0)));
            for (int i = 0; i < times; ++i)
                QTest::keyClick(&calendar, keyOf.value(key.at(0)), modifiers);
        }
    }
};

} // namespace

void tst_Calendar::keysGoToThePartsInOrder_data()
{
    // With a range made from the slot cursor ("range") and then Meeting 2 selected
    // ("selected"), each key goes to the first part that takes it: a drag, the cursor's range,
    // the selection, scrolling; the calendar's own keys stop at it even unused.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("after"); // "range", "selected", both or none; then what was raised
    // The rows follow one another: Escape drops the range and keeps the selection, the next Escape
    // drops the selection, and the third finds nothing and is left unaccepted for the parent.
    QTest::newRow("Escape takes the range first")
            << "range selected" << Qt::Key_Escape << true << "selected";
    QTest::newRow("then the selection") << "selected" << Qt::Key_Escape << true << "";
    QTest::newRow("then goes on") << "" << Qt::Key_Escape << false << "";
    // While both exist, Return acts on the selected appointment, and the range stays as it is.
    // Without a selection the same key raises the range.
    QTest::newRow("Enter activates the selected one")
            << "range selected" << Qt::Key_Return << true << "range selected activated";
    QTest::newRow("Enter raises the range without one")
            << "range" << Qt::Key_Return << true << "range ranged";
    // Unused but accepted: the key does nothing in the calendar and does not travel on to the
    // parent either, unlike Escape.
    QTest::newRow("Space unused stops at the calendar") << "" << Qt::Key_Space << true << "";
    QTest::newRow("Left selects before the cursor moves")
            << "range" << Qt::Key_Left << true << "range selected";
}

void tst_Calendar::keysGoToThePartsInOrder()
{
    QFETCH(QString, setup);
    QFETCH(Qt::Key, key);
    QFETCH(bool, accepted);
    QFETCH(QString, after);
    SlotFixture f;
    // The cursor starts at 10:00, so one Shift+Down gives the range 10:00 to 10:30. It has to be
    // made before the selection, as arrows with an appointment selected do not extend a range.
    if (setup.contains(u"range"))
        f.type(QStringLiteral("SD"));
    const AppointmentId meeting = f.calendar.dayAppointments().value(
            indexOfSubject(f.calendar, QStringLiteral("Meeting 2")));
    if (setup.contains(u"selected"))
        f.calendar.setSelectedAppointment(meeting);
    // Created after the setup, so what they count comes from the one key under test.
    QSignalSpy ranges(&f.calendar, &Calendar::timeRangeSelected);
    QSignalSpy activations(&f.calendar, &Calendar::activated);
    // Sent by hand and not through QTest, because the event object is needed afterwards: whether
    // it was accepted tells if the calendar kept the key.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&f.calendar, &press);
    QCOMPARE(press.isAccepted(), accepted);
    // Collects what is left and what was raised as words, in the fixed order range, selected,
    // activated, ranged. The table's "after" texts have to use the same order.
    QStringList state;
    if (f.d()->selectedRange)
        state << QStringLiteral("range");
    if (f.calendar.selectedAppointment() != 0)
        state << QStringLiteral("selected");
    if (!activations.isEmpty())
        state << QStringLiteral("activated");
    if (!ranges.isEmpty())
        state << QStringLiteral("ranged");
    QCOMPARE(state.join(QLatin1Char(' ')), after);
}

void tst_Calendar::slotCursorMovesAndTheViewFollows_data()
{
    QTest::addColumn<QTime>("top");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("cursor");
    QTest::addColumn<int>("scroll");
    // The focus puts the cursor on the first slot in view.
    QTest::newRow("focus alone") << QTime(10, 0) << ""
                                 << "10:00" << 400;
    QTest::newRow("down a step") << QTime(10, 0) << "D"
                                 << "10:15" << 400;
    // The slot before 10:00 starts at 9:45, or 9.75 * 40 = 390 pixels. The view moves by those 10
    // pixels and no more.
    QTest::newRow("up, past the view's top") << QTime(10, 0) << "U"
                                             << "09:45" << 390;
    // 29 quarters after 10:00 is 17:15. That slot ends at 17:30, which is 700 pixels, exactly the
    // bottom of a view from 400 to 700, so nothing scrolls.
    QTest::newRow("down to the view's bottom") << QTime(10, 0) << "29*D"
                                               << "17:15" << 400;
    // One slot more ends at 17:45, 710 pixels, and pulls the view 10 pixels down.
    QTest::newRow("down, past the view's bottom") << QTime(10, 0) << "30*D"
                                                  << "17:30" << 410;
    // Two steps reach 0:00 from 0:30; the two after them have no further slot and change nothing.
    QTest::newRow("kept at the top of the day") << QTime(0, 30) << "4*U"
                                                << "00:00" << 0;
    // The view cannot start at 22:00 with 300 pixels to fill; it stops at 660, which is 16:30, and
    // the cursor starts there. Forty steps are more than the 29 needed to reach the last slot.
    QTest::newRow("kept at the end of the day") << QTime(22, 0) << "40*D"
                                                << "23:45" << 660;
    // Page Down scrolls and leaves the cursor; the next step brings the view back to it.
    QTest::newRow("page down leaves it") << QTime(10, 0) << "P"
                                         << "10:00" << 660;
    // From 10:00 the step goes to 10:15, above the view that Page Down left at 660. The view
    // returns just far enough to have that slot at its top: 10.25 * 40 = 410.
    QTest::newRow("and a step brings it back") << QTime(10, 0) << "P D"
                                               << "10:15" << 410;
    // Up and Down over appointments step through time all the same.
    QTest::newRow("over the meetings") << QTime(8, 0) << "6*D"
                                       << "09:30" << 320;
}

void tst_Calendar::slotCursorMovesAndTheViewFollows()
{
    QFETCH(QTime, top);
    QFETCH(QString, keys);
    QFETCH(QString, cursor);
    QFETCH(int, scroll);
    // The row's time is where the view starts and so where the cursor starts, unless the end of
    // the day stops the scrolling earlier.
    SlotFixture f(top);
    QVERIFY(f.calendar.hasFocus());
    QSignalSpy ranges(&f.calendar, &Calendar::timeRangeSelected);
    f.type(keys);
    QCOMPARE(f.cursor(), cursor);
    QCOMPARE(f.calendar.verticalScrollBar()->value(), scroll);
    QVERIFY(f.d()->keyboard.isShown());
    // Drawn where it is, and in view unless the view was scrolled away from it.
    const QRect drawn = f.d()->slotRect(f.d()->keyboard.cursor().index());
    // A script that ends in Page Down leaves the cursor out of view; in the other rows a step or
    // the focus came last, and the view follows those.
    const bool inView = !keys.endsWith(u'P');
    // The slot's rectangle may reach a pixel past the view at the top or bottom, so one row is
    // taken off each before asking whether it lies inside.
    QCOMPARE(f.calendar.viewport()->rect().contains(drawn.adjusted(0, 1, 0, -1)), inView);
    // slotAt() is asked for the place the cursor is drawn. Outside the view it answers -1, as
    // there is nothing to hit there.
    QCOMPARE(f.d()->slotAt(drawn.center()), inView ? f.d()->keyboard.cursor().index() : -1);
    QCOMPARE(f.calendar.selectedAppointment(), AppointmentId(0));
    // Moving the cursor is not choosing a time: timeRangeSelected waits for Enter.
    QCOMPARE(ranges.count(), 0);
}

void tst_Calendar::enterRaisesTheSlotOrTheShiftRange_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("range"); // what Enter raises, from the cursor at 10:00
    QTest::addColumn<bool>("drawn"); // a range stays drawn
    // Without a range, Enter raises the cursor's own quarter of an hour, and no range stays drawn
    // afterwards.
    QTest::newRow("the cursor's slot") << "E"
                                       << "03-09 10:00 03-09 10:15" << false;
    QTest::newRow("after a step") << "D E"
                                  << "03-09 10:15 03-09 10:30" << false;
    // The slot where Shift was first held belongs to the range: 10:00, 10:15 and 10:30 together
    // end at 10:45.
    QTest::newRow("shift down twice") << "SD SD E"
                                      << "03-09 10:00 03-09 10:45" << true;
    // Going up keeps the starting slot too, so the range runs from 9:45 to the end of the 10:00
    // slot.
    QTest::newRow("shift up") << "SU E"
                              << "03-09 09:45 03-09 10:15" << true;
    // Down one, then up two: the moving end passes the starting slot and the range turns over,
    // ending at 10:15 again.
    QTest::newRow("shift across the start") << "SD SU SU E"
                                            << "03-09 09:45 03-09 10:15" << true;
    // Two steps with Shift leave the cursor at 10:30. The plain step moves it to 10:45 and drops
    // the range, so Enter raises that slot alone.
    QTest::newRow("a plain step ends the range") << "SD SD D E"
                                                 << "03-09 10:45 03-09 11:00" << false;
    QTest::newRow("escape ends the range") << "SD X E"
                                           << "03-09 10:15 03-09 10:30" << false;
    // 55 steps lead from 10:00 to 23:45 and the rest do nothing. The end is 0:00 of the next day,
    // not 23:59 or 0:00 of the same one.
    QTest::newRow("the last slot ends at midnight") << "60*D E"
                                                    << "03-09 23:45 03-10 00:00" << false;
    // 52 steps are 13 hours, so the range starts at 23:00. Three Shift steps reach the last slot
    // and the other five leave the range as it is.
    QTest::newRow("a range to midnight") << "52*D 8*SD E"
                                         << "03-09 23:00 03-10 00:00" << true;
}

void tst_Calendar::enterRaisesTheSlotOrTheShiftRange()
{
    QFETCH(QString, keys);
    QFETCH(QString, range);
    QFETCH(bool, drawn);
    SlotFixture f;
    QSignalSpy ranges(&f.calendar, &Calendar::timeRangeSelected);
    QSignalSpy doubleClicks(&f.calendar, &Calendar::OnAppointmentDblClick);
    QSignalSpy changes(&f.calendar, &Calendar::OnAppointmentChanged);
    // Everything before the final "E" in a script has to be silent, since the count below allows a
    // single signal.
    f.type(keys);
    QCOMPARE(ranges.count(), 1);
    const QDateTime start = ranges.at(0).at(0).toDateTime();
    const QDateTime end = ranges.at(0).at(1).toDateTime();
    QCOMPARE(start.toString(QStringLiteral("MM-dd HH:mm")) + QLatin1Char(' ')
                     + end.toString(QStringLiteral("MM-dd HH:mm")),
             range);
    QCOMPARE(bool(f.d()->selectedRange), drawn);
    if (drawn) {
        // The range is kept in milliseconds from the start of the shown day, so an end at midnight
        // is 86,400,000 and not 0.
        const QDateTime midnight = shownDate.startOfDay();
        QCOMPARE(f.d()->selectedRange->first, midnight.msecsTo(start));
        QCOMPARE(f.d()->selectedRange->second, midnight.msecsTo(end));
    }
    // A slot is no appointment: nothing else is raised, nothing changes.
    QCOMPARE(doubleClicks.count(), 0);
    QCOMPARE(changes.count(), 0);
}

void tst_Calendar::escapeGoesBackToTheSlotCursor()
{
    QDialog dialog;
    // The dialog is the calendar's parent and deletes it. It is also where a key goes that the
    // calendar does not accept.
    auto *calendar = new Calendar(&dialog);
    calendar->setDate(shownDate);
    calendar->setHourHeight(40);
    calendar->setMilitaryTime(true);
    calendar->resize(500, 300);
    addSampleMeetings(*calendar);
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QSignalSpy ranges(calendar, &Calendar::timeRangeSelected);
    // Set before the dialog is shown; the calendar keeps the time until it has a size. The cursor
    // then starts at 14:00 when the focus comes.
    calendar->scrollToTime(QTime(14, 0));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    calendar->setFocus();
    CalendarPrivate *d = CalendarPrivate::get(calendar);
    QVERIFY(d->keyboard.isShown());
    // One step, so that the cursor is on a slot it would not take by itself. Going back to it
    // later cannot be mistaken for starting over at the top of the view.
    QTest::keyClick(calendar, Qt::Key_Down);
    QCOMPARE(d->slotName(d->keyboard.cursor().index()), QStringLiteral("14:15"));
    // Right selects Meeting 1 (scrolling to it); the cursor is not drawn meanwhile.
    QTest::keyClick(calendar, Qt::Key_Right);
    QVERIFY(calendar->selectedAppointment() != 0);
    QVERIFY(!d->keyboard.isShown());
    // Escape drops the selection back to the cursor, where it was, and the view follows it;
    // the dialog stays.
    QTest::keyClick(calendar, Qt::Key_Escape);
    QCOMPARE(calendar->selectedAppointment(), AppointmentId(0));
    QVERIFY(d->keyboard.isShown());
    QVERIFY(dialog.isVisible());
    // Selecting Meeting 1 scrolled the view up to the morning. Unless the view follows the cursor
    // back, the 14:15 slot lies below it.
    QVERIFY(calendar->viewport()->rect().contains(
            d->slotRect(d->keyboard.cursor().index()).center()));
    // With the selection gone, Return means the cursor's slot again, and the start raised is the
    // 14:15 from before.
    QTest::keyClick(calendar, Qt::Key_Return);
    QCOMPARE(ranges.count(), 1);
    QCOMPARE(ranges.at(0).at(0).toDateTime(), QDateTime(shownDate, QTime(14, 15)));
    QCOMPARE(rejected.count(), 0);
    // With nothing left to drop, Escape is the dialog's.
    QTest::keyClick(calendar, Qt::Key_Escape);
    // QDialog rejects itself on an Escape that reaches it. The count of 0 above shows that the
    // calendar kept the earlier one; this press was passed on.
    QCOMPARE(rejected.count(), 1);
}

namespace {

// Rows of an image, within columns [left, right], holding anything but the fill colour: the
// texts' pixels on a block.
int inkRows(const QImage &image, int left, int right, int top, int bottom, QRgb fill)
{
    int rows = 0;
    // The rows are clipped to the image, so a caller may give a top above it. The columns are not
    // clipped and have to lie inside.
    for (int y = std::max(0, top); y <= bottom && y < image.height(); ++y) {
        for (int x = left; x <= right; ++x) {
            const QColor c = image.pixelColor(x, y);
            const QColor f = QColor::fromRgb(fill);
            // The differences of the three channels are added up. A pixel 20 darker in each comes
            // to 60 and does not count yet, which leaves room for faint blending at the edges of
            // the fill.
            if (std::abs(c.red() - f.red()) + std::abs(c.green() - f.green())
                        + std::abs(c.blue() - f.blue())
                > 60) {
                ++rows;
                // A row counts once, however many of its pixels differ, so the result is a height
                // and not an area.
                break;
            }
        }
    }
    return rows;
}

} // namespace

void tst_Calendar::textsStayAtTheTopOfABlockScrolledUp()
{
    Calendar calendar;
    calendar.setDate(shownDate);
    calendar.setHourHeight(40);
    calendar.setFocusPolicy(Qt::NoFocus); // no slot cursor over the texts
    calendar.resize(500, 300 + 2 * calendar.frameWidth());
    const AppointmentId id = calendar.addAppointment(QDateTime(shownDate, QTime(8, 0)),
                                                     QDateTime(shownDate, QTime(14, 0)),
                                                     QStringLiteral("Long workshop"));
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    // Taken from the calendar itself, so the strips measured below are as high as the lines it
    // draws.
    const int lineHeight = CalendarPrivate::get(&calendar)->lineHeight();
    const QRgb fill = AppointmentPainter::colors(calendar.palette(), false).fill.rgb();
    // At 7:00 the block starts 40 pixels down and its top is in view. At 11:00 its first 120
    // pixels are scrolled away, and the texts have to move down to what is left.
    for (const QTime top : { QTime(7, 0), QTime(11, 0) }) {
        calendar.scrollToTime(top);
        // The rectangle covers the part of the block that can be seen, so its top is the view's
        // edge once the block's own top is scrolled out.
        const QRect visible = calendar.appointmentRect(id).translated(-calendar.viewport()->pos());
        const QRect area = AppointmentPainter::textArea(visible);
        const QImage image = calendar.viewport()->grab().toImage();
        // Two lines of text at the top of what is seen of the block, and plain fill below.
        const int ink = inkRows(image, area.left(), area.right(), area.top(),
                                area.top() + 2 * lineHeight, fill);
        // At least half a line's height has to show ink. The exact number depends on the font, and
        // a stray line at the block's edge would not reach it.
        QVERIFY2(ink >= lineHeight / 2, qPrintable(QString::number(ink)));
        QCOMPARE(inkRows(image, area.left(), area.right(), area.top() + 2 * lineHeight + 4,
                         area.bottom(), fill),
                 0);
    }
    // Scrolling moves the pixels it can keep: the strip at the top, where the texts were and
    // are, is painted afresh.
    QApplication::processEvents(); // what the scrolls above asked for
    // Starts after the paints still queued from above have run, so the region it gathers belongs
    // to the one scroll step below.
    PaintRecorder recorder;
    calendar.viewport()->installEventFilter(&recorder);
    calendar.verticalScrollBar()->setValue(calendar.verticalScrollBar()->value() - 7);
    QTRY_VERIFY(!recorder.region.isEmpty());
    // Two lines of text and one pixel, plus the 7 pixels of the step. Both the place the texts had
    // and the one they have now must be painted, or the moved pixels leave a second copy.
    const QRect strip(0, 0, calendar.viewport()->width(), 2 * lineHeight + 1 + 7);
    QVERIFY(covers(recorder.region, strip));
    // The rest moved, and was not painted again.
    QVERIFY(recorder.region.boundingRect().height() < calendar.viewport()->height() / 2);
}

void tst_Calendar::partialRepaintsMatchAWholeOne_data()
{
    // Steps: "D"/"U" Down/Up, "SD"/"SU" with Shift, "R" Right, "X" Escape, "s+N"/"s-N" a scroll
    // by N pixels, "d+N" a drag N pixels down from empty time at 15:00; "12*" repeats.
    QTest::addColumn<QString>("steps");
    // The view starts at 11:00 and 40 steps are ten hours, so the cursor crosses the view's lower
    // edge and drags the view along for many steps.
    QTest::newRow("the cursor down past the view") << "40*D";
    QTest::newRow("the cursor up past the view") << "40*U";
    QTest::newRow("a range growing past the view") << "10*D 30*SD";
    // Grows 30 slots down, then goes back 40. The moving end passes the start, so the strip to
    // repaint is first on one side of it and then on the other.
    QTest::newRow("a range shrinking back over its start") << "30*SD 40*SU";
    // Seven pixels do not divide the height of an hour or a slot, so lines, labels and texts land
    // on other rows after each step.
    QTest::newRow("a scroll up in small steps") << "12*D 8*s-7";
    QTest::newRow("a scroll down in small steps") << "8*s+13";
    // The keys D and R here are read by this test's own parser, which is close to but not the same
    // as SlotFixture::type().
    QTest::newRow("an appointment selected hides the cursor") << "3*D R";
    QTest::newRow("and Escape shows it again") << "3*D R X";
    QTest::newRow("a range dragged over empty time") << "d+30";
}

// What the calendar's updates leave in the window after scrolls and cursor moves, which move
// pixels and paint only what they mark dirty, must be what painting it whole gives.
void tst_Calendar::partialRepaintsMatchAWholeOne()
{
    QFETCH(QString, steps);
    Calendar calendar;
    calendar.setDate(shownDate);
    calendar.setHourHeight(40);
    calendar.resize(500, 300);
    calendar.addAppointment(QDateTime(shownDate, QTime(8, 0)), QDateTime(shownDate, QTime(14, 0)),
                            QStringLiteral("Long workshop"));
    addSampleMeetings(calendar);
    // Starts in the middle of the long workshop, so its texts are held at the view's top edge, the
    // part that scrolling cannot simply move.
    calendar.scrollToTime(QTime(11, 0));
    calendar.show();
    QApplication::setActiveWindow(&calendar);
    QVERIFY(QTest::qWaitForWindowActive(&calendar));
    calendar.setFocus();
    QScrollBar *bar = calendar.verticalScrollBar();
    // Splits the row into steps and each step into a repeat count and an action: "8*s-7" runs the
    // action "s-7" eight times.
    for (const QString &token : steps.split(QLatin1Char(' '))) {
        const qsizetype star = token.indexOf(QLatin1Char('*'));
        const int times = star < 0 ? 1 : token.left(star).toInt();
        const QString step = star < 0 ? token : token.mid(star + 1);
        for (int i = 0; i < times; ++i) {
            if (step.startsWith(u's')) {
                // The number keeps its sign, so "s-7" scrolls up and "s+13" down. The scroll bar
                // holds the value inside its range.
                bar->setValue(bar->value() + step.mid(1).toInt());
            } else if (step.startsWith(u'd')) {
                QWidget *viewport = calendar.viewport();
                // 20 pixels from the right edge, at 15:00: 15 * 40 is the position in the day, and
                // the scroll value turns it into one in the viewport. From a view at 440 that is
                // 160.
                const QPoint from(viewport->width() - 20, 15 * 40 - bar->value());
                QTest::mousePress(viewport, Qt::LeftButton, {}, from);
                QApplication::processEvents();
                // The pointer goes down a pixel at a time and each step is painted, so the range's
                // edge is redrawn in many small pieces.
                for (int y = 1; y <= step.mid(1).toInt(); ++y) {
                    moveHeld(viewport, from + QPoint(0, y));
                    QApplication::processEvents();
                }
                QTest::mouseRelease(viewport, Qt::LeftButton, {},
                                    from + QPoint(0, step.mid(1).toInt()));
            } else if (step == u"R" || step == u"X") {
                QTest::keyClick(&calendar, step == u"R" ? Qt::Key_Right : Qt::Key_Escape);
            } else
                QTest::keyClick(&calendar, step.endsWith(u'D') ? Qt::Key_Down : Qt::Key_Up,
                                step.startsWith(u'S') ? Qt::ShiftModifier : Qt::NoModifier);
            QApplication::processEvents(); // each paint on its own
        }
    }
    QApplication::processEvents();
    // Reads the pixels that the window holds now, put together from many partial paints. grab()
    // below makes the calendar paint itself anew into a pixmap, which serves as the reference.
    const QImage shown = calendar.screen()
                                 ->grabWindow(calendar.winId())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
    const QImage whole = calendar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Both images have to be of one size before the loop below uses the same coordinates in each.
    QCOMPARE(shown.size(), whole.size());
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x)
            differing += shown.pixel(x, y) != whole.pixel(x, y);
    }
    QCOMPARE(differing, 0);
}

void tst_Calendar::widenedBlockPreviewCoversNoOther_data()
{
    QTest::addColumn<QByteArray>("grab"); // of Meeting 2 (09:30-11:00), widened over column 3
    QTest::addColumn<int>("minutes"); // how far the pointer goes down
    QTest::addColumn<QString>("times"); // the preview's
    QTest::addColumn<bool>("widened"); // it keeps its width
    QTest::newRow("moved onto Meeting 3's time")
            << QByteArray("middle") << 180 << "12:30-14:00" << false;
    QTest::newRow("moved a little later") << QByteArray("middle") << 15 << "09:45-11:15" << false;
    QTest::newRow("moved earlier") << QByteArray("middle") << -30 << "09:00-10:30" << false;
    // A shorter time stays inside the one the block had, where the third column is known to be
    // free, so the width can be kept. The other rows reach past the old start or end and fall back
    // to one column.
    QTest::newRow("end made earlier") << QByteArray("bottom") << -30 << "09:30-10:30" << true;
    QTest::newRow("start made later") << QByteArray("top") << 30 << "10:00-11:00" << true;
    QTest::newRow("end made later") << QByteArray("bottom") << 120 << "09:30-13:00" << false;
}

void tst_Calendar::widenedBlockPreviewCoversNoOther()
{
    QFETCH(QByteArray, grab);
    QFETCH(int, minutes);
    QFETCH(QString, times);
    QFETCH(bool, widened);
    EditFixture f; // a pixel a minute
    // Removes the fixture's own appointment, which would otherwise overlap the meetings and change
    // their columns.
    f.calendar.RemoveAllAppointments();
    addSampleMeetings(f.calendar);
    const AppointmentId m2 = f.calendar.dayAppointments().at(
            indexOfSubject(f.calendar, QStringLiteral("Meeting 2")));
    // The place before the drag, with which the preview's left edge and width are compared.
    const QRect before = f.block(m2);
    const QRect m3 = rectOf(f.calendar, "Meeting 3").translated(-f.viewport()->pos());
    const QRect m1 = rectOf(f.calendar, "Meeting 1").translated(-f.viewport()->pos());
    QVERIFY2(before.right() >= m3.left(), "Meeting 2 is drawn across Meeting 3's column");
    // "middle" moves the block, "top" and "bottom" change one end.
    const QPoint from = f.grab(grab.constData(), m2);
    QTest::mousePress(f.viewport(), Qt::LeftButton, {}, from);
    // The pointer goes in two steps so that the preview is also laid out for a time in between
    // before the one checked.
    moveHeld(f.viewport(), from + QPoint(0, minutes / 2));
    moveHeld(f.viewport(), from + QPoint(0, minutes));
    CalendarPrivate *d = CalendarPrivate::get(&f.calendar);
    QVERIFY(d->edit.drag().isDragging());
    // The drag keeps its times in milliseconds since midnight; the lambda writes them as the table
    // does.
    auto hm = [](qint32 t) {
        return QTime::fromMSecsSinceStartOfDay(t).toString(u"HH:mm");
    };
    QCOMPARE(hm(d->edit.drag().start()) + QLatin1Char('-') + hm(d->edit.drag().end()), times);
    const QRect preview = d->previewRect();
    QCOMPARE(preview.left(), before.left());
    // Exactly one of two widths is right: the old one over two columns, or something else. The
    // table says which.
    QCOMPARE(preview.width() == before.width(), widened);
    // Beside it, not over what is drawn in the other columns.
    QVERIFY(!preview.intersects(m3));
    QVERIFY(!preview.intersects(m1));
    // Cancelled before the release, which therefore ends no drag.
    QTest::keyClick(&f.calendar, Qt::Key_Escape);
    QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, from + QPoint(0, minutes));
}

void tst_Calendar::clickOnEmptyTimeMovesTheSlotCursor()
{
    SlotFixture f;
    QSignalSpy ranges(&f.calendar, &Calendar::timeRangeSelected);
    // 15:20, right of the meetings: empty time. A click selects no range, it moves the cursor.
    const QPoint at(f.calendar.viewport()->width() - 10, (15 * 60 + 20) * 40 / 60 - 400);
    QTest::mouseClick(f.calendar.viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(ranges.count(), 0);
    // 15:20 lies in the slot that starts at 15:15; the cursor goes to the slot under the pointer
    // and not to the nearest quarter.
    QCOMPARE(f.cursor(), QStringLiteral("15:15"));
    // The keyboard carries on from the clicked slot: Down goes to 15:30 and Enter raises that
    // quarter of an hour.
    f.type(QStringLiteral("D E"));
    QCOMPARE(ranges.count(), 1);
    QCOMPARE(ranges.at(0).at(0).toDateTime(), QDateTime(shownDate, QTime(15, 30)));
    QCOMPARE(ranges.at(0).at(1).toDateTime(), QDateTime(shownDate, QTime(15, 45)));
    // A click on an appointment selects it and leaves the cursor, hidden, where it was.
    const QRect m2 = rectOf(f.calendar, "Meeting 2").translated(-f.calendar.viewport()->pos());
    QTest::mouseClick(f.calendar.viewport(), Qt::LeftButton, {}, m2.center());
    QVERIFY(f.calendar.selectedAppointment() != 0);
    QVERIFY(!f.d()->keyboard.isShown());
    // Still the 15:30 that Down left, so the next Escape would bring the cursor back there and not
    // to the meeting's time.
    QCOMPARE(f.cursor(), QStringLiteral("15:30"));
}

void tst_Calendar::pressOnEmptyTimeDropsTheSelection_data()
{
    QTest::addColumn<QTime>("from"); // under the press and the release, right of the meetings
    QTest::addColumn<QTime>("to");
    QTest::addColumn<QString>("range"); // what Enter raises afterwards
    QTest::newRow("a click") << QTime(16, 20) << QTime(16, 20) << "16:15 16:30";
    // The drag starts in the slot of 16:15 and ends inside the one that runs from 17:30 to 17:45,
    // so both are part of the range.
    QTest::newRow("a drag") << QTime(16, 20) << QTime(17, 40) << "16:15 17:45";
}

// With an appointment selected, a press on empty time selects nothing any more: the slot
// cursor shows where the press was, and Enter acts on the time, not on the old appointment.
void tst_Calendar::pressOnEmptyTimeDropsTheSelection()
{
    QFETCH(QTime, from);
    QFETCH(QTime, to);
    QFETCH(QString, range);
    // From 12:00 at 40 pixels an hour the view reaches to 19:30, which holds Meeting 3 and the
    // empty time under both points.
    SlotFixture f(QTime(12, 0));
    QWidget *viewport = f.calendar.viewport();
    const QRect m3 = rectOf(f.calendar, "Meeting 3").translated(-viewport->pos());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, m3.center());
    QCOMPARE(f.calendar.appointment(f.calendar.selectedAppointment()).Subject(),
             QStringLiteral("Meeting 3"));
    // The spies start after Meeting 3 is selected, so the one change counted below is its being
    // dropped.
    QSignalSpy selections(&f.calendar, &Calendar::selectionChanged);
    QSignalSpy ranges(&f.calendar, &Calendar::timeRangeSelected);
    QSignalSpy doubleClicks(&f.calendar, &Calendar::OnAppointmentDblClick);
    // 40 px an hour from 12:00 at the view's top.
    auto y = [](QTime t) {
        // Minutes since 12:00 times 40 / 60 gives pixels. For 16:20 that is 260 * 40 / 60 = 173.
        return (t.msecsSinceStartOfDay() / 60'000 - 12 * 60) * 40 / 60;
    };
    const int x = viewport->width() - 10;
    // Ten pixels from the right edge, clear of the meetings. In the first row both points are the
    // same and the drag is a click.
    dragOn(viewport, QPoint(x, y(from)), QPoint(x, y(to)));
    QCOMPARE(f.calendar.selectedAppointment(), AppointmentId(0));
    QCOMPARE(selections.count(), 1);
    QCOMPARE(selections.at(0).at(0).value<AppointmentId>(), AppointmentId(0));
    // The cursor takes the slot of the press in both rows, not the one where the pointer was let
    // go.
    QCOMPARE(f.cursor(), QStringLiteral("16:15"));
    QVERIFY(f.d()->keyboard.isShown());
    // The drag has raised its range already. Clearing leaves the list to what Enter raises, which
    // for the drag is the same range once more.
    ranges.clear();
    f.type(QStringLiteral("E"));
    QCOMPARE(doubleClicks.count(), 0);
    QCOMPARE(ranges.count(), 1);
    QCOMPARE(ranges.at(0).at(0).toDateTime().toString(QStringLiteral("HH:mm")) + QLatin1Char(' ')
                     + ranges.at(0).at(1).toDateTime().toString(QStringLiteral("HH:mm")),
             range);
}

void tst_Calendar::slotCursorLeavesTheBlocksTextsAlone_data()
{
    QTest::addColumn<int>("minutes"); // the block's length from 10:00
    QTest::addColumn<int>("columns"); // appointments side by side there
    // A quarter of an hour is 15 pixels at the 60 an hour set below, just as high as a slot, so
    // the cursor and the texts compete for the same rows.
    QTest::newRow("a short block") << 15 << 1;
    QTest::newRow("short ones side by side") << 15 << 3;
    QTest::newRow("a long block") << 90 << 1;
}

// The cursor on a slot that a block's texts are drawn in leaves those texts as they are without
// it, and still shows around them.
void tst_Calendar::slotCursorLeavesTheBlocksTextsAlone()
{
    QFETCH(int, minutes);
    QFETCH(int, columns);
    SlotFixture f;
    f.calendar.RemoveAllAppointments();
    // Set after the fixture's 40, which changes the scale and so the scroll position; the view is
    // placed again further down.
    f.calendar.setHourHeight(60);
    std::vector<AppointmentId> ids;
    for (int i = 0; i < columns; ++i)
        ids.push_back(
                f.calendar.addAppointment(QDateTime(shownDate, QTime(10, 0)),
                                          QDateTime(shownDate, QTime(10, 0).addSecs(minutes * 60)),
                                          QStringLiteral("Standup %1").arg(i)));
    f.calendar.scrollToTime(QTime(9, 0));
    // A slot is a quarter of an hour, so there are four to the hour and 10:00 is slot 40.
    const int tenOClock = 4 * 10;
    f.d()->setSlotCursor(tenOClock + 8); // away from the block: 12:00
    // The reference also has a cursor in it, at 12:00. The longest block ends at 11:30, so none of
    // the texts compared below are near it.
    const QImage without = f.calendar.viewport()->grab().toImage();
    f.d()->setSlotCursor(tenOClock);
    QVERIFY(f.d()->keyboard.isShown());
    const QImage with = f.calendar.viewport()->grab().toImage();
    QCOMPARE(with.size(), without.size());
    const QRect view = f.calendar.viewport()->rect();
    for (const AppointmentId id : ids) {
        const QRect block
                = f.calendar.appointmentRect(id).translated(-f.calendar.viewport()->pos());
        // textBlock() gives the part of a block its texts are placed in for the present view, and
        // textArea() the rectangle inside it where they may be drawn. Using the painter's own
        // functions keeps the test in step with the drawing.
        const QRect texts
                = AppointmentPainter::textArea(AppointmentPainter::textBlock(block, view));
        QVERIFY(!texts.isEmpty());
        for (int y = texts.top(); y <= texts.bottom(); ++y) {
            // Compared pixel by pixel, so even a line of the cursor's frame running between the
            // letters is found, and the message tells where.
            for (int x = texts.left(); x <= texts.right(); ++x) {
                if (with.pixel(x, y) != without.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("the cursor is drawn at %1,%2 over the texts "
                                                    "of the block at %3,%4")
                                             .arg(x)
                                             .arg(y)
                                             .arg(block.x())
                                             .arg(block.y())));
            }
        }
    }
    // Shown where the texts are not.
    const QRect slot = f.d()->slotRect(tenOClock);
    // The loops stop at the first pixel that differs. One is enough: it shows that the cursor was
    // not left out altogether to spare the texts.
    bool shown = false;
    for (int y = slot.top(); y <= slot.bottom() && !shown; ++y) {
        for (int x = slot.left(); x <= slot.right() && !shown; ++x)
            shown = with.pixel(x, y) != without.pixel(x, y);
    }
    QVERIFY(shown);
}

void tst_Calendar::mousePressSelects()
{
    Fixture f;
    addSampleMeetings(f.calendar);
    f.calendar.AddFullDayAppointment(QStringLiteral("All day"), QString());
    // Looked up after the full-day appointment is added, which takes index 0 and shifts the
    // meetings by one.
    const qsizetype m5 = indexOfSubject(f.calendar, QStringLiteral("Meeting 5"));
    QTest::mousePress(
            f.calendar.viewport(), Qt::LeftButton, {},
            f.calendar.viewport()->mapFrom(&f.calendar, dayRect(f.calendar, m5).center()));
    // Checked before the button is let go: the press alone selects.
    QCOMPARE(selectedIndex(f.calendar), m5);
    QTest::mouseRelease(f.calendar.viewport(), Qt::LeftButton);
    // A press in the full-day band selects too.
    QWidget *band = f.calendar.childAt(dayRect(f.calendar, 0).center());
    QVERIFY(band);
    QTest::mousePress(band, Qt::LeftButton, {},
                      band->mapFrom(&f.calendar, dayRect(f.calendar, 0).center()));
    QCOMPARE(selectedIndex(f.calendar), 0);
    QTest::mouseRelease(band, Qt::LeftButton);
}

void tst_Calendar::tabLeavesTheCalendar()
{
    QWidget window;
    auto *before = new QWidget(&window);
    auto *calendar = new Calendar(&window);
    auto *after = new QWidget(&window);
    // A plain QWidget does not take the focus by default and the Tab key would pass over it.
    for (QWidget *w : { before, after })
        w->setFocusPolicy(Qt::StrongFocus);
    // Sets the chain before, calendar, after, so each of the two keys has one right answer.
    QWidget::setTabOrder(before, calendar);
    QWidget::setTabOrder(calendar, after);
    addSampleMeetings(*calendar);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    calendar->setFocus();
    QTest::keyClick(calendar, Qt::Key_Right); // a selection does not trap Tab
    QTest::keyClick(calendar, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
    calendar->setFocus();
    // The focus is given back first, since the Tab above moved it on. Backtab is what Shift+Tab
    // arrives as.
    QTest::keyClick(calendar, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), before);
}

void tst_Calendar::toolTipTellsWhatElisionHides()
{
    Fixture f;
    f.calendar.AddAppointment(at(9, 0), at(9, 15),
                              QStringLiteral("A subject much too long to fit a block this narrow"),
                              QStringLiteral("Line one\r\nLine two"));
    f.calendar.setMilitaryTime(False16);
    // Index 0 is the appointment just added, as the day holds nothing else. Its text is made of
    // the times, then the note on the lines below.
    const QString description = CalendarPrivate::get(&f.calendar)->dayAppointmentDescription(0);
    QCOMPARE(description, QStringLiteral("9:00 AM \u2013 9:15 AM\nLine one\r\nLine two"));
    // The same text with the other clock: it is made when asked for, so it follows the setting.
    // The hour gains a leading zero.
    f.calendar.setMilitaryTime(True16);
    QCOMPARE(CalendarPrivate::get(&f.calendar)->dayAppointmentDescription(0),
             QStringLiteral("09:00 \u2013 09:15\nLine one\r\nLine two"));
    // A full-day appointment goes to the front, so index 0 now means the holiday. It has no note,
    // and "All day" stands alone without an empty line after it.
    f.calendar.AddFullDayAppointment(QStringLiteral("Holiday"), QString());
    QCOMPARE(CalendarPrivate::get(&f.calendar)->dayAppointmentDescription(0),
             QStringLiteral("All day"));
}

namespace {

// `count` appointments at the same time, each in a column of its own, subjects numbered.
void addCrowd(Calendar &calendar, int count)
{
    // All of them run from 9:00 to 10:00, so none can share a column, and as many columns are
    // needed as there are appointments.
    for (int k = 0; k < count; ++k)
        calendar.AddAppointment(at(9, 0), at(10, 0), QStringLiteral("Crowd %1").arg(k), QString());
}

// Clicks the marker at the centre of its rectangle; returns the popup it opened, or null.
AppointmentPopup *openMarker(Calendar &calendar, qsizetype marker)
{
    const CalendarPrivate *d = CalendarPrivate::get(&calendar);
    const QRect rect = d->dayGeometry().markerRect(d->overflow().marker(marker));
    QTest::mouseClick(calendar.viewport(), Qt::LeftButton, {}, rect.center());
    auto *popup = calendar.findChild<AppointmentPopup *>();
    // The popup may exist but be hidden from an earlier opening, so finding the object is not
    // enough.
    return popup && popup->isVisible() ? popup : nullptr;
}

// entryRect() is in screen coordinates and is mapped into the list's viewport, which is where the
// list expects its mouse events.
void clickEntry(AppointmentPopup *popup, qsizetype row, bool doubleClick = false)
{
    QWidget *viewport = popup->list()->viewport();
    const QPoint pos = viewport->mapFromGlobal(popup->entryRect(row).center());
    if (doubleClick)
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, pos);
    else
        QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);
}

} // namespace

void tst_Calendar::crowdedClusterShowsAMarkerForWhatDoesNotFit_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("width");
    QTest::newRow("a few, all fit") << 5 << 600;
    // How many columns fit depends on the font and the width, so the row gives -1 and the test
    // puts in one more than fit.
    QTest::newRow("one more than fit") << -1 << 600;
    QTest::newRow("eight hundred") << 800 << 600;
    QTest::newRow("eight hundred in a narrow view") << 800 << 150;
}

// Blocks are never narrower than the minimum; a marker in the last place counts the ones that
// do not fit, a click there hits no appointment, and the list it opens holds exactly those.
void tst_Calendar::crowdedClusterShowsAMarkerForWhatDoesNotFit()
{
    QFETCH(int, count);
    QFETCH(int, width);
    Fixture f;
    // The width is set before the geometry is asked, because the number of fitting columns follows
    // from it.
    f.calendar.resize(width, f.calendar.height());
    const CalendarPrivate *d = CalendarPrivate::get(&f.calendar);
    const qint32 fitting = d->dayGeometry().fittingColumns();
    if (count < 0)
        count = fitting + 1;
    addCrowd(f.calendar, count);
    f.calendar.AddAppointment(at(12, 0), at(13, 0), QStringLiteral("Lunch"), QString());
    // Once there are too many, the last place goes to the marker, so one block fewer than fits is
    // drawn. With 8 places and 9 appointments, 7 are drawn and the marker counts 2; it never
    // stands for a single one here.
    const int hidden = count > fitting ? count - (fitting - 1) : 0;

    int shown = 0;
    // The crowd starts at 9:00 and Lunch at 12:00, so the first `count` indices of the day are the
    // crowd's.
    for (qsizetype i = 0; i < count; ++i) {
        const QRect rect = dayRect(f.calendar, i);
        if (rect.isEmpty())
            continue;
        ++shown;
        // Eight hundred blocks sharing the width evenly would be less than a pixel wide; the lower
        // limit keeps each drawn one readable.
        QVERIFY2(rect.width() >= d->minimumBlockWidth, qPrintable(QString::number(rect.width())));
        QCOMPARE(dayIndexAt(f.calendar, rect.center()), i);
    }
    QCOMPARE(shown, count - hidden);
    // The crowd is one cluster and has one marker. Lunch overlaps nothing and adds none.
    QCOMPARE(d->overflow().size(), hidden > 0 ? 1 : 0);
    // The next cluster is laid out as usual and painting copes with both.
    QVERIFY(rectOf(f.calendar, "Lunch").width() > (width - d->gutterWidth) / 2);
    QVERIFY(!f.calendar.grab().isNull());
    if (hidden == 0)
        return;
    QCOMPARE(d->overflow().marker(0).count, hidden);
    const QRect marker = d->dayGeometry().markerRect(d->overflow().marker(0));
    // In a very narrow view there may not be room for the minimum, and then the view's width is
    // the bound.
    QVERIFY(marker.width() >= std::min(d->minimumBlockWidth, width));
    // The marker's rectangle is in viewport coordinates and the hit test takes the calendar's,
    // hence the shift.
    QCOMPARE(dayIndexAt(f.calendar, marker.center() + f.calendar.viewport()->pos()), -1);
    AppointmentPopup *popup = openMarker(f.calendar, 0);
    QVERIFY(popup);
    QCOMPARE(popup->count(), hidden);
    // The list holds the hidden ones, none of which is drawn.
    for (qsizetype row = 0; row < popup->count(); ++row) {
        // idAt() gives the appointment behind an entry. It has to be on the day, yet without a
        // rectangle: an appointment is either drawn or listed, not both.
        const qsizetype index = d->dayIndexOf(popup->idAt(row));
        QVERIFY(index >= 0);
        QVERIFY(dayRect(f.calendar, index).isEmpty());
    }
    // Sent to the list, which has the keyboard while it is open; Escape closes it without touching
    // the calendar.
    QTest::keyClick(popup->list(), Qt::Key_Escape);
    QVERIFY(!popup->isVisible());
    // Its entries belong to the day it was opened on: another day closes it.
    QVERIFY(openMarker(f.calendar, 0));
    // The popup was opened again just above, so it is the change of day that hides it.
    f.calendar.setDate(shownDate.addDays(1));
    QVERIFY(!popup->isVisible());
}

// An entry of the list is clicked and double clicked as a block is, through the same rules:
// the click once the double-click interval has passed, the double click alone.
void tst_Calendar::popupEntriesRaiseClickAndDoubleClick()
{
    Fixture f;
    addCrowd(f.calendar, 100);
    QSignalSpy clicks(&f.calendar, &Calendar::OnAppointmentClick);
    QSignalSpy clicked(&f.calendar, &Calendar::clicked);
    // These two also make the calendar wait before it raises a single click, so the click of the
    // list has to be awaited as well.
    QSignalSpy doubleClicks(&f.calendar, &Calendar::OnAppointmentDblClick);
    QSignalSpy activated(&f.calendar, &Calendar::activated);

    AppointmentPopup *popup = openMarker(f.calendar, 0);
    QVERIFY(popup);
    QVERIFY(clicks.isEmpty()); // opening the list is no appointment's click
    // Taken from the list by identifier, since an entry's row says nothing about the index in the
    // day.
    const AppointmentId second = popup->idAt(1);
    clickEntry(popup, 1);
    QTRY_COMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).value<Appointment>().id(), second);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(doubleClicks.isEmpty());
    // A click on an entry selects its appointment in the calendar, though no block is drawn for
    // it.
    QCOMPARE(f.calendar.selectedAppointment(), second);
    QVERIFY(popup->isVisible());

    // Identifier and subject are read before the double click, which closes the list.
    const AppointmentId third = popup->idAt(2);
    const QString subject = f.calendar.appointment(third).Subject();
    clickEntry(popup, 2, true);
    QCOMPARE(doubleClicks.count(), 1);
    QCOMPARE(doubleClicks.at(0).at(0).value<Appointment>().Subject(), subject);
    QCOMPARE(activated.count(), 1);
    QVERIFY(!popup->isVisible()); // done with the list
    // Waits past the interval, so that a click still held back from the first half would have come
    // out by now.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QCOMPARE(clicks.count(), 1); // the double click's first half told nothing

    // From the keyboard: Space clicks, Return double clicks the current entry.
    popup = openMarker(f.calendar, 0);
    QVERIFY(popup);
    // Makes an entry current by its identifier, as the arrow keys would, before the keys below act
    // on it.
    popup->setCurrent(second);
    QTest::keyClick(popup->list(), Qt::Key_Space);
    // No wait here: a key cannot be the first half of a double click, so Space raises its click at
    // once even with listeners for both.
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(clicks.at(1).at(0).value<Appointment>().id(), second);
    QTest::keyClick(popup->list(), Qt::Key_Return);
    QCOMPARE(doubleClicks.count(), 2);
    QCOMPARE(doubleClicks.at(1).at(0).value<Appointment>().id(), second);
    popup->close();
}

// Left and Right go through every appointment, hidden ones too: then the marker that holds it
// is drawn selected, and Return opens its list there instead of raising the double click.
void tst_Calendar::returnOnAHiddenAppointmentOpensItsPopup()
{
    Fixture f;
    // Sixty columns do not fit in a view of this width, and the last of the day is among the
    // hidden ones.
    addCrowd(f.calendar, 60);
    f.calendar.setFocus();
    QSignalSpy doubleClicks(&f.calendar, &Calendar::OnAppointmentDblClick);
    CalendarPrivate *d = CalendarPrivate::get(&f.calendar);
    QTest::keyClick(&f.calendar, Qt::Key_Left); // from no selection: the last, which is hidden
    const AppointmentId last = f.calendar.selectedAppointment();
    QCOMPARE(selectedIndex(f.calendar), 59);
    // The selected appointment has no block of its own, so the marker that counts it, number 0 and
    // the sole one, is drawn selected in its place.
    QCOMPARE(d->selectedMarker(), 0);
    QTest::keyClick(&f.calendar, Qt::Key_Return);
    // Return opened the list instead of raising the double click: the user first gets to see what
    // is selected.
    QVERIFY(doubleClicks.isEmpty());
    auto *popup = f.calendar.findChild<AppointmentPopup *>();
    QVERIFY(popup && popup->isVisible());
    // The list opens at the selected appointment, so a second Return would act on that one.
    QCOMPARE(popup->current(), last);
    QTest::keyClick(popup->list(), Qt::Key_Escape);
    QVERIFY(!popup->isVisible());
    // A shown one raises its double click as before.
    f.calendar.setSelectedAppointment(f.calendar.dayAppointments().constFirst());
    QCOMPARE(d->selectedMarker(), -1);
    QTest::keyClick(&f.calendar, Qt::Key_Return);
    QCOMPARE(doubleClicks.count(), 1);
    QVERIFY(!popup->isVisible());
    // The calendar may go while its list is open; the list goes with it.
    QVERIFY(openMarker(f.calendar, 0));
}

void tst_Calendar::fullDayBandShowsMoreRow_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("more");
    QTest::newRow("three fit") << 3 << 0;
    // The "+N more" row takes the third place itself, so with four appointments two rows remain
    // and it counts two.
    QTest::newRow("four: two rows and +2 more") << 4 << 2;
    QTest::newRow("a thousand") << 1000 << 998;
}

// Past three rows the band shows the first two and a "+N more" row, which opens the list of
// the rest; its entries are clicked as rows are.
void tst_Calendar::fullDayBandShowsMoreRow()
{
    QFETCH(int, count);
    QFETCH(int, more);
    Fixture f;
    for (int i = 0; i < count; ++i)
        f.calendar.AddFullDayAppointment(QStringLiteral("Holiday %1").arg(i), QString());
    // Additions queue their layout as posted events; delivering them here brings the band up to
    // date before its rows are counted.
    QCoreApplication::sendPostedEvents();
    auto *band = f.calendar.findChild<AllDayBand *>();
    QVERIFY(band);
    QCOMPARE(band->hasMoreRow(), more > 0);
    QCOMPARE(band->shownRowCount(), qsizetype(count - more));
    // The rows behind "+N more" are not reached by scrolling, so even a thousand leave the band
    // without a scroll range.
    QCOMPARE(band->verticalScrollBar()->maximum(), 0); // nothing to scroll to
    for (qsizetype i = 0; i < count; ++i)
        QCOMPARE(dayRect(f.calendar, i).isEmpty(), i >= count - more);
    if (more == 0)
        return;
    const QRect row = band->moreRowRect();
    QVERIFY(!row.isEmpty());
    // The extra row stands for several appointments, so the hit test names none of them.
    QCOMPARE(dayIndexAt(f.calendar, row.center() + band->pos()), -1);
    QTest::mouseClick(band->viewport(), Qt::LeftButton, {},
                      band->viewport()->mapFrom(band, row.center()));
    auto *popup = f.calendar.findChild<AppointmentPopup *>();
    QVERIFY(popup && popup->isVisible());
    QCOMPARE(popup->count(), more);
    // The list goes on where the rows stop: with four appointments the rows are Holiday 0 and 1
    // and the first entry is Holiday 2.
    QCOMPARE(f.calendar.appointment(popup->idAt(0)).Subject(),
             QStringLiteral("Holiday %1").arg(count - more));
    QSignalSpy doubleClicks(&f.calendar, &Calendar::OnAppointmentDblClick);
    // Row 1 is the second entry, so its subject is one number further than the first.
    clickEntry(popup, 1, true);
    QCOMPARE(doubleClicks.count(), 1);
    QCOMPARE(doubleClicks.at(0).at(0).value<Appointment>().Subject(),
             QStringLiteral("Holiday %1").arg(count - more + 1));
    QVERIFY(!popup->isVisible());
    // From the keyboard: Right reaches the first one behind "+N more", Return opens the list at it.
    f.calendar.setFocus();
    // Selects the last appointment with a row of its own, so that a single Right crosses over to
    // the hidden ones.
    f.calendar.setSelectedAppointment(f.calendar.dayAppointments().at(count - more - 1));
    QTest::keyClick(&f.calendar, Qt::Key_Right);
    const AppointmentId behind = f.calendar.dayAppointments().at(count - more);
    QCOMPARE(f.calendar.selectedAppointment(), behind);
    QTest::keyClick(&f.calendar, Qt::Key_Return);
    // Still the one from the list above: Return opened the popup and raised nothing.
    QCOMPARE(doubleClicks.count(), 1);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->current(), behind);
    popup->close();
}

void tst_Calendar::moreRowIsDrawnSelectedOnlyForWhatItHolds_data()
{
    QTest::addColumn<QString>("subject"); // selected; empty for none
    QTest::addColumn<bool>("selected"); // the "+N more" row is drawn selected
    QTest::newRow("nothing") << QString() << false;
    QTest::newRow("a timed appointment") << "Meeting 3" << false;
    QTest::newRow("a row of its own") << "Holiday 1" << false;
    QTest::newRow("one behind the row") << "Holiday 2" << true;
    QTest::newRow("the last behind the row") << "Holiday 3" << true;
}

// The row stands for the full-day appointments behind it and for no other.
void tst_Calendar::moreRowIsDrawnSelectedOnlyForWhatItHolds()
{
    QFETCH(QString, subject);
    QFETCH(bool, selected);
    Fixture f;
    addSampleMeetings(f.calendar);
    // Four are one more than the band shows as rows, the smallest number that brings up the extra
    // row: Holiday 0 and 1 have rows, 2 and 3 are behind it.
    for (int i = 0; i < 4; ++i)
        f.calendar.AddFullDayAppointment(QStringLiteral("Holiday %1").arg(i), QString());
    QCoreApplication::sendPostedEvents();
    auto *band = f.calendar.findChild<AllDayBand *>();
    QVERIFY(band && band->hasMoreRow());
    // The row's rectangle is in the band's coordinates; the picture is taken from the band's
    // viewport, so it is shifted by the viewport's position.
    const QRect row = band->moreRowRect().translated(-band->viewport()->pos());
    // Taken with nothing selected, as the reference for the unselected look.
    const QImage plain = band->viewport()->grab(row).toImage();
    if (!subject.isEmpty()) {
        const qsizetype index = indexOfSubject(f.calendar, subject);
        QVERIFY(index >= 0);
        f.calendar.setSelectedAppointment(f.calendar.dayAppointments().at(index));
    }
    // Any difference in the row counts as drawn selected. With an empty subject the same state is
    // pictured twice and must be the same.
    QCOMPARE(band->viewport()->grab(row).toImage() != plain, selected);
}

void tst_Calendar::tinyCalendarsKeepTheirPartsInside()
{
    Calendar calendar;
    calendar.resize(600, 2); // no room for the hours at all
    calendar.show();
    calendar.AddFullDayAppointment(QStringLiteral("Holiday"), QString());
    // The scroll range is the day's height less the viewport's. With no height left for the hours,
    // its end would be 24:00, which is not a time of day.
    QTest::keyClick(&calendar, Qt::Key_End);
    // The top of the view is still a time of the day, and goes back in as one.
    QVERIFY(topTimeMSecs(calendar) < DateTime::MSecsPerDay);
    // Feeds the reading back into the call that scrolls. A value outside the day would throw here.
    calendar.ScrollToTime(DateTime::fromMSecsOfDay(topTimeMSecs(calendar)));
    QVERIFY(topTimeMSecs(calendar) > 0);
    // The full-day band never reaches past the calendar.
    calendar.resize(600, 15);
    // In 15 pixels a row may have no room, and then it has to be reported as not drawn. What is
    // drawn has to stay inside the calendar.
    const QRect row = dayRect(calendar, 0);
    QVERIFY(row.isEmpty() || calendar.rect().contains(row));
    // The point lies below a calendar that is 15 pixels high, where a band laid out at its full
    // height would still claim a hit.
    QCOMPARE(dayIndexAt(calendar, QPoint(300, 40)), -1);
}

void tst_Calendar::toolTipStaysScreenSized()
{
    Fixture f;
    const QString longLine(100'000, QLatin1Char('x'));
    QString manyLines;
    for (int i = 0; i < 1000; ++i)
        manyLines += QStringLiteral("line\r\n");
    f.calendar.AddAppointment(at(9, 0), at(10, 0), longLine, manyLines);
    const QRect block = dayRect(f.calendar, 0);
    // Asks for the tooltip directly, as Qt does after the pointer has rested. The event needs both
    // positions: the local one to find the block, the one on the screen to place the tip.
    QHelpEvent help(QEvent::ToolTip, f.calendar.viewport()->mapFrom(&f.calendar, block.center()),
                    f.calendar.mapToGlobal(block.center()));
    QCoreApplication::sendEvent(f.calendar.viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    const QStringList lines = QToolTip::text().split(QLatin1Char('\n'));
    // A thousand lines of note have to be cut to a size that fits on a screen, thirteen lines at
    // most with the subject and the times.
    QVERIFY(lines.size() <= 13);
    for (const QString &line : lines)
        QVERIFY(f.calendar.fontMetrics().horizontalAdvance(line)
                <= 60 * f.calendar.fontMetrics().averageCharWidth() + 1);
    QVERIFY(lines.first().startsWith(QStringLiteral("xxxx")));
    // The tip is a window shared by the application; hidden here, it cannot be mistaken for
    // another test's.
    QToolTip::hideText();
}

// A huge font and many rows once overflowed the band's row positions in int: now the rows past
// the first two are behind "+N more", and a row the band is too short for stays outside it.
void tst_Calendar::fullDayBandPositionsDoNotOverflow()
{
    Calendar calendar;
    calendar.resize(400, 300);
    // Found by its object name and as the base class, since the test uses just what a scroll area
    // offers.
    auto *band = calendar.findChild<QAbstractScrollArea *>(QStringLiteral("fullDayBand"));
    QVERIFY(band);
    // Only the band's rows get the huge font, so that the hour gutter leaves room for blocks.
    QFont font = band->font();
    font.setPixelSize(16'000); // about as large as font metrics go before they wrap
    band->setFont(font);
    // At 16,000 pixels a row, 200,000 rows come to 3,200,000,000 pixels, while int ends at
    // 2,147,483,647.
    for (int i = 0; i < 200'000; ++i) // rows times row height is past INT_MAX
        calendar.AddFullDayAppointment(QString::number(i), QString());
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    const QList<AppointmentId> day = calendar.dayAppointments();
    const AppointmentId far = day.at(100'000);
    // The appointment is behind the extra row, so there is no row to bring into view; the call has
    // to cope with that and leave the band as it is.
    calendar.ensureVisible(far);
    QVERIFY(calendar.appointmentRect(far).isEmpty());
    QVERIFY(calendar.appointmentRect(day.constLast()).isEmpty());
    const QPoint middle = band->geometry().center();
    const AppointmentId shown = calendar.appointmentAt(middle);
    // With such high rows the band may be too short for one. The middle then shows the first or
    // second appointment or nothing, but not one from an overflowed position.
    QVERIFY(shown == day.at(0) || shown == day.at(1) || shown == 0);
    if (shown != 0)
        QVERIFY(calendar.appointmentRect(shown).contains(middle));
    // Paints at once and not from the event loop, so trouble with the positions would come up
    // inside this test.
    band->viewport()->repaint();
}

void tst_Calendar::propertiesNotifyOnceAndOnlyOnChange_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    // Each value has to differ from what the fixture's calendar starts with, or the first write
    // would be no change. The test checks that before it writes.
    QTest::newRow("hourHeight") << QByteArray("hourHeight") << QVariant(90);
    QTest::newRow("militaryTime") << QByteArray("militaryTime") << QVariant(true);
    QTest::newRow("workDayStart") << QByteArray("workDayStart") << QVariant(QTime(7, 30));
    QTest::newRow("workDayEnd") << QByteArray("workDayEnd") << QVariant(QTime(18, 15));
    QTest::newRow("date") << QByteArray("date") << QVariant(QDate(2026, 4, 1));
    QTest::newRow("editable") << QByteArray("editable") << QVariant(false);
}

void tst_Calendar::propertiesNotifyOnceAndOnlyOnChange()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    Fixture f;
    // Sets the clock to a known state, so that writing true to militaryTime is a change whatever
    // the locale.
    f.calendar.setMilitaryTime(False16);
    // Goes through the meta-object, the way designers and bindings reach a property, so reading,
    // writing and the notify signal are checked as they are declared.
    const QMetaObject *meta = f.calendar.metaObject();
    const QMetaProperty p = meta->property(meta->indexOfProperty(property.constData()));
    QVERIFY(p.isValid() && p.isWritable() && p.hasNotifySignal());
    QSignalSpy notify(&f.calendar, p.notifySignal());
    QVERIFY(p.read(&f.calendar) != value);
    QVERIFY(p.write(&f.calendar, value));
    // The value is read back before it is written a second time; a setter that altered the value
    // would make the second write a change as well.
    QCOMPARE(p.read(&f.calendar), value);
    QCOMPARE(notify.count(), 1);
    QVERIFY(p.write(&f.calendar, value));
    QCOMPARE(notify.count(), 1); // the same value again is no change
}

void tst_Calendar::aliasSignalsComeWithTheFixedOnes()
{
    Fixture f;
    addSampleMeetings(f.calendar);
    QStringList heard;
    // Returns a slot that notes its signal's name before the subject. The name is a string
    // literal, so keeping the pointer in the slot is fine.
    auto record = [&heard](const char *signal) {
        return [&heard, signal](const Appointment &a) {
            heard << QLatin1StringView(signal) + QLatin1Char(' ') + a.Subject();
        };
    };
    connect(&f.calendar, &Calendar::clicked, this, record("clicked"));
    connect(&f.calendar, &Calendar::OnAppointmentClick, this, record("OnAppointmentClick"));
    connect(&f.calendar, &Calendar::activated, this, record("activated"));
    connect(&f.calendar, &Calendar::OnAppointmentDblClick, this, record("OnAppointmentDblClick"));
    // By start time Meeting 3 is last in the day, although it was added third.
    const AppointmentId meeting3 = f.calendar.dayAppointments().constLast();
    f.calendar.clickAppointment(meeting3);
    f.calendar.activateAppointment(meeting3);
    // Not on the shown day, or none at all: nothing is raised.
    const AppointmentId elsewhere = f.calendar.addAppointment(
            QDateTime(shownDate.addDays(1), QTime(9, 0)),
            QDateTime(shownDate.addDays(1), QTime(10, 0)), QStringLiteral("Tomorrow"));
    // The appointment exists but is not on the shown day, and identifier 0 stands for none.
    // Neither call may add to the list.
    f.calendar.clickAppointment(elsewhere);
    f.calendar.activateAppointment(0);
    // One call raises two signals with the same appointment, and the order is part of what is
    // checked: `clicked` before OnAppointmentClick, `activated` before OnAppointmentDblClick.
    QCOMPARE(heard,
             QStringList({ QStringLiteral("clicked Meeting 3"),
                           QStringLiteral("OnAppointmentClick Meeting 3"),
                           QStringLiteral("activated Meeting 3"),
                           QStringLiteral("OnAppointmentDblClick Meeting 3") }));
}

void tst_Calendar::qtTypedAdditionsReturnTheirIdentifier()
{
    Fixture f;
    QSignalSpy changes(&f.calendar, &Calendar::appointmentsChanged);
    const QDateTime start(shownDate, QTime(9, 15));
    const QDateTime end(shownDate, QTime(10, 0));
    // Unlike AddAppointment, this call gives back an identifier, by which the appointment can be
    // found again without its index.
    const AppointmentId timed
            = f.calendar.addAppointment(start, end, QStringLiteral("Review"), QStringLiteral("n"));
    QVERIFY(timed != 0);
    const Appointment a = f.calendar.appointment(timed);
    QCOMPARE(a.id(), timed);
    QCOMPARE(a.Subject(), QStringLiteral("Review"));
    QCOMPARE(a.startDateTime(), start);
    QCOMPARE(a.endDateTime(), end);
    QCOMPARE(f.calendar.dayAppointments(), QList<AppointmentId>({ timed }));

    // A full-day appointment of another day is held but not shown until its day is.
    const QDate later = shownDate.addDays(3);
    const AppointmentId holiday = f.calendar.addFullDayAppointment(later, QStringLiteral("Off"));
    // Later additions get larger identifiers. The lookup of holiday + 1 at the end uses this: that
    // one has not been given out.
    QVERIFY(holiday > timed);
    QCOMPARE(f.calendar.dayAppointments().size(), 1);
    f.calendar.setDate(later);
    QCOMPARE(f.calendar.dayAppointments(), QList<AppointmentId>({ holiday }));
    QVERIFY(f.calendar.appointment(holiday).isFullDay());
    // One signal for each of the two additions. Changing the day in between raised none.
    QCOMPARE(changes.count(), 2);

    // The slots never throw: refused values are ignored and change nothing.
    QCOMPARE(f.calendar.addAppointment(QDateTime(), end, QStringLiteral("x")), AppointmentId(0));
    // A valid QDateTime can still lie outside the years the calendar holds. It is answered with 0
    // here, where the other face throws InvalidArgumentFailure.
    QCOMPARE(f.calendar.addAppointment(start, QDateTime(QDate(1500, 1, 1), QTime(0, 0)),
                                       QStringLiteral("x")),
             AppointmentId(0));
    QCOMPARE(f.calendar.addFullDayAppointment(QDate(), QStringLiteral("x")), AppointmentId(0));
    QCOMPARE(f.calendar.addFullDayAppointment(QDate(10000, 1, 1), QStringLiteral("x")),
             AppointmentId(0));
    const QTime top = f.calendar.topTime();
    // A null QTime is not a time of day and must leave the view alone, not send it to midnight.
    f.calendar.scrollToTime(QTime());
    QCOMPARE(f.calendar.topTime(), top);
    const QTime workStart = f.calendar.workDayStart();
    const QTime workEnd = f.calendar.workDayEnd();
    // Set up after the values are read and before the null times are passed, so a count of 0
    // covers both setters.
    QSignalSpy workDays(&f.calendar, &Calendar::workDayChanged);
    f.calendar.setWorkDayStart(QTime());
    f.calendar.setWorkDayEnd(QTime());
    QCOMPARE(f.calendar.workDayStart(), workStart);
    QCOMPARE(f.calendar.workDayEnd(), workEnd);
    QCOMPARE(workDays.count(), 0);
    // The refused calls left both the number held and the number of signals where they were.
    QCOMPARE(f.calendar.appointmentCount(), 2);
    QCOMPARE(changes.count(), 2);
    QVERIFY(f.calendar.appointment(holiday + 1).isNull());
}

// Day indices shift as appointments are added in front; identifiers do not.
void tst_Calendar::identifiersSurviveAdditionsThatShiftTheDay()
{
    Fixture f;
    addSampleMeetings(f.calendar);
    // Kept as an identifier: its index is 4 now and 6 after the two additions below, which both go
    // in front.
    const AppointmentId meeting3 = f.calendar.dayAppointments().constLast();
    f.calendar.setSelectedAppointment(meeting3);
    // Starts after the selection is made, so the count of 0 shows that additions are not reported
    // as a change of selection.
    QSignalSpy selections(&f.calendar, &Calendar::selectionChanged);
    f.calendar.AddAppointment(at(7, 0), at(8, 0), QStringLiteral("Early"), QString());
    f.calendar.AddFullDayAppointment(QStringLiteral("Holiday"), QString());
    QCOMPARE(f.calendar.selectedAppointment(), meeting3);
    QCOMPARE(selections.count(), 0);
    QCOMPARE(f.calendar.appointment(f.calendar.selectedAppointment()).Subject(),
             QStringLiteral("Meeting 3"));
    // Rectangle and hit test are asked by identifier too, and have to agree with each other after
    // the shift.
    const QRect rect = f.calendar.appointmentRect(meeting3);
    QVERIFY(!rect.isEmpty());
    QCOMPARE(f.calendar.appointmentAt(rect.center()), meeting3);
    // Selecting one that is not on the shown day clears the selection.
    f.calendar.setSelectedAppointment(meeting3 + 1000);
    // The identifier was never given out. The selection is cleared and not left on Meeting 3, and
    // listeners hear of it once, with 0.
    QCOMPARE(f.calendar.selectedAppointment(), AppointmentId(0));
    QCOMPARE(selections.count(), 1);
    QCOMPARE(selections.constLast().at(0).value<AppointmentId>(), AppointmentId(0));
}

void tst_Calendar::appointmentIsAGadget()
{
    Fixture f;
    const AppointmentId id = f.calendar.addAppointment(QDateTime(shownDate, QTime(9, 0)),
                                                       QDateTime(shownDate, QTime(9, 30)),
                                                       QStringLiteral("Call"), QStringLiteral("n"));
    const Appointment a = f.calendar.appointment(id);
    // Appointment is no QObject, so its properties are read through the static meta-object and
    // readOnGadget(), the way QML or a view would get at them.
    const QMetaObject &meta = Appointment::staticMetaObject;
    auto read = [&](const char *name) {
        return meta.property(meta.indexOfProperty(name)).readOnGadget(&a);
    };
    // The properties have names of their own, lower case, beside getters such as Subject() and
    // startDateTime().
    QCOMPARE(read("subject").toString(), QStringLiteral("Call"));
    QCOMPARE(read("note").toString(), QStringLiteral("n"));
    QCOMPARE(read("start").toDateTime(), QDateTime(shownDate, QTime(9, 0)));
    QCOMPARE(read("end").toDateTime(), QDateTime(shownDate, QTime(9, 30)));
    QCOMPARE(read("allDay").toBool(), false);
    QCOMPARE(read("id").value<AppointmentId>(), id);
    // It travels in a QVariant, as item models and queued signals need.
    QCOMPARE(QVariant::fromValue(a).value<Appointment>(), a);
}

void tst_Calendar::rightToLeftMirrorsTheDay()
{
    Fixture f;
    addSampleMeetings(f.calendar);
    f.calendar.AddFullDayAppointment(QStringLiteral("Holiday"), QString());
    QHash<AppointmentId, QRect> leftToRight;
    // Remembers each place by identifier before the direction changes, which may lay the day out
    // anew.
    for (const AppointmentId id : f.calendar.dayAppointments())
        leftToRight.insert(id, f.calendar.appointmentRect(id));

    f.calendar.setLayoutDirection(Qt::RightToLeft);
    // Read after the change, because the scroll bar moves to the other side and the viewport with
    // it.
    const QRect viewport = f.calendar.viewport()->geometry();
    for (const AppointmentId id : f.calendar.dayAppointments()) {
        const QRect ltr = leftToRight.value(id);
        const QRect rtl = f.calendar.appointmentRect(id);
        QVERIFY(!rtl.isEmpty());
        // Mirroring changes the horizontal position alone; time still runs downwards and the
        // blocks keep their size.
        QCOMPARE(rtl.size(), ltr.size());
        QCOMPARE(rtl.top(), ltr.top());
        if (!f.calendar.appointment(id).isFullDay()) {
            // Mirrored inside the viewport, which the scroll bar's move may shift as a whole.
            QCOMPARE(rtl.left() - viewport.left(),
                     viewport.right() - ltr.right() + (leftToRight.value(id).left() - ltr.left()));
        }
        // The hit test has to mirror as well, or a press would find the block on the opposite
        // side.
        QCOMPARE(f.calendar.appointmentAt(rtl.center()), id);
    }
    // The first meeting starts the first column, now rightmost; the gutter is on the right.
    const QList<AppointmentId> day = f.calendar.dayAppointments();
    // Index 0 is the holiday in the band, so the first two meetings are at 1 and 2.
    const AppointmentId meeting1 = day.at(1);
    const AppointmentId meeting2 = day.at(2);
    QVERIFY(f.calendar.appointmentRect(meeting1).left()
            > f.calendar.appointmentRect(meeting2).left());
    QVERIFY(f.calendar.appointmentRect(meeting1).right() < viewport.right() - 20);
}

void tst_Calendar::dragMovesAndResizesOnTheGrid_data()
{
    QTest::addColumn<QByteArray>("grab");
    QTest::addColumn<int>("dy"); // pixels, each a minute
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("expected");
    // 32 pixels would put the start at 9:32; the nearest quarter is 9:30. The end keeps its
    // distance of an hour.
    QTest::newRow("move down") << QByteArray("middle") << 32 << false
                               << QStringLiteral("03-09 09:30 03-09 10:30");
    // 50 minutes up is 8:10, nearer to 8:15 than to 8:00.
    QTest::newRow("move up") << QByteArray("middle") << -50 << false
                             << QStringLiteral("03-09 08:15 03-09 09:15");
    // With Shift the grid is five minutes: 9:33 goes to 9:35.
    QTest::newRow("move by fives with Shift")
            << QByteArray("middle") << 33 << true << QStringLiteral("03-09 09:35 03-09 10:35");
    // The appointment keeps its hour and stops where its end reaches midnight, so its start is
    // 23:00 at the latest.
    QTest::newRow("move, not past midnight")
            << QByteArray("middle") << 2000 << false << QStringLiteral("03-09 23:00 03-10 00:00");
    QTest::newRow("move, not before the day")
            << QByteArray("middle") << -2000 << false << QStringLiteral("03-09 00:00 03-09 01:00");
    // The end goes from 10:00 to 10:50 and then to 10:45; the start does not move.
    QTest::newRow("bottom edge down")
            << QByteArray("bottom") << 50 << false << QStringLiteral("03-09 09:00 03-09 10:45");
    // The end would be far before the start. It stops one step after it, which is a quarter of an
    // hour, or five minutes with Shift.
    QTest::newRow("bottom edge, never shorter than a step")
            << QByteArray("bottom") << -200 << false << QStringLiteral("03-09 09:00 03-09 09:15");
    QTest::newRow("bottom edge, five minutes long with Shift")
            << QByteArray("bottom") << -200 << true << QStringLiteral("03-09 09:00 03-09 09:05");
    QTest::newRow("top edge up") << QByteArray("top") << -70 << false
                                 << QStringLiteral("03-09 07:45 03-09 10:00");
    // The start would pass the end and stops a step before it, at 9:45.
    QTest::newRow("top edge, never shorter than a step")
            << QByteArray("top") << 300 << false << QStringLiteral("03-09 09:45 03-09 10:00");
}

void tst_Calendar::dragMovesAndResizesOnTheGrid()
{
    QFETCH(QByteArray, grab);
    QFETCH(int, dy);
    QFETCH(bool, shift);
    QFETCH(QString, expected);
    EditFixture f;
    QSignalSpy clicks(&f.calendar, &Calendar::OnAppointmentClick);
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    const QPoint from = f.grab(grab.constData());
    const QPoint to = from + QPoint(0, dy);
    QTest::mousePress(f.viewport(), Qt::LeftButton, modifiers, from);
    // The press alone has put a click in waiting, because it may turn out to be one. The drag has
    // to take it back, which is checked below.
    QVERIFY(f.clickPending());
    // Reaches the full distance in four parts, so the drag begins somewhere on the way and then
    // follows the pointer.
    for (int i = 1; i <= 4; ++i)
        moveHeld(f.viewport(), from + QPoint(0, dy * i / 4), modifiers);
    // While it is dragged: a preview, no change yet and no click to come.
    QVERIFY(!CalendarPrivate::get(&f.calendar)->previewRect().isEmpty());
    // The appointment itself keeps its times until the release; what follows the pointer is a
    // preview. That is why Escape can drop a drag without undoing anything.
    QCOMPARE(f.times(), QStringLiteral("03-09 09:00 03-09 10:00"));
    QCOMPARE(f.changes->count(), 0);
    QVERIFY(!f.clickPending());
    QTest::mouseRelease(f.viewport(), Qt::LeftButton, modifiers, to);

    QCOMPARE(f.times(), expected);
    // One change for the whole drag, whatever the number of moves, on each of the two signals.
    QCOMPARE(f.changes->count(), 1);
    QCOMPARE(f.aliasChanges->count(), 1);
    const auto changed = f.changes->at(0).at(0).value<Appointment>();
    QCOMPARE(changed.id(), f.id);
    // The signal is raised after the new times are stored, so a listener that asks the calendar
    // gets the same appointment it was handed.
    QCOMPARE(changed, f.calendar.appointment(f.id));
    QCOMPARE(f.aliasChanges->at(0).at(0).value<Appointment>(), changed);
    QVERIFY(CalendarPrivate::get(&f.calendar)->previewRect().isEmpty());
    // Drawn at its new place, where a press finds it again.
    const QRect moved = f.block(f.id);
    // 3.6e6 ms are an hour, so this is the start in hours times the height of an hour: 9:30 gives
    // 9.5 * 60 = 570.
    QCOMPARE(moved.top(),
             int(std::lround(f.calendar.HourHeight()
                             * (changed.startDateTime().time().msecsSinceStartOfDay() / 3.6e6))));
    QCOMPARE(f.calendar.appointmentAt(moved.center() + f.viewport()->pos()), f.id);
    QCoreApplication::processEvents();
    QCOMPARE(clicks.count(), 0);
}

void tst_Calendar::dragBelowTheDragDistanceStaysAClick()
{
    EditFixture f;
    QSignalSpy clicks(&f.calendar, &Calendar::OnAppointmentClick);
    QSignalSpy doubleClicks(&f.calendar, &Calendar::OnAppointmentDblClick);
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    // The moves below go up to one pixel less than the drag distance, which takes a distance of at
    // least two to be a movement at all.
    QVERIFY(distance >= 2);
    const QPoint from = f.grab("bottom");
    // A shaky hand: the pointer wanders, but never as far as the drag distance.
    QTest::mousePress(f.viewport(), Qt::LeftButton, {}, from);
    moveHeld(f.viewport(), from + QPoint(distance - 1, 0));
    moveHeld(f.viewport(), from + QPoint(0, distance - 1));
    // One pixel sideways and distance - 2 up add up to distance - 1, so this stays below the limit
    // also when the two directions are summed.
    moveHeld(f.viewport(), from + QPoint(-1, 2 - distance));
    QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, from + QPoint(-1, 2 - distance));
    // Pressed on the lower edge, where a drag would have resized the block. It stayed a click,
    // raised late because double clicks are listened for.
    QVERIFY(clicks.wait(2000));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).value<Appointment>().id(), f.id);
    // A double click with the same jitter is a double click.
    const QPoint middle = f.grab("middle");
    QTest::mousePress(f.viewport(), Qt::LeftButton, {}, middle);
    moveHeld(f.viewport(), middle + QPoint(1, 1));
    QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, middle + QPoint(1, 1));
    // By now the first press and release have a click in waiting; this second press turns the two
    // into a double click.
    QTest::mouseDClick(f.viewport(), Qt::LeftButton, {}, middle + QPoint(1, 1));
    moveHeld(f.viewport(), middle + QPoint(0, distance + 10)); // after the second press
    QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, middle + QPoint(0, distance + 10));
    // The pointer went well past the drag distance after the second press, but that press had
    // already been used for the double click and starts no drag.
    QCOMPARE(doubleClicks.count(), 1);
    QVERIFY(!clicks.wait(3 * QGuiApplication::styleHints()->mouseDoubleClickInterval()));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(f.times(), QStringLiteral("03-09 09:00 03-09 10:00"));
    QCOMPARE(f.changes->count(), 0);
}

void tst_Calendar::dragThatEndsWhereItBeganChangesNothing()
{
    EditFixture f;
    const QPoint from = f.grab("middle");
    // Down and back again, and a drag that snaps back to the same quarter.
    QTest::mousePress(f.viewport(), Qt::LeftButton, {}, from);
    // Far enough to be a drag, then back to where it began. It ends as a drag that changed
    // nothing, not as a click.
    moveHeld(f.viewport(), from + QPoint(0, 90));
    moveHeld(f.viewport(), from);
    QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, from);
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    // The sideways part alone exceeds the drag distance, so this is a real drag. Seven minutes
    // down are less than half a step of fifteen and snap back to 9:00.
    dragOn(f.viewport(), from, from + QPoint(distance + 2, 7));
    QCOMPARE(f.times(), QStringLiteral("03-09 09:00 03-09 10:00"));
    QCOMPARE(f.changes->count(), 0);
    QCOMPARE(f.aliasChanges->count(), 0);
    // No click is left over either: having been a drag, the press does not become a click because
    // nothing moved.
    QVERIFY(!f.clickPending());
}

void tst_Calendar::escapeCancelsADrag()
{
    EditFixture f;
    const QPoint from = f.grab("top");
    QTest::mousePress(f.viewport(), Qt::LeftButton, {}, from);
    // Two hours up from the top edge, so a cancel that kept the last preview would leave a start
    // of 7:00.
    moveHeld(f.viewport(), from + QPoint(0, -120));
    QVERIFY(!CalendarPrivate::get(&f.calendar)->previewRect().isEmpty());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&f.calendar, &escape);
    // The key belongs to the drag while there is one. Unaccepted, it would also close a dialog
    // around the calendar.
    QVERIFY(escape.isAccepted());
    QVERIFY(CalendarPrivate::get(&f.calendar)->previewRect().isEmpty());
    // The pointer goes on moving and is let go: nothing of the drag is left to drop.
    moveHeld(f.viewport(), from + QPoint(0, -180));
    // The button is still down after Escape, so moves and a release go on arriving. They must
    // neither start the drag again nor drop it.
    QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, from + QPoint(0, -180));
    QCOMPARE(f.times(), QStringLiteral("03-09 09:00 03-09 10:00"));
    QCOMPARE(f.changes->count(), 0);
    // The resize shape is given up with the drag, since nothing can be dragged until the next
    // press.
    QCOMPARE(f.viewport()->cursor().shape(), Qt::ArrowCursor);

    // With no drag to cancel, Escape goes on to the window: a dialog still closes on it.
    QDialog dialog;
    auto *calendar = new Calendar(&dialog);
    dialog.show();
    calendar->setFocus();
    // The calendar here has neither a drag, a range nor a selection, so it leaves the key to its
    // parent.
    QTest::keyClick(calendar, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
}

void tst_Calendar::cursorShowsWhatAPressWillDo_data()
{
    QTest::addColumn<QByteArray>("where");
    QTest::addColumn<Qt::CursorShape>("expected");
    QTest::newRow("middle") << QByteArray("middle") << Qt::SizeAllCursor;
    QTest::newRow("top edge") << QByteArray("top") << Qt::SizeVerCursor;
    QTest::newRow("bottom edge") << QByteArray("bottom") << Qt::SizeVerCursor;
    QTest::newRow("empty time") << QByteArray("empty") << Qt::ArrowCursor;
    QTest::newRow("gutter") << QByteArray("gutter") << Qt::ArrowCursor;
}

void tst_Calendar::cursorShowsWhatAPressWillDo()
{
    QFETCH(QByteArray, where);
    QFETCH(Qt::CursorShape, expected);
    EditFixture f;
    const QRect block = f.block(f.id);
    QPoint pos;
    if (where == "empty")
        pos = block.center() + QPoint(0, 3 * block.height());
    else if (where == "gutter")
        pos = QPoint(2, block.center().y());
    else
        pos = f.grab(where.constData());
    // From a block's middle, so that each row is a change of shape or none.
    hover(f.viewport(), f.grab("middle"));
    // Confirms the starting shape, so that an arrow seen afterwards was set by the second hover
    // and is not just the default.
    QCOMPARE(f.viewport()->cursor().shape(), Qt::SizeAllCursor);
    hover(f.viewport(), pos);
    QCOMPARE(f.viewport()->cursor().shape(), expected);
    // Held through the drag, whatever is under the pointer then.
    QTest::mousePress(f.viewport(), Qt::LeftButton, {}, pos);
    // 200 pixels take the pointer off the block and over empty time. The shape belongs to what the
    // press took hold of, not to what lies under the pointer.
    moveHeld(f.viewport(), pos + QPoint(0, 200));
    QCOMPARE(f.viewport()->cursor().shape(), expected);
    QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, pos + QPoint(0, 200));
}

// Full-day appointments and ones reaching into another day keep their times.
void tst_Calendar::onlyAppointmentsWithinTheDayAreDragged()
{
    EditFixture f;
    const AppointmentId night = f.calendar.addAppointment(
            QDateTime(shownDate, QTime(21, 0)), QDateTime(shownDate.addDays(1), QTime(1, 0)),
            QStringLiteral("Night"));
    const AppointmentId early
            = f.calendar.addAppointment(QDateTime(shownDate.addDays(-1), QTime(23, 0)),
                                        QDateTime(shownDate, QTime(2, 0)), QStringLiteral("Early"));
    const AppointmentId holiday
            = f.calendar.addFullDayAppointment(shownDate, QStringLiteral("Off"));
    // One runs out of the day at the end, the other comes in from the day before. Moving either
    // would need a time outside the day being shown.
    for (const AppointmentId id : { night, early }) {
        const QString before = f.times(id);
        const QPoint from = f.grab("middle", id);
        hover(f.viewport(), from);
        // The plain arrow announces that a press will not move the block.
        QCOMPARE(f.viewport()->cursor().shape(), Qt::ArrowCursor);
        dragOn(f.viewport(), from, from - QPoint(0, 60));
        QCOMPARE(f.times(id), before);
        QCOMPARE(f.calendar.selectedAppointment(), id); // the press still selects it
    }
    QAbstractScrollArea *band
            = f.calendar.findChild<QAbstractScrollArea *>(QStringLiteral("fullDayBand"));
    // The rectangle is in the calendar's coordinates and the events go to the band's viewport,
    // which lies inside the calendar.
    const QPoint inBand
            = band->viewport()->mapFrom(&f.calendar, f.calendar.appointmentRect(holiday).center());
    // Pulled far down over the hours. It must not turn into a timed appointment on the way.
    dragOn(band->viewport(), inBand, inBand + QPoint(0, 300));
    QVERIFY(f.calendar.appointment(holiday).isFullDay());
    QCOMPARE(f.calendar.appointment(holiday).startDateTime(), QDateTime(shownDate, QTime(0, 0)));
    QCOMPARE(f.changes->count(), 0);
}

void tst_Calendar::dragScrollsNearTheEdges()
{
    Calendar calendar;
    calendar.setDate(shownDate);
    calendar.setHourHeight(40);
    calendar.resize(500, 300 + 2 * calendar.frameWidth());
    calendar.show();
    calendar.ScrollToTime(at(8, 0));
    const AppointmentId id
            = calendar.addAppointment(QDateTime(shownDate, QTime(9, 0)),
                                      QDateTime(shownDate, QTime(10, 0)), QStringLiteral("Review"));
    QSignalSpy changes(&calendar, &Calendar::OnAppointmentChanged);
    QWidget *viewport = calendar.viewport();
    QScrollBar *bar = calendar.verticalScrollBar();
    // The view starts at 8:00, 320 pixels, which leaves room below for the scrolling that follows.
    const int before = bar->value();
    const QPoint from = calendar.appointmentRect(id).center() - viewport->pos();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // Two pixels above the bottom edge is inside the strip where a held drag makes the view
    // scroll, and no further move is sent while it does.
    moveHeld(viewport, QPoint(from.x(), viewport->height() - 2));
    // Held at the bottom edge, the view scrolls on its own and the preview goes along.
    QTRY_VERIFY(bar->value() >= before + 3 * 40);
    // Back in the middle the scrolling stops.
    moveHeld(viewport, QPoint(from.x(), viewport->height() / 2));
    // The timer that scrolls has to stop, or the view would go on moving under a pointer at rest
    // in the middle.
    QTRY_VERIFY(!CalendarPrivate::get(&calendar)->edit.autoScrollTimer().isActive());
    const int stopped = bar->value();
    // Position in the day is scroll value plus height in the viewport. At 40 pixels an hour a
    // pixel is 3,600,000 / 40 = 90,000 ms.
    const QTime underPointer = QTime::fromMSecsSinceStartOfDay(
            (stopped + viewport->height() / 2) * 90'000); // 40 px an hour: 90 s a pixel
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(from.x(), viewport->height() / 2));
    QCOMPARE(bar->value(), stopped);
    QCOMPARE(changes.count(), 1);
    // Moved by what the pointer travelled over the day, scrolling included.
    const QTime start = calendar.appointment(id).startDateTime().time();
    // The time under the pointer at the press, worked out with the scroll value from before the
    // drag.
    const int pressedAt = (before + from.y()) * 90'000;
    // The start moves by the difference between the time under the pointer at the end and at the
    // press, so the block stays under the pointer where it was taken.
    const int expected = 9 * 3'600'000 + underPointer.msecsSinceStartOfDay() - pressedAt;
    // Snapping to quarters moves the result by up to seven and a half minutes, hence the tolerance
    // of eight.
    QVERIFY(std::abs(start.msecsSinceStartOfDay() - expected) <= 8 * 60'000);
    QCOMPARE(start.minute() % 15, 0);
    // The view alone scrolled by three hours or more. A drag that counted just the pointer's way
    // across the screen would end before noon.
    QVERIFY(start >= QTime(12, 0));
}

// The appointment a listener is lent is its own copy: the listener may clear the calendar.
void tst_Calendar::changeListenerMayRemoveEverything()
{
    EditFixture f;
    QString heard;
    connect(&f.calendar, &Calendar::OnAppointmentChanged, this,
            [&](const Appointment &appointment) {
                // Removes the very appointment the signal is about before reading the argument.
                // The read works because the listener was handed a copy.
                f.calendar.RemoveAllAppointments();
                heard = appointment.Subject() + QLatin1Char(' ')
                        + appointment.startDateTime().time().toString(QStringLiteral("HH:mm"));
            });
    dragOn(f.viewport(), f.grab("middle"), f.grab("middle") + QPoint(0, 60));
    QCOMPARE(heard, QStringLiteral("Review 10:00"));
    QCOMPARE(f.calendar.appointmentCount(), 0);
    // Paints with the calendar emptied in the middle of its own release, to show that nothing of
    // the old layout is drawn from.
    f.viewport()->repaint();
}

void tst_Calendar::keysEditTheSelection_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("changes"); // presses that changed something
    QTest::newRow("Control+Down") << int(Qt::Key_Down) << false << 1
                                  << QStringLiteral("03-09 09:15 03-09 10:15") << 1;
    QTest::newRow("Control+Up, three times")
            << int(Qt::Key_Up) << false << 3 << QStringLiteral("03-09 08:15 03-09 09:15") << 3;
    // From 9:00 there are 36 quarters to midnight. The remaining four presses find no room and
    // raise nothing.
    QTest::newRow("Control+Up, up to midnight")
            << int(Qt::Key_Up) << false << 40 << QStringLiteral("03-09 00:00 03-09 01:00") << 36;
    // The end is at 10:00 and midnight is 14 hours away: 56 quarters, with the other 14 presses
    // without effect.
    QTest::newRow("Control+Down, up to the end of the day")
            << int(Qt::Key_Down) << false << 70 << QStringLiteral("03-09 23:00 03-10 00:00") << 56;
    // With Shift the keys move the end and leave the start alone.
    QTest::newRow("Control+Shift+Down")
            << int(Qt::Key_Down) << true << 1 << QStringLiteral("03-09 09:00 03-09 10:15") << 1;
    QTest::newRow("Control+Shift+Up, twice")
            << int(Qt::Key_Up) << true << 2 << QStringLiteral("03-09 09:00 03-09 09:30") << 2;
    // The end goes 9:45, 9:30, 9:15 and stops there, one step after the start, so three of the six
    // presses change something.
    QTest::newRow("Control+Shift+Up, not shorter than a step")
            << int(Qt::Key_Up) << true << 6 << QStringLiteral("03-09 09:00 03-09 09:15") << 3;
}

void tst_Calendar::keysEditTheSelection()
{
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(int, presses);
    QFETCH(QString, expected);
    QFETCH(int, changes);
    EditFixture f;
    f.calendar.setSelectedAppointment(f.id);
    const Qt::KeyboardModifiers modifiers
            = Qt::ControlModifier | (shift ? Qt::ShiftModifier : Qt::NoModifier);
    // The slot asks the calendar for the times instead of reading its argument, which shows what
    // is stored at the moment a listener is told.
    QStringList heard; // each change's times as the listener is told them
    connect(&f.calendar, &Calendar::OnAppointmentChanged, this, [&](const Appointment &a) {
        QCOMPARE(a.id(), f.id);
        heard << f.times();
    });
    QString previous = f.times();
    int expectedChanges = 0;
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(&f.calendar, Qt::Key(key), modifiers);
        // Counts the changes by comparing times before and after each press. The number of signals
        // is then held against what really happened and not just against the table.
        if (f.times() != previous)
            ++expectedChanges;
        // One press, one change at most, told with the times it left.
        QCOMPARE(f.changes->count(), expectedChanges);
        if (expectedChanges > 0)
            QCOMPARE(f.changes->constLast().at(0).value<Appointment>(),
                     f.calendar.appointment(f.id));
        previous = f.times();
    }
    QCOMPARE(f.times(), expected);
    QCOMPARE(f.changes->count(), changes);
    QCOMPARE(f.aliasChanges->count(), changes);
    QCOMPARE(heard.size(), changes);
    // Moving an appointment changes its place in the day but not the selection, so the keys can be
    // pressed again.
    QCOMPARE(f.calendar.selectedAppointment(), f.id);
}

void tst_Calendar::controlArrowsScrollWithNothingToChange()
{
    Calendar calendar;
    calendar.setDate(shownDate);
    calendar.setHourHeight(40);
    calendar.resize(500, 300 + 2 * calendar.frameWidth());
    calendar.show();
    const AppointmentId holiday = calendar.addFullDayAppointment(shownDate, QStringLiteral("Off"));
    const AppointmentId night = calendar.addAppointment(
            QDateTime(shownDate, QTime(22, 0)), QDateTime(shownDate.addDays(1), QTime(2, 0)),
            QStringLiteral("Night"));
    QSignalSpy changes(&calendar, &Calendar::OnAppointmentChanged);
    QScrollBar *bar = calendar.verticalScrollBar();
    // The three cases in which there is nothing to edit: no selection, a full-day appointment, and
    // one that reaches into the next day.
    for (const AppointmentId selected : { AppointmentId(0), holiday, night }) {
        calendar.setSelectedAppointment(selected);
        calendar.ScrollToTime(at(10, 0));
        const int before = bar->value();
        QTest::keyClick(&calendar, Qt::Key_Down, Qt::ControlModifier);
        // A single step of the scroll bar, the same as the plain arrows take when they scroll.
        QCOMPARE(bar->value(), before + bar->singleStep());
        // Shift does not matter when there is nothing to edit: the key scrolls back by the same
        // step instead of changing an end.
        QTest::keyClick(&calendar, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(bar->value(), before);
    }
    QCOMPARE(changes.count(), 0);
    QCOMPARE(calendar.appointment(night).endDateTime(),
             QDateTime(shownDate.addDays(1), QTime(2, 0)));
}

void tst_Calendar::onlyExactMinusOneKeepsEditingOn_data()
{
    // Both settings read their 16-bit value in the same way, so they share one table.
    onlyExactMinusOneSwitchesMilitaryTimeOn_data();
}

void tst_Calendar::onlyExactMinusOneKeepsEditingOn()
{
    QFETCH(qint16, raw);
    QFETCH(qint16, expected);
    Calendar calendar;
    QCOMPARE(calendar.Editable(), True16); // on at first
    // Switched off first, so that -1 has to switch editing on; the other values have to leave it
    // off.
    calendar.setEditable(False16);
    calendar.setEditable(Bool16(raw));
    QCOMPARE(calendar.Editable().raw, expected);
    // The bool of the second face has to follow the raw value of the first.
    QCOMPARE(calendar.isEditable(), expected == -1);
}

void tst_Calendar::editingOffMovesNothing()
{
    EditFixture f;
    f.calendar.setSelectedAppointment(f.id);
    const QPoint middle = f.grab("middle");
    hover(f.viewport(), middle);
    QCOMPARE(f.viewport()->cursor().shape(), Qt::SizeAllCursor);
    // Under a pointer that stays put, the cursor gives up its promise at once.
    QCursor::setPos(f.viewport()->mapToGlobal(middle));
    // Makes sure the pointer really is where it was put, as the calendar has to look at its
    // position without being sent a move.
    QCOMPARE(QCursor::pos(), f.viewport()->mapToGlobal(middle));
    f.calendar.setEditable(False16);
    // No move was sent since editing went off. The shape has to change by itself, or it would
    // still promise a drag.
    QCOMPARE(f.viewport()->cursor().shape(), Qt::ArrowCursor);
    for (const char *where : { "middle", "top", "bottom" }) {
        hover(f.viewport(), f.grab(where));
        QCOMPARE(f.viewport()->cursor().shape(), Qt::ArrowCursor);
        // With editing off these drags end without a change, from the middle as well as from both
        // edges.
        dragOn(f.viewport(), f.grab(where), f.grab(where) + QPoint(0, 90));
    }
    // The keys that edit have to be stopped too; they take another way in than the mouse.
    QTest::keyClick(&f.calendar, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(&f.calendar, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.times(), QStringLiteral("03-09 09:00 03-09 10:00"));
    QCOMPARE(f.changes->count(), 0);
    // Clicks go on as before.
    QSignalSpy clicks(&f.calendar, &Calendar::OnAppointmentClick);
    QTest::mouseClick(f.viewport(), Qt::LeftButton, {}, middle);
    QTRY_COMPARE(clicks.count(), 1);

    // Switched off in the middle of a drag, the drag is dropped without a change.
    f.calendar.setEditable(True16);
    QTest::mousePress(f.viewport(), Qt::LeftButton, {}, middle);
    moveHeld(f.viewport(), middle + QPoint(0, 60));
    // Confirms that a drag is under way before editing is switched off, so that the next check
    // sees it being dropped.
    QVERIFY(!CalendarPrivate::get(&f.calendar)->previewRect().isEmpty());
    f.calendar.setEditable(false);
    QVERIFY(CalendarPrivate::get(&f.calendar)->previewRect().isEmpty());
    // Goes on moving with the button held and lets go. The dropped drag must not come back to
    // life, as after Escape.
    moveHeld(f.viewport(), middle + QPoint(0, 120));
    QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, middle + QPoint(0, 120));
    QCOMPARE(f.times(), QStringLiteral("03-09 09:00 03-09 10:00"));
    QCOMPARE(f.changes->count(), 0);
    // And on again, it moves.
    f.calendar.setEditable(true);
    dragOn(f.viewport(), middle, middle + QPoint(0, 60));
    // 60 pixels are an hour, and this time the block follows: editing can be switched on again
    // without anything left over from the drop.
    QCOMPARE(f.times(), QStringLiteral("03-09 10:00 03-09 11:00"));
    QCOMPARE(f.changes->count(), 1);
}

void tst_Calendar::dragOverEmptyTimeSelectsARange_data()
{
    QTest::addColumn<QString>("from"); // times of day under the press and the release
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("expected"); // empty: no range
    // A range grows outwards to whole quarters: 12:05 goes back to 12:00 and 13:20 on to 13:30.
    // The second row does the same drag upwards with the same result.
    QTest::newRow("down") << "12:05"
                          << "13:20" << false << "03-09 12:00 03-09 13:30";
    QTest::newRow("up") << "13:20"
                        << "12:05" << false << "03-09 12:00 03-09 13:30";
    // With Shift the edges go outwards to five minutes: 12:07 to 12:05 and 13:21 to 13:25.
    QTest::newRow("fives with Shift") << "12:07"
                                      << "13:21" << true << "03-09 12:05 03-09 13:25";
    // The last quarter ends at midnight, given as 0:00 of the next day.
    QTest::newRow("to the end of the day") << "23:10"
                                           << "23:59" << false << "03-09 23:00 03-10 00:00";
    // The pointer leaves the day at the top, so the range is held at 0:00. The press at 0:40 is
    // now the later end and goes on to 0:45.
    QTest::newRow("past the top of the day") << "0:40"
                                             << "-3:00" << false << "03-09 00:00 03-09 00:45";
    // The drag passes over the appointment from 9:00 to 10:00 and goes on: what counts is where
    // the press was.
    QTest::newRow("over an appointment") << "8:00"
                                         << "11:00" << false << "03-09 08:00 03-09 11:00";
    QTest::newRow("started on an appointment") << "9:30"
                                               << "12:00" << false << QString();
}

void tst_Calendar::dragOverEmptyTimeSelectsARange()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, shift);
    QFETCH(QString, expected);
    EditFixture f;
    // Where editing is off, dragging over empty time still has to work.
    f.calendar.setEditable(false); // selecting a range is no edit
    QSignalSpy ranges(&f.calendar, &Calendar::timeRangeSelected);
    QSignalSpy clicks(&f.calendar, &Calendar::OnAppointmentClick);
    // At a pixel a minute a time's minutes are its y. "-3:00" gives -180, a point above the
    // viewport.
    auto row = [](const QString &time) {
        return int(TestSupport::hourMinute(time) / TestSupport::MSecsPerMinute); // a pixel a minute
    };
    // The column of the appointment, so the drags really cross it where the table says so.
    const int x = f.block(f.id).center().x();
    dragOn(f.viewport(), QPoint(x, row(from)), QPoint(x + 5, row(to)),
           shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(f.changes->count(), 0);
    // Pressed on the appointment, the drag belongs to it and makes no range, though with editing
    // off it does not move it either.
    if (expected.isEmpty()) {
        QCOMPARE(ranges.count(), 0);
        QVERIFY(!CalendarPrivate::get(&f.calendar)->selectedRange);
        return;
    }
    QCOMPARE(ranges.count(), 1);
    const QDateTime start = ranges.at(0).at(0).toDateTime();
    const QDateTime end = ranges.at(0).at(1).toDateTime();
    // The ends are in local time, like the times given to addAppointment(), so a listener can pass
    // them straight on.
    QCOMPARE(start.timeSpec(), Qt::LocalTime);
    QCOMPARE(start.toString(QStringLiteral("MM-dd HH:mm")) + QLatin1Char(' ')
                     + end.toString(QStringLiteral("MM-dd HH:mm")),
             expected);
    // The range stays after the release and is drawn until something clears it.
    QVERIFY(CalendarPrivate::get(&f.calendar)->selectedRange);
    QCOMPARE(f.times(), QStringLiteral("03-09 09:00 03-09 10:00"));
    QVERIFY(!f.clickPending());
    QCoreApplication::processEvents();
    QCOMPARE(clicks.count(), 0);
}

void tst_Calendar::rangeIsDrawnUntilTheNextClick()
{
    EditFixture f;
    QSignalSpy ranges(&f.calendar, &Calendar::timeRangeSelected);
    const int x = f.block(f.id).center().x();
    const QPoint inRange(x, 14 * 60 + 30); // 14:30
    // Pictured before there is a range; the pixel at 14:30 is compared with this one each time the
    // range comes or goes.
    const QImage before = f.viewport()->grab().toImage();
    // Below the drag distance a press on empty time selects nothing.
    dragOn(f.viewport(), QPoint(x, 14 * 60), QPoint(x + 1, 14 * 60 + 2));
    // One pixel across and two down are less than the drag distance, so the press stays a click.
    QCOMPARE(ranges.count(), 0);
    QVERIFY(!CalendarPrivate::get(&f.calendar)->selectedRange);
    dragOn(f.viewport(), QPoint(x, 14 * 60), QPoint(x, 15 * 60));
    QCOMPARE(ranges.count(), 1);
    QVERIFY(f.viewport()->grab().toImage().pixel(inRange) != before.pixel(inRange));
    // A click elsewhere clears it.
    QTest::mouseClick(f.viewport(), Qt::LeftButton, {}, QPoint(x, 18 * 60));
    QVERIFY(!CalendarPrivate::get(&f.calendar)->selectedRange);
    QCOMPARE(f.viewport()->grab().toImage().pixel(inRange), before.pixel(inRange));
    // So does Escape, which a range takes for itself, and then no longer.
    dragOn(f.viewport(), QPoint(x, 14 * 60), QPoint(x, 15 * 60));
    QVERIFY(f.viewport()->grab().toImage().pixel(inRange) != before.pixel(inRange));
    // Sent by hand to see whether it is accepted: the first Escape is used up by the range, the
    // second finds none and is left for the parent.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&f.calendar, &escape);
    QVERIFY(escape.isAccepted());
    QCOMPARE(f.viewport()->grab().toImage().pixel(inRange), before.pixel(inRange));
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&f.calendar, &again);
    QVERIFY(!again.isAccepted());
    // And another day.
    dragOn(f.viewport(), QPoint(x, 14 * 60), QPoint(x, 15 * 60));
    // The range belongs to the day it was made on and is dropped with it, not shown at the same
    // hours of the next.
    f.calendar.setDate(shownDate.addDays(1));
    QVERIFY(!CalendarPrivate::get(&f.calendar)->selectedRange);
    // One signal for each of the three real drags. Clearing a range raises none.
    QCOMPARE(ranges.count(), 3);
}

// A calendar whose clock the test sets, showing the whole day at a pixel a minute.
struct ClockFixture
{
    // Declared before the calendar and so destroyed after it: the calendar's clock reads this
    // member for as long as the calendar lives.
    QDateTime clock = QDateTime(shownDate, QTime(10, 30));
    Calendar calendar;
    // Initialised from `calendar`, which therefore has to be declared above it.
    CalendarPrivate *d = CalendarPrivate::get(&calendar);

    ClockFixture()
    {
        // Set before the date, so that the day given next already counts as today and the line
        // does not depend on the real time.
        d->nowLine.setClock([this] { return clock; });
        calendar.setDate(shownDate);
        calendar.setHourHeight(60);
        calendar.resize(600, 24 * 60 + 2 * calendar.frameWidth());
        calendar.show();
        calendar.ScrollToTime(at(0, 0));
    }
    // What the clock's timer does when it fires.
    static void fire(QTimer &timer) { QVERIFY(QMetaObject::invokeMethod(&timer, "timeout")); }
};

void tst_Calendar::nowLineMarksTheTimeOnToday()
{
    ClockFixture f;
    // At a pixel a minute 10:30 is at 630. The value is optional: it is empty when the shown day
    // is not today.
    QCOMPARE(f.d->nowLine.y(), std::optional<int>(10 * 60 + 30));
    const QImage today = f.calendar.viewport()->grab().toImage();
    const int x = f.calendar.viewport()->width() / 2;
    const int gutter = f.d->gutterWidth / 2;
    // A minute later the timer moves it a minute down.
    f.clock = f.clock.addSecs(60);
    // The test moves its clock first and then makes the timer fire by hand, so nothing waits for a
    // real minute.
    ClockFixture::fire(f.d->nowLine.tickTimer());
    QCOMPARE(f.d->nowLine.y(), std::optional<int>(10 * 60 + 31));
    // Drawn across the day and in the gutter, where another day has neither.
    f.calendar.setDate(shownDate.addDays(1));
    QVERIFY(!f.d->nowLine.y());
    // On a day without the line there is nothing to move and the timer rests.
    QVERIFY(!f.d->nowLine.tickTimer().isActive());
    const QImage otherDay = f.calendar.viewport()->grab().toImage();
    // The picture of today was taken at 10:30, before the line moved, so it is row 630 where the
    // two days differ, in the hours and in the gutter.
    QVERIFY(today.pixel(x, 630) != otherDay.pixel(x, 630));
    QVERIFY(today.pixel(gutter, 630) != otherDay.pixel(gutter, 630));
    // Half an hour above the line the two days look the same, so the difference is the line's and
    // not that of the whole picture.
    QCOMPARE(today.pixel(x, 600), otherDay.pixel(x, 600));
    // Scrolled, it stays at its time.
    f.calendar.setDate(shownDate);
    f.calendar.resize(600, 300);
    f.calendar.ScrollToTime(at(9, 0));
    // The clock stands at 10:31 and the view starts at 9:00, 91 minutes and so 91 pixels earlier.
    QCOMPARE(f.d->nowLine.y(), std::optional<int>(91));
    // Hidden, nothing keeps time for it.
    f.calendar.hide();
    // Neither timer runs for a hidden calendar, and both start again on show().
    QVERIFY(!f.d->nowLine.tickTimer().isActive());
    QVERIFY(!f.d->nowLine.midnightTimer().isActive());
    f.calendar.show();
    QVERIFY(f.d->nowLine.tickTimer().isActive());
    QVERIFY(f.d->nowLine.midnightTimer().isActive());
    // So while its window is minimised, where the calendar itself is still "visible".
    QWidget window;
    auto *inWindow = new Calendar(&window);
    // The lambda keeps a reference to the fixture, which is declared before the window and so
    // outlives this calendar.
    CalendarPrivate::get(inWindow)->nowLine.setClock([&f] { return f.clock; });
    inWindow->setDate(shownDate);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(CalendarPrivate::get(inWindow)->nowLine.tickTimer().isActive());
    window.showMinimized();
    // The window system reports the new state some time after the call, so the check is repeated
    // until it holds.
    QTRY_VERIFY(!CalendarPrivate::get(inWindow)->nowLine.tickTimer().isActive());
    QVERIFY(inWindow->isVisible());
    window.showNormal();
    QTRY_VERIFY(CalendarPrivate::get(inWindow)->nowLine.tickTimer().isActive());
}

void tst_Calendar::nowLineTimerFollowsTheHourHeight_data()
{
    QTest::addColumn<int>("hourHeight");
    // The smallest and the largest height bound the interval: the lower an hour, the longer the
    // line takes to get to the next pixel.
    QTest::newRow("smallest") << Calendar::MinimumHourHeight;
    QTest::newRow("default") << Calendar::DefaultHourHeight;
    QTest::newRow("a pixel a minute") << 60;
    QTest::newRow("largest") << Calendar::MaximumHourHeight;
}

void tst_Calendar::nowLineTimerFollowsTheHourHeight()
{
    QFETCH(int, hourHeight);
    ClockFixture f;
    f.calendar.setHourHeight(hourHeight);
    // A device pixel's worth of time: not every second, nor every minute at every height.
    const double devicePixelsPerHour = hourHeight * f.calendar.devicePixelRatioF();
    QVERIFY(f.d->nowLine.tickTimer().isActive());
    // The milliseconds in an hour divided by the device pixels in it. At 60 pixels and a ratio of
    // 1 that is 60,000, a minute; at a ratio of 2 it is 30,000.
    QCOMPARE(f.d->nowLine.tickTimer().interval(),
             int(std::lround(3'600'000 / devicePixelsPerHour)));
}

void tst_Calendar::nowLineFollowsMidnight()
{
    ClockFixture f;
    f.clock = QDateTime(shownDate, QTime(23, 59));
    // Makes the line read the clock again, which the test has just moved; this also sets the
    // midnight timer from the new time.
    ClockFixture::fire(f.d->nowLine.tickTimer());
    QCOMPARE(f.d->nowLine.y(), std::optional<int>(23 * 60 + 59));
    // The other timer wakes just past midnight.
    QVERIFY(f.d->nowLine.midnightTimer().isActive());
    // A minute to midnight is 60,000 ms, and one more makes sure that the new day has begun when
    // the timer fires.
    QCOMPARE(f.d->nowLine.midnightTimer().interval(), 60'001);
    // One millisecond past midnight, just when the timer set above would wake.
    f.clock = QDateTime(shownDate.addDays(1), QTime(0, 0, 0, 1));
    ClockFixture::fire(f.d->nowLine.midnightTimer());
    // Yesterday has no now line; the day after it, shown, has it at its top.
    QVERIFY(!f.d->nowLine.y());
    QVERIFY(!f.d->nowLine.tickTimer().isActive());
    QVERIFY(f.d->nowLine.midnightTimer().isActive());
    // From 0:00:00.001 to the same moment of the next day is a full 24 hours, so the timer is set
    // again after each midnight.
    QCOMPARE(f.d->nowLine.midnightTimer().interval(), 24 * 3'600'000);
    f.calendar.setDate(shownDate.addDays(1));
    QCOMPARE(f.d->nowLine.y(), std::optional<int>(0));
    QVERIFY(f.d->nowLine.tickTimer().isActive());
}

void tst_Calendar::nowBadgeCoversTheLabelsInTheGuttersFont_data()
{
    QTest::addColumn<bool>("military");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("hourHeight");
    // Five minutes are five pixels here, so the badge at 10:55 reaches into the label of 11:00. At
    // 10:30 both neighbours are 30 pixels away and untouched.
    QTest::newRow("24-hour, just before an hour") << true << QTime(10, 55) << 60;
    QTest::newRow("12-hour, just before an hour") << false << QTime(10, 55) << 60;
    QTest::newRow("12-hour, just after an hour") << false << QTime(11, 4) << 60;
    QTest::newRow("12-hour, between two hours") << false << QTime(10, 30) << 60;
    // At 10 pixels an hour not each hour has a label, and the badge is higher than an hour, so
    // which labels it touches has to be asked of the painter.
    QTest::newRow("12-hour, hours closer than a line") << false << QTime(12, 58) << 10;
}

// The time at the now line is written in the gutter's font on either clock, and an hour label
// it touches is covered whole, not left in pieces beside it.
void tst_Calendar::nowBadgeCoversTheLabelsInTheGuttersFont()
{
    QFETCH(bool, military);
    QFETCH(QTime, time);
    QFETCH(int, hourHeight);
    ClockFixture f;
    f.clock = QDateTime(shownDate, time);
    f.calendar.setMilitaryTime(military);
    f.calendar.setHourHeight(hourHeight);
    // Lets the line take over the clock set above; the fixture started it at 10:30.
    ClockFixture::fire(f.d->nowLine.tickTimer());
    const std::optional<int> y = f.d->nowLine.y();
    QVERIFY(y);
    // The badge is made of two rectangles: `text`, the place of the time itself, and `fill`, which
    // is at least as large and also covers the labels the text touches.
    const NowLine::Badge badge = f.d->nowLine.badge(*y);
    QCOMPARE(badge.time, f.d->clock.time(time));
    const QFontMetrics gutterFont = f.calendar.fontMetrics();
    // Measured in the calendar's font, which the gutter uses. Another font would show here as a
    // width that does not fit the time, or as a wrong height.
    QVERIFY(badge.text.width() >= gutterFont.horizontalAdvance(badge.time) + 4);
    QCOMPARE(badge.text.height(), gutterFont.height() + 2);
    // The line has to pass through the text's rectangle. It need not be its middle, since near the
    // top or bottom of the view the badge may be moved inside.
    QVERIFY(badge.text.contains(QPoint(badge.text.center().x(), *y)));
    QVERIFY(badge.fill.contains(badge.text));

    const QImage today = f.calendar.viewport()->grab().toImage();
    // The grey value of the badge's red, about 104 of 255. The dark ink of a label is below it and
    // the light text of the badge above it.
    const int badgeGray = qGray(QColor(0xd9, 0x30, 0x25).rgb());
    const DayGeometry geometry = f.d->dayGeometry();
    int covered = 0;
    for (int hour = 0; hour < 24; ++hour) {
        // Labels closer together than a line are left out when the gutter is drawn; one that is
        // not drawn cannot stick out from the badge.
        if (!DayPainter::isHourLabelShown(hour, hourHeight, gutterFont.height()))
            continue;
        // Uses the painter's own function and the width of the prepared label, so the test looks
        // at exactly the place where the label is drawn.
        const QRect label = DayPainter::hourLabelRect(
                geometry, hour, int(f.d->hourLabels[size_t(hour)].size().width()),
                gutterFont.height());
        // A label beside the badge is drawn as usual and its dark ink is right, so it is not
        // examined.
        if (!label.intersects(badge.text))
            continue;
        ++covered;
        QVERIFY(badge.fill.contains(label));
        // None of the label's dark ink shows: only the badge's red and its light text.
        for (int py = label.top(); py <= label.bottom(); ++py) {
            // Eight steps below the red's grey are allowed for rounding. A darker pixel means that
            // a piece of the label shows through.
            for (int px = label.left(); px <= label.right(); ++px)
                QVERIFY2(qGray(today.pixel(px, py)) >= badgeGray - 8,
                         qPrintable(QStringLiteral("%1,%2").arg(px).arg(py)));
        }
    }
    // Guards against a test that looks at nothing: the rows near an hour must have covered a
    // label, and the one at half past must not.
    QCOMPARE(covered > 0, time.minute() != 30);
}

void tst_Calendar::repaintsOnlyWhatChanged()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.calendar));
    // Reads times as four digits: 1130 / 100 is 11 and 1130 % 100 is 30, so 1130 means 11:30.
    const auto add = [&f](int from, int to, const char *subject) {
        return f.calendar.addAppointment(QDateTime(shownDate, QTime(from / 100, from % 100)),
                                         QDateTime(shownDate, QTime(to / 100, to % 100)),
                                         QLatin1StringView(subject));
    };
    const AppointmentId a = add(900, 1000, "A");
    const AppointmentId b = add(1300, 1400, "B");
    // Added last but in the middle of the day. A, B and C have gaps between them and are three
    // separate clusters.
    const AppointmentId c = add(1100, 1200, "C");
    QWidget *viewport = f.calendar.viewport();
    QCoreApplication::processEvents();
    // Paints everything once before the recorder is installed, so that nothing left from the setup
    // gets into the regions measured.
    viewport->repaint();
    PaintRecorder recorder;
    viewport->installEventFilter(&recorder);
    // In viewport coordinates, like the regions of the paint events it is compared with.
    const auto block = [&](AppointmentId id) {
        return f.calendar.appointmentRect(id).translated(-viewport->pos());
    };
    const auto repainted = [&recorder] {
        // Starts from an empty region, so each call answers for the steps since the last one.
        recorder.region = QRegion();
        // Once for what is queued, once for the paint it asks for.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return recorder.region;
    };

    // With the focus, the slot cursor hides while an appointment is selected.
    const CalendarPrivate *p = CalendarPrivate::get(&f.calendar);
    // Whether the calendar has the focus depends on the window system. Without it there is no
    // cursor and the region added below is empty.
    const QRegion cursor = p->keyboard.isShown()
            ? QRegion(p->slotRect(p->keyboard.cursor().index())).intersected(viewport->rect())
            : QRegion();
    f.calendar.setSelectedAppointment(a);
    // Compared for equality and not just for cover: a pixel repainted beside the block fails it as
    // much as one left out.
    QCOMPARE(repainted(), QRegion(block(a)) + cursor);
    f.calendar.setSelectedAppointment(b);
    // The old block loses its selected look and the new one gains it. The cursor stays hidden
    // throughout and adds nothing.
    QCOMPARE(repainted(), QRegion(block(a)) + block(b));
    f.calendar.setSelectedAppointment(0);
    QCOMPARE(repainted(), QRegion(block(b)) + cursor);

    // An addition repaints the cluster it joins, which holds every block it moved, and no other.
    const QRect cBefore = block(c);
    // From 11:30 to 12:30 it overlaps C, so the two share the width from now on and C becomes
    // narrower.
    const AppointmentId d = add(1130, 1230, "D");
    const QRegion region = repainted();
    QVERIFY(block(c) != cBefore); // now in a column of its own
    // The old place of C is wider than the new one. Unless all of it is repainted, part of the old
    // block stays on screen.
    QVERIFY(covers(region, cBefore));
    QVERIFY(covers(region, block(c)));
    QVERIFY(covers(region, block(d)));
    QVERIFY(!region.intersects(block(a)));
    QVERIFY(!region.intersects(block(b)));

    // Additions in a burst are repainted together, after it.
    const AppointmentId e = add(1500, 1600, "E");
    // Nothing is processed between the two additions, so both are waiting when the region is
    // gathered.
    const AppointmentId g = add(1700, 1800, "G");
    const QRegion burst = repainted();
    QVERIFY(covers(burst, block(e)));
    QVERIFY(covers(burst, block(g)));
    for (const AppointmentId other : { a, b, c, d })
        QVERIFY(!burst.intersects(block(other)));

    // What moves every block repaints the whole view.
    f.calendar.setHourHeight(41);
    // The height of an hour moves everything but midnight, so here the whole viewport is the right
    // answer.
    QCOMPARE(repainted(), QRegion(viewport->rect()));
}

// The frame comes from strips kept between paints: they show what the style draws, also after
// what the style draws it from changed.
void tst_Calendar::frameIsTheStyles()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.calendar));
    // Returns an empty text when the frame is right and otherwise says where it is not, so a
    // failing comparison shows the place.
    const auto check = [&f] {
        const QImage shot = f.calendar.grab().toImage();
        QImage expected(shot.size(), QImage::Format_ARGB32_Premultiplied);
        // A grab has the screen's pixel ratio. The picture to compare with needs the same, or the
        // style would draw its frame at another scale.
        expected.setDevicePixelRatio(shot.devicePixelRatio());
        expected.fill(Qt::transparent);
        {
            // The painter lives in a block of its own and ends with it, before the image is read
            // below.
            QPainter painter(&expected);
            (f.calendar.*(&FrameAccess::drawFrame))(&painter);
        }
        const int width = f.calendar.frameWidth();
        int compared = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                // True for the pixels within the frame's width of an edge. What lies inside is the
                // calendar's content and is not compared.
                const bool ring = x < width || y < width || x >= shot.width() - width
                        || y >= shot.height() - width;
                // Only where the style covers the pixel whole: elsewhere it shows what is behind.
                if (!ring || qAlpha(expected.pixel(x, y)) != 255)
                    continue;
                // Counts the pixels really compared, so that a style that draws nothing opaque is
                // reported and does not pass unseen.
                ++compared;
                if (shot.pixel(x, y) != expected.pixel(x, y))
                    return QStringLiteral("at %1, %2").arg(x).arg(y);
            }
        }
        return compared > 0 ? QString() : QStringLiteral("nothing drawn");
    };
    QCOMPARE(check(), QString());
    // Another palette changes the colours the style draws with, so strips kept from before would
    // be wrong now.
    f.calendar.setPalette(QPalette(Qt::darkGreen));
    QCOMPARE(check(), QString());
    // Both directions change by different odd amounts, so strips of the old length or at the old
    // place would show.
    f.calendar.resize(f.calendar.size() - QSize(37, 55));
    QCOMPARE(check(), QString());
}

// Supplies main(), which creates the application object and runs the slots of the class. The moc
// file is included below because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(tst_Calendar)

#include "tst_calendar.moc"
