// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "alldayband.h"
#include "appointmentpopup.h"
#include "calendar_p.h"
#include "columnheader.h"
#include "support/heldmouse.h"
#include <Zentrav/appointmentroles.h>
#include <Zentrav/calendar.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleHints>
#include <QTest>

using namespace Zentrav;
using TestSupport::dragOn;
using TestSupport::moveHeld;

namespace {

// The date of the first column in the tests built on Week, so `monday.addDays(n)` is the date of
// column n while no days are hidden and no resources divide them. It really is a Monday; the week
// rows below count on that.
const QDate monday(2026, 3, 9);

// A calendar of `days` days from Monday at a pixel a minute, scrolled to 8:00, wide enough for
// every column, shown.
struct Week
{
    // Sets up date, scale and size before showing, then scrolls last. Tests that need other
    // settings, such as the layout direction, resources or a model, apply them to the shown
    // calendar.
    explicit Week(int days = 3, int width = 1000)
    {
        // Pins the locale, so that nothing the calendar derives from it changes with the machine
        // the tests run on.
        calendar.setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
        calendar.setDate(monday);
        calendar.setDayCount(days);
        // Sixty pixels an hour is what lets the tests write times as pixel offsets: a drag of 60
        // down is an hour later, one of 30 half an hour.
        calendar.setHourHeight(60);
        calendar.resize(width, 600);
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        // Puts 8:00 at the top of the viewport, so 9:00 is at y = 60 and 9:30 at y = 90. Changing
        // this hour breaks the tests that compute y from a time.
        calendar.scrollToTime(QTime(8, 0));
    }

    // Start and end fall on the same day, `day` counted from Monday, so this cannot make an
    // appointment that passes midnight; the night test calls addAppointment() directly. Without a
    // resource, the appointment is in no column once resources are shown.
    AppointmentId add(int day, QTime start, QTime end, const QString &subject,
                      const QString &resource = QString())
    {
        return calendar.addResourceAppointment(QDateTime(monday.addDays(day), start),
                                               QDateTime(monday.addDays(day), end), subject,
                                               resource);
    }
    QWidget *viewport() const { return calendar.viewport(); }
    // The centre of an appointment's block, in the viewport.
    QPoint centre(AppointmentId id) const
    {
        // appointmentRect() answers in the calendar's coordinates, while events sent to the
        // viewport and the private columnAt() take the viewport's. The rectangle is asked for anew
        // at each call, so after a move this gives the new place.
        return calendar.appointmentRect(id).center() - viewport()->pos();
    }
    // The way to state the public class is not asked for here: the active column, the column grid,
    // the layout model, the drag preview and the popups.
    CalendarPrivate *d() { return CalendarPrivate::get(&calendar); }

    // Held by value, so it is destroyed with the Week and each test starts from a fresh calendar.
    // A model given to it has to be declared before the Week to outlive it.
    Calendar calendar;
};

} // namespace

// Drives a shown calendar of several day or resource columns with simulated mouse and key input,
// and checks the result through its signals, its public queries and its private layout state. Most
// tests build a Week, add appointments, turn their rectangles into viewport points and click, drag
// or type there. Two coordinate systems are in play: the calendar's own, for its public hit tests,
// and the viewport's, for events and the private columnAt(). Column -1 stands for a place or an
// appointment in no column.
class tst_CalendarColumns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gutterIsInNoColumn_data();
    void gutterIsInNoColumn();
    void doubleClickOnTheGutterActivatesNothing();
    void spaceClicksTheSelectionAfterAnotherDaysList();
    void weeks_data();
    void weeks();
    void columnsSitSideBySide_data();
    void columnsSitSideBySide();
    void clickInAColumnSelectsItsAppointment();
    void headerDateIsActivated();
    void onlyColumnsInViewAreLaidOut();
    void dragMovesToAnotherDay();
    void dragToAnotherResourceWritesBack_data();
    void dragToAnotherResourceWritesBack();
    void rangeRunsOnAcrossDays_data();
    void rangeRunsOnAcrossDays();
    void keysReachEveryColumn();
    void oneColumnKeepsItsKeys();
    void fullDayBarSpansItsDays();
    void nightIsInBothDaysAndMarked();
    void resourcesShowTheirOwn();
};

// `working` picks showWorkWeek() over showWeek(). `first` is the expected date(), which is the
// first day of the whole week even if that day is hidden; `columns` and `last` describe what is
// shown.
void tst_CalendarColumns::weeks_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("working");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QDate>("last");

    const QDate wednesday(2026, 3, 11);
    // Monday-first, Sunday-first and Saturday-first weeks; working days Monday-Friday and
    // Sunday-Thursday.
    QTest::newRow("de_DE week") << "de_DE" << false << monday << 7 << monday.addDays(6);
    // Sunday the 8th to Saturday the 14th, seven columns.
    QTest::newRow("en_US week") << "en_US" << false << monday.addDays(-1) << 7 << monday.addDays(5);
    QTest::newRow("de_DE work week") << "de_DE" << true << monday << 5 << monday.addDays(4);
    QTest::newRow("he_IL work week")
            << "he_IL" << true << monday.addDays(-1) << 5 << wednesday.addDays(1);
    // The week begins on Saturday the 7th, which is a day off here and gets no column. The five
    // columns run from Sunday the 8th to Thursday the 12th, so date() and the date of column 0
    // differ in this row.
    QTest::newRow("ar_EG work week")
            << "ar_EG" << true << monday.addDays(-2) << 5 << wednesday.addDays(1);
}

void tst_CalendarColumns::weeks()
{
    QFETCH(QString, locale);
    QFETCH(bool, working);
    QFETCH(QDate, first);
    QFETCH(int, columns);
    QFETCH(QDate, last);

    Calendar calendar;
    calendar.setLocale(QLocale(locale));
    // A Wednesday, so the calendar has to go back to the start of the week by itself; from a date
    // that already began the week the test would prove less.
    calendar.setDate(QDate(2026, 3, 11));
    // Created after setDate(), so it records just what showing the week emits.
    QSignalSpy changed(&calendar, &Calendar::columnsChanged);
    if (working)
        calendar.showWorkWeek();
    else
        calendar.showWeek();
    QCOMPARE(calendar.date(), first);
    // A work week still spans seven days. The days off are hidden, not cut from the span, which is
    // why columnCount() can be 5 while dayCount() is 7.
    QCOMPARE(calendar.dayCount(), 7);
    QCOMPARE(calendar.columnCount(), columns);
    // Of the starting days in the table, Saturday (6) is the one that is hidden, and then column 0
    // is the day after it. The other rows begin on a shown day, and their hidden days come later
    // in the week.
    QCOMPARE(calendar.columnDate(0),
             calendar.date().addDays(calendar.date().dayOfWeek() == 6 ? 1 : 0));
    QCOMPARE(calendar.columnDate(columns - 1), last);
    QVERIFY(!changed.isEmpty());
    // Checks the columns between the first and last too: none may fall on a hidden weekday.
    for (int c = 0; c < columns; ++c)
        QVERIFY(!calendar.hiddenDays().contains(Qt::DayOfWeek(calendar.columnDate(c).dayOfWeek())));
}

void tst_CalendarColumns::columnsSitSideBySide_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

// Places blocks on the first and third day and reads back where they landed, in both layout
// directions. Column numbers follow the dates in either direction; just the x order turns round.
void tst_CalendarColumns::columnsSitSideBySide()
{
    QFETCH(Qt::LayoutDirection, direction);
    Week week(3);
    week.calendar.setLayoutDirection(direction);
    const AppointmentId first = week.add(0, QTime(9, 0), QTime(10, 0), QStringLiteral("A"));
    const AppointmentId third = week.add(2, QTime(9, 0), QTime(10, 0), QStringLiteral("C"));
    QCOMPARE(week.calendar.columnCount(), 3);
    // Each block in its own column, the first day nearest the gutter: leftmost in a
    // left-to-right view, rightmost in a right-to-left one.
    const QPoint a = week.centre(first);
    const QPoint c = week.centre(third);
    QCOMPARE(week.d()->columnAt(a), 0);
    QCOMPARE(week.d()->columnAt(c), 2);
    // Comparing two truth values covers both rows: left to right needs a left of c, right to left
    // needs the reverse.
    QCOMPARE(a.x() < c.x(), direction == Qt::LeftToRight);
    // The public appointmentAt() takes the calendar's coordinates, as appointmentRect() gives
    // them, so nothing is shifted here.
    QCOMPARE(week.calendar.appointmentAt(week.calendar.appointmentRect(third).center()), third);
    // The gutter is no column.
    const int gutterX = direction == Qt::LeftToRight ? 2 : week.viewport()->width() - 3;
    QCOMPARE(week.d()->columnAt(QPoint(gutterX, 100)), -1);
    // The header names the dates above their columns.
    auto *header = week.calendar.findChild<ColumnHeader *>();
    QVERIFY(header->isVisible());
    // From the viewport to the calendar and then to the header, since the two children need not
    // start at the same x.
    const int x = week.viewport()->mapTo(&week.calendar, c).x() - header->x();
    QCOMPARE(header->dateAt(QPoint(x, 2)), monday.addDays(2));
}

// Checks the cursor first in a Week of its own, which is gone before the second one is shown, then
// the click.
void tst_CalendarColumns::clickInAColumnSelectsItsAppointment()
{
    {
        // The cursor says what a press would do, and beside the columns nothing.
        Week week(3);
        const AppointmentId id = week.add(1, QTime(9, 0), QTime(10, 0), QStringLiteral("B"));
        // A move with no button held, built by hand and sent straight to the viewport, so the
        // result does not depend on where the real pointer is.
        QMouseEvent over(QEvent::MouseMove, QPointF(week.centre(id)),
                         week.viewport()->mapToGlobal(QPointF(week.centre(id))), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(week.viewport(), &over);
        QCOMPARE(week.viewport()->cursor().shape(), Qt::SizeAllCursor);
        // The same height as the block but at x = 2, in the gutter, so the column alone makes the
        // difference to the cursor.
        const QPoint gutter(2, week.centre(id).y());
        QMouseEvent beside(QEvent::MouseMove, QPointF(gutter),
                           week.viewport()->mapToGlobal(QPointF(gutter)), Qt::NoButton,
                           Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(week.viewport(), &beside);
        QCOMPARE(week.viewport()->cursor().shape(), Qt::ArrowCursor);
    }
    Week week(3);
    week.add(1, QTime(9, 0), QTime(10, 0), QStringLiteral("B1"));
    // A second block in the same column, so the click has to be resolved by time as well as by
    // column.
    const AppointmentId b2 = week.add(1, QTime(11, 0), QTime(12, 0), QStringLiteral("B2"));
    QSignalSpy clicked(&week.calendar, &Calendar::clicked);
    QTest::mouseClick(week.viewport(), Qt::LeftButton, {}, week.centre(b2));
    // Waits, as the signal need not have been emitted by the time mouseClick() returns.
    QTRY_COMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).value<Appointment>().id(), b2);
    QCOMPARE(week.calendar.selectedAppointment(), b2);
    // The click also makes its column the active one, from which the keys then go on.
    QCOMPARE(week.d()->activeColumn, 1);
}

void tst_CalendarColumns::headerDateIsActivated()
{
    Week week(3);
    auto *header = week.calendar.findChild<ColumnHeader *>();
    QSignalSpy activated(&week.calendar, &Calendar::dateActivated);
    // The appointment is added just to get an x inside the second column. Its centre goes from the
    // viewport to the calendar and then to the header; y is replaced below by one inside the
    // header.
    const QPoint inSecond
            = week.viewport()->mapTo(
                      &week.calendar,
                      week.centre(week.add(1, QTime(9, 0), QTime(10, 0), QStringLiteral("B"))))
            - header->pos();
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(inSecond.x(), 3));
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.at(0).at(0).toDate(), monday.addDays(1));
    // Over the gutter, nothing.
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(2, 3));
    QCOMPARE(activated.size(), 1);
}

// Lays out a month in a view too narrow for it and asks the model which columns have a current
// layout, before and after scrolling.
void tst_CalendarColumns::onlyColumnsInViewAreLaidOut()
{
    Week week(31, 700);
    for (int day = 0; day < 31; ++day)
        week.add(day, QTime(9, 0), QTime(10, 0), QStringLiteral("Day %1").arg(day));
    QScrollBar *bar = week.calendar.horizontalScrollBar();
    // The test means nothing unless some columns are out of view, so this is checked first.
    QVERIFY(bar->maximum() > 0);
    // repaint() paints at once instead of in a later pass of the event loop, so the layout states
    // read next are those after a paint.
    week.viewport()->repaint();
    const DayModel &model = week.d()->model;
    // Reads the model through a reference, so a second call after scrolling sees the new states.
    auto laidOut = [&] {
        QList<int> columns;
        for (int c = 0; c < 31; ++c) {
            if (model.layoutState(c) == DayModel::LayoutState::Current)
                columns.append(c);
        }
        return columns;
    };
    const QList<int> first = laidOut();
    QVERIFY(!first.isEmpty());
    QCOMPARE(first.front(), 0);
    // Some columns have to be left without a layout; how many fit is not fixed here.
    QVERIFY(first.size() < 31);
    // Scrolled to the end, the last column is in view and hit where it is drawn; the gutter
    // stays in place.
    bar->setValue(bar->maximum());
    week.viewport()->repaint();
    QVERIFY(laidOut().contains(30));
    // Twenty pixels in from the right edge, and at 9:30: 60 pixels from 8:00 to 9:00 and 30 more
    // to the middle of the one-hour block.
    const QPoint lastBlock(week.viewport()->width() - 20, 60 + 30);
    QCOMPARE(week.d()->columnAt(lastBlock), 30);
    QCOMPARE(week.d()->columnAt(QPoint(2, 90)), -1);
    // The same point as above, shifted by the viewport's position because the public
    // appointmentAt() counts from the calendar's corner.
    QCOMPARE(week.calendar
                     .appointment(week.calendar.appointmentAt(lastBlock + week.viewport()->pos()))
                     .subject(),
             QStringLiteral("Day 30"));
}

// Drags from Monday to Wednesday and checks the dates, then starts a drag back and cancels it. The
// second half builds on the first: the appointment is on Wednesday from there on.
void tst_CalendarColumns::dragMovesToAnotherDay()
{
    Week week(3);
    const AppointmentId id = week.add(0, QTime(9, 0), QTime(10, 0), QStringLiteral("Move me"));
    QSignalSpy changed(&week.calendar, &Calendar::appointmentChanged);
    const QPoint from = week.centre(id);
    // The width of the first column, used as the step from one column to the next.
    const int columnWidth = week.d()->grid.right(0) - week.d()->grid.left(0);
    // Two columns on and an hour down.
    dragOn(week.viewport(), from, from + QPoint(2 * columnWidth, 60));
    QCOMPARE(changed.size(), 1);
    const Appointment moved = week.calendar.appointment(id);
    QCOMPARE(moved.startDateTime(), QDateTime(monday.addDays(2), QTime(10, 0)));
    QCOMPARE(moved.endDateTime(), QDateTime(monday.addDays(2), QTime(11, 0)));
    // centre() now uses the new rectangle, so this checks that the layout has followed the data.
    QCOMPARE(week.d()->columnAt(week.centre(id)), 2);
    // Escape in the middle of a drag leaves it where it was.
    QTest::mousePress(week.viewport(), Qt::LeftButton, {}, week.centre(id));
    // Goes left in two steps with the button held, one column and then two, so the preview is read
    // while the drag is still under way.
    moveHeld(week.viewport(), week.centre(id) - QPoint(columnWidth, 0));
    moveHeld(week.viewport(), week.centre(id) - QPoint(2 * columnWidth, 0));
    // During the drag the preview carries the new place: two columns left of Wednesday is column
    // 0.
    QVERIFY(!week.d()->previewRect().isEmpty());
    QCOMPARE(week.d()->columnAt(week.d()->previewRect().center()), 0);
    // Escape comes before the release, so the release that follows has no drag left to finish.
    QTest::keyClick(&week.calendar, Qt::Key_Escape);
    QTest::mouseRelease(week.viewport(), Qt::LeftButton, {},
                        week.centre(id) - QPoint(2 * columnWidth, 0));
    // Still the one change from the first drag: neither the cancelled drag nor its release
    // reported another.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(week.calendar.appointment(id).startDateTime().date(), monday.addDays(2));
}

void tst_CalendarColumns::dragToAnotherResourceWritesBack_data()
{
    QTest::addColumn<bool>("editable");
    QTest::newRow("editable rows") << true;
    QTest::newRow("read-only rows snap back") << false;
}

// Runs the same drag on a row that can be edited and on one that cannot, and compares the model's
// data with what the calendar shows, so the two cannot drift apart unnoticed.
void tst_CalendarColumns::dragToAnotherResourceWritesBack()
{
    QFETCH(bool, editable);
    // Declared before the Week, so it is destroyed after the calendar that uses it.
    QStandardItemModel model;
    auto *item = new QStandardItem;
    item->setData(QStringLiteral("Booking"), SubjectRole);
    item->setData(QDateTime(monday, QTime(9, 0)), StartRole);
    item->setData(QDateTime(monday, QTime(10, 0)), EndRole);
    item->setData(QStringLiteral("a"), ResourceRole);
    // The single difference between the two rows of the table.
    item->setEditable(editable);
    model.appendRow(item);

    // One day with two resources gives two columns of the same date, so a step of one column
    // changes the resource and leaves the day alone.
    Week week(1);
    week.calendar.setResources({ { QStringLiteral("a"), QStringLiteral("Room A"), QColor() },
                                 { QStringLiteral("b"), QStringLiteral("Room B"), QColor() } });
    week.calendar.setModel(&model);
    QCOMPARE(week.calendar.columnCount(), 2);
    const AppointmentId id = week.calendar.appointmentId(model.index(0, 0));
    QCOMPARE(week.d()->columnAt(week.centre(id)), 0);
    const int columnWidth = week.d()->grid.right(0) - week.d()->grid.left(0);
    // One column to the right and 30 pixels down: from Room A at 9:00 to Room B at 9:30.
    dragOn(week.viewport(), week.centre(id), week.centre(id) + QPoint(columnWidth, 30));
    // A read-only item keeps both its old resource and its old start; neither part of the drag may
    // get through alone.
    const QString resource = editable ? QStringLiteral("b") : QStringLiteral("a");
    const QTime start = editable ? QTime(9, 30) : QTime(9, 0);
    // The item itself is asked first, for the write to the model, and then the calendar, for its
    // own copy of the appointment's values.
    QCOMPARE(item->data(ResourceRole).toString(), resource);
    QCOMPARE(item->data(StartRole).toDateTime(), QDateTime(monday, start));
    QCOMPARE(week.calendar.appointment(id).resource(), resource);
    QCOMPARE(week.d()->columnAt(week.centre(id)), editable ? 1 : 0);
}

void tst_CalendarColumns::rangeRunsOnAcrossDays_data()
{
    QTest::addColumn<int>("fromColumn");
    QTest::addColumn<QTime>("fromTime");
    QTest::addColumn<int>("toColumn");
    QTest::addColumn<QTime>("toTime");
    QTest::addColumn<bool>("resources");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");

    // The drags begin at 9:05 and end at 10:50, yet 9:00 to 11:00 is expected: the range is
    // widened to whole slots at both ends, whichever end the drag began at.
    const QDateTime monday9(monday, QTime(9, 0));
    const QDateTime wednesday11(monday.addDays(2), QTime(11, 0));
    QTest::newRow("forward over three days")
            << 0 << QTime(9, 5) << 2 << QTime(10, 50) << false << monday9 << wednesday11;
    QTest::newRow("backward gives the same range")
            << 2 << QTime(10, 50) << 0 << QTime(9, 5) << false << monday9 << wednesday11;
    QTest::newRow("in one day") << 1 << QTime(9, 5) << 1 << QTime(10, 50) << false
                                << QDateTime(monday.addDays(1), QTime(9, 0))
                                << QDateTime(monday.addDays(1), QTime(11, 0));
    // Room A Monday, Room B Monday, Room A Tuesday...: into another resource's column, the range
    // stays in the day and resource it began in.
    QTest::newRow("not into another resource") << 0 << QTime(9, 5) << 1 << QTime(10, 50) << true
                                               << monday9 << QDateTime(monday, QTime(11, 0));
}

// Drags over empty time from one column to another and checks the range reported, then asks for
// the same range from the keyboard.
void tst_CalendarColumns::rangeRunsOnAcrossDays()
{
    QFETCH(int, fromColumn);
    QFETCH(QTime, fromTime);
    QFETCH(int, toColumn);
    QFETCH(QTime, toTime);
    QFETCH(bool, resources);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);

    // Three columns, or six with the two resources, where column 1 is Room B on Monday instead of
    // Tuesday.
    Week week(3);
    if (resources)
        week.calendar.setResources({ { QStringLiteral("a"), QStringLiteral("Room A"), QColor() },
                                     { QStringLiteral("b"), QStringLiteral("Room B"), QColor() } });
    QSignalSpy selected(&week.calendar, &Calendar::timeRangeSelected);
    const CalendarPrivate *d = week.d();
    // Turns a column and a time into a viewport point in the middle of that column. The grid's
    // positions begin beside the gutter, so its width is added. This holds while the view is not
    // scrolled sideways. For 9:05 the height is (32,700,000 - 28,800,000) / 60,000 = 65, and for
    // 10:50 it is 170.
    auto at = [&](int column, QTime time) {
        const int x = d->gutterWidth + (d->grid.left(column) + d->grid.right(column)) / 2;
        // A pixel a minute from 8:00.
        return QPoint(x, (time.msecsSinceStartOfDay() - 8 * 3'600'000) / 60'000);
    };
    dragOn(week.viewport(), at(fromColumn, fromTime), at(toColumn, toTime));
    // One signal for the whole drag, not one for each column or slot it passes.
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.at(0).at(0).toDateTime(), start);
    QCOMPARE(selected.at(0).at(1).toDateTime(), end);
    // Enter on the slot cursor gives the same range again.
    week.calendar.setFocus();
    QTest::keyClick(&week.calendar, Qt::Key_Return);
    QCOMPARE(selected.size(), 2);
    QCOMPARE(selected.at(1), selected.at(0));
}

// One run of key presses in which each step starts from the state the last one left: selection,
// then moving, then the slot cursor. The order cannot be changed freely.
void tst_CalendarColumns::keysReachEveryColumn()
{
    Week week(3);
    const AppointmentId a = week.add(0, QTime(9, 0), QTime(10, 0), QStringLiteral("A"));
    const AppointmentId c = week.add(2, QTime(9, 0), QTime(10, 0), QStringLiteral("C"));
    week.calendar.setFocus();
    week.calendar.setSelectedAppointment(a);
    // Right past the first day's last appointment goes on into the next column that has one.
    QTest::keyClick(&week.calendar, Qt::Key_Right);
    // Tuesday is empty and is skipped, so the selection goes from column 0 straight to column 2.
    QCOMPARE(week.calendar.selectedAppointment(), c);
    QTest::keyClick(&week.calendar, Qt::Key_Left);
    QCOMPARE(week.calendar.selectedAppointment(), a);
    // Control moves it a column, keeping its times; at the last column it stays.
    QSignalSpy changed(&week.calendar, &Calendar::appointmentChanged);
    QTest::keyClick(&week.calendar, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(week.calendar.appointment(a).startDateTime(),
             QDateTime(monday.addDays(1), QTime(9, 0)));
    // Pressed twice on purpose: the first takes the appointment from Tuesday to Wednesday, the
    // second finds no further column. So the count below is 2 after three presses, as a move that
    // goes nowhere reports no change.
    QTest::keyClick(&week.calendar, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(&week.calendar, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(week.calendar.appointment(a).startDateTime().date(), monday.addDays(2));
    QCOMPARE(changed.size(), 2);
    // With nothing selected, Control moves the slot cursor's column.
    QTest::keyClick(&week.calendar, Qt::Key_Escape);
    QCOMPARE(week.calendar.selectedAppointment(), 0);
    // The slot cursor starts from column 2, where the moved appointment was selected, and one step
    // left makes it 1.
    QTest::keyClick(&week.calendar, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(week.d()->activeColumn, 1);
    // A new spy, so just the ranges reported from here on are counted.
    QSignalSpy range(&week.calendar, &Calendar::timeRangeSelected);
    QTest::keyClick(&week.calendar, Qt::Key_Return);
    QCOMPARE(range.size(), 1);
    QCOMPARE(range.at(0).at(0).toDateTime().date(), monday.addDays(1));
    // Control with Enter opens the day, as a click on its date in the header does.
    QSignalSpy activated(&week.calendar, &Calendar::dateActivated);
    QTest::keyClick(&week.calendar, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.at(0).at(0).toDate(), monday.addDays(1));
    // Opening the day must not report a time range as well, so the count stays where plain Enter
    // left it.
    QCOMPARE(range.size(), 1);
}

// With one day and no resources there is a single column, and Control must not change what the
// arrow keys do.
void tst_CalendarColumns::oneColumnKeepsItsKeys()
{
    Week week(1);
    const AppointmentId a = week.add(0, QTime(9, 0), QTime(10, 0), QStringLiteral("A"));
    const AppointmentId b = week.add(0, QTime(11, 0), QTime(12, 0), QStringLiteral("B"));
    week.calendar.setFocus();
    week.calendar.setSelectedAppointment(a);
    // Control with Right is Right, as it always was: no column to move to, nothing moves.
    QTest::keyClick(&week.calendar, Qt::Key_Right, Qt::ControlModifier);
    // The selection went on to the next appointment in the day, and the next check makes sure that
    // the first one was not moved instead.
    QCOMPARE(week.calendar.selectedAppointment(), b);
    QCOMPARE(week.calendar.appointment(a).startDateTime(), QDateTime(monday, QTime(9, 0)));
    // A single column needs no header to tell the days apart, so it is hidden.
    QVERIFY(!week.calendar.findChild<ColumnHeader *>()->isVisible());
}

// First checks one bar over several days, then overfills one of them and follows its "more" cell
// to the list. The model is filled further while the calendar shows it, so the later rows also
// test that additions are picked up.
void tst_CalendarColumns::fullDayBarSpansItsDays()
{
    QStandardItemModel model;
    // Makes a full-day row with plain dates for start and end. The end is the day after the last
    // one: Tuesday with 3 days ends on Friday and covers Tuesday, Wednesday and Thursday, columns
    // 1 to 3. The model owns the item once it is appended.
    auto addFullDay = [&model](const QString &subject, QDate first, int days) {
        auto *item = new QStandardItem;
        item->setData(subject, SubjectRole);
        item->setData(first, StartRole);
        item->setData(first.addDays(days), EndRole); // the end not included
        item->setData(true, FullDayRole);
        model.appendRow(item);
    };
    addFullDay(QStringLiteral("Conference"), monday.addDays(1), 3);
    Week week(5);
    week.calendar.setModel(&model);
    auto *band = week.calendar.findChild<AllDayBand *>();
    // Waits, since the band need not be visible as soon as the model is set.
    QTRY_VERIFY(band->isVisible());
    QVERIFY(band->showsBars());
    const AppointmentId conference = week.calendar.appointmentId(model.index(0, 0));
    // rectOf() answers in the band's coordinates; the shift makes them those of the band's
    // viewport, to compare with the grid.
    const QRect bar = band->rectOf(conference).translated(-band->viewport()->pos());
    const CalendarPrivate *d = week.d();
    const int gutter = d->gutterWidth;
    // From the second column's left to the fourth's right, as one bar.
    QVERIFY(qAbs(bar.left() - (gutter + d->grid.left(1))) <= DayGeometry::BlockGap + 1);
    // The bar may stop short of the column's edge by the margin a block keeps there, with one
    // pixel to spare. The left edge is checked the same way with its own gap.
    QVERIFY(qAbs(bar.right() - (gutter + d->grid.right(3))) <= DayGeometry::RightMargin + 1);
    // The bar's centre goes from the band's viewport through the band to the calendar, whose
    // appointmentAt() finds full-day bars too.
    QCOMPARE(week.calendar.appointmentAt(band->mapTo(&week.calendar, band->viewport()->pos())
                                         + bar.center()),
             conference);

    // Three more on Wednesday: past the rows the band shows, Wednesday counts its own.
    for (int i = 0; i < 3; ++i)
        addFullDay(QStringLiteral("Wednesday %1").arg(i), monday.addDays(2), 1);
    QTRY_VERIFY(band->hasMoreRow());
    // Wednesday has four: the bar and three of its own. Two are shown and two hidden. Tuesday and
    // Thursday have just the bar and hide nothing, though it passes through the same rows.
    QCOMPARE(band->hiddenCount(2), 2);
    QCOMPARE(band->hiddenCount(1), 0);
    QCOMPARE(band->hiddenCount(3), 0);
    QVERIFY(band->moreCellRect(1).isEmpty());
    const QRect more = band->moreCellRect(2);
    QVERIFY(!more.isEmpty());
    QCOMPARE(band->moreText(2), QStringLiteral("+2 more"));
    // Its click lists what it hides.
    const QPoint inViewport = more.center() - band->viewport()->pos();
    QTest::mouseClick(band->viewport(), Qt::LeftButton, {}, inViewport);
    AppointmentPopup *popup = nullptr;
    // The popup is looked up inside the condition, so each try searches again, and the pointer is
    // tested before it is used.
    QTRY_VERIFY((popup = week.calendar.findChild<AppointmentPopup *>()) && popup->isVisible());
    QCOMPARE(week.d()->activeColumn, 2);
    QCOMPARE(popup->count(), 2);
    QStringList listed;
    for (qsizetype row = 0; row < popup->count(); ++row)
        listed.append(week.calendar.appointment(popup->idAt(row)).subject());
    // Sorted, so the test fixes which appointments are listed and not their order.
    listed.sort();
    QCOMPARE(listed, QStringList({ QStringLiteral("Wednesday 1"), QStringLiteral("Wednesday 2") }));
    // Closes the list while the calendar is still there.
    week.d()->popups.close();
}

// Checks that an appointment past midnight is shown in both of its days, and that the part cut off
// by midnight is marked in the painted picture. One that ends exactly at midnight is neither
// continued nor marked.
void tst_CalendarColumns::nightIsInBothDaysAndMarked()
{
    Week week(3);
    week.calendar.scrollToTime(QTime(0, 0));
    // At 20 pixels an hour the day is 480 high and fits the 600 of the calendar, so blocks at
    // either end of the day are painted in full.
    week.calendar.setHourHeight(20); // the whole day in view
    // From Monday night into Tuesday, and one of the same length that ends at midnight.
    const AppointmentId night = week.calendar.addAppointment(
            QDateTime(monday, QTime(20, 0)), QDateTime(monday.addDays(1), QTime(4, 0)),
            QStringLiteral("Night"));
    const AppointmentId evening = week.calendar.addAppointment(
            QDateTime(monday.addDays(2), QTime(16, 0)), QDateTime(monday.addDays(3), QTime(0, 0)),
            QStringLiteral("Evening"));
    const DayModel &model = week.d()->model;
    QVERIFY(model.isShownIn(night, 0));
    QVERIFY(model.isShownIn(night, 1));
    // The end at midnight is not part of the appointment, so Wednesday is its last day.
    QVERIFY(model.isShownIn(evening, 2) && !model.isShownIn(evening, 1));
    // Taken once, after both appointments are added; `marked` below reads its pixels.
    const QImage image = week.viewport()->grab().toImage();
    // The trailing bottom corner of each block: the night's is marked, the evening's is not.
    auto marked = [&](AppointmentId id, qsizetype column) {
        // An appointment has an index of its own in each column it is shown in, so the block is
        // looked up by index and column together, with the view asked inside atColumn() to answer
        // for that column.
        const QRect block = week.d()->atColumn(
                column, [&] { return week.d()->view().blockRect(model.dayIndexOf(id, column)); });
        // 12 by 6 pixels, kept a little in from the right and bottom edges so that the block's
        // border is not counted.
        const QRect corner(block.right() - 14, block.bottom() - 8, 12, 6);
        const QColor fill = image.pixelColor(block.center() + QPoint(0, 10));
        // Counts the corner's pixels that differ from the fill; each comparison adds 0 or 1.
        int differing = 0;
        for (int y = corner.top(); y <= corner.bottom(); ++y) {
            for (int x = corner.left(); x <= corner.right(); ++x)
                differing += image.pixelColor(QPoint(x, y) * image.devicePixelRatio()) != fill;
        }
        // A few stray pixels do not count as a mark: more than 4 of the 72 have to differ.
        return differing > 4;
    };
    QVERIFY(marked(night, 0));
    QVERIFY(!marked(evening, 2));
}

// Follows two appointments, one with a resource and one without, through changes of date, day
// count and resources, asking the model each time which column they are in.
void tst_CalendarColumns::resourcesShowTheirOwn()
{
    Week week(2);
    week.calendar.setResources({ { QStringLiteral("a"), QStringLiteral("Room A"), QColor() },
                                 { QStringLiteral("b"), QStringLiteral("Room B"), QColor() } });
    // With resources above days the columns are Room A Monday, Room A Tuesday, Room B Monday, Room
    // B Tuesday. So column 1 is Tuesday for Room A, and Tuesday for Room B is column 3.
    week.calendar.setResourceGrouping(Calendar::ResourceGrouping::ResourcesAboveDays);
    QCOMPARE(week.calendar.columnCount(), 4);
    QCOMPARE(week.calendar.columnResource(1), QStringLiteral("a"));
    QCOMPARE(week.calendar.columnDate(1), monday.addDays(1));
    QCOMPARE(week.calendar.columnResource(2), QStringLiteral("b"));
    const AppointmentId b1
            = week.add(1, QTime(9, 0), QTime(10, 0), QStringLiteral("B"), QStringLiteral("b"));
    const AppointmentId none = week.add(1, QTime(9, 0), QTime(10, 0), QStringLiteral("none"));
    QCOMPARE(week.d()->columnAt(week.centre(b1)), 3);
    QCOMPARE(week.d()->model.columnOf(b1), 3);
    // One without a resource is in no column while resources are shown, and back in its day's
    // when they go. A selection that leaves the columns is dropped.
    QCOMPARE(week.d()->model.columnOf(none), -1);
    // Selected before the spy is made, so the one signal counted below is for the selection being
    // dropped.
    week.calendar.setSelectedAppointment(b1);
    QSignalSpy selection(&week.calendar, &Calendar::selectionChanged);
    // A week on, neither column date matches the appointment, so it leaves the columns and the
    // selection goes with it.
    week.calendar.setDate(monday.addDays(7));
    QCOMPARE(selection.size(), 1);
    QCOMPARE(week.calendar.selectedAppointment(), 0);
    week.calendar.setDate(monday);
    // One day of one resource keeps its resource.
    week.calendar.setResources({ { QStringLiteral("b"), QStringLiteral("Room B"), QColor() } });
    week.calendar.setDayCount(1);
    week.calendar.setDate(monday.addDays(1));
    // There is one column again, but it still belongs to Room B: the appointment of that room is
    // in it and the one without a resource is not.
    QCOMPARE(week.calendar.columnCount(), 1);
    QCOMPARE(week.d()->model.columnOf(b1), 0);
    QCOMPARE(week.d()->model.columnOf(none), -1);
    // Back to two days and two rooms, so that the resources are really taken away from a view that
    // had them.
    week.calendar.setDayCount(2);
    week.calendar.setDate(monday);
    week.calendar.setResources({ { QStringLiteral("a"), QStringLiteral("Room A"), QColor() },
                                 { QStringLiteral("b"), QStringLiteral("Room B"), QColor() } });
    week.calendar.setResources({});
    QCOMPARE(week.calendar.columnCount(), 2);
    // Without resources the columns are plain days, and both appointments are in Tuesday's,
    // whether or not they name a resource.
    QCOMPARE(week.d()->model.columnOf(none), 1);
    QCOMPARE(week.d()->model.columnOf(b1), 1);
}

// Columns scrolled sideways pass under the fixed hour gutter: a double click there is on no
// appointment, as a single click is, even where a block lies under the gutter.
void tst_CalendarColumns::doubleClickOnTheGutterActivatesNothing()
{
    // Seven days in 500 pixels do not fit, which gives the sideways scrolling the test needs.
    Week week(7, 500);
    Calendar &calendar = week.calendar;
    const AppointmentId id = week.add(0, QTime(9, 0), QTime(12, 0), QStringLiteral("Review"));
    QScrollBar *bar = calendar.horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    const QRect block = calendar.appointmentRect(id);
    const int y = block.center().y();
    // Where the columns begin beside the gutter.
    int columnsLeft = 0;
    // Finds the gutter's edge through the public hit test, without asking for its width: the first
    // x that is in a column. The width bounds the search in case there is none.
    while (columnsLeft < calendar.width() && calendar.columnAt(QPoint(columnsLeft, y)) < 0)
        ++columnsLeft;
    QVERIFY(block.left() >= columnsLeft);
    // Far enough that the block's left half is under the gutter, and the rest still in view.
    bar->setValue(block.width() / 2 + block.left() - columnsLeft);
    // For example, with the edge at 60 and a block 100 wide from 62, the bar is set to 50 + 62 -
    // 60 = 52. The block then starts at 10, and this point at 58 is on the gutter with the block
    // beneath it.
    const QPoint onGutter(columnsLeft - 2, y);
    QCOMPARE(calendar.columnAt(onGutter), -1);
    QCOMPARE(calendar.appointmentAt(onGutter), AppointmentId(0));
    // The part of the block beside the gutter can still be hit, so the missing hit above is due to
    // the gutter and not to a block scrolled away.
    QVERIFY(calendar.appointmentAt(QPoint(columnsLeft + 2, y)) == id);

    QSignalSpy clicks(&calendar, &Calendar::clicked);
    QSignalSpy activations(&calendar, &Calendar::activated);
    QWidget *viewport = calendar.viewport();
    const QPoint at = viewport->mapFrom(&calendar, onGutter);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    // Waits longer than the double-click interval, so that a signal held back until then would
    // have come before the counts are compared with zero.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(activations.count(), 0);
}

// The list behind another day's "+N more" in the full-day band, opened and closed again, leaves
// the appointment selected before it the one that Space clicks.
void tst_CalendarColumns::spaceClicksTheSelectionAfterAnotherDaysList()
{
    Week week(3);
    Calendar &calendar = week.calendar;
    const AppointmentId id = week.add(0, QTime(9, 0), QTime(10, 0), QStringLiteral("Review"));
    // Six on one day are more than the band shows, so Wednesday gets its "more" row.
    for (int i = 0; i < 6; ++i)
        calendar.addFullDayAppointment(monday.addDays(2), QStringLiteral("Away %1").arg(i));
    // Found by its object name and as a plain scroll area, which is enough to click into it.
    auto *band = calendar.findChild<QAbstractScrollArea *>(QStringLiteral("fullDayBand"));
    QVERIFY(band);
    QTRY_VERIFY(band->isVisible());
    calendar.setSelectedAppointment(id);
    QCOMPARE(calendar.selectedAppointment(), id);

    // The third day's "+N more" is the band's last row in that day's column.
    const int y = calendar.appointmentRect(id).center().y();
    // Searches from the right edge for the last x in the third column, at a height where the
    // calendar has columns.
    int x = calendar.width() - 1;
    while (x > 0 && calendar.columnAt(QPoint(x, y)) != 2)
        --x;
    QWidget *cells = band->viewport();
    // Twenty pixels inside the column's right edge, and 4 above the bottom of the band, which is
    // in its last row.
    const QPoint more(cells->mapFrom(&calendar, QPoint(x - 20, 0)).x(), cells->height() - 4);
    QTest::mouseClick(cells, Qt::LeftButton, {}, more);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("appointmentPopup"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    // The popup has to be gone before the focus and the key go to the calendar.
    QTRY_VERIFY(!QApplication::activePopupWidget());

    QSignalSpy clicks(&calendar, &Calendar::clicked);
    calendar.setFocus();
    QTest::keyClick(&calendar, Qt::Key_Space);
    const AppointmentId selected = calendar.selectedAppointment();
    // Passes if the selection was kept or if it was cleared; an appointment from the list must not
    // have taken its place.
    QVERIFY(selected == 0 || selected == id);
    // Space clicks what is selected: one signal with a selection, none without.
    QCOMPARE(clicks.count(), selected != 0 ? 1 : 0);
}

// Four rows: one and three days, each in both directions.
void tst_CalendarColumns::gutterIsInNoColumn_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    for (int days : { 1, 3 }) {
        QTest::addRow("%d, left to right", days) << days << Qt::LeftToRight;
        QTest::addRow("%d, right to left", days) << days << Qt::RightToLeft;
    }
}

// The hour gutter is beside the columns, with one column as with several.
void tst_CalendarColumns::gutterIsInNoColumn()
{
    QFETCH(int, days);
    QFETCH(Qt::LayoutDirection, direction);
    Week week(days);
    week.calendar.setLayoutDirection(direction);
    Calendar &calendar = week.calendar;
    // The viewport's geometry is in the calendar's coordinates, which is what the public
    // columnAt() takes, so the points need no mapping.
    const QRect view = calendar.viewport()->geometry();
    const int y = view.center().y();
    const int gutterX = direction == Qt::LeftToRight ? view.left() + 2 : view.right() - 2;
    QCOMPARE(calendar.columnAt(QPoint(gutterX, y)), -1);
    // The edge away from the gutter, which lies in the last column: 2 with three days, 0 with one.
    const int firstX = direction == Qt::LeftToRight ? view.right() - 2 : view.left() + 2;
    QCOMPARE(calendar.columnAt(QPoint(firstX, y)), days - 1);
}

// Supplies main() with an application object, which the widgets need. The moc output is included
// below because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(tst_CalendarColumns)

#include "tst_calendarcolumns.moc"
