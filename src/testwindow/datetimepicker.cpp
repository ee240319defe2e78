#include "datetimepicker.h"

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

bool DateTimePicker::focusNextPrevChild(bool next)
{
    // Skip the spin box's own Tab handling, which walks through the fields.
    return QWidget::focusNextPrevChild(next);
}
