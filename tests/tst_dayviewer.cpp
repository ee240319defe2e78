// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// The day viewer of examples/dayviewer, started offscreen on the test files: what it shows is
// read as a screen reader reads it, from the calendar's accessible children.
#include "support/modalcloser.h"
#include "support/pdfpages.h"
#include "support/wholefile.h"
#include "viewerwindow.h"

#include <Zentrav/calendar.h>
#include <Zentrav/calendardialog.h>
#include <Zentrav/calendarprinter.h>
#include <Zentrav/icalendarmodel.h>

#include <QAccessible>
#include <QAction>
#include <QCalendarWidget>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include <unistd.h>

using TestSupport::contents;
using TestSupport::save;

namespace {

// The path it returns is also the key the viewer files a source under: tests pass the same string
// to sourceColor() and compare it with sources(), so it has to stay spelled the same way in both
// places.
QString dataFile(const char *name)
{
    // The macro has to expand to a string literal, because it is joined with "/" by literal
    // concatenation at compile time.
    return QStringLiteral(ZENTRAV_ICAL_DATA "/") + QLatin1String(name);
}

// Takes the accessible name of each child, cuts the slots off the end and sorts the rest.
// Duplicates stay in the list, which the paste check relies on: two events of one subject give two
// entries. Without an accessible interface the list is empty, which a caller cannot tell from a
// day with no events.
QStringList shownSubjects(Zentrav::Calendar *calendar)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(calendar);
    QStringList names;
    if (!iface)
        return names;
    for (int i = 0; i < iface->childCount(); ++i)
        names.append(iface->child(i)->text(QAccessible::Name));
    // The appointments come first; after them the day's slots of the keyboard's cursor, each
    // named by its time on the clock.
    auto isTime = [](const QString &name) {
        // Slots may be named by a 24-hour or a 12-hour clock, so "09:00" and "9:00 AM" both count.
        // The second is parsed in the C locale, which knows AM and PM whatever the machine's
        // language.
        return QTime::fromString(name, QStringLiteral("HH:mm")).isValid()
                || QLocale::c().toTime(name, QStringLiteral("h:mm AP")).isValid();
    };
    // Cuts from the end and stops at the first name that is no time. A subject that itself reads
    // as a time, say "10:00", would go too if it were the last appointment, so test events should
    // not be named like that.
    while (!names.isEmpty() && isTime(names.last()))
        names.removeLast();
    // The order of the children is not what is tested. Sorting here and in strings() makes the two
    // lists comparable.
    names.sort();
    return names;
}

// Sorted the same way as shownSubjects(), so an expectation can list its subjects in any order.
QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    list.sort();
    return list;
}

// One event from 10:00 to 11:00 on 29 March 2026. The times have neither a Z nor a TZID, so
// iCalendar reads them as local time and the event starts at 10:00 in whatever zone the test runs.
// The subject goes in as it is, so it must not hold characters iCalendar escapes, such as commas
// or semicolons.
QByteArray oneEvent(const char *subject)
{
    return QByteArray("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:one\n"
                      "DTSTART:20260329T100000\nDTEND:20260329T110000\nSUMMARY:")
            + subject + "\nEND:VEVENT\nEND:VCALENDAR\n";
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and calls a slot with the suffix
// _data first to fill the rows of the test it is named after. The class has no fields: each test
// builds its own window, and those that write files do so in a temporary folder of their own, so
// one test leaves nothing behind for the next.
class tst_DayViewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheDaysSubjects_data();
    void showsTheDaysSubjects();
    void navigates();
    void picksADateInTheDialog();
    void unreadableFileKeepsTheOthers();
    void oddEventsAreSaid();
    void marksCancelledEvents();
    void opensDroppedFiles();
    void keepsEachChangeInItsFile();
    void readOnlyFileCannotBeChanged();
    void reloadsAChangedFile();
    void marksAFileGoneFromDisk();
    void showsAWeekWhereTheReaderPutsIt_data();
    void showsAWeekWhereTheReaderPutsIt();
    void printsTheWorkingDayAndItsEvents();
    void exportsAPdf();
    void exportFailureIsSaidInFull();
    void printDialogCancelledPrintsNothing();
    void printsOnAPrinter();
};

void tst_DayViewer::showsTheDaysSubjects_data()
{
    // The names and types of the columns have to match the QFETCH lines of the test, which looks
    // them up at run time.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("subjects");

    QTest::newRow("one file") << QStringList { dataFile("recurrence.ics") } << QDate(2026, 3, 10)
                              << strings({ "Daily forever", "Weekly review (moved)" });
    // Clocks in Berlin jump from 2:00 to 3:00 on this date. The row also shows that the events of
    // two files are merged into one day.
    QTest::newRow("two files on Berlin's 23-hour day")
            << QStringList { dataFile("berlin.ics"), dataFile("newyork.ics") } << QDate(2026, 3, 29)
            << strings({ "Relay", "Night batch", "Berlin stand-up", "New York call" });
    // Full-day events are among the accessible children as well, so they are compared just like
    // timed ones.
    QTest::newRow("full-day spans") << QStringList { dataFile("allday.ics") } << QDate(2026, 3, 12)
                                    << strings({ "Conference", "Birthday" });
}

void tst_DayViewer::showsTheDaysSubjects()
{
    QFETCH(QStringList, files);
    QFETCH(QDate, date);
    QFETCH(QStringList, subjects);

    ViewerWindow window;
    // The day is chosen before the files are opened, so opening a file has to bring in its events
    // for a day already shown.
    window.showDate(date);
    for (const QString &file : files)
        QVERIFY2(window.openFile(file), qPrintable(window.lastError()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.calendar()->date(), date);
    QCOMPARE(shownSubjects(window.calendar()), subjects);
    QVERIFY(window.windowTitle().contains(QString::number(date.year())));
    // Each file named in the legend, in its colour.
    const QString legend = window.findChild<QLabel *>(QStringLiteral("legend"))->text();
    // The legend names a file without its folder, while the model knows it by its full path. The
    // colour is looked for as QColor::name() writes it, "#rrggbb", within the label's text.
    for (const QString &file : files) {
        QVERIFY(legend.contains(QFileInfo(file).fileName()));
        QVERIFY(legend.contains(window.model()->sourceColor(file).name()));
    }
}

// Starts on the 9th: one step forward gives the 10th, two steps back give the 8th. The subjects
// are compared as well as the date, since the events have to be expanded anew for each day.
void tst_DayViewer::navigates()
{
    ViewerWindow window;
    window.showDate(QDate(2026, 3, 9));
    QVERIFY(window.openFile(dataFile("recurrence.ics")));
    window.show();
    // Actions are found by their object names, so renaming one in the window still compiles and
    // only shows up when the test runs.
    auto trigger = [&window](const char *name) {
        window.findChild<QAction *>(QLatin1String(name))->trigger();
    };
    trigger("next");
    QCOMPARE(window.date(), QDate(2026, 3, 10));
    QCOMPARE(shownSubjects(window.calendar()),
             strings({ "Daily forever", "Weekly review (moved)" }));
    trigger("previous");
    trigger("previous");
    QCOMPARE(window.date(), QDate(2026, 3, 8));
    QCOMPARE(shownSubjects(window.calendar()), strings({ "Daily forever" }));
    trigger("today");
    QCOMPARE(window.date(), QDate::currentDate());
    // The model's range of dates has to follow the window, or the new day would be shown without
    // its events.
    QCOMPARE(window.model()->firstDate(), QDate::currentDate());
}

void tst_DayViewer::picksADateInTheDialog()
{
    ViewerWindow window;
    window.showDate(QDate(2026, 3, 1));
    QVERIFY(window.openFile(dataFile("newyork.ics")));
    window.show();
    QStringList shownInDialog;
    // Set up before the action is triggered, because the count is checked right after trigger()
    // returns: the dialog has to open, be handled and be closed within that call.
    ModalCloser closer([&shownInDialog](QWidget *modal) {
        auto *dialog = qobject_cast<Zentrav::CalendarDialog *>(modal);
        // With any other modal widget the list stays empty, and the comparison below fails.
        if (!dialog)
            return;
        // The picker starts on the viewer's day; a person picks another.
        if (dialog->datePicker()->selectedDate() == QDate(2026, 3, 1))
            dialog->datePicker()->setSelectedDate(QDate(2026, 3, 8));
        // Read while the dialog is still open, from the dialog's own calendar: it has to show the
        // events of the picked day before the choice reaches the window.
        shownInDialog = shownSubjects(dialog->Calendar());
    });
    window.findChild<QAction *>(QStringLiteral("pickDate"))->trigger();
    QCOMPARE(closer.closed(), 1);
    QCOMPARE(window.date(), QDate(2026, 3, 8));
    const QStringList expected = strings({ "New York call", "Lunch in Manhattan" });
    QCOMPARE(shownInDialog, expected);
    QCOMPARE(shownSubjects(window.calendar()), expected);
}

void tst_DayViewer::unreadableFileKeepsTheOthers()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString broken = dir.filePath(QStringLiteral("broken.ics"));
    QVERIFY(save(broken,
                 "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:20260305T080000\n"
                 "END:VCALENDAR\n"));
    ViewerWindow window;
    window.showDate(QDate(2026, 3, 5));
    QVERIFY(window.openFile(dataFile("recurrence.ics")));
    // A file that cannot be read as a whole makes openFile() fail and sets lastError(). Single
    // unreadable events do neither, as oddEventsAreSaid() checks.
    QVERIFY(!window.openFile(broken));
    // Said whole, the file named by its name, not its path.
    const QString expected = QStringLiteral("broken.ics:2: BEGIN:VEVENT is never ended");
    QCOMPARE(window.lastError(), expected);
    QCOMPARE(window.problemSummary(), expected);
    auto *label = window.findChild<QLabel *>(QStringLiteral("problems"));
    QVERIFY(label->wordWrap());
    QCOMPARE(label->text(), expected);
    QCOMPARE(shownSubjects(window.calendar()), strings({ "Daily forever", "Night shift" }));
}

// A file with events that cannot be read shows the others and says how many were left out,
// with each one's line and reason behind the details button.
void tst_DayViewer::oddEventsAreSaid()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString work = dir.filePath(QStringLiteral("work.ics"));
    // Copied under another name, so that the messages can be checked for "work.ics", the name of
    // the file that was opened.
    QFile source(dataFile("odd-events.ics"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QVERIFY(save(work, source.readAll()));
    ViewerWindow window;
    window.showDate(QDate(2026, 3, 5));
    window.show();
    QVERIFY(window.openFile(work));
    QVERIFY(window.lastError().isEmpty());
    QCOMPARE(shownSubjects(window.calendar()), strings({ "Readable before", "Readable after" }));
    QCOMPARE(window.problemSummary(), QStringLiteral("3 events of work.ics could not be read"));
    const QStringList details = window.problemDetails();
    QCOMPARE(details.size(), 3);
    QCOMPARE(details.first(), QStringLiteral("work.ics:11: the event \"No start\" has no DTSTART"));
    auto *button = window.findChild<QToolButton *>(QStringLiteral("problemDetails"));
    // isVisible() is true only if the window is shown too, which is why show() is called above.
    QVERIFY(button->isVisible());
    QString shownDetails;
    ModalCloser closer([&shownDetails](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            shownDetails = box->detailedText();
    });
    button->click();
    QCOMPARE(closer.closed(), 1);
    // The box has to list the same lines as problemDetails(), one to a line and in the same order.
    QCOMPARE(shownDetails, details.join(QLatin1Char('\n')));
}

// The mark is part of the accessible name, so a screen reader hears it. The 9th and the 16th are a
// week apart: cancelling one occurrence of "Weekly" must leave the other unmarked.
void tst_DayViewer::marksCancelledEvents()
{
    ViewerWindow window;
    window.showDate(QDate(2026, 3, 5));
    QVERIFY(window.openFile(dataFile("cancelled.ics")));
    QCOMPARE(shownSubjects(window.calendar()), strings({ "Cancelled: Called off" }));
    window.showDate(QDate(2026, 3, 9));
    QCOMPARE(shownSubjects(window.calendar()), strings({ "Cancelled: Weekly" }));
    window.showDate(QDate(2026, 3, 16));
    QCOMPARE(shownSubjects(window.calendar()), strings({ "Weekly" }));
}

void tst_DayViewer::opensDroppedFiles()
{
    ViewerWindow window;
    window.showDate(QDate(2026, 3, 8));
    window.show();
    QMimeData mime;
    mime.setUrls({ QUrl::fromLocalFile(dataFile("newyork.ics")),
                   QUrl::fromLocalFile(dataFile("berlin.ics")) });
    // sendEvent() returns after the window has handled the event, so the accepted flag is its
    // answer. The enter event has to come before the drop: QApplication passes a drop on to the
    // widget that accepted the enter.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    // Compared unsorted: the sources keep the order in which they were dropped, New York before
    // Berlin.
    QCOMPARE(window.model()->sources(),
             QStringList({ dataFile("newyork.ics"), dataFile("berlin.ics") }));
    QCOMPARE(shownSubjects(window.calendar()),
             strings({ "New York call", "Lunch in Manhattan", "Berlin stand-up" }));
    // Two files, two colours.
    QVERIFY(window.model()->sourceColor(dataFile("newyork.ics"))
            != window.model()->sourceColor(dataFile("berlin.ics")));

    // Text that is no file is not taken.
    QMimeData text;
    // The text looks like the start of a calendar, but it carries no URL, and the window takes
    // files only.
    text.setText(QStringLiteral("BEGIN:VCALENDAR"));
    QDragEnterEvent other(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &other);
    QVERIFY(!other.isAccepted());
}

// Runs one file through a chain of edits and reads it back from disk after each. The steps build
// on each other: the undo stack and the selection left by one part are what the next part starts
// from.
void tst_DayViewer::keepsEachChangeInItsFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("work.ics"));
    QVERIFY(save(path, oneEvent("Review")));
    // Opens the file anew on each call, so it sees what is on disk at that moment and not what the
    // window holds.
    auto read = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Kept so that the undos can be checked byte for byte: undoing everything has to restore the
    // file exactly, not just an equal event.
    const QByteArray original = read();
    ViewerWindow window;
    window.show();
    window.showDate(QDate(2026, 3, 29));
    QVERIFY(window.openFile(path));
    Zentrav::Calendar *calendar = window.calendar();
    auto action = [&window](const char *name) {
        return window.findChild<QAction *>(QLatin1String(name));
    };
    // Checked once here, since the steps below use the pointers without looking.
    for (const char *name : { "undo", "redo", "cut", "copy", "paste", "delete" })
        QVERIFY2(action(name), name);
    QVERIFY(!action("undo")->isEnabled());

    // Moved a step later by the keys: written at once, and said so.
    calendar->setFocus();
    // value(0) gives 0 for a day without appointments, and 0 stands for no appointment, so an
    // empty day would select nothing and the move below would fail its check.
    calendar->setSelectedAppointment(calendar->dayAppointments().value(0));
    // A step is a quarter of an hour here: 10:00 becomes 10:15, and the second key press below
    // makes it 10:30.
    QTest::keyClick(calendar, Qt::Key_Down, Qt::ControlModifier);
    const QByteArray moved = read();
    QVERIFY(moved.contains("DTSTART:20260329T101500"));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Saved work.ics"));
    QVERIFY(action("undo")->isEnabled());
    QVERIFY(action("undo")->text().contains(QLatin1String("Review")));

    // It stays selected across the model's reset: the keys go on moving it.
    QTest::keyClick(calendar, Qt::Key_Down, Qt::ControlModifier);
    QVERIFY(read().contains("DTSTART:20260329T103000"));

    // Undo and redo are the file's too, and keep it selected.
    action("undo")->trigger();
    // One undo goes from 10:30 back to 10:15, not to 10:00: each key press is an undo step of its
    // own, even when the same event is moved twice in a row.
    QCOMPARE(read(), moved);
    QVERIFY(calendar->selectedAppointment() != 0);
    action("undo")->trigger();
    QCOMPARE(read(), original);
    QCOMPARE(calendar->appointment(calendar->selectedAppointment()).startDateTime().time(),
             QTime(10, 0));
    action("redo")->trigger();
    QCOMPARE(read(), moved);

    // Deleted, and brought back.
    calendar->setSelectedAppointment(calendar->dayAppointments().value(0));
    action("delete")->trigger();
    // Only the event leaves the file. The file stays open, so the undo can write the event back.
    QVERIFY(!read().contains("VEVENT"));
    QVERIFY(shownSubjects(calendar).isEmpty());
    // The delete has taken the place of the second move, which was undone and not redone. Two
    // undos therefore lead back to the start: the first returns the event at 10:15, the second
    // puts it at 10:00.
    action("undo")->trigger();
    QCOMPARE(read(), moved);
    QCOMPARE(shownSubjects(calendar), strings({ "Review" }));
    action("undo")->trigger();
    QCOMPARE(read(), original);

    // Copied and pasted at the slot cursor's time: a new event of the file, and back again.
    calendar->setSelectedAppointment(calendar->dayAppointments().value(0));
    action("copy")->trigger();
    // With nothing selected, the Down key moves the slot cursor, and the paste goes to its time.
    calendar->setSelectedAppointment(0);
    QTest::keyClick(calendar, Qt::Key_Down); // the slot cursor, shown
    action("paste")->trigger();
    QCOMPARE(shownSubjects(calendar), strings({ "Review", "Review" }));
    // The pasted copy is written as a second VEVENT, and the original stays.
    QCOMPARE(read().count("BEGIN:VEVENT"), 2);
    action("undo")->trigger();
    QCOMPARE(read(), original);
}

void tst_DayViewer::readOnlyFileCannotBeChanged()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A file this user cannot write: read-only for others, on a read-only file system for root,
    // who may write any file.
    const QString folder = dir.filePath(QStringLiteral("kept"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/kept.ics");
    // execute() waits for the command and returns its exit code, or a negative number if it could
    // not start or crashed, so only a real success gives true.
    auto run = [](const QStringList &arguments) {
        return QProcess::execute(arguments.first(), arguments.mid(1)) == 0;
    };
    bool mounted = false;
    // A failed QVERIFY and QSKIP both return early, so the unmount is left to a guard. It is
    // declared after the temporary folder and so runs before that folder is removed, which could
    // not succeed with a file system still mounted inside.
    auto unmount = qScopeGuard([&] {
        if (mounted)
            run({ QStringLiteral("umount"), folder });
    });
    if (::geteuid() == 0) {
        if (!run({ QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"),
                   QStringLiteral("-o"), QStringLiteral("size=64k"), QStringLiteral("tmpfs"),
                   folder }))
            QSKIP("running as root, but mount -t tmpfs is not allowed here");
        // Set only after the mount has succeeded, so the guard leaves the folder alone when the
        // test is skipped.
        mounted = true;
        // The file has to be written before the remount, after which root cannot write there
        // either.
        QVERIFY(save(path, oneEvent("Review")));
        QVERIFY(run({ QStringLiteral("mount"), QStringLiteral("-o"), QStringLiteral("remount,ro"),
                      folder }));
    } else {
        QVERIFY(save(path, oneEvent("Review")));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    }
    ViewerWindow window;
    window.show();
    window.showDate(QDate(2026, 3, 29));
    // Opening must still succeed, since the file can be read; only changes are refused.
    QVERIFY(window.openFile(path));
    Zentrav::Calendar *calendar = window.calendar();
    const Zentrav::AppointmentId id = calendar->dayAppointments().value(0);
    QVERIFY(id != 0);
    // No promise of a move under the pointer, and the keys change nothing.
    const QPoint middle = calendar->appointmentRect(id).center() - calendar->viewport()->pos();
    QTest::mouseMove(calendar->viewport(), middle);
    QCOMPARE(calendar->viewport()->cursor().shape(), Qt::ArrowCursor);
    calendar->setFocus();
    calendar->setSelectedAppointment(id);
    QTest::keyClick(calendar, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(calendar, Qt::Key_Delete);
    QCOMPARE(shownSubjects(calendar), strings({ "Review" }));
    QCOMPARE(calendar->appointment(id).startDateTime().time(), QTime(10, 0));
    // A refused change must not leave an undo step behind either.
    QCOMPARE(calendar->undoStack()->count(), 0);
}

void tst_DayViewer::reloadsAChangedFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("live.ics"));
    QVERIFY(save(path, oneEvent("First version")));
    ViewerWindow window;
    window.showDate(QDate(2026, 3, 29));
    QVERIFY(window.openFile(path));
    QCOMPARE(shownSubjects(window.calendar()), strings({ "First version" }));

    // Written in place.
    QVERIFY(save(path, oneEvent("Second version")));
    // The change on disk is noticed through the event loop, some time after save() returns, so the
    // check is repeated until it holds or times out.
    QTRY_COMPARE(shownSubjects(window.calendar()), strings({ "Second version" }));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Reloaded live.ics"));

    // Saved as editors do: a new file renamed over the old one.
    const QString saved = dir.filePath(QStringLiteral("live.ics.new"));
    QVERIFY(save(saved, oneEvent("Third version")));
    // QFile::rename() does not replace an existing file, so the old one is removed first. For a
    // moment there is no file at the path, and the viewer has to get over that gap.
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(saved, path));
    QTRY_COMPARE(shownSubjects(window.calendar()), strings({ "Third version" }));

    // And it is still watched after that.
    QVERIFY(save(path, oneEvent("Fourth version")));
    QTRY_COMPARE(shownSubjects(window.calendar()), strings({ "Fourth version" }));
}

// A file deleted while shown: its events stay, greyed and saying so, and the status bar says
// what happened in full until the file is back.
void tst_DayViewer::marksAFileGoneFromDisk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("work.ics"));
    QVERIFY(save(path, oneEvent("Review")));
    ViewerWindow window;
    window.showDate(QDate(2026, 3, 29));
    QVERIFY(window.openFile(path));
    // Noted while the file is still there, to be compared with the greyed colour and with the
    // colour after the file's return.
    const QColor color = window.model()->sourceColor(path);
    const QModelIndex shown = window.shownModel()->index(0, 0);
    QCOMPARE(shown.data(Zentrav::ColorRole).value<QColor>(), color);

    QVERIFY(QFile::remove(path));
    QTRY_COMPARE(shownSubjects(window.calendar()), strings({ "Not on disk: Review" }));
    // Only the beginning is compared, so the summary may go on after this sentence.
    QVERIFY2(window.problemSummary().startsWith(
                     QStringLiteral("work.ics was deleted from disk (or moved out of its folder); "
                                    "its events stay shown as last read, read-only")),
             qPrintable(window.problemSummary()));
    const QColor greyed = shown.data(Zentrav::ColorRole).value<QColor>();
    QVERIFY(greyed != color);
    // Greying keeps the hue and lowers the saturation, so the events can still be matched to their
    // file.
    QCOMPARE(greyed.hsvHue(), color.hsvHue());
    QVERIFY(greyed.hsvSaturation() < color.hsvSaturation());

    QVERIFY(save(path, oneEvent("Review again")));
    QTRY_COMPARE(shownSubjects(window.calendar()), strings({ "Review again" }));
    QVERIFY(!window.problemSummary().contains(QLatin1String("work.ics")));
    // The file gets back the colour it had, not a new one as a file opened for the first time
    // might.
    QCOMPARE(window.shownModel()->index(0, 0).data(Zentrav::ColorRole).value<QColor>(), color);
}

void tst_DayViewer::showsAWeekWhereTheReaderPutsIt_data()
{
    QTest::addColumn<bool>("byFile");
    QTest::newRow("a column a day") << false;
    QTest::newRow("each file in columns of its own") << true;
}

// Compares two independent answers for each timed event: the date and file the model gives, and
// the column found at the place where its block is drawn.
void tst_DayViewer::showsAWeekWhereTheReaderPutsIt()
{
    QFETCH(bool, byFile);
    ViewerWindow window;
    window.resize(1600, 900);
    // A Wednesday, so the window has to go back to the first day of the week. That day depends on
    // the locale: the 23rd where weeks start on Monday, the 22nd where they start on Sunday.
    window.showDate(QDate(2026, 3, 25));
    for (const char *name : { "recurrence.ics", "berlin.ics", "newyork.ics" })
        QVERIFY2(window.openFile(dataFile(name)), qPrintable(window.lastError()));
    window.showWeek(false);
    window.setColumnsByFile(byFile);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Zentrav::Calendar *calendar = window.calendar();
    // The whole day in view, so that every block is drawn somewhere.
    calendar->setHourHeight(Zentrav::Calendar::MinimumHourHeight);
    const QDate first = calendar->date();
    QCOMPARE(first.dayOfWeek(), QLocale().firstDayOfWeek());
    // Three files times seven days make 21 columns; without the split, a day is one column.
    QCOMPARE(calendar->columnCount(), byFile ? 21 : 7);
    QCOMPARE(window.model()->firstDate(), first);
    QCOMPARE(window.model()->lastDate(), first.addDays(6));
    // Every timed occurrence the reader expands into the week is drawn in the column of its
    // start's day (and of its file).
    int checked = 0;
    for (int row = 0; row < window.model()->rowCount(); ++row) {
        const QModelIndex index = window.model()->index(row);
        if (index.data(Zentrav::FullDayRole).toBool())
            continue;
        // Columns follow local dates, but an event may be given in another zone. On a machine set
        // to Berlin time, 20:00 in New York on 25 March is 1:00 on the 26th and belongs in the
        // next column.
        const QDateTime start = index.data(Zentrav::StartRole).toDateTime().toLocalTime();
        if (start.date() < first)
            continue; // one from the day before reaching into the week
        // The dates are read from one model and the id is looked up through the other, which works
        // because both have the same rows in the same order.
        const Zentrav::AppointmentId id
                = calendar->appointmentId(window.shownModel()->index(row, 0));
        QVERIFY(id != 0);
        // Three files' columns are wider than the window: it scrolls sideways to show it.
        calendar->ensureVisible(id);
        const QRect block = calendar->appointmentRect(id);
        QVERIFY2(!block.isEmpty(), qPrintable(index.data(Zentrav::SubjectRole).toString()));
        // Looked up from the middle of the drawn block, so a block painted in the wrong column is
        // found out.
        const int column = calendar->columnAt(block.center());
        QCOMPARE(calendar->columnDate(column), start.date());
        if (byFile)
            QCOMPARE(calendar->columnResource(column),
                     index.data(Zentrav::ResourceRole).toString());
        ++checked;
    }
    // The loop would also pass with nothing to check. More than seven means more than one event a
    // day on average.
    QVERIFY(checked > 7);
    // Next and Previous step by the week.
    window.findChild<QAction *>(QStringLiteral("next"))->trigger();
    QCOMPARE(window.date(), first.addDays(7));
    window.findChild<QAction *>(QStringLiteral("previous"))->trigger();
    QCOMPARE(window.date(), first);
    // A date in the header opens that day alone.
    Q_EMIT calendar->dateActivated(first.addDays(2));
    QCOMPARE(calendar->columnCount(), byFile ? 3 : 1);
    QCOMPARE(window.date(), first.addDays(2));
}

// By default a print holds the working day and whatever of the day's events lies outside it.
void tst_DayViewer::printsTheWorkingDayAndItsEvents()
{
    ViewerWindow window;
    window.showDate(QDate(2026, 3, 29));
    QVERIFY(window.openFile(dataFile("berlin.ics")));
    QVERIFY(window.openFile(dataFile("newyork.ics")));
    window.calendar()->setWorkDayStart(QTime(9, 0));
    window.calendar()->setWorkDayEnd(QTime(17, 0));
    const Zentrav::CalendarPrintOptions options = window.printOptions();
    // Not compared for equality, because an event outside 9:00 to 17:00 widens the printed range.
    QVERIFY(options.fromHour() <= 9);
    QVERIFY(options.toHour() >= 17);
    int timed = 0;
    for (int row = 0; row < window.model()->rowCount(); ++row) {
        const QModelIndex index = window.model()->index(row);
        if (index.data(Zentrav::FullDayRole).toBool())
            continue;
        ++timed;
        const QDateTime start = index.data(Zentrav::StartRole).toDateTime();
        const QDateTime end = index.data(Zentrav::EndRole).toDateTime();
        const QDateTime dayStart(window.date(), QTime(0, 0));
        // Both ends are clipped to the day, as a print of one day cannot reach beyond it. An event
        // that began at 22:00 the evening before gives -7200 seconds, which becomes 0.
        const qint64 from = std::max<qint64>(0, dayStart.secsTo(start));
        const qint64 to = std::min<qint64>(24 * 3600, dayStart.secsTo(end));
        QVERIFY2(from >= options.fromHour() * 3600 && to <= options.toHour() * 3600,
                 qPrintable(index.data(Zentrav::SubjectRole).toString()));
    }
    // Makes sure the loop compared at least one event.
    QVERIFY(timed > 0);
}

void tst_DayViewer::exportsAPdf()
{
    ViewerWindow window;
    window.showDate(QDate(2026, 3, 10));
    QVERIFY(window.openFile(dataFile("recurrence.ics")));
    QVERIFY(window.findChild<QAction *>(QStringLiteral("exportPdf")));
    QVERIFY(window.findChild<QAction *>(QStringLiteral("print")));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("day.pdf"));
    // No box is expected. If one did open, the closer would count it, and the test would fail
    // instead of waiting for someone to close it.
    ModalCloser closer;
    // Called with a name, so no file dialog is needed. The action itself is only checked to exist.
    QVERIFY(window.exportPdf(name));
    QCOMPARE(closer.closed(), 0);
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    QVERIFY(window.statusBar()->currentMessage().contains(name));
}

// A folder that cannot be made (under a regular file: this holds for root too) stops the
// export, and the box says which file and why.
void tst_DayViewer::exportFailureIsSaidInFull()
{
    ViewerWindow window;
    window.showDate(QDate(2026, 3, 10));
    QVERIFY(window.openFile(dataFile("recurrence.ics")));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString plain = dir.filePath(QStringLiteral("plain"));
    // A regular file where the export needs a folder, so "plain/day.pdf" cannot be created.
    QVERIFY(save(plain, "not a folder"));
    const QString name = plain + QStringLiteral("/day.pdf");
    QString said;
    QString boxName;
    ModalCloser closer([&](QWidget *modal) {
        boxName = modal->objectName();
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            said = box->text();
    });
    QVERIFY(!window.exportPdf(name));
    QCOMPARE(closer.closed(), 1);
    QCOMPARE(boxName, QStringLiteral("exportFailed"));
    QVERIFY2(said.contains(name), qPrintable(said));
    // The text has to be more than five characters longer than the path, so a box that gives only
    // the file name fails.
    QVERIFY2(said.size() > name.size() + 5, qPrintable(said)); // the reason after the name
    QVERIFY(!window.statusBar()->currentMessage().contains(QStringLiteral("Exported")));
    QVERIFY(!QFile::exists(name));
}

void tst_DayViewer::printDialogCancelledPrintsNothing()
{
    ViewerWindow window;
    window.showDate(QDate(2026, 3, 10));
    QString dialogName;
    // The closer only notes the dialog's name and sets nothing in it, so its closing counts as a
    // cancel.
    ModalCloser closer([&](QWidget *modal) { dialogName = modal->objectName(); });
    window.findChild<QAction *>(QStringLiteral("print"))->trigger();
    QCOMPARE(closer.closed(), 1);
    QCOMPARE(dialogName, QStringLiteral("printDialog"));
    QVERIFY(window.statusBar()->currentMessage().isEmpty());
}

// What Print sends once its dialog is accepted, on a printer that writes a PDF file: every page
// the printer's paint area needs.
void tst_DayViewer::printsOnAPrinter()
{
    ViewerWindow window;
    window.showDate(QDate(2026, 3, 29));
    QVERIFY(window.openFile(dataFile("berlin.ics")));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QPrinter printer(QPrinter::HighResolution);
    // The PDF format writes to a file, so no printer has to be installed on the machine.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    Zentrav::CalendarPrintOptions options = window.printOptions();
    options.setHourHeight(144); // two inches an hour: several pages
    const Zentrav::CalendarPrinter day(*window.calendar(), options);
    // The number of pages depends on the area to paint, so it is worked out for the same printer
    // that prints below.
    const int pages = day.pageCount(printer, QRect(0, 0, printer.width(), printer.height()));
    // With a single page, the last comparison could not show whether the later pages are printed.
    QVERIFY(pages > 1);
    QVERIFY(day.print(&printer));
    QFile file(printer.outputFileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    QVERIFY(pdf.startsWith("%PDF-"));
    // Counted in the written file, so the number of pages announced and the number printed have to
    // agree.
    QCOMPARE(pdfPageCount(pdf), pages);
}

// The tests open windows, so they need the QApplication this macro sets up. The moc file is
// included after it because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(tst_DayViewer)
#include "tst_dayviewer.moc"
