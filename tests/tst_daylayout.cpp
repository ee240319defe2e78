// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "daylayout.h"
#include "support/hourminute.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTest>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <random>
#include <vector>

using namespace Zentrav;

using Span = DayLayout::Span;
using Placement = DayLayout::Placement;

namespace {

constexpr qint32 minute = 60'000;

qint32 parseTime(QStringView text)
{
    return qint32(TestSupport::hourMinute(text));
}

using TestSupport::hourMinuteText;

// "9:00-9:45 9:30-11:00" -> the spans in that order.
std::vector<Span> parseSpans(const QString &text)
{
    std::vector<Span> spans;
    const QStringList items = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const qsizetype dash = item.indexOf(QLatin1Char('-'));
        spans.push_back(Span { parseTime(QStringView(item).left(dash)),
                               parseTime(QStringView(item).mid(dash + 1)) });
    }
    return spans;
}

// Each placement as "top-bottom column/columns", with "+span" when it is drawn across more
// than its own column, in input order.
QString describe(const DayLayout &layout)
{
    QStringList parts;
    for (qsizetype i = 0; i < layout.size(); ++i) {
        const Placement p = layout.placement(i);
        QString part = QStringLiteral("%1-%2 %3/%4")
                               .arg(hourMinuteText(p.top), hourMinuteText(p.bottom))
                               .arg(p.column)
                               .arg(p.columns);
        if (p.columnSpan != 1)
            part += QStringLiteral("+%1").arg(p.columnSpan);
        parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

// Drawn ranges are half open, so blocks that only touch share no time, and neither does a
// zero-height block (possible without a minimum length) with anything.
bool overlap(const Placement &a, const Placement &b)
{
    return std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

QList<qint32> intersecting(const DayLayout &layout, qint32 from, qint32 to)
{
    QList<qint32> found;
    layout.forEachIntersecting(from, to, [&](qint32 index) { found.append(index); });
    return found;
}

// Checks the widths by looking at every pair: drawn blocks never share a column at the same
// time, and each is as wide as it can be, the column after its last being the end of its
// cluster or one holding a block it overlaps. The first fault found, or an empty string.
QString widthFault(const std::vector<Placement> &p)
{
    for (size_t i = 0; i < p.size(); ++i) {
        const Placement &a = p[i];
        const qint32 end = a.column + a.columnSpan;
        if (a.columnSpan < 1 || end > a.columns)
            return QStringLiteral(": span %1 drawn across columns %2 to %3 of %4")
                    .arg(i)
                    .arg(a.column)
                    .arg(end - 1)
                    .arg(a.columns);
        bool stopped = end == a.columns;
        for (size_t j = 0; j < p.size(); ++j) {
            const Placement &b = p[j];
            if (j == i || !overlap(a, b))
                continue;
            stopped = stopped || b.column == end;
            if (std::max(a.column, b.column) < std::min(end, b.column + b.columnSpan))
                return QStringLiteral(": spans %1 and %2 are drawn in one column at once")
                        .arg(i)
                        .arg(j);
        }
        if (!stopped)
            return QStringLiteral(": span %1 could widen past column %2").arg(i).arg(end - 1);
    }
    return QString();
}

} // namespace

class tst_DayLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layout_data();
    void layout();
    void queries_data();
    void queries();
    void randomDaysAgainstBruteForce();
    void extendingGivesTheSameLayout();
    void spanAtFindsTheBlockOfEachColumn();
    void widensAcrossThousandsOfColumns();
    void rangeQueriesOnALargeDay();
};

namespace {

// A random day of n spans on a 15-minute grid, some of them zero length.
std::vector<Span> randomSpans(std::mt19937 &random, int n)
{
    std::vector<Span> spans;
    for (int i = 0; i < n; ++i) {
        const qint32 start = qint32(random() % 96) * 15 * minute;
        const qint32 length = qint32(random() % 13) * 15 * minute;
        spans.push_back(Span { start, std::min(DayLayout::DayLength, start + length) });
    }
    return spans;
}

} // namespace

namespace {

// Everything a layout answers: placements, order, clusters, each column's blocks and what is
// found in each column at each block's top.
void compareLayouts(const DayLayout &actual, const DayLayout &expected, const QString &context)
{
    QVERIFY2(describe(actual) == describe(expected), qPrintable(context));
    QVERIFY2(std::ranges::equal(actual.order(), expected.order()), qPrintable(context));
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(actual.positionOf(i) == expected.positionOf(i), qPrintable(context));
    QVERIFY2(actual.clusterCount() == expected.clusterCount(), qPrintable(context));
    for (qsizetype c = 0; c < expected.clusterCount(); ++c) {
        const DayLayout::ClusterRange a = actual.cluster(c);
        const DayLayout::ClusterRange e = expected.cluster(c);
        QVERIFY2(a.top == e.top && a.bottom == e.bottom && a.columns == e.columns
                         && a.first == e.first && a.end == e.end,
                 qPrintable(context + QStringLiteral(", cluster %1").arg(c)));
        for (qint32 column = 0; column < e.columns; ++column) {
            QList<qint32> inActual;
            QList<qint32> inExpected;
            actual.forEachInColumn(c, column, 0, DayLayout::DayLength,
                                   [&](qint32 i) { inActual.append(i); });
            expected.forEachInColumn(c, column, 0, DayLayout::DayLength,
                                     [&](qint32 i) { inExpected.append(i); });
            QVERIFY2(inActual == inExpected,
                     qPrintable(context
                                + QStringLiteral(", cluster %1 column %2").arg(c).arg(column)));
        }
        for (qsizetype k = e.first; k < e.end; ++k) {
            const qint32 t = expected.top(expected.order()[size_t(k)]);
            for (qint32 column = 0; column < e.columns; ++column) {
                QVERIFY2(actual.spanAt(c, column, t) == expected.spanAt(c, column, t),
                         qPrintable(context
                                    + QStringLiteral(", cluster %1 column %2 at %3")
                                              .arg(c)
                                              .arg(column)
                                              .arg(t)));
            }
        }
    }
}

} // namespace

void tst_DayLayout::extendingGivesTheSameLayout()
{
    std::mt19937 random(2024);
    for (int round = 0; round < 600; ++round) {
        // Mostly small days on a coarse grid; every tenth a few hundred to two thousand on a
        // grid of one minute, where the later steps add a few, as a host adds them.
        const bool large = round % 10 == 9;
        std::vector<Span> spans = randomSpans(random, int(random() % 80));
        if (large) {
            spans.clear();
            const int n = 300 + int(random() % 1700);
            for (int i = 0; i < n; ++i) {
                const qint32 start = qint32(random() % 1440) * minute;
                const qint32 length = qint32(random() % 240) * minute;
                spans.push_back(Span { start, std::min(DayLayout::DayLength, start + length) });
            }
        }
        const qint32 minimum = round % 3 == 0 ? 0 : 20 * minute;
        // Laid out in up to three steps, the later ones appended to what is laid out.
        const size_t kept = spans.empty() ? 0
                : large                   ? spans.size() - 1 - random() % 6
                                          : random() % (spans.size() + 1);
        const size_t more = kept + random() % (spans.size() - kept + 1);
        DayLayout extended = DayLayout::compute(std::span(spans).first(kept), minimum);
        extended.append(std::span(spans).subspan(kept, more - kept));
        extended.append(std::span(spans).subspan(more));
        compareLayouts(extended, DayLayout::compute(spans, minimum),
                       QStringLiteral("round %1, %2 spans, %3 kept, then %4")
                               .arg(round)
                               .arg(spans.size())
                               .arg(kept)
                               .arg(more));
        if (QTest::currentTestFailed())
            return;
    }
}

void tst_DayLayout::spanAtFindsTheBlockOfEachColumn()
{
    std::mt19937 random(77);
    for (int round = 0; round < 500; ++round) {
        const std::vector<Span> spans = randomSpans(random, int(random() % 60));
        const DayLayout layout = DayLayout::compute(spans, round % 2 ? 0 : 25 * minute);
        // Each cluster's members stand together in the drawing order, inside its time range,
        // and the clusters hold every block that has a height.
        qsizetype members = 0;
        for (qsizetype c = 0; c < layout.clusterCount(); ++c) {
            const DayLayout::ClusterRange range = layout.cluster(c);
            QVERIFY(c == 0 || layout.cluster(c - 1).bottom <= range.top);
            for (qsizetype k = range.first; k < range.end; ++k) {
                const Placement &p = layout.placement(layout.order()[size_t(k)]);
                if (p.top == p.bottom)
                    continue;
                ++members;
                QVERIFY(range.top <= p.top && p.bottom <= range.bottom);
                QCOMPARE(p.columns, range.columns);
            }
            // The bounded search sees exactly that cluster's blocks that meet the range.
            const qint32 from = qint32(random() % quint32(DayLayout::DayLength));
            const qint32 to = from + qint32(random() % (4 * 3600'000));
            QList<qint32> expected;
            for (qsizetype k = range.first; k < range.end; ++k) {
                const qint32 i = layout.order()[size_t(k)];
                if (layout.placement(i).top < to && layout.placement(i).bottom > from)
                    expected.append(i);
            }
            QList<qint32> found;
            layout.forEachIntersecting(from, to, range.first, range.end,
                                       [&](qint32 i) { found.append(i); });
            QCOMPARE(found, expected);
        }
        const auto flat
                = std::count_if(layout.order().begin(), layout.order().end(), [&](qint32 i) {
                      return layout.placement(i).top == layout.placement(i).bottom;
                  });
        QCOMPARE(members, layout.size() - qsizetype(flat));
        for (int probe = 0; probe < 40; ++probe) {
            const qint32 t = qint32(random() % quint32(DayLayout::DayLength));
            // Brute force: the blocks drawn across t, by every column they are drawn in.
            std::map<qint32, qint32> byColumn;
            qint32 columns = 0;
            for (qsizetype i = 0; i < layout.size(); ++i) {
                const Placement p = layout.placement(i);
                if (p.top <= t && t < p.bottom) {
                    for (qint32 column = p.column; column < p.column + p.columnSpan; ++column) {
                        QVERIFY(!byColumn.count(column)); // one per column
                        byColumn[column] = qint32(i);
                    }
                    columns = p.columns;
                }
            }
            const qsizetype cluster = layout.clusterAt(t);
            QCOMPARE(cluster >= 0, !byColumn.empty());
            if (cluster < 0)
                continue;
            QCOMPARE(layout.clusterColumns(cluster), columns);
            for (qint32 column = -1; column <= columns; ++column) {
                const auto found = byColumn.find(column);
                QCOMPARE(layout.spanAt(cluster, column, t),
                         found == byColumn.end() ? -1 : found->second);
            }
        }
    }
}

// A long block holds one cluster together. After it, 5000 blocks start a millisecond apart and
// take a column each, one of them running on past the others. Blocks that come later take the
// first column the others left and widen across thousands of those they only touch, so the
// search for how far they reach and the lookup of what is drawn in a column cross every level
// of their indexes.
void tst_DayLayout::widensAcrossThousandsOfColumns()
{
    constexpr qint32 hour = 60 * minute;
    constexpr qint32 copies = 5000;
    constexpr qint32 runsOn = 4900; // also its column
    std::vector<Span> spans { { 8 * hour, 18 * hour } };
    for (qint32 i = 1; i <= copies; ++i)
        spans.push_back(Span { 9 * hour + i, i == runsOn ? 11 * hour + 30 * minute : 10 * hour });
    const qint32 stopped = qint32(spans.size());
    spans.push_back(Span { 10 * hour, 12 * hour });
    const qint32 toTheEnd = qint32(spans.size());
    spans.push_back(Span { 12 * hour, 12 * hour + 30 * minute });
    const DayLayout layout = DayLayout::compute(spans, 0);

    QCOMPARE(layout.placement(runsOn).column, runsOn);
    QCOMPARE(layout.placement(stopped).column, 1);
    QCOMPARE(layout.placement(stopped).columnSpan, runsOn - 1);
    QCOMPARE(layout.placement(toTheEnd).column, 1);
    QCOMPARE(layout.placement(toTheEnd).columnSpan, copies);
    QCOMPARE(layout.placement(toTheEnd).columns, copies + 1);
    std::vector<Placement> p;
    for (qsizetype i = 0; i < layout.size(); ++i)
        p.push_back(layout.placement(i));
    const QString fault = widthFault(p);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    QCOMPARE(layout.clusterCount(), 1);
    const qint32 quarterPast = 11 * hour + 15 * minute;
    for (const qint32 column : { 1, 2, 63, 64, 65, 4095, 4096, 4097, runsOn - 1 })
        QCOMPARE(layout.spanAt(0, column, quarterPast), stopped);
    QCOMPARE(layout.spanAt(0, runsOn, quarterPast), runsOn);
    QCOMPARE(layout.spanAt(0, runsOn + 1, quarterPast), -1);
    QCOMPARE(layout.spanAt(0, 0, quarterPast), 0);
    for (const qint32 column : { 1, 2, 4096, runsOn, copies })
        QCOMPARE(layout.spanAt(0, column, 12 * hour + 15 * minute), toTheEnd);
    QCOMPARE(layout.spanAt(0, 3, 9 * hour + 30 * minute), 3);
    QCOMPARE(layout.spanAt(0, 3, 12 * hour + 45 * minute), -1);
}

void tst_DayLayout::layout_data()
{
    QTest::addColumn<QString>("spans");
    QTest::addColumn<int>("minimumMinutes");
    QTest::addColumn<QString>("expected");

    const QString meetings
            = QStringLiteral("9:00-9:45 9:30-11:00 12:30-14:00 10:00-12:45 11:00-13:00");
    QTest::newRow("nothing") << QString() << 0 << QString();
    QTest::newRow("one") << QStringLiteral("9:00-10:00") << 0 << QStringLiteral("9:00-10:00 0/1");
    // Meeting 2 ends when meeting 5 begins, so 5 takes over its column; 3 meets 4 and 5 at once.
    // The third column holds only meeting 3, which begins after meeting 2 ends, so meeting 2
    // widens into it; the others meet a block in the column after theirs, or have none.
    QTest::newRow("five meetings") << meetings << 0
                                   << QStringLiteral("9:00-9:45 0/3, 9:30-11:00 1/3+2, "
                                                     "12:30-14:00 2/3, 10:00-12:45 0/3, "
                                                     "11:00-13:00 1/3");
    QTest::newRow("five meetings, one line long")
            << meetings << 15
            << QStringLiteral("9:00-9:45 0/3, 9:30-11:00 1/3+2, "
                              "12:30-14:00 2/3, 10:00-12:45 0/3, "
                              "11:00-13:00 1/3");
    QTest::newRow("touching pair") << QStringLiteral("9:00-10:00 10:00-11:00") << 0
                                   << QStringLiteral("9:00-10:00 0/1, 10:00-11:00 0/1");
    QTest::newRow("touching pair, listed backwards")
            << QStringLiteral("10:00-11:00 9:00-10:00") << 0
            << QStringLiteral("10:00-11:00 0/1, 9:00-10:00 0/1");
    QTest::newRow("nested") << QStringLiteral("9:00-12:00 10:00-11:00") << 0
                            << QStringLiteral("9:00-12:00 0/2, 10:00-11:00 1/2");
    QTest::newRow("nested, inner listed first")
            << QStringLiteral("10:00-11:00 9:00-12:00") << 0
            << QStringLiteral("10:00-11:00 1/2, 9:00-12:00 0/2");
    QTest::newRow("same start, longer one first")
            << QStringLiteral("9:00-10:00 9:00-12:00") << 0
            << QStringLiteral("9:00-10:00 1/2, 9:00-12:00 0/2");
    // The first and the last never meet, but the middle one joins them into one cluster.
    QTest::newRow("chain") << QStringLiteral("9:00-10:00 9:30-10:30 10:15-11:00") << 0
                           << QStringLiteral("9:00-10:00 0/2, 9:30-10:30 1/2, 10:15-11:00 0/2");
    QTest::newRow("identical copies")
            << QStringLiteral("9:00-10:00 9:00-10:00 9:00-10:00") << 0
            << QStringLiteral("9:00-10:00 0/3, 9:00-10:00 1/3, 9:00-10:00 2/3");
    QTest::newRow("lowest free column")
            << QStringLiteral("9:00-12:00 9:00-10:00 9:00-10:30 11:00-11:30") << 0
            << QStringLiteral("9:00-12:00 0/3, 9:00-10:00 2/3, 9:00-10:30 1/3, 11:00-11:30 1/3+2");
    QTest::newRow("separate clusters keep their own counts")
            << QStringLiteral("9:00-10:00 9:00-10:00 11:00-12:00") << 0
            << QStringLiteral("9:00-10:00 0/2, 9:00-10:00 1/2, 11:00-12:00 0/1");
    QTest::newRow("zero length drawn at the minimum")
            << QStringLiteral("9:00-9:00 9:10-9:10") << 20
            << QStringLiteral("9:00-9:20 0/2, 9:10-9:30 1/2");
    QTest::newRow("zero length inside another, no minimum")
            << QStringLiteral("9:00-10:00 9:30-9:30") << 0
            << QStringLiteral("9:00-10:00 0/1, 9:30-9:30 0/1");
    QTest::newRow("end before start drawn at the minimum")
            << QStringLiteral("10:00-9:00") << 15 << QStringLiteral("10:00-10:15 0/1");
    QTest::newRow("end before start beside another")
            << QStringLiteral("10:00-9:00 9:00-10:00") << 15
            << QStringLiteral("10:00-10:15 0/1, 9:00-10:00 0/1");
    QTest::newRow("close blocks, no minimum") << QStringLiteral("9:00-9:05 9:10-9:40") << 0
                                              << QStringLiteral("9:00-9:05 0/1, 9:10-9:40 0/1");
    QTest::newRow("close blocks overlap at the minimum")
            << QStringLiteral("9:00-9:05 9:10-9:40") << 30
            << QStringLiteral("9:00-9:30 0/2, 9:10-9:40 1/2");
    QTest::newRow("minimum longer than the block after")
            << QStringLiteral("9:00-9:05 9:20-9:25 9:40-9:45") << 30
            << QStringLiteral("9:00-9:30 0/2, 9:20-9:50 1/2, 9:40-10:10 0/2");
    QTest::newRow("last minutes of the day stay inside it")
            << QStringLiteral("23:50-24:00") << 30 << QStringLiteral("23:30-24:00 0/1");
    QTest::newRow("zero length at the end of the day")
            << QStringLiteral("24:00-24:00") << 30 << QStringLiteral("23:30-24:00 0/1");
    QTest::newRow("lifted block meets the one before")
            << QStringLiteral("23:00-23:40 23:50-24:00") << 30
            << QStringLiteral("23:00-23:40 0/2, 23:30-24:00 1/2");
    QTest::newRow("a minimum of the whole day")
            << QStringLiteral("9:00-9:15 20:00-20:15") << 24 * 60
            << QStringLiteral("0:00-24:00 0/2, 0:00-24:00 1/2");

    // Widening into the columns to the right.
    QTest::newRow("widens across every free column")
            << QStringLiteral("9:00-12:00 9:00-10:00 9:00-10:00 9:00-10:00 10:00-11:00") << 0
            << QStringLiteral("9:00-12:00 0/4, 9:00-10:00 1/4, 9:00-10:00 2/4, 9:00-10:00 3/4, "
                              "10:00-11:00 1/4+3");
    QTest::newRow("stops before a column that holds something it overlaps")
            << QStringLiteral("9:00-12:00 9:05-9:30 9:10-9:30 9:15-11:00 9:20-9:30 10:00-10:30")
            << 0
            << QStringLiteral("9:00-12:00 0/5, 9:05-9:30 1/5, 9:10-9:30 2/5, 9:15-11:00 3/5, "
                              "9:20-9:30 4/5, 10:00-10:30 1/5+2");
    QTest::newRow("widens between blocks it only touches")
            << QStringLiteral("9:00-12:00 9:00-10:00 9:00-10:00 10:00-11:00 11:00-12:00 "
                              "11:00-11:30")
            << 0
            << QStringLiteral("9:00-12:00 0/3, 9:00-10:00 1/3, 9:00-10:00 2/3, "
                              "10:00-11:00 1/3+2, 11:00-12:00 1/3, 11:00-11:30 2/3");
    QTest::newRow("widens into columns opened after it ended")
            << QStringLiteral("9:00-12:00 9:00-9:30 10:00-11:00 10:00-11:00 10:00-11:00") << 0
            << QStringLiteral("9:00-12:00 0/4, 9:00-9:30 1/4+3, 10:00-11:00 1/4, "
                              "10:00-11:00 2/4, 10:00-11:00 3/4");
    // What a block overlaps is decided in drawn time: at the minimum the short one reaches the
    // next, which then takes the column beside it instead of its own.
    QTest::newRow("widening by drawn time, no minimum")
            << QStringLiteral("9:00-12:00 9:00-10:00 9:00-10:00 10:00-10:05 10:20-11:00") << 0
            << QStringLiteral("9:00-12:00 0/3, 9:00-10:00 1/3, 9:00-10:00 2/3, "
                              "10:00-10:05 1/3+2, 10:20-11:00 1/3+2");
    QTest::newRow("widening by drawn time, at the minimum")
            << QStringLiteral("9:00-12:00 9:00-10:00 9:00-10:00 10:00-10:05 10:20-11:00") << 30
            << QStringLiteral("9:00-12:00 0/3, 9:00-10:00 1/3, 9:00-10:00 2/3, "
                              "10:00-10:30 1/3, 10:20-11:00 2/3");
}

void tst_DayLayout::layout()
{
    QFETCH(QString, spans);
    QFETCH(int, minimumMinutes);
    QFETCH(QString, expected);

    const std::vector<Span> input = parseSpans(spans);
    QCOMPARE(describe(DayLayout::compute(input, minimumMinutes * minute)), expected);
}

void tst_DayLayout::queries_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QList<qint32>>("expected");

    // Over the five meetings, drawing order 0, 1, 3, 4, 2.
    QTest::newRow("whole day") << QStringLiteral("0:00") << QStringLiteral("24:00")
                               << QList<qint32> { 0, 1, 3, 4, 2 };
    QTest::newRow("before all") << QStringLiteral("0:00") << QStringLiteral("9:00")
                                << QList<qint32> {};
    QTest::newRow("after all") << QStringLiteral("14:00") << QStringLiteral("24:00")
                               << QList<qint32> {};
    QTest::newRow("where 2 ends and 5 begins")
            << QStringLiteral("11:00") << QStringLiteral("11:01") << QList<qint32> { 3, 4 };
    QTest::newRow("the minute before")
            << QStringLiteral("10:59") << QStringLiteral("11:00") << QList<qint32> { 1, 3 };
    QTest::newRow("three at once")
            << QStringLiteral("12:30") << QStringLiteral("12:45") << QList<qint32> { 3, 4, 2 };
    QTest::newRow("first two") << QStringLiteral("9:30") << QStringLiteral("9:45")
                               << QList<qint32> { 0, 1 };
}

void tst_DayLayout::queries()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QList<qint32>, expected);

    const std::vector<Span> input = parseSpans(
            QStringLiteral("9:00-9:45 9:30-11:00 12:30-14:00 10:00-12:45 11:00-13:00"));
    const DayLayout layout = DayLayout::compute(input, 0);
    QCOMPARE(intersecting(layout, parseTime(from), parseTime(to)), expected);
    if (parseTime(to) - parseTime(from) == minute) {
        QList<qint32> at;
        layout.forEachAt(parseTime(from), [&](qint32 index) { at.append(index); });
        QCOMPARE(at, expected);
    }
}

void tst_DayLayout::randomDaysAgainstBruteForce()
{
    std::mt19937 random(1103);
    auto below = [&random](qint32 bound) {
        return qint32(random() % quint32(bound));
    };
    constexpr qint32 day = DayLayout::DayLength;

    for (int round = 0; round < 4000; ++round) {
        // Mostly small days; a few large ones where deep clusters and many columns appear, and
        // a few past a thousand, where the sorts switch from comparisons to radix passes.
        const int n = round % 500 == 499 ? 1100 + below(2000)
                : round % 100 == 99      ? 300 + below(300)
                                         : below(61);
        // Coarse grids make touching, identical and nested blocks common.
        const qint32 grid
                = std::array<qint32, 4> { 1, minute, 15 * minute, 60 * minute }[size_t(below(4))];
        std::vector<Span> spans(static_cast<size_t>(n));
        for (Span &s : spans) {
            const qint32 start = below(day / grid + 1) * grid;
            qint32 end;
            switch (below(8)) {
            case 0:
                end = start; // zero length
                break;
            case 1:
                end = start - below(start + 1); // end before start
                break;
            case 2:
                end = day; // to the end of the day
                break;
            default:
                end = std::min(day, start + below(4 * 3600'000 / grid + 1) * grid);
            }
            s = Span { start, end };
        }
        const qint32 minimum = std::array<qint32, 6> {
            0, 1, 15 * minute, 30 * minute, below(3 * 3600'000), day
        }[size_t(below(6))];

        const DayLayout layout = DayLayout::compute(spans, minimum);
        const QString context
                = QStringLiteral("round %1, n %2, minimum %3").arg(round).arg(n).arg(minimum);
        QVERIFY2(layout.size() == n, qPrintable(context));

        // Drawn ranges: at least the minimum long, as close to the span's start as the day allows.
        std::vector<Placement> p(static_cast<size_t>(n));
        for (qsizetype i = 0; i < n; ++i) {
            p[size_t(i)] = layout.placement(i);
            const Span &s = spans[size_t(i)];
            const qint32 length = std::max(std::max(s.end - s.start, 0), minimum);
            const qint32 top = std::min(s.start, day - length);
            if (p[size_t(i)].top != top || p[size_t(i)].bottom != top + length)
                QFAIL(qPrintable(context
                                 + QStringLiteral(": span %1 drawn %2-%3, expected %4-%5")
                                           .arg(i)
                                           .arg(p[size_t(i)].top)
                                           .arg(p[size_t(i)].bottom)
                                           .arg(top)
                                           .arg(top + length)));
        }

        // Drawing order: by top, longer first, then by input order.
        std::vector<qint32> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&p](qint32 a, qint32 b) {
            const Placement &pa = p[size_t(a)];
            const Placement &pb = p[size_t(b)];
            return pa.top != pb.top ? pa.top < pb.top : pa.bottom > pb.bottom;
        });
        QVERIFY2(std::ranges::equal(layout.order(), order), qPrintable(context));

        // Each block takes the lowest column that no earlier block still running at its top uses.
        // Earlier blocks start no later, so those still running are the ones it overlaps; a
        // zero-height block overlaps none and starts a cluster of its own.
        for (size_t k = 0; k < order.size(); ++k) {
            const Placement &current = p[size_t(order[k])];
            std::vector<bool> used;
            for (size_t e = 0; e < k; ++e) {
                const Placement &earlier = p[size_t(order[e])];
                if (overlap(earlier, current)) {
                    used.resize(std::max(used.size(), size_t(earlier.column) + 1));
                    used[size_t(earlier.column)] = true;
                }
            }
            const auto lowest = qint32(std::find(used.begin(), used.end(), false) - used.begin());
            QVERIFY2(current.column == lowest,
                     qPrintable(context
                                + QStringLiteral(": span %1 in column %2, lowest free %3")
                                          .arg(order[k])
                                          .arg(current.column)
                                          .arg(lowest)));
        }

        // Clusters are the connected parts of the overlap graph.
        std::vector<qint32> component(size_t(n), -1);
        qint32 components = 0;
        for (qint32 seed = 0; seed < n; ++seed) {
            if (component[size_t(seed)] >= 0)
                continue;
            std::vector<qint32> stack { seed };
            component[size_t(seed)] = components;
            while (!stack.empty()) {
                const qint32 i = stack.back();
                stack.pop_back();
                for (qint32 j = 0; j < n; ++j) {
                    if (component[size_t(j)] < 0 && overlap(p[size_t(i)], p[size_t(j)])) {
                        component[size_t(j)] = components;
                        stack.push_back(j);
                    }
                }
            }
            ++components;
        }
        std::vector<qint32> maxColumn(size_t(components), -1);
        std::vector<qint32> depth(size_t(components), 0);
        for (qint32 i = 0; i < n; ++i) {
            const qint32 c = component[size_t(i)];
            maxColumn[size_t(c)] = std::max(maxColumn[size_t(c)], p[size_t(i)].column);
            // The deepest overlap starts at some block's top.
            qint32 running = 0;
            for (qint32 j = 0; j < n; ++j)
                running += component[size_t(j)] == c && p[size_t(j)].top <= p[size_t(i)].top
                        && p[size_t(i)].top < p[size_t(j)].bottom;
            depth[size_t(c)] = std::max(depth[size_t(c)], running);
        }
        for (qint32 i = 0; i < n; ++i) {
            const qint32 c = component[size_t(i)];
            QVERIFY2(p[size_t(i)].columns == maxColumn[size_t(c)] + 1,
                     qPrintable(context
                                + QStringLiteral(": span %1 has %2 columns, its cluster %3")
                                          .arg(i)
                                          .arg(p[size_t(i)].columns)
                                          .arg(maxColumn[size_t(c)] + 1)));
            // A zero-height block runs at no time (depth 0) but still fills its one column.
            QVERIFY2(p[size_t(i)].columns == std::max(depth[size_t(c)], 1),
                     qPrintable(context
                                + QStringLiteral(": span %1 has %2 columns, depth %3")
                                          .arg(i)
                                          .arg(p[size_t(i)].columns)
                                          .arg(depth[size_t(c)])));
            for (qint32 j = i + 1; j < n; ++j) {
                if (overlap(p[size_t(i)], p[size_t(j)])
                    && p[size_t(i)].column == p[size_t(j)].column)
                    QFAIL(qPrintable(context
                                     + QStringLiteral(": spans %1 and %2 overlap in column %3")
                                               .arg(i)
                                               .arg(j)
                                               .arg(p[size_t(i)].column)));
            }
        }
        const QString fault = widthFault(p);
        QVERIFY2(fault.isEmpty(), qPrintable(context + fault));

        // Range queries, some reaching past either end of the day.
        for (int q = 0; q < 20; ++q) {
            const qint32 from = below(day + 2 * 3600'000) - 3600'000;
            const qint32 to = from + 1 + (q % 4 == 0 ? 0 : below(6 * 3600'000));
            QList<qint32> expected;
            for (const qint32 i : order) {
                if (p[size_t(i)].top < to && p[size_t(i)].bottom > from)
                    expected.append(i);
            }
            const QList<qint32> found = intersecting(layout, from, to);
            QVERIFY2(found == expected,
                     qPrintable(context + QStringLiteral(": query %1-%2").arg(from).arg(to)));
        }
    }
}

void tst_DayLayout::rangeQueriesOnALargeDay()
{
    // Short blocks ten seconds apart, with a long one at the start of a stretch that follows
    // one the search skips, as it ends before half an hour after that long one's start.
    std::vector<Span> even;
    const std::array<qsizetype, 4> longAt = { 64, 4096, 4160, 8191 };
    for (qsizetype i = 0; i < 8256; ++i) {
        const qint32 start = qint32(i) * 10'000;
        const bool isLong = std::ranges::find(longAt, i) != longAt.end();
        even.push_back(Span { start, start + (isLong ? 2 * 3600'000 : minute) });
    }
    const DayLayout evenLayout = DayLayout::compute(even, 0);
    for (const qsizetype i : longAt) {
        const qint32 from = even[size_t(i)].start + 30 * minute;
        QList<qint32> expected;
        for (const qint32 k : evenLayout.order()) {
            if (evenLayout.top(k) < from + 1 && evenLayout.bottom(k) > from)
                expected.append(k);
        }
        QVERIFY(expected.contains(qint32(i)));
        QCOMPARE(intersecting(evenLayout, from, from + 1), expected);
    }

    // Random: mostly short blocks, a few hours long now and then, so that some stretches of the
    // drawing order end early and some late.
    std::mt19937 random(31);
    std::vector<Span> spans;
    for (int i = 0; i < 30'000; ++i) {
        const qint32 start = qint32(random() % quint32(DayLayout::DayLength));
        const qint32 length = i % 997 == 0 ? qint32(random() % (5 * 3600'000))
                                           : qint32(random() % (20 * minute));
        spans.push_back(Span { start, std::min(DayLayout::DayLength, start + length) });
    }
    const DayLayout layout = DayLayout::compute(spans, 0);
    const auto order = layout.order();
    for (int q = 0; q < 300; ++q) {
        qint32 from = qint32(random() % quint32(DayLayout::DayLength + 3600'000)) - 1800'000;
        if (q % 4 == 3) {
            // Just at the start of a stretch that the search may skip to.
            const qsizetype stretch = q % 8 == 3 ? 4096 : 64;
            const qsizetype k = stretch * qsizetype(random() % quint32(spans.size() / stretch));
            from = layout.placement(order[size_t(k)]).top;
        }
        const qint32 to = from + 1 + qint32(random() % (q % 3 == 0 ? 60'000 : 8 * 3600'000));
        // Half of them among a stretch of positions only, as a cluster's are searched.
        const qsizetype first = q % 2 ? qsizetype(random() % quint32(spans.size())) : 0;
        const qsizetype end = q % 2
                ? first + qsizetype(random() % quint32(spans.size() - first + 1))
                : qsizetype(spans.size());
        QList<qint32> expected;
        for (qsizetype k = first; k < end; ++k) {
            const Placement p = layout.placement(order[size_t(k)]);
            if (p.top < to && p.bottom > from)
                expected.append(order[size_t(k)]);
        }
        QList<qint32> found;
        auto collect = [&found](qint32 i) {
            found.append(i);
        };
        if (q % 2)
            layout.forEachIntersecting(from, to, first, end, collect);
        else
            layout.forEachIntersecting(from, to, collect);
        QVERIFY2(found == expected,
                 qPrintable(QStringLiteral("query %1: %2-%3 in [%4, %5)")
                                    .arg(q)
                                    .arg(from)
                                    .arg(to)
                                    .arg(first)
                                    .arg(end)));
    }
}

QTEST_GUILESS_MAIN(tst_DayLayout)
#include "tst_daylayout.moc"
