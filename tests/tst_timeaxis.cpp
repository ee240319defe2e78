// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "daygeometry.h"
#include "daylayout.h"
#include "slotcursor.h"
#include "timeaxis.h"
#include "timescale.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTime>

#include <cmath>
#include <vector>

using namespace Zentrav;

namespace {

// Checks how a time axis maps times of day to pixels and back when only some hours are shown and
// chosen ranges are folded into bands of fixed height. Most tests run from tables: a row's text
// goes through axisFrom() and msecs() to build the axis, and the matching test compares pixels,
// times or band indices with the row's numbers. Later tests hand such an axis to a scale, a day
// geometry and a slot cursor, which must all follow its mapping. The axis itself takes times as
// milliseconds since midnight.
constexpr qint32 hour = TimeAxis::MSecsPerHour;
constexpr qint32 minute = 60'000;

// "h:mm", with "24:00" for the end of the day.
qint32 msecs(const QString &text)
{
    // Split by hand because QTime has no valid 24:00. A missing part comes back from value() as an
    // empty string and counts as 0.
    const QStringList parts = text.split(QLatin1Char(':'));
    // The largest result, 24:00, is 86,400,000, which fits in a qint32.
    return parts.value(0).toInt() * hour + parts.value(1).toInt() * minute;
}

// An axis from a line of text: the hours shown, then the collapsed ranges, e.g.
// "8:00-18:00 | 12:00-13:00 0:00-7:00". The band is 20 pixels high.
TimeAxis axisFrom(const QString &text)
{
    TimeAxis axis;
    // The expected pixel values in the tables count 20 for each band, so changing this height
    // means working them out again.
    axis.setBandHeight(20);
    const QStringList halves = text.split(QLatin1Char('|'));
    const QStringList shown = halves.value(0).trimmed().split(QLatin1Char('-'));
    // A row with a mistyped range aborts the run here, rather than testing some other axis than
    // the one it names.
    if (!axis.setShown(msecs(shown.value(0)), msecs(shown.value(1))))
        qFatal("bad hours shown in the fixture");
    // Skipping empty parts drops the blank after the bar, and makes "8:00-18:00 |" an axis without
    // bands. A range may reach past the hours shown, as 0:00-7:00 does with 6:00-20:00, and
    // collapse() still has to accept it.
    for (const QString &range : halves.value(1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList ends = range.split(QLatin1Char('-'));
        if (!axis.collapse(msecs(ends.value(0)), msecs(ends.value(1))))
            qFatal("bad collapsed range in the fixture");
    }
    return axis;
}

// Keeps the axis's own order, so a comparison with this text also checks the sorting. The result
// is empty when nothing is collapsed.
QString rangesText(const TimeAxis &axis)
{
    QStringList ranges;
    // Division to whole minutes loses nothing here, as collapseAndExpand() only passes multiples
    // of a minute.
    for (const TimeAxis::Range &r : axis.collapsed())
        ranges.append(QStringLiteral("%1-%2").arg(r.start / minute).arg(r.end / minute));
    return ranges.join(QLatin1Char(' '));
}

} // namespace

// Qt Test runs each function ending in _data first, then calls its namesake once for each row
// added there.
class tst_TimeAxis : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void theDefaultAxisIsTheLinearScale();
    void blockEdges_data();
    void blockEdges();
    void bands_data();
    void bands();
    void collapseAndExpand_data();
    void collapseAndExpand();
    void refusedHoursShown();
    void timeUnderGoesOnPastTheEnds();
    void geometryOnTheAxis();
    void slotCursorOnTheAxis_data();
    void slotCursorOnTheAxis();
};

void tst_TimeAxis::roundTrip_data()
{
    QTest::addColumn<QString>("axis");
    QTest::addColumn<int>("hourHeight");
    QTest::addColumn<int>("height");

    // Expected heights are the open hours times the hour height, plus 20 for each band. Here 7 of
    // 24 hours are folded, which leaves 17 * 40 + 20 = 700.
    QTest::newRow("night collapsed") << "0:00-24:00 | 0:00-7:00" << 40 << 17 * 40 + 20;
    QTest::newRow("working hours shown") << "8:00-18:00 |" << 40 << 400;
    QTest::newRow("lunch collapsed within hours shown") << "8:00-18:00 | 12:00-13:00" << 40 << 380;
    // The bands hide 1 h 10 min and 4 h, so 18 h 50 min stay open: 18.83 * 37 = 696.8, plus 40 for
    // two bands is 736.8, rounded to 737.
    QTest::newRow("two bands, uneven hour height")
            << "0:00-24:00 | 1:10-2:20 20:00-24:00" << 37 << 737;
    // Only the parts of the bands within 6:00-20:00 matter, yet each still takes its full 20
    // pixels. Open time is 7:00 to 19:30, so 12.5 * 60 + 40 = 790.
    QTest::newRow("a range reaching past the hours shown")
            << "6:00-20:00 | 0:00-7:00 19:30-22:00" << 60 << 60 * 12 + 30 + 40;
    // At this scale a band is taller than the hour it replaces: 23 open hours and 20 pixels make
    // 43.
    QTest::newRow("one pixel an hour") << "0:00-24:00 | 3:00-4:00" << 1 << 43;
}

void tst_TimeAxis::roundTrip()
{
    QFETCH(QString, axis);
    QFETCH(int, hourHeight);
    QFETCH(int, height);

    const TimeAxis a = axisFrom(axis);
    QCOMPARE(a.height(hourHeight), height);
    // A comparison of doubles with 0.0 has no tolerance in QCOMPARE, so the first time shown must
    // map to exactly zero.
    QCOMPARE(a.y(a.shownStart(), hourHeight), 0.0);
    // Rounded because y() is fractional while height() is whole, as with 736.8 against 737.
    QCOMPARE(int(std::lround(a.y(a.shownEnd(), hourHeight))), height);
    // The time at a pixel is the last one drawn at or above it, bands included (within a
    // rounding error there, where a band's proportion is not whole).
    constexpr double slack = 1e-6;
    for (int pixel = 0; pixel < height; ++pixel) {
        // Two conditions pin the answer down: the time must not lie below the pixel, and the next
        // millisecond must not lie above it.
        const qint32 t = a.timeAt(pixel, hourHeight);
        QVERIFY2(a.y(t, hourHeight) <= pixel + slack && a.y(t + 1, hourHeight) > pixel - slack,
                 qPrintable(QStringLiteral("pixel %1 gave %2").arg(pixel).arg(t)));
        // Within the axis both lookups agree; they differ only past its ends, see
        // timeUnderGoesOnPastTheEnds().
        QCOMPARE(a.timeUnder(pixel, hourHeight), qint64(t));
    }
    // Beyond the axis, the ends of the hours shown.
    QCOMPARE(a.timeAt(-1, hourHeight), a.shownStart());
    // The end of the hours shown is exclusive, so the last time a pixel can give is one
    // millisecond before it.
    QCOMPARE(a.timeAt(height + 5, hourHeight), a.shownEnd() - 1);
    // Times outside the hours shown sit at the ends.
    QCOMPARE(a.y(0, hourHeight), 0.0);
    QCOMPARE(int(std::lround(a.y(TimeAxis::DayLength, hourHeight))), height);
    // Through a scale, scrolled: the same mapping, moved by the offset.
    const TimeScale scale { hourHeight, 25, &a };
    // The offset moves positions but leaves the height alone. Pixel 75 of the view is pixel 100 of
    // the day, since 75 + 25 = 100.
    QCOMPARE(scale.dayHeight(), height);
    QCOMPARE(scale.timeAt(100 - 25), a.timeAt(100, hourHeight));
    QCOMPARE(scale.y(a.shownEnd()), a.y(a.shownEnd(), hourHeight) - 25);
}

void tst_TimeAxis::theDefaultAxisIsTheLinearScale()
{
    // The fast path (no axis) and the axis of the whole day must agree to the pixel, or turning
    // a setting on and off again would move what is drawn.
    const TimeAxis whole;
    QVERIFY(whole.isLinear());
    for (const int hourHeight : { 1, 40, 97, 600 }) {
        const TimeScale fast { hourHeight, 123 };
        const TimeScale axis { hourHeight, 123, &whole };
        QCOMPARE(axis.dayHeight(), fast.dayHeight());
        // With an offset of 123 the walk starts 7 pixels above the day and ends past its bottom,
        // so the handling beyond both ends is compared as well.
        for (int pixel = -130; pixel < fast.dayHeight(); pixel += 7) {
            QCOMPARE(axis.timeAt(pixel), fast.timeAt(pixel));
            const qint32 t = fast.timeAt(pixel);
            QCOMPARE(axis.y(t), fast.y(t));
            // Without bands there is nothing to snap to, so a block's edges are plain positions.
            QCOMPARE(axis.startY(t), fast.y(t));
            QCOMPARE(axis.endY(t), fast.y(t));
        }
    }
}

void tst_TimeAxis::blockEdges_data()
{
    QTest::addColumn<QString>("axis");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");

    // 40 pixels an hour, bands 20 high.
    const QString night = QStringLiteral("0:00-24:00 | 0:00-7:00");
    // Start and end snap to opposite sides of a band: a start inside goes to its bottom, an end
    // inside to its top. Here 6:00 gives 20, and 9:00 is two open hours further down, 20 + 80 =
    // 100.
    QTest::newRow("starts inside, ends after: at the band's bottom") << night << "6:00"
                                                                     << "9:00" << 20 << 100;
    // Snapping both ways puts the bottom (0) above the top (20), which is how a hidden block shows
    // up in these numbers.
    QTest::newRow("fully inside: no height") << night << "3:00"
                                             << "5:00" << 20 << 0;
    // An end exactly at 7:00 still belongs to the band and snaps to its top, while a start at
    // 7:00, in the next row, lies just below it.
    QTest::newRow("inside up to the band's end: no height") << night << "3:00"
                                                            << "7:00" << 20 << 0;
    QTest::newRow("starting at the band's end") << night << "7:00"
                                                << "8:00" << 20 << 60;
    const QString lunch = QStringLiteral("8:00-18:00 | 12:00-13:00");
    QTest::newRow("ends inside: at the band's top") << lunch << "11:00"
                                                    << "12:30" << 120 << 160;
    QTest::newRow("ends at the band's start") << lunch << "11:00"
                                              << "12:00" << 120 << 160;
    // Three hours from 11:00 to 14:00 take 40 + 20 + 40 = 100 pixels, as the band stands in for
    // the middle one.
    QTest::newRow("across the whole band") << lunch << "11:00"
                                           << "14:00" << 120 << 220;
    QTest::newRow("cut at the start of the hours shown") << lunch << "7:00"
                                                         << "9:00" << 0 << 40;
    // 17:00 lies at 4 * 40 + 20 + 4 * 40 = 340, and the end is held at 18:00, which is 380.
    QTest::newRow("cut at the end of the hours shown") << lunch << "17:00"
                                                       << "19:00" << 340 << 380;
    QTest::newRow("before the hours shown: no height") << lunch << "6:00"
                                                       << "7:30" << 0 << 0;
    QTest::newRow("after the hours shown: no height") << lunch << "19:00"
                                                      << "20:00" << 380 << 380;
}

void tst_TimeAxis::blockEdges()
{
    QFETCH(QString, axis);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, top);
    QFETCH(int, bottom);

    const TimeAxis a = axisFrom(axis);
    // The hour height of 40 is fixed here and has to match the one the table was worked out for.
    QCOMPARE(int(std::lround(a.startY(msecs(start), 40))), top);
    QCOMPARE(int(std::lround(a.endY(msecs(end), 40))), bottom);
}

void tst_TimeAxis::bands_data()
{
    QTest::addColumn<QString>("axis");
    QTest::addColumn<int>("pixel");
    QTest::addColumn<int>("band"); // under the pixel, or -1
    QTest::addColumn<QString>("timeAt");

    const QString two = QStringLiteral("0:00-24:00 | 0:00-7:00 12:00-13:00");
    // At 40 pixels an hour: the first band [0, 20), 7:00 at 20, the second [220, 240).
    QTest::newRow("top of the first band") << two << 0 << 0 << "0:00";
    // A band spreads its range evenly over its rows: 19/20 of 420 minutes is 399, or 6:39.
    QTest::newRow("last row of the first band") << two << 19 << 0 << "6:39";
    QTest::newRow("just below the first band: its end") << two << 20 << -1 << "7:00";
    // 199 pixels below 7:00 are 4.975 hours, which gives 11:58:30; the test drops the seconds.
    QTest::newRow("between the bands") << two << 219 << -1 << "11:58";
    QTest::newRow("the second band") << two << 220 << 1 << "12:00";
    QTest::newRow("just below the second band") << two << 240 << -1 << "13:00";
    // The band's 20 pixels cover only the part shown, so its first row is 6:00 and not 0:00.
    QTest::newRow("cut to the hours shown") << "6:00-24:00 | 0:00-7:00" << 0 << 0 << "6:00";
}

void tst_TimeAxis::bands()
{
    QFETCH(QString, axis);
    QFETCH(int, pixel);
    QFETCH(int, band);
    QFETCH(QString, timeAt);

    const TimeAxis a = axisFrom(axis);
    QCOMPARE(a.bandAt(pixel, 40), qsizetype(band));
    // Cuts the time down to a whole minute, the precision of the table.
    QCOMPARE(a.timeAt(pixel, 40) / minute * minute, msecs(timeAt));
    // Inside a band, looking it up by pixel and by time must name the same one.
    if (band >= 0)
        QCOMPARE(a.bandOf(a.timeAt(pixel, 40)), qsizetype(band));
}

void tst_TimeAxis::collapseAndExpand_data()
{
    QTest::addColumn<QString>("steps"); // c<start>-<end> collapses, e<time> expands (minutes)
    QTest::addColumn<QString>("results"); // what each step returned
    QTest::addColumn<QString>("collapsed"); // in minutes

    QTest::newRow("one range") << "c0-420"
                               << "1"
                               << "0-420";
    QTest::newRow("kept in order") << "c720-780 c0-420"
                                   << "11"
                                   << "0-420 720-780";
    QTest::newRow("overlapping ones merge") << "c0-420 c400-500"
                                            << "11"
                                            << "0-500";
    QTest::newRow("touching ones merge") << "c0-420 c420-480"
                                         << "11"
                                         << "0-480";
    // The third range overlaps both others, so a single call has to join 0-60, 30-150 and 120-180
    // into one.
    QTest::newRow("one bridging two merges all three") << "c0-60 c120-180 c30-150"
                                                       << "111"
                                                       << "0-180";
    QTest::newRow("already collapsed as a whole is refused") << "c0-420 c60-120"
                                                             << "10"
                                                             << "0-420";
    QTest::newRow("empty and backwards are refused") << "c60-60 c120-60"
                                                     << "00"
                                                     << "";
    // Negative starts and ends past 1440 minutes are refused outright and not cut to the day.
    QTest::newRow("outside the day is refused") << "c-60-60 c1380-1500"
                                                << "00"
                                                << "";
    QTest::newRow("expand by a time inside") << "c0-420 c720-780 e750"
                                             << "111"
                                             << "0-420";
    // Ranges are half open: 420 is the first minute after the band, so expanding there finds
    // nothing, while 0 removes it.
    QTest::newRow("the start is inside, the end is not") << "c0-420 e420 e0"
                                                         << "101"
                                                         << "";
}

void tst_TimeAxis::collapseAndExpand()
{
    QFETCH(QString, steps);
    QFETCH(QString, results);
    QFETCH(QString, collapsed);

    TimeAxis axis;
    QString returned;
    // The steps act on one axis in turn, so each sees what the earlier ones left.
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        const quint64 keyBefore = axis.key();
        bool ok = false;
        if (step.startsWith(QLatin1Char('c'))) {
            // A leading minus belongs to the first number.
            const qsizetype dash = step.indexOf(QLatin1Char('-'), 2);
            ok = axis.collapse(step.mid(1, dash - 1).toInt() * minute,
                               step.mid(dash + 1).toInt() * minute);
        } else {
            ok = axis.expand(step.mid(1).toInt() * minute);
        }
        returned += ok ? QLatin1Char('1') : QLatin1Char('0');
        // A refused change leaves the key, so kept pictures stay; a change gives a new one.
        QCOMPARE(axis.key() != keyBefore, ok);
    }
    QCOMPARE(returned, results);
    QCOMPARE(rangesText(axis), collapsed);
    // No hours are cut in this test, so the axis is linear exactly when no range is left.
    QCOMPARE(axis.isLinear(), collapsed.isEmpty());
}

void tst_TimeAxis::refusedHoursShown()
{
    TimeAxis axis;
    // An empty range, a backwards one, a negative start and an end past the day are refused in
    // turn.
    QVERIFY(!axis.setShown(10 * hour, 10 * hour));
    QVERIFY(!axis.setShown(10 * hour, 9 * hour));
    QVERIFY(!axis.setShown(-hour, 9 * hour));
    QVERIFY(!axis.setShown(0, TimeAxis::DayLength + 1));
    // Still linear, so none of the refused calls left anything behind.
    QVERIFY(axis.isLinear());
    QVERIFY(axis.setShown(9 * hour, 17 * hour));
    QCOMPARE(axis.shownStart(), 9 * hour);
    QCOMPARE(axis.shownEnd(), 17 * hour);
    QVERIFY(!axis.isLinear());
}

void tst_TimeAxis::timeUnderGoesOnPastTheEnds()
{
    // A drag past the view's ends keeps going at the hour height, as on the linear day.
    const TimeAxis a = axisFrom(QStringLiteral("8:00-18:00 | 12:00-13:00"));
    // 40 pixels above the top is one hour before 8:00.
    QCOMPARE(a.timeUnder(-40, 40), qint64(7 * hour));
    // The axis is 9 * 40 + 20 = 380 pixels high, so 80 more are two hours after 18:00. timeAt()
    // stops at the last millisecond shown instead.
    QCOMPARE(a.timeUnder(380 + 80, 40), qint64(20 * hour));
    QCOMPARE(a.timeAt(380 + 80, 40), 18 * hour - 1);
}

void tst_TimeAxis::geometryOnTheAxis()
{
    const TimeAxis a = axisFrom(QStringLiteral("0:00-24:00 | 0:00-7:00"));
    const DayGeometry geometry(400, 50, TimeScale { 40, 0, &a });
    // Inside, across the band's end, after it.
    const std::vector<DayLayout::Span> spans { { 2 * hour, 3 * hour },
                                               { 6 * hour, 9 * hour },
                                               { 10 * hour, 11 * hour } };
    const DayLayout layout = DayLayout::compute(spans, 15 * minute);
    const qint32 inside = 0;
    const qint32 across = 1;
    // The block from 2:00 to 3:00 lies wholly in the band, where its snapped edges leave no
    // height.
    QVERIFY(geometry.blockRect(layout.placement(inside)).isEmpty());
    const QRect acrossRect = geometry.blockRect(layout.placement(across));
    QCOMPARE(acrossRect.top(), 20);
    // 9:00 lies at 20 + 2 * 40 = 100. The last row before it would be 99, and one more is left
    // free.
    QCOMPARE(acrossRect.bottom(), 98); // a pixel apart from whatever follows
    QCOMPARE(geometry.blockRect(layout.placement(2)).top(), 20 + 3 * 40);
    // A click lands on what is drawn: nothing in the band, the block just below it.
    QVERIFY(geometry.isInBand(10));
    QCOMPARE(geometry.blockAt(layout, QPoint(200, 10)), qsizetype(-1));
    // The x comes from the drawn rectangle, so the check does not depend on how the layout places
    // blocks sideways.
    QCOMPARE(geometry.blockAt(layout, QPoint(acrossRect.center().x(), 21)), qsizetype(across));
    // The walk over what is drawn skips the hidden block.
    QList<qint32> drawn;
    // The rectangle is taller than the day's 17 * 40 + 20 = 700 pixels, so the block at 2:00 is
    // missing because of its band and not because it was clipped.
    geometry.forEachDrawn(
            layout, DayOverflow(), QRect(0, 0, 400, 1000),
            [&](qint32 index, const QRect &) { drawn.append(index); }, [](qsizetype, QRect) {});
    QCOMPARE(drawn, QList<qint32>({ across, 2 }));
}

void tst_TimeAxis::slotCursorOnTheAxis_data()
{
    QTest::addColumn<QString>("axis");
    QTest::addColumn<int>("step"); // minutes
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys"); // d down, u up
    QTest::addColumn<QString>("slots"); // where each key leaves it

    // Going down, 12:00 is the stop for the band; 12:15 to 12:45 are passed over and the next key
    // reaches 13:00.
    QTest::newRow("a band is one stop on the way down")
            << "0:00-24:00 | 12:00-13:00" << 15 << "11:45"
            << "ddd"
            << "12:00 13:00 13:15";
    // Going up, the stop is the band's last slot, 12:45, as the cursor enters from below.
    QTest::newRow("a band is one stop on the way up") << "0:00-24:00 | 12:00-13:00" << 15 << "13:00"
                                                      << "uu"
                                                      << "12:45 11:45";
    QTest::newRow("kept within the hours shown") << "8:00-18:00 |" << 30 << "8:30"
                                                 << "uu"
                                                 << "8:00 8:00";
    // A slot has to start before 18:00, so with steps of an hour 17:00 is the last one.
    QTest::newRow("the last slot of the hours shown") << "8:00-18:00 |" << 60 << "16:00"
                                                      << "dd"
                                                      << "17:00 17:00";
    // Nothing is open above this band, so the second "u" stops at 6:55 and the third stays there,
    // without running on to 6:00.
    QTest::newRow("a band at the start of the hours shown")
            << "6:00-24:00 | 0:00-7:00" << 5 << "7:05"
            << "uuud"
            << "7:00 6:55 6:55 7:00";
}

void tst_TimeAxis::slotCursorOnTheAxis()
{
    QFETCH(QString, axis);
    QFETCH(int, step);
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, slots);

    const TimeAxis a = axisFrom(axis);
    SlotCursor cursor;
    cursor.setStep(step * minute);
    cursor.setAxis(&a);
    // Slots are counted over the whole day, whatever the axis hides: 96 for steps of 15 minutes.
    // The steps in the table divide the day evenly.
    QCOMPARE(cursor.slotCount(), 24 * 60 / step);
    cursor.place(msecs(start));
    QStringList visited;
    for (const QChar key : keys) {
        cursor.move(key == QLatin1Char('d') ? 1 : -1, false);
        // Without an AM/PM marker "h" gives hours from 0 to 23 with no leading zero, as the table
        // writes them.
        visited.append(QTime::fromMSecsSinceStartOfDay(cursor.slot()).toString(u"h:mm"));
    }
    QCOMPARE(visited.join(QLatin1Char(' ')), slots);
}

// Runs with a QCoreApplication only, so what is tested here must work without a GUI application.
QTEST_GUILESS_MAIN(tst_TimeAxis)
#include "tst_timeaxis.moc"
