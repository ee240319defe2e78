// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "form1.h"

#include "datetimepicker.h"
#include "failurereport.h"
#include "guarded.h"
#include "plainmessagebox.h"
#include "scrollslider.h"
#include "timetext.h"
#include "windowframe.h"
#include <Zentrav/calendar.h>
#include <Zentrav/calendardialog.h>
#include <Zentrav/failure.h>

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <cmath>
#include <limits>

using namespace Zentrav;

namespace {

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

// A function-try-block, so that a failure of the base class's construction is caught as well.
// (clang-format would put its whole head on one line.)
// clang-format off
Form1::Form1(QWidget *parent)
try : QWidget(parent)
    , m_twips(TwipScale::forScreen(QGuiApplication::primaryScreen()))
{
    // clang-format on
    // Reported from inside the body, before unwinding destroys the half-made window: a failure
    // that came through Qt's frames skipped their clean-ups, and its children cannot be
    // destroyed safely any more.
    try {
        static const bool accessibilityInstalled = [] {
            QAccessible::installFactory(form1Accessible);
            return true;
        }();
        Q_UNUSED(accessibilityInstalled);
        setObjectName(QStringLiteral("Form1"));
        setWindowTitle(QGuiApplication::applicationDisplayName());
        createControls();
        wireHandlers();
        m_frame = new WindowFrame(this);
        // Queued: the notice arrives while Qt reads the window system's events, and a resize
        // that came before it may still be on its way to the window.
        connect(m_frame, &WindowFrame::changed, this, guarded(this, &Form1::frameChanged),
                Qt::QueuedConnection);
        const Form1Layout::Rect &r = Form1Layout::clientArea;
        setGeometry(m_twips.toPixels(r.left, r.top, r.width, r.height));
    } catch (const std::exception &failure) {
        FailureReport::take(&failure, FailureReport::Catcher::Construction);
        throw;
    } catch (...) {
        FailureReport::take(nullptr, FailureReport::Catcher::Construction);
        throw;
    }
} catch (const std::exception &failure) {
    // The window is made before the event loop runs: its report comes at once. (Should a report
    // already be under way, the failure goes on to the caller.)
    FailureReport::take(&failure, FailureReport::Catcher::Construction);
} catch (...) {
    FailureReport::take(nullptr, FailureReport::Catcher::Construction);
}

Form1::~Form1() = default;

QWidget *Form1::createControl(const Form1Layout::Control &control)
{
    using Form1Layout::Kind;
    const QString caption = QStringView(control.caption).toString();
    switch (control.kind) {
    case Kind::Label: {
        auto *l = new QLabel(caption, this);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    }
    case Kind::Button: {
        auto *b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    }
    case Kind::CheckBox:
        return new QCheckBox(caption, this);
    case Kind::Slider:
        return new ScrollSlider(Qt::Horizontal, this);
    case Kind::Calendar:
        return new Calendar(this);
    case Kind::DatePicker:
        return new DateTimePicker(this);
    }
    Q_UNREACHABLE();
    return nullptr;
}

void Form1::createControls()
{
    using namespace Form1Layout;
    QWidget *made[controlCount] = {};
    QWidget *tabOrder[tabStops] = {};
    for (std::size_t i = 0; i < controlCount; ++i) {
        const Control &c = controls[i];
        made[i] = createControl(c);
        made[i]->setObjectName(QLatin1StringView(c.name.data(), qsizetype(c.name.size())));
        made[i]->setGeometry(
                m_twips.toPixels(c.twips.left, c.twips.top, c.twips.width, c.twips.height));
        if (c.tabIndex >= 0)
            tabOrder[c.tabIndex] = made[i];
    }
    // Each member takes its control by name; indexOf() checks the name and the kind while
    // compiling, which makes the casts safe.
    auto label = [&made](std::size_t index) {
        return static_cast<QLabel *>(made[index]);
    };
    auto button = [&made](std::size_t index) {
        return static_cast<QPushButton *>(made[index]);
    };
    auto checkBox = [&made](std::size_t index) {
        return static_cast<QCheckBox *>(made[index]);
    };
    Label1 = label(indexOf("Label1", Kind::Label));
    lblPosition = label(indexOf("lblPosition", Kind::Label));
    Label2 = label(indexOf("Label2", Kind::Label));
    Label4 = label(indexOf("Label4", Kind::Label));
    btnInsert = button(indexOf("btnInsert", Kind::Button));
    InsertFullDayAppt = button(indexOf("InsertFullDayAppt", Kind::Button));
    ShowUI = button(indexOf("ShowUI", Kind::Button));
    btnRemoveAll = button(indexOf("btnRemoveAll", Kind::Button));
    btnSetWorkDay = button(indexOf("btnSetWorkDay", Kind::Button));
    DatePicker = checkBox(indexOf("DatePicker", Kind::CheckBox));
    chkUseMilitaryTime = checkBox(indexOf("chkUseMilitaryTime", Kind::CheckBox));
    Slider1 = static_cast<ScrollSlider *>(made[indexOf("Slider1", Kind::Slider)]);
    Calendar1 = static_cast<Calendar *>(made[indexOf("Calendar1", Kind::Calendar)]);
    DTPicker1 = static_cast<DateTimePicker *>(made[indexOf("DTPicker1", Kind::DatePicker)]);
    DTPicker2 = static_cast<DateTimePicker *>(made[indexOf("DTPicker2", Kind::DatePicker)]);

    Slider1->setRange(10, 255);
    Slider1->setValue(10);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(5);
    Slider1->setTickInterval(10);
    Slider1->setTickPosition(QSlider::TicksBelow);

    const DateTime pickerStart = DateTime::fromDateAndTime(QDate(2002, 11, 3), QTime(0, 0));
    DTPicker1->setValue(pickerStart);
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

    for (int i = 1; i < tabStops; ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    tabOrder[0]->setFocus();
}

void Form1::wireHandlers()
{
    connect(btnInsert, &QPushButton::clicked, this, guarded(this, &Form1::btnInsert_Click));
    connect(InsertFullDayAppt, &QPushButton::clicked, this,
            guarded(this, &Form1::InsertFullDayAppt_Click));
    connect(btnRemoveAll, &QPushButton::clicked, this, guarded(this, &Form1::btnRemoveAll_Click));
    connect(Slider1, &ScrollSlider::Scroll, this, guarded(this, &Form1::Slider1_Scroll));
    // A check box's Click is any change of its value: the user's, the program's or an
    // assistive technology's.
    connect(chkUseMilitaryTime, &QCheckBox::toggled, this,
            guarded(this, &Form1::chkUseMilitaryTime_Click));
    connect(btnSetWorkDay, &QPushButton::clicked, this, guarded(this, &Form1::btnSetWorkDay_Click));
    connect(ShowUI, &QPushButton::clicked, this, guarded(this, &Form1::ShowUI_Click));
    connect(DatePicker, &QCheckBox::toggled, this, guarded(this, &Form1::DatePicker_Click));
    connect(Calendar1, &Calendar::OnAppointmentClick, this,
            guarded(this, &Form1::Calendar1_OnAppointmentClick));
    connect(Calendar1, &Calendar::OnAppointmentDblClick, this,
            guarded(this, &Form1::Calendar1_OnAppointmentDblClick));
}

void Form1::setVisible(bool visible)
{
    if (visible && !m_loaded) {
        m_loaded = true;
        guarded(this, &Form1::Form_Load)();
    }
    // A start-up that failed goes no further: the window stays hidden until the report ends it.
    if (visible && FailureReport::hasFailed())
        return;
    QWidget::setVisible(visible);
    if (visible)
        guarded(this, &Form1::Form_Resize)();
}

bool Form1::event(QEvent *event)
{
    const bool result = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        if (m_loaded)
            guarded(this, &Form1::Form_Resize)();
        break;
    default:
        break;
    }
    return result;
}

// The window manager frames the window after it is shown, and after a change of state it may
// publish the new frame only after the client's new size: either way without a resize.
void Form1::frameChanged()
{
    if (m_loaded && isVisible() && m_frame->outerSize() != m_placedFrameSize)
        Form_Resize();
}

void Form1::Form_Load()
{
    calDlg = new CalendarDialog;
    calDlg->setParent(this, calDlg->windowFlags());
    connect(calDlg, &CalendarDialog::OnDateChanged, this,
            guarded(this, &Form1::calDlg_OnDateChanged));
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
    const QSize outer = m_frame->outerSize();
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
    PlainMessageBox box(QGuiApplication::applicationDisplayName(), text, this);
    box.setObjectName(QStringLiteral("messageBox"));
    box.exec();
}
