/*
 * Drives a real Form1 with random clicks, keys, drags, resizes and direct picker settings, and
 * holds the result against a Model advanced alongside it. Each action sends its input, updates the
 * model and states which message boxes and dialogs must have appeared; checkInvariants() then
 * compares the whole window. Modals are handled from inside the input that raised them:
 * ModalCloser calls inspect(), which records what it sees in lists that step() empties and the
 * actions read afterwards. start() must run first, because it fills the model. Every random choice
 * comes from one seeded generator, so the order of draws is part of what makes a run repeatable.
 */
#include "alldayband.h"
#include "calendar_p.h"
#include "clicktracker.h"
#include "datetimepicker.h"
#include "form1.h"
#include "modalcloser.h"
#include "scrollslider.h"
#include <Zentrav/calendar.h>
#include <Zentrav/calendardialog.h>

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimeZone>

#include <cstdio>
#include <exception>
#include <optional>

using namespace Zentrav;

// Thousands of seeded random user actions on the real test window. After every step the window
// is compared with the monkey's own record of what its actions must have done. A failure prints
// the seed and the last steps; MONKEY_SEED and MONKEY_STEPS replay it.

namespace {

constexpr quint32 defaultSeeds[] = { 20261222u, 4111979u };
constexpr int defaultSteps = 3000;
// Counts log lines, not steps. A step that opens the dialog logs several, so the trail may reach
// back fewer than 40 steps.
constexpr int trailLength = 40;

// The line break is part of the expected text: every appointment in both calendars must carry
// exactly this note, and a click's message box repeats it.
const QString sampleNote = QStringLiteral("Note:\r\nRemember to bring cigars and whiskey");
const QString doubleClickText = QStringLiteral("Dobbel click");
const QString dateChangedText = QStringLiteral("Date changed");

// Searches the whole tree below the form and ends the program when nothing of that type and name
// is found, so callers use the result without a null check.
template<typename T = QWidget>
T *child(const QWidget &form, const char *name)
{
    T *found = form.findChild<T *>(QLatin1StringView(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// For "Meeting 1" this gives that subject, an empty line and then the sample note, which is the
// full text a single click must show.
QString clickText(const QString &subject)
{
    return subject + QStringLiteral("\r\n\r\n") + sampleNote;
}

QString keyName(Qt::Key key)
{
    return QKeySequence(key).toString();
}

QString dayText(QDate date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// Keeps the calendar's order and any repeated subjects, so comparing two such lists also checks
// how many appointments there are and in what order.
QStringList subjects(const Calendar *calendar)
{
    QStringList result;
    for (const Appointment &a : calendar->appointments())
        result.append(a.Subject());
    return result;
}

// What the window must hold, kept from the monkey's own actions alone.
struct Model
{
    QStringList main; // Calendar1's subjects in the order of adding
    // Gets the same insertions as the list above but is not emptied by btnRemoveAll, so it only
    // grows during a run.
    QStringList dialog; // the dialog calendar's
    // Goes on counting after the appointments are removed: three full-day insertions and a removal
    // are followed by "Fullday appointment 4".
    qint32 fullDayCounter = 0;
    bool military = false;
    bool datePicker = false;
    int hourHeight = 0; // where the user's last slider move left it
    QDate dialogDate; // the day the dialog's calendar shows
    QDateTime pickers[2];
    // A copy of both picker times at the moment of the click. Later picker changes must not alter
    // the work day, so this is not derived from the pickers.
    std::optional<std::pair<int, int>> workDay; // milliseconds of day, once Set WorkDay ran
};

// The values are copied out while the box is open, because they are compared only after it has
// closed.
struct Box
{
    QString text;
    QString title;
    int buttons;
};

// Taken once per opening, before any day is picked. It keeps both the picker's actual visibility
// and the dialog's own setting, since the two must agree with the model separately.
struct Opening
{
    QString title;
    QString caption;
    bool captionVisible;
    QString closeText;
    bool pickerVisible;
    Bool16 setting;
};

// How a dialog opened by the coming step is handled: dates picked first, then how it is closed.
struct DialogPlan
{
    // Drawn as 0 to 3, but inspect() uses none of them when the date picker is hidden.
    int picks = 0;
    int closeBy = 0; // 0: the closer rejects it, 1: its button, 2: Escape
};

class Monkey;
// Lets the terminate handler, which takes no arguments, reach the monkey at work. It is null
// whenever no Monkey exists.
Monkey *running = nullptr;
// Global because the message handler is a lambda converted to a plain function pointer, which
// cannot capture anything.
QtMessageHandler previousHandler = nullptr;

class Monkey
{
public:
    explicit Monkey(quint32 seed)
        : m_seed(seed)
        , m_rng(seed)
        , m_closer([this](QWidget *modal) { inspect(modal); })
    {
        running = this;
        m_calendar = child<Calendar>(m_form, "Calendar1");
        m_slider = child<ScrollSlider>(m_form, "Slider1");
        m_label = child<QLabel>(m_form, "lblPosition");
        m_pickers[0] = child<DateTimePicker>(m_form, "DTPicker1");
        m_pickers[1] = child<DateTimePicker>(m_form, "DTPicker2");
        m_military = child<QCheckBox>(m_form, "chkUseMilitaryTime");
        m_datePicker = child<QCheckBox>(m_form, "DatePicker");
        m_clicks = m_calendar->findChild<ClickTracker *>();
        m_band = m_calendar->findChild<AllDayBand *>();
        if (!m_clicks || !m_band)
            qFatal("the calendar has no click tracker or full-day band");
    }
    ~Monkey() { running = nullptr; }
    Monkey(const Monkey &) = delete;
    Monkey &operator=(const Monkey &) = delete;

    // Call start() once, then step() and checkInvariants() in turn. Before start() has run, the
    // model holds blank values that the window does not match.
    void start();
    void step(int index);
    void checkInvariants();
    void printTrail() const;
    QString summary() const;

private:
    // The actions. One that cannot be done in the window's present state calls skip() and
    // leaves everything as it was; the step then draws another.
    void pressButton(const char *name);
    void toggleMilitary();
    void toggleDatePicker();
    void sliderKey();
    void sliderDrag();
    void sliderTrackClick();
    void setPicker();
    void pickerKey();
    void resizeWindow();
    void minimize();
    void restore();
    void clickCalendar(bool inBand, bool doubleClick);
    void calendarKey();
    // Only sets the flag that step() reads. The action must also return, which is why the callers
    // write "return skip();".
    void skip() { m_done = false; }

    // The effect of a button's click on the model, and the modals it must raise.
    void buttonClicked(const QString &name);
    bool activateWindow();
    bool focus(QWidget *widget);
    bool userClick(QAbstractButton *button, const QRect &hitRect);
    QRect hitRect(const QPushButton *button) const;
    QRect hitRect(const QCheckBox *box) const;
    QStyleOptionSlider sliderOption() const;
    std::optional<QPoint> randomPoint(const QRegion &region);
    QDate randomDate(QDate from, QDate to);
    void drawDialogPlan();

    // May run nested inside the action that raised the modal, before that action has updated the
    // model. What it compares with must therefore already be right before the input is sent.
    void inspect(QWidget *modal);
    void pick(CalendarDialog *dialog);

    void expectBoxes(const QStringList &texts);
    void expectOneOpening();
    void checkBoxes();
    void log(const QString &what);
    // Gives 0 to n - 1, so bounded(4) yields 0, 1, 2 or 3. n must be positive: the cast would turn
    // -1 into a range of 4294967295.
    int bounded(int n) { return int(m_rng.bounded(quint32(n))); }

    quint32 m_seed;
    // Adding, dropping or reordering a single draw changes what every later step of a known seed
    // does. Some draws are made only in certain window states, so the sequence also depends on how
    // the window behaves.
    QRandomGenerator m_rng;
    // Declared before m_form, so it is constructed before the window and destroyed after it.
    ModalCloser m_closer;
    Form1 m_form;
    Calendar *m_calendar;
    ScrollSlider *m_slider;
    QLabel *m_label;
    DateTimePicker *m_pickers[2];
    QCheckBox *m_military;
    QCheckBox *m_datePicker;
    ClickTracker *m_clicks;
    AllDayBand *m_band;

    Model m_model;
    // False while the start-up dialog is shown: the model has no dialog date yet, so inspect()
    // leaves out that comparison until start() sets this.
    bool m_started = false;
    // What the monkey last asked for. It decides which actions step() may choose and whether
    // checkInvariants() looks at the geometry.
    bool m_minimized = false;
    int m_step = -1;
    // Set to true before each drawn action and cleared by skip(); it tells step() whether to draw
    // again.
    bool m_done = true;
    QStringList m_trail;

    // What the current step raised.
    QList<Box> m_boxes;
    QList<Opening> m_openings;
    QStringList m_expectedDateBoxes; // one "Date changed" per pick that changed the day
    // Must be drawn before the input that may open the dialog, because inspect() reads it while
    // that input is still being handled.
    DialogPlan m_plan;
    // True from the first sight of a dialog until inspect() lets it close, so that repeated calls
    // for one dialog record a single opening.
    bool m_dialogOpen = false;
    // Covers the time from scheduling a pick to its end, including the message box the pick may
    // raise.
    bool m_pickPending = false;
    int m_picksLeft = 0;

    // Counts for the summary.
    int m_clickBoxes = 0;
    int m_doubleClickBoxes = 0;
    int m_dateBoxes = 0;
    int m_dialogs = 0;
};

// Appends first and trims afterwards, so the 41st line pushes out the oldest. Lines logged inside
// a dialog carry the number of the step that opened it.
void Monkey::log(const QString &what)
{
    m_trail.append(QStringLiteral("step %1: %2").arg(m_step).arg(what));
    if (m_trail.size() > trailLength)
        m_trail.removeFirst();
}

// Also called from the terminate handler and after a caught exception, so it reads only what the
// monkey has already stored and does not touch the window.
void Monkey::printTrail() const
{
    // Steps count from 0, so a failure at step 17 needs 18 steps to be reached again; hence the
    // added one.
    std::fprintf(stderr,
                 "monkey: seed %u failed at step %d; replay with MONKEY_SEED=%u MONKEY_STEPS=%d\n",
                 m_seed, m_step, m_seed, m_step + 1);
    for (const QString &line : m_trail)
        std::fprintf(stderr, "  %s\n", qPrintable(line));
}

QString Monkey::summary() const
{
    return QStringLiteral("%1 click boxes, %2 double-click boxes, %3 date boxes, %4 dialogs; "
                          "main calendar %5, dialog calendar %6 appointments")
            .arg(m_clickBoxes)
            .arg(m_doubleClickBoxes)
            .arg(m_dateBoxes)
            .arg(m_dialogs)
            .arg(m_model.main.size())
            .arg(m_model.dialog.size());
}

// ---- The modals -------------------------------------------------------------------------------

void Monkey::inspect(QWidget *modal)
{
    // Message boxes come first because a pick raises one while the dialog is still open and
    // m_pickPending is set. Testing for the pending pick earlier would lose the box.
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        m_boxes.append({ box->text(), box->windowTitle(), int(box->buttons().size()) });
        return; // the closer closes it
    }
    auto *dialog = qobject_cast<CalendarDialog *>(modal);
    // Once the test has failed, the dialog is left to the closer without further picks, so that
    // its event loop ends and the failed step can return.
    if (!dialog || QTest::currentTestFailed()) {
        if (!dialog)
            QFAIL(qPrintable(QStringLiteral("an unexpected modal %1 appeared")
                                     .arg(QLatin1StringView(modal->metaObject()->className()))));
        return;
    }
    // The scheduled pick still needs this dialog, so it must stay open when the closer comes by
    // again before the pick has finished.
    if (m_pickPending) {
        m_closer.leaveOpen();
        return;
    }
    // Only the first call for an opening records it and sets the number of picks; later calls for
    // the same dialog go on from there.
    if (!m_dialogOpen) {
        m_dialogOpen = true;
        m_openings.append({ dialog->windowTitle(),
                            dialog->findChild<QLabel *>(QStringLiteral("caption"))->text(),
                            dialog->findChild<QLabel *>(QStringLiteral("caption"))->isVisible(),
                            dialog->findChild<QPushButton *>(QStringLiteral("closeButton"))->text(),
                            dialog->datePicker()->isVisible(), dialog->ShowDatePicker() });
        // The picker opens on the day the calendar shows.
        if (m_started)
            QCOMPARE(dialog->datePicker()->selectedDate(), m_model.dialogDate);
        // A person can only pick in a picker that is shown.
        m_picksLeft = dialog->datePicker()->isVisible() ? m_plan.picks : 0;
    }
    // Handles one pick per call and relies on being called again. With two picks planned, the
    // first call schedules one, a later call schedules the second, and the one after that finds
    // none left and goes on to close the dialog.
    if (m_picksLeft > 0) {
        --m_picksLeft;
        m_pickPending = true;
        m_closer.leaveOpen();
        // Picking raises a message box of its own, so it runs from the dialog's event loop.
        QTimer::singleShot(0, dialog, [this, dialog] {
            // The flag falls only after pick() has returned, and so after the message box it
            // raised. A failed check inside pick() merely returns from it, so the flag is cleared
            // then too and the dialog can close.
            pick(dialog);
            m_pickPending = false;
        });
        return;
    }
    // Cleared before the closing input, because expectOneOpening() takes a flag that is still set
    // as a dialog that was never finished.
    m_dialogOpen = false;
    // Cases 1 and 2 close the dialog here by real input; for 0 the function simply returns without
    // leaveOpen().
    switch (m_plan.closeBy) {
    case 1:
        log(QStringLiteral("  close the dialog with its button"));
        QTest::mouseClick(
                dialog->findChild<QPushButton *>(QStringLiteral("closeButton")), Qt::LeftButton, {},
                dialog->findChild<QPushButton *>(QStringLiteral("closeButton"))->rect().center());
        break;
    case 2:
        log(QStringLiteral("  close the dialog with Escape"));
        QTest::keyClick(dialog, Qt::Key_Escape);
        break;
    default:
        log(QStringLiteral("  close the dialog"));
        break; // left to the closer
    }
}

void Monkey::pick(CalendarDialog *dialog)
{
    // Reaches into the calendar widget for its inner table view by Qt's internal object name,
    // because keys and clicks have to go to that view. The check for null catches a Qt in which
    // the name differs.
    QCalendarWidget *picker = dialog->datePicker();
    auto *view = picker->findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(view);
    QCOMPARE(picker->selectedDate(), m_model.dialogDate);
    // Picks by keyboard, by setting a day directly or by clicking a cell. None of the three
    // decides the expected day itself; that is read back from the picker below.
    switch (bounded(3)) {
    case 0: {
        static constexpr Qt::Key keys[]
                = { Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                    Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End };
        const Qt::Key key = keys[bounded(int(std::size(keys)))];
        log(QStringLiteral("  date picker key %1").arg(keyName(key)));
        QTest::keyClick(view, key);
        break;
    }
    case 1: {
        // Covers the picker's own limits, the first and last day the calendar can hold, a day
        // anywhere between them, and one near the current day.
        QDate date;
        switch (bounded(6)) {
        case 0:
            date = picker->minimumDate();
            break;
        case 1:
            date = picker->maximumDate();
            break;
        case 2:
            date = QDate(1601, 1, 1);
            break;
        case 3:
            date = QDate(9999, 12, 31);
            break;
        case 4:
            date = randomDate(QDate(1601, 1, 1), QDate(9999, 12, 31));
            break;
        default:
            // Moves by -40 to 40 days, which is enough to cross into a neighbouring month. An
            // offset of 0 picks the day already shown, which must raise no box.
            date = m_model.dialogDate.addDays(bounded(81) - 40);
            break;
        }
        log(QStringLiteral("  date picker choose %1").arg(dayText(date)));
        picker->setSelectedDate(date);
        break;
    }
    default: {
        const QAbstractItemModel *model = view->model();
        const QModelIndex cell
                = model->index(bounded(model->rowCount()), bounded(model->columnCount()));
        // A cell may have no rectangle on screen. It then gets no click, and the pick leaves the
        // day as it was.
        const QRect rect = view->visualRect(cell);
        log(QStringLiteral("  date picker click cell %1,%2").arg(cell.row()).arg(cell.column()));
        if (!rect.isEmpty())
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        break;
    }
    }
    // Read back instead of computed, because the picker keeps a day within its limits and a key or
    // cell may leave the selection unchanged.
    const QDate chosen = picker->selectedDate();
    log(QStringLiteral("  the dialog shows %1").arg(dayText(chosen)));
    // Every day the picker offers must be one that the calendar can hold appointments on.
    QVERIFY2(chosen >= QDate(1601, 1, 1) && chosen <= QDate(9999, 12, 31),
             qPrintable(QStringLiteral("the dialog's date picker let %1 be picked; its calendar "
                                       "holds appointments from 1601-01-01 to 9999-12-31 only")
                                .arg(dayText(chosen))));
    // A box is expected only for a real change, so picking the same day twice adds one entry, not
    // two.
    if (chosen != m_model.dialogDate) {
        m_model.dialogDate = chosen;
        m_expectedDateBoxes.append(dateChangedText);
    }
    // The box of a changed day has come and gone by now.
    QCOMPARE(m_boxes.size(), m_expectedDateBoxes.size());
    // The calendar inside the dialog must follow its date picker at once, not only when the dialog
    // closes.
    QCOMPARE(dialog->Calendar()->date(), m_model.dialogDate);
}

// Draws both numbers even when the date picker will be hidden, so the number of draws does not
// depend on that setting.
void Monkey::drawDialogPlan()
{
    m_plan.picks = bounded(4);
    m_plan.closeBy = bounded(3);
}

// ---- Start-up ---------------------------------------------------------------------------------

void Monkey::start()
{
    // Labels the start-up lines in the trail, as the real steps begin at 0.
    m_step = -1;
    log(QStringLiteral("show the window"));
    m_form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_form));
    // Start-up opens the dialog once, before the window, with no caption and no picker.
    QCOMPARE(m_openings.size(), 1);
    const Opening &first = m_openings.constFirst();
    QCOMPARE(first.title, QGuiApplication::applicationDisplayName());
    QCOMPARE(first.closeText, QStringLiteral("&Close"));
    QVERIFY(!first.captionVisible);
    QVERIFY(!first.pickerVisible);
    QVERIFY(m_boxes.isEmpty());
    m_openings.clear();

    // The model starts from what start-up must leave.
    m_model.military = m_calendar->MilitaryTime().isTrue();
    // The starting value is taken from the calendar, so either setting is accepted as long as the
    // check box agrees with it.
    QCOMPARE(m_military->isChecked(), m_model.military);
    m_model.hourHeight = m_calendar->HourHeight();
    // Both calendars show a fixed day, so that a seed replays the same on any day.
    const QDate day(2026, 12, 22);
    m_calendar->setDate(day);
    child<CalendarDialog>(m_form, "calDlg")->Calendar()->setDate(day);
    m_model.dialogDate = day;
    // The pickers are not set here. This states what they must already hold, midnight on 3
    // November 2002, and the check at the end of start() verifies it.
    const QDateTime pickerStart(QDate(2002, 11, 3), QTime(0, 0), QTimeZone::utc());
    m_model.pickers[0] = m_model.pickers[1] = pickerStart;
    // From here on inspect() also compares the day on which the dialog's picker opens.
    m_started = true;
    checkInvariants();
}

// ---- Checks -----------------------------------------------------------------------------------

void Monkey::checkBoxes()
{
    // Checks each box by itself: its title, its single button, and a text that is either fixed or
    // belongs to an appointment in the main calendar. Which boxes were due is left to
    // expectBoxes().
    for (const Box &box : std::as_const(m_boxes)) {
        QCOMPARE(box.title, QGuiApplication::applicationDisplayName());
        QCOMPARE(box.buttons, 1);
        bool known = box.text == doubleClickText || box.text == dateChangedText;
        // With no appointments in the model the loop finds nothing, so any click message is then
        // reported as unexpected.
        for (qsizetype i = 0; !known && i < m_model.main.size(); ++i)
            known = box.text == clickText(m_model.main.at(i));
        QVERIFY2(known, qPrintable(QStringLiteral("unexpected message: ") + box.text));
    }
}

// The boxes must match in number and order. An empty list therefore demands that the step raised
// none.
void Monkey::expectBoxes(const QStringList &texts)
{
    // A failed QTest macro may do no more than return from the function it stands in, so callers
    // have to ask for the failure themselves or they would go on with bad state.
    if (QTest::currentTestFailed())
        return;
    checkBoxes();
    if (QTest::currentTestFailed())
        return;
    QStringList shown;
    for (const Box &box : std::as_const(m_boxes))
        shown.append(box.text);
    QCOMPARE(shown, texts);
}

// Called after the input has returned. By then the dialog must have been opened once, handled and
// hidden again.
void Monkey::expectOneOpening()
{
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_openings.size(), 1);
    const Opening &o = m_openings.constFirst();
    QCOMPARE(o.title, QStringLiteral("Schedule for Quendrik"));
    QCOMPARE(o.caption, QStringLiteral("Calendar"));
    QVERIFY(o.captionVisible);
    QCOMPARE(o.closeText, QStringLiteral("&Done"));
    QCOMPARE(o.pickerVisible, m_model.datePicker);
    QCOMPARE(o.setting, Bool16::fromBool(m_model.datePicker));
    // Still set if the dialog went away without inspect() reaching its closing part.
    QVERIFY(!m_dialogOpen);
    QVERIFY(!child<CalendarDialog>(m_form, "calDlg")->isVisible());
}

// Compares everything after each step, not only what the step touched, so an unwanted side effect
// shows up at the step that caused it.
void Monkey::checkInvariants()
{
    // The read-out and the hour height follow the slider, which only the user moves.
    const int value = m_slider->value();
    QCOMPARE(value, m_model.hourHeight);
    QCOMPARE(m_label->text(), QStringLiteral("Hour Height: %1 pixels").arg(value));
    QCOMPARE(m_calendar->HourHeight(), value);

    QCOMPARE(m_military->isChecked(), m_model.military);
    QCOMPARE(m_calendar->MilitaryTime().isTrue(), m_model.military);
    QCOMPARE(m_datePicker->isChecked(), m_model.datePicker);

    QCOMPARE(subjects(m_calendar), m_model.main);
    const Calendar *dialogCalendar = child<CalendarDialog>(m_form, "calDlg")->Calendar();
    QCOMPARE(subjects(dialogCalendar), m_model.dialog);
    QCOMPARE(dialogCalendar->date(), m_model.dialogDate);
    // The cast gives both list entries the same type, which a braced list in a range-for needs.
    for (const Calendar *c : { static_cast<const Calendar *>(m_calendar), dialogCalendar }) {
        for (const Appointment &a : c->appointments())
            QCOMPARE(a.Note(), sampleNote);
    }
    // The form keeps its own counter in this property, and it must match the number of full-day
    // insertions, not the number of appointments left.
    QCOMPARE(m_form.property("iFullDayApptIndex").toInt(), m_model.fullDayCounter);

    for (int i = 0; i < 2; ++i)
        QCOMPARE(m_pickers[i]->dateTime(), m_model.pickers[i]);
    // Nothing is asserted about the work day until the button has been used once.
    if (m_model.workDay) {
        QCOMPARE(CalendarPrivate::get(m_calendar)->workDay().start(), m_model.workDay->first);
        QCOMPARE(CalendarPrivate::get(m_calendar)->workDay().end(), m_model.workDay->second);
    }

    QCOMPARE(m_form.isMinimized(), m_minimized);
    // The layout is compared only while the window is not minimised.
    if (!m_minimized) {
        const TwipScale &t = m_form.twips();
        // A lambda, so that QTRY_COMPARE works it out anew on each try while the frame may still
        // be changing. At 15 twips to a pixel, an 800 by 600 frame is 12000 by 9000 twips and
        // leaves 11700 by 5745, or 780 by 383 pixels. A frame too small for the margins gives 0
        // instead of a negative size.
        auto expected = [&] {
            const QSize frame = m_form.frameGeometry().size();
            return QRect(t.toPixels(100), t.toPixels(2455),
                         std::max(0, t.toPixels(t.toTwips(frame.width()) - 300)),
                         std::max(0, t.toPixels(t.toTwips(frame.height()) - 2455 - 800)));
        };
        // The window system may still be delivering the last geometry change.
        QTRY_COMPARE(m_calendar->geometry(), expected());
    }
}

// ---- Steps ------------------------------------------------------------------------------------

void Monkey::step(int index)
{
    // Set before anything else so that all lines logged by this step, also from inside a dialog,
    // carry its number.
    m_step = index;
    m_boxes.clear();
    m_openings.clear();
    m_expectedDateBoxes.clear();

    // Two times in three the window is restored. Otherwise a picker is set by a direct call, which
    // needs neither focus nor a visible window.
    if (m_minimized) {
        // A minimised window takes no input until it is restored.
        if (bounded(3) != 0) {
            restore();
        } else {
            setPicker();
        }
        QCoreApplication::processEvents();
        return;
    }

    // Draws until an action can be carried out. The loop comes to an end because setPicker(),
    // resizeWindow(), minimize() and restore() never skip.
    for (;;) {
        m_done = true;
        // The limits below are cumulative, so each action's weight is the distance from the limit
        // before it: 18 to 20 sets the work day, 3 in 100, and only 65 minimises. Changing one
        // limit also shifts the share of the next action.
        const int roll = bounded(100);
        if (roll < 7)
            pressButton("btnInsert");
        else if (roll < 14)
            pressButton("InsertFullDayAppt");
        else if (roll < 18)
            pressButton("btnRemoveAll");
        else if (roll < 21)
            pressButton("btnSetWorkDay");
        else if (roll < 25)
            pressButton("ShowUI");
        else if (roll < 29)
            toggleDatePicker();
        else if (roll < 34)
            toggleMilitary();
        else if (roll < 42)
            sliderKey();
        else if (roll < 47)
            sliderDrag();
        else if (roll < 49)
            sliderTrackClick();
        else if (roll < 54)
            setPicker();
        else if (roll < 59)
            pickerKey();
        else if (roll < 65)
            resizeWindow();
        else if (roll < 66)
            minimize();
        else if (roll < 67)
            restore();
        else if (roll < 79)
            clickCalendar(false, false);
        else if (roll < 86)
            clickCalendar(false, true);
        else if (roll < 89)
            clickCalendar(true, false);
        else if (roll < 91)
            clickCalendar(true, true);
        else
            calendarKey();
        // A failure must end the loop as well: focus() then returns false, the action skips, and
        // the loop would otherwise go on drawing.
        if (m_done || QTest::currentTestFailed())
            break;
    }
    // Between two actions of a person the window gets to repaint and take in what is posted.
    QCoreApplication::processEvents();
}

// Returns nothing for an empty region, which is how actions learn that their target cannot be
// seen.
std::optional<QPoint> Monkey::randomPoint(const QRegion &region)
{
    if (region.isEmpty())
        return std::nullopt;
    QList<QRect> rects;
    for (const QRect &r : region)
        rects.append(r);
    // Chooses a rectangle first and a point inside it second, so points in small rectangles come
    // up more often than their area would suggest. A rectangle starting at 5 and 10 wide gives 5
    // to 14.
    const QRect r = rects.at(bounded(int(rects.size())));
    return QPoint(r.left() + bounded(r.width()), r.top() + bounded(r.height()));
}

QDate Monkey::randomDate(QDate from, QDate to)
{
    // The added one makes both ends possible: equal dates give a span of 1 and return that day.
    // From 1601-01-01 to 9999-12-31 the span is 3067671 days. The first date must not be later
    // than the second.
    const qint64 span = to.toJulianDay() - from.toJulianDay() + 1;
    return from.addDays(qint64(m_rng.bounded(quint64(span))));
}

bool Monkey::activateWindow()
{
    if (!m_form.isActiveWindow()) {
        m_form.activateWindow();
        // The macro may leave its function by a return without a value, which is not allowed in
        // one returning bool. The lambda takes that return, and the result is then read from the
        // test's state.
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(&m_form));
        }();
    }
    return !QTest::currentTestFailed();
}

// Activates the window first, since a widget does not get the keyboard focus while its window is
// inactive. False means that the test has failed, not that the widget refused politely.
bool Monkey::focus(QWidget *widget)
{
    if (!activateWindow())
        return false;
    widget->setFocus(Qt::TabFocusReason);
    [&] {
        QTRY_VERIFY(widget->hasFocus());
    }();
    return !QTest::currentTestFailed();
}

// Asks the style for the area in which a push button takes clicks, which can be smaller than the
// widget. The style measures with the text and icon size, so both are copied into the option.
QRect Monkey::hitRect(const QPushButton *button) const
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.iconSize = button->iconSize();
    return button->style()->subElementRect(QStyle::SE_PushButtonBevel, &option, button);
}

// A check box may answer only on its indicator and label, so a click elsewhere in a wide widget
// could miss it and leave the model wrong.
QRect Monkey::hitRect(const QCheckBox *box) const
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    option.iconSize = box->iconSize();
    return box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box);
}

// A click where the person can see the control, or Space on it once it has the focus.
bool Monkey::userClick(QAbstractButton *button, const QRect &hitRect)
{
    // Leaves out the outermost pixel on each side. When the control is not visible, for instance
    // in a very small window, the region is empty, no number is drawn and Space is always used.
    const QRegion region = button->visibleRegion() & hitRect.adjusted(1, 1, -1, -1);
    if (!region.isEmpty() && bounded(2) == 0) {
        // The region was just found not to be empty, so there is a point to dereference.
        const QPoint p = *randomPoint(region);
        log(QStringLiteral("click %1 at %2,%3").arg(button->objectName()).arg(p.x()).arg(p.y()));
        QTest::mouseClick(button, Qt::LeftButton, {}, p);
        return true;
    }
    log(QStringLiteral("Space on %1").arg(button->objectName()));
    if (!focus(button))
        return false;
    QTest::keyClick(button, Qt::Key_Space);
    return true;
}

void Monkey::pressButton(const char *name)
{
    auto *button = child<QPushButton>(m_form, name);
    const QString objectName = button->objectName();
    if (objectName == QStringLiteral("ShowUI"))
        drawDialogPlan();
    // The mnemonic of Insert Appointment clicks it after a short animation.
    if (objectName == QStringLiteral("btnInsert") && bounded(4) == 0) {
        log(QStringLiteral("Alt+I on Slider1"));
        // The focus is put on another control, so that the shortcut itself has to find the button.
        if (!focus(m_slider))
            return skip();
        QTest::keyClick(m_slider, Qt::Key_I, Qt::AltModifier);
        // The model is advanced first because the wait below compares the calendar with the new
        // list.
        buttonClicked(objectName);
        // Waited for in short steps: this happens hundreds of times a run.
        (void)QTest::qWaitFor([&] { return subjects(m_calendar) == m_model.main; });
        // Reports a timeout with both lists, which is why the result of the wait itself is
        // dropped.
        QCOMPARE(subjects(m_calendar), m_model.main);
        return;
    }
    if (!userClick(button, hitRect(button)))
        return skip();
    buttonClicked(objectName);
}

// Runs after the input has been sent. It brings the model up to date and then checks the modals:
// one dialog opening for ShowUI, and no modal at all for the other buttons.
void Monkey::buttonClicked(const QString &name)
{
    if (name == QStringLiteral("btnInsert")) {
        // Each click adds the same five subjects to both calendars again, so repeated subjects are
        // normal and the lists must not be treated as sets.
        for (int i = 1; i <= 5; ++i) {
            m_model.main.append(QStringLiteral("Meeting %1").arg(i));
            m_model.dialog.append(QStringLiteral("Meeting %1").arg(i));
        }
    } else if (name == QStringLiteral("InsertFullDayAppt")) {
        // Counts up before use, so the first subject ends in 1.
        const QString subject
                = QStringLiteral("Fullday appointment %1").arg(++m_model.fullDayCounter);
        m_model.main.append(subject);
        m_model.dialog.append(subject);
    } else if (name == QStringLiteral("btnRemoveAll")) {
        m_model.main.clear();
    } else if (name == QStringLiteral("btnSetWorkDay")) {
        // Half past eight becomes 30600000 milliseconds. The pickers are random, so the start may
        // be later than the end, and both are expected back unchanged.
        m_model.workDay = { m_model.pickers[0].time().msecsSinceStartOfDay(),
                            m_model.pickers[1].time().msecsSinceStartOfDay() };
    }
    if (name == QStringLiteral("ShowUI")) {
        ++m_dialogs;
        // pick() has filled m_expectedDateBoxes during the click, so the list is complete by now.
        expectOneOpening();
        expectBoxes(m_expectedDateBoxes);
        m_dateBoxes += int(m_expectedDateBoxes.size());
    } else {
        QCOMPARE(m_openings.size(), 0);
        expectBoxes({});
    }
}

void Monkey::toggleMilitary()
{
    if (!userClick(m_military, hitRect(m_military)))
        return skip();
    m_model.military = !m_model.military;
    QCOMPARE(m_openings.size(), 0);
    expectBoxes({});
}

void Monkey::toggleDatePicker()
{
    drawDialogPlan();
    // The dialog has opened and closed before this returns, while m_model.datePicker still holds
    // the old value. That is why inspect() goes by the picker on screen and not by the model.
    if (!userClick(m_datePicker, hitRect(m_datePicker)))
        return skip();
    // Every toggle, on or off, opens the dialog.
    m_model.datePicker = !m_model.datePicker;
    ++m_dialogs;
    expectOneOpening();
    expectBoxes(m_expectedDateBoxes);
    m_dateBoxes += int(m_expectedDateBoxes.size());
}

void Monkey::sliderKey()
{
    static constexpr Qt::Key keys[]
            = { Qt::Key_Home, Qt::Key_End,  Qt::Key_Left,   Qt::Key_Right,
                Qt::Key_Up,   Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown };
    const Qt::Key key = keys[bounded(int(std::size(keys)))];
    log(QStringLiteral("slider key %1").arg(keyName(key)));
    if (!focus(m_slider))
        return skip();
    QTest::keyClick(m_slider, key);
    // Mirrors the slider's rules: a range of 10 to 255, single steps of 1 and pages of 5. Page Up
    // from 253 gives 255, and Page Down from 12 gives 10.
    int &h = m_model.hourHeight;
    switch (key) {
    case Qt::Key_Home:
        h = 10;
        break;
    case Qt::Key_End:
        h = 255;
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        h = std::min(255, h + 1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        h = std::max(10, h - 1);
        break;
    case Qt::Key_PageUp:
        h = std::min(255, h + 5);
        break;
    default:
        h = std::max(10, h - 5);
        break;
    }
    expectBoxes({});
}

// Rebuilds the slider's style option from its public properties, because QSlider's own function
// for this is protected. With the same option the style reports where the handle and groove really
// are.
QStyleOptionSlider Monkey::sliderOption() const
{
    QStyleOptionSlider option;
    option.initFrom(m_slider);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = m_slider->orientation();
    option.maximum = m_slider->maximum();
    option.minimum = m_slider->minimum();
    option.tickPosition = m_slider->tickPosition();
    option.tickInterval = m_slider->tickInterval();
    // A horizontal slider runs backwards when it is inverted or laid out right to left, but not
    // when both apply.
    option.upsideDown = m_slider->invertedAppearance() != (option.direction == Qt::RightToLeft);
    option.sliderPosition = m_slider->sliderPosition();
    option.sliderValue = m_slider->value();
    option.singleStep = m_slider->singleStep();
    option.pageStep = m_slider->pageStep();
    option.state |= QStyle::State_Horizontal;
    return option;
}

void Monkey::sliderDrag()
{
    const QStyleOptionSlider option = sliderOption();
    const QRect handle = m_slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                           QStyle::SC_SliderHandle, m_slider);
    // Skips when no part of the handle can be seen, as there would be nothing to grab.
    const QRegion region = m_slider->visibleRegion() & handle.adjusted(1, 1, -1, -1);
    const std::optional<QPoint> from = randomPoint(region);
    if (!from)
        return skip();
    const int moves = 1 + bounded(4);
    QString what = QStringLiteral("drag the slider from %1").arg(from->x());
    QTest::mousePress(m_slider, Qt::LeftButton, {}, *from);
    QPoint at = *from;
    // Each x lies between 40 pixels left of the slider and 39 past its width: -40 to 239 for a
    // width of 200. This exercises both ends of the range.
    for (int i = 0; i < moves; ++i) {
        // Held down, the handle follows the pointer also beyond the slider's ends.
        at = QPoint(bounded(m_slider->width() + 80) - 40, from->y());
        what += QStringLiteral(" to %1").arg(at.x());
        QTest::mouseMove(m_slider, at);
    }
    QTest::mouseRelease(m_slider, Qt::LeftButton, {}, at);
    // The whole drag becomes one line in the trail, written once its path is complete.
    log(what);
    // Where the handle lands is the slider's business; the calendar must follow it.
    m_model.hourHeight = m_slider->value();
    expectBoxes({});
}

void Monkey::sliderTrackClick()
{
    const QStyleOptionSlider option = sliderOption();
    const QRect handle = m_slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                           QStyle::SC_SliderHandle, m_slider);
    const QRect groove = m_slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                           QStyle::SC_SliderGroove, m_slider);
    // The handle is cut out of the groove, since pressing on it would start a drag instead of
    // moving by a page.
    const QRegion region = m_slider->visibleRegion() & (QRegion(groove) - QRegion(handle));
    const std::optional<QPoint> p = randomPoint(region);
    if (!p)
        return skip();
    log(QStringLiteral("click the slider track at %1,%2").arg(p->x()).arg(p->y()));
    const int before = m_slider->value();
    QTest::mouseClick(m_slider, Qt::LeftButton, {}, *p);
    // A click beside the handle moves it towards the click by at most a page.
    const int after = m_slider->value();
    QVERIFY(std::abs(after - before) <= m_slider->pageStep());
    // Uses the handle's position from before the click. A point above or below the handle, within
    // its width, tells no direction, so only the page limit is checked for it.
    if (p->x() < handle.left())
        QVERIFY(after <= before);
    else if (p->x() > handle.right())
        QVERIFY(after >= before);
    m_model.hourHeight = after;
    expectBoxes({});
}

// Mixes the first and last supported moments, the start-up day with a random time, the edges of a
// random day, and wholly random values. Seconds are always 0.
void Monkey::setPicker()
{
    const int which = bounded(2);
    QDate date;
    QTime time;
    switch (bounded(5)) {
    case 0:
        date = QDate(1601, 1, 1);
        time = QTime(0, 0);
        break;
    case 1:
        date = QDate(9999, 12, 31);
        time = QTime(23, 59);
        break;
    case 2:
        date = QDate(2002, 11, 3);
        time = QTime(bounded(24), bounded(60));
        break;
    case 3:
        date = randomDate(QDate(1601, 1, 1), QDate(9999, 12, 31));
        time = bounded(2) == 0 ? QTime(0, 0) : QTime(23, 59);
        break;
    default:
        date = randomDate(QDate(1601, 1, 1), QDate(9999, 12, 31));
        time = QTime(bounded(24), bounded(60));
        break;
    }
    log(QStringLiteral("set DTPicker%1 to %2 %3")
                .arg(which + 1)
                .arg(dayText(date), time.toString(QStringLiteral("HH:mm"))));
    m_pickers[which]->setValue(DateTime::fromDateAndTime(date, time));
    m_model.pickers[which] = QDateTime(date, time, QTimeZone::utc());
    // Reads the value back through the picker's own type, while checkInvariants() looks at it as a
    // QDateTime.
    QCOMPARE(m_pickers[which]->Value(), DateTime::fromDateAndTime(date, time));
    expectBoxes({});
}

void Monkey::pickerKey()
{
    const int which = bounded(2);
    DateTimePicker *picker = m_pickers[which];
    // Up and Down are listed twice, so four keys in six change a field and the other two move the
    // cursor.
    static constexpr Qt::Key keys[]
            = { Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right };
    const Qt::Key key = keys[bounded(int(std::size(keys)))];
    log(QStringLiteral("DTPicker%1 key %2").arg(which + 1).arg(keyName(key)));
    if (!focus(picker))
        return skip();
    // Read before the key is sent, because Left and Right may move the cursor to another field.
    const QDateTimeEdit::Section section = picker->currentSection();
    QTest::keyClick(picker, key);
    // A step moves the field with the cursor by one, and stops at the field's ends: it never
    // carries into the next field or another day.
    QDateTime &expected = m_model.pickers[which];
    const QTime t = expected.time();
    // Left and Right give 0, so the model stays as it is. Up at hour 23 and Down at minute 0 are
    // held by the clamps below, leaving the other fields untouched.
    const int up = key == Qt::Key_Up ? 1 : key == Qt::Key_Down ? -1 : 0;
    if (up != 0 && section == QDateTimeEdit::HourSection) {
        const int hour = std::clamp(t.hour() + up, 0, 23);
        expected.setTime(QTime(hour, t.minute(), t.second(), t.msec()));
    } else if (up != 0 && section == QDateTimeEdit::MinuteSection) {
        const int minute = std::clamp(t.minute() + up, 0, 59);
        expected.setTime(QTime(t.hour(), minute, t.second(), t.msec()));
    } else if (up != 0) {
        // Only the hour and minute fields are allowed to be stepped, so the cursor standing
        // anywhere else is itself a failure.
        QFAIL(qPrintable(QStringLiteral("the picker's cursor is in an unexpected field %1")
                                 .arg(int(section))));
    }
    expectBoxes({});
}

// Goes from a single pixel to 1600 by 1200, with two rolls in six giving an ordinary size of 300
// to 999 by 200 to 799. Tiny sizes hide controls and make the other actions skip or fall back to
// Space.
void Monkey::resizeWindow()
{
    QSize size;
    switch (bounded(6)) {
    case 0:
        size = QSize(1, 1);
        break;
    case 1:
        size = QSize(1600, 1200);
        break;
    case 2:
        size = QSize(1 + bounded(60), 1 + bounded(60));
        break;
    case 3:
        size = QSize(1 + bounded(1600), 1 + bounded(1200));
        break;
    default:
        size = QSize(300 + bounded(700), 200 + bounded(600));
        break;
    }
    log(QStringLiteral("resize to %1x%2").arg(size.width()).arg(size.height()));
    m_form.resize(size);
    // The window must take exactly the size asked for, however small. It may do so late, hence the
    // repeated comparison.
    [&] {
        QTRY_COMPARE(m_form.size(), size);
    }();
    expectBoxes({});
}

void Monkey::minimize()
{
    log(QStringLiteral("minimise"));
    m_form.showMinimized();
    m_minimized = true;
    [&] {
        QTRY_VERIFY(m_form.isMinimized());
    }();
    expectBoxes({});
}

// Also drawn while the window is not minimised; it must then change nothing that checkInvariants()
// looks at.
void Monkey::restore()
{
    log(QStringLiteral("restore"));
    m_form.showNormal();
    m_minimized = false;
    [&] {
        QTRY_VERIFY(!m_form.isMinimized());
    }();
    expectBoxes({});
}

void Monkey::clickCalendar(bool inBand, bool doubleClick)
{
    // Mouse input goes to the viewport, as that is the widget which receives it in a scroll area.
    QWidget *target = inBand ? m_band->viewport() : m_calendar->viewport();
    if (inBand && !m_band->isVisible())
        return skip();
    const std::optional<QPoint> p = randomPoint(target->visibleRegion());
    if (!p)
        return skip();
    log(QStringLiteral("%1 %2 at %3,%4")
                .arg(doubleClick ? QStringLiteral("double click") : QStringLiteral("click"),
                     inBand ? QStringLiteral("the full-day band") : QStringLiteral("the hours"))
                .arg(p->x())
                .arg(p->y()));
    // What is under the pointer, as the calendar itself reports it.
    const qsizetype index
            = CalendarPrivate::get(m_calendar)->dayAppointmentAt(target->mapTo(m_calendar, *p));
    // Taken before the click, while the index still matches what is under the pointer. A negative
    // index means empty space.
    const QString subject = index >= 0
            ? CalendarPrivate::get(m_calendar)->dayAppointment(index).Subject()
            : QString();
    if (index >= 0)
        QVERIFY2(m_model.main.contains(subject), qPrintable(subject));
    if (doubleClick) {
        // As the window system delivers one: press, release, double click, release.
        QTest::mousePress(target, Qt::LeftButton, {}, *p);
        QTest::mouseRelease(target, Qt::LeftButton, {}, *p);
        QTest::mouseDClick(target, Qt::LeftButton, {}, *p);
        QTest::mouseRelease(target, Qt::LeftButton, {}, *p);
    } else {
        QTest::mouseClick(target, Qt::LeftButton, {}, *p);
    }
    // A click is told from a double click only when the interval has passed.
    (void)QTest::qWaitFor([&] { return !m_clicks->isPending(); });
    // Fails if the tracker is still undecided when the wait runs out, since the boxes could not be
    // judged yet.
    QVERIFY(!m_clicks->isPending());
    // Empty space must raise nothing. As the lists are compared exactly, a double click must show
    // its own box alone, without a click box before it.
    if (index < 0) {
        expectBoxes({});
    } else if (doubleClick) {
        expectBoxes({ doubleClickText });
        ++m_doubleClickBoxes;
    } else {
        expectBoxes({ clickText(subject) });
        ++m_clickBoxes;
    }
    QCOMPARE(m_openings.size(), 0);
}

void Monkey::calendarKey()
{
    static constexpr Qt::Key keys[]
            = { Qt::Key_Up,    Qt::Key_Down,   Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home,
                Qt::Key_End,   Qt::Key_Left,   Qt::Key_Right,  Qt::Key_Left,     Qt::Key_Right,
                Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter };
    const Qt::Key key = keys[bounded(int(std::size(keys)))];
    log(QStringLiteral("Calendar1 key %1").arg(keyName(key)));
    if (!focus(m_calendar))
        return skip();
    // The selection is read before the key is sent, because the key may change it. Only an
    // appointment that was already selected can be acted on.
    const qsizetype selected = CalendarPrivate::get(m_calendar)->selectedIndex();
    const QString subject = selected >= 0
            ? CalendarPrivate::get(m_calendar)->dayAppointment(selected).Subject()
            : QString();
    QTest::keyClick(m_calendar, key);
    // Space and Enter act on the selected appointment at once.
    if (selected >= 0 && key == Qt::Key_Space) {
        expectBoxes({ clickText(subject) });
        ++m_clickBoxes;
    } else if (selected >= 0 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        expectBoxes({ doubleClickText });
        ++m_doubleClickBoxes;
    } else {
        // Covers the moving keys as well as Space and Enter with nothing selected; none of them
        // may raise a box.
        expectBoxes({});
    }
}

// Fills the number of steps as a side effect. A MONKEY_STEPS that is unset, not a number, zero or
// negative gives the default; a seed of 0 is valid, because only the conversion decides.
QList<quint32> seedsToRun(int *steps)
{
    bool ok = false;
    const int envSteps = qEnvironmentVariableIntValue("MONKEY_STEPS", &ok);
    *steps = ok && envSteps > 0 ? envSteps : defaultSteps;
    if (qEnvironmentVariableIsSet("MONKEY_SEED")) {
        const quint32 seed = qEnvironmentVariable("MONKEY_SEED").toUInt(&ok);
        if (ok)
            return { seed };
        qWarning("MONKEY_SEED is not a number; running the default seeds");
    }
    return { std::begin(defaultSeeds), std::end(defaultSeeds) };
}

} // namespace

// Qt Test runs initTestCase() once and then monkey() for each row of monkey_data(). Every row
// builds its own Monkey, so no window or model is carried from one seed to the next.
class tst_Monkey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void monkey_data();
    void monkey();
};

void tst_Monkey::initTestCase()
{
    // Set before the first window exists, so that formatted texts do not depend on the machine's
    // locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Message boxes and the start-up dialog must use this name as their title.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zentrav 1.0 Control Test Program"));
    // Short, so that the many single clicks resolve quickly.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(30);
    QCoreApplication::processEvents();
    // The headless platform says this on every dialog and message box; it is no finding.
    previousHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context,
                                                const QString &message) {
        // Only a message with exactly this text is dropped; all others go on to the handler that
        // was installed before.
        if (previousHandler
            && message != QLatin1StringView("This plugin does not support propagateSizeHints()"))
            previousHandler(type, context, message);
    });
    // A failure thrown from a handler ends the program; say where the monkey was first.
    std::set_terminate([] {
        // There is no exception when the program is terminated for another reason. Throwing it
        // again is the way to learn its type and message.
        if (const std::exception_ptr thrown = std::current_exception()) {
            try {
                std::rethrow_exception(thrown);
            } catch (const std::exception &e) {
                std::fprintf(stderr, "monkey: uncaught %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "monkey: uncaught exception\n");
            }
        }
        if (running)
            running->printTrail();
        // A terminate handler must not return.
        std::abort();
    });
}

void tst_Monkey::monkey_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    int steps = 0;
    // The call is evaluated once, before the first pass, so steps is already filled when the rows
    // are added.
    for (quint32 seed : seedsToRun(&steps))
        QTest::addRow("seed %u", seed) << seed << steps;
}

void tst_Monkey::monkey()
{
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    qInfo("monkey: seed %u, %d steps (replay: MONKEY_SEED=%u MONKEY_STEPS=%d)", seed, steps, seed,
          steps);
    QElapsedTimer clock;
    clock.start();
    // Stands outside the try block so that the trail is still there to print when an exception is
    // caught.
    Monkey monkey(seed);
    try {
        monkey.start();
        // Stops at the first failure, so the step number and the trail still describe the step
        // that went wrong.
        for (int i = 0; i < steps && !QTest::currentTestFailed(); ++i) {
            monkey.step(i);
            if (!QTest::currentTestFailed())
                monkey.checkInvariants();
        }
    } catch (const std::exception &e) {
        // A handler's failure would end the program with its report.
        monkey.printTrail();
        // Returns from the test, so the trail already printed here is not printed a second time
        // below.
        QFAIL(qPrintable(QStringLiteral("a handler failed: ") + QString::fromUtf8(e.what())));
    }
    if (QTest::currentTestFailed()) {
        monkey.printTrail();
        return;
    }
    qInfo("monkey: seed %u done in %lld ms: %s", seed, qint64(clock.elapsed()),
          qPrintable(monkey.summary()));
}

QTEST_MAIN(tst_Monkey)
#include "tst_monkey.moc"
