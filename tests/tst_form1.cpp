// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "buttoniconstyle.h"
#include "datetimepicker.h"
#include "form1.h"
#include "scrollslider.h"
#include "support/child.h"
#include "support/modalcloser.h"
#include <Zentrav/calendar.h>
#include <Zentrav/calendardialog.h>
#include <Zentrav/failure.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleHints>
#include <QTest>

#include <limits>

using namespace Zentrav;

namespace {

// The click box shows the subject, two line breaks and then this text, so messageBoxTexts puts
// "Meeting 1\r\n\r\n" in front of it. The \r\n is part of the comparison, and a plain \n would not
// match.
const QString note = QStringLiteral("Note:\r\nRemember to bring cigars and whiskey");

using TestSupport::child;

// What a message box showed.
struct Shown
{
    QString text;
    QString title;
    QMessageBox::Icon icon;
    // The number of buttons on the box, not a set of button flags.
    int buttons;
};

// The window after start-up, with the start-up dialog closed and every later modal recorded
// and closed.
struct Started
{
    // Members are built in this order and destroyed in reverse. The closer must exist before the
    // form is shown, because the start-up dialog is modal and would hold up show() with nobody to
    // close it. It also outlives the form.
    ModalCloser closer;
    Form1 form;
    // Filled by the inspector in the order the boxes appear. Tests that set an inspector of their
    // own on closer replace the one that fills this list.
    QList<Shown> boxes;
    Started()
    {
        // Returns once the start-up dialog has been closed. No inspector is set yet, so that
        // dialog leaves no trace in boxes.
        form.show();
        // The lambda keeps this pointer, so a Started has to stay where it was built and must not
        // be copied or moved.
        closer.setInspector([this](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                boxes.append({ box->text(), box->windowTitle(), box->icon(),
                               int(box->buttons().size()) });
        });
    }
    Calendar *calendar() const { return child<Calendar>(form, "Calendar1"); }
    CalendarDialog *dialog() const { return child<CalendarDialog>(form, "calDlg"); }
    // A second calendar inside the dialog, with appointments of its own. Tests compare it with
    // calendar() to see which actions reach both.
    Calendar *dialogCalendar() const { return dialog()->Calendar(); }
    QPushButton *button(const char *name) const { return child<QPushButton>(form, name); }
    QCheckBox *checkBox(const char *name) const { return child<QCheckBox>(form, name); }
    // Keeps the order that appointments() gives, so callers can compare positions as well as
    // names.
    QStringList subjects(const Calendar *calendar) const
    {
        QStringList result;
        for (const Appointment &a : calendar->appointments())
            result.append(a.Subject());
        return result;
    }
    // Finds the first appointment of the shown day with this subject, brings it into view and
    // clicks its centre. With two equal subjects, as after two inserts, the later one is never
    // reached.
    void clickAppointment(const QString &subject, bool doubleClick)
    {
        Calendar *c = calendar();
        for (const AppointmentId id : c->dayAppointments()) {
            const Appointment a = c->appointment(id);
            if (a.Subject() != subject)
                continue;
            // Scrolls by time of day alone. This has to come before appointmentRect() is read,
            // since the click needs the place the appointment has after scrolling.
            c->ScrollToTime(DateTime::fromMSecsOfDay(a.start().msecsOfDay()));
            // The rectangle is in the calendar's coordinates while the mouse event goes to the
            // viewport, so the point is mapped from one to the other.
            const QPoint p = c->viewport()->mapFrom(c, c->appointmentRect(id).center());
            if (doubleClick)
                QTest::mouseDClick(c->viewport(), Qt::LeftButton, {}, p);
            else
                QTest::mouseClick(c->viewport(), Qt::LeftButton, {}, p);
            return;
        }
        // Ends the whole test program. A plain return would let a test run on that had clicked
        // nothing, and a test expecting no box would then pass.
        qFatal("no appointment to click");
    }
};

// The application's style, for as long as it lives.
struct ApplicationStyle
{
    // The initialiser runs before the constructor's body, so this holds the old style's name. A
    // name is kept and not a pointer because QApplication deletes the style that setStyle()
    // replaces.
    const QString before = QApplication::style()->name();
    explicit ApplicationStyle(QStyle *style) { QApplication::setStyle(style); }
    ~ApplicationStyle() { QApplication::setStyle(QStyleFactory::create(before)); }
};

// Same pattern as ApplicationStyle: the old name is read before the constructor's body sets the
// new one, and it comes back at the end of the scope even when a QCOMPARE returns early.
struct DisplayName
{
    const QString before = QGuiApplication::applicationDisplayName();
    explicit DisplayName(const QString &name) { QGuiApplication::setApplicationDisplayName(name); }
    ~DisplayName() { QGuiApplication::setApplicationDisplayName(before); }
};

// Where a person clicks into a picker's field: between the two digits that start at index.
QPoint fieldPoint(DateTimePicker *picker, int index)
{
    // The text is laid out by the line edit inside the picker, so the point found here is in that
    // child's coordinates and must be clicked there.
    auto *edit = picker->findChild<QLineEdit *>();
    const int y = edit->height() / 2;
    int first = -1, last = -1;
    // Tries each pixel column and keeps the first and last whose cursor position is index + 1, the
    // gap between the field's two digits. For the minutes at index 3 that is position 4. The
    // middle of that span is clicked, which works for whatever font and margins the style uses.
    for (int x = 0; x < edit->width(); ++x) {
        if (edit->cursorPositionAt(QPoint(x, y)) == index + 1) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    // No column gives that position, for instance when the text is too short. Going on would click
    // at a meaningless place.
    if (first < 0)
        qFatal("no place in the picker for position %d", index + 1);
    return QPoint((first + last) / 2, y);
}

// Counted in characters: the hours take 0 and 1, the colon is 2, and the minutes take 3 and 4.
constexpr int hours = 0; // the index of each field in "HH:mm"
constexpr int minutes = 3;

// The press goes to the inner line edit, yet the keyboard focus is expected on the picker itself,
// as pickerTakesDigitsTypedAfterAClick checks. Keys typed afterwards therefore go to the focus
// widget.
void clickField(DateTimePicker *picker, int index)
{
    QTest::mouseClick(picker->findChild<QLineEdit *>(), Qt::LeftButton, {},
                      fieldPoint(picker, index));
}

} // namespace

// Drives the real window through clicks and keys, and reads the results from its child widgets,
// found by object name. Each test builds its own Form1, so appointments, counters and picker
// values don't carry over. What the tests do share is application-wide: the default locale, the
// display name, the style and the double-click interval. A test that changes one of the first
// three must put it back. Slots ending in _data supply the rows for the test of the same name.
class tst_Form1 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, before the first test.
    void initTestCase();

    void startUpOpensTheDialogBeforeTheWindow();
    void checkBoxMirrorsMilitaryTime_data();
    void checkBoxMirrorsMilitaryTime();
    void controlsSitAtTheirPlaces_data();
    void controlsSitAtTheirPlaces();
    void tabOrder();
    void placementOnShowAndResize();
    void tinyWindowGivesTheCalendarNoNegativeSize();

    void insertAppointmentFillsBothCalendars();
    void fullDayNumberingContinuesAcrossRemoveAll();
    void fullDayCounterReachesItsLargestValue();
    void sliderSetsHourHeightAndReadOut_data();
    void sliderSetsHourHeightAndReadOut();
    void programSetSliderValueRaisesNoScroll();
    void militaryTimeTogglesWriteOncePerToggle();
    void setWorkDayPassesThePickerValues();
    void datePickerCheckBoxOpensTheDialog();
    void messageBoxTexts();
    void messageBoxFitsItsCaptionWithAPlainButton_data();
    void messageBoxFitsItsCaptionWithAPlainButton();
    void emptySubjectAndNoteGiveTheLineBreaksAlone();

    void pickerTakesDigitsTypedAfterAClick_data();
    void pickerTakesDigitsTypedAfterAClick();
    void leftIncompletePickerKeepsItsLastCompleteValue_data();
    void leftIncompletePickerKeepsItsLastCompleteValue();
    void sliderSetByAnAssistiveTechnologyIsUserInput();
    void dialogReopensNoSmallerThanItsContentsNeed();
};

void tst_Form1::initTestCase()
{
    // Fixes the 12-hour clock as the starting point, so the state of the military time box doesn't
    // depend on the machine's own locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // What main() does; the window, its dialog and its message boxes take their caption from it.
    QGuiApplication::setApplicationDisplayName(Form1::caption());
    // Shortens the time in which a second click still counts as a double click. messageBoxTexts
    // waits 300 ms for a stray click box, which is three of these intervals.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(100);
}

void tst_Form1::startUpOpensTheDialogBeforeTheWindow()
{
    // Built without Started, because here the inspector has to be in place during the very first
    // show().
    Form1 form;
    bool seen = false;
    ModalCloser closer([&](QWidget *modal) {
        auto *dialog = qobject_cast<CalendarDialog *>(modal);
        // A failing check inside the lambda leaves the lambda and not the test. With the wrong
        // kind of modal, seen stays false and the check after show() stops the test.
        QVERIFY(dialog);
        seen = true;
        // The dialog runs inside show(), at a moment when the window itself is not yet on screen.
        QVERIFY(!form.isVisible());
        QCOMPARE(dialog->ShowDatePicker(), False16); // written only after this first opening
        QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("closeButton"))->text(),
                 QStringLiteral("&Close"));
        QCOMPARE(dialog->windowTitle(), QGuiApplication::applicationDisplayName());
        QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("caption"))->isVisible());
        // The read-out still has its initial text here. The hour height replaces it once the
        // dialog has closed, as checked further down.
        QCOMPARE(child<QLabel>(form, "lblPosition")->text(), QStringLiteral("10 Pixels"));
    });
    form.show();
    QVERIFY(seen);
    // Exactly one modal came up during start-up.
    QCOMPARE(closer.closed(), 1);
    auto *dialog = child<CalendarDialog>(form, "calDlg");
    QCOMPARE(dialog->ShowDatePicker(), True16);
    const int hourHeight = child<Calendar>(form, "Calendar1")->HourHeight();
    // The slider and the read-out both take their start value from the calendar, so the expected
    // numbers are read from there and not written out.
    QCOMPARE(child<ScrollSlider>(form, "Slider1")->value(), hourHeight);
    QCOMPARE(child<QLabel>(form, "lblPosition")->text(),
             QStringLiteral("Hour Height: %1 pixels").arg(hourHeight));
    QCOMPARE(form.property("iFullDayApptIndex").toInt(), 0);
    // Asks the form which child holds its focus, which works without the window being active.
    QCOMPARE(form.focusWidget(), child<QPushButton>(form, "btnInsert"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Zentrav 1.0 Control Test Program"));
}

void tst_Form1::checkBoxMirrorsMilitaryTime_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("checked");
    QTest::newRow("12-hour locale") << QLocale(QLocale::English, QLocale::UnitedStates) << false;
    QTest::newRow("24-hour locale") << QLocale(QLocale::German, QLocale::Germany) << true;
}

void tst_Form1::checkBoxMirrorsMilitaryTime()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, checked);
    // A default-constructed QLocale is a copy of the current default, so this remembers what to
    // restore.
    const QLocale before;
    QLocale::setDefault(locale);
    Started s;
    // Restored as soon as the window has started and before the first check. A failing QCOMPARE
    // returns at once and would otherwise leave the German locale to the tests that follow.
    QLocale::setDefault(before);
    QCOMPARE(s.checkBox("chkUseMilitaryTime")->isChecked(), checked);
    QCOMPARE(s.calendar()->MilitaryTime(), Bool16::fromBool(checked));
}

void tst_Form1::controlsSitAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    // Left, top, width and height in twips, 1440 to the inch. At 96 dots per inch a pixel is 15
    // twips, so Label1's 120, 240, 1455, 375 comes to 8, 16, 97, 25 pixels.
    QTest::addColumn<QRect>("twips");
    // The object name doubles as the row's name, so a failure report says which control is out of
    // place.
    auto row = [](const char *name, const char *className, const char *caption, QRect twips) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(className)
                            << QString::fromLatin1(caption) << twips;
    };
    row("Label1", "QLabel", "Hour Height", { 120, 240, 1455, 375 });
    row("btnInsert", "QPushButton", "&Insert Appointment", { 4080, 1680, 2175, 375 });
    // The slider and the two pickers are neither labels nor buttons, so their empty captions are
    // not compared with anything.
    row("Slider1", "ScrollSlider", "", { 1800, 120, 6375, 495 });
    row("InsertFullDayAppt", "QPushButton", "Insert Full Day Appointment",
        { 4080, 1200, 2175, 375 });
    row("ShowUI", "QPushButton", "Show Dialog", { 6360, 1200, 1815, 375 });
    row("DatePicker", "QCheckBox", "Show Date Picker", { 4320, 720, 1695, 255 });
    row("btnRemoveAll", "QPushButton", "Remove All", { 6360, 1680, 1815, 375 });
    row("chkUseMilitaryTime", "QCheckBox", "Use military time", { 6120, 720, 2055, 255 });
    row("Label2", "QLabel", "Workday- 0 to 24 hour interval", { 120, 840, 1335, 255 });
    row("Label4", "QLabel", "To", { 1320, 1320, 375, 255 });
    row("btnSetWorkDay", "QPushButton", "Set WorkDay", { 120, 1680, 2775, 375 });
    row("DTPicker1", "DateTimePicker", "", { 120, 1200, 1095, 375 });
    row("DTPicker2", "DateTimePicker", "", { 1800, 1200, 1095, 375 });
}

void tst_Form1::controlsSitAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    Started s;
    QWidget *w = s.form.findChild<QWidget *>(name);
    QVERIFY(w);
    // Compares the exact class, so a plain QSlider in place of the ScrollSlider fails although the
    // casts below would accept it.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    QCOMPARE(w->parentWidget(), &s.form);
    // The expected place goes through the form's own scale, which keeps the test independent of
    // the screen's resolution.
    QCOMPARE(w->geometry(),
             s.form.twips().toPixels(twips.x(), twips.y(), twips.width(), twips.height()));
    if (auto *label = qobject_cast<QLabel *>(w))
        QCOMPARE(label->text(), caption);
    // Covers push buttons and check boxes alike; the inner cast then picks out the push buttons.
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        QCOMPARE(button->text(), caption);
        if (auto *push = qobject_cast<QPushButton *>(w)) {
            QVERIFY(!push->isDefault());
            QVERIFY(!push->autoDefault());
        }
    }
    // One box may start checked: chkUseMilitaryTime, and just when the calendar itself uses the
    // 24-hour clock. DatePicker has to start off.
    if (auto *check = qobject_cast<QCheckBox *>(w))
        QVERIFY(check->isChecked()
                == (name == QStringLiteral("chkUseMilitaryTime")
                    && s.calendar()->MilitaryTime().isTrue()));
    // These limits and steps are what the key rows of sliderSetsHourHeightAndReadOut count on: a
    // page step of 5 takes 40 to 35, and Home and End go to 10 and 255.
    if (auto *slider = qobject_cast<QSlider *>(w)) {
        QCOMPARE(slider->minimum(), 10);
        QCOMPARE(slider->maximum(), 255);
        QCOMPARE(slider->singleStep(), 1);
        QCOMPARE(slider->pageStep(), 5);
        QCOMPARE(slider->tickInterval(), 10);
        QCOMPARE(slider->orientation(), Qt::Horizontal);
    }
    if (auto *picker = qobject_cast<DateTimePicker *>(w)) {
        // Day number 37563 is 3 November 2002, and the missing fraction means midnight.
        QCOMPARE(picker->Value(), DateTime(37563.0));
        QCOMPARE(picker->minimumDate(), QDate(1601, 1, 1));
        QCOMPARE(picker->maximumDate(), QDate(9999, 12, 31));
    }
}

void tst_Form1::tabOrder()
{
    Started s;
    // QApplication::focusWidget() is null while no window of the program is active, and the walk
    // below dereferences it.
    QApplication::setActiveWindow(&s.form);
    QVERIFY(QTest::qWaitForWindowActive(&s.form));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnInsert"));
    // The walk starts on btnInsert, so the list begins with its successor and ends with btnInsert
    // again, one full round. Each picker appears once: a single Tab must leave it and not move
    // from hours to minutes.
    const QStringList forward
            = { QStringLiteral("Slider1"),      QStringLiteral("InsertFullDayAppt"),
                QStringLiteral("ShowUI"),       QStringLiteral("DatePicker"),
                QStringLiteral("btnRemoveAll"), QStringLiteral("chkUseMilitaryTime"),
                QStringLiteral("Calendar1"),    QStringLiteral("btnSetWorkDay"),
                QStringLiteral("DTPicker1"),    QStringLiteral("DTPicker2"),
                QStringLiteral("btnInsert") };
    QStringList seen;
    for (qsizetype i = 0; i < forward.size(); ++i) {
        // Sent to whichever widget holds the focus at that moment, as a real key press would be.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen.append(QApplication::focusWidget()->objectName());
    }
    // Comparing the finished list, and not each step, lets the walk complete before a wrong order
    // is reported.
    QCOMPARE(seen, forward);
    // Shift+Tab walks back, also out of a picker in one step.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // The forward walk ended on btnInsert, so one step back lands on the second picker.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("DTPicker2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("DTPicker1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("btnSetWorkDay"));
}

void tst_Form1::placementOnShowAndResize()
{
    Started s;
    const TwipScale &t = s.form.twips();
    // Works out the place afresh on each call from the current frame size, so QTRY_COMPARE can
    // poll it while a resize is still on its way.
    auto expected = [&] {
        // The outer size, title bar and borders included, and not the client area.
        const QSize outer = s.form.frameGeometry().size();
        // The lowest buttons start at 1680 and are 375 high: 1680 + 375 + 400 = 2455.
        const double top = 2455.0; // the bottom of the lowest buttons plus 400
        // At 15 twips a pixel, an outer size of 600 x 450 is 9000 x 6750 twips. The width becomes
        // 9000 - 300 = 8700 twips or 580 pixels, and the height 6750 - 2455 - 800 = 3495 twips or
        // 233 pixels.
        return QRect(t.toPixels(100), t.toPixels(top), t.toPixels(t.toTwips(outer.width()) - 300),
                     t.toPixels(t.toTwips(outer.height()) - top - 800));
    };
    // The first show moved it from its place in the layout table.
    QCOMPARE(s.calendar()->geometry(), expected());
    QVERIFY(s.calendar()->geometry() != t.toPixels(240, 2280, 7935, 3735));
    const QRect before = s.calendar()->geometry();
    s.form.resize(s.form.size() + QSize(150, 60));
    // Polls, since the window system may deliver the new size later than the call.
    QTRY_COMPARE(s.calendar()->geometry(), expected());
    // The corner is a fixed distance from the window's corner, and the margins are constant. All
    // of the added 150 and 60 pixels therefore go to the calendar.
    QCOMPARE(s.calendar()->geometry().topLeft(), before.topLeft());
    QCOMPARE(s.calendar()->width(), before.width() + 150);
    QCOMPARE(s.calendar()->height(), before.height() + 60);
}

void tst_Form1::tinyWindowGivesTheCalendarNoNegativeSize()
{
    Started s;
    // Ten pixels are 150 twips at 15 to the pixel. Without a frame the formula would give a width
    // of 150 - 300 and a height of 150 - 2455 - 800, both below zero, so the size has to stop at
    // 0.
    s.form.resize(10, 10);
    QTRY_COMPARE(s.form.size(), QSize(10, 10));
    QCOMPARE(s.calendar()->width(), 0);
    QCOMPARE(s.calendar()->height(), 0);
    // Growing the window again must bring the calendar back from its empty size.
    s.form.resize(600, 450);
    QTRY_VERIFY(s.calendar()->width() > 0 && s.calendar()->height() > 0);
}

void tst_Form1::insertAppointmentFillsBothCalendars()
{
    Started s;
    s.button("btnInsert")->click();
    const QStringList five = { QStringLiteral("Meeting 1"), QStringLiteral("Meeting 2"),
                               QStringLiteral("Meeting 3"), QStringLiteral("Meeting 4"),
                               QStringLiteral("Meeting 5") };
    // The order is that of insertion and not of time: Meeting 3 at 12:30 comes before Meeting 4 at
    // 10:00.
    QCOMPARE(s.subjects(s.calendar()), five);
    QCOMPARE(s.subjects(s.dialogCalendar()), five);
    // Start and end of each meeting, in the order of the names above. Several overlap, such as the
    // first two between 9:30 and 9:45.
    const QTime times[5][2] = { { QTime(9, 0), QTime(9, 45) },
                                { QTime(9, 30), QTime(11, 0) },
                                { QTime(12, 30), QTime(14, 0) },
                                { QTime(10, 0), QTime(12, 45) },
                                { QTime(11, 0), QTime(13, 0) } };
    for (const Calendar *c : { s.calendar(), s.dialogCalendar() }) {
        const QList<Appointment> all = c->appointments();
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(all.at(i).start().time(), times[i][0]);
            QCOMPARE(all.at(i).end().time(), times[i][1]);
            // Each calendar is checked against its own current day.
            QCOMPARE(all.at(i).start().date(), c->date());
            QCOMPARE(all.at(i).Note(), note);
            QVERIFY(!all.at(i).isFullDay());
        }
    }
    QCOMPARE(s.calendar()->topTime(), QTime(10, 0));
    // The scroll bar counts pixels, so with 10:00 at the top it stands at ten hour heights, 400 at
    // the starting height of 40.
    QCOMPARE(s.calendar()->verticalScrollBar()->value(), 10 * s.calendar()->HourHeight());
    // A second press adds the same five again and replaces nothing.
    s.button("btnInsert")->click();
    QCOMPARE(s.calendar()->appointmentCount(), 10);
    QCOMPARE(s.dialogCalendar()->appointmentCount(), 10);
    QCOMPARE(s.subjects(s.calendar()).mid(5), five);
}

void tst_Form1::fullDayNumberingContinuesAcrossRemoveAll()
{
    Started s;
    s.button("btnInsert")->click();
    s.button("InsertFullDayAppt")->click();
    s.button("InsertFullDayAppt")->click();
    s.button("btnRemoveAll")->click();
    QCOMPARE(s.calendar()->appointmentCount(), 0);
    // The third full-day press of this form. The number comes from the form's counter and not from
    // what the calendar still holds, so clearing the calendar doesn't restart it at 1.
    s.button("InsertFullDayAppt")->click();
    QCOMPARE(s.subjects(s.calendar()), QStringList { QStringLiteral("Fullday appointment 3") });
    QCOMPARE(s.calendar()->appointments().first().Note(), note);
    QVERIFY(s.calendar()->appointments().first().isFullDay());
    QCOMPARE(s.form.property("iFullDayApptIndex").toInt(), 3);
    // Remove All leaves the dialog's calendar alone.
    const QStringList dialogSubjects = s.subjects(s.dialogCalendar());
    // Five meetings and three full-day appointments, none of them removed.
    QCOMPARE(dialogSubjects.size(), 8);
    QCOMPARE(dialogSubjects.mid(5),
             (QStringList { QStringLiteral("Fullday appointment 1"),
                            QStringLiteral("Fullday appointment 2"),
                            QStringLiteral("Fullday appointment 3") }));
}

// The overflow itself ends the program; tst_failurereport checks it in a child process.
void tst_Form1::fullDayCounterReachesItsLargestValue()
{
    Started s;
    const qint32 largest = std::numeric_limits<qint32>::max();
    // Writes the counter through its property to get near the limit without two billion clicks.
    // From 2147483646 a single press reaches 2147483647, the largest 32-bit value, which must
    // still work.
    s.form.setProperty("iFullDayApptIndex", largest - 1);
    s.button("InsertFullDayAppt")->click();
    QCOMPARE(s.form.property("iFullDayApptIndex").toInt(), largest);
    QCOMPARE(s.subjects(s.calendar()),
             QStringList { QStringLiteral("Fullday appointment 2147483647") });
    QCOMPARE(s.subjects(s.dialogCalendar()),
             QStringList { QStringLiteral("Fullday appointment 2147483647") });
}

void tst_Form1::sliderSetsHourHeightAndReadOut_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    // Home and End jump to the slider's limits. The other two rows count from the starting value
    // 40: one arrow step up gives 41, one page step down gives 35.
    QTest::newRow("lowest") << int(Qt::Key_Home) << 10;
    QTest::newRow("highest") << int(Qt::Key_End) << 255;
    QTest::newRow("arrow step") << int(Qt::Key_Right) << 41;
    QTest::newRow("page step") << int(Qt::Key_PageDown) << 35;
}

void tst_Form1::sliderSetsHourHeightAndReadOut()
{
    QFETCH(int, key);
    QFETCH(int, expected);
    Started s;
    auto *slider = child<ScrollSlider>(s.form, "Slider1");
    // Guards the arrow and page rows, whose expected values hold for a start of 40 and no other.
    QCOMPARE(slider->value(), 40);
    // Goes straight to the slider, so the window needn't be active.
    QTest::keyClick(slider, Qt::Key(key));
    QCOMPARE(slider->value(), expected);
    QCOMPARE(s.calendar()->HourHeight(), expected);
    QCOMPARE(child<QLabel>(s.form, "lblPosition")->text(),
             QStringLiteral("Hour Height: %1 pixels").arg(expected));
}

void tst_Form1::programSetSliderValueRaisesNoScroll()
{
    Started s;
    auto *slider = child<ScrollSlider>(s.form, "Slider1");
    QSignalSpy scrolls(slider, &ScrollSlider::Scroll);
    // Moves the handle from the program's side. The calendar and the read-out follow Scroll and
    // not the value, so they stay at 40 while the slider stands at 200.
    slider->setValue(200);
    QCOMPARE(scrolls.count(), 0);
    QCOMPARE(s.calendar()->HourHeight(), 40);
    QCOMPARE(child<QLabel>(s.form, "lblPosition")->text(),
             QStringLiteral("Hour Height: 40 pixels"));
}

void tst_Form1::militaryTimeTogglesWriteOncePerToggle()
{
    Started s;
    QCheckBox *box = s.checkBox("chkUseMilitaryTime");
    const bool initial = box->isChecked();
    // Created after start-up, so it counts the writes caused by the two clicks and none from the
    // window's own set-up.
    QSignalSpy writes(s.calendar(), &Calendar::militaryTimeChanged);
    box->click();
    QCOMPARE(s.calendar()->MilitaryTime(), Bool16::fromBool(!initial));
    box->click();
    QCOMPARE(s.calendar()->MilitaryTime(), Bool16::fromBool(initial));
    // One write per click. A check box that answered the calendar's change with another write
    // would raise the count.
    QCOMPARE(writes.count(), 2);
    QCOMPARE(writes.at(0).at(0).toBool(), !initial);
    QCOMPARE(writes.at(1).at(0).toBool(), initial);
}

void tst_Form1::setWorkDayPassesThePickerValues()
{
    Started s;
    auto *start = child<DateTimePicker>(s.form, "DTPicker1");
    auto *end = child<DateTimePicker>(s.form, "DTPicker2");
    QSignalSpy changes(s.calendar(), &Calendar::workDayChanged);
    // Untouched: both pickers hold 3 November 2002, 00:00, which is the whole day.
    QCOMPARE(start->Value().days(), 37563.0);
    QCOMPARE(end->Value().days(), 37563.0);
    s.button("btnSetWorkDay")->click();
    // One press raises one signal for both ends together, not one for each end.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(s.calendar()->workDayStart(), QTime(0, 0));
    QCOMPARE(s.calendar()->workDayEnd(), QTime(0, 0));
    // An end before the start goes through unchanged (not swapped, not refused).
    start->setValue(DateTime(37563.75));
    end->setValue(DateTime(37564.25));
    s.button("btnSetWorkDay")->click();
    QCOMPARE(s.calendar()->workDayStart(), QTime(18, 0));
    QCOMPARE(s.calendar()->workDayEnd(), QTime(6, 0));
    // The pickers take the whole range.
    start->setValue(DateTime::fromDateAndTime(QDate(1601, 1, 1), QTime(0, 0)));
    end->setValue(DateTime::fromDateAndTime(QDate(9999, 12, 31), QTime(23, 59)));
    QCOMPARE(start->Value().date(), QDate(1601, 1, 1));
    QCOMPARE(end->Value().date(), QDate(9999, 12, 31));
    s.button("btnSetWorkDay")->click();
    // Dates more than eight thousand years apart make no difference to the result, because they
    // drop out on the way to the calendar.
    QCOMPARE(s.calendar()->workDayStart(), QTime(0, 0));
    QCOMPARE(s.calendar()->workDayEnd(), QTime(23, 59));
}

void tst_Form1::datePickerCheckBoxOpensTheDialog()
{
    Started s;
    // Plain copies, taken while the dialog is open. Visibility in particular can't be read
    // afterwards, when the dialog is closed.
    struct Opening
    {
        QString title, caption, closeText;
        bool picker;
        Bool16 setting;
    };
    QList<Opening> openings;
    // Replaces the recorder from Started, so message boxes are no longer noted in this test.
    s.closer.setInspector([&](QWidget *modal) {
        if (auto *dialog = qobject_cast<CalendarDialog *>(modal))
            openings.append(
                    { dialog->windowTitle(),
                      dialog->findChild<QLabel *>(QStringLiteral("caption"))->text(),
                      dialog->findChild<QPushButton *>(QStringLiteral("closeButton"))->text(),
                      dialog->datePicker()->isVisible(), dialog->ShowDatePicker() });
    });
    // Toggling the box opens the dialog either way, and click() returns after the dialog has
    // closed. That is why the count can be checked without waiting.
    s.checkBox("DatePicker")->click(); // on
    s.checkBox("DatePicker")->click(); // off
    s.button("ShowUI")->click();
    QCOMPARE(openings.size(), 3);
    // One entry per opening: box on, box off, then the button, which keeps the last setting.
    const bool pickers[] = { true, false, false };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(openings.at(i).title, QStringLiteral("Schedule for Quendrik"));
        QCOMPARE(openings.at(i).caption, QStringLiteral("Calendar"));
        QCOMPARE(openings.at(i).closeText, QStringLiteral("&Done"));
        QCOMPARE(openings.at(i).picker, pickers[i]);
        QCOMPARE(openings.at(i).setting, Bool16::fromBool(pickers[i]));
    }
}

void tst_Form1::messageBoxTexts()
{
    Started s;
    s.button("btnInsert")->click();
    s.clickAppointment(QStringLiteral("Meeting 1"), false);
    // Polls because the box may come up after the click has returned. It has to be there before
    // the next click, or the order in boxes would not be certain.
    QTRY_COMPARE(s.boxes.size(), 1);
    s.clickAppointment(QStringLiteral("Meeting 3"), true);
    QTRY_COMPARE(s.boxes.size(), 2);

    // The dialog's date change: pick another day while the dialog is open.
    bool picked = false;
    // Takes over from the inspector in Started, so it has to go on recording message boxes besides
    // handling the dialog.
    s.closer.setInspector([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            s.boxes.append(
                    { box->text(), box->windowTitle(), box->icon(), int(box->buttons().size()) });
        } else if (auto *dialog = qobject_cast<CalendarDialog *>(modal); dialog && !picked) {
            // The closer looks at an open modal again after leaveOpen(). The flag makes the first
            // look start the pick, and a later one lets the dialog close.
            picked = true;
            // Deferred, so the date changes from the dialog's own event loop after the inspector
            // has returned. That leaves the closer free to deal with the message box the change
            // raises. With the dialog as context, the call is dropped if the dialog goes first.
            QTimer::singleShot(0, dialog, [dialog] {
                dialog->datePicker()->setSelectedDate(dialog->Calendar()->date().addDays(1));
            });
            // Keeps the dialog open for this round, since closing it now would leave the timer no
            // time to fire.
            s.closer.leaveOpen();
        }
    });
    s.button("ShowUI")->click();
    QVERIFY(picked);
    // Needs no polling: the button's click returns when the dialog has closed, and by then the
    // date box has come and gone.
    QCOMPARE(s.boxes.size(), 3);

    const QString texts[] = { QStringLiteral("Meeting 1\r\n\r\n") + note,
                              QStringLiteral("Dobbel click"), QStringLiteral("Date changed") };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(s.boxes.at(i).text, texts[i]);
        QCOMPARE(s.boxes.at(i).title, QGuiApplication::applicationDisplayName());
        QCOMPARE(s.boxes.at(i).icon, QMessageBox::NoIcon);
        QCOMPARE(s.boxes.at(i).buttons, 1);
    }
    // The double click raised no click box on its way.
    QVERIFY(!QTest::qWaitFor([&] { return s.boxes.size() > 3; }, 300));
}

void tst_Form1::emptySubjectAndNoteGiveTheLineBreaksAlone()
{
    Started s;
    // Times as parts of a day: 0.5 is 12:00 and 0.55 is 13:12.
    s.calendar()->AddAppointment(DateTime(0.5), DateTime(0.55), QString(), QString());
    s.calendar()->ScrollToTime(DateTime(0.5));
    s.clickAppointment(QString(), false);
    QTRY_COMPARE(s.boxes.size(), 1);
    // The two line breaks stand between subject and note whether or not either holds text.
    QCOMPARE(s.boxes.at(0).text, QStringLiteral("\r\n\r\n"));
}

void tst_Form1::messageBoxFitsItsCaptionWithAPlainButton_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("the program's caption") << Form1::caption();
    // Twelve copies in a row make a caption that needs more room than the screen has, which tests
    // the upper bound on the box's width.
    QTest::newRow("wider than the screen") << Form1::caption().repeated(12);
}

// The window manager draws the caption in the title bar beside the frame's buttons: the box must
// leave it that room where the screen has it. Its one button shows no icon, even under a style
// that gives dialog buttons icons.
void tst_Form1::messageBoxFitsItsCaptionWithAPlainButton()
{
    QFETCH(QString, caption);
    // Set before the window is built, so the window and its boxes are created under this style.
    // The locals are destroyed in reverse: first the window, then the display name, then the
    // style.
    const ApplicationStyle style(new ButtonIconStyle);
    {
        // The style does give a plain message box's OK its icon.
        QMessageBox plain(QMessageBox::NoIcon, caption, QStringLiteral("x"), QMessageBox::Ok);
        // Proves the style really gives icons. Without this the later check for a button without
        // one could pass for no reason.
        QVERIFY(!plain.buttons().constFirst()->icon().isNull());
    }
    const DisplayName name(caption);
    Started s;
    struct Seen
    {
        QString title;
        int width = 0, captionText = 0, bar = 0, screenWidth = 0, buttons = 0;
        // This default and the Warning below are the opposite of what the test expects, so a field
        // left unfilled would fail its check.
        bool buttonIcon = true;
        QMessageBox::Icon icon = QMessageBox::Warning;
    };
    QList<Seen> seen;
    // Counts the box's resizes once it has shown: it must keep its size.
    struct ResizeCounter : QObject
    {
        int resizes = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Returning false below lets the box handle the event as usual; the filter merely
            // counts.
            resizes += event->type() == QEvent::Resize ? 1 : 0;
            return false;
        }
    } counter;
    int inspections = 0;
    QSize shownSize;
    s.closer.setInspector([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        // The first look notes the size the box opened with and starts counting. Resizes that
        // belong to showing it are over by then.
        if (inspections++ == 0) {
            shownSize = box->size();
            box->installEventFilter(&counter);
        }
        // Leaves the box open for four looks and lets it close on the fifth, which gives a late
        // resize time to happen and be counted.
        if (inspections < 5) {
            s.closer.leaveOpen();
            return;
        }
        // Measured in bold, normally the wider cut, so the width asked for also covers title bars
        // that draw the caption bold.
        QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        titleFont.setBold(true);
        // The values follow the order of the fields in Seen.
        seen.append({ box->windowTitle(), box->width(),
                      QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()),
                      box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box),
                      box->screen()->availableGeometry().width(), int(box->buttons().size()),
                      !box->buttons().constFirst()->icon().isNull(), box->icon() });
    });
    s.button("btnInsert")->click();
    s.clickAppointment(QStringLiteral("Meeting 1"), true);
    QTRY_COMPARE(seen.size(), 1);
    const Seen &box = seen.constFirst();
    QCOMPARE(box.title, caption);
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, 1);
    QVERIFY(!box.buttonIcon);
    // The caption's text and at least three buttons of the bar's height beside it, or the
    // screen's width.
    const int wanted = std::min(box.captionText + 3 * box.bar, box.screenWidth);
    QVERIFY2(box.width >= wanted, qPrintable(QStringLiteral("%1 < %2").arg(box.width).arg(wanted)));
    // Together with the check above, a caption too long for the screen leaves one allowed width:
    // the screen's own.
    QVERIFY(box.width <= box.screenWidth);
    QCOMPARE(counter.resizes, 0);
    QCOMPARE(box.width, shownSize.width());
}

void tst_Form1::pickerTakesDigitsTypedAfterAClick_data()
{
    QTest::addColumn<QList<int>>("fields"); // clicked in turn, each followed by its digits
    QTest::addColumn<QStringList>("digits");
    QTest::addColumn<QTime>("expected");
    // The pickers start at 00:00, so the field that isn't typed into stays at zero.
    QTest::newRow("hours") << QList<int> { hours } << QStringList { QStringLiteral("09") }
                           << QTime(9, 0);
    QTest::newRow("minutes") << QList<int> { minutes } << QStringList { QStringLiteral("30") }
                             << QTime(0, 30);
    // No hour up to 23 has 7 as its first of two digits, and no minute up to 59 starts with 8. One
    // digit therefore completes each field, and 7 and 8 give 07:08.
    QTest::newRow("one digit that says it all")
            << QList<int> { hours, minutes }
            << QStringList { QStringLiteral("7"), QStringLiteral("8") } << QTime(7, 8);
    QTest::newRow("hours, then minutes")
            << QList<int> { hours, minutes }
            << QStringList { QStringLiteral("10"), QStringLiteral("45") } << QTime(10, 45);
    // The fields are filled in reverse, so the click and not the typing order has to decide where
    // the digits go.
    QTest::newRow("minutes, then hours")
            << QList<int> { minutes, hours }
            << QStringList { QStringLiteral("45"), QStringLiteral("23") } << QTime(23, 45);
}

// A person clicks into a field and types, without Tab or an arrow key first.
void tst_Form1::pickerTakesDigitsTypedAfterAClick()
{
    QFETCH(QList<int>, fields);
    QFETCH(QStringList, digits);
    QFETCH(QTime, expected);
    Started s;
    QApplication::setActiveWindow(&s.form);
    QVERIFY(QTest::qWaitForWindowActive(&s.form));
    auto *picker = child<DateTimePicker>(s.form, "DTPicker1");
    for (qsizetype i = 0; i < fields.size(); ++i) {
        clickField(picker, fields.at(i));
        // The picker holds the focus, not the line edit that was clicked.
        QCOMPARE(QApplication::focusWidget(), picker);
        QTest::keyClicks(QApplication::focusWidget(), digits.at(i));
    }
    // Checked before Tab, so the digits must have been taken while they were typed and not on
    // leaving.
    QCOMPARE(picker->time(), expected);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Typing a time must not touch the date, which stays 3 November 2002.
    QCOMPARE(picker->Value(), DateTime::fromDateAndTime(QDate(2002, 11, 3), expected));
    QCOMPARE(picker->text(), expected.toString(QStringLiteral("HH:mm")));
    s.button("btnSetWorkDay")->click();
    QCOMPARE(s.calendar()->workDayStart(), expected);
}

void tst_Form1::leftIncompletePickerKeepsItsLastCompleteValue_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("leave"); // Tab, a click on the other picker, or Enter
    QTest::addColumn<QTime>("expected");
    // One key is enough to leave a field incomplete. In the row that types first, the minutes
    // become 20 before the hours are erased, so the last complete value is 10:20 and not the
    // initial 10:45.
    const QList<int> erase = { Qt::Key_Backspace };
    QTest::newRow("minutes erased, Tab")
            << minutes << erase << QStringLiteral("tab") << QTime(10, 45);
    QTest::newRow("minutes erased, a click elsewhere")
            << minutes << erase << QStringLiteral("click") << QTime(10, 45);
    QTest::newRow("hours erased, Tab")
            << hours << QList<int> { Qt::Key_Delete } << QStringLiteral("tab") << QTime(10, 45);
    QTest::newRow("hours erased, Enter")
            << hours << erase << QStringLiteral("enter") << QTime(10, 45);
    // What was typed in full before the erasing stays.
    QTest::newRow("minutes typed, then hours erased")
            << minutes
            << QList<int> { Qt::Key_2,    Qt::Key_0,         Qt::Key_Left,     Qt::Key_Left,
                            Qt::Key_Left, Qt::Key_Backspace, Qt::Key_Backspace }
            << QStringLiteral("tab") << QTime(10, 20);
    // A complete entry is taken, not undone.
    QTest::newRow("minutes typed, Tab") << minutes << QList<int> { Qt::Key_0, Qt::Key_5 }
                                        << QStringLiteral("tab") << QTime(10, 5);
}

void tst_Form1::leftIncompletePickerKeepsItsLastCompleteValue()
{
    QFETCH(int, field);
    QFETCH(QList<int>, keys);
    QFETCH(QString, leave);
    QFETCH(QTime, expected);
    Started s;
    QApplication::setActiveWindow(&s.form);
    QVERIFY(QTest::qWaitForWindowActive(&s.form));
    auto *picker = child<DateTimePicker>(s.form, "DTPicker1");
    auto *other = child<DateTimePicker>(s.form, "DTPicker2");
    // The complete value to fall back on. Its hours and minutes differ from each other and from
    // zero, so a lost or reset field shows.
    picker->setValue(DateTime::fromDateAndTime(QDate(2002, 11, 3), QTime(10, 45)));
    clickField(picker, field);
    for (int key : keys)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    // Makes sure the keys reached the picker. Had they gone elsewhere, the erasing rows would pass
    // with the text untouched.
    QVERIFY2(picker->text() != QStringLiteral("10:45"), "the keys changed nothing");
    if (leave == QStringLiteral("tab"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    else if (leave == QStringLiteral("click"))
        clickField(other, hours);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Enter settles the entry but keeps the focus, while Tab and the click move it away. The same
    // check thus covers all three ways of leaving.
    QCOMPARE(QApplication::focusWidget() == picker, leave == QStringLiteral("enter"));
    // Text and value are compared separately, since the display could still show the gap while the
    // value is already right.
    QCOMPARE(picker->text(), expected.toString(QStringLiteral("HH:mm")));
    QCOMPARE(picker->Value(), DateTime::fromDateAndTime(QDate(2002, 11, 3), expected));
}

// A screen reader sets the slider's value for the person: the window answers as it answers a
// drag. A value from the program still changes nothing else (programSetSliderValueRaisesNoScroll).
void tst_Form1::sliderSetByAnAssistiveTechnologyIsUserInput()
{
    Started s;
    auto *slider = child<ScrollSlider>(s.form, "Slider1");
    QSignalSpy scrolls(slider, &ScrollSlider::Scroll);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(slider);
    QVERIFY(accessible && accessible->valueInterface());
    // The call a screen reader's request ends in. Unlike setValue(), it has to raise Scroll, and
    // the calendar and the read-out follow from that.
    accessible->valueInterface()->setCurrentValue(100);
    // Exactly one signal, so the window answers once for one change.
    QCOMPARE(scrolls.count(), 1);
    QCOMPARE(slider->value(), 100);
    QCOMPARE(s.calendar()->HourHeight(), 100);
    QCOMPARE(child<QLabel>(s.form, "lblPosition")->text(),
             QStringLiteral("Hour Height: 100 pixels"));
}

// The dialog opens at the size the user left it, never smaller than its calendar, its picker
// and its button need with the picker shown, whether the picker shows this time or not.
void tst_Form1::dialogReopensNoSmallerThanItsContentsNeed()
{
    // Meant to lie below what the contents need in both directions, which is checked once the
    // layout's minimum is known.
    const QSize tiny(111, 156);
    QList<QSize> opened; // the dialog's size as each opening shows it
    QSize least; // the layout's minimum with the picker shown
    // Chooses the size the inspector leaves behind, not whether the picker shows. It has to be set
    // before the click that opens the dialog.
    bool withPicker = false;
    Form1 form;
    ModalCloser closer([&](QWidget *modal) {
        auto *dialog = qobject_cast<CalendarDialog *>(modal);
        if (!dialog)
            return;
        // Read before the resize below, so it is the size the dialog opened with and not the one
        // it is left at.
        opened.append(dialog->size());
        if (dialog->datePicker()->isVisible())
            least = dialog->layout()->totalMinimumSize();
        // The user shrinks it as far as it goes, or gives it a size of their own.
        dialog->resize(withPicker ? QSize(700, 520) : tiny);
    });
    form.show(); // the start-up dialog, without its picker, shrunk to the tiny size
    // Further checks count on one entry per opening, in order: start-up is 0, and the four clicks
    // that follow are 1 to 4.
    QCOMPARE(opened.size(), 1);
    auto *dialog = child<CalendarDialog>(form, "calDlg");
    auto *showDialog = child<QPushButton>(form, "ShowUI");
    showDialog->click(); // without the picker again, and shrunk
    withPicker = true;
    child<QCheckBox>(form, "DatePicker")->click(); // with it, and given 700 x 520
    withPicker = false;
    showDialog->click(); // the user's size again; shrunk once more
    showDialog->click();
    QCOMPARE(opened.size(), 5);
    // If the tiny size were not below the minimum, the openings after a shrink would prove
    // nothing.
    QVERIFY(least.width() > tiny.width() && least.height() > tiny.height());
    // The minimum measured with the picker shown is also the dialog's own lower limit.
    QCOMPARE(dialog->minimumSize(), least);
    QCOMPARE(opened.at(0), QSize(640, 480));
    QCOMPARE(opened.at(1), least); // the start-up dialog was shrunk below it
    QCOMPARE(opened.at(2), least);
    // Larger than the minimum, so the user's size comes back unchanged.
    QCOMPARE(opened.at(3), QSize(700, 520));
    // The fourth opening was shrunk to 111 x 156 again, so the fifth returns to the minimum and
    // not to 700 x 520.
    QCOMPARE(opened.at(4), least);
}

// Supplies main() with a QApplication and runs the slots. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_Form1)
#include "tst_form1.moc"
