// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "columngrid.h"

#include <Zentrav/datetime.h>

#include <QTest>

using namespace Zentrav;
using Grouping = ColumnGrid::Grouping;

// Checks how a ColumnGrid turns a start date, a day count, a mask of hidden weekdays and a
// resource list into columns, and how it spreads those columns over a pixel width. Qt Test runs
// columns() and widths() once per row that the matching _data slot adds. The column tests flatten
// the grid into short strings through describe(), so a row can state its expected order as plain
// text, while the width tests probe the grid pixel by pixel.
class tst_ColumnGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columns_data();
    void columns();
    void spanStopsAtTheLastDay();
    void widths_data();
    void widths();
};

namespace {

// Bit n stands for Qt weekday n + 1, so Monday is bit 0; Saturday (6) and Sunday (7) set bits 5
// and 6, which makes 96.
constexpr quint8 weekend = (1 << (Qt::Saturday - 1)) | (1 << (Qt::Sunday - 1));
// The expected day numbers depend on this being a Thursday: the 14th and 15th are then the weekend
// that the hidden mask drops.
const QDate thursday(2026, 3, 12);

QStringList words(const char16_t *text)
{
    return QString::fromUtf16(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Each column as "<day of month>" or "<day>/<resource>".
QStringList describe(const ColumnGrid &grid)
{
    QStringList result;
    for (const auto &column : grid.columns()) {
        QString text = QString::number(column.date.day());
        // A negative resource index marks a column without a resource, so only the day is written.
        if (column.resource >= 0)
            text += QLatin1Char('/') + grid.resourceIds().at(column.resource);
        result.append(text);
    }
    return result;
}

} // namespace

void tst_ColumnGrid::columns_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("hidden");
    QTest::addColumn<QStringList>("resources");
    QTest::addColumn<Grouping>("grouping");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("firstGroup");

    const QStringList none;
    QTest::newRow("one day") << 1 << 0 << none << Grouping::DaysAboveResources << words(u"12")
                             << words(u"12");
    QTest::newRow("five days over a weekend") << 5 << 0 << none << Grouping::DaysAboveResources
                                              << words(u"12 13 14 15 16") << words(u"12");
    QTest::newRow("weekend hidden") << 5 << int(weekend) << none << Grouping::DaysAboveResources
                                    << words(u"12 13 16") << words(u"12");
    QTest::newRow("every shown day hidden: the first stays")
            << 1 << int(1 << (Qt::Thursday - 1)) << none << Grouping::DaysAboveResources
            << words(u"12") << words(u"12");
    QTest::newRow("more than a month is a month") << 40 << 0 << none << Grouping::DaysAboveResources
                                                  <<
            [] {
                QStringList all;
                // Day numbers restart at 1 after 31 March, as addDays() carries on into April.
                for (int i = 0; i < ColumnGrid::MaximumDays; ++i)
                    all.append(QString::number(thursday.addDays(i).day()));
                return all;
            }() << words(u"12");
    QTest::newRow("days above resources") << 2 << 0 << words(u"a b") << Grouping::DaysAboveResources
                                          << words(u"12/a 12/b 13/a 13/b") << words(u"12/a 12/b");
    QTest::newRow("resources above days") << 2 << 0 << words(u"a b") << Grouping::ResourcesAboveDays
                                          << words(u"12/a 13/a 12/b 13/b") << words(u"12/a 13/a");
}

void tst_ColumnGrid::columns()
{
    QFETCH(int, days);
    QFETCH(int, hidden);
    QFETCH(QStringList, resources);
    QFETCH(Grouping, grouping);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, firstGroup);

    ColumnGrid grid;
    grid.setResources(resources);
    grid.setGrouping(grouping);
    grid.setDays(thursday, days, quint8(hidden));
    QCOMPARE(describe(grid), expected);
    // Groups are half-open ranges of column indexes. As the first one starts at 0, its end also
    // serves as the length passed to mid().
    const auto [first, last] = grid.groupOf(0);
    QCOMPARE(first, 0);
    QCOMPARE(describe(grid).mid(0, last), firstGroup);
    // Every column is in the group its own group names.
    for (qsizetype c = 0; c < grid.count(); ++c) {
        const auto [from, to] = grid.groupOf(c);
        QVERIFY(from <= c && c < to);
    }
}

void tst_ColumnGrid::spanStopsAtTheLastDay()
{
    // A week from three days before the last day a calendar can show has those days only.
    ColumnGrid grid;
    // The span starts two days before the last date, so three of the seven requested days exist.
    grid.setDays(DateTime::lastDate().addDays(-2), 7, 0);
    QCOMPARE(grid.count(), 3);
    QCOMPARE(grid.column(2).date, DateTime::lastDate());
}

void tst_ColumnGrid::widths_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("content");

    QTest::newRow("one day takes the area, however narrow") << 1 << 50 << 100 << 50;
    // 703 / 7 is a little over 100, above the minimum of 80, so the area is filled exactly; the 3
    // left-over pixels mean the columns can't all be equally wide.
    QTest::newRow("a week that fits") << 7 << 703 << 80 << 703;
    // 500 / 7 is about 71, below the minimum, so the content grows to 7 * 80 = 560 and scrolls.
    QTest::newRow("a week that scrolls") << 7 << 500 << 80 << 560;
    QTest::newRow("a month at the minimum") << 31 << 1000 << 90 << 2790;
}

void tst_ColumnGrid::widths()
{
    QFETCH(int, days);
    QFETCH(int, area);
    QFETCH(int, minimum);
    QFETCH(int, content);

    ColumnGrid grid;
    grid.setDays(thursday, days, 0);
    grid.setWidth(area, minimum);
    QCOMPARE(grid.contentWidth(), content);
    QCOMPARE(grid.scrolls(), content > area);
    // The columns tile the content: every x is in exactly the column whose edges hold it, and
    // no column is narrower than the minimum unless one alone takes a narrower area.
    for (int x = 0; x < content; ++x) {
        const qsizetype c = grid.columnAt(x);
        QVERIFY2(c >= 0 && grid.left(c) <= x && x < grid.right(c), qPrintable(QString::number(x)));
    }
    QCOMPARE(grid.columnAt(-1), -1);
    QCOMPARE(grid.columnAt(content), -1);
    // One pixel of slack allows for rounding when the width doesn't divide evenly.
    for (qsizetype c = 0; c < grid.count(); ++c)
        QVERIFY(grid.right(c) - grid.left(c) >= std::min(minimum, area) - 1);
    // What meets a window scrolled to the middle.
    const int from = content / 3;
    const auto [first, last] = grid.columnsIn(from, area / 3);
    QCOMPARE(first, grid.columnAt(from));
    // The end is exclusive, so it is one past the column under the window's last pixel. For 560
    // pixels of content in an area of 500, the window covers 186 to 351; with columns of 80 that
    // gives first 2 and last 5.
    QCOMPARE(last, grid.columnAt(std::min(content, from + area / 3) - 1) + 1);
}

QTEST_APPLESS_MAIN(tst_ColumnGrid)

#include "tst_columngrid.moc"
