// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <vector>

namespace Zentrav {

// Which columns a calendar shows and where each sits across: the days from a first date (some
// weekdays possibly hidden), each alone or split by resource, in one of two groupings. The
// columns share the width beside the gutter, never narrower than a readable minimum; when they
// do not fit, the grid is wider than the view and scrolls sideways. Logical x, from the
// gutter's edge; a right-to-left view mirrors it. No widget code.
class ColumnGrid
{
public:
    static constexpr int MaximumDays = 31;

    enum class Grouping {
        DaysAboveResources, // each day, split into its resources
        ResourcesAboveDays, // each resource, split into the days
    };

    struct Column
    {
        QDate date;
        qsizetype resource = -1; // index into resourceIds(), -1 without resources
    };

    // Days from `first`, `count` of them (clamped to 1..MaximumDays), without the hidden
    // weekdays; when every one is hidden, the first day is shown anyway.
    void setDays(QDate first, int count, quint8 hiddenWeekdays);
    QDate firstDate() const { return m_first; }
    int dayCount() const { return m_dayCount; }
    // Bit (day - 1) for each hidden Qt::DayOfWeek.
    quint8 hiddenWeekdays() const { return m_hidden; }
    static bool isHidden(quint8 hiddenWeekdays, QDate date)
    {
        return (hiddenWeekdays >> (date.dayOfWeek() - 1)) & 1;
    }
    // The dates shown, in order.
    const std::vector<QDate> &dates() const { return m_dates; }

    void setResources(const QStringList &ids);
    const QStringList &resourceIds() const { return m_resources; }
    void setGrouping(Grouping grouping);
    Grouping grouping() const { return m_grouping; }

    qsizetype count() const { return qsizetype(m_columns.size()); }
    const Column &column(qsizetype index) const { return m_columns[size_t(index)]; }
    const std::vector<Column> &columns() const { return m_columns; }
    // True for the single day without resources that every calendar starts as.
    bool isSingle() const { return m_columns.size() == 1; }

    // The width beside the gutter, and the narrowest a column gets.
    void setWidth(int areaWidth, int minimumColumnWidth);
    int areaWidth() const { return m_areaWidth; }
    int minimumColumnWidth() const { return m_minimumColumnWidth; }
    // All columns' width: the area's, or more when they do not fit at the minimum.
    int contentWidth() const;
    bool scrolls() const { return contentWidth() > m_areaWidth; }
    // A column's edges from the content's left; the columns tile the content exactly.
    int left(qsizetype index) const;
    int right(qsizetype index) const { return left(index + 1); }
    // The column at an x of the content, or -1 outside.
    qsizetype columnAt(int contentX) const;
    // The columns [first, last) that meet [contentX, contentX + width).
    std::pair<qsizetype, qsizetype> columnsIn(int contentX, int width) const;

    // The span of columns that show a date, and of those of a resource group, for the header's
    // upper level: [first, last).
    std::pair<qsizetype, qsizetype> groupOf(qsizetype index) const;

private:
    void rebuild();
    double columnWidth() const;

    QDate m_first = QDate::currentDate();
    int m_dayCount = 1;
    quint8 m_hidden = 0;
    std::vector<QDate> m_dates;
    QStringList m_resources;
    Grouping m_grouping = Grouping::DaysAboveResources;
    std::vector<Column> m_columns;
    int m_areaWidth = 0;
    int m_minimumColumnWidth = 1;
};

} // namespace Zentrav
