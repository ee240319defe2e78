// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "daygeometry.h"
#include "daylayout.h"
#include "timescale.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QTest>

#include <array>
#include <cmath>
#include <random>
#include <vector>

using namespace Zentrav;

using Placement = DayLayout::Placement;

namespace {

constexpr qint32 hour = TimeScale::MSecsPerHour;
constexpr qint32 minute = 60'000;

// The block drawn last under the point, found by looking at every block.
qsizetype referenceBlockAt(const DayGeometry &geometry, const DayLayout &layout, QPoint point)
{
    qsizetype hit = -1;
    for (const qint32 index : layout.order()) {
        if (geometry.blockRect(layout.placement(index)).contains(point))
            hit = index;
    }
    return hit;
}

} // namespace

class tst_DayGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columnsTileTheWidth_data();
    void columnsTileTheWidth();
    void blockHeight_data();
    void blockHeight();
    void noRoom();
    void viewportWidthForIsTheLeastThatFits_data();
    void viewportWidthForIsTheLeastThatFits();
    void blockAt_data();
    void blockAt();
    void blockAtMatchesTheDrawnBlocks();
    void timeAtAndY_data();
    void timeAtAndY();
};

void tst_DayGeometry::columnsTileTheWidth_data()
{
    QTest::addColumn<int>("viewportWidth");
    QTest::addColumn<int>("gutterWidth");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("minimumWidth");

    QTest::newRow("one column") << 400 << 50 << 1 << 24;
    QTest::newRow("two columns") << 400 << 50 << 2 << 24;
    QTest::newRow("three columns, uneven width") << 401 << 50 << 3 << 24;
    QTest::newRow("seven columns") << 640 << 47 << 7 << 24;
    QTest::newRow("narrow, with a narrow minimum") << 90 << 50 << 4 << 5;
    QTest::newRow("exactly as many as fit") << 400 << 50 << 13 << 24;
}

void tst_DayGeometry::columnsTileTheWidth()
{
    QFETCH(int, viewportWidth);
    QFETCH(int, gutterWidth);
    QFETCH(int, columns);
    QFETCH(int, minimumWidth);

    const DayGeometry geometry(viewportWidth, gutterWidth, TimeScale { 40, 0 }, Qt::LeftToRight,
                               minimumWidth);
    QVERIFY(!geometry.isCrowded(columns));
    const int left = gutterWidth + DayGeometry::BlockGap;
    const int right = viewportWidth - DayGeometry::RightMargin;
    int expectedLeft = left;
    for (qint32 column = 0; column < columns; ++column) {
        const QRect rect = geometry.blockRect(Placement { 9 * hour, 10 * hour, column, columns });
        QCOMPARE(rect.left(), expectedLeft);
        // Columns differ in width by at most a pixel.
        const double share = double(right - left) / columns;
        QVERIFY2(std::abs(rect.width() + DayGeometry::BlockGap - share) < 1.0,
                 qPrintable(QString::number(rect.width())));
        QVERIFY(rect.width() >= minimumWidth);
        expectedLeft = rect.left() + rect.width() + DayGeometry::BlockGap;
    }
    // The last column ends one gap before the right margin.
    QCOMPARE(expectedLeft, right);

    // A block drawn across columns runs from the left edge of its first to the right edge of
    // its last, over the gaps between them.
    auto single = [&](qint32 column) {
        return geometry.blockRect(Placement { 9 * hour, 10 * hour, column, columns });
    };
    for (qint32 column = 0; column < columns; ++column) {
        for (qint32 span = 2; column + span <= columns; ++span) {
            const QRect rect
                    = geometry.blockRect(Placement { 9 * hour, 10 * hour, column, columns, span });
            QCOMPARE(rect.left(), single(column).left());
            QCOMPARE(rect.right(), single(column + span - 1).right());
            QCOMPARE(rect.top(), single(column).top());
            QCOMPARE(rect.height(), single(column).height());
        }
    }
}

void tst_DayGeometry::blockHeight_data()
{
    QTest::addColumn<int>("hourHeight");
    QTest::addColumn<int>("offset");
    QTest::addColumn<qint32>("top");
    QTest::addColumn<qint32>("bottom");
    QTest::addColumn<int>("expectedTop");
    QTest::addColumn<int>("expectedHeight");

    // A pixel is left free below each block, so blocks that follow each other stay apart.
    QTest::newRow("one hour") << 40 << 0 << 9 * hour << 10 * hour << 360 << 39;
    QTest::newRow("scrolled") << 40 << 300 << 9 * hour << 10 * hour << 60 << 39;
    QTest::newRow("scrolled past it") << 40 << 500 << 9 * hour << 10 * hour << -140 << 39;
    QTest::newRow("half an hour, rounded")
            << 25 << 0 << 9 * hour << 9 * hour + 30 * minute << 225 << 12;
    QTest::newRow("end of the day") << 40 << 0 << 23 * hour << 24 * hour << 920 << 39;
    QTest::newRow("too short to draw") << 40 << 0 << 9 * hour << 9 * hour + minute << 360 << 0;
}

void tst_DayGeometry::blockHeight()
{
    QFETCH(int, hourHeight);
    QFETCH(int, offset);
    QFETCH(qint32, top);
    QFETCH(qint32, bottom);
    QFETCH(int, expectedTop);
    QFETCH(int, expectedHeight);

    const DayGeometry geometry(400, 50, TimeScale { hourHeight, offset });
    const QRect rect = geometry.blockRect(Placement { top, bottom, 0, 1 });
    QCOMPARE(rect.top(), expectedTop);
    QCOMPARE(rect.height(), expectedHeight);
}

void tst_DayGeometry::noRoom()
{
    // The viewport is not wider than the gutter and the margins.
    const DayGeometry geometry(50 + DayGeometry::BlockGap + DayGeometry::RightMargin, 50,
                               TimeScale { 40, 0 });
    QVERIFY(geometry.blockRect(Placement { 9 * hour, 10 * hour, 0, 1 }).isEmpty());
    QVERIFY(DayGeometry(30, 50, TimeScale {}).blockRect(Placement { 0, hour, 0, 1 }).isEmpty());
    QCOMPARE(DayGeometry(30, 50, TimeScale {}).dayArea(100).width(), 0);
}

void tst_DayGeometry::viewportWidthForIsTheLeastThatFits_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("gutter");
    QTest::addColumn<int>("minimumBlockWidth");
    QTest::newRow("one column") << 1 << 50 << 24;
    QTest::newRow("three of the default width") << 3 << 50 << DayGeometry::DefaultMinimumBlockWidth;
    QTest::newRow("three of a large font") << 3 << 120 << 97;
    QTest::newRow("many narrow") << 40 << 0 << 1;
}

// The width that a calendar's minimum size asks for holds that many columns, and a pixel less
// holds one fewer.
void tst_DayGeometry::viewportWidthForIsTheLeastThatFits()
{
    QFETCH(int, columns);
    QFETCH(int, gutter);
    QFETCH(int, minimumBlockWidth);
    const int width = DayGeometry::viewportWidthFor(columns, gutter, minimumBlockWidth);
    auto fitting = [&](int viewportWidth) {
        return DayGeometry(viewportWidth, gutter, TimeScale { 40, 0 }, Qt::LeftToRight,
                           minimumBlockWidth)
                .fittingColumns();
    };
    QCOMPARE(fitting(width), columns);
    QCOMPARE(fitting(width - 1), std::max(1, columns - 1));
}

void tst_DayGeometry::blockAt_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<qsizetype>("expected");

    // Five meetings (see spans below) at 40 pixels an hour in a 400 pixel wide viewport with a
    // 50 pixel gutter: three columns, left edges at x 52, 166 and 280. The second meeting
    // (9:30-11:00, y 380-439) is drawn across the second and third, x 166-391.
    QTest::newRow("first meeting") << QPoint(100, 370) << qsizetype(0);
    QTest::newRow("second meeting beside it") << QPoint(200, 390) << qsizetype(1);
    QTest::newRow("fourth meeting, under the first") << QPoint(100, 450) << qsizetype(3);
    QTest::newRow("fifth meeting, under the second") << QPoint(200, 450) << qsizetype(4);
    QTest::newRow("third meeting, rightmost") << QPoint(300, 510) << qsizetype(2);
    QTest::newRow("top row of a block") << QPoint(100, 360) << qsizetype(0);
    QTest::newRow("left edge of a block") << QPoint(166, 380) << qsizetype(1);
    QTest::newRow("gap between columns") << QPoint(164, 380) << qsizetype(-1);
    QTest::newRow("free pixel below a block") << QPoint(200, 439) << qsizetype(-1);
    QTest::newRow("gutter") << QPoint(20, 370) << qsizetype(-1);
    QTest::newRow("gap beside the gutter") << QPoint(51, 370) << qsizetype(-1);
    QTest::newRow("right margin") << QPoint(396, 510) << qsizetype(-1);
    QTest::newRow("outside the viewport") << QPoint(400, 510) << qsizetype(-1);
    QTest::newRow("before the first meeting") << QPoint(100, 300) << qsizetype(-1);
    QTest::newRow("after the last meeting") << QPoint(300, 600) << qsizetype(-1);
    QTest::newRow("free column") << QPoint(300, 370) << qsizetype(-1);
    QTest::newRow("second meeting, widened into the third column")
            << QPoint(300, 400) << qsizetype(1);
    QTest::newRow("gap the second meeting is drawn over") << QPoint(279, 400) << qsizetype(1);
    QTest::newRow("right edge of the widened block") << QPoint(391, 400) << qsizetype(1);
    QTest::newRow("beside the widened block") << QPoint(392, 400) << qsizetype(-1);
    QTest::newRow("third column after the widened block") << QPoint(300, 460) << qsizetype(-1);
}

void tst_DayGeometry::blockAt()
{
    QFETCH(QPoint, point);
    QFETCH(qsizetype, expected);

    const std::vector<DayLayout::Span> spans { { 9 * hour, 9 * hour + 45 * minute },
                                               { 9 * hour + 30 * minute, 11 * hour },
                                               { 12 * hour + 30 * minute, 14 * hour },
                                               { 10 * hour, 12 * hour + 45 * minute },
                                               { 11 * hour, 13 * hour } };
    const DayLayout layout = DayLayout::compute(spans, 15 * minute);
    const DayGeometry geometry(400, 50, TimeScale { 40, 0 });
    QCOMPARE(geometry.blockAt(layout, point), expected);
    // Mirrored for a right-to-left layout: the same block at the mirrored point, drawn there.
    const DayGeometry mirrored(400, 50, TimeScale { 40, 0 }, Qt::RightToLeft);
    const QPoint mirroredPoint(399 - point.x(), point.y());
    QCOMPARE(mirrored.blockAt(layout, mirroredPoint), expected);
    if (expected >= 0) {
        const QRect drawn = mirrored.blockRect(layout.placement(expected));
        QVERIFY(drawn.contains(mirroredPoint));
        QCOMPARE(drawn, mirrored.visual(geometry.blockRect(layout.placement(expected))));
        QCOMPARE(drawn.left(), 399 - geometry.blockRect(layout.placement(expected)).right());
    }
}

// Hit testing asks the layout for the blocks near the point only; it must still find exactly
// the block drawn there, also at rounded edges, small hour heights and with the view scrolled.
void tst_DayGeometry::blockAtMatchesTheDrawnBlocks()
{
    std::mt19937 random(39);
    auto below = [&random](int bound) {
        return int(random() % unsigned(bound));
    };
    for (int round = 0; round < 300; ++round) {
        const int hourHeight = std::array<int, 5> { 7, 25, 40, 61, 200 }[size_t(below(5))];
        const TimeScale scale { hourHeight, below(hourHeight * 24) };
        const DayGeometry geometry(200 + below(500), 30 + below(40), scale,
                                   below(3) == 0 ? Qt::RightToLeft : Qt::LeftToRight);
        // Some days dense, where blocks widen across several columns and next to each other.
        std::vector<DayLayout::Span> spans(
                static_cast<size_t>(round % 4 == 3 ? 60 + below(100) : below(40)));
        for (DayLayout::Span &s : spans) {
            s.start = below(DayLayout::DayLength);
            s.end = s.start + below(3 * hour);
        }
        const DayLayout layout = DayLayout::compute(spans, scale.duration(12));
        for (int probe = 0; probe < 400; ++probe) {
            const QPoint point(below(geometry.viewportWidth() + 10) - 5,
                               below(scale.dayHeight() + 20) - 10 - scale.offset);
            const qsizetype expected = referenceBlockAt(geometry, layout, point);
            QVERIFY2(geometry.blockAt(layout, point) == expected,
                     qPrintable(QStringLiteral("round %1, point %2,%3: expected block %4")
                                        .arg(round)
                                        .arg(point.x())
                                        .arg(point.y())
                                        .arg(expected)));
        }
    }
}

void tst_DayGeometry::timeAtAndY_data()
{
    QTest::addColumn<int>("hourHeight");
    QTest::addColumn<int>("offset");

    QTest::newRow("40 pixels an hour") << 40 << 0;
    QTest::newRow("scrolled") << 40 << 333;
    QTest::newRow("97 pixels an hour") << 97 << 1000;
    QTest::newRow("one pixel an hour") << 1 << 0;
}

void tst_DayGeometry::timeAtAndY()
{
    QFETCH(int, hourHeight);
    QFETCH(int, offset);

    const TimeScale scale { hourHeight, offset };
    QCOMPARE(scale.y(0), double(-offset));
    QCOMPARE(scale.y(TimeScale::DayLength), double(scale.dayHeight() - offset));
    // The time at a pixel is the last one drawn at or above it.
    for (int pixel = -offset; pixel < scale.dayHeight() - offset; ++pixel) {
        const qint32 t = scale.timeAt(pixel);
        QVERIFY2(scale.y(t) <= pixel && scale.y(t + 1) > pixel,
                 qPrintable(QStringLiteral("pixel %1 gave %2").arg(pixel).arg(t)));
    }
    // Outside the day it is clamped to the day.
    QCOMPARE(scale.timeAt(-offset - 1), 0);
    QCOMPARE(scale.timeAt(-offset - 1e6), 0);
    QCOMPARE(scale.timeAt(scale.dayHeight() - offset), TimeScale::DayLength - 1);
    QCOMPARE(scale.timeAt(1e9), TimeScale::DayLength - 1);
    // A duration covers at least its pixels, and one millisecond less would not.
    for (int pixels : { 1, 3, 12, 40 }) {
        const qint32 d = scale.duration(pixels);
        QVERIFY(scale.y(d) - scale.y(0) >= pixels);
        QVERIFY(scale.y(d - 1) - scale.y(0) < pixels);
    }
}

QTEST_GUILESS_MAIN(tst_DayGeometry)
#include "tst_daygeometry.moc"
