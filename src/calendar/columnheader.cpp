// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "columnheader.h"

#include "calendar_p.h"

#include <QMouseEvent>
#include <QPainter>

namespace Zentrav {

namespace {

// Paints the cells above the columns and turns a click into the date under it. Layout is worked
// out left to right, from the grid's column positions, the gutter width and the sideways scroll,
// and mirrored at the last step for right-to-left; dateAt() makes the same trip backwards.
// levelShowsDates() decides for both painting and clicking which row holds dates, so the two
// agree. The grid, resources and scroll position are read from the calendar each time, and nothing
// is cached here.
constexpr int CellPadding = 4;

} // namespace

ColumnHeader::ColumnHeader(CalendarPrivate &calendar, QWidget *parent)
    : QWidget(parent)
    , d(calendar)
{
    // Qt does not clear the background of an opaque widget, so paintEvent() has to fill the whole
    // exposed area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int ColumnHeader::rowHeight() const
{
    return fontMetrics().height() + 2 * CellPadding;
}

int ColumnHeader::levels() const
{
    return d.grid.resourceIds().isEmpty() ? 1 : 2;
}

int ColumnHeader::preferredHeight() const
{
    // The extra pixel is for the line along the bottom. With a font 16 high a row is 24, so two
    // levels take 49.
    return levels() * rowHeight() + 1;
}

bool ColumnHeader::levelShowsDates(int level) const
{
    if (levels() == 1)
        return true;
    const bool datesFirst = d.grid.grouping() == ColumnGrid::Grouping::DaysAboveResources;
    return (level == 0) == datesFirst;
}

QRect ColumnHeader::cellRect(qsizetype first, qsizetype last, int level) const
{
    // `last` is exclusive, so the grid is also asked for the left edge just past the final column
    // of the span.
    const int left = d.gutterWidth + d.grid.left(first) - d.scrollX;
    const int right = d.gutterWidth + d.grid.left(last) - d.scrollX;
    const QRect logical(left, level * rowHeight(), right - left, rowHeight());
    if (layoutDirection() != Qt::RightToLeft)
        return logical;
    // Mirrored about the widget's width: in a widget 400 wide, a cell at 50 that is 100 wide moves
    // to 250.
    return QRect(width() - logical.left() - logical.width(), logical.top(), logical.width(),
                 logical.height());
}

QString ColumnHeader::dateText(QDate date) const
{
    return locale().toString(date, QStringLiteral("ddd "))
            + locale().toString(date, QLocale::ShortFormat);
}

QString ColumnHeader::columnText(qsizetype column) const
{
    const auto &c = d.grid.column(column);
    QString text = dateText(c.date);
    if (c.resource >= 0)
        text = text + QStringLiteral(", ") + d.resources.value(c.resource).name;
    return text;
}

void ColumnHeader::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    const QColor line = palette().color(QPalette::Mid);
    const QDate today = QDate::currentDate();
    const auto [first, last] = d.grid.columnsIn(d.scrollX, std::max(0, width() - d.gutterWidth));
    painter.save();
    // The columns scroll beneath, never over the gutter's corner.
    const QRect columns = layoutDirection() == Qt::RightToLeft
            ? QRect(0, 0, width() - d.gutterWidth, height())
            : QRect(d.gutterWidth, 0, width() - d.gutterWidth, height());
    painter.setClipRect(columns);
    for (int level = 0; level < levels(); ++level) {
        const bool dates = levelShowsDates(level);
        qsizetype c = first;
        while (c < last) {
            // The upper level spans the group of columns; the lower names each.
            qsizetype end = c + 1;
            if (levels() == 2 && level == 0) {
                const auto group = d.grid.groupOf(c);
                // The first visible column may lie inside a group. Going back to the group's start
                // keeps the cell whole and its text in the same place while scrolling. For a group
                // [3, 6) with column 4 first in view, the cell covers 3 to 5 and the loop goes on
                // at 6.
                c = group.first;
                end = group.second;
            }
            const QRect cell = cellRect(c, end, level);
            const auto &column = d.grid.column(c);
            QFont font = this->font();
            const bool isToday = dates && column.date == today;
            font.setBold(isToday);
            // Set before the text is elided, since the painter's metrics must be those of the bold
            // font when the date is today's.
            painter.setFont(font);
            if (isToday) {
                QColor mark = palette().color(QPalette::Highlight);
                mark.setAlphaF(CalendarPrivate::RangeTint);
                painter.fillRect(cell, mark);
            }
            if (!dates && column.resource >= 0) {
                const QColor color = d.resources.value(column.resource).color;
                if (color.isValid())
                    painter.fillRect(QRect(cell.left(), cell.bottom() - 2, cell.width(), 3), color);
            }
            painter.setPen(palette().color(QPalette::WindowText));
            const QString text
                    = dates ? dateText(column.date) : d.resources.value(column.resource).name;
            const QRect textRect = cell.adjusted(CellPadding, 0, -CellPadding, 0);
            painter.drawText(
                    textRect, Qt::AlignCenter | Qt::TextSingleLine,
                    painter.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
            painter.fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), line);
            c = end;
        }
    }
    // Lifts the clip, so that the bottom line also runs across the gutter.
    painter.restore();
    painter.fillRect(QRect(0, height() - 1, width(), 1), line);
}

QDate ColumnHeader::dateAt(QPoint pos) const
{
    const int logicalX = layoutDirection() == Qt::RightToLeft ? width() - 1 - pos.x() : pos.x();
    const qsizetype column = d.grid.columnAt(logicalX - d.gutterWidth + d.scrollX);
    // Once scrolled, a point over the gutter can map to a column hidden beneath it: with a gutter
    // of 50 and a scroll of 200, x = 30 gives 180. Hence the separate check against the gutter.
    if (column < 0 || logicalX < d.gutterWidth)
        return QDate();
    // The bottom line belongs to no level: with two rows of 24, y = 48 gives level 2, which is
    // refused below.
    const int level = pos.y() / rowHeight();
    if (level >= levels() || !levelShowsDates(level))
        return QDate();
    return d.grid.column(column).date;
}

void ColumnHeader::mousePressEvent(QMouseEvent *event)
{
    // Taken, so that the release comes here too.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void ColumnHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QDate date = dateAt(event->position().toPoint());
    // The date is invalid over the gutter, a resource name or empty space, and then no signal is
    // raised.
    if (date.isValid())
        Q_EMIT dateClicked(date);
}

} // namespace Zentrav
