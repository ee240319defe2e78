// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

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

/// A ready-made dialog around its own Calendar, with an optional date picker (a month grid)
/// beside it and one closing button.
///
/// The calendar lives as long as the dialog, so a host may fill it before the dialog is ever
/// shown. Its parts carry object names for hosts and tests: "Calendar", "datePicker" (made on
/// first use), "caption" and "closeButton".
class ZENTRAVCALENDAR_EXPORT CalendarDialog : public QDialog
{
    Q_OBJECT
    /// Whether the next ShowDialog shows the date picker.
    Q_PROPERTY(bool showDatePicker READ isDatePickerShown WRITE setShowDatePicker)

public:
    /// Makes the dialog and its calendar; nothing is shown until ShowDialog.
    explicit CalendarDialog(QWidget *parent = nullptr);
    ~CalendarDialog() override;

    /// The dialog's own calendar, owned by the dialog.
    Zentrav::Calendar *calendar() const { return Calendar(); }
    /// The dialog's own calendar, as calendar() gives it.
    Zentrav::Calendar *Calendar() const;

    /// Whether the next ShowDialog shows the date picker: True16 or False16.
    Bool16 ShowDatePicker() const { return Bool16::fromBool(isDatePickerShown()); }
    /// Shows the date picker from the next ShowDialog on for exactly True16 (-1).
    void setShowDatePicker(Bool16 value) { setShowDatePicker(value.isTrue()); }
    /// Whether the next ShowDialog shows the date picker.
    bool isDatePickerShown() const;
    /// Shows the date picker from the next ShowDialog on, or not.
    void setShowDatePicker(bool show);

    /// Opens the dialog modally and returns when it closes. \p title is the window title
    /// (empty: the application's name), \p caption a heading above the calendar (hidden when
    /// empty), \p closeText the closing button's text, "&" marking its mnemonic.
    void ShowDialog(const QString &title, const QString &caption, const QString &closeText);

    /// The date picker, made on first use.
    QCalendarWidget *datePicker();

Q_SIGNALS:
    /// Raised when the person picks another date in the date picker; never when the dialog
    /// sets it on opening. The calendar, which now shows \p NewDate, is only lent for the
    /// length of the call.
    void OnDateChanged(Zentrav::DateTime NewDate, Zentrav::Calendar *calendar);

private:
    const std::unique_ptr<CalendarDialogPrivate> d;
};

} // namespace Zentrav
