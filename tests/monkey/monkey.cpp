// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "monkey.h"

#include "actions.h"
#include "datetimepicker.h"
#include "support/child.h"
#include "userinput.h"
#include <Zentrav/calendar.h>
#include <Zentrav/calendardialog.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyleHints>
#include <QTest>
#include <QTimeZone>
#include <QUndoStack>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>

using namespace Zentrav;

namespace MonkeyTest {

namespace {

constexpr int trailLength = 40;

using TestSupport::child;

QString dayText(QDate date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QStringList subjects(const Calendar *calendar)
{
    QStringList result;
    for (const Appointment &a : calendar->appointments())
        result.append(a.Subject());
    return result;
}

} // namespace

Monkey::Monkey(quint32 seed)
    : m_seed(seed)
    , m_rng(seed)
    , m_closer([this](QWidget *modal) { inspect(modal); })
    , m_actionsRun(actions().size(), 0)
{
    m_calendar = child<Calendar>(m_form, "Calendar1");
    m_slider = child<QSlider>(m_form, "Slider1");
    m_label = child<QLabel>(m_form, "lblPosition");
    m_pickers[0] = child<DateTimePicker>(m_form, "DTPicker1");
    m_pickers[1] = child<DateTimePicker>(m_form, "DTPicker2");
    m_military = child<QCheckBox>(m_form, "chkUseMilitaryTime");
    m_datePicker = child<QCheckBox>(m_form, "DatePicker");
    m_clicks = child<QObject>(*m_calendar, "clickTracker");
    m_band = child<QAbstractScrollArea>(*m_calendar, "fullDayBand");
    if (!m_clicks->property("pending").isValid())
        qFatal("the calendar's click tracker has no property \"pending\"");
    // The window does not answer these; the monkey listens to count them against its edits.
    QObject::connect(m_calendar, &Calendar::appointmentChanged, m_calendar,
                     [this](const Appointment &a) {
                         ++m_aliasTold;
                         m_toldOrder.append(QStringLiteral("appointmentChanged %1").arg(a.id()));
                     });
    QObject::connect(m_calendar, &Calendar::OnAppointmentChanged, m_calendar,
                     [this](const Appointment &a) {
                         ++m_changesTold;
                         m_told.append(a);
                         m_toldOrder.append(QStringLiteral("OnAppointmentChanged %1").arg(a.id()));
                     });
    QObject::connect(m_calendar, &Calendar::appointmentsRemoved, m_calendar,
                     [this](const QList<Appointment> &removed) {
                         m_removalsTold += int(removed.size());
                         m_removed.append(removed);
                     });
    QObject::connect(m_calendar, &Calendar::appointmentsChanged, m_calendar,
                     [this] { ++m_countsTold; });
    QObject::connect(m_calendar, &Calendar::timeRangeSelected, m_calendar,
                     [this](const QDateTime &start, const QDateTime &end) {
                         m_ranges.append({ start, end });
                     });
}

void Monkey::log(const QString &what)
{
    m_trail.append(QStringLiteral("step %1: %2").arg(m_step).arg(what));
    if (m_trail.size() > trailLength)
        m_trail.removeFirst();
}

void Monkey::printTrail(const char *what) const
{
    std::fprintf(stderr,
                 "monkey: seed %u %s at step %d; replay with MONKEY_SEED=%u MONKEY_STEPS=%d\n",
                 m_seed, what, m_step, m_seed, m_step + 1);
    for (const QString &line : m_trail)
        std::fprintf(stderr, "  %s\n", qPrintable(line));
}

QString Monkey::summary() const
{
    QStringList runs;
    for (qsizetype i = 0; i < m_actionsRun.size(); ++i)
        runs.append(QStringLiteral("%1 %2")
                            .arg(m_actionsRun.at(i))
                            .arg(QLatin1StringView(actions()[size_t(i)].name)));
    return QStringLiteral("%1 click boxes, %2 double-click boxes, %3 date boxes, %4 dialogs; "
                          "%8 changes by drags, %9 by keys, %10 ranges, %11 to another column, "
                          "%12 column sets, %13 deleted, %14 undone, %15 redone, %16 copied, "
                          "%17 cut, %18 pasted (%19 at the slot cursor); "
                          "main calendar %5, dialog calendar %6 appointments; actions: %7")
            .arg(m_clickBoxes)
            .arg(m_doubleClickBoxes)
            .arg(m_dateBoxes)
            .arg(m_dialogs)
            .arg(m_model.main.size())
            .arg(m_model.dialog.size())
            .arg(runs.join(QStringLiteral(", ")))
            .arg(m_movedByDrag)
            .arg(m_movedByKey)
            .arg(m_rangesSelected)
            .arg(m_movedAcross)
            .arg(m_columnSets)
            .arg(m_deleted)
            .arg(m_undone)
            .arg(m_redone)
            .arg(m_copied)
            .arg(m_cut)
            .arg(m_pasted)
            .arg(m_pastedAtCursor);
}

// ---- The modals -------------------------------------------------------------------------------

void Monkey::inspect(QWidget *modal)
{
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        m_boxes.append({ box->text(), box->windowTitle(), int(box->buttons().size()) });
        return; // the closer closes it
    }
    auto *dialog = qobject_cast<CalendarDialog *>(modal);
    if (!dialog || QTest::currentTestFailed()) {
        if (!dialog)
            QFAIL(qPrintable(QStringLiteral("an unexpected modal %1 appeared")
                                     .arg(QLatin1StringView(modal->metaObject()->className()))));
        return;
    }
    if (m_pickPending) {
        m_closer.leaveOpen();
        return;
    }
    auto *caption = child<QLabel>(*dialog, "caption");
    auto *closeButton = child<QPushButton>(*dialog, "closeButton");
    if (!m_dialogOpen) {
        m_dialogOpen = true;
        m_openings.append({ dialog->windowTitle(), caption->text(), caption->isVisible(),
                            closeButton->text(), dialog->datePicker()->isVisible(),
                            dialog->ShowDatePicker() });
        // The picker opens on the day the calendar shows.
        if (m_started)
            QCOMPARE(dialog->datePicker()->selectedDate(), m_model.dialogDate);
        // A person can only pick in a picker that is shown.
        m_picksLeft = dialog->datePicker()->isVisible() ? m_plan.picks : 0;
    }
    if (m_picksLeft > 0) {
        --m_picksLeft;
        m_pickPending = true;
        m_closer.leaveOpen();
        // Picking raises a message box of its own, so it runs from the dialog's event loop.
        QTimer::singleShot(0, dialog, [this, dialog] {
            pick(dialog);
            m_pickPending = false;
        });
        return;
    }
    m_dialogOpen = false;
    switch (m_plan.closeBy) {
    case 1:
        log(QStringLiteral("  close the dialog with its button"));
        QTest::mouseClick(closeButton, Qt::LeftButton, {}, closeButton->rect().center());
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
    QCalendarWidget *picker = dialog->datePicker();
    auto *view = picker->findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview"));
    QVERIFY(view);
    QCOMPARE(picker->selectedDate(), m_model.dialogDate);
    switch (bounded(3)) {
    case 0: {
        static constexpr Qt::Key keys[]
                = { Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                    Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End };
        const Qt::Key key = keys[bounded(int(std::size(keys)))];
        log(QStringLiteral("  date picker key %1").arg(UserInput::keyName(key)));
        QTest::keyClick(view, key);
        break;
    }
    case 1: {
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
            date = m_model.dialogDate.addDays(bounded(81) - 40);
            break;
        }
        log(QStringLiteral("  date picker choose %1").arg(dayText(date)));
        picker->setSelectedDate(date);
        break;
    }
    default: {
        const QAbstractItemModel *model = view->model();
        // The column is drawn before the row, as the seeds of earlier runs were.
        const int column = bounded(model->columnCount());
        const QModelIndex cell = model->index(bounded(model->rowCount()), column);
        const QRect rect = view->visualRect(cell);
        log(QStringLiteral("  date picker click cell %1,%2").arg(cell.row()).arg(cell.column()));
        if (!rect.isEmpty())
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        break;
    }
    }
    const QDate chosen = picker->selectedDate();
    log(QStringLiteral("  the dialog shows %1").arg(dayText(chosen)));
    // Every day the picker offers must be one that the calendar can hold appointments on.
    QVERIFY2(chosen >= QDate(1601, 1, 1) && chosen <= QDate(9999, 12, 31),
             qPrintable(QStringLiteral("the dialog's date picker let %1 be picked; its calendar "
                                       "holds appointments from 1601-01-01 to 9999-12-31 only")
                                .arg(dayText(chosen))));
    if (chosen != m_model.dialogDate) {
        m_model.dialogDate = chosen;
        m_expectedDateBoxes.append(dateChangedText);
    }
    // The box of a changed day has come and gone by now.
    QCOMPARE(m_boxes.size(), m_expectedDateBoxes.size());
    QCOMPARE(dialog->Calendar()->date(), m_model.dialogDate);
}

void Monkey::drawDialogPlan()
{
    m_plan.picks = bounded(4);
    m_plan.closeBy = bounded(3);
}

// ---- Start-up ---------------------------------------------------------------------------------

void Monkey::start()
{
    m_step = -1;
    log(QStringLiteral("show the window"));
    m_form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_form));
    // The window makes its dialog as it loads, on the first show.
    m_dialog = child<CalendarDialog>(m_form, "calDlg");
    // Start-up opens the dialog once, before the window, with no caption and no picker.
    QCOMPARE(m_openings.size(), 1);
    const Opening &first = m_openings.constFirst();
    QCOMPARE(first.title, QGuiApplication::applicationDisplayName());
    QCOMPARE(first.closeText, startupCloseText);
    QVERIFY(!first.captionVisible);
    QVERIFY(!first.pickerVisible);
    QVERIFY(m_boxes.isEmpty());
    m_openings.clear();

    // The model starts from what start-up must leave.
    m_model.military = m_calendar->MilitaryTime().isTrue();
    QCOMPARE(m_military->isChecked(), m_model.military);
    m_model.hourHeight = m_calendar->HourHeight();
    // The window never switches editing off: every change by hand is taken, and goes on the
    // calendar's history.
    QVERIFY(m_calendar->isEditable());
    // Both calendars show a fixed day, so that a seed replays the same on any day.
    const QDate day(2026, 12, 22);
    m_calendar->setDate(day);
    m_dialog->Calendar()->setDate(day);
    m_model.dialogDate = day;
    m_day = day;
    const QDateTime pickerStart(QDate(2002, 11, 3), QTime(0, 0), QTimeZone::utc());
    m_model.pickers[0] = m_model.pickers[1] = pickerStart;
    // The clipboard is the process's: an earlier seed's copy would paste here.
    QGuiApplication::clipboard()->clear();
    m_started = true;
    checkInvariants();
}

// ---- Checks -----------------------------------------------------------------------------------

void Monkey::checkBoxes()
{
    for (const Box &box : std::as_const(m_boxes)) {
        QCOMPARE(box.title, QGuiApplication::applicationDisplayName());
        QCOMPARE(box.buttons, 1);
        bool known = box.text == doubleClickText || box.text == dateChangedText;
        for (qsizetype i = 0; !known && i < m_model.main.size(); ++i)
            known = box.text == clickText(m_model.main.at(i));
        QVERIFY2(known, qPrintable(QStringLiteral("unexpected message: ") + box.text));
    }
}

void Monkey::expectBoxes(const QStringList &texts)
{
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

void Monkey::expectOneOpening()
{
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_openings.size(), 1);
    const Opening &o = m_openings.constFirst();
    QCOMPARE(o.title, dialogTitle);
    QCOMPARE(o.caption, dialogCaption);
    QVERIFY(o.captionVisible);
    QCOMPARE(o.closeText, dialogCloseText);
    QCOMPARE(o.pickerVisible, m_model.datePicker);
    QCOMPARE(o.setting, Bool16::fromBool(m_model.datePicker));
    QVERIFY(!m_dialogOpen);
    QVERIFY(!m_dialog->isVisible());
}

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
    const Calendar *dialogCalendar = m_dialog->Calendar();
    QCOMPARE(subjects(dialogCalendar), m_model.dialog);
    QCOMPARE(dialogCalendar->date(), m_model.dialogDate);
    for (const Calendar *c : { static_cast<const Calendar *>(m_calendar), dialogCalendar }) {
        for (const Appointment &a : c->appointments())
            QCOMPARE(a.Note(), sampleNote);
    }
    QCOMPARE(m_form.property("iFullDayApptIndex").toInt(), m_model.fullDayCounter);

    // Every appointment stays within a day, the one shown or one a drag or a key took it to, at
    // the times the monkey's edits gave it, and each edit that changed one was told once, under
    // both names.
    QCOMPARE(m_calendar->date(), m_day);
    const QList<Appointment> held = m_calendar->appointments();
    QCOMPARE(held.size(), m_model.mainTimes.size());
    for (qsizetype i = 0; i < held.size(); ++i) {
        const Model::Times times = timesOf(held.at(i));
        const qint64 dayStart = qint64(dayOf(times)) * Model::dayLength;
        QVERIFY2(times.start >= 0 && times.start <= times.end
                         && times.end <= dayStart + Model::dayLength,
                 qPrintable(QStringLiteral("%1 left its day: %2 to %3")
                                    .arg(held.at(i).Subject(),
                                         held.at(i).startDateTime().toString(Qt::ISODate),
                                         held.at(i).endDateTime().toString(Qt::ISODate))));
        QCOMPARE(times, m_model.mainTimes.at(i));
    }
    QCOMPARE(m_changesTold, m_model.changes);
    QCOMPARE(m_aliasTold, m_model.changes);
    QCOMPARE(m_removalsTold, m_model.removals);
    // The calendar's history holds the monkey's changes by hand, one command each, and stands
    // where the monkey's undos and redos left it.
    const QUndoStack *history = m_calendar->undoStack();
    QVERIFY(history);
    QCOMPARE(history->count(), int(m_model.history.size()));
    QCOMPARE(history->index(), int(m_model.done));

    // However crowded the day, no drawn block is narrower than about three characters: the rest
    // are behind "+N" markers. Only a view with no room beside the hour gutter (a hundred
    // pixels is more than it takes) may have a narrower one, as wide as the day allows.
    const int readable = 3 * QFontMetrics(m_calendar->font()).averageCharWidth();
    const int roomless = m_calendar->viewport()->width() - 100;
    const QRect viewportRect = m_calendar->viewport()->geometry();
    // Where the columns begin beside the gutter (left to right: the window is).
    int columnsLeft = viewportRect.left();
    while (columnsLeft < viewportRect.right()
           && m_calendar->columnAt(QPoint(columnsLeft, viewportRect.center().y())) < 0)
        ++columnsLeft;
    for (const AppointmentId id : m_calendar->dayAppointments()) {
        const QRect rect = m_calendar->appointmentRect(id);
        // One cut by the view's sides or the gutter, its column scrolled partly out of view, is
        // as wide as the part in view.
        const bool cut = rect.left() == viewportRect.left() || rect.left() == columnsLeft
                || rect.right() == viewportRect.right();
        if (!rect.isEmpty() && !cut && !m_calendar->appointment(id).isFullDay())
            QVERIFY2(rect.width() >= readable || rect.width() >= roomless,
                     qPrintable(QStringLiteral("a block %1 pixels wide").arg(rect.width())));
    }

    // The columns are the days and resources the monkey set, in their grouping; every block
    // drawn lies in a column of its own day (and, with resources, of its resource).
    const QList<std::pair<QDate, QString>> columns = m_model.columns(m_day);
    QCOMPARE(m_calendar->columnCount(), int(columns.size()));
    for (int c = 0; c < m_calendar->columnCount(); ++c) {
        QCOMPARE(m_calendar->columnDate(c), columns.at(c).first);
        QCOMPARE(m_calendar->columnResource(c), columns.at(c).second);
    }
    // The selection is none, or an appointment that a column shows.
    const AppointmentId selected = m_calendar->selectedAppointment();
    const qsizetype selectedIndex = modelIndex(selected);
    QVERIFY2(selected == 0
                     || (selectedIndex >= 0 && columnOf(m_model.mainTimes.at(selectedIndex)) >= 0),
             qPrintable(QStringLiteral("%1 is selected and in no column").arg(selected)));
    const QList<AppointmentId> shown = m_calendar->dayAppointments();
    for (const AppointmentId id : shown) {
        const Appointment appointment = m_calendar->appointment(id);
        const QRect rect = m_calendar->appointmentRect(id);
        if (rect.isEmpty() || appointment.isFullDay())
            continue;
        const QDate start = appointment.startDateTime().date();
        const QDate end = appointment.endDateTime().addMSecs(-1).date();
        for (const QPoint corner :
             { rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight() }) {
            const int column = m_calendar->columnAt(corner);
            if (column < 0)
                continue; // in the gutter, or out of view
            const QDate date = m_calendar->columnDate(column);
            QVERIFY2(date >= start && date <= std::max(start, end)
                             && m_calendar->columnResource(column) == appointment.resource(),
                     qPrintable(QStringLiteral("%1 drawn at %2,%3 in column %4 of %5")
                                        .arg(appointment.Subject())
                                        .arg(corner.x())
                                        .arg(corner.y())
                                        .arg(column)
                                        .arg(dayText(date))));
        }
    }

    for (int i = 0; i < 2; ++i)
        QCOMPARE(m_pickers[i]->dateTime(), m_model.pickers[i]);
    if (m_model.workDay) {
        QCOMPARE(m_calendar->workDayStart().msecsSinceStartOfDay(), m_model.workDay->first);
        QCOMPARE(m_calendar->workDayEnd().msecsSinceStartOfDay(), m_model.workDay->second);
    }

    QCOMPARE(m_form.isMinimized(), m_minimized);
    if (!m_minimized) {
        const TwipScale &t = m_form.twips();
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

// A click on a "+N" marker or on "+N more", or Return on an appointment behind one, opens the
// list of what it stands for: each entry is an appointment of the day, and Escape closes it.
void Monkey::closePopup()
{
    QWidget *popup = QApplication::activePopupWidget();
    if (!popup || QTest::currentTestFailed())
        return;
    QCOMPARE(popup->objectName(), QStringLiteral("appointmentPopup"));
    log(QStringLiteral("close the appointment list with Escape"));
    auto *list = popup->findChild<QAbstractItemView *>();
    QVERIFY(list);
    const int rows = list->model()->rowCount();
    QVERIFY(rows > 0);
    for (int row = 0; row < std::min(rows, 50); ++row) {
        const QString subject
                = list->model()->index(row, 0).data(Qt::AccessibleTextRole).toString();
        QVERIFY2(m_model.main.contains(subject) || m_model.dialog.contains(subject),
                 qPrintable(subject));
    }
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!popup->isVisible());
}

// ---- Steps ------------------------------------------------------------------------------------

void Monkey::step(int index)
{
    m_step = index;
    m_told.clear();
    m_toldOrder.clear();
    m_removed.clear();
    m_countsTold = 0;
    m_ranges.clear();
    m_boxes.clear();
    m_openings.clear();
    m_expectedDateBoxes.clear();

    if (m_minimized) {
        m_place.reset();
        // A minimised window takes no input until it is restored.
        if (bounded(3) != 0) {
            restore();
        } else {
            setPicker();
        }
        QCoreApplication::processEvents();
        return;
    }

    for (;;) {
        m_done = true;
        m_keepsPlace = false;
        const qsizetype row = actionIndex(bounded(totalWeight()));
        actions()[size_t(row)].run(*this);
        if (m_done)
            ++m_actionsRun[row];
        if (m_done || QTest::currentTestFailed())
            break;
    }
    if (!m_keepsPlace)
        m_place.reset();
    // Between two actions of a person the window gets to repaint and take in what is posted.
    QCoreApplication::processEvents();
    closePopup();
}

std::optional<QPoint> Monkey::randomPoint(const QRegion &region)
{
    return UserInput::randomPoint(region, m_rng);
}

QDate Monkey::randomDate(QDate from, QDate to)
{
    const qint64 span = to.toJulianDay() - from.toJulianDay() + 1;
    return from.addDays(qint64(m_rng.bounded(quint64(span))));
}

// A click where the person can see the control, or Space on it once it has the focus.
bool Monkey::userClick(QAbstractButton *button, const QRect &hitRect)
{
    const QRegion region = button->visibleRegion() & hitRect.adjusted(1, 1, -1, -1);
    if (!region.isEmpty() && bounded(2) == 0) {
        const QPoint p = *randomPoint(region);
        log(QStringLiteral("click %1 at %2,%3").arg(button->objectName()).arg(p.x()).arg(p.y()));
        UserInput::click(button, p);
        return true;
    }
    log(QStringLiteral("Space on %1").arg(button->objectName()));
    if (!UserInput::giveFocus(button))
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
    // The dialog and the working day leave the main calendar's cursor as it is.
    if (objectName == QStringLiteral("ShowUI") || objectName == QStringLiteral("btnSetWorkDay"))
        keepPlace();
    // The mnemonic of Insert Appointment clicks it after a short animation.
    if (objectName == QStringLiteral("btnInsert") && bounded(4) == 0) {
        log(QStringLiteral("Alt+I on Slider1"));
        if (!UserInput::giveFocus(m_slider))
            return skip();
        QTest::keyClick(m_slider, Qt::Key_I, Qt::AltModifier);
        buttonClicked(objectName);
        // Waited for in short steps: this happens hundreds of times a run.
        (void)QTest::qWaitFor([&] { return subjects(m_calendar) == m_model.main; });
        QCOMPARE(subjects(m_calendar), m_model.main);
        return;
    }
    if (!userClick(button, UserInput::clickArea(button)))
        return skip();
    buttonClicked(objectName);
}

void Monkey::buttonClicked(const QString &name)
{
    if (name == QStringLiteral("btnInsert"))
        m_model.insertMeetings(int(m_day.daysTo(m_model.columns(m_day).constFirst().first)));
    else if (name == QStringLiteral("InsertFullDayAppt"))
        m_model.insertFullDayAppointment(
                int(m_day.daysTo(m_model.columns(m_day).constFirst().first)));
    else if (name == QStringLiteral("btnRemoveAll"))
        m_model.removeAll();
    else if (name == QStringLiteral("btnSetWorkDay"))
        m_model.setWorkDay();
    if (name == QStringLiteral("ShowUI")) {
        ++m_dialogs;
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
    keepPlace();
    if (!userClick(m_military, UserInput::clickArea(m_military)))
        return skip();
    m_model.military = !m_model.military;
    QCOMPARE(m_openings.size(), 0);
    expectBoxes({});
}

void Monkey::toggleDatePicker()
{
    keepPlace();
    drawDialogPlan();
    if (!userClick(m_datePicker, UserInput::clickArea(m_datePicker)))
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
    keepPlace();
    static constexpr Qt::Key keys[]
            = { Qt::Key_Home, Qt::Key_End,  Qt::Key_Left,   Qt::Key_Right,
                Qt::Key_Up,   Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown };
    const Qt::Key key = keys[bounded(int(std::size(keys)))];
    log(QStringLiteral("slider key %1").arg(UserInput::keyName(key)));
    if (!UserInput::giveFocus(m_slider))
        return skip();
    QTest::keyClick(m_slider, key);
    m_model.sliderKey(key);
    expectBoxes({});
}

void Monkey::sliderDrag()
{
    keepPlace();
    const QRect handle = UserInput::sliderHandle(m_slider);
    const QRegion region = m_slider->visibleRegion() & handle.adjusted(1, 1, -1, -1);
    const std::optional<QPoint> from = randomPoint(region);
    if (!from)
        return skip();
    const int moves = 1 + bounded(4);
    QString what = QStringLiteral("drag the slider from %1").arg(from->x());
    QList<QPoint> through;
    for (int i = 0; i < moves; ++i) {
        // Held down, the handle follows the pointer also beyond the slider's ends.
        through.append(QPoint(bounded(m_slider->width() + 80) - 40, from->y()));
        what += QStringLiteral(" to %1").arg(through.constLast().x());
    }
    UserInput::drag(m_slider, *from, through);
    log(what);
    // Where the handle lands is the slider's business; the calendar must follow it.
    m_model.hourHeight = m_slider->value();
    expectBoxes({});
}

void Monkey::sliderTrackClick()
{
    keepPlace();
    const QRect handle = UserInput::sliderHandle(m_slider);
    const QRect groove = UserInput::sliderGroove(m_slider);
    const QRegion region = m_slider->visibleRegion() & (QRegion(groove) - QRegion(handle));
    const std::optional<QPoint> p = randomPoint(region);
    if (!p)
        return skip();
    log(QStringLiteral("click the slider track at %1,%2").arg(p->x()).arg(p->y()));
    const int before = m_slider->value();
    UserInput::click(m_slider, *p);
    // A click beside the handle moves it towards the click by at most a page.
    const int after = m_slider->value();
    QVERIFY(std::abs(after - before) <= m_slider->pageStep());
    if (p->x() < handle.left())
        QVERIFY(after <= before);
    else if (p->x() > handle.right())
        QVERIFY(after >= before);
    m_model.hourHeight = after;
    expectBoxes({});
}

void Monkey::setPicker()
{
    keepPlace();
    const int which = bounded(2);
    QDate date;
    QTime time;
    // Each time's minute is drawn before its hour, as the seeds of earlier runs were.
    const auto anyTime = [this] {
        const int minute = bounded(60);
        return QTime(bounded(24), minute);
    };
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
        time = anyTime();
        break;
    case 3:
        date = randomDate(QDate(1601, 1, 1), QDate(9999, 12, 31));
        time = bounded(2) == 0 ? QTime(0, 0) : QTime(23, 59);
        break;
    default:
        date = randomDate(QDate(1601, 1, 1), QDate(9999, 12, 31));
        time = anyTime();
        break;
    }
    log(QStringLiteral("set DTPicker%1 to %2 %3")
                .arg(which + 1)
                .arg(dayText(date), time.toString(QStringLiteral("HH:mm"))));
    m_pickers[which]->setValue(DateTime::fromDateAndTime(date, time));
    m_model.pickers[which] = QDateTime(date, time, QTimeZone::utc());
    QCOMPARE(m_pickers[which]->Value(), DateTime::fromDateAndTime(date, time));
    expectBoxes({});
}

void Monkey::pickerKey()
{
    keepPlace();
    const int which = bounded(2);
    DateTimePicker *picker = m_pickers[which];
    static constexpr Qt::Key keys[]
            = { Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right };
    const Qt::Key key = keys[bounded(int(std::size(keys)))];
    log(QStringLiteral("DTPicker%1 key %2").arg(which + 1).arg(UserInput::keyName(key)));
    if (!UserInput::giveFocus(picker))
        return skip();
    const QDateTimeEdit::Section section = picker->currentSection();
    QTest::keyClick(picker, key);
    if (!m_model.pickerKey(which, section, key))
        QFAIL(qPrintable(QStringLiteral("the picker's cursor is in an unexpected field %1")
                                 .arg(int(section))));
    expectBoxes({});
}

void Monkey::resizeWindow()
{
    keepPlace();
    // Each size's height is drawn before its width, as the seeds of earlier runs were.
    const auto size = [this](int width, int widthRange, int height, int heightRange) {
        const int h = height + bounded(heightRange);
        return QSize(width + bounded(widthRange), h);
    };
    QSize to;
    switch (bounded(6)) {
    case 0:
        to = QSize(1, 1);
        break;
    case 1:
        to = QSize(1600, 1200);
        break;
    case 2:
        to = size(1, 60, 1, 60);
        break;
    case 3:
        to = size(1, 1600, 1, 1200);
        break;
    default:
        to = size(300, 700, 200, 600);
        break;
    }
    log(QStringLiteral("resize to %1x%2").arg(to.width()).arg(to.height()));
    m_form.resize(to);
    [&] {
        QTRY_COMPARE(m_form.size(), to);
    }();
    expectBoxes({});
}

void Monkey::minimize()
{
    keepPlace();
    log(QStringLiteral("minimise"));
    m_form.showMinimized();
    m_minimized = true;
    [&] {
        QTRY_VERIFY(m_form.isMinimized());
    }();
    expectBoxes({});
}

void Monkey::restore()
{
    keepPlace();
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
    const AppointmentId id = m_calendar->appointmentAt(target->mapTo(m_calendar, *p));
    const QString subject = id != 0 ? m_calendar->appointment(id).Subject() : QString();
    if (id != 0)
        QVERIFY2(m_model.main.contains(subject), qPrintable(subject));
    // A press on empty time in a column makes that column active and puts the slot cursor on
    // the slot under it: the time of the point, by the hour height the monkey set. With one
    // column the calendar names it under the gutter too, where a press places nothing: only a
    // point past the widest gutter counts (the window is left to right).
    constexpr int pastGutter = 100;
    const int column = inBand || id != 0 || p->x() < pastGutter
            ? -1
            : m_calendar->columnAt(target->mapTo(m_calendar, *p));
    const qint64 pressedTime
            = std::clamp<qint64>(qint64(p->y() + m_calendar->verticalScrollBar()->value())
                                         * 3'600'000 / m_model.hourHeight,
                                 0, Model::dayLength - 1);
    if (doubleClick)
        UserInput::doubleClick(target, *p);
    else
        UserInput::click(target, *p);
    // A click is told from a double click only when the interval has passed.
    const auto pending = [this] {
        return m_clicks->property("pending").toBool();
    };
    (void)QTest::qWaitFor([&] { return !pending(); });
    QVERIFY(!pending());
    if (id == 0) {
        expectBoxes({});
        // Not on a "+N" marker, which opens its list instead.
        if (column >= 0 && !doubleClick && !QApplication::activePopupWidget()) {
            m_place = Place { column, qint32(pressedTime / Model::editStep * Model::editStep) };
            keepPlace();
        }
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
                Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter,  Qt::Key_Escape };
    const Qt::Key key = keys[bounded(int(std::size(keys)))];
    // Up and Down, with Shift now and then: a range from the slot cursor.
    const bool shift = (key == Qt::Key_Up || key == Qt::Key_Down) && bounded(3) == 0;
    log(QStringLiteral("Calendar1 key %1%2")
                .arg(shift ? QStringLiteral("Shift+") : QString(), UserInput::keyName(key)));
    if (!UserInput::giveFocus(m_calendar))
        return skip();
    const AppointmentId selected = m_calendar->selectedAppointment();
    const QString subject = selected != 0 ? m_calendar->appointment(selected).Subject() : QString();
    QTest::keyClick(m_calendar, key, shift ? Qt::ShiftModifier : Qt::NoModifier);
    // With nothing selected Up and Down move the slot cursor a step within the day, with Shift
    // too; Left and Right select, maybe in another column; the other keys leave both the
    // cursor and the active column.
    if (key != Qt::Key_Left && key != Qt::Key_Right) {
        keepPlace();
        if (m_place && selected == 0 && (key == Qt::Key_Up || key == Qt::Key_Down))
            m_place->slot
                    = std::clamp(m_place->slot + (key == Qt::Key_Down ? 1 : -1) * Model::editStep,
                                 0, Model::dayLength - Model::editStep);
    }
    // Enter on no appointment selects the slot cursor's time, or the range drawn: whole
    // quarter hours within the day.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (selected == 0 && enter) {
        QCOMPARE(m_ranges.size(), 1);
        // On the active column's day, which is one of those shown.
        const QDateTime dayStart(m_ranges.constFirst().first.date(), QTime(0, 0));
        const QList<std::pair<QDate, QString>> columns = m_model.columns(m_day);
        QVERIFY(std::any_of(columns.begin(), columns.end(),
                            [&](const auto &column) { return column.first == dayStart.date(); }));
        const qint64 start = dayStart.msecsTo(m_ranges.constFirst().first);
        const qint64 end = dayStart.msecsTo(m_ranges.constFirst().second);
        // A range dragged on into a later day's column runs to a time of that day.
        // (One ending at midnight ends the day before.)
        const QDateTime rangeEnd = m_ranges.constFirst().second;
        const QDate lastDay
                = rangeEnd.time() == QTime(0, 0) ? rangeEnd.date().addDays(-1) : rangeEnd.date();
        QVERIFY(0 <= start && start < end
                && (end <= Model::dayLength
                    || std::any_of(columns.begin(), columns.end(),
                                   [&](const auto &column) { return column.first == lastDay; })));
        QCOMPARE(start % Model::fineEditStep, 0);
        QCOMPARE(end % Model::fineEditStep, 0);
        ++m_rangesSelected;
    } else {
        QVERIFY(m_ranges.isEmpty());
    }
    // Space and Enter act on the selected appointment at once.
    if (selected != 0 && key == Qt::Key_Space) {
        expectBoxes({ clickText(subject) });
        ++m_clickBoxes;
    } else if (selected != 0 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // On one hidden behind a "+N" marker or "+N more" it opens that list at it instead:
        // scrolled into view, it is still not drawn.
        if (QWidget *popup = QApplication::activePopupWidget()) {
            expectBoxes({});
            QVERIFY(m_calendar->appointmentRect(selected).isEmpty());
            auto *list = popup->findChild<QAbstractItemView *>();
            QVERIFY(list);
            QCOMPARE(list->currentIndex().data(Qt::AccessibleTextRole).toString(), subject);
            return;
        }
        expectBoxes({ doubleClickText });
        ++m_doubleClickBoxes;
    } else {
        expectBoxes({});
    }
}

qsizetype Monkey::modelIndex(AppointmentId id) const
{
    const QList<Appointment> held = m_calendar->appointments();
    for (qsizetype i = 0; i < held.size(); ++i) {
        if (held.at(i).id() == id)
            return i;
    }
    return -1;
}

Model::Times Monkey::timesOf(const Appointment &appointment) const
{
    const qint64 dayStart = DateTime::fromDateAndTime(m_day, QTime(0, 0)).toLinearMSecs();
    return { qint32(appointment.start().toLinearMSecs() - dayStart),
             qint32(appointment.end().toLinearMSecs() - dayStart), appointment.isFullDay() };
}

void Monkey::expectTold(AppointmentId id, std::optional<Model::Times> times)
{
    QList<std::pair<AppointmentId, Model::Times>> changes;
    if (times)
        changes.append({ id, *times });
    expectTold(changes);
}

void Monkey::expectTold(const QList<std::pair<AppointmentId, Model::Times>> &changes)
{
    if (changes.isEmpty()) {
        QVERIFY2(m_told.isEmpty(), "a change was told that did not happen");
        QVERIFY(m_toldOrder.isEmpty());
        return;
    }
    QCOMPARE(m_told.size(), changes.size());
    QStringList order;
    for (qsizetype i = 0; i < changes.size(); ++i) {
        const auto &[id, times] = changes.at(i);
        QCOMPARE(m_told.at(i).id(), id);
        QCOMPARE(timesOf(m_told.at(i)), times);
        order << QStringLiteral("appointmentChanged %1").arg(id)
              << QStringLiteral("OnAppointmentChanged %1").arg(id);
    }
    QCOMPARE(m_toldOrder, order);
}

void Monkey::expectRemovalTold(std::optional<Model::Removal> removed)
{
    expectRemovalTold(removed ? QList<Model::Removal> { *removed } : QList<Model::Removal>());
}

void Monkey::expectRemovalTold(const QList<Model::Removal> &removed)
{
    if (removed.isEmpty()) {
        QVERIFY2(m_removed.isEmpty(), "a removal was told that did not happen");
        return;
    }
    // Once, in one signal, as the appointments were.
    QCOMPARE(m_removed.size(), 1);
    QCOMPARE(m_removed.constFirst().size(), removed.size());
    for (qsizetype i = 0; i < removed.size(); ++i) {
        const Appointment &told = m_removed.constFirst().at(i);
        QCOMPARE(told.Subject(), removed.at(i).subject);
        QCOMPARE(timesOf(told), removed.at(i).times);
        QCOMPARE(modelIndex(told.id()), -1);
        m_removedIds.insert(removed.at(i).key, told.id());
    }
}

// A drag in the hours, by what the cursor says a press will do there: an appointment moved
// (its middle) or resized (an edge), or a range of empty time selected. Some drags stay within
// the drag distance and so are clicks; some are cancelled with Escape.
void Monkey::dragCalendar()
{
    QWidget *viewport = m_calendar->viewport();
    const QRect view = viewport->geometry();
    const int hourHeight = m_calendar->HourHeight();
    QList<AppointmentId> inView; // timed ones wholly in view and tall enough to take by an edge
    for (const AppointmentId id : m_calendar->dayAppointments()) {
        const QRect r = m_calendar->appointmentRect(id);
        // Its middle in a column, not under the gutter of a view scrolled sideways.
        if (!r.isEmpty() && r.height() >= 12 && r.top() > view.top() && r.bottom() < view.bottom()
            && !m_calendar->appointment(id).isFullDay() && m_calendar->columnAt(r.center()) >= 0)
            inView.append(id);
    }
    enum Grab { Middle, Top, Bottom, Empty };
    Grab grab = Empty;
    AppointmentId id = 0;
    QPoint from;
    if (!inView.isEmpty() && bounded(4) != 0) {
        id = inView.at(bounded(int(inView.size())));
        const QRect r = m_calendar->appointmentRect(id).translated(-view.topLeft());
        grab = Grab(bounded(3));
        from = grab == Top       ? QPoint(r.center().x(), r.top() + 1)
                : grab == Bottom ? QPoint(r.center().x(), r.bottom() - 1)
                                 : r.center();
    } else {
        const std::optional<QPoint> p = randomPoint(viewport->visibleRegion());
        if (!p || m_calendar->appointmentAt(viewport->mapTo(m_calendar, *p)) != 0)
            return skip();
        from = *p;
    }
    if (!viewport->visibleRegion().contains(from)
        || m_calendar->appointmentAt(viewport->mapTo(m_calendar, from)) != id)
        return skip();
    // Empty time that a "+N" marker covers is not empty: a press there opens its list, which
    // the clicks try; the pointing hand tells it.
    if (grab == Empty) {
        UserInput::hover(viewport, from);
        if (viewport->cursor().shape() == Qt::PointingHandCursor)
            return skip();
    }

    const int distance = QGuiApplication::styleHints()->startDragDistance();
    // 0: stays within the drag distance, 1: Escape, 2: far, past the day's ends, 3: held at the
    // view's top or bottom edge while it scrolls, else: a few hours at most.
    const int how = bounded(10);
    const bool shift = bounded(3) == 0;
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    const bool down = bounded(2) == 0;
    // Sideways within a column, or across columns when there are several.
    const int sideways = m_calendar->columnCount() > 1 ? std::max(40, viewport->width() / 2) : 40;
    QPoint by(bounded(2 * sideways + 1) - sideways, bounded(4 * hourHeight + 1) - 2 * hourHeight);
    if (how == 0)
        by = QPoint(bounded(distance / 2), bounded(distance / 2) * (down ? 1 : -1));
    else if (how == 2)
        by.setY((down ? 1 : -1) * 24 * hourHeight);
    else if (how == 3)
        by.setY((down ? viewport->height() - 1 : 0) - from.y());
    // Across columns the pointer stays within the view's width: past its sides a move follows
    // into columns out of view.
    if (how != 0 && m_calendar->columnCount() > 1 && viewport->width() > 2 * distance + 1)
        by.setX(std::clamp(from.x() + by.x(), distance, viewport->width() - 1 - distance)
                - from.x());
    const QPoint to = from + by;
    static const char *const grabNames[] = { "middle", "top edge", "bottom edge", "empty time" };
    log(QStringLiteral("drag %1 of %2 at %3,%4 by %5,%6%7%8")
                .arg(QLatin1StringView(grabNames[grab]))
                .arg(id)
                .arg(from.x())
                .arg(from.y())
                .arg(by.x())
                .arg(by.y())
                .arg(shift ? QStringLiteral(" with Shift") : QString(),
                     how == 0           ? QStringLiteral(", a click")
                             : how == 1 ? QStringLiteral(", then Escape")
                             : how == 3 ? QStringLiteral(", held at the edge")
                                        : QString()));

    // Before the press the cursor says what it will do.
    UserInput::hover(viewport, from);
    const Qt::CursorShape shape = viewport->cursor().shape();
    const Qt::CursorShape promised = grab == Middle ? Qt::SizeAllCursor
            : grab == Empty                         ? Qt::ArrowCursor
                                                    : Qt::SizeVerCursor;
    QCOMPARE(shape, promised);

    const qsizetype index = modelIndex(id);
    std::optional<Model::Times> before
            = index >= 0 ? std::optional(m_model.mainTimes.at(index)) : std::nullopt;
    // A move follows the pointer into the last column it was moved over; a resize stays in the
    // column pressed.
    // The column under an x, above or below the view too (while it scrolls on its own).
    const auto columnAt = [&](QPoint p) {
        p.setY(std::clamp(p.y(), 0, viewport->height() - 1));
        return m_calendar->columnAt(viewport->mapTo(m_calendar, p));
    };
    int dropColumn = columnAt(from);
    if (grab == Middle) {
        QList<QPoint> moves { from + by / 2, to };
        if (how != 0)
            moves.prepend(from + QPoint(by.x() < 0 ? -distance : distance, 0));
        for (const QPoint p : std::as_const(moves)) {
            if (columnAt(p) >= 0)
                dropColumn = columnAt(p);
        }
    }
    QScrollBar *bar = m_calendar->verticalScrollBar();
    const int scrollBefore = bar->value();
    UserInput::press(viewport, from, modifiers);
    if (how != 0) // past the drag distance first, sideways
        UserInput::moveHeld(viewport, from + QPoint(by.x() < 0 ? -distance : distance, 0),
                            modifiers);
    UserInput::moveHeld(viewport, from + by / 2, modifiers);
    UserInput::moveHeld(viewport, to, modifiers);
    if (how == 1)
        QTest::keyClick(m_calendar, Qt::Key_Escape);
    if (how == 3) // the view scrolls on its own meanwhile, or stands at the end of the day
        QTest::qWait(100);
    UserInput::release(viewport, to, modifiers);
    const int travelled = to.y() + bar->value() - (from.y() + scrollBefore);

    if (how == 0) {
        // A click, on the appointment if it was let go there.
        const AppointmentId under = m_calendar->appointmentAt(viewport->mapTo(m_calendar, to));
        (void)QTest::qWaitFor([this] { return !m_clicks->property("pending").toBool(); });
        QVERIFY(!m_clicks->property("pending").toBool());
        expectTold(0, std::nullopt);
        QVERIFY(m_ranges.isEmpty());
        if (id != 0 && under == id) {
            expectBoxes({ clickText(m_calendar->appointment(id).Subject()) });
            ++m_clickBoxes;
        } else {
            expectBoxes({});
        }
        return;
    }
    // A drag is never half of a click.
    QVERIFY(!m_clicks->property("pending").toBool());
    expectBoxes({});
    if (QTest::currentTestFailed())
        return;
    if (grab == Empty) {
        QVERIFY(m_told.isEmpty());
        QVERIFY(m_ranges.size() <= (how == 1 ? 0 : 1)); // none from the gutter
        if (m_ranges.isEmpty())
            return;
        ++m_rangesSelected;
        const qint64 step = shift ? Model::fineEditStep : Model::editStep;
        const QDateTime first = m_ranges.constFirst().first;
        const QDateTime last = m_ranges.constFirst().second;
        const QDateTime dayStart(first.date(), QTime(0, 0));
        const qint64 start = dayStart.msecsTo(first);
        const qint64 end = dayStart.msecsTo(last);
        // Within a day, or carried on into a later day's column: from its first moment to its
        // last, at least a step long, over days shown.
        QVERIFY(0 <= start && start + step <= end);
        // It may end at the midnight that ends the last day shown.
        const QDateTime spanEnd(m_calendar->date().addDays(m_calendar->dayCount()), QTime(0, 0));
        QVERIFY2(end <= Model::dayLength || (last.date() > first.date() && last <= spanEnd),
                 qPrintable(first.toString(Qt::ISODate) + QLatin1Char(' ')
                            + last.toString(Qt::ISODate)));
        QCOMPARE(start % step, 0);
        QCOMPARE(end % step, 0);
        return;
    }
    QVERIFY(m_ranges.isEmpty());
    const Model::Times dropped = timesOf(m_calendar->appointment(id));
    if (how == 1 || dropped == *before) {
        QCOMPARE(dropped, *before);
        expectTold(0, std::nullopt);
        return;
    }
    expectTold(id, dropped);
    if (QTest::currentTestFailed())
        return;
    // On the day of the column it was dropped in; within it as within the day it left.
    QVERIFY(dropColumn >= 0);
    const int fromDay = dayOf(*before);
    const int toDay = int(m_day.daysTo(m_calendar->columnDate(dropColumn)));
    QCOMPARE(dayOf(dropped), toDay);
    if (fromDay != toDay) {
        QCOMPARE(grab, Middle);
        ++m_movedAcross;
    }
    const Model::Times after = withinDay(dropped, toDay);
    before = withinDay(*before, fromDay);

    // The dragged edge follows the pointer to the nearest step, unless a limit of the day or of
    // the shortest length stops it; the other edge stays, or keeps the length on a move.
    const qint32 step = shift ? Model::fineEditStep : Model::editStep;
    const double msecsPerPixel = 3'600'000.0 / hourHeight;
    const qint32 length = before->end - before->start;
    auto follows = [&](qint32 moved, qint32 original, std::initializer_list<qint32> limits) {
        for (const qint32 limit : limits) {
            if (moved == limit)
                return true;
        }
        const double aimed = original + travelled * msecsPerPixel;
        return moved % step == 0 && std::abs(moved - aimed) <= step / 2.0 + 2;
    };
    const QString what = QStringLiteral("%1-%2 became %3-%4, %5 px travelled")
                                 .arg(before->start / 60'000)
                                 .arg(before->end / 60'000)
                                 .arg(after.start / 60'000)
                                 .arg(after.end / 60'000)
                                 .arg(travelled);
    switch (grab) {
    case Middle:
        QCOMPARE(after.end - after.start, length);
        QVERIFY2(follows(after.start, before->start, { 0, Model::dayLength - length }),
                 qPrintable(what));
        break;
    case Top:
        QCOMPARE(after.end, before->end);
        QVERIFY2(follows(after.start, before->start, { 0, std::max(0, before->end - step) }),
                 qPrintable(what));
        break;
    default:
        QCOMPARE(after.start, before->start);
        QVERIFY2(follows(after.end, before->end,
                         { std::min(Model::dayLength, before->start + step), Model::dayLength }),
                 qPrintable(what));
        break;
    }
    m_model.changeTimes(index, dropped);
    ++m_movedByDrag;
}

// Control+Up/Down on the selected appointment, with Shift on its end.
void Monkey::editKey()
{
    const bool later = bounded(2) == 0;
    const bool end = bounded(2) == 0;
    const Qt::Key key = later ? Qt::Key_Down : Qt::Key_Up;
    const Qt::KeyboardModifiers modifiers
            = Qt::ControlModifier | (end ? Qt::ShiftModifier : Qt::NoModifier);
    log(QStringLiteral("Calendar1 key %1")
                .arg(QKeySequence(int(modifiers.toInt()) | int(key)).toString()));
    if (!UserInput::giveFocus(m_calendar))
        return skip();
    const AppointmentId selected = m_calendar->selectedAppointment();
    const qsizetype index = modelIndex(selected);
    QTest::keyClick(m_calendar, key, modifiers);
    expectBoxes({});
    // Nothing selected, or a full-day appointment: the keys scroll and change nothing.
    if (index < 0 || m_model.mainTimes.at(index).fullDay) {
        expectTold(0, std::nullopt);
        return;
    }
    const Model::Times before = m_model.mainTimes.at(index);
    // Within the day it lies on.
    const int day = dayOf(before);
    const Model::Times edited = Model::keyEdit(withinDay(before, day), later, end);
    const Model::Times expected = withinDay(edited, -day);
    QCOMPARE(timesOf(m_calendar->appointment(selected)), expected);
    if (expected == before) {
        expectTold(0, std::nullopt);
        return;
    }
    expectTold(selected, expected);
    m_model.changeTimes(index, expected);
    ++m_movedByKey;
}

// ---- Columns ----------------------------------------------------------------------------------

Model::Times Monkey::withinDay(const Model::Times &times, int day)
{
    const qint32 offset = day * Model::dayLength;
    return { times.start - offset, times.end - offset, times.fullDay };
}

qsizetype Monkey::columnOf(const Model::Times &times) const
{
    // The window's appointments have no resource: with resources shown, they are in none.
    return m_model.columns(m_day).indexOf(std::pair(m_day.addDays(dayOf(times)), QString()));
}

// What a host program does to the columns: the days shown, the weekdays hidden among them,
// resources and their grouping. The appointments stay as they are.
void Monkey::setColumns()
{
    const int what = bounded(4);
    switch (what) {
    case 0:
        m_model.dayCount = 1 + bounded(7);
        log(QStringLiteral("show %1 days").arg(m_model.dayCount));
        m_calendar->setDayCount(m_model.dayCount);
        break;
    case 1: {
        m_model.hiddenDays.clear();
        for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
            if (bounded(4) == 0)
                m_model.hiddenDays.append(Qt::DayOfWeek(day));
        }
        QStringList names;
        for (const Qt::DayOfWeek day : std::as_const(m_model.hiddenDays))
            names.append(QString::number(day));
        log(QStringLiteral("hide the weekdays %1").arg(names.join(u',')));
        m_calendar->setHiddenDays(m_model.hiddenDays);
        break;
    }
    case 2: {
        // Mostly none: with resources, the window's appointments are in no column.
        static const QStringList ids { QStringLiteral("room-a"), QStringLiteral("room-b"),
                                       QStringLiteral("room-c") };
        m_model.resources = bounded(3) != 0 ? QStringList() : ids.mid(0, 1 + bounded(3));
        log(QStringLiteral("show the resources %1").arg(m_model.resources.join(u',')));
        QList<CalendarResource> resources;
        for (const QString &id : std::as_const(m_model.resources))
            resources.append({ id, id.toUpper(), QColor() });
        m_calendar->setResources(resources);
        break;
    }
    default:
        m_model.resourcesAboveDays = !m_model.resourcesAboveDays;
        log(QStringLiteral("group the days under the resources: %1")
                    .arg(m_model.resourcesAboveDays));
        m_calendar->setResourceGrouping(m_model.resourcesAboveDays
                                                ? Calendar::ResourceGrouping::ResourcesAboveDays
                                                : Calendar::ResourceGrouping::DaysAboveResources);
        break;
    }
    ++m_columnSets;
    expectBoxes({});
    expectTold(0, std::nullopt);
    // Columns that no longer show the selected appointment drop it.
    const AppointmentId selected = m_calendar->selectedAppointment();
    QVERIFY2(selected == 0 || columnOf(m_model.mainTimes.at(modelIndex(selected))) >= 0,
             qPrintable(QStringLiteral("%1 is still selected and in no column").arg(selected)));
}

// The wheel turned sideways over the hours: the columns scroll, within their range.
void Monkey::scrollSideways()
{
    QScrollBar *bar = m_calendar->horizontalScrollBar();
    QWidget *viewport = m_calendar->viewport();
    const std::optional<QPoint> p = randomPoint(viewport->visibleRegion());
    if (bar->maximum() <= 0 || !p)
        return skip();
    const int delta = (bounded(2) == 0 ? 1 : -1) * 120 * (1 + bounded(3));
    log(QStringLiteral("wheel sideways by %1 at %2,%3").arg(delta).arg(p->x()).arg(p->y()));
    const int before = bar->value();
    QWheelEvent wheel(QPointF(*p), viewport->mapToGlobal(QPointF(*p)), QPoint(), QPoint(delta, 0),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    QVERIFY(bar->value() >= 0 && bar->value() <= bar->maximum());
    // A turn to the left (a positive delta) shows what is to the left.
    QVERIFY2(delta > 0 ? bar->value() <= before : bar->value() >= before,
             qPrintable(QStringLiteral("%1 to %2").arg(before).arg(bar->value())));
    expectBoxes({});
    expectTold(0, std::nullopt);
}

// Control with Left or Right: the selected appointment moves to the column beside its own at the
// same times; with none selected, the slot cursor does, and nothing changes.
void Monkey::columnKey()
{
    const bool right = bounded(2) == 0;
    const Qt::Key key = right ? Qt::Key_Right : Qt::Key_Left;
    log(QStringLiteral("Calendar1 key Ctrl+%1").arg(UserInput::keyName(key)));
    // With one column these are the keys of the selection, which calendarKey() tries.
    if (m_calendar->columnCount() == 1 || !UserInput::giveFocus(m_calendar))
        return skip();
    const AppointmentId selected = m_calendar->selectedAppointment();
    const qsizetype index = modelIndex(selected);
    QTest::keyClick(m_calendar, key, Qt::ControlModifier);
    expectBoxes({});
    if (index < 0 || m_model.mainTimes.at(index).fullDay) {
        expectTold(0, std::nullopt);
        return;
    }
    const Model::Times before = m_model.mainTimes.at(index);
    const qsizetype from = columnOf(before);
    QVERIFY2(from >= 0, "the selected appointment is in no column");
    const qsizetype to = std::clamp(from + (right ? 1 : -1), qsizetype(0),
                                    qsizetype(m_calendar->columnCount()) - 1);
    const int day = int(m_day.daysTo(m_calendar->columnDate(int(to))));
    const Model::Times expected = withinDay(withinDay(before, dayOf(before)), -day);
    QCOMPARE(timesOf(m_calendar->appointment(selected)), expected);
    QCOMPARE(m_calendar->selectedAppointment(), selected);
    if (expected == before) {
        expectTold(0, std::nullopt);
        return;
    }
    expectTold(selected, expected);
    m_model.changeTimes(index, expected);
    ++m_movedByKey;
    ++m_movedAcross;
}

// ---- The history ------------------------------------------------------------------------------

// Control+Z on Calendar1, or the host's Edit menu on the calendar's undo stack.
void Monkey::undo()
{
    if (bounded(2) == 0) {
        log(QStringLiteral("Calendar1 key Ctrl+Z"));
        if (!UserInput::giveFocus(m_calendar))
            return skip();
        QTest::keyClick(m_calendar, Qt::Key_Z, Qt::ControlModifier);
    } else {
        log(QStringLiteral("undo on Calendar1's undo stack"));
        m_calendar->undoStack()->undo();
    }
    expectHistoryStep(m_model.undo(), true);
}

// Control+Shift+Z or Control+Y on Calendar1, or the host's Edit menu.
void Monkey::redo()
{
    const int how = bounded(3);
    if (how < 2) {
        const Qt::KeyboardModifiers modifiers = how == 0
                ? Qt::ControlModifier | Qt::ShiftModifier
                : Qt::KeyboardModifiers(Qt::ControlModifier);
        const Qt::Key key = how == 0 ? Qt::Key_Z : Qt::Key_Y;
        log(QStringLiteral("Calendar1 key %1")
                    .arg(QKeySequence(int(modifiers.toInt()) | int(key)).toString()));
        if (!UserInput::giveFocus(m_calendar))
            return skip();
        QTest::keyClick(m_calendar, key, modifiers);
    } else {
        log(QStringLiteral("redo on Calendar1's undo stack"));
        m_calendar->undoStack()->redo();
    }
    expectHistoryStep(m_model.redo(), false);
}

void Monkey::expectHistoryStep(const Model::Step *step, bool undone)
{
    expectBoxes({});
    QVERIFY(m_ranges.isEmpty());
    if (!step) {
        log(QStringLiteral("  nothing to %1")
                    .arg(undone ? QStringLiteral("undo") : QStringLiteral("redo")));
        expectTold(0, std::nullopt);
        expectRemovalTold(std::nullopt);
        QCOMPARE(m_countsTold, 0);
        return;
    }
    ++(undone ? m_undone : m_redone);
    // Only an addition or a removal, made or taken back, changes how many there are.
    QCOMPARE(m_countsTold > 0, !std::holds_alternative<QList<Model::Change>>(*step));
    const QList<Appointment> held = m_calendar->appointments();
    if (const auto *changes = std::get_if<QList<Model::Change>>(step)) {
        // Each appointment told once, with the times given back (or made again).
        QList<std::pair<AppointmentId, Model::Times>> told;
        for (const Model::Change &change : *changes) {
            const qsizetype index = m_model.indexOf(change.key);
            QVERIFY(index < held.size());
            told.append({ held.at(index).id(), undone ? change.before : change.after });
        }
        log(QStringLiteral("  the times of %1 (of %2) go %3")
                    .arg(told.constLast().first)
                    .arg(m_model.main.at(m_model.indexOf(changes->constLast().key)),
                         undone ? QStringLiteral("back") : QStringLiteral("forward again")));
        expectTold(told);
        expectRemovalTold(std::nullopt);
        // The last one changed is selected, where a column shows it.
        if (columnOf(told.constLast().second) >= 0)
            QCOMPARE(m_calendar->selectedAppointment(), told.constLast().first);
        return;
    }
    expectTold(0, std::nullopt);
    if (const auto *addition = std::get_if<Model::Addition>(step)) {
        if (undone) {
            // The copies go, told as removed.
            log(QStringLiteral("  the %1 pasted go").arg(addition->added.size()));
            expectRemovalTold(addition->added);
            return;
        }
        // Added again at the end, in their order, under new identifiers; the last selected.
        log(QStringLiteral("  the %1 pasted come again").arg(addition->added.size()));
        expectRemovalTold(QList<Model::Removal>());
        const qsizetype first = held.size() - addition->added.size();
        QVERIFY(first >= 0);
        for (qsizetype i = 0; i < addition->added.size(); ++i) {
            const Model::Removal &added = addition->added.at(i);
            const Appointment &again = held.at(first + i);
            QCOMPARE(again.Subject(), added.subject);
            QCOMPARE(timesOf(again), added.times);
            const AppointmentId before = m_removedIds.take(added.key);
            QVERIFY2(again.id() != before,
                     qPrintable(
                             QStringLiteral("%1 came again under its old identifier").arg(before)));
        }
        if (columnOf(addition->added.constLast().times) >= 0)
            QCOMPARE(m_calendar->selectedAppointment(), held.constLast().id());
        return;
    }
    const Model::Removal &removal = std::get<Model::Removal>(*step);
    if (!undone) {
        log(QStringLiteral("  %1 is removed again").arg(removal.subject));
        expectRemovalTold(removal);
        return;
    }
    // Back at the end of the order of adding, under a new identifier, and selected where a
    // column shows it; its return is no removal.
    log(QStringLiteral("  %1 comes back").arg(removal.subject));
    expectRemovalTold(std::nullopt);
    QVERIFY(!held.isEmpty());
    const Appointment &back = held.constLast();
    QCOMPARE(back.Subject(), removal.subject);
    QCOMPARE(timesOf(back), removal.times);
    const AppointmentId before = m_removedIds.take(removal.key);
    QVERIFY2(back.id() != before,
             qPrintable(QStringLiteral("%1 came back under its old identifier").arg(before)));
    if (columnOf(removal.times) >= 0)
        QCOMPARE(m_calendar->selectedAppointment(), back.id());
}

// Delete or Backspace on Calendar1: the selected appointment goes, and is told as it was.
void Monkey::deleteSelected()
{
    const Qt::Key key = bounded(2) == 0 ? Qt::Key_Delete : Qt::Key_Backspace;
    log(QStringLiteral("Calendar1 key %1").arg(UserInput::keyName(key)));
    if (!UserInput::giveFocus(m_calendar))
        return skip();
    const AppointmentId selected = m_calendar->selectedAppointment();
    const qsizetype index = modelIndex(selected);
    QTest::keyClick(m_calendar, key);
    expectBoxes({});
    QVERIFY(m_ranges.isEmpty());
    expectTold(0, std::nullopt);
    expectSelectedRemoved(index, selected);
    if (index < 0 || QTest::currentTestFailed())
        return;
    m_model.remove(index);
    ++m_deleted;
}

void Monkey::expectSelectedRemoved(qsizetype index, AppointmentId selected)
{
    QCOMPARE(m_countsTold > 0, index >= 0);
    if (index < 0) {
        expectRemovalTold(std::nullopt);
        return;
    }
    const Model::Removal removed { m_model.mainKeys.at(index), m_model.main.at(index),
                                   m_model.mainTimes.at(index) };
    expectRemovalTold(removed);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_removed.constFirst().constFirst().id(), selected);
}

// ---- The clipboard ----------------------------------------------------------------------------

namespace {

// Control with the key on the calendar, as a person presses it.
[[nodiscard]] bool pressOn(Calendar *calendar, Qt::Key key)
{
    if (!UserInput::giveFocus(calendar))
        return false;
    QTest::keyClick(calendar, key, Qt::ControlModifier);
    return true;
}

} // namespace

bool Monkey::clipboardWay(Qt::Key key, const char *call)
{
    const bool byKey = bounded(2) == 0;
    log(byKey ? QStringLiteral("Calendar1 key Ctrl+%1").arg(UserInput::keyName(key))
              : QStringLiteral("%1 on Calendar1").arg(QLatin1StringView(call)));
    keepPlace();
    return byKey;
}

bool Monkey::giveClipboard(bool byKey, Qt::Key key, void (Calendar::*call)())
{
    if (byKey) {
        if (!pressOn(m_calendar, key))
            return false;
    } else {
        (m_calendar->*call)();
    }
    // No clipboard action opens a box, selects a range or changes an appointment's times.
    expectBoxes({});
    QTest::qVerify(m_ranges.isEmpty(), "m_ranges.isEmpty()", "", __FILE__, __LINE__);
    expectTold(0, std::nullopt);
    return true;
}

// Control+C on Calendar1, or a host's Copy: the selected appointment goes on the clipboard as
// it is now, and nothing else changes; with none selected the clipboard keeps what it held.
void Monkey::copy()
{
    const bool byKey = clipboardWay(Qt::Key_C, "copy");
    // The model copies one appointment: a Shift-click that selected several is left to the
    // calendar's own tests.
    if (m_calendar->selectedAppointments().size() > 1)
        return skip();
    const AppointmentId selected = m_calendar->selectedAppointment();
    const qsizetype index = modelIndex(selected);
    if (!giveClipboard(byKey, Qt::Key_C, &Calendar::copy))
        return skip();
    expectRemovalTold(std::nullopt);
    QCOMPARE(m_countsTold, 0);
    QCOMPARE(m_calendar->selectedAppointment(), selected);
    if (index < 0)
        return;
    m_model.copy(index);
    ++m_copied;
}

// Control+X on Calendar1, or a host's Cut: copied, then removed as Delete removes it, as one
// step of the history.
void Monkey::cut()
{
    const bool byKey = clipboardWay(Qt::Key_X, "cut");
    if (m_calendar->selectedAppointments().size() > 1)
        return skip();
    const AppointmentId selected = m_calendar->selectedAppointment();
    const qsizetype index = modelIndex(selected);
    if (!giveClipboard(byKey, Qt::Key_X, &Calendar::cut))
        return skip();
    expectSelectedRemoved(index, selected);
    if (index < 0 || QTest::currentTestFailed())
        return;
    QCOMPARE(m_calendar->selectedAppointment(), AppointmentId(0));
    m_model.cut(index);
    ++m_copied;
    ++m_cut;
}

std::optional<qint32> Monkey::pasteTarget(bool focused, bool *atCursor) const
{
    const QList<std::pair<QDate, QString>> columns = m_model.columns(m_day);
    // The first slot whose top is at or below the view's top, by the hour height the monkey
    // set.
    constexpr qint32 step = Model::editStep;
    const qint64 top = std::clamp<qint64>(qint64(m_calendar->verticalScrollBar()->value())
                                                  * 3'600'000 / m_model.hourHeight,
                                          0, Model::dayLength - step);
    const qint32 firstInView = qint32((top + step - 1) / step * step);
    qsizetype column = -1;
    qint32 time = firstInView;
    const AppointmentId selected = m_calendar->selectedAppointment();
    if (selected != 0) {
        // A selected appointment hides the slot cursor; its column is the active one.
        const qsizetype index = modelIndex(selected);
        if (index < 0)
            return std::nullopt;
        column = columnOf(m_model.mainTimes.at(index));
    } else {
        if (columns.size() == 1)
            column = 0;
        else if (m_place)
            column = m_place->column;
        if (focused) {
            if (!m_place)
                return std::nullopt; // where the keys or a focus left it
            time = m_place->slot;
            if (atCursor)
                *atCursor = true;
        }
    }
    // In a resource's column the copies would take its resource, which the model does not
    // follow.
    if (column < 0 || column >= columns.size() || !columns.at(column).second.isEmpty())
        return std::nullopt;
    return int(m_day.daysTo(columns.at(column).first)) * Model::dayLength + time;
}

// Control+V on Calendar1, or a host's Paste: copies of what the monkey last copied, added at the
// end as one step, the first of them selected. Nothing is changed or removed.
void Monkey::paste()
{
    const bool byKey = clipboardWay(Qt::Key_V, "paste");
    std::optional<qint32> target;
    bool atCursor = false;
    QList<Model::Times> expected;
    if (!m_model.clipboard.isEmpty()) {
        // The keys focus the calendar first.
        target = pasteTarget(byKey || m_calendar->hasFocus(), &atCursor);
        if (!target)
            return skip();
        expected = m_model.pastedTimes(*target);
        // One that would run past midnight is left to the calendar's own tests: every other
        // action of the monkey keeps an appointment within its day.
        for (const Model::Times &times : std::as_const(expected)) {
            if (!times.fullDay && times.end > (dayOf(times) + 1) * Model::dayLength)
                return skip();
        }
        log(QStringLiteral("  %1 at %2 min from the first day")
                    .arg(m_model.clipboard.constFirst().subject)
                    .arg(*target / 60'000));
    }
    const qsizetype before = m_calendar->appointments().size();
    if (!giveClipboard(byKey, Qt::Key_V, &Calendar::paste))
        return skip();
    expectRemovalTold(std::nullopt);
    QCOMPARE(m_countsTold > 0, !expected.isEmpty());
    if (!target)
        return;
    // The times and subjects the checks after the step compare; here what only a paste does.
    const QList<Appointment> held = m_calendar->appointments();
    QCOMPARE(held.size(), before + expected.size());
    QCOMPARE(m_calendar->selectedAppointment(), held.at(before).id());
    m_model.paste(*target);
    ++m_pasted;
    if (atCursor)
        ++m_pastedAtCursor;
}

} // namespace MonkeyTest
