// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/datetime.h>

#include <QDateTimeEdit>

// A date-time picker as desktop pickers behave: one stop in the tab order (Tab and Shift+Tab
// leave it; Left and Right move between its fields), values over the whole range of a valid
// DateTime, read and written as DateTime. A click on a field selects it, so that digits typed
// next replace it; an entry left incomplete (by Tab, a click elsewhere or Enter) gives way to
// the last complete value.
class DateTimePicker : public QDateTimeEdit
{
    Q_OBJECT

public:
    explicit DateTimePicker(QWidget *parent = nullptr);

    Zentrav::DateTime Value() const;
    void setValue(Zentrav::DateTime value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setFullRange();
    void keepLastCompleteValue();
};
