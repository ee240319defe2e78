// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include <Zentrav/calendardialog.h>

#include <Zentrav/calendar.h>

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Zentrav {

class CalendarDialogPrivate
{
public:
    explicit CalendarDialogPrivate(CalendarDialog *dialog);

    void pickerDateChosen();
    void syncPicker();
    void keepUsableSize();

    CalendarDialog *q;
    Zentrav::Calendar *calendar;
    QCalendarWidget *datePicker = nullptr;
    QVBoxLayout *pickerColumn = nullptr;
    QLabel *caption;
    QPushButton *closeButton;
    bool showDatePicker = false;
    bool syncingPicker = false;
    bool openedBefore = false;
};

CalendarDialogPrivate::CalendarDialogPrivate(CalendarDialog *dialog)
    : q(dialog)
    , calendar(new Zentrav::Calendar(dialog))
    , caption(new QLabel(dialog))
    , closeButton(new QPushButton(dialog))
{ }

CalendarDialog::CalendarDialog(QWidget *parent)
    : QDialog(parent)
    , d(std::make_unique<CalendarDialogPrivate>(this))
{
    setObjectName(QStringLiteral("calDlg"));
    d->calendar->setObjectName(QStringLiteral("Calendar"));
    d->caption->setObjectName(QStringLiteral("caption"));
    QFont heading = d->caption->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.25);
    d->caption->setFont(heading);
    d->closeButton->setObjectName(QStringLiteral("closeButton"));
    d->closeButton->setAutoDefault(true);
    d->closeButton->setDefault(true);
    connect(d->closeButton, &QPushButton::clicked, this, &QDialog::accept);

    d->pickerColumn = new QVBoxLayout;
    d->pickerColumn->addStretch(1);
    auto *body = new QHBoxLayout;
    body->addLayout(d->pickerColumn);
    body->addWidget(d->calendar, 1);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(d->closeButton, QDialogButtonBox::AcceptRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(d->caption);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);

    d->caption->setVisible(false);
    resize(640, 480);
}

CalendarDialog::~CalendarDialog() = default;

Zentrav::Calendar *CalendarDialog::Calendar() const
{
    return d->calendar;
}

QCalendarWidget *CalendarDialog::datePicker()
{
    // Made on first use: a month grid is costly to build, and many dialogs never show one.
    if (d->datePicker)
        return d->datePicker;
    d->datePicker = new QCalendarWidget(this);
    d->datePicker->setObjectName(QStringLiteral("datePicker"));
    // Only the days that a calendar can hold.
    d->datePicker->setDateRange(DateTime::firstDate(), DateTime::lastDate());
    d->datePicker->setGridVisible(false);
    d->datePicker->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    d->datePicker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    d->datePicker->setVisible(false);
    d->syncPicker();
    d->pickerColumn->insertWidget(0, d->datePicker);
    connect(d->datePicker, &QCalendarWidget::selectionChanged, this,
            [this] { d->pickerDateChosen(); });
    return d->datePicker;
}

bool CalendarDialog::isDatePickerShown() const
{
    return d->showDatePicker;
}

void CalendarDialog::setShowDatePicker(bool show)
{
    d->showDatePicker = show;
}

void CalendarDialog::ShowDialog(const QString &title, const QString &caption,
                                const QString &closeText)
{
    setWindowTitle(title.isEmpty() ? QGuiApplication::applicationDisplayName() : title);
    d->caption->setText(caption);
    d->caption->setVisible(!caption.isEmpty());
    d->closeButton->setText(closeText);
    if (d->showDatePicker || d->datePicker)
        datePicker()->setVisible(d->showDatePicker);
    if (d->datePicker)
        d->syncPicker();
    d->keepUsableSize();
    d->openedBefore = true;
    d->closeButton->setFocus();
    exec();
}

// The dialog keeps the size the user gave it from one opening to the next, but never less than
// its calendar, its picker and its button need with the picker shown, so that showing the picker
// needs no more room. The first opening of a dialog that has not shown its picker goes without
// (and keeps the layout's own minimum): the picker is costly to make, and the user has not
// sized the dialog yet.
void CalendarDialogPrivate::keepUsableSize()
{
    if (!datePicker && !openedBefore)
        return;
    QCalendarWidget *picker = q->datePicker();
    const bool hidden = picker->isHidden();
    // The dialog is hidden here: this only marks the picker, and shows nothing.
    picker->setVisible(true);
    q->layout()->activate();
    const QSize least = q->layout()->totalMinimumSize();
    picker->setVisible(!hidden);
    // Grows a dialog that the user left smaller.
    q->setMinimumSize(least);
}

// The picker follows the calendar without raising OnDateChanged.
void CalendarDialogPrivate::syncPicker()
{
    syncingPicker = true;
    datePicker->setSelectedDate(calendar->date());
    syncingPicker = false;
}

void CalendarDialogPrivate::pickerDateChosen()
{
    if (syncingPicker)
        return;
    const QDate date = datePicker->selectedDate();
    if (date == calendar->date())
        return;
    calendar->setDate(date);
    Q_EMIT q->OnDateChanged(DateTime::fromDateAndTime(date, QTime(0, 0)), calendar);
}

} // namespace Zentrav
