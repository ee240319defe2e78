// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// Crowded days: which columns fit at the readable width, the "+N" markers over the rest, and
// hit testing that finds exactly what painting draws, on the days the benchmarks measure.
#include "daygeometry.h"
#include "daylayout.h"
#include "dayoverflow.h"
#include "pattern.h"
#include "timescale.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QTest>

#include <vector>

using namespace Zentrav;

namespace {

constexpr qint32 hour = TimeScale::MSecsPerHour;
constexpr qint32 minute = 60'000;

struct ExpectedMarker
{
    qint32 top;
    qint32 bottom;
    qint32 count;
    friend bool operator==(const ExpectedMarker &, const ExpectedMarker &) = default;
};

using Spans = std::vector<DayLayout::Span>;
using Markers = std::vector<ExpectedMarker>;

DayLayout::Span at(int h0, int m0, int h1, int m1)
{
    return { h0 * hour + m0 * minute, h1 * hour + m1 * minute };
}

// What the pixel shows: 0 for nothing, 1 + index for a block, -(1 + index) for a marker.
class DrawnImage
{
public:
    DrawnImage(int width, int height)
        : m_width(width)
        , m_height(height)
        , m_pixels(size_t(width) * size_t(height), 0)
    { }

    void fill(const QRect &rect, qint64 value)
    {
        const QRect clipped = rect.intersected(QRect(0, 0, m_width, m_height));
        for (int y = clipped.top(); y <= clipped.bottom(); ++y)
            for (int x = clipped.left(); x <= clipped.right(); ++x)
                m_pixels[size_t(y) * size_t(m_width) + size_t(x)] = value;
    }
    qint64 at(int x, int y) const { return m_pixels[size_t(y) * size_t(m_width) + size_t(x)]; }

private:
    int m_width;
    int m_height;
    std::vector<qint64> m_pixels;
};

} // namespace

Q_DECLARE_METATYPE(Spans)
Q_DECLARE_METATYPE(Markers)

class tst_CrowdedDay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void markers_data();
    void markers();
    void hiddenBlocksOfAMarker();
    void crowdedClusterShowsTheColumnsThatFit();
    void hitsMatchWhatIsDrawn_data();
    void hitsMatchWhatIsDrawn();
};

void tst_CrowdedDay::markers_data()
{
    QTest::addColumn<Spans>("spans");
    QTest::addColumn<qint32>("fitting");
    QTest::addColumn<Markers>("expected");

    const Spans four { at(9, 0, 10, 0), at(9, 0, 10, 0), at(9, 0, 10, 0), at(9, 0, 10, 0) };
    QTest::newRow("all fit") << four << 4 << Markers {};
    QTest::newRow("one column too many: two hidden behind the last place")
            << four << 3 << Markers { { 9 * hour, 10 * hour, 2 } };
    QTest::newRow("room for one place: only a marker")
            << four << 1 << Markers { { 9 * hour, 10 * hour, 4 } };
    QTest::newRow("a column count under one reads as one")
            << four << 0 << Markers { { 9 * hour, 10 * hour, 4 } };
    // A long block holds the first column; two crowds beside it, an hour apart, are hidden in
    // separate stretches of the same cluster.
    QTest::newRow("two stretches of one cluster")
            << Spans { at(8, 0, 12, 0),   at(9, 0, 9, 30),   at(9, 0, 9, 30),  at(9, 0, 9, 30),
                       at(11, 0, 11, 30), at(11, 0, 11, 30), at(11, 0, 11, 30) }
            << 3
            << Markers { { 9 * hour, 9 * hour + 30 * minute, 2 },
                         { 11 * hour, 11 * hour + 30 * minute, 2 } };
    // Hidden blocks that overlap one another make one stretch, however they chain.
    QTest::newRow("a chain of hidden blocks is one stretch")
            << Spans { at(9, 0, 11, 0), at(9, 0, 10, 0), at(9, 30, 10, 30), at(10, 0, 11, 0) } << 2
            << Markers { { 9 * hour, 11 * hour, 3 } };
    QTest::newRow("separate clusters, only the crowded one marked")
            << Spans { at(8, 0, 9, 0), at(8, 0, 9, 0), at(13, 0, 14, 0) } << 1
            << Markers { { 8 * hour, 9 * hour, 2 } };
    // The five sample meetings lie in three columns; hidden blocks that only touch are
    // separate stretches.
    QTest::newRow("sample meetings in two places") << Spans {
        at(9, 0, 9, 45), at(9, 30, 11, 0), at(12, 30, 14, 0), at(10, 0, 12, 45), at(11, 0, 13, 0)
    } << 2 << Markers { { 9 * hour + 30 * minute, 11 * hour, 1 }, { 11 * hour, 14 * hour, 2 } };
}

void tst_CrowdedDay::markers()
{
    QFETCH(Spans, spans);
    QFETCH(qint32, fitting);
    QFETCH(Markers, expected);

    const DayLayout layout = DayLayout::compute(spans, 0);
    const DayOverflow overflow = DayOverflow::compute(layout, fitting);
    Markers actual;
    qint32 hidden = 0;
    for (qsizetype m = 0; m < overflow.size(); ++m) {
        const DayOverflow::Marker &marker = overflow.marker(m);
        actual.push_back({ marker.top, marker.bottom, marker.count });
        qint32 listed = 0;
        overflow.forEachHidden(layout, m, [&](qint32 index) {
            ++listed;
            // Each listed block is one the marker stands for, drawn within its time.
            QCOMPARE(overflow.markerOf(layout, index), m);
            QVERIFY(layout.top(index) >= marker.top && layout.bottom(index) <= marker.bottom);
        });
        QCOMPARE(listed, marker.count);
        hidden += listed;
    }
    QCOMPARE(actual, expected);
    // Every block is either in a shown column or behind exactly one marker.
    qint32 behindMarkers = 0;
    for (qsizetype i = 0; i < layout.size(); ++i) {
        const qint32 shown = overflow.shownColumns(layout.placement(i).columns);
        const bool isHidden = layout.column(i) >= shown;
        QCOMPARE(overflow.markerOf(layout, i) >= 0, isHidden);
        behindMarkers += isHidden ? 1 : 0;
    }
    QCOMPARE(behindMarkers, hidden);
}

// A marker lists its own stretch's hidden blocks only, in drawing order (by start).
void tst_CrowdedDay::hiddenBlocksOfAMarker()
{
    const Spans spans { at(8, 0, 12, 0),   at(9, 0, 9, 30),   at(9, 0, 9, 30),  at(9, 10, 9, 40),
                        at(11, 0, 11, 30), at(11, 0, 11, 30), at(11, 0, 11, 30) };
    const DayLayout layout = DayLayout::compute(spans, 0);
    const DayOverflow overflow = DayOverflow::compute(layout, 3);
    QCOMPARE(overflow.size(), 2);
    std::vector<qint32> first;
    overflow.forEachHidden(layout, 0, [&](qint32 index) { first.push_back(index); });
    QCOMPARE(first, (std::vector<qint32> { 2, 3 }));
    std::vector<qint32> second;
    overflow.forEachHidden(layout, 1, [&](qint32 index) { second.push_back(index); });
    QCOMPARE(second, (std::vector<qint32> { 5, 6 }));
    QCOMPARE(overflow.markerAt(9 * hour + 35 * minute), 0);
    QCOMPARE(overflow.markerAt(9 * hour + 40 * minute), -1);
    QCOMPARE(overflow.markerAt(11 * hour), 1);
    QCOMPARE(overflow.firstEndingAfter(10 * hour), 1);
}

// 151 columns in a 400 pixel view: the first twelve are drawn, never narrower than the
// minimum, a block widened across most of them ends at the last shown one, and the rest are
// behind one marker in the last place, which hit testing finds where nothing else is.
void tst_CrowdedDay::crowdedClusterShowsTheColumnsThatFit()
{
    Spans spans { at(8, 0, 12, 0) };
    for (int i = 0; i < 150; ++i)
        spans.push_back(at(9, 0, 9, 30));
    spans.push_back(at(10, 0, 11, 0));
    const DayLayout layout = DayLayout::compute(spans, 0);
    const qsizetype wide = qsizetype(spans.size()) - 1;
    QCOMPARE(layout.placement(wide).columnSpan, 150);

    const int minimumWidth = 24;
    const DayGeometry narrow(400, 50, TimeScale { 40, 0 }, Qt::LeftToRight, minimumWidth);
    // 342 pixels of columns, 26 a column with its gap.
    QCOMPARE(narrow.fittingColumns(), 13);
    QVERIFY(narrow.isCrowded(151));
    const DayOverflow overflow = DayOverflow::compute(layout, narrow.fittingColumns());
    qint32 drawn = 0;
    for (qsizetype i = 0; i < layout.size(); ++i) {
        const QRect rect = narrow.blockRect(layout.placement(i));
        QCOMPARE(rect.isEmpty(), layout.column(i) >= 12);
        if (!rect.isEmpty()) {
            ++drawn;
            QVERIFY2(rect.width() >= minimumWidth, qPrintable(QString::number(rect.width())));
        }
    }
    QCOMPARE(drawn, 13); // the long one, eleven short ones and the wide one
    const QRect wideRect = narrow.blockRect(layout.placement(wide));
    QCOMPARE(wideRect.left(), narrow.blockRect(layout.placement(1)).left());
    QVERIFY(wideRect.right() < narrow.markerRect(overflow.marker(0)).left());

    QCOMPARE(overflow.size(), 1);
    QCOMPARE(overflow.marker(0).count, 139);
    const QRect marker = narrow.markerRect(overflow.marker(0));
    QCOMPARE(marker.right(), 400 - DayGeometry::RightMargin - DayGeometry::BlockGap - 1);
    QVERIFY(marker.width() >= minimumWidth);
    QCOMPARE(narrow.markerAt(overflow, marker.center()), 0);
    QCOMPARE(narrow.blockAt(layout, marker.center()), -1);
    QCOMPARE(narrow.markerAt(overflow, wideRect.center()), -1);
    QCOMPARE(narrow.blockAt(layout, wideRect.center()), wide);
    // Mirrored, the marker is on the left.
    const DayGeometry mirrored(400, 50, TimeScale { 40, 0 }, Qt::RightToLeft, minimumWidth);
    const QRect mirroredMarker = mirrored.markerRect(overflow.marker(0));
    QCOMPARE(mirroredMarker.left(), 399 - marker.right());
    QCOMPARE(mirrored.markerAt(overflow, mirroredMarker.center()), 0);

    // With room for every column nothing is hidden.
    const DayGeometry roomy(5000, 50, TimeScale { 40, 0 }, Qt::LeftToRight, minimumWidth);
    QVERIFY(!roomy.isCrowded(151));
    QCOMPARE(DayOverflow::compute(layout, roomy.fittingColumns()).size(), 0);
    QCOMPARE(roomy.blockAt(layout, roomy.blockRect(layout.placement(wide)).center()), wide);
}

void tst_CrowdedDay::hitsMatchWhatIsDrawn_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("hourHeight");
    QTest::addColumn<int>("scroll");
    QTest::addColumn<bool>("rightToLeft");

    for (const auto pattern : { workload::Pattern::Sample, workload::Pattern::Random }) {
        for (const int n : { 10, 1000, 10'000, 100'000 }) {
            const QByteArray name
                    = QByteArray(workload::name(pattern)) + ' ' + QByteArray::number(n);
            QTest::newRow(QByteArray(name + ", the benchmarks' view").constData())
                    << int(pattern) << n << workload::HourHeight << 10 * workload::HourHeight
                    << false;
            QTest::newRow(
                    QByteArray(name + ", right to left, 61 pixels an hour, scrolled").constData())
                    << int(pattern) << n << 61 << 61 * 9 + 17 << true;
        }
    }
}

// The geometry that hit testing reads (the cluster at a time, the column at an x, the marker at
// a time) against what the paint walk draws, pixel by pixel, with a distinct value per block
// and per marker: a click lands on what is drawn under it, never on a hidden block.
void tst_CrowdedDay::hitsMatchWhatIsDrawn()
{
    QFETCH(int, pattern);
    QFETCH(int, count);
    QFETCH(int, hourHeight);
    QFETCH(int, scroll);
    QFETCH(bool, rightToLeft);

    const Spans spans = workload::spans(workload::items(workload::Pattern(pattern), count));
    const int lineHeight = workload::FallbackLineHeight;
    const DayLayout layout
            = DayLayout::compute(spans, DayGeometry::minimumBlockLength(hourHeight, lineHeight));
    const int width = workload::ViewWidth;
    const int height = workload::ViewHeight;
    const DayGeometry geometry(width, 58, TimeScale { hourHeight, scroll },
                               rightToLeft ? Qt::RightToLeft : Qt::LeftToRight,
                               DayGeometry::minimumBlockWidth(3 * 7 + 8));
    const DayOverflow overflow = DayOverflow::compute(layout, geometry.fittingColumns());

    DrawnImage image(width, height);
    qsizetype blocks = 0;
    qsizetype markers = 0;
    geometry.forEachDrawn(
            layout, overflow, QRect(0, 0, width, height),
            [&](qint32 index, const QRect &rect) {
                QVERIFY(rect.width() >= geometry.minimumBlockWidth());
                image.fill(rect, 1 + index);
                ++blocks;
            },
            [&](qsizetype marker, const QRect &rect) {
                image.fill(rect, -1 - marker);
                ++markers;
            });
    if (count >= 1000)
        QVERIFY(markers > 0); // these days are crowded at this width
    QVERIFY(blocks > 0);

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QPoint point(x, y);
            const qsizetype block = geometry.blockAt(layout, point);
            const qsizetype marker = geometry.markerAt(overflow, point);
            const qint64 hit = block >= 0 ? 1 + block : marker >= 0 ? -1 - marker : 0;
            if (block >= 0 && marker >= 0)
                QFAIL(qPrintable(QStringLiteral("%1,%2 hits block %3 and marker %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(block)
                                         .arg(marker)));
            if (hit != image.at(x, y))
                QFAIL(qPrintable(QStringLiteral("%1,%2: drawn %3, hit %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(image.at(x, y))
                                         .arg(hit)));
        }
    }
}

QTEST_GUILESS_MAIN(tst_CrowdedDay)
#include "tst_crowdedday.moc"
