// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "calendar_p.h"
#include "support/heldmouse.h"
#include "support/hourminute.h"
#include <Zentrav/calendar.h>

#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

using namespace Zentrav;
using TestSupport::hourMinute;
using TestSupport::hourMinuteText;

namespace {

const QDate shownDate(2026, 3, 9);

QTime hm(const char *text)
{
    return QTime::fromMSecsSinceStartOfDay(int(hourMinute(QString::fromLatin1(text))));
}

QDateTime on(const char *text)
{
    return QDateTime(shownDate, hm(text));
}

// A view of ten hours at a pixel a minute, scrolled to midnight.
struct Fixture
{
    Calendar calendar;
    CalendarPrivate *d = CalendarPrivate::get(&calendar);

    Fixture()
    {
        calendar.setDate(shownDate);
        calendar.setHourHeight(60);
        calendar.resize(600, 10 * 60 + 2 * calendar.frameWidth());
        calendar.show();
        calendar.scrollToTime(QTime(0, 0));
    }
    QWidget *viewport() const { return calendar.viewport(); }
    // The slot cursor is drawn, and the keys go to the calendar, in an active window only.
    bool focus()
    {
        QApplication::setActiveWindow(&calendar);
        if (!QTest::qWaitForWindowActive(&calendar))
            return false;
        calendar.setFocus();
        return calendar.hasFocus();
    }
    QRect block(AppointmentId id) const
    {
        return calendar.appointmentRect(id).translated(-viewport()->pos());
    }
    QRect band(qsizetype index = 0) const { return d->view().bandRect(index); }
    // The time drawn at a row of the viewport.
    qint32 timeAt(int y) const { return d->dayGeometry().scale().timeAt(y); }
    // The row a time is drawn at.
    double yOf(qint32 msecs) const { return d->dayGeometry().scale().y(msecs); }
};

void sendWheel(QWidget *viewport, QPoint pos, int delta, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent wheel(QPointF(pos), viewport->mapToGlobal(QPointF(pos)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

QImage grabbed(Calendar &calendar)
{
    return calendar.viewport()->grab().toImage();
}

} // namespace

class tst_CalendarAxis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void hoursShown_data();
    void hoursShown();
    void blocksAreCutToTheHoursShown();
    void collapsedRangeLayout();
    void clickOnABandOpensIt();
    void clickJustBelowABandLandsAtItsEnd();
    void enterOnABandOpensIt();
    void refusedCollapses();
    void snapStepAndSlotLength_data();
    void snapStepAndSlotLength();
    void refusedSlotValues_data();
    void refusedSlotValues();
    void nowLineOnTheAxis_data();
    void nowLineOnTheAxis();
    void wheelZoomsAboutThePointer_data();
    void wheelZoomsAboutThePointer();
    void wheelWithoutControlScrolls();
    void zoomKeysKeepTheSlotCursor();
    void theDefaultsComeBack();
};

void tst_CalendarAxis::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_CalendarAxis::hoursShown_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("working hours") << 8 << 18 << true;
    QTest::newRow("one hour") << 23 << 24 << true;
    QTest::newRow("the whole day, as it was") << 0 << 24 << true;
    QTest::newRow("empty") << 9 << 9 << false;
    QTest::newRow("backwards") << 18 << 8 << false;
    QTest::newRow("before the day") << -1 << 8 << false;
    QTest::newRow("past the day") << 8 << 25 << false;
}

void tst_CalendarAxis::hoursShown()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(bool, accepted);

    Fixture f;
    f.calendar.setHoursShown(6, 22); // away from the default, so that every row changes it
    QSignalSpy changed(&f.calendar, &Calendar::hoursShownChanged);
    QCOMPARE(f.calendar.setHoursShown(start, end), accepted);
    const int shownStart = accepted ? start : 6;
    const int shownEnd = accepted ? end : 22;
    QCOMPARE(f.calendar.hoursShownStart(), shownStart);
    QCOMPARE(f.calendar.hoursShownEnd(), shownEnd);
    QCOMPARE(changed.count(), accepted ? 1 : 0);
    if (accepted)
        QCOMPARE(changed.at(0), QVariantList({ start, end }));
    // The scroll range is the hours shown, and the view starts at the first of them.
    const int height = f.viewport()->height();
    QCOMPARE(f.calendar.verticalScrollBar()->maximum(),
             std::max(0, (shownEnd - shownStart) * 60 - height));
    QCOMPARE(f.timeAt(0), shownStart * TimeScale::MSecsPerHour);
    // So is the slot cursor's reach.
    f.d->keyboard.ensure();
    QCOMPARE(f.d->keyboard.cursor().slot(), shownStart * TimeScale::MSecsPerHour);
    f.d->keyboard.move(-1, false);
    QCOMPARE(f.d->keyboard.cursor().slot(), shownStart * TimeScale::MSecsPerHour);
}

void tst_CalendarAxis::blocksAreCutToTheHoursShown()
{
    Fixture f;
    const AppointmentId early = f.calendar.addAppointment(on("7:00"), on("9:00"), u"Early"_qs);
    const AppointmentId before = f.calendar.addAppointment(on("5:00"), on("6:00"), u"Before"_qs);
    const AppointmentId late = f.calendar.addAppointment(on("17:00"), on("19:00"), u"Late"_qs);
    QVERIFY(f.calendar.setHoursShown(8, 18));
    // Cut at the axis's top: it starts at the first row and shows its hour inside the axis.
    QCOMPARE(f.block(early).top(), 0);
    QCOMPARE(f.block(early).bottom(), 60 - 2);
    // Wholly outside: not drawn, and nothing is hit where it would be.
    QVERIFY(f.block(before).isEmpty());
    QCOMPARE(f.calendar.appointmentAt(f.viewport()->pos() + QPoint(300, 0)), early);
    f.calendar.scrollToTime(QTime(17, 0));
    const int axisBottom = 10 * 60 - f.calendar.verticalScrollBar()->value();
    QCOMPARE(f.block(late).bottom(), std::min(axisBottom - 2, f.viewport()->height() - 1));
    // The now line and labels are not asked for outside; the view stops at the axis's end.
    QCOMPARE(f.timeAt(f.viewport()->height() + 100), 18 * TimeScale::MSecsPerHour - 1);
}

void tst_CalendarAxis::collapsedRangeLayout()
{
    Fixture f;
    const AppointmentId inside = f.calendar.addAppointment(on("2:00"), on("3:00"), u"Inside"_qs);
    const AppointmentId across = f.calendar.addAppointment(on("6:30"), on("8:00"), u"Across"_qs);
    const AppointmentId after = f.calendar.addAppointment(on("9:00"), on("10:00"), u"After"_qs);
    QSignalSpy changed(&f.calendar, &Calendar::collapsedRangesChanged);
    QVERIFY(f.calendar.collapseRange(hm("0:00"), hm("7:00")));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.calendar.collapsedRanges(),
             (QList<std::pair<QTime, QTime>> { { hm("0:00"), hm("7:00") } }));
    const QRect band = f.band();
    QCOMPARE(band.height(), CollapsedBands::bandHeight(f.d->lineHeight()));
    // Inside: counted, not drawn. Across its end: from the band's bottom. After: an hour later
    // than the band's end, at the hour height.
    QVERIFY(f.block(inside).isEmpty());
    QCOMPARE(f.d->view().countIn(0, 7 * TimeScale::MSecsPerHour), qsizetype(2));
    QCOMPARE(f.block(across).top(), band.bottom() + 1);
    QCOMPARE(f.block(after).top(), band.bottom() + 1 + 2 * 60);
    // The band is over what lies under it: no appointment is hit there.
    QCOMPARE(f.calendar.appointmentAt(f.viewport()->pos() + band.center()), AppointmentId(0));
    // The scroll range lost the seven hours and gained the band.
    QCOMPARE(f.calendar.verticalScrollBar()->maximum(),
             17 * 60 + band.height() - f.viewport()->height());
}

void tst_CalendarAxis::clickOnABandOpensIt()
{
    Fixture f;
    const AppointmentId inside = f.calendar.addAppointment(on("12:15"), on("12:45"), u"Inside"_qs);
    // Drawn through the band, under it: the band takes the click.
    const AppointmentId through
            = f.calendar.addAppointment(on("11:00"), on("14:00"), u"Through"_qs);
    f.calendar.scrollToTime(QTime(8, 0));
    QVERIFY(f.calendar.collapseRange(hm("12:00"), hm("13:00")));
    const QPoint onBoth(f.block(through).center().x(), f.band().center().y());
    QVERIFY(f.block(through).contains(onBoth));
    QCOMPARE(f.calendar.appointmentAt(f.viewport()->pos() + onBoth), AppointmentId(0));
    QSignalSpy expanded(&f.calendar, &Calendar::rangeExpanded);
    QSignalSpy changed(&f.calendar, &Calendar::collapsedRangesChanged);
    const QRect band = f.band();
    QVERIFY(!band.isEmpty());
    QVERIFY(f.block(inside).isEmpty());
    // A press alone opens nothing, and one that leaves the band before the release neither.
    QTest::mousePress(f.viewport(), Qt::LeftButton, {}, band.center());
    QCOMPARE(expanded.count(), 0);
    QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, band.bottomLeft() + QPoint(100, 30));
    QCOMPARE(expanded.count(), 0);
    QTest::mouseClick(f.viewport(), Qt::LeftButton, {}, onBoth);
    QCOMPARE(expanded.count(), 1);
    QCOMPARE(expanded.at(0), QVariantList({ hm("12:00"), hm("13:00") }));
    QCOMPARE(changed.count(), 1);
    QVERIFY(f.calendar.collapsedRanges().isEmpty());
    QCOMPARE(f.calendar.selectedAppointment(), AppointmentId(0));
    // Open, the range is hours again: the block inside is drawn at its time.
    QVERIFY(f.band().isEmpty());
    QCOMPARE(f.block(inside).top(), qRound(f.yOf(12 * TimeScale::MSecsPerHour + 15 * 60'000)));
}

void tst_CalendarAxis::clickJustBelowABandLandsAtItsEnd()
{
    Fixture f;
    f.calendar.scrollToTime(QTime(8, 0));
    QVERIFY(f.calendar.collapseRange(hm("12:00"), hm("13:00")));
    const QRect band = f.band();
    QSignalSpy ranges(&f.calendar, &Calendar::timeRangeSelected);
    // The first row below the band is the band's end; half an hour lower, half past.
    const QPoint below(300, band.bottom() + 1);
    QCOMPARE(f.timeAt(below.y()), 13 * TimeScale::MSecsPerHour);
    TestSupport::dragOn(f.viewport(), below, below + QPoint(0, 30));
    QCOMPARE(ranges.count(), 1);
    QCOMPARE(ranges.at(0), QVariantList({ on("13:00"), on("13:30") }));
    // A click there puts the slot cursor on the band's end.
    QTest::mouseClick(f.viewport(), Qt::LeftButton, {}, below);
    QCOMPARE(f.d->keyboard.cursor().slot(), 13 * TimeScale::MSecsPerHour);
}

void tst_CalendarAxis::enterOnABandOpensIt()
{
    Fixture f;
    f.calendar.scrollToTime(QTime(8, 0));
    QVERIFY(f.calendar.collapseRange(hm("12:00"), hm("13:00")));
    QVERIFY(f.focus());
    QSignalSpy expanded(&f.calendar, &Calendar::rangeExpanded);
    QSignalSpy ranges(&f.calendar, &Calendar::timeRangeSelected);
    QTest::mouseClick(f.viewport(), Qt::LeftButton, {},
                      QPoint(300, qRound(f.yOf(11 * TimeScale::MSecsPerHour + 50 * 60'000))));
    QCOMPARE(hourMinuteText(f.d->keyboard.cursor().slot()), u"11:45"_qs);
    // Down reaches the band in one step; there the cursor is drawn as the band.
    QTest::keyClick(&f.calendar, Qt::Key_Down);
    QCOMPARE(f.d->slotRect(f.d->keyboard.index()), f.band().adjusted(0, -1, 0, 1));
    QTest::keyClick(&f.calendar, Qt::Key_Return);
    QCOMPARE(expanded.count(), 1);
    QCOMPARE(expanded.at(0), QVariantList({ hm("12:00"), hm("13:00") }));
    QCOMPARE(ranges.count(), 0);
    // Open, Enter selects the slot as before.
    QTest::keyClick(&f.calendar, Qt::Key_Return);
    QCOMPARE(ranges.count(), 1);
    QCOMPARE(ranges.at(0), QVariantList({ on("12:00"), on("12:15") }));
}

void tst_CalendarAxis::refusedCollapses()
{
    Fixture f;
    QSignalSpy changed(&f.calendar, &Calendar::collapsedRangesChanged);
    QVERIFY(!f.calendar.collapseRange(QTime(), hm("7:00")));
    QVERIFY(!f.calendar.collapseRange(hm("9:00"), hm("9:00")));
    QVERIFY(!f.calendar.collapseRange(hm("9:00"), hm("8:00")));
    QVERIFY(!f.calendar.expandRange(hm("9:00")));
    QCOMPARE(changed.count(), 0);
    // Midnight as the end is the end of the day; one inside it is refused, a touching one merges.
    QVERIFY(f.calendar.collapseRange(hm("20:00"), hm("0:00")));
    QVERIFY(!f.calendar.collapseRange(hm("21:00"), hm("22:00")));
    QVERIFY(f.calendar.collapseRange(hm("19:00"), hm("20:00")));
    QCOMPARE(f.calendar.collapsedRanges(),
             (QList<std::pair<QTime, QTime>> { { hm("19:00"), hm("0:00") } }));
    QCOMPARE(changed.count(), 2);
    f.calendar.expandAllRanges();
    QVERIFY(f.calendar.collapsedRanges().isEmpty());
    QCOMPARE(changed.count(), 3);
}

void tst_CalendarAxis::snapStepAndSlotLength_data()
{
    QTest::addColumn<int>("snap");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("pixels"); // minutes, at a pixel a minute
    QTest::addColumn<QString>("start");

    QTest::newRow("snap 5, slot 30: five minutes") << 5 << 30 << 7 << "9:05";
    QTest::newRow("snap 5, slot 30: ten minutes") << 5 << 30 << 12 << "9:10";
    QTest::newRow("snap 15 (default), slot 5: the quarter") << 15 << 5 << 12 << "9:15";
    QTest::newRow("snap 60, slot 10: the hour") << 60 << 10 << 29 << "9:00";
    QTest::newRow("snap 60, slot 10: the next hour") << 60 << 10 << 31 << "10:00";
}

void tst_CalendarAxis::snapStepAndSlotLength()
{
    QFETCH(int, snap);
    QFETCH(int, slot);
    QFETCH(int, pixels);
    QFETCH(QString, start);

    Fixture f;
    f.calendar.scrollToTime(QTime(8, 0));
    const AppointmentId id = f.calendar.addAppointment(on("9:00"), on("10:00"), u"Review"_qs);
    QSignalSpy snapChanged(&f.calendar, &Calendar::snapStepChanged);
    QVERIFY(f.calendar.setSnapStep(snap));
    QVERIFY(f.calendar.setSlotLength(slot));
    QCOMPARE(f.calendar.snapStep(), snap);
    QCOMPARE(f.calendar.slotLength(), slot);
    QCOMPARE(snapChanged.count(), snap == Calendar::DefaultSnapStep ? 0 : 1);
    // The slot cursor's slots follow the snap step, not the lines.
    QCOMPARE(f.d->slotCount(), 24 * 60 / snap);
    // Sideways too, so that short moves get past the drag distance.
    const QPoint from = f.block(id).center();
    TestSupport::dragOn(f.viewport(), from, from + QPoint(40, pixels));
    const Appointment moved = f.calendar.appointment(id);
    QCOMPARE(hourMinuteText(moved.startDateTime().time().msecsSinceStartOfDay()), start);
    QCOMPARE(moved.startDateTime().secsTo(moved.endDateTime()), 3600); // its length is kept
    // The keys step by it too.
    f.calendar.setSelectedAppointment(0);
    QVERIFY(f.focus());
    f.d->keyboard.set(9 * 60 / snap);
    QTest::keyClick(&f.calendar, Qt::Key_Down);
    QCOMPARE(f.d->keyboard.cursor().slot(), (9 * 60 + snap) * 60'000);
}

void tst_CalendarAxis::refusedSlotValues_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("accepted");

    for (const int minutes : { 5, 10, 15, 20, 30, 60 })
        QTest::addRow("%d", minutes) << minutes << true;
    for (const int minutes : { 0, -15, 1, 7, 25, 45, 90, 120 })
        QTest::addRow("%d", minutes) << minutes << false;
}

void tst_CalendarAxis::refusedSlotValues()
{
    QFETCH(int, minutes);
    QFETCH(bool, accepted);

    Fixture f;
    QSignalSpy slotChanged(&f.calendar, &Calendar::slotLengthChanged);
    QSignalSpy snapChanged(&f.calendar, &Calendar::snapStepChanged);
    QCOMPARE(f.calendar.setSlotLength(minutes), accepted);
    QCOMPARE(f.calendar.setSnapStep(minutes), accepted);
    QCOMPARE(f.calendar.slotLength(), accepted ? minutes : Calendar::DefaultSlotLength);
    QCOMPARE(f.calendar.snapStep(), accepted ? minutes : Calendar::DefaultSnapStep);
    QCOMPARE(slotChanged.count(), accepted && minutes != Calendar::DefaultSlotLength ? 1 : 0);
    QCOMPARE(snapChanged.count(), accepted && minutes != Calendar::DefaultSnapStep ? 1 : 0);
}

void tst_CalendarAxis::nowLineOnTheAxis_data()
{
    QTest::addColumn<QString>("now");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("y"); // at a pixel a minute from 8:00, with the band's height below it

    // Hours 8:00 to 18:00, the lunch hour a band.
    QTest::newRow("the first minute shown") << "8:00" << true << 0;
    QTest::newRow("before the band") << "11:30" << true << 210;
    QTest::newRow("after the band, its hour left out") << "13:30" << true << 240 + 30;
    QTest::newRow("before the hours shown: none") << "7:59" << false << 0;
    QTest::newRow("at the end of the hours shown: none") << "18:00" << false << 0;
}

void tst_CalendarAxis::nowLineOnTheAxis()
{
    QFETCH(QString, now);
    QFETCH(bool, shown);
    QFETCH(int, y);

    Fixture f;
    const qint32 time = qint32(hourMinute(now));
    f.d->nowLine.setClock(
            [time] { return QDateTime(shownDate, QTime::fromMSecsSinceStartOfDay(time)); });
    QVERIFY(f.calendar.setHoursShown(8, 18));
    QVERIFY(f.calendar.collapseRange(hm("12:00"), hm("13:00")));
    f.d->nowLine.update();
    if (!shown) {
        QCOMPARE(f.d->nowLine.y(), std::nullopt);
        return;
    }
    if (time >= 13 * TimeScale::MSecsPerHour)
        y += f.band().height();
    QCOMPARE(f.d->nowLine.y(), std::optional<int>(y));
    // Where the hours are drawn: the same mapping as the lines and the blocks.
    QCOMPARE(y, qRound(f.yOf(time)));
}

void tst_CalendarAxis::wheelZoomsAboutThePointer_data()
{
    QTest::addColumn<bool>("collapsed");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("delta");

    QTest::newRow("in, near the top") << false << 40 << 120;
    QTest::newRow("in, mid-view") << false << 300 << 120;
    QTest::newRow("out, twice") << false << 300 << -240;
    QTest::newRow("a fine wheel adds up to a notch") << false << 250 << 40;
    QTest::newRow("in, below a collapsed range") << true << 400 << 120;
    QTest::newRow("out, below a collapsed range") << true << 500 << -120;
}

void tst_CalendarAxis::wheelZoomsAboutThePointer()
{
    QFETCH(bool, collapsed);
    QFETCH(int, y);
    QFETCH(int, delta);

    Fixture f;
    f.calendar.setHourHeight(80);
    f.calendar.scrollToTime(QTime(8, 0));
    if (collapsed)
        QVERIFY(f.calendar.collapseRange(hm("9:00"), hm("10:00")));
    QSignalSpy heights(&f.calendar, &Calendar::hourHeightChanged);
    const qint32 before = f.timeAt(y);
    // A fine wheel sends several small deltas: three make a notch.
    const int parts = std::abs(delta) < QWheelEvent::DefaultDeltasPerStep ? 3 : 1;
    for (int i = 0; i < parts; ++i)
        sendWheel(f.viewport(), QPoint(300, y), delta, Qt::ControlModifier);
    QCOMPARE(heights.count(), 1);
    const int height = heights.at(0).at(0).toInt();
    QCOMPARE(height, f.calendar.hourHeight());
    QVERIFY(delta > 0 ? height > 80 : height < 80);
    // The time under the pointer is still under it, within a pixel.
    QVERIFY2(std::abs(f.yOf(before) - y) <= 1.0,
             qPrintable(QStringLiteral("%1 moved to %2").arg(y).arg(f.yOf(before))));
}

void tst_CalendarAxis::wheelWithoutControlScrolls()
{
    Fixture f;
    f.calendar.scrollToTime(QTime(8, 0));
    QSignalSpy heights(&f.calendar, &Calendar::hourHeightChanged);
    const int scrolled = f.calendar.verticalScrollBar()->value();
    sendWheel(f.viewport(), QPoint(300, 100), -120, Qt::NoModifier);
    QVERIFY(f.calendar.verticalScrollBar()->value() > scrolled);
    QCOMPARE(heights.count(), 0);
    QCOMPARE(f.calendar.hourHeight(), 60);
}

void tst_CalendarAxis::zoomKeysKeepTheSlotCursor()
{
    Fixture f;
    f.calendar.scrollToTime(QTime(8, 0));
    QVERIFY(f.focus());
    QTest::mouseClick(f.viewport(), Qt::LeftButton, {}, QPoint(300, 130));
    QVERIFY(f.d->keyboard.isShown());
    const int slot = f.d->keyboard.index();
    const int centre = f.d->slotRect(slot).center().y();
    QSignalSpy heights(&f.calendar, &Calendar::hourHeightChanged);
    QTest::keySequence(&f.calendar, QKeySequence(QKeySequence::ZoomIn));
    QTest::keySequence(&f.calendar, QKeySequence(QKeySequence::ZoomIn));
    QCOMPARE(heights.count(), 2);
    QVERIFY(f.calendar.hourHeight() > 60);
    QVERIFY(std::abs(f.d->slotRect(slot).center().y() - centre) <= 1);
    QTest::keySequence(&f.calendar, QKeySequence(QKeySequence::ZoomOut));
    QCOMPARE(heights.count(), 3);
    QVERIFY(std::abs(f.d->slotRect(slot).center().y() - centre) <= 1);
    QCOMPARE(f.d->keyboard.index(), slot); // the keys zoom, they do not move it
    // Without a slot cursor in view, about the centre.
    f.calendar.setHourHeight(Calendar::MaximumHourHeight);
    f.calendar.zoomIn();
    QCOMPARE(heights.count(), 4); // at the limit: nothing more
    QCOMPARE(f.calendar.hourHeight(), Calendar::MaximumHourHeight);
}

void tst_CalendarAxis::theDefaultsComeBack()
{
    // A calendar whose settings went away and back draws what a fresh one draws: the default
    // path is the one taken then.
    Fixture fresh;
    Fixture changed;
    for (Fixture *f : { &fresh, &changed }) {
        f->calendar.addAppointment(on("1:00"), on("2:30"), u"Night"_qs);
        f->calendar.addAppointment(on("3:00"), on("4:00"), u"Later"_qs);
    }
    Calendar &c = changed.calendar;
    QVERIFY(c.setHoursShown(2, 20));
    QVERIFY(c.collapseRange(hm("3:00"), hm("5:00")));
    QVERIFY(c.setSlotLength(10));
    QVERIFY(c.setSnapStep(5));
    QVERIFY(c.setHoursShown(0, 24));
    c.expandAllRanges();
    QVERIFY(c.setSlotLength(Calendar::DefaultSlotLength));
    QVERIFY(c.setSnapStep(Calendar::DefaultSnapStep));
    c.scrollToTime(QTime(0, 0));
    QVERIFY(changed.d->shownAxis() == nullptr);
    QCOMPARE(changed.d->dayGeometry(), fresh.d->dayGeometry());
    QCOMPARE(c.verticalScrollBar()->maximum(), fresh.calendar.verticalScrollBar()->maximum());
    QCOMPARE(grabbed(c), grabbed(fresh.calendar));
}

QTEST_MAIN(tst_CalendarAxis)
#include "tst_calendaraxis.moc"
