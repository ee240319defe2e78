// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "calendar_p.h"
#include "support/modalcloser.h"
#include <Zentrav/calendar.h>
#include <Zentrav/calendardialog.h>

#include <QCalendarWidget>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Zentrav;

// Runs a modal calendar dialog through its life: filled before showing, shown with given texts,
// shrunk, opened again and closed. ShowDialog blocks until the dialog is closed, so each test sets
// up a ModalCloser first and puts the checks that need a visible dialog in its callback. That
// callback runs inside ShowDialog and passes results back through captured locals, which the test
// compares after the call returns.
class tst_CalendarDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void calendarLivesWithTheDialog();
    // Qt Test pairs a _data slot with the test slot of the same name and runs the test once per
    // row, so the two must be renamed together.
    void showDialogTexts_data();
    void showDialogTexts();
    void datePickerFollowsTheSetting_data();
    void datePickerFollowsTheSetting();
    void pickingADateShowsItAndRaisesOnDateChanged();
    void smallestDialogKeepsThreeColumns_data();
    void smallestDialogKeepsThreeColumns();
};

void tst_CalendarDialog::initTestCase()
{
    // The "start-up" row passes an empty title and expects this name in its place.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Calendar Dialog Test"));
}

void tst_CalendarDialog::calendarLivesWithTheDialog()
{
    CalendarDialog dialog;
    Calendar *calendar = dialog.Calendar();
    QVERIFY(calendar);
    QCOMPARE(dialog.Calendar(), calendar); // the same one each time
    QCOMPARE(dialog.ShowDatePicker(), False16);
    // Filled before it is ever shown.
    calendar->AddFullDayAppointment(QStringLiteral("Before showing"), QString());
    // Must exist before ShowDialog, which would otherwise wait for someone to close the dialog.
    ModalCloser closer;
    dialog.ShowDialog(QString(), QString(), QStringLiteral("&Close"));
    QCOMPARE(dialog.Calendar(), calendar);
    QCOMPARE(calendar->appointmentCount(), 1);
    QVERIFY(!dialog.isVisible()); // returns only once closed
}

void tst_CalendarDialog::showDialogTexts_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("closeText");
    QTest::addColumn<QString>("expectedTitle");
    QTest::newRow("start-up") << QString() << QString() << QStringLiteral("&Close")
                              << QStringLiteral("Calendar Dialog Test");
    QTest::newRow("show dialog") << QStringLiteral("Schedule for Quendrik")
                                 << QStringLiteral("Calendar") << QStringLiteral("&Done")
                                 << QStringLiteral("Schedule for Quendrik");
}

void tst_CalendarDialog::showDialogTexts()
{
    QFETCH(QString, title);
    QFETCH(QString, caption);
    QFETCH(QString, closeText);
    QFETCH(QString, expectedTitle);
    CalendarDialog dialog;
    bool seen = false;
    // A failed QCOMPARE in here leaves only the lambda, not the test. If the modal widget is not
    // this dialog, seen stays false and the check after ShowDialog fails too.
    ModalCloser closer([&](QWidget *modal) {
        QCOMPARE(modal, &dialog);
        seen = true;
        QCOMPARE(dialog.windowTitle(), expectedTitle);
        // Visibility is checked while the dialog is open, since a child of a hidden window is
        // never visible. The lookups depend on the object names "caption" and "closeButton".
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("caption"))->isVisible(),
                 !caption.isEmpty());
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("caption"))->text(), caption);
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("closeButton"))->text(), closeText);
        QVERIFY(dialog.Calendar()->isVisible());
        // The button closes the dialog, by click or by its mnemonic.
        dialog.findChild<QPushButton *>(QStringLiteral("closeButton"))->click();
    });
    dialog.ShowDialog(title, caption, closeText);
    QVERIFY(seen);
    // The click had already ended the dialog, leaving the closer nothing to close.
    QCOMPARE(closer.closed(), 0);
}

void tst_CalendarDialog::datePickerFollowsTheSetting_data()
{
    QTest::addColumn<qint16>("setting");
    QTest::addColumn<bool>("pickerShown");
    QTest::newRow("true") << qint16(-1) << true;
    QTest::newRow("false") << qint16(0) << false;
    // 1 is nonzero, yet must not show the picker: only -1 counts as true.
    QTest::newRow("any other value is false") << qint16(1) << false;
}

void tst_CalendarDialog::datePickerFollowsTheSetting()
{
    QFETCH(qint16, setting);
    QFETCH(bool, pickerShown);
    CalendarDialog dialog;
    dialog.setShowDatePicker(Bool16(setting));
    // Starts as the opposite of the expected value, so the comparison fails if the callback never
    // runs.
    bool shown = !pickerShown;
    ModalCloser closer([&](QWidget *) { shown = dialog.datePicker()->isVisible(); });
    dialog.ShowDialog(QString(), QString(), QStringLiteral("&Close"));
    QCOMPARE(shown, pickerShown);
}

void tst_CalendarDialog::pickingADateShowsItAndRaisesOnDateChanged()
{
    CalendarDialog dialog;
    dialog.setShowDatePicker(True16);
    const QDate opening = dialog.Calendar()->date();
    // Attached before the dialog opens, so that a signal raised by opening it would be counted.
    QSignalSpy changes(&dialog, &CalendarDialog::OnDateChanged);
    // Has to differ from the opening date, as selecting the date already selected changes nothing.
    const QDate picked = opening.addDays(3);
    ModalCloser closer([&](QWidget *) {
        QCOMPARE(changes.count(), 0); // opening raises nothing
        QCOMPARE(dialog.datePicker()->selectedDate(), opening);
        dialog.datePicker()->setSelectedDate(picked);
    });
    dialog.ShowDialog(QString(), QString(), QStringLiteral("&Close"));
    // Exactly one: moving the calendar to the picked date must not raise the signal again.
    QCOMPARE(changes.count(), 1);
    const DateTime newDate = changes.at(0).at(0).value<DateTime>();
    QCOMPARE(newDate.date(), picked);
    QCOMPARE(changes.at(0).at(1).value<Calendar *>(), dialog.Calendar());
    QCOMPARE(dialog.Calendar()->date(), picked);
    // The picker offers only the days that a calendar can hold.
    QCOMPARE(dialog.datePicker()->minimumDate(), QDate(1601, 1, 1));
    QCOMPARE(dialog.datePicker()->maximumDate(), QDate(9999, 12, 31));
}

void tst_CalendarDialog::smallestDialogKeepsThreeColumns_data()
{
    QTest::addColumn<int>("openings");
    QTest::addColumn<int>("fontPixels"); // 0: the default font
    QTest::newRow("the first opening") << 1 << 0;
    QTest::newRow("opened again after shrinking") << 2 << 0;
    QTest::newRow("a large font") << 2 << 30;
}

// Shrunk as far as it goes with the picker shown, the dialog's calendar still has room for three
// columns of readable blocks beside the picker, each opening again.
void tst_CalendarDialog::smallestDialogKeepsThreeColumns()
{
    QFETCH(int, openings);
    QFETCH(int, fontPixels);
    CalendarDialog dialog;
    if (fontPixels > 0) {
        QFont font = dialog.font();
        font.setPixelSize(fontPixels);
        // Child widgets inherit the dialog's font, so this reaches the calendar too.
        dialog.setFont(font);
    }
    dialog.setShowDatePicker(True16);
    const CalendarPrivate *d = CalendarPrivate::get(dialog.Calendar());
    QList<int> columns;
    ModalCloser closer([&](QWidget *modal) {
        // Qt holds the size at the dialog's minimum, so asking for 1 by 1 gives the smallest
        // dialog allowed.
        modal->resize(1, 1);
        // Applies the new size to the children at once; the column count read next would otherwise
        // rest on the old geometry.
        modal->layout()->activate();
        columns.append(d->dayGeometry().fittingColumns());
    });
    for (int i = 0; i < openings; ++i)
        dialog.ShowDialog(QString(), QString(), QStringLiteral("&Done"));
    // Without this, a callback that never ran would leave the list empty and the loop below would
    // pass.
    QCOMPARE(columns.size(), openings);
    for (int fitting : std::as_const(columns))
        QVERIFY2(fitting >= 3, qPrintable(QString::number(fitting)));
    QVERIFY(d->minimumBlockWidth > (fontPixels > 0 ? 40 : 0));
}

QTEST_MAIN(tst_CalendarDialog)
#include "tst_calendardialog.moc"
