// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "daymodel.h"
#include "dayview.h"
#include "slotcursor.h"
#include "support/hourminute.h"

#include <QHash>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>

using namespace Zentrav;
using TestSupport::hourMinute;
using Kind = DragController::Kind;

namespace {

const QDate shownDate(2026, 3, 9);
constexpr int gutter = 50;
constexpr int viewHeight = 600;

// A day at 60 pixels an hour (a pixel a minute), scrolled to 8:00, in a view `width` wide.
// "9:00-10:00=A" is a timed appointment of the day shown; "+1~9:00-10:00=B" one of the next
// day; "23:00-25:00=C" one that runs into the next day.
struct Day
{
    explicit Day(const QString &fixture, int width = 400)
        : model(shownDate)
        , geometry(width, gutter, TimeScale { 60, 8 * 60 })
    {
        for (const QString &item : fixture.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QStringView rest(item);
            qint64 day = model.dayNumber();
            if (rest.startsWith(u'+')) {
                const qsizetype tilde = rest.indexOf(u'~');
                day += rest.mid(1, tilde - 1).toInt();
                rest = rest.mid(tilde + 1);
            }
            const qsizetype equals = rest.indexOf(u'=');
            const qsizetype dash = rest.indexOf(u'-');
            const qint64 base = day * DateTime::MSecsPerDay;
            const DayChange change = model.addTimed(
                    DateTime::fromLinearMSecs(base + hourMinute(rest.left(dash))),
                    DateTime::fromLinearMSecs(base
                                              + hourMinute(rest.mid(dash + 1, equals - dash - 1))),
                    rest.mid(equals + 1).toString(), QString());
            ids.insert(rest.mid(equals + 1).toString(), change.id());
        }
        model.setMinimumLength(DayGeometry::minimumBlockLength(60, 12));
    }

    DayView view() const { return DayView(model, geometry, viewHeight); }
    QRect block(const QString &subject) const
    {
        return view().blockRect(model.dayIndexOf(ids.value(subject)));
    }
    // The pixel row of a time of the day shown.
    static int row(const char16_t *time) { return int(hourMinute(time) / 60'000) - 8 * 60; }

    DayModel model;
    DayGeometry geometry;
    QHash<QString, AppointmentId> ids;
};

} // namespace

class tst_DayView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columnsShowTheirOwnDay();
    void hitTestsFindWhatIsDrawn();
    void pressKinds_data();
    void pressKinds();
    void slots_data();
    void slots();
    void markersOfACrowdedDay();
    void previewFollowsTheDrag();
    void nowLine_data();
    void nowLine();
};

void tst_DayView::columnsShowTheirOwnDay()
{
    // A night that runs into the second day, and one on each of the first two days.
    Day day(QStringLiteral("9:00-10:00=A 23:00-25:00=N +1~9:00-10:00=B"));
    const QDate second = shownDate.addDays(1);
    QVERIFY(day.model.setColumns(
            { { shownDate, QString(), false }, { second, QString(), false } }));
    const int width = (400 - gutter) / 2;
    const DayView first(day.model, day.geometry.column(gutter, width), viewHeight, 0);
    const DayView next(day.model, day.geometry.column(gutter + width, width), viewHeight, 1);
    QCOMPARE(first.date(), shownDate);
    QCOMPARE(next.date(), second);
    QCOMPARE(first.area(), QRect(gutter, 0, width, viewHeight));
    QCOMPARE(next.area(), QRect(gutter + width, 0, width, viewHeight));
    const AppointmentId a = day.ids.value(QStringLiteral("A"));
    const AppointmentId b = day.ids.value(QStringLiteral("B"));
    const AppointmentId n = day.ids.value(QStringLiteral("N"));
    // Each block lies in its own column's area, and a point in it finds it there only.
    for (const auto &[view, id] : { std::pair(&first, a), std::pair(&next, b) }) {
        const QRect block = view->blockRect(view->model().dayIndexOf(id, view->column()));
        QVERIFY(view->area().contains(block));
        QCOMPARE(view->idAt(block.center()), id);
    }
    QCOMPARE(next.model().dayIndexOf(a, 1), -1);
    // The night is in both: to midnight in the first, from midnight in the second, where it
    // cannot be dragged (it started the day before).
    const QRect evening = first.blockRect(day.model.dayIndexOf(n, 0));
    const QRect morning = next.blockRect(day.model.dayIndexOf(n, 1));
    QCOMPARE(first.timesInDay(n).first, 23 * 3'600'000);
    QCOMPARE(morning.top(), Day::row(u"24:00") - 24 * 60);
    QVERIFY(evening.bottom() > Day::row(u"23:00"));
    QVERIFY(!next.isDraggable(n, true));
    QVERIFY(next.isDraggable(b, true));
    QCOMPARE(day.model.columnOf(n), 0);
    QCOMPARE(day.model.columnOf(b), 1);
}

void tst_DayView::hitTestsFindWhatIsDrawn()
{
    const Day day(QStringLiteral("9:00-10:00=A 9:30-11:00=B 12:00-13:00=C +1~9:00-10:00=D"));
    const DayView view = day.view();
    for (const char *subject : { "A", "B", "C" }) {
        const QRect block = day.block(QLatin1StringView(subject));
        QVERIFY2(!block.isEmpty(), subject);
        QCOMPARE(view.idAt(block.center()), day.ids.value(QLatin1StringView(subject)));
        QCOMPARE(view.markerAt(block.center()), -1);
    }
    // Overlapping ones side by side, the other one alone across the day.
    QVERIFY(day.block(QStringLiteral("A")).right() < day.block(QStringLiteral("B")).left());
    QCOMPARE(day.block(QStringLiteral("C")).width(),
             day.block(QStringLiteral("A")).width() + day.block(QStringLiteral("B")).width()
                     + DayGeometry::BlockGap);
    QCOMPARE(day.block(QStringLiteral("D")), QRect()); // another day's
    QCOMPARE(view.idAt(QPoint(gutter + 20, Day::row(u"11:30"))), AppointmentId(0));
    QCOMPARE(view.blockAt(QPoint(gutter / 2, Day::row(u"9:15"))), -1);
    QCOMPARE(view.blockRect(-1), QRect());
}

void tst_DayView::pressKinds_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<int>("dy"); // from the block's top; negative from its bottom
    QTest::addColumn<bool>("editable");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("onIt");
    QTest::newRow("middle moves") << "A" << 30 << true << Kind::Move << true;
    QTest::newRow("top edge resizes the start") << "A" << 1 << true << Kind::ResizeStart << true;
    QTest::newRow("bottom edge resizes the end") << "A" << -1 << true << Kind::ResizeEnd << true;
    QTest::newRow("not editable") << "A" << 30 << false << Kind::None << true;
    QTest::newRow("into the next day") << "C" << 30 << true << Kind::None << true;
    QTest::newRow("empty time") << "" << 0 << true << Kind::None << false;
}

void tst_DayView::pressKinds()
{
    QFETCH(QString, subject);
    QFETCH(int, dy);
    QFETCH(bool, editable);
    QFETCH(Kind, kind);
    QFETCH(bool, onIt);
    const Day day(QStringLiteral("9:00-10:00=A 22:00-26:00=C"));
    const QRect block = day.block(subject);
    const QPoint pos = subject.isEmpty()
            ? QPoint(gutter + 20, Day::row(u"12:00"))
            : QPoint(block.center().x(), dy >= 0 ? block.top() + dy : block.bottom() + dy + 1);
    AppointmentId id = 99;
    QCOMPARE(day.view().pressKindAt(pos, editable, &id), kind);
    QCOMPARE(id, onIt ? day.ids.value(subject) : AppointmentId(0));
    if (onIt) {
        QCOMPARE(day.view().isDraggable(id, editable), kind != Kind::None);
        if (kind != Kind::None)
            QCOMPARE(day.view().timesInDay(id),
                     std::pair(qint32(hourMinute(u"9:00")), qint32(hourMinute(u"10:00"))));
    }
}

void tst_DayView::slots_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("slot");
    QTest::newRow("on the quarter") << QPoint(gutter + 5, Day::row(u"9:00")) << 36;
    QTest::newRow("within the quarter") << QPoint(gutter + 5, Day::row(u"9:14")) << 36;
    QTest::newRow("the next quarter") << QPoint(gutter + 5, Day::row(u"9:15")) << 37;
    QTest::newRow("in the gutter") << QPoint(gutter / 2, Day::row(u"9:00")) << -1;
    QTest::newRow("below the view") << QPoint(gutter + 5, viewHeight + 3) << -1;
}

void tst_DayView::slots()
{
    QFETCH(QPoint, pos);
    QFETCH(int, slot);
    const Day day { QString() };
    const DayView view = day.view();
    QCOMPARE(view.slotAt(pos), slot);
    if (slot < 0)
        return;
    // Its rectangle covers the quarter across the day area, with a pixel for the frame.
    const QRect rect = view.slotRect(slot);
    QVERIFY(rect.contains(pos));
    QCOMPARE(rect.height(), 15 + 2);
    QCOMPARE(rect,
             view.rangeRect(slot * SlotCursor::Step, (slot + 1) * SlotCursor::Step)
                     .adjusted(0, -1, 0, 1));
    QCOMPARE(rect.left(), day.geometry.dayArea(viewHeight).left());
    QCOMPARE(rect.width(), day.geometry.dayArea(viewHeight).width());
}

void tst_DayView::markersOfACrowdedDay()
{
    // Room for two columns of the minimum width only: the rest hide behind a marker.
    const int width = gutter + DayGeometry::RightMargin + 3 * DayGeometry::DefaultMinimumBlockWidth;
    const Day day(QStringLiteral("9:00-10:00=A 9:00-10:00=B 9:00-10:00=C 9:00-10:00=D"), width);
    const DayView view = day.view();
    QCOMPARE(view.overflow().size(), 1);
    const QRect marker = day.geometry.markerRect(view.overflow().marker(0));
    QVERIFY(!marker.isEmpty());
    QCOMPARE(view.markerAt(marker.center()), 0);
    QCOMPARE(view.slotAt(marker.center()), -1); // a marker is no empty time
    int hidden = 0;
    for (const char *subject : { "A", "B", "C", "D" }) {
        const AppointmentId id = day.ids.value(QLatin1StringView(subject));
        if (day.block(QLatin1StringView(subject)).isEmpty()) {
            ++hidden;
            QCOMPARE(view.markerOf(id), 0);
        } else {
            QCOMPARE(view.markerOf(id), -1);
        }
    }
    QCOMPARE(hidden, view.overflow().marker(0).count);
}

void tst_DayView::previewFollowsTheDrag()
{
    const Day day(QStringLiteral("9:00-10:00=A 11:00-12:00=B"));
    const DayView view = day.view();
    DragController drag;
    QCOMPARE(view.previewRect(drag), QRect()); // none while idle
    const QRect block = day.block(QStringLiteral("A"));
    const AppointmentId id = day.ids.value(QStringLiteral("A"));
    const auto [start, end] = view.timesInDay(id);
    drag.pressAppointment(Kind::Move, id, start, end, block.center(), day.geometry.scale());
    QCOMPARE(view.previewRect(drag), QRect()); // pressed is no drag yet
    drag.move(block.center() + QPoint(0, 90), {}, day.geometry.scale(), 4);
    QVERIFY(drag.isDragging());
    // An hour and a half later, in its own column and width.
    QCOMPARE(view.previewRect(drag), block.translated(0, 90));

    // A range over empty time is drawn as the range.
    DragController range;
    const QPoint from(gutter + 20, Day::row(u"13:00"));
    range.pressEmpty(from, day.geometry.scale());
    range.move(from + QPoint(0, 60), {}, day.geometry.scale(), 4);
    QVERIFY(range.isDragging());
    QCOMPARE(view.previewRect(range), view.rangeRect(range.start(), range.end()));
    QCOMPARE(range.start(), qint32(hourMinute(u"13:00")));
    QCOMPARE(range.end(), qint32(hourMinute(u"14:00")));
}

void tst_DayView::nowLine_data()
{
    QTest::addColumn<int>("hourHeight");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("interval");
    QTest::newRow("40 px an hour") << 40 << 1.0 << 90'000;
    QTest::newRow("twice the device pixels") << 40 << 2.0 << 45'000;
    QTest::newRow("below one device pixel a pixel") << 40 << 0.5 << 90'000;
    QTest::newRow("600 px an hour") << 600 << 1.0 << 6'000;
    QTest::newRow("10 px an hour") << 10 << 1.5 << 240'000;
}

void tst_DayView::nowLine()
{
    QFETCH(int, hourHeight);
    QFETCH(qreal, ratio);
    QFETCH(int, interval);
    QCOMPARE(DayView::nowLineInterval(hourHeight, ratio), interval);
    const Day day { QString() };
    const DayView view = day.view();
    QCOMPARE(view.nowLineY(qint32(hourMinute(u"9:30"))), Day::row(u"9:30"));
    // The line and its label, a line of text high, across the whole view.
    const QRect strip = view.nowLineRect(100, 12);
    QCOMPARE(strip, QRect(0, 100 - 8, 400, 17));
}

QTEST_GUILESS_MAIN(tst_DayView)

#include "tst_dayview.moc"
