// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "datetimepicker.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimeZone>

using namespace Zentrav;

DateTimePicker::DateTimePicker(QWidget *parent)
    : QDateTimeEdit(parent)
{
    // A wall-clock value: no time zone, so no hour is missing on a daylight-saving change.
    setTimeSpec(Qt::UTC);
    // The field shows the time of day, all that a working day needs; the value keeps its date.
    setDisplayFormat(QStringLiteral("HH:mm"));
    setFullRange();
    setCurrentSection(QDateTimeEdit::HourSection);
    lineEdit()->installEventFilter(this);
}

DateTime DateTimePicker::Value() const
{
    return DateTime::fromQDateTime(dateTime());
}

void DateTimePicker::setValue(DateTime value)
{
    requireValid(value, "Date-time picker value");
    setDateTime(value.toQDateTime(QTimeZone::utc()));
    // Without date fields the base class pins its range to the date just set; widen it again.
    setFullRange();
}

void DateTimePicker::setFullRange()
{
    setDateTimeRange(QDateTime(DateTime::firstDate(), QTime(0, 0), QTimeZone::utc()),
                     QDateTime(DateTime::lastDate(), QTime(23, 59, 59, 999), QTimeZone::utc()));
}

bool DateTimePicker::eventFilter(QObject *watched, QEvent *event)
{
    // The press has put the cursor into the field clicked; on the release that field is
    // selected, unless the press dragged out a selection of its own. Without it a digit would be
    // put beside the field's two and refused.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && hasFocus()
        && !lineEdit()->hasSelectedText() && currentSection() != QDateTimeEdit::NoSection)
        setSelectedSection(currentSection());
    return QDateTimeEdit::eventFilter(watched, event);
}

bool DateTimePicker::focusNextPrevChild(bool next)
{
    // Skip the spin box's own Tab handling, which walks through the fields.
    return QWidget::focusNextPrevChild(next);
}

// The base class would complete the entry, filling an emptied field with zeros.
void DateTimePicker::keepLastCompleteValue()
{
    QString text = lineEdit()->text();
    int position = lineEdit()->cursorPosition();
    if (validate(text, position) != QValidator::Acceptable)
        setValue(Value());
}

void DateTimePicker::focusOutEvent(QFocusEvent *event)
{
    keepLastCompleteValue();
    QDateTimeEdit::focusOutEvent(event);
}

void DateTimePicker::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        keepLastCompleteValue();
    QDateTimeEdit::keyPressEvent(event);
}
