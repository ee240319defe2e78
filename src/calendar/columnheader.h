// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QDate>
#include <QWidget>

namespace Zentrav {

class CalendarPrivate;

// The row above the columns of a calendar that shows more than one: each column's weekday and
// date in the locale's format (today marked), and the resource names, in two levels when both
// are shown. It scrolls sideways with the columns; the part over the gutter stays blank. A
// click on a date raises dateActivated.
class ColumnHeader : public QWidget
{
    Q_OBJECT

public:
    explicit ColumnHeader(CalendarPrivate &calendar, QWidget *parent);

    // Rows of text: one for dates or resources alone, two for both.
    int preferredHeight() const;
    // The date of the header cell under a point, or an invalid date.
    QDate dateAt(QPoint pos) const;
    // The text a column's header says, for the eye and for assistive technologies.
    QString columnText(qsizetype column) const;

Q_SIGNALS:
    void dateClicked(QDate date);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int rowHeight() const;
    int levels() const;
    // A span of columns [first, last) in this widget's coordinates, on a level.
    QRect cellRect(qsizetype first, qsizetype last, int level) const;
    QString dateText(QDate date) const;
    // Whether a level shows dates (else resources).
    bool levelShowsDates(int level) const;

    CalendarPrivate &d;
};

} // namespace Zentrav
