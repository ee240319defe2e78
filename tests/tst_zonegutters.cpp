// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// The calendar's working hours per weekday and the columns of other time zones beside its hour
// gutter, through the widget: what is drawn where, and that a click still lands on it. The
// binary runs with TZ=UTC, so the main gutter is UTC.
#include "alldayband.h"
#include "calendar_p.h"
#include "daypainter.h"
#include <Zentrav/calendar.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

using namespace Zentrav;

namespace {

const QDate usForward(2027, 3, 14); // a Sunday: New York goes forward at 07:00 UTC

QTimeZone zone(const char *id)
{
    return QTimeZone(QByteArray(id));
}

struct Fixture
{
    Calendar calendar;
    CalendarPrivate *d = CalendarPrivate::get(&calendar);

    explicit Fixture(QDate date = usForward, Qt::LayoutDirection direction = Qt::LeftToRight)
    {
        calendar.setLayoutDirection(direction);
        calendar.setDate(date);
        calendar.setHourHeight(40);
        calendar.resize(600, 400);
        calendar.show();
        calendar.scrollToTime(QTime(5, 0));
    }

    QImage viewportImage() { return calendar.viewport()->grab().toImage(); }
    AllDayBand *band() { return calendar.findChild<AllDayBand *>(QStringLiteral("fullDayBand")); }
    // A point of the viewport in the day area, a quarter past an hour: clear of the lines.
    QPoint dayPoint(int hour) const
    {
        const DayGeometry geometry = d->dayGeometry();
        const QRect day = geometry.dayArea(calendar.viewport()->height());
        return QPoint(day.center().x(),
                      int(geometry.scale().y(hour * TimeScale::MSecsPerHour
                                             + TimeScale::MSecsPerHour / 4)));
    }
    QString label(int hour, size_t column = 0) const
    {
        return d->zoneGutters.columns().at(column).labels.at(size_t(hour)).text();
    }
};

QStringList headings(AllDayBand *band)
{
    QStringList texts;
    for (const AllDayBand::GutterHeading &heading : band->gutterHeadings())
        texts << heading.text;
    return texts;
}

// Whether any pixel of the rectangle differs from the colour.
bool hasInk(const QImage &image, const QRect &rect, QRgb background)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixel(x, y) != background)
                return true;
        }
    }
    return false;
}

} // namespace

class tst_ZoneGutters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void withoutZonesTheGutterIsAsItWas();
    void zoneColumnsComeBeforeTheDay_data();
    void zoneColumnsComeBeforeTheDay();
    void headingsNameEachColumn();
    void labelsFollowTheDateShown();
    void marksAreDrawnAndExplained_data();
    void marksAreDrawnAndExplained();
    void gutterPictureOutlivesDaysThatReadTheSame();
    void shadingFollowsTheWeekday_data();
    void shadingFollowsTheWeekday();
    void workingHoursApi();
};

void tst_ZoneGutters::initTestCase()
{
    // The 24-hour clock of the C locale: "05:30".
    QLocale::setDefault(QLocale::c());
}

// Zones set and taken away again leave the gutter, the band and every pixel as a calendar
// that never had any.
void tst_ZoneGutters::withoutZonesTheGutterIsAsItWas()
{
    Fixture plain;
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.calendar));
    QVERIFY(QTest::qWaitForWindowExposed(&plain.calendar));
    const int gutter = f.d->gutterWidth;
    QCOMPARE(gutter, f.d->mainLabelsWidth + CalendarPrivate::GutterPadding);

    QSignalSpy changes(&f.calendar, &Calendar::timeZonesChanged);
    f.calendar.setTimeZones({ zone("America/New_York"), QTimeZone() });
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).value<QList<QTimeZone>>(), { zone("America/New_York") });
    QVERIFY(f.d->gutterWidth > gutter);
    f.calendar.setTimeZones({ zone("America/New_York") }); // the same: no change
    QCOMPARE(changes.count(), 1);

    f.calendar.setTimeZones({});
    QCOMPARE(changes.count(), 2);
    QCOMPARE(f.calendar.timeZones(), QList<QTimeZone>());
    QCOMPARE(f.d->gutterWidth, gutter);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(f.band()->isVisible(), false);
    QCOMPARE(f.calendar.viewport()->geometry(), plain.calendar.viewport()->geometry());
    QCOMPARE(f.viewportImage(), plain.viewportImage());
    QCOMPARE(f.calendar.grab().toImage(), plain.calendar.grab().toImage());
}

void tst_ZoneGutters::zoneColumnsComeBeforeTheDay_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QList<QTimeZone>>("zones");

    const QList<QTimeZone> one { zone("America/New_York") };
    const QList<QTimeZone> two { zone("America/New_York"), zone("Asia/Kathmandu") };
    QTest::newRow("one zone") << Qt::LeftToRight << one;
    QTest::newRow("two zones") << Qt::LeftToRight << two;
    QTest::newRow("one zone, mirrored") << Qt::RightToLeft << one;
    QTest::newRow("two zones, mirrored") << Qt::RightToLeft << two;
}

// The day area starts after every gutter, and a click on a block lands on the block drawn.
void tst_ZoneGutters::zoneColumnsComeBeforeTheDay()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QList<QTimeZone>, zones);

    Fixture f(usForward, direction);
    const int mainWidth = f.d->gutterWidth;
    f.calendar.setTimeZones(zones);
    const AppointmentId id
            = f.calendar.addAppointment(QDateTime(usForward, QTime(6, 0)),
                                        QDateTime(usForward, QTime(7, 0)), QStringLiteral("Call"));
    QVERIFY(QTest::qWaitForWindowExposed(&f.calendar));
    QSignalSpy clicks(&f.calendar, &Calendar::clicked);

    // Each column is as wide as its widest label or heading and its padding, side by side from
    // the gutter's outer edge; the main gutter keeps its width (its heading is narrower).
    const QFontMetrics metrics = f.calendar.fontMetrics();
    int left = 0;
    for (const ZoneGutters::Column &column : f.d->zoneGutters.columns()) {
        int widest = metrics.horizontalAdvance(column.heading);
        for (const QStaticText &label : column.labels)
            widest = std::max(widest, metrics.horizontalAdvance(label.text()));
        QCOMPARE(column.left, left);
        QCOMPARE(column.width, widest + CalendarPrivate::GutterPadding);
        left += column.width;
    }
    QCOMPARE(f.d->zoneGutters.columns().size(), size_t(zones.size()));
    QCOMPARE(f.d->gutterWidth, left + mainWidth);

    const QRect viewport = f.calendar.viewport()->rect();
    const DayGeometry geometry = f.d->dayGeometry();
    const QRect day = geometry.dayArea(viewport.height());
    QCOMPARE(day.width(), viewport.width() - f.d->gutterWidth);
    if (direction == Qt::LeftToRight)
        QCOMPARE(day.left(), f.d->gutterWidth);
    else
        QCOMPARE(day.right(), viewport.width() - 1 - f.d->gutterWidth);

    // The block lies in the day area, drawn where it is hit.
    const QRect block = f.calendar.appointmentRect(id).translated(-f.calendar.viewport()->pos());
    QVERIFY(!block.isEmpty());
    QVERIFY(day.contains(block));
    const QImage image = f.viewportImage();
    const QPoint inside = block.center();
    QVERIFY(image.pixel(inside) != image.pixel(f.dayPoint(9)));
    QCOMPARE(f.calendar.appointmentAt(f.calendar.viewport()->mapTo(&f.calendar, inside)), id);
    QTest::mouseClick(f.calendar.viewport(), Qt::LeftButton, {}, inside);
    QTRY_COMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).value<Appointment>().id(), id);
    // A click in a zone's column hits nothing.
    const QPoint inGutter(geometry.visualX(f.d->zoneGutters.columns().front().left + 2),
                          inside.y());
    QCOMPARE(f.calendar.appointmentAt(f.calendar.viewport()->mapTo(&f.calendar, inGutter)),
             AppointmentId(0));

    // The main gutter's labels stay against the day area: its line and the labels' right
    // edges are where the geometry of the wider gutter puts them.
    const QRect label = DayPainter::hourLabelRect(
            geometry, 6, int(f.d->hourLabels[6].size().width()), metrics.height());
    QVERIFY(hasInk(image, label, image.pixel(geometry.visualX(f.d->gutterWidth - 2), 2)));
}

void tst_ZoneGutters::headingsNameEachColumn()
{
    Fixture f(QDate(2027, 1, 15));
    QVERIFY(QTest::qWaitForWindowExposed(&f.calendar));
    QCOMPARE(f.band()->isVisible(), false);
    f.calendar.setTimeZones({ zone("America/New_York"), zone("Asia/Kolkata") });
    QCoreApplication::sendPostedEvents();
    // Also on a day without full-day appointments the band holds the headings, the local
    // zone's over the main gutter.
    QVERIFY(f.band()->isVisible());
    QCOMPARE(headings(f.band()),
             (QStringList { QStringLiteral("EST"), QStringLiteral("IST"), QStringLiteral("UTC") }));
    // On New York's change day its heading says both names.
    f.calendar.setDate(usForward);
    QCOMPARE(headings(f.band()).value(0), QStringLiteral("EST/EDT"));

    // Each heading is drawn over its own column.
    const QImage band = f.band()->grab().toImage();
    const QRgb background = band.pixel(1, 1);
    const auto &columns = f.d->zoneGutters.columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        const QRect heading = f.band()->headingRect(qsizetype(i));
        QCOMPARE(heading.left(), columns[i].left);
        QVERIFY(heading.right() < columns[i].left + columns[i].width);
        QVERIFY2(hasInk(band, heading, background), qPrintable(QString::number(i)));
    }
    // Without zones the band goes back to nothing.
    f.calendar.setTimeZones({});
    QCoreApplication::sendPostedEvents();
    QCOMPARE(f.band()->isVisible(), false);
    QVERIFY(f.band()->gutterHeadings().empty());
}

void tst_ZoneGutters::labelsFollowTheDateShown()
{
    Fixture f;
    f.calendar.setTimeZones({ zone("America/New_York"), zone("Asia/Kathmandu") });
    QCOMPARE(f.label(0), QStringLiteral("19:00")); // the 13th in New York
    QCOMPARE(f.label(6), QStringLiteral("01:00"));
    QCOMPARE(f.label(7), QStringLiteral("03:00"));
    QCOMPARE(f.d->zoneGutters.columns()[0].times[7].marks, quint8(ZoneTime::ClocksForward));
    QCOMPARE(f.label(0, 1), QStringLiteral("05:45"));
    // A day later New York is four hours behind all day, with nothing marked.
    f.calendar.setDate(usForward.addDays(1));
    QCOMPARE(f.label(0), QStringLiteral("20:00"));
    QCOMPARE(f.label(7), QStringLiteral("03:00"));
    for (const ZoneTime &time : f.d->zoneGutters.columns()[0].times)
        QCOMPARE(time.marks, quint8(ZoneTime::NoMark));
    // The clock the labels are on follows the calendar's.
    f.calendar.setMilitaryTime(false);
    QCOMPARE(f.label(7), QStringLiteral("3 AM"));
    QCOMPARE(f.label(7, 1), QStringLiteral("12:45 PM"));
}

// The label after New York's skipped hour has a mark before it, the one before has none; the
// tooltip of each says the zone's date and time and, for the marked one, what happened.
void tst_ZoneGutters::marksAreDrawnAndExplained_data()
{
    QTest::addColumn<int>("hourHeight");
    QTest::newRow("every label shown") << 40;
    // Every second label is left out, the marked one (03:00) among them: its mark stays.
    QTest::newRow("small hours") << Calendar::MinimumHourHeight;
}

void tst_ZoneGutters::marksAreDrawnAndExplained()
{
    QFETCH(int, hourHeight);
    Fixture f;
    f.calendar.setHourHeight(hourHeight);
    f.calendar.setTimeZones({ zone("America/New_York") });
    QVERIFY(QTest::qWaitForWindowExposed(&f.calendar));
    const QImage image = f.viewportImage();
    const DayGeometry geometry = f.d->dayGeometry();
    const ZoneGutters::Column &column = f.d->zoneGutters.columns().front();
    const int lineHeight = f.calendar.fontMetrics().height();
    auto markOf = [&](int hour) {
        const QRect label = DayPainter::labelRect(
                geometry, hour, column.left, column.left + column.width - DayPainter::LabelGap,
                int(column.labels[size_t(hour)].size().width()), lineHeight);
        return DayPainter::zoneMarkRect(geometry, label);
    };
    const QRgb highlight = f.calendar.palette().color(QPalette::Highlight).rgb();
    QCOMPARE(image.pixel(markOf(7).center()), highlight);
    QVERIFY(image.pixel(markOf(6).center()) != highlight);
    QVERIFY(image.pixel(markOf(8).center()) != highlight);

    const QPoint at7(markOf(7).center().x() + 8, markOf(7).center().y());
    const QString marked = f.d->zoneToolTip(at7);
    QVERIFY2(marked.contains(QStringLiteral("03:00 EDT")), qPrintable(marked));
    QVERIFY2(marked.contains(QStringLiteral("go forward")), qPrintable(marked));
    const QString plain = f.d->zoneToolTip(at7 - QPoint(0, f.calendar.hourHeight()));
    QVERIFY2(plain.contains(QStringLiteral("01:00 EST")), qPrintable(plain));
    QVERIFY2(!plain.contains(QStringLiteral("go forward")), qPrintable(plain));
    // Nothing to say over the main gutter or the day.
    QCOMPARE(f.d->zoneToolTip(QPoint(geometry.visualX(f.d->gutterWidth - 3), at7.y())), QString());
    QCOMPARE(f.d->zoneToolTip(f.dayPoint(7)), QString());
}

// Most days a zone's labels read as the day before: the gutter's picture is kept. On a day the
// clocks change it is drawn again, with the day's labels.
void tst_ZoneGutters::gutterPictureOutlivesDaysThatReadTheSame()
{
    Fixture f(usForward.addDays(-2));
    f.calendar.setTimeZones({ zone("America/New_York") });
    QVERIFY(QTest::qWaitForWindowExposed(&f.calendar));
    const GutterCache &cache = f.d->canvas.gutterCache();
    f.calendar.viewport()->repaint();
    f.calendar.setDate(usForward.addDays(-1));
    f.calendar.viewport()->repaint();
    QVERIFY(cache.lastPaintWasCached());

    f.calendar.setDate(usForward);
    const QImage changeDay = f.viewportImage();
    QVERIFY(!cache.lastPaintWasCached());
    // The gutter is what a fresh calendar on that day draws.
    Fixture fresh(usForward);
    fresh.calendar.setTimeZones({ zone("America/New_York") });
    QVERIFY(QTest::qWaitForWindowExposed(&fresh.calendar));
    const QRect gutter = f.d->dayGeometry().gutterRect(0, changeDay.height());
    QCOMPARE(changeDay.copy(gutter), fresh.viewportImage().copy(gutter));
    f.calendar.setDate(usForward.addDays(-1));
    f.calendar.viewport()->repaint();
    QVERIFY(!cache.lastPaintWasCached());
}

void tst_ZoneGutters::shadingFollowsTheWeekday_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("workingAt10");
    QTest::addColumn<bool>("workingAt15");

    QTest::newRow("Friday, a short day") << QDate(2027, 3, 12) << true << false;
    QTest::newRow("Saturday, a day off") << QDate(2027, 3, 13) << false << false;
    QTest::newRow("Sunday, the calendar's hours") << QDate(2027, 3, 14) << true << true;
    QTest::newRow("Monday, a resource's own day off") << QDate(2027, 3, 15) << true << true;
}

// One column today: the hours of the date shown, of the calendar itself (a resource's own
// hours are not the calendar's).
void tst_ZoneGutters::shadingFollowsTheWeekday()
{
    QFETCH(QDate, date);
    QFETCH(bool, workingAt10);
    QFETCH(bool, workingAt15);

    Fixture f(date);
    f.calendar.setWorkingHours(Qt::Friday, QTime(9, 0), QTime(13, 0));
    f.calendar.setDayOff(Qt::Saturday);
    f.calendar.setResourceDayOff(QStringLiteral("room"), Qt::Monday);
    f.calendar.scrollToTime(QTime(7, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&f.calendar));
    const QImage image = f.viewportImage();
    const QPalette palette = f.calendar.palette();
    const QRgb working = palette.color(QPalette::Base).rgb();
    const QRgb off = DayPainter::offHoursColor(palette).rgb();
    QCOMPARE(image.pixel(f.dayPoint(10)), workingAt10 ? working : off);
    QCOMPARE(image.pixel(f.dayPoint(15)), workingAt15 ? working : off);
    QCOMPARE(image.pixel(f.dayPoint(7)), off);
}

void tst_ZoneGutters::workingHoursApi()
{
    Calendar calendar;
    QSignalSpy changes(&calendar, &Calendar::workDayChanged);
    calendar.setWorkingHours(Qt::Monday, QTime(7, 0), QTime(15, 30));
    calendar.setDayOff(Qt::Sunday);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(calendar.workingHoursStart(Qt::Monday), QTime(7, 0));
    QCOMPARE(calendar.workingHoursEnd(Qt::Monday), QTime(15, 30));
    QVERIFY(calendar.isDayOff(Qt::Sunday));
    QCOMPARE(calendar.workingHoursStart(Qt::Sunday), QTime());
    QCOMPARE(calendar.workingHoursStart(Qt::Tuesday), QTime(8, 0));
    // The working day of every weekday at once stays what it was.
    QCOMPARE(calendar.workDayStart(), QTime(8, 0));
    QCOMPARE(calendar.workDayEnd(), QTime(17, 0));

    // What changes nothing says nothing: the same hours, invalid times and weekdays.
    calendar.setWorkingHours(Qt::Monday, QTime(7, 0), QTime(15, 30));
    calendar.setWorkingHours(Qt::Tuesday, QTime(), QTime(12, 0));
    calendar.setWorkingHours(Qt::DayOfWeek(0), QTime(1, 0), QTime(2, 0));
    calendar.setDayOff(Qt::DayOfWeek(0));
    calendar.clearResourceWorkingHours(QStringLiteral("nobody"));
    QCOMPARE(changes.count(), 2);
    QVERIFY(!calendar.isDayOff(Qt::DayOfWeek(0)));

    // A resource's own hours, its other weekdays the calendar's.
    calendar.setResourceWorkingHours(QStringLiteral("room"), Qt::Sunday, QTime(10, 0),
                                     QTime(14, 0));
    calendar.setResourceDayOff(QStringLiteral("room"), Qt::Wednesday);
    QCOMPARE(changes.count(), 4);
    QVERIFY(!calendar.isDayOff(Qt::Sunday, QStringLiteral("room")));
    QCOMPARE(calendar.workingHoursStart(Qt::Sunday, QStringLiteral("room")), QTime(10, 0));
    QVERIFY(calendar.isDayOff(Qt::Wednesday, QStringLiteral("room")));
    QCOMPARE(calendar.workingHoursEnd(Qt::Monday, QStringLiteral("room")), QTime(15, 30));

    // Every weekday at once: the calendar's single days go, the resource's stay.
    calendar.setWorkDayStart(QTime(9, 0));
    QCOMPARE(changes.count(), 5);
    QCOMPARE(calendar.workingHoursStart(Qt::Monday), QTime(9, 0));
    QCOMPARE(calendar.workingHoursEnd(Qt::Monday), QTime(17, 0));
    QVERIFY(!calendar.isDayOff(Qt::Sunday));
    QCOMPARE(calendar.workingHoursStart(Qt::Sunday, QStringLiteral("room")), QTime(10, 0));
    calendar.clearResourceWorkingHours(QStringLiteral("room"));
    QCOMPARE(changes.count(), 6);
    QVERIFY(!calendar.isDayOff(Qt::Wednesday, QStringLiteral("room")));
}

QTEST_MAIN(tst_ZoneGutters)

#include "tst_zonegutters.moc"
