// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include <Zentrav/appointmentroles.h>
#include <Zentrav/calendar.h>
#include <Zentrav/icalendarmodel.h>

#include "support/heldmouse.h"
#include "support/wholefile.h"

#include <QAction>
#include <QFile>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using namespace Zentrav;
using TestSupport::dragOn;

using TestSupport::contents;
using TestSupport::save;

namespace {

// Drives a calendar widget with real mouse and key input and checks that a change becomes one step
// on an undo stack, which can be taken back and made again. The same checks run over appointments
// the calendar holds itself, rows of an item model and events in an iCalendar file. Tests size the
// widget with setUp(), add appointments, edit through change() or direct input, then compare
// sorted text snapshots or file bytes with those taken earlier. setUp() has to come before input
// is sent, since the drag distances rely on its scale of one pixel a minute. Tests share this date
// and the helpers, but each builds its own calendar and stack.
const QDate shownDate(2026, 3, 10);

// A model of editable rows that can be told to refuse what it is given, and counts it.
class RowModel : public QStandardItemModel
{
public:
    // Read at each write, so a test can turn it on after a change has gone through and make just
    // the later undo fail.
    bool refuses = false;
    // Shows in flags() alone: setData() does not look at it, so a calendar that ignored the flag
    // would still get its write through and raise the count.
    bool readOnly = false;
    // Counts attempts, refused ones included, and just those on the start, end and resource roles.
    // Row removal is not counted, so tests check rowCount() for that.
    int writes = 0;

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        const Qt::ItemFlags flags = QStandardItemModel::flags(index);
        return readOnly ? flags & ~Qt::ItemIsEditable : flags;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // Other roles pass straight to the base class, uncounted, even while the model refuses.
        if (role == StartRole || role == EndRole || role == ResourceRole) {
            // Counted before the refusal is decided, so a test can tell a write that was turned
            // down from one that was never tried.
            ++writes;
            if (refuses)
                return false;
        }
        return QStandardItemModel::setData(index, value, role);
    }
    void addRow(QTime start, QTime end, const QString &subject, QDate date = shownDate)
    {
        // The roles are set on the item before it joins the model, which does not go through
        // setData() above. A row can therefore be added while the model refuses, and adding it
        // leaves the write count at 0.
        auto *item = new QStandardItem(subject);
        item->setData(QDateTime(date, start), StartRole);
        item->setData(QDateTime(date, end), EndRole);
        item->setData(subject, SubjectRole);
        appendRow(item);
    }
};

// Every appointment held, in an order of its own: "yyyy-MM-dd HH:mm-HH:mm subject".
QStringList shown(const Calendar &calendar)
{
    QStringList lines;
    for (const Appointment &a : calendar.appointments()) {
        // The date comes first, so sorting the text puts appointments in order of start. The end
        // is given as a time without its date.
        lines << a.startDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm-"))
                        + a.endDateTime().toString(QStringLiteral("HH:mm ")) + a.Subject();
    }
    // Sorted so that a comparison does not hang on the order in which the calendar lists its
    // appointments, which an undone removal might change.
    lines.sort();
    return lines;
}

// The same format as shown(), but read from the model without asking the calendar. Comparing both
// with one expected list proves that a change reached the source and not just the display.
QStringList rows(const QAbstractItemModel &model)
{
    QStringList lines;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        lines << index.data(StartRole).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm-"))
                        + index.data(EndRole).toDateTime().toString(QStringLiteral("HH:mm "))
                        + index.data(SubjectRole).toString();
    }
    lines.sort();
    return lines;
}

// "Review", 09:00 to 10:00 on the day shown: of the calendar's own, or a row of the model.
AppointmentId addReview(Calendar &calendar)
{
    return calendar.addAppointment(QDateTime(shownDate, QTime(9, 0)),
                                   QDateTime(shownDate, QTime(10, 0)), QStringLiteral("Review"));
}

AppointmentId showReviewRow(Calendar &calendar, RowModel &model)
{
    // The row is there before the model is set, so the calendar can give an id for it at once. The
    // id returned is that of the last row, the one just appended.
    model.addRow(QTime(9, 0), QTime(10, 0), QStringLiteral("Review"));
    calendar.setModel(&model);
    return calendar.appointmentId(model.index(model.rowCount() - 1, 0));
}

// A calendar a pixel a minute, the whole day in view, over `days` days.
void setUp(Calendar &calendar, int days = 1)
{
    calendar.setDate(shownDate);
    calendar.setDayCount(days);
    // Sixty pixels an hour makes a pixel a minute: a drag of 60 pixels down is one hour.
    calendar.setHourHeight(60);
    // For one day this is 500 wide, for two 800. The height is the 1440 minutes of a day, the
    // frame at top and bottom, and 60 pixels more, so that no block lies out of reach of the
    // mouse.
    calendar.resize(200 + 300 * days, 24 * 60 + 2 * calendar.frameWidth() + 60);
    calendar.show();
    // A failure here returns from this helper alone. The test is marked as failed but its body
    // runs on.
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    calendar.ScrollToTime(DateTime::fromMSecsOfDay(0));
}

QPoint blockPoint(const Calendar &calendar, AppointmentId id, const QByteArray &where)
{
    // Mouse events go to the viewport, so the rectangle is moved from the calendar's coordinates
    // into the viewport's.
    const QRect block = calendar.appointmentRect(id).translated(-calendar.viewport()->pos());
    // One pixel inside the lower edge, where a drag resizes instead of moving. Any other value of
    // where gives the centre.
    return where == "bottom" ? QPoint(block.center().x(), block.bottom() - 1) : block.center();
}

// Makes a change by hand, as the user would.
void change(Calendar &calendar, AppointmentId id, const QByteArray &how)
{
    QWidget *viewport = calendar.viewport();
    calendar.setFocus();
    if (how == "move" || how == "resize") {
        // A move and a resize differ just in where the block is taken hold of. The same 60 pixels
        // turn 09:00-10:00 into 10:00-11:00 from the middle, and into 09:00-11:00 from the bottom.
        const QPoint from = blockPoint(calendar, id, how == "resize" ? "bottom" : "middle");
        dragOn(viewport, from, from + QPoint(0, 60));
    } else if (how == "next day") {
        const QPoint from = blockPoint(calendar, id, "middle");
        // Half the width reaches the next day when two days are shown, so the calendar must have
        // been set up with two.
        dragOn(viewport, from, from + QPoint(calendar.viewport()->width() / 2, 0));
    } else if (how == "key move") {
        // The keys act on the selection, so the appointment is selected first. One press of
        // Ctrl+Down is expected to move it by 15 minutes.
        calendar.setSelectedAppointment(id);
        QTest::keyClick(&calendar, Qt::Key_Down, Qt::ControlModifier);
    } else if (how == "delete") {
        calendar.setSelectedAppointment(id);
        QTest::keyClick(&calendar, Qt::Key_Delete);
    } else if (how == "backspace") {
        calendar.setSelectedAppointment(id);
        QTest::keyClick(&calendar, Qt::Key_Backspace);
    } else {
        // Guards against a misspelt name in a data row, which would otherwise look like a change
        // that did nothing. It leaves this helper, not the calling test.
        QFAIL("no such change");
    }
}

// The same two appointments as the other sources use. The times carry neither a zone nor a Z, so
// they are local wall times and the expected text holds in any time zone. The X- property stands
// for data the calendar has no use for and that a move or resize must carry over.
const char singleEvent[] = "BEGIN:VCALENDAR\r\n"
                           "VERSION:2.0\r\n"
                           "PRODID:-//Zentrav//Tests//EN\r\n"
                           "BEGIN:VEVENT\r\n"
                           "UID:review@zentrav.test\r\n"
                           "DTSTAMP:20260301T000000Z\r\n"
                           "DTSTART:20260310T090000\r\n"
                           "DTEND:20260310T100000\r\n"
                           "SUMMARY:Review\r\n"
                           "X-ZENTRAV-KEPT:yes\r\n"
                           "END:VEVENT\r\n"
                           "BEGIN:VEVENT\r\n"
                           "UID:other@zentrav.test\r\n"
                           "DTSTAMP:20260301T000000Z\r\n"
                           "DTSTART:20260310T150000\r\n"
                           "DTEND:20260310T160000\r\n"
                           "SUMMARY:Other\r\n"
                           "END:VEVENT\r\n"
                           "END:VCALENDAR\r\n";

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds.
// setUp() is a plain function that each test calls for itself, not one of the framework's hooks.
class tst_CalendarUndo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void undoAndRedoEachChange_data();
    void undoAndRedoEachChange();
    void refusedChangeIsNotKept();
    void readOnlyRowsAreNotDragged();
    void editingOffChangesNothing();
    void hostStackIsShared();
    void failedUndoKeepsTheStack();
    void newSourceForgetsTheHistory();
    void fileIsPutBackByteForByte_data();
    void fileIsPutBackByteForByte();
    void groupChangeIsOneStep_data();
    void groupChangeIsOneStep();
    void seriesChangeIsPutBack_data();
    void seriesChangeIsPutBack();
};

void tst_CalendarUndo::undoAndRedoEachChange_data()
{
    QTest::addColumn<bool>("viaModel");
    QTest::addColumn<QByteArray>("how");
    QTest::addColumn<QStringList>("after"); // every appointment once the change is made

    const QString other = QStringLiteral("2026-03-10 15:00-16:00 Other");
    // Where Review ends up after each change, starting from 09:00-10:00 on 10 March. Other must
    // stay as it was in every case.
    const QMap<QByteArray, QString> changed {
        { "move", QStringLiteral("2026-03-10 10:00-11:00 Review") },
        { "resize", QStringLiteral("2026-03-10 09:00-11:00 Review") },
        { "key move", QStringLiteral("2026-03-10 09:15-10:15 Review") },
        { "next day", QStringLiteral("2026-03-11 09:00-10:00 Review") },
    };
    // Six changes from two sources give twelve rows, named for instance "model, key move".
    for (bool viaModel : { false, true }) {
        const char *source = viaModel ? "model" : "direct";
        for (auto it = changed.begin(); it != changed.end(); ++it) {
            QTest::addRow("%s, %s", source, it.key().constData())
                    << viaModel << it.key() << QStringList { it.value(), other };
        }
        for (const QByteArray &how : { QByteArray("delete"), QByteArray("backspace") })
            QTest::addRow("%s, %s", source, how.constData())
                    << viaModel << how << QStringList { other };
    }
}

void tst_CalendarUndo::undoAndRedoEachChange()
{
    QFETCH(bool, viaModel);
    QFETCH(QByteArray, how);
    QFETCH(QStringList, after);
    // shown() sorts, so the expected list must be sorted too. For "next day" it is written with
    // Review on the 11th before Other on the 10th, and would not match as it stands.
    after.sort();
    Calendar calendar;
    setUp(calendar, how == "next day" ? 2 : 1);
    RowModel model;
    AppointmentId id = 0;
    if (viaModel) {
        model.addRow(QTime(9, 0), QTime(10, 0), QStringLiteral("Review"));
        model.addRow(QTime(15, 0), QTime(16, 0), QStringLiteral("Other"));
        calendar.setModel(&model);
        // Ids are the calendar's own, so the row is translated into one once the model is set.
        id = calendar.appointmentId(model.index(0, 0));
    } else {
        id = addReview(calendar);
        calendar.addAppointment(QDateTime(shownDate, QTime(15, 0)),
                                QDateTime(shownDate, QTime(16, 0)), QStringLiteral("Other"));
    }
    const QStringList before = shown(calendar);
    // The spies start after the appointments are in place, so they count what the change and its
    // undo raise and nothing from the preparation.
    QSignalSpy changes(&calendar, &Calendar::appointmentChanged);
    QSignalSpy removals(&calendar, &Calendar::appointmentsRemoved);
    const bool removal = how == "delete" || how == "backspace";

    change(calendar, id, how);
    QCOMPARE(shown(calendar), after);
    if (viaModel)
        QCOMPARE(rows(model), after); // written through the model
    QUndoStack *stack = calendar.undoStack();
    QVERIFY(stack);
    QCOMPARE(stack->count(), 1);
    QCOMPARE(removals.count(), removal ? 1 : 0);
    // The two signals exclude each other: a removal raises no change, and a move or resize raises
    // one change and no removal.
    QCOMPARE(changes.count(), removal ? 0 : 1);

    QTest::keyClick(&calendar, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown(calendar), before);
    if (viaModel)
        QCOMPARE(rows(model), before);
    // The index goes back to 0 while the count stays 1: the step is undone but kept for redo.
    QCOMPARE(stack->index(), 0);
    if (!removal) {
        // Undo raises what the change raised, with the times it gave back.
        QCOMPARE(changes.count(), 2);
        const auto back = changes.last().at(0).value<Appointment>();
        QCOMPARE(back.startDateTime(), QDateTime(shownDate, QTime(9, 0)));
    }

    QTest::keyClick(&calendar, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(shown(calendar), after);
    if (viaModel)
        QCOMPARE(rows(model), after);
    // For a removal the first delete and the redo each raise the signal once, and the undo between
    // them does not, which makes 2.
    QCOMPARE(removals.count(), removal ? 2 : 0);
    // Ctrl+Y redoes as well, and the history holds one step either way.
    stack->undo();
    // The step was undone on the stack itself just before, so Ctrl+Y has something to make again.
    QTest::keyClick(&calendar, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(shown(calendar), after);
    // Undo and redo move along the history without pushing steps of their own. A redo that came in
    // as a fresh edit would make this 2.
    QCOMPARE(stack->count(), 1);
}

void tst_CalendarUndo::refusedChangeIsNotKept()
{
    Calendar calendar;
    setUp(calendar);
    RowModel model;
    // Set before the row is added, which works because addRow() does not pass through the refusing
    // setData().
    model.refuses = true;
    const AppointmentId id = showReviewRow(calendar, model);
    change(calendar, id, "move");
    // Proves that the drag did reach the model. Without it the test would also pass if the drag
    // had missed the block.
    QVERIFY(model.writes > 0);
    QCOMPARE(rows(model), QStringList { QStringLiteral("2026-03-10 09:00-10:00 Review") });
    QCOMPARE(calendar.undoStack()->count(), 0);
}

void tst_CalendarUndo::readOnlyRowsAreNotDragged()
{
    Calendar calendar;
    setUp(calendar);
    RowModel model;
    model.readOnly = true;
    const AppointmentId id = showReviewRow(calendar, model);
    // The pointer promises no move over it, and a drag or the keys write nothing.
    const QPoint middle = blockPoint(calendar, id, "middle");
    TestSupport::moveHeld(calendar.viewport(), middle);
    QTest::mouseMove(calendar.viewport(), middle);
    QCOMPARE(calendar.viewport()->cursor().shape(), Qt::ArrowCursor);
    for (const QByteArray &how :
         { QByteArray("move"), QByteArray("key move"), QByteArray("delete") })
        change(calendar, id, how);
    // No write was even tried, which is stricter than finding the row unchanged. A delete would
    // not show here, hence the row count below.
    QCOMPARE(model.writes, 0);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(calendar.selectedAppointment(), id); // it is still selected, though
    QCOMPARE(calendar.undoStack()->count(), 0);
}

void tst_CalendarUndo::editingOffChangesNothing()
{
    Calendar calendar;
    setUp(calendar);
    const AppointmentId id = addReview(calendar);
    change(calendar, id, "move");
    const QStringList moved = shown(calendar);
    // Turned off with one step already in the history, so both new edits and undo of the old one
    // can be tried.
    calendar.setEditable(false);
    QTest::keyClick(&calendar, Qt::Key_Z, Qt::ControlModifier);
    // Goes to the stack directly, past the calendar's own undo() and its key handling. The change
    // must be held back here too.
    calendar.undoStack()->undo(); // the host's Undo action, say
    QCOMPARE(shown(calendar), moved);
    // An undo on the stack would normally take the index to 0. That it is still 1 shows that the
    // history agrees with the unchanged appointments.
    QCOMPARE(calendar.undoStack()->index(), 1);
    for (const QByteArray &how :
         { QByteArray("move"), QByteArray("key move"), QByteArray("delete") })
        change(calendar, id, how);
    QCOMPARE(shown(calendar), moved);
    QCOMPARE(calendar.undoStack()->count(), 1);
    // The held back step was not lost: once editing is on again it can be undone as usual.
    calendar.setEditable(true);
    calendar.undo();
    QCOMPARE(shown(calendar), QStringList { QStringLiteral("2026-03-10 09:00-10:00 Review") });
}

void tst_CalendarUndo::hostStackIsShared()
{
    Calendar calendar;
    setUp(calendar);
    QUndoStack host;
    // What the calendar's own stack held is given up with it.
    const AppointmentId before = addReview(calendar);
    change(calendar, before, "move");
    // Kept to look at after the switch, so the calendar's own stack must live on while the host's
    // is in use.
    QUndoStack *own = calendar.undoStack();
    QCOMPARE(own->count(), 1);
    calendar.setUndoStack(&host);
    QCOMPARE(own->count(), 0);
    QCOMPARE(host.count(), 0);
    // Clears away the first Review, so that the list compared later holds one appointment.
    // Emptying the calendar must not make it drop the host's stack.
    calendar.RemoveAllAppointments();
    QCOMPARE(calendar.undoStack(), &host);
    const AppointmentId id = addReview(calendar);
    change(calendar, id, "move");
    QCOMPARE(host.count(), 1);
    // Made without a parent, so the action belongs to the caller and the pointer frees it.
    std::unique_ptr<QAction> undo(host.createUndoAction(nullptr));
    // Qt puts "Undo" before the command's own text, so this checks that the command names both the
    // kind of change and the appointment.
    QCOMPARE(undo->text(), QStringLiteral("Undo Move “Review”"));
    // The action knows the stack and not the calendar, yet the appointment must go back.
    undo->trigger();
    QCOMPARE(shown(calendar), QStringList { QStringLiteral("2026-03-10 09:00-10:00 Review") });
    // Back to its own, empty stack.
    calendar.setUndoStack(nullptr);
    QVERIFY(calendar.undoStack() != &host);
    QCOMPARE(calendar.undoStack()->count(), 0);
}

void tst_CalendarUndo::failedUndoKeepsTheStack()
{
    Calendar calendar;
    setUp(calendar);
    RowModel model;
    const AppointmentId id = showReviewRow(calendar, model);
    change(calendar, id, "move");
    const QStringList moved = rows(model);
    QCOMPARE(calendar.undoStack()->index(), 1);
    // Refusing starts after the move was written, so it is the write made by the undo that fails.
    model.refuses = true;
    calendar.undo();
    // Nothing was taken back, and the history says so: the step is still there to undo.
    QCOMPARE(rows(model), moved);
    QCOMPARE(shown(calendar), moved);
    QCOMPARE(calendar.undoStack()->index(), 1);
    // Were the step dropped or counted as undone, the user could not try again once the model
    // accepts writes.
    QVERIFY(calendar.undoStack()->canUndo());
    model.refuses = false;
    calendar.undo();
    QCOMPARE(rows(model), QStringList { QStringLiteral("2026-03-10 09:00-10:00 Review") });
    QCOMPARE(calendar.undoStack()->index(), 0);
}

void tst_CalendarUndo::newSourceForgetsTheHistory()
{
    Calendar calendar;
    setUp(calendar);
    QUndoStack host;
    const AppointmentId id = addReview(calendar);
    change(calendar, id, "move");
    QCOMPARE(calendar.undoStack()->count(), 1);
    RowModel model;
    // The step on the stack speaks of an appointment of the old source, so with a new source the
    // calendar empties its own stack.
    calendar.setModel(&model);
    QCOMPARE(calendar.undoStack()->count(), 0);

    // On a host's stack the old commands stay until reached, and then are dropped unmade.
    calendar.setModel(nullptr);
    calendar.setUndoStack(&host);
    const AppointmentId again = addReview(calendar);
    change(calendar, again, "move");
    // Takes away the appointment that the step on the host's stack refers to. The step itself
    // remains there.
    calendar.RemoveAllAppointments();
    // Gives the outdated step something it could wrongly touch: Lunch must come through the undo
    // unchanged.
    calendar.addAppointment(QDateTime(shownDate, QTime(12, 0)), QDateTime(shownDate, QTime(13, 0)),
                            QStringLiteral("Lunch"));
    host.undo();
    // The step is gone altogether, not just undone, so it cannot be redone either.
    QCOMPARE(host.count(), 0);
    QCOMPARE(shown(calendar), QStringList { QStringLiteral("2026-03-10 12:00-13:00 Lunch") });
}

void tst_CalendarUndo::fileIsPutBackByteForByte_data()
{
    QTest::addColumn<QByteArray>("how");
    QTest::addColumn<QByteArray>("changed"); // what the file holds once changed
    // Each text is the one line the change should leave in the file: 09:00 plus an hour for the
    // drag, plus 15 minutes for the key, and for the resize the end going from 10:00 to 11:00.
    QTest::newRow("move") << QByteArray("move") << QByteArray("DTSTART:20260310T100000");
    QTest::newRow("key move") << QByteArray("key move") << QByteArray("DTSTART:20260310T091500");
    QTest::newRow("resize") << QByteArray("resize") << QByteArray("DTEND:20260310T110000");
    // This text is in the file from the start, so it shows that the other event survives. That the
    // file changed at all is checked separately.
    QTest::newRow("delete") << QByteArray("delete") << QByteArray("UID:other@zentrav.test");
}

void tst_CalendarUndo::fileIsPutBackByteForByte()
{
    QFETCH(QByteArray, how);
    QFETCH(QByteArray, changed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("work.ics"));
    {
        // The braces end the file's life here, which closes it and writes out its buffer before
        // the path is read again.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(singleEvent);
    }
    const QByteArray original = contents(path);
    ICalendarModel model;
    QVERIFY(model.loadFile(path));
    model.setDateRange(shownDate, shownDate);
    Calendar calendar;
    setUp(calendar);
    calendar.setModel(&model);
    AppointmentId review = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        // Found by subject, so the test does not depend on the order in which the model lists the
        // events.
        if (model.index(row).data(SubjectRole).toString() == QLatin1String("Review"))
            review = calendar.appointmentId(model.index(row));
    }
    // 0 stands for not found here, and an edit with it would test nothing.
    QVERIFY(review != 0);
    change(calendar, review, how);
    const QByteArray written = contents(path);
    QVERIFY(written != original);
    QVERIFY(written.contains(changed));
    QVERIFY(written.contains("X-ZENTRAV-KEPT:yes") || how == "delete");
    QCOMPARE(calendar.undoStack()->count(), 1);

    calendar.undo();
    QCOMPARE(contents(path), original);
    calendar.redo();
    // Redo must give the very bytes of the first change, so nothing in the file may differ from
    // one making to the next.
    QCOMPARE(contents(path), written);
    calendar.undo();
    QCOMPARE(contents(path), original);
    QCOMPARE(model.rowCount(), 2);
}

void tst_CalendarUndo::groupChangeIsOneStep_data()
{
    QTest::addColumn<int>("source"); // 0: the calendar's own, 1: an item model, 2: a file
    QTest::addColumn<QByteArray>("how");
    QTest::addColumn<QStringList>("after");
    const QStringList moved { QStringLiteral("2026-03-10 09:15-10:15 Review"),
                              QStringLiteral("2026-03-10 15:15-16:15 Other") };
    const QStringList dragged { QStringLiteral("2026-03-10 10:00-11:00 Review"),
                                QStringLiteral("2026-03-10 16:00-17:00 Other") };
    const char *names[] = { "direct", "model", "file" };
    // Three changes for each of three sources, nine rows. Each shifts or removes both appointments
    // by the same measure.
    for (int source = 0; source < 3; ++source) {
        QTest::addRow("%s, key move", names[source]) << source << QByteArray("key move") << moved;
        QTest::addRow("%s, drag", names[source]) << source << QByteArray("move") << dragged;
        QTest::addRow("%s, delete", names[source])
                << source << QByteArray("delete") << QStringList();
    }
}

// Two selected, changed at once: one step of the history, and undo takes both back together.
void tst_CalendarUndo::groupChangeIsOneStep()
{
    QFETCH(int, source);
    QFETCH(QByteArray, how);
    QFETCH(QStringList, after);
    after.sort();
    Calendar calendar;
    setUp(calendar);
    RowModel rowModel;
    ICalendarModel fileModel;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("work.ics"));
    QByteArray original;
    if (source == 0) {
        addReview(calendar);
        calendar.addAppointment(QDateTime(shownDate, QTime(15, 0)),
                                QDateTime(shownDate, QTime(16, 0)), QStringLiteral("Other"));
    } else if (source == 1) {
        rowModel.addRow(QTime(9, 0), QTime(10, 0), QStringLiteral("Review"));
        rowModel.addRow(QTime(15, 0), QTime(16, 0), QStringLiteral("Other"));
        calendar.setModel(&rowModel);
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(singleEvent);
        // Closed by hand because the same block goes on to read the path; bytes still in the
        // buffer would be missing from the copy and from the model.
        file.close();
        original = contents(path);
        QVERIFY(fileModel.loadFile(path));
        fileModel.setDateRange(shownDate, shownDate);
        calendar.setModel(&fileModel);
    }
    const QStringList before = shown(calendar);
    QCOMPARE(before.size(), 2);
    const QList<AppointmentId> both = calendar.dayAppointments();
    // change() is not used in this test, because its key and delete branches first select a single
    // appointment.
    calendar.setSelectedAppointments(both);
    QCOMPARE(calendar.selectedAppointments().size(), 2);
    // The one of the two whose block the drag takes hold of.
    const AppointmentId lead = calendar.selectedAppointment();
    if (how == "key move") {
        calendar.setFocus();
        QTest::keyClick(&calendar, Qt::Key_Down, Qt::ControlModifier);
    } else if (how == "delete") {
        calendar.setFocus();
        QTest::keyClick(&calendar, Qt::Key_Delete);
    } else {
        // The drag of one of them takes the other along.
        const QPoint from = blockPoint(calendar, lead, "middle");
        dragOn(calendar.viewport(), from, from + QPoint(0, 60));
    }
    QCOMPARE(shown(calendar), after);
    // One step for two appointments. With a step for each, a single undo would bring back just one
    // of them.
    QCOMPARE(calendar.undoStack()->count(), 1);
    calendar.undo();
    QCOMPARE(shown(calendar), before);
    // The sources held in memory have no file to compare.
    if (source == 2)
        QCOMPARE(contents(path), original);
    // Both given back, and both selected again.
    QCOMPARE(calendar.selectedAppointments().size(), 2);
    calendar.redo();
    QCOMPARE(shown(calendar), after);
}

void tst_CalendarUndo::seriesChangeIsPutBack_data()
{
    QTest::addColumn<QByteArray>("how");
    QTest::addColumn<Calendar::ScopeQuestion>("answer");
    // What the file holds once changed; none: no event at all.
    QTest::addColumn<QByteArray>("changed");

    using Q = Calendar::ScopeQuestion;
    // An occurrence changed alone is written as an exception, and its RECURRENCE-ID names the
    // start it had in the series. Hence 09:00 here and not the new 09:15.
    QTest::newRow("key move, this one") << QByteArray("key move") << Q::AlwaysThisOccurrence
                                        << QByteArray("RECURRENCE-ID:20260310T090000");
    // The series is cut before 10 March. Of its six occurrences just the one on 3 March comes
    // earlier, so the old rule is left with a count of 1.
    QTest::newRow("key move, this and following")
            << QByteArray("key move") << Q::AlwaysThisAndFollowing << QByteArray("COUNT=1");
    // The whole series moves by way of its first start, so the date is 3 March although the
    // occurrence edited is that of the 10th.
    QTest::newRow("key move, all") << QByteArray("key move") << Q::AlwaysAllOccurrences
                                   << QByteArray("DTSTART:20260303T091500");
    // The series stays, and the removed occurrence is listed as an exception to its rule.
    QTest::newRow("delete, this one")
            << QByteArray("delete") << Q::AlwaysThisOccurrence << QByteArray("EXDATE");
    QTest::newRow("delete, this and following")
            << QByteArray("delete") << Q::AlwaysThisAndFollowing << QByteArray("COUNT=1");
    // The empty text marks the case in which no event may be left, and the test then looks for the
    // absence of one.
    QTest::newRow("delete, all") << QByteArray("delete") << Q::AlwaysAllOccurrences << QByteArray();
}

// An occurrence of a weekly series on 10 March, changed for the scope the host answers: the file
// holds the change, and undo and redo put it back and again, byte for byte.
void tst_CalendarUndo::seriesChangeIsPutBack()
{
    QFETCH(QByteArray, how);
    QFETCH(Calendar::ScopeQuestion, answer);
    QFETCH(QByteArray, changed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("series.ics"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Six Tuesdays from 3 March to 7 April, so the day shown holds the second occurrence.
        // There are occurrences both before and after it, which lets the three scopes give
        // different results.
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Zentrav//Tests//EN\r\n"
                   "BEGIN:VEVENT\r\nUID:sync@zentrav.test\r\nDTSTAMP:20260101T000000Z\r\n"
                   "DTSTART:20260303T090000\r\nDTEND:20260303T093000\r\nSUMMARY:Team sync\r\n"
                   "RRULE:FREQ=WEEKLY;COUNT=6\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    }
    const QByteArray original = contents(path);
    ICalendarModel model;
    QVERIFY(model.loadFile(path));
    // Narrows the model to the day shown, where the series has one occurrence and so one row.
    model.setDateRange(shownDate, shownDate);
    Calendar calendar;
    setUp(calendar);
    // The answer is set before the edit, so the change runs with a known scope.
    calendar.setScopeQuestion(answer);
    calendar.setModel(&model);
    QCOMPARE(model.rowCount(), 1);
    change(calendar, calendar.appointmentId(model.index(0)), how);
    const QByteArray written = contents(path);
    // Removed with all its occurrences, the event is gone from the file.
    QVERIFY2(changed.isEmpty() ? !written.contains("BEGIN:VEVENT") : written.contains(changed),
             written.constData());
    // One step, even where the change cuts the series or adds an exception to it.
    QCOMPARE(calendar.undoStack()->count(), 1);
    calendar.undo();
    QCOMPARE(contents(path), original);
    // The model has to follow the file back: after a delete the row for 10 March must be there
    // again.
    QCOMPARE(model.rowCount(), 1);
    calendar.redo();
    QCOMPARE(contents(path), written);
}

// Supplies main() with the application object that widgets need. The include below it brings in
// the generated meta-object code, which a class with Q_OBJECT declared in a source file requires.
QTEST_MAIN(tst_CalendarUndo)
#include "tst_calendarundo.moc"
