#pragma once

#include <Zentrav/datetime.h>

#include <QDateTimeEdit>

// A date-time picker as desktop pickers behave: one stop in the tab order (Tab and Shift+Tab
// leave it; Left and Right move between its fields), values over the whole range of a valid
// DateTime, read and written as DateTime.
class DateTimePicker : public QDateTimeEdit
{
    Q_OBJECT

public:
    explicit DateTimePicker(QWidget *parent = nullptr);

    Zentrav::DateTime Value() const;
    void setValue(Zentrav::DateTime value);

protected:
    bool focusNextPrevChild(bool next) override;

private:
    void setFullRange();
};
