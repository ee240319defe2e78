// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "form1layout.h"
#include "twipscale.h"

#include <QWidget>

namespace Zentrav {
class Appointment;
class Calendar;
class CalendarDialog;
class DateTime;
} // namespace Zentrav

class DateTimePicker;
class QCheckBox;
class QLabel;
class QPushButton;
class ScrollSlider;
class WindowFrame;

// The test program's main window: it hosts Calendar1, drives it with its buttons, check boxes,
// slider and pickers, and owns the one calendar dialog. Every position is given in twips.
//
// No handler has error handling of its own: each is called through guarded(), so a failure
// stops the handler and goes to the failure report; so does a failure while the window is made.
class Form1 : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qint32 iFullDayApptIndex MEMBER iFullDayApptIndex)

public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // The program's caption. main() makes it the application's display name, which the window,
    // its dialogs, its message boxes and the failure report all show.
    static QString caption() { return QStringLiteral("Zentrav 1.0 Control Test Program"); }

    // The number of full-day appointments inserted since start-up.
    qint32 iFullDayApptIndex = 0;

    void setVisible(bool visible) override;

    const TwipScale &twips() const { return m_twips; }

protected:
    bool event(QEvent *event) override;

private:
    QWidget *createControl(const Form1Layout::Control &control);
    void createControls();
    void wireHandlers();

    // Start-up (before the first show) and placement of the calendar.
    void Form_Load();
    void Form_Resize();
    void frameChanged();
    void UpdatePositionLabel();

    void btnInsert_Click();
    void InsertFullDayAppt_Click();
    void btnRemoveAll_Click();
    void Slider1_Scroll();
    void chkUseMilitaryTime_Click();
    void btnSetWorkDay_Click();
    void ShowUI_Click();
    void DatePicker_Click();
    void calDlg_OnDateChanged(Zentrav::DateTime NewDate, Zentrav::Calendar *calendar);
    void Calendar1_OnAppointmentClick(const Zentrav::Appointment &appointment);
    void Calendar1_OnAppointmentDblClick(const Zentrav::Appointment &appointment);

    void showMessage(const QString &text);
    // The hosted calendar is placed one coordinate at a time, in twips.
    void setCalendarLeft(float twips);
    void setCalendarTop(float twips);
    void setCalendarWidth(float twips);
    void setCalendarHeight(float twips);

    TwipScale m_twips;
    bool m_loaded = false;
    WindowFrame *m_frame = nullptr; // the outer frame, as the window manager reports it
    QSize m_placedFrameSize;

    QLabel *Label1 = nullptr;
    QLabel *lblPosition = nullptr;
    QPushButton *btnInsert = nullptr;
    ScrollSlider *Slider1 = nullptr;
    QPushButton *InsertFullDayAppt = nullptr;
    QPushButton *ShowUI = nullptr;
    QCheckBox *DatePicker = nullptr;
    QPushButton *btnRemoveAll = nullptr;
    QCheckBox *chkUseMilitaryTime = nullptr;
    Zentrav::Calendar *Calendar1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label4 = nullptr;
    QPushButton *btnSetWorkDay = nullptr;
    DateTimePicker *DTPicker1 = nullptr;
    DateTimePicker *DTPicker2 = nullptr;

    Zentrav::CalendarDialog *calDlg = nullptr; // owned as a child window
};
