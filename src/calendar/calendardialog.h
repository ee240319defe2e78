#pragma once

#include "bool16.h"
#include "datetime.h"

#include <QDialog>

class Calendar;
class QCalendarWidget;
class QLabel;
class QPushButton;
class QVBoxLayout;

// A ready-made dialog around its own Calendar, with an optional date picker (a month grid)
// beside it and one closing button. The calendar lives as long as the dialog, so a host may
// fill it before the dialog is ever shown.
class CalendarDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CalendarDialog(QWidget *parent = nullptr);
    ~CalendarDialog() override;

    ::Calendar *Calendar() const { return m_calendar; }

    Bool16 ShowDatePicker() const { return m_showDatePicker; }
    void setShowDatePicker(Bool16 value);

    // Opens the dialog modally and returns when it closes. `title` is the window title (empty:
    // the application's name), `caption` a heading above the calendar (hidden when empty),
    // `closeText` the closing button's text, "&" marking its mnemonic.
    void ShowDialog(const QString &title, const QString &caption, const QString &closeText);

    // The date picker, made on first use.
    QCalendarWidget *datePicker();
    QPushButton *closeButton() const { return m_closeButton; }
    QLabel *captionLabel() const { return m_caption; }

Q_SIGNALS:
    // Raised when the person picks another date; never when the dialog sets it on opening.
    // The calendar is only lent for the length of the call.
    void OnDateChanged(DateTime NewDate, ::Calendar *calendar);

private:
    void pickerDateChosen();

    ::Calendar *m_calendar;
    QCalendarWidget *m_datePicker = nullptr;
    QVBoxLayout *m_pickerColumn = nullptr;
    QLabel *m_caption;
    QPushButton *m_closeButton;
    Bool16 m_showDatePicker;
    bool m_syncingPicker = false;
};
