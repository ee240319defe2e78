#include "calendardialog.h"

#include "calendar.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CalendarDialog::CalendarDialog(QWidget *parent)
    : QDialog(parent)
    , m_calendar(new ::Calendar(this))
    , m_caption(new QLabel(this))
    , m_closeButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("calDlg"));
    m_calendar->setObjectName(QStringLiteral("Calendar"));
    m_caption->setObjectName(QStringLiteral("caption"));
    QFont heading = m_caption->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.25);
    m_caption->setFont(heading);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setAutoDefault(true);
    m_closeButton->setDefault(true);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);

    m_pickerColumn = new QVBoxLayout;
    m_pickerColumn->addStretch(1);
    auto *body = new QHBoxLayout;
    body->addLayout(m_pickerColumn);
    body->addWidget(m_calendar, 1);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_closeButton, QDialogButtonBox::AcceptRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);

    m_caption->setVisible(false);
    resize(640, 480);
}

CalendarDialog::~CalendarDialog() = default;

QCalendarWidget *CalendarDialog::datePicker()
{
    // Made on first use: a month grid is costly to build, and many dialogs never show one.
    if (m_datePicker)
        return m_datePicker;
    m_datePicker = new QCalendarWidget(this);
    m_datePicker->setObjectName(QStringLiteral("datePicker"));
    // Only the days that a calendar can hold.
    m_datePicker->setDateRange(::Calendar::firstDate(), ::Calendar::lastDate());
    m_datePicker->setGridVisible(false);
    m_datePicker->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_datePicker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_datePicker->setVisible(false);
    m_syncingPicker = true;
    m_datePicker->setSelectedDate(m_calendar->date());
    m_syncingPicker = false;
    m_pickerColumn->insertWidget(0, m_datePicker);
    connect(m_datePicker, &QCalendarWidget::selectionChanged, this,
            &CalendarDialog::pickerDateChosen);
    return m_datePicker;
}

void CalendarDialog::setShowDatePicker(Bool16 value)
{
    m_showDatePicker = value;
}

void CalendarDialog::ShowDialog(const QString &title, const QString &caption,
                                const QString &closeText)
{
    setWindowTitle(title.isEmpty() ? QGuiApplication::applicationDisplayName() : title);
    m_caption->setText(caption);
    m_caption->setVisible(!caption.isEmpty());
    m_closeButton->setText(closeText);
    if (m_showDatePicker.isTrue() || m_datePicker)
        datePicker()->setVisible(m_showDatePicker.isTrue());
    {
        m_syncingPicker = true;
        if (m_datePicker)
            m_datePicker->setSelectedDate(m_calendar->date());
        m_syncingPicker = false;
    }
    m_closeButton->setFocus();
    exec();
}

void CalendarDialog::pickerDateChosen()
{
    if (m_syncingPicker)
        return;
    const QDate date = m_datePicker->selectedDate();
    if (date == m_calendar->date())
        return;
    m_calendar->setDate(date);
    Q_EMIT OnDateChanged(DateTime::fromDateAndTime(date, QTime(0, 0)), m_calendar);
}
