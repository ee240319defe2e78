// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "columngrid.h"

#include <Zentrav/datetime.h>

#include <algorithm>
#include <cmath>

namespace Zentrav {

// Lays out day and resource columns and converts between x positions and column indices. Changing
// the days, resources or grouping rebuilds the dates and then the columns, while a new width only
// changes the numbers that later geometry calls start from. Those calls need at least one column,
// which any rebuild guarantees.
void ColumnGrid::setDays(QDate first, int count, quint8 hiddenWeekdays)
{
    m_first = first;
    m_dayCount = std::clamp(count, 1, MaximumDays);
    m_hidden = hiddenWeekdays & 0x7f;
    rebuild();
}

void ColumnGrid::setResources(const QStringList &ids)
{
    m_resources = ids;
    rebuild();
}

void ColumnGrid::setGrouping(Grouping grouping)
{
    m_grouping = grouping;
    rebuild();
}

void ColumnGrid::rebuild()
{
    m_dates.clear();
    // The count is the span before hiding: 7 days with 2 weekdays hidden give 5 dates, not 7.
    for (int i = 0; i < m_dayCount; ++i) {
        const QDate date = m_first.addDays(i);
        // Never past the days a calendar can show: the span ends there.
        if (!date.isValid() || date > DateTime::lastDate())
            break;
        // Checked after validity, because an invalid date has day of week 0 and isHidden() would
        // shift by -1.
        if (!isHidden(m_hidden, date))
            m_dates.push_back(date);
    }
    if (m_dates.empty())
        m_dates.push_back(m_first);
    m_columns.clear();
    const auto resources = m_resources.size();
    if (resources == 0) {
        for (const QDate &date : m_dates)
            m_columns.push_back(Column { date, -1 });
    } else if (m_grouping == Grouping::DaysAboveResources) {
        // The outer loop keeps each group's columns adjacent, which groupOf() relies on.
        for (const QDate &date : m_dates) {
            for (qsizetype r = 0; r < resources; ++r)
                m_columns.push_back(Column { date, r });
        }
    } else {
        for (qsizetype r = 0; r < resources; ++r) {
            for (const QDate &date : m_dates)
                m_columns.push_back(Column { date, r });
        }
    }
}

void ColumnGrid::setWidth(int areaWidth, int minimumColumnWidth)
{
    m_areaWidth = std::max(0, areaWidth);
    m_minimumColumnWidth = std::max(1, minimumColumnWidth);
}

double ColumnGrid::columnWidth() const
{
    const double shared = double(m_areaWidth) / double(m_columns.size());
    // One column always takes the whole area, as a day view always has.
    if (m_columns.size() == 1)
        return shared;
    return std::max(shared, double(m_minimumColumnWidth));
}

int ColumnGrid::contentWidth() const
{
    return left(count());
}

int ColumnGrid::left(qsizetype index) const
{
    // Edges are rounded from the exact product, so errors do not add up: 7 columns over 1000
    // pixels start at 0, 143, 286, 429, 571 and so on, and end at 1000.
    return int(std::lround(columnWidth() * double(index)));
}

qsizetype ColumnGrid::columnAt(int contentX) const
{
    if (contentX < 0 || contentX >= contentWidth())
        return -1;
    // The guess from the width, then the rounding of the edges either way.
    auto index = qsizetype(std::floor(contentX / columnWidth()));
    index = std::clamp(index, qsizetype(0), count() - 1);
    while (index > 0 && contentX < left(index))
        --index;
    // In that same layout x = 571 guesses column 3 (571 / 142.86 = 3.997), but column 4 already
    // starts at 571.
    while (index + 1 < count() && contentX >= right(index))
        ++index;
    return index;
}

std::pair<qsizetype, qsizetype> ColumnGrid::columnsIn(int contentX, int width) const
{
    const int from = std::max(0, contentX);
    const int to = std::min(contentWidth(), contentX + width);
    if (to <= from)
        return { 0, 0 };
    // The end is exclusive, so the last pixel covered is to - 1; the clipping above keeps both
    // look-ups inside the content.
    return { columnAt(from), columnAt(to - 1) + 1 };
}

std::pair<qsizetype, qsizetype> ColumnGrid::groupOf(qsizetype index) const
{
    const auto resources = std::max<qsizetype>(1, m_resources.size());
    const auto days = qsizetype(m_dates.size());
    // Days above resources: a group is a date's resources; the other way, a resource's days.
    const qsizetype size = m_grouping == Grouping::DaysAboveResources ? resources : days;
    if (m_resources.isEmpty())
        return { index, index + 1 };
    // Integer division finds the group's start: with groups of 3, index 7 gives 6 and the span [6,
    // 9).
    const qsizetype first = index / size * size;
    return { first, first + size };
}

} // namespace Zentrav
