// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "bandlanes.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Zentrav;
using Bar = BandLanes::Bar;

// Checks how BandLanes packs column spans into lanes, once against small layouts worked out by
// hand and once against a slow greedy packing of 200 random layouts. The table rows travel through
// QVariant, so the vector of bars has to be a registered metatype. Results are matched to the
// input by identifier, because the computed bars come back in the order their lanes were filled.
Q_DECLARE_METATYPE(std::vector<Bar>)

class tst_BandLanes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lanes_data();
    void lanes();
    void randomBarsPackLikeABruteForce();
};

namespace {

// Bars as "first-last" column spans, identifiers 1, 2, ... in order.
std::vector<Bar> bars(std::initializer_list<std::pair<int, int>> spans)
{
    std::vector<Bar> result;
    // Identifiers start at 1, so the expected lane of a bar sits at its identifier minus 1. The
    // lane of 0 given below is only a starting value.
    AppointmentId id = 1;
    for (const auto &[first, last] : spans)
        result.push_back({ id++, first, last, 0 });
    return result;
}

} // namespace

void tst_BandLanes::lanes_data()
{
    QTest::addColumn<std::vector<Bar>>("input");
    QTest::addColumn<QList<int>>("laneOfId"); // by identifier - 1
    QTest::addColumn<QList<int>>("hidden"); // per column of 5, with 3 rows shown

    QTest::newRow("none") << bars({}) << QList<int> {} << QList<int> { 0, 0, 0, 0, 0 };
    QTest::newRow("side by side share a lane")
            << bars({ { 0, 1 }, { 2, 2 }, { 3, 4 } }) << QList<int> { 0, 0, 0 }
            << QList<int> { 0, 0, 0, 0, 0 };
    QTest::newRow("the longer first where they start together")
            << bars({ { 1, 1 }, { 1, 3 } }) << QList<int> { 1, 0 } << QList<int> { 0, 0, 0, 0, 0 };
    // Bar 2 is the longer at column 0 and takes lane 0, bar 1 takes lane 1. Bar 3 reuses lane 1 at
    // column 1, and bar 4 finds lane 0 free again from column 3.
    QTest::newRow("a freed lane is reused, the lowest first")
            << bars({ { 0, 0 }, { 0, 2 }, { 1, 1 }, { 3, 4 } }) << QList<int> { 1, 0, 1, 0 }
            << QList<int> { 0, 0, 0, 0, 0 };
    QTest::newRow("three rows fit three lanes")
            << bars({ { 2, 2 }, { 2, 2 }, { 2, 2 } }) << QList<int> { 0, 1, 2 }
            << QList<int> { 0, 0, 0, 0, 0 };
    // Bar 1 takes lane 0 and bar 3, the longest starting at column 2, lane 1. Bars 2 and 4 land in
    // lanes 2 and 3, so column 2 hides two, while column 3 holds only the two shown bars.
    QTest::newRow("four lanes: two shown, the counts in the third row")
            << bars({ { 0, 4 }, { 2, 2 }, { 2, 3 }, { 2, 2 } }) << QList<int> { 0, 2, 1, 3 }
            << QList<int> { 0, 0, 2, 0, 0 };
}

void tst_BandLanes::lanes()
{
    QFETCH(std::vector<Bar>, input);
    QFETCH(QList<int>, laneOfId);
    QFETCH(QList<int>, hidden);

    const BandLanes lanes = BandLanes::compute(input, 5, 3);
    for (const Bar &bar : lanes.bars())
        QCOMPARE(bar.lane, laneOfId.at(int(bar.id) - 1));
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(lanes.hiddenCount(c), hidden.at(c));
        QCOMPARE(qsizetype(lanes.hiddenIn(c).size()), qsizetype(hidden.at(c)));
    }
    QCOMPARE(lanes.hasMoreRow(),
             std::any_of(hidden.begin(), hidden.end(), [](int n) { return n > 0; }));
}

void tst_BandLanes::randomBarsPackLikeABruteForce()
{
    // The fixed seed gives the same layouts on each run, so a failure can be repeated.
    QRandomGenerator random(21);
    for (int round = 0; round < 200; ++round) {
        const int columns = 1 + int(random.bounded(12));
        std::vector<Bar> input;
        const int count = int(random.bounded(30));
        for (int i = 0; i < count; ++i) {
            const int first = int(random.bounded(columns));
            // The bound is exclusive, which keeps the last column inside the grid: with 5 columns
            // and first 3, 0 or 1 is added.
            const int last = first + int(random.bounded(columns - first));
            input.push_back({ AppointmentId(i + 1), first, last, 0 });
        }
        const BandLanes lanes = BandLanes::compute(input, columns, 3);
        // In the order the lanes were filled, each bar takes the lowest lane free over all its
        // columns, and the lanes are as many as the most bars over one column.
        std::vector<std::vector<bool>> taken;
        int most = 0;
        for (int c = 0; c < columns; ++c) {
            int over = 0;
            for (const Bar &bar : input)
                over += bar.first <= c && c <= bar.last;
            most = std::max(most, over);
        }
        for (const Bar &bar : lanes.bars()) {
            int lane = 0;
            for (;; ++lane) {
                // A new lane is empty, so the search ends there at the latest.
                if (size_t(lane) == taken.size())
                    taken.emplace_back(size_t(columns), false);
                bool free = true;
                for (int c = bar.first; c <= bar.last; ++c)
                    free = free && !taken[size_t(lane)][size_t(c)];
                if (free)
                    break;
            }
            for (int c = bar.first; c <= bar.last; ++c)
                taken[size_t(lane)][size_t(c)] = true;
            QCOMPARE(bar.lane, lane);
        }
        // The count covers hidden lanes too, so it may exceed the 3 rows passed in.
        QCOMPARE(lanes.laneCount(), most);
        // Every shown bar is found at each of its columns in its lane.
        for (qsizetype i = 0; i < qsizetype(lanes.bars().size()); ++i) {
            // Hidden state and barAt go by position in bars(), not by identifier.
            const Bar &bar = lanes.bars()[size_t(i)];
            if (lanes.isHidden(i))
                continue;
            for (int c = bar.first; c <= bar.last; ++c)
                QCOMPARE(lanes.barAt(bar.lane, c), i);
        }
    }
}

QTEST_APPLESS_MAIN(tst_BandLanes)

#include "tst_bandlanes.moc"
