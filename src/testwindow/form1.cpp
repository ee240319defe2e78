#include "form1.h"

#include "datetimepicker.h"
#include "scrollslider.h"
#include "timetext.h"
#include <Zentrav/calendar.h>
#include <Zentrav/calendardialog.h>
#include <Zentrav/failure.h>

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <cmath>
#include <limits>

using namespace Zentrav;

namespace {

const QString windowCaption = QStringLiteral("Zentrav 1.0 Control Test Program");

struct SampleMeeting
{
    const char16_t *start;
    const char16_t *end;
    const char16_t *subject;
};

// Held as texts and converted at each use, as a person would type them.
constexpr SampleMeeting sampleMeetings[] = {
    { u"9:00", u"9:45", u"Meeting 1" },   { u"9:30", u"11.00", u"Meeting 2" },
    { u"12.30", u"14.00", u"Meeting 3" }, { u"10:00", u"12:45", u"Meeting 4" },
    { u"11:00", u"13.00", u"Meeting 5" },
};

QString sampleNote()
{
    return QStringLiteral("Note:\r\nRemember to bring cigars and whiskey");
}

struct TwipRect
{
    double left, top, width, height;
};

// Assistive technologies announce the main window as a window, not as a plain panel.
QAccessibleInterface *form1Accessible(const QString &className, QObject *object)
{
    if (className == QLatin1StringView("Form1") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

void shrinkFontToFit(QWidget *widget)
{
    QFont font = widget->font();
    while (widget->sizeHint().width() > widget->width() && font.pointSizeF() > 6.0) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        widget->setFont(font);
    }
}

} // namespace

Form1::Form1(QWidget *parent)
    : QWidget(parent)
    , m_twips(TwipScale::forScreen(QGuiApplication::primaryScreen()))
{
    static const bool accessibilityInstalled = [] {
        QAccessible::installFactory(form1Accessible);
        return true;
    }();
    Q_UNUSED(accessibilityInstalled);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(windowCaption);
    createControls();
    wireHandlers();
    // The client area opens at 3600, 2865 twips, 8355 by 6105 twips.
    setGeometry(m_twips.toPixels(3600, 2865, 8355, 6105));
}

Form1::~Form1() = default;

void Form1::createControls()
{
    auto place = [this](QWidget *widget, const char *name, TwipRect r) {
        widget->setObjectName(QLatin1StringView(name));
        widget->setGeometry(m_twips.toPixels(r.left, r.top, r.width, r.height));
    };
    auto label = [&](const char *name, const QString &text, TwipRect r) {
        auto *l = new QLabel(text, this);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        place(l, name, r);
        return l;
    };
    auto button = [&](const char *name, const QString &text, TwipRect r) {
        auto *b = new QPushButton(text, this);
        b->setAutoDefault(false);
        b->setDefault(false);
        place(b, name, r);
        return b;
    };
    auto checkBox = [&](const char *name, const QString &text, TwipRect r) {
        auto *c = new QCheckBox(text, this);
        place(c, name, r);
        return c;
    };

    Label1 = label("Label1", QStringLiteral("Hour Height"), { 120, 240, 1455, 375 });
    lblPosition = label("lblPosition", QStringLiteral("10 Pixels"), { 1800, 720, 2055, 255 });
    btnInsert
            = button("btnInsert", QStringLiteral("&Insert Appointment"), { 4080, 1680, 2175, 375 });

    Slider1 = new ScrollSlider(Qt::Horizontal, this);
    place(Slider1, "Slider1", { 1800, 120, 6375, 495 });
    Slider1->setRange(10, 255);
    Slider1->setValue(10);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(5);
    Slider1->setTickInterval(10);
    Slider1->setTickPosition(QSlider::TicksBelow);

    InsertFullDayAppt = button("InsertFullDayAppt", QStringLiteral("Insert Full Day Appointment"),
                               { 4080, 1200, 2175, 375 });
    ShowUI = button("ShowUI", QStringLiteral("Show Dialog"), { 6360, 1200, 1815, 375 });
    DatePicker
            = checkBox("DatePicker", QStringLiteral("Show Date Picker"), { 4320, 720, 1695, 255 });
    btnRemoveAll = button("btnRemoveAll", QStringLiteral("Remove All"), { 6360, 1680, 1815, 375 });
    chkUseMilitaryTime = checkBox("chkUseMilitaryTime", QStringLiteral("Use military time"),
                                  { 6120, 720, 2055, 255 });

    Calendar1 = new Calendar(this);
    place(Calendar1, "Calendar1", { 240, 2280, 7935, 3735 });

    Label2 = label("Label2", QStringLiteral("Workday- 0 to 24 hour interval"),
                   { 120, 840, 1335, 255 });
    Label4 = label("Label4", QStringLiteral("To"), { 1320, 1320, 375, 255 });
    btnSetWorkDay
            = button("btnSetWorkDay", QStringLiteral("Set WorkDay"), { 120, 1680, 2775, 375 });

    const DateTime pickerStart = DateTime::fromDateAndTime(QDate(2002, 11, 3), QTime(0, 0));
    DTPicker1 = new DateTimePicker(this);
    place(DTPicker1, "DTPicker1", { 120, 1200, 1095, 375 });
    DTPicker1->setValue(pickerStart);
    DTPicker2 = new DateTimePicker(this);
    place(DTPicker2, "DTPicker2", { 1800, 1200, 1095, 375 });
    DTPicker2->setValue(pickerStart);

    // A label shows only the lines that fit whole: Label2, one line high, shows its first.
    for (QLabel *l : { Label1, lblPosition, Label2, Label4 }) {
        const int lineSpacing = l->fontMetrics().lineSpacing();
        const int lines = std::max(1, l->height() / lineSpacing);
        l->setContentsMargins(0, 0, 0, std::max(0, l->height() - lines * lineSpacing));
    }
    // Captions keep the platform's font where they fit the fixed layout; where a desktop font
    // is wider than the layout allows, the font shrinks until the caption fits.
    for (QWidget *w :
         std::initializer_list<QWidget *> { btnInsert, InsertFullDayAppt, ShowUI, btnRemoveAll,
                                            btnSetWorkDay, DatePicker, chkUseMilitaryTime })
        shrinkFontToFit(w);

    QWidget *tabOrder[] = { btnInsert,     Slider1,      InsertFullDayAppt,  ShowUI,
                            DatePicker,    btnRemoveAll, chkUseMilitaryTime, Calendar1,
                            btnSetWorkDay, DTPicker1,    DTPicker2 };
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    btnInsert->setFocus();
}

void Form1::wireHandlers()
{
    connect(btnInsert, &QPushButton::clicked, this, &Form1::btnInsert_Click);
    connect(InsertFullDayAppt, &QPushButton::clicked, this, &Form1::InsertFullDayAppt_Click);
    connect(btnRemoveAll, &QPushButton::clicked, this, &Form1::btnRemoveAll_Click);
    connect(Slider1, &ScrollSlider::Scroll, this, &Form1::Slider1_Scroll);
    // A check box's Click is any change of its value: the user's, the program's or an
    // assistive technology's.
    connect(chkUseMilitaryTime, &QCheckBox::toggled, this, &Form1::chkUseMilitaryTime_Click);
    connect(btnSetWorkDay, &QPushButton::clicked, this, &Form1::btnSetWorkDay_Click);
    connect(ShowUI, &QPushButton::clicked, this, &Form1::ShowUI_Click);
    connect(DatePicker, &QCheckBox::toggled, this, &Form1::DatePicker_Click);
    connect(Calendar1, &Calendar::OnAppointmentClick, this, &Form1::Calendar1_OnAppointmentClick);
    connect(Calendar1, &Calendar::OnAppointmentDblClick, this,
            &Form1::Calendar1_OnAppointmentDblClick);
}

void Form1::setVisible(bool visible)
{
    if (visible && !m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QWidget::setVisible(visible);
    if (visible)
        Form_Resize();
}

bool Form1::event(QEvent *event)
{
    const bool result = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        if (m_loaded)
            Form_Resize();
        break;
    // On X11 the window manager frames the window after it is shown, and Qt learns the frame
    // without a resize: look again whenever the window is moved, activated, entered or painted.
    case QEvent::Move:
    case QEvent::Paint:
    case QEvent::Enter:
    case QEvent::WindowActivate:
    case QEvent::ActivationChange:
        if (m_loaded && frameGeometry().size() != m_placedFrameSize)
            Form_Resize();
        break;
    default:
        break;
    }
    return result;
}

void Form1::Form_Load()
{
    calDlg = new CalendarDialog;
    calDlg->setParent(this, calDlg->windowFlags());
    connect(calDlg, &CalendarDialog::OnDateChanged, this, &Form1::calDlg_OnDateChanged);
    calDlg->ShowDialog(QString(), QString(), QStringLiteral("&Close"));
    calDlg->setShowDatePicker(True16);
    chkUseMilitaryTime->setChecked(Calendar1->MilitaryTime().isTrue());
    Slider1->setValue(qint32(Calendar1->HourHeight()));
    iFullDayApptIndex = 0;
    UpdatePositionLabel();
}

void Form1::Form_Resize()
{
    const double calendarTop = std::nearbyint(m_twips.toTwips(btnInsert->height())
                                              + m_twips.toTwips(btnInsert->y()) + 400.0);
    const QSize outer = frameGeometry().size();
    m_placedFrameSize = outer;
    setCalendarLeft(100.0f);
    setCalendarTop(float(calendarTop));
    setCalendarWidth(float(m_twips.toTwips(outer.width()) - 300.0));
    setCalendarHeight(float(m_twips.toTwips(outer.height()) - calendarTop - 800.0));
}

void Form1::setCalendarLeft(float twips)
{
    QRect r = Calendar1->geometry();
    r.moveLeft(m_twips.toPixels(twips));
    Calendar1->setGeometry(r);
}

void Form1::setCalendarTop(float twips)
{
    QRect r = Calendar1->geometry();
    r.moveTop(m_twips.toPixels(twips));
    Calendar1->setGeometry(r);
}

// A window too small for a positive size gives the calendar size 0 in that direction.
void Form1::setCalendarWidth(float twips)
{
    QRect r = Calendar1->geometry();
    r.setWidth(std::max(0, m_twips.toPixels(twips)));
    Calendar1->setGeometry(r);
}

void Form1::setCalendarHeight(float twips)
{
    QRect r = Calendar1->geometry();
    r.setHeight(std::max(0, m_twips.toPixels(twips)));
    Calendar1->setGeometry(r);
}

void Form1::UpdatePositionLabel()
{
    lblPosition->setText(QStringLiteral("Hour Height: ") + QString::number(Slider1->value())
                         + QStringLiteral(" pixels"));
}

void Form1::btnInsert_Click()
{
    for (const SampleMeeting &m : sampleMeetings) {
        const DateTime start = timeTextToDateTime(m.start);
        const DateTime end = timeTextToDateTime(m.end);
        Calendar1->AddAppointment(start, end, QString::fromUtf16(m.subject), sampleNote());
    }
    for (const SampleMeeting &m : sampleMeetings) {
        const DateTime start = timeTextToDateTime(m.start);
        const DateTime end = timeTextToDateTime(m.end);
        const QString note = sampleNote();
        calDlg->Calendar()->AddAppointment(start, end, QString::fromUtf16(m.subject), note);
    }
    Calendar1->ScrollToTime(timeTextToDateTime(u"10.00"));
}

void Form1::InsertFullDayAppt_Click()
{
    if (iFullDayApptIndex == std::numeric_limits<qint32>::max())
        throw OverflowFailure(QStringLiteral("The full-day appointment counter cannot go past %1.")
                                      .arg(iFullDayApptIndex));
    ++iFullDayApptIndex;
    const QString subject
            = QStringLiteral("Fullday appointment ") + QString::number(iFullDayApptIndex);
    Calendar1->AddFullDayAppointment(subject, sampleNote());
    const QString dialogSubject
            = QStringLiteral("Fullday appointment ") + QString::number(iFullDayApptIndex);
    const QString note = sampleNote();
    calDlg->Calendar()->AddFullDayAppointment(dialogSubject, note);
}

void Form1::btnRemoveAll_Click()
{
    Calendar1->RemoveAllAppointments();
}

void Form1::Slider1_Scroll()
{
    const qint32 value = Slider1->value();
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw OverflowFailure(
                QStringLiteral("The slider value %1 does not fit a 16-bit integer.").arg(value));
    Calendar1->setHourHeight(qint32(qint16(value)));
    UpdatePositionLabel();
}

void Form1::chkUseMilitaryTime_Click()
{
    Calendar1->setMilitaryTime(chkUseMilitaryTime->isChecked() ? True16 : False16);
}

void Form1::btnSetWorkDay_Click()
{
    const DateTime start = DTPicker1->Value();
    const DateTime end = DTPicker2->Value();
    Calendar1->SetWorkDay(start, end);
}

void Form1::ShowUI_Click()
{
    calDlg->setShowDatePicker(DatePicker->isChecked() ? True16 : False16);
    calDlg->ShowDialog(QStringLiteral("Schedule for Quendrik"), QStringLiteral("Calendar"),
                       QStringLiteral("&Done"));
}

void Form1::DatePicker_Click()
{
    ShowUI_Click();
}

void Form1::calDlg_OnDateChanged(DateTime, Calendar *)
{
    showMessage(QStringLiteral("Date changed"));
}

void Form1::Calendar1_OnAppointmentClick(const Appointment &appointment)
{
    const QString subject = appointment.Subject();
    const QString note = appointment.Note();
    showMessage(subject + QStringLiteral("\r\n\r\n") + note);
}

void Form1::Calendar1_OnAppointmentDblClick(const Appointment &)
{
    showMessage(QStringLiteral("Dobbel click"));
}

void Form1::showMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("messageBox"));
    box.exec();
}
