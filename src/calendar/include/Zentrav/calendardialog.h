#pragma once

#include <Zentrav/bool16.h>
#include <Zentrav/datetime.h>
#include <Zentrav/zentravcalendar_export.h>

#include <QDialog>

#include <memory>

class QCalendarWidget;

namespace Zentrav {

class Calendar;
class CalendarDialogPrivate;

// A ready-made dialog around its own Calendar, with an optional date picker (a month grid)
// beside it and one closing button. The calendar lives as long as the dialog, so a host may
// fill it before the dialog is ever shown.
//
// Its parts carry object names for hosts and tests: "Calendar", "datePicker" (made on first
// use), "caption" and "closeButton".
class ZENTRAVCALENDAR_EXPORT CalendarDialog : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool showDatePicker READ isDatePickerShown WRITE setShowDatePicker)

public:
    explicit CalendarDialog(QWidget *parent = nullptr);
    ~CalendarDialog() override;

    Zentrav::Calendar *Calendar() const;

    Bool16 ShowDatePicker() const { return Bool16::fromBool(isDatePickerShown()); }
    void setShowDatePicker(Bool16 value) { setShowDatePicker(value.isTrue()); }
    // Takes effect at the next ShowDialog.
    bool isDatePickerShown() const;
    void setShowDatePicker(bool show);

    // Opens the dialog modally and returns when it closes. `title` is the window title (empty:
    // the application's name), `caption` a heading above the calendar (hidden when empty),
    // `closeText` the closing button's text, "&" marking its mnemonic.
    void ShowDialog(const QString &title, const QString &caption, const QString &closeText);

    // The date picker, made on first use.
    QCalendarWidget *datePicker();

Q_SIGNALS:
    // Raised when the person picks another date; never when the dialog sets it on opening.
    // The calendar is only lent for the length of the call.
    void OnDateChanged(Zentrav::DateTime NewDate, Zentrav::Calendar *calendar);

private:
    const std::unique_ptr<CalendarDialogPrivate> d;
};

} // namespace Zentrav
