// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "alldayband.h"
#include "calendar_p.h"
#include "calendaraccessible.h"
#include "support/heldmouse.h"
#include <Zentrav/appointmentroles.h>
#include <Zentrav/calendar.h>

#include <QAccessible>
#include <QImage>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

using namespace Zentrav;
using TestSupport::dragOn;

namespace {

// Checks a calendar where several appointments can be selected: how clicks, keys and calls build
// the set, what signals and accessibility events tell of it, and how a drag or a key moves all of
// it. Fixture names appointments by letters, plays short step strings as input events and turns
// the selection back into letters to compare. The set and the current appointment are separate
// states, since the current one may lie outside the set, so many tests check both. Accessibility
// events arrive in a list shared by the whole run, through an observer installed before the first
// test.
const QDate monday(2026, 3, 9);

struct Update
{
    QAccessible::Event type;
    int child;
    // Needed by updates.contains(), for which both the kind of event and the child index have to
    // match.
    friend bool operator==(const Update &, const Update &) = default;
};

// Nothing empties this between tests, so a test that reads it clears it just before the step it
// looks at.
QList<Update> updates;

void recordUpdate(QAccessibleEvent *event)
{
    // Child indexes mean something only for the object that sent the event, so events from other
    // widgets are left out.
    if (qobject_cast<Calendar *>(event->object()))
        updates.append({ event->type(), event->child() });
}

// Five appointments a to e, in this order in the view: in one day from 9:00 an hour apart, or
// over three days (a and b on Monday, c on Tuesday, d and e on Wednesday). A pixel a minute,
// scrolled to 8:00, shown.
struct Fixture
{
    explicit Fixture(int days = 1, Qt::LayoutDirection direction = Qt::LeftToRight)
    {
        calendar.setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
        calendar.setLayoutDirection(direction);
        calendar.setDate(monday);
        calendar.setDayCount(days);
        calendar.setHourHeight(60);
        calendar.resize(900, 700);
        calendar.show();
        // Positions and mouse events need a window on the screen; without one the whole run ends
        // here, not just one test.
        if (!QTest::qWaitForWindowExposed(&calendar))
            qFatal("the calendar is not shown");
        calendar.scrollToTime(QTime(8, 0));
    }

    void addFive()
    {
        // Days after Monday and starting hours for a to e. In both tables the letters follow the
        // order of time and no two appointments overlap, so the same steps can expect the same
        // letters in either layout.
        static const int single[5][2] = { { 0, 9 }, { 0, 10 }, { 0, 11 }, { 0, 12 }, { 0, 13 } };
        static const int spread[5][2] = { { 0, 9 }, { 0, 11 }, { 1, 10 }, { 2, 9 }, { 2, 12 } };
        // Goes by the columns shown, so the number of days has to be set before; any count other
        // than 1 takes the three-day table.
        const auto &at = calendar.columnCount() == 1 ? single : spread;
        for (int i = 0; i < 5; ++i)
            add(QChar(u'a' + i), at[i][0], QTime(at[i][1], 0), QTime(at[i][1], 45));
    }
    AppointmentId add(QChar name, int day, QTime start, QTime end,
                      const QString &resource = QString())
    {
        // `day` counts from Monday, so 2 is Wednesday 11 March.
        const AppointmentId id = calendar.addResourceAppointment(
                QDateTime(monday.addDays(day), start), QDateTime(monday.addDays(day), end),
                QString(name), resource);
        ids.insert(name, id);
        return id;
    }

    QWidget *viewport() const { return calendar.viewport(); }
    QPoint centre(QChar name) const
    {
        // The rectangle is in the calendar's coordinates and the clicks go to the viewport, hence
        // the shift.
        return calendar.appointmentRect(ids.value(name)).center() - viewport()->pos();
    }
    // The selection as letters in the view's order, and the current one ('-' for none).
    QString selectionText() const
    {
        QString text;
        // Looks the letter up by its id. An id without a letter becomes '?', so a stray
        // appointment in the selection shows in the compared text.
        for (AppointmentId id : calendar.selectedAppointments())
            text += ids.key(id, u'?');
        return text;
    }
    // With nothing current the calendar gives 0, an id that no letter has, and the result is '-'.
    // The letter given here may be missing from selectionText().
    QChar current() const { return ids.key(calendar.selectedAppointment(), u'-'); }
    QDateTime start(QChar name) const
    {
        return calendar.appointment(ids.value(name)).startDateTime();
    }

    // Steps: "a" a click, "^a" with Control, "+a" with Shift, "^+a" with both; "S>" and "S<"
    // Shift with Right and Left, "^_" Control with Space, "esc", and "empty" a click on empty
    // time.
    void run(const QString &steps)
    {
        // "a ^c ^_" is a click on a, a Control click on c, then Control+Space. The fixed tokens
        // are matched first, because the last branch takes a token's last character for an
        // appointment's name.
        const QStringList tokens = steps.split(u' ', Qt::SkipEmptyParts);
        for (const QString &token : tokens) {
            if (token == u"S>" || token == u"S<") {
                QTest::keyClick(&calendar, token == u"S>" ? Qt::Key_Right : Qt::Key_Left,
                                Qt::ShiftModifier);
            } else if (token == u"^_") {
                QTest::keyClick(&calendar, Qt::Key_Space, Qt::ControlModifier);
            } else if (token == u"esc") {
                QTest::keyClick(&calendar, Qt::Key_Escape);
            } else if (token == u"empty") {
                // From the middle of a, about 9:22, 440 pixels down is about 16:42. That is later
                // than the last end in either layout, 13:45, and still inside the 700-pixel window
                // scrolled to 8:00.
                QTest::mouseClick(viewport(), Qt::LeftButton, {},
                                  centre(u'a') + QPoint(0, 7 * 60 + 20));
            } else {
                // Each sign is looked for anywhere in the token, so "^+a" sets both modifiers and
                // their order does not matter.
                Qt::KeyboardModifiers modifiers;
                if (token.contains(u'^'))
                    modifiers |= Qt::ControlModifier;
                if (token.contains(u'+'))
                    modifiers |= Qt::ShiftModifier;
                const QChar name = token.back();
                QVERIFY2(ids.contains(name), qPrintable(token));
                QTest::mouseClick(viewport(), Qt::LeftButton, modifiers, centre(name));
            }
        }
    }

    Calendar calendar;
    // A test that adds appointments other than through add() has to enter them here itself before
    // it uses run(), centre() or start().
    QHash<QChar, AppointmentId> ids;
};

} // namespace

class tst_CalendarSelection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void clicksAndKeys_data();
    void clicksAndKeys();
    void signalTellsEveryChange();
    void programSetsTheSet();
    void removedLeaveTheSet_data();
    void removedLeaveTheSet();
    void selectedLookTheSame();
    void groupDragMovesAll_data();
    void groupDragMovesAll();
    void refusedRowSnapsBack();
    void modifiedPressThatDragsIsAPlainDrag_data();
    void modifiedPressThatDragsIsAPlainDrag();
    void previewShowsEveryMoved();
    void groupPastTheDatesDoesNotMove_data();
    void groupPastTheDatesDoesNotMove();
    void keysMoveEverySelected_data();
    void keysMoveEverySelected();
    void accessibleStatesFollowTheSet();
    void fullDayBandSelectsSeveral();
};

void tst_CalendarSelection::initTestCase()
{
    // The observer is set on the class, not on one calendar, so one call serves every calendar the
    // tests build.
    CalendarAccessible::setObserver(recordUpdate);
}

void tst_CalendarSelection::cleanupTestCase()
{
    CalendarAccessible::setObserver(nullptr);
}

void tst_CalendarSelection::clicksAndKeys_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QChar>("current");

    // Shift spans from an anchor, which a plain or a Control click sets and a Shift click leaves
    // alone: "b +e +a" gives first bcde, then ab. In "a ^d ^+e" the anchor is d, and since Control
    // is held too, a stays and the result is ade.
    const struct
    {
        const char *name;
        const char *steps;
        const char *selection;
        char16_t current;
    } rows[] = {
        { "a click selects one", "a c", "c", u'c' },
        { "control adds", "a ^c ^e", "ace", u'e' },
        { "control takes out, leaving it current", "a ^c ^a", "c", u'a' },
        { "control on the only one clears", "b ^b", "", u'-' },
        { "shift spans from the anchor", "b +d", "bcd", u'd' },
        { "shift spans backwards", "d +a", "abcd", u'a' },
        { "shift again spans from the same anchor", "b +e +a", "ab", u'a' },
        { "shift with nothing selected selects one", "+c", "c", u'c' },
        { "control and shift add a span", "a ^d ^+e", "ade", u'e' },
        { "a click on one of several selects it alone", "a ^c ^e c", "c", u'c' },
        { "shift right extends", "b S> S>", "bcd", u'd' },
        { "shift left extends", "d S< S<", "bcd", u'b' },
        { "shift right then left shrinks", "b S> S> S<", "bc", u'c' },
        { "shift right stops at the last", "d S> S> S>", "de", u'e' },
        { "control space takes the current one out", "a ^c ^_", "a", u'c' },
        { "control space puts it back", "a ^c ^_ ^_", "ac", u'c' },
        { "escape clears", "a ^c ^e esc", "", u'-' },
        { "a click on empty time clears", "a ^c empty", "", u'-' },
    };
    // Eighteen rows in two layouts and two directions make 72 cases, and a row expects the same
    // result in all four of its cases. Shift+Right therefore goes on to the next appointment from
    // right to left as well, unlike Control+Left in keysMoveEverySelected(), which follows the
    // screen.
    for (int days : { 1, 3 }) {
        for (Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
            for (const auto &row : rows) {
                QTest::addRow("%s, %d day(s), %s", row.name, days,
                              direction == Qt::LeftToRight ? "ltr" : "rtl")
                        << days << direction << QString::fromLatin1(row.steps)
                        << QString::fromLatin1(row.selection) << QChar(row.current);
            }
        }
    }
}

void tst_CalendarSelection::clicksAndKeys()
{
    QFETCH(int, days);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, steps);
    QFETCH(QString, selection);
    QFETCH(QChar, current);

    Fixture f(days, direction);
    f.addFive();
    // Confirms that addFive() took the layout this case is about.
    QCOMPARE(f.calendar.columnCount(), days);
    f.run(steps);
    QCOMPARE(f.selectionText(), selection);
    QCOMPARE(f.current(), current);
    // The slot cursor is drawn only while nothing is current.
    QCOMPARE(f.calendar.selectedAppointment() == 0, current == u'-');
}

void tst_CalendarSelection::signalTellsEveryChange()
{
    Fixture f(3);
    f.addFive();
    QSignalSpy spy(&f.calendar, &Calendar::selectionChanged);
    // Gives the ids told since the last call and empties the spy, so a check covers just the steps
    // before it. Leaving one call out would add its signals to the next check.
    const auto told = [&] {
        QList<AppointmentId> ids;
        for (const QList<QVariant> &arguments : std::as_const(spy))
            ids.append(arguments.at(0).value<AppointmentId>());
        spy.clear();
        return ids;
    };
    f.run(QStringLiteral("a"));
    QCOMPARE(told(), QList<AppointmentId>({ f.ids[u'a'] }));
    // The set grows with the current one.
    f.run(QStringLiteral("^c"));
    QCOMPARE(told(), QList<AppointmentId>({ f.ids[u'c'] }));
    // The current one stays, the set shrinks: told all the same.
    f.run(QStringLiteral("^_"));
    QCOMPARE(told(), QList<AppointmentId>({ f.ids[u'c'] }));
    QCOMPARE(f.selectionText(), QStringLiteral("a"));
    // A press on the one already current and alone changes nothing.
    f.run(QStringLiteral("a"));
    // Before this click c was current and a alone in the set, so the current one changed though
    // the set did not, and that is told. The second click changes neither.
    QCOMPARE(told(), QList<AppointmentId>({ f.ids[u'a'] }));
    f.run(QStringLiteral("a"));
    QCOMPARE(told(), QList<AppointmentId>());
    // A press on one of several for a drag keeps the set until the release.
    f.run(QStringLiteral("+c"));
    QCOMPARE(told(), QList<AppointmentId>({ f.ids[u'c'] }));
    // Press and release are sent apart because the signal comes twice. At the press b becomes
    // current within abc; at the release, with no drag in between, the set shrinks to b.
    QTest::mousePress(f.viewport(), Qt::LeftButton, {}, f.centre(u'b'));
    QCOMPARE(f.selectionText(), QStringLiteral("abc"));
    QCOMPARE(told(), QList<AppointmentId>({ f.ids[u'b'] }));
    QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, f.centre(u'b'));
    QCOMPARE(f.selectionText(), QStringLiteral("b"));
    QCOMPARE(told(), QList<AppointmentId>({ f.ids[u'b'] }));
}

void tst_CalendarSelection::programSetsTheSet()
{
    Fixture f(3);
    f.addFive();
    QSignalSpy spy(&f.calendar, &Calendar::selectionChanged);
    // Has to be an id this calendar has not given out; it is expected to drop out of the set
    // without notice.
    const AppointmentId unknown = 999'999;
    // Given out of order, with one not shown: the view's order, the first shown current.
    f.calendar.setSelectedAppointments({ f.ids[u'e'], unknown, f.ids[u'b'], f.ids[u'c'] });
    QCOMPARE(f.selectionText(), QStringLiteral("bce"));
    QCOMPARE(f.current(), u'e');
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).value<AppointmentId>(), f.ids[u'e']);
    // The current one among them stays current; the same set again tells nothing.
    f.calendar.setSelectedAppointments({ f.ids[u'b'], f.ids[u'e'], f.ids[u'c'] });
    // b comes first in this list, but the first one given becomes current only when the present
    // current one is not among them.
    QCOMPARE(f.current(), u'e');
    QCOMPARE(spy.size(), 1);
    // The single selection still selects one alone.
    f.calendar.setSelectedAppointment(f.ids[u'c']);
    QCOMPARE(f.selectionText(), QStringLiteral("c"));
    QCOMPARE(spy.size(), 2);
    // c is on Tuesday, the second of the three columns, so selecting it has to make column 1 the
    // active one.
    QCOMPARE(CalendarPrivate::get(&f.calendar)->activeColumn, 1);
    // An empty list clears the current one together with the set, in a single signal.
    f.calendar.setSelectedAppointments({});
    QCOMPARE(f.selectionText(), QString());
    QCOMPARE(f.calendar.selectedAppointment(), AppointmentId(0));
    QCOMPARE(spy.size(), 3);
}

void tst_CalendarSelection::removedLeaveTheSet_data()
{
    QTest::addColumn<bool>("model");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QChar>("current");

    QTest::newRow("direct, all removed") << false << "remove all"
                                         << "" << QChar(u'-');
    // The three days then begin on Wednesday: b on Monday and c on Tuesday leave the set, while e
    // stays selected and current.
    QTest::newRow("direct, days no longer shown") << false << "from Wednesday"
                                                  << "e" << QChar(u'e');
    QTest::newRow("model, another one's row") << true << "remove b"
                                              << "ce" << QChar(u'e');
    // With e gone, the first of those left in the view's order becomes current.
    QTest::newRow("model, the current one's row") << true << "remove e"
                                                  << "bc" << QChar(u'b');
    QTest::newRow("model, a row not selected") << true << "remove a"
                                               << "bce" << QChar(u'e');
    QTest::newRow("model, reset") << true << "remove all"
                                  << "" << QChar(u'-');
}

void tst_CalendarSelection::removedLeaveTheSet()
{
    QFETCH(bool, model);
    QFETCH(QString, how);
    QFETCH(QString, selection);
    QFETCH(QChar, current);

    Fixture f(3);
    QStandardItemModel rows;
    if (model) {
        // The same places as in addFive()'s three-day table, so the steps below click the same
        // letters whichever source the appointments come from.
        static const int spread[5][2] = { { 0, 9 }, { 0, 11 }, { 1, 10 }, { 2, 9 }, { 2, 12 } };
        for (int i = 0; i < 5; ++i) {
            auto *item = new QStandardItem;
            item->setData(QString(QChar(u'a' + i)), SubjectRole);
            const QDate date = monday.addDays(spread[i][0]);
            item->setData(QDateTime(date, QTime(spread[i][1], 0)), StartRole);
            item->setData(QDateTime(date, QTime(spread[i][1], 45)), EndRole);
            rows.appendRow(item);
        }
        // The rows have ids once the model is set; they are entered by hand because add() was not
        // used.
        f.calendar.setModel(&rows);
        for (int i = 0; i < 5; ++i)
            f.ids.insert(QChar(u'a' + i), f.calendar.appointmentId(rows.index(i, 0)));
    } else {
        f.addFive();
    }
    f.run(QStringLiteral("b ^c ^e"));
    QCOMPARE(f.selectionText(), QStringLiteral("bce"));
    // Made after the steps, so it counts the signals of the removal alone.
    QSignalSpy spy(&f.calendar, &Calendar::selectionChanged);
    // "remove all" has one form for a model and one without, so these cases come first. In the
    // last branch the letter gives the row: "remove e" takes row 4.
    if (how == u"remove all" && model)
        rows.clear();
    else if (how == u"remove all")
        f.calendar.RemoveAllAppointments();
    else if (how == u"from Wednesday")
        f.calendar.setDate(monday.addDays(2));
    else
        rows.removeRow(how.back().unicode() - u'a');
    QCOMPARE(f.selectionText(), selection);
    QCOMPARE(f.current(), current);
    // Told once when the selection lost any, else not at all.
    if (selection == u"bce") {
        QCOMPARE(spy.size(), 0);
    } else {
        QCOMPARE(spy.size(), 1);
        // The signal carries what is current after the loss, and 0 when nothing is left.
        QCOMPARE(spy.at(0).at(0).value<AppointmentId>(),
                 current == u'-' ? AppointmentId(0) : f.ids.value(current));
    }
}

void tst_CalendarSelection::selectedLookTheSame()
{
    Fixture f(1);
    f.addFive();
    // One fixed rectangle serves all the pictures, so they can be compared pixel for pixel.
    const QRect block = f.calendar.appointmentRect(f.ids[u'b']).translated(-f.viewport()->pos());
    const auto grab = [&] {
        return f.viewport()->grab(block).toImage();
    };
    // Without the focus, the current one has no frame: only the selection's look is compared.
    f.calendar.clearFocus();
    QVERIFY(!f.calendar.hasFocus());
    const QImage plain = grab();
    f.calendar.setSelectedAppointment(f.ids[u'b']);
    const QImage alone = grab();
    QVERIFY(alone != plain);
    // One of several, not the current one: drawn as one selected alone is.
    f.calendar.setSelectedAppointment(f.ids[u'a']);
    f.calendar.setSelectedAppointments({ f.ids[u'a'], f.ids[u'b'], f.ids[u'd'] });
    QCOMPARE(f.current(), u'a');
    QCOMPARE(grab(), alone);
    // a is not in this set, so d, the first given, becomes current, and b is once more a selected
    // one beside it.
    f.calendar.setSelectedAppointments({ f.ids[u'd'], f.ids[u'b'] });
    QCOMPARE(grab(), alone);
    // With b out of the set, its block has to look as it did before anything was selected.
    f.calendar.setSelectedAppointments({ f.ids[u'a'], f.ids[u'd'] });
    QCOMPARE(grab(), plain);
}

void tst_CalendarSelection::groupDragMovesAll_data()
{
    QTest::addColumn<bool>("model");
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("resources");
    QTest::addColumn<int>("hours"); // the drag's, down
    QTest::addColumn<int>("columns"); // columns the drag crosses to the right
    QTest::addColumn<int>("dayDelta");
    QTest::addColumn<QString>("resource"); // where they all go; empty: their own

    // Eight cases, four for each source. "A day on" also goes an hour down, so day and time change
    // in one drag, while the resource case changes the column and keeps the time.
    for (bool model : { false, true }) {
        const char *source = model ? "model" : "direct";
        QTest::addRow("%s, an hour later", source) << model << 1 << false << 1 << 0 << 0 << "";
        QTest::addRow("%s, two hours earlier", source) << model << 1 << false << -2 << 0 << 0 << "";
        QTest::addRow("%s, a day on", source) << model << 3 << false << 1 << 1 << 1 << "";
        QTest::addRow("%s, to another resource", source)
                << model << 1 << true << 0 << 1 << 0 << "b";
    }
}

void tst_CalendarSelection::groupDragMovesAll()
{
    QFETCH(bool, model);
    QFETCH(int, days);
    QFETCH(bool, resources);
    QFETCH(int, hours);
    QFETCH(int, columns);
    QFETCH(int, dayDelta);
    QFETCH(QString, resource);

    Fixture f(days);
    if (resources)
        f.calendar.setResources({ { QStringLiteral("a"), QStringLiteral("Room A"), QColor() },
                                  { QStringLiteral("b"), QStringLiteral("Room B"), QColor() } });
    // a, b and c selected, a dragged; d not selected. In room A when there are rooms.
    struct Row
    {
        QChar name;
        int day;
        QTime start;
    };
    // With three days c is on Tuesday, so the group spans two columns and, a day later, still fits
    // in the three shown. a shares its time with no other row, which the column width taken below
    // relies on.
    const Row fixture[] = { { u'a', 0, QTime(11, 0) },
                            { u'b', 0, QTime(13, 0) },
                            { u'c', days > 1 ? 1 : 0, QTime(14, 30) },
                            { u'd', 0, QTime(15, 0) } };
    const QString room = resources ? QStringLiteral("a") : QString();
    QStandardItemModel rows;
    for (const Row &row : fixture) {
        const QDateTime start(monday.addDays(row.day), row.start);
        if (model) {
            auto *item = new QStandardItem;
            item->setData(QString(row.name), SubjectRole);
            item->setData(start, StartRole);
            item->setData(start.addSecs(45 * 60), EndRole);
            if (resources)
                item->setData(room, ResourceRole);
            rows.appendRow(item);
        } else {
            f.add(row.name, row.day, row.start, row.start.addSecs(45 * 60), room);
        }
    }
    if (model) {
        f.calendar.setModel(&rows);
        for (int i = 0; i < rows.rowCount(); ++i)
            f.ids.insert(QChar(u'a' + i), f.calendar.appointmentId(rows.index(i, 0)));
    }
    // Nothing is current yet, so a, the first given, becomes the current one.
    f.calendar.setSelectedAppointments({ f.ids[u'a'], f.ids[u'b'], f.ids[u'c'] });
    // Kept because start() reads the calendar's present state, which the drag changes.
    QHash<QChar, QDateTime> before;
    for (const Row &row : fixture)
        before.insert(row.name, f.start(row.name));

    QSignalSpy changed(&f.calendar, &Calendar::appointmentChanged);
    // a has no neighbour beside it, so the width of its block can serve for the column's.
    const int columnWidth = f.calendar.appointmentRect(f.ids[u'a']).width();
    const QPoint from = f.centre(u'a');
    // A pixel a minute: two hours earlier is 120 pixels up, from a's middle at about 11:22 to
    // 9:22, below the 8:00 at which the view starts. Sideways, a block's width and a little more
    // leads from the middle of one column into the next.
    const QPoint to = from + QPoint(columns * (columnWidth + 8), hours * 60);
    // The parts of the drag are sent one by one, since dragOn() would give no chance to look at
    // the calendar with the button still down.
    QTest::mousePress(f.viewport(), Qt::LeftButton, {}, from);
    // A short move in the drag's direction comes first, so the drag is under way before the jump
    // to the target.
    TestSupport::moveHeld(f.viewport(), from + QPoint(0, hours < 0 ? -20 : 20));
    TestSupport::moveHeld(f.viewport(), to);
    // The others are drawn moved while the drag goes on, and all stay selected.
    QVERIFY(CalendarPrivate::get(&f.calendar)->edit.isGroupMove());
    QCOMPARE(f.selectionText(), QStringLiteral("abc"));
    QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, to);

    // For "a day on" this is 3600 + 86400 = 90000 seconds, which takes a from Monday 11:00 to
    // Tuesday 12:00. Counting a day as 86400 seconds holds only where no clock change lies
    // between.
    const qint64 moved = qint64(hours) * 3600 + qint64(dayDelta) * 86400;
    for (QChar name : { u'a', u'b', u'c' }) {
        QCOMPARE(f.start(name), before[name].addSecs(moved));
        // An empty `resource` means that the appointments keep the room they began in, and that is
        // itself empty in the cases without rooms.
        QCOMPARE(f.calendar.appointment(f.ids[name]).resource(),
                 resource.isEmpty() ? room : resource);
    }
    // d must stay behind although, in the one-day layout, c at 14:30-15:15 overlaps its start at
    // 15:00.
    QCOMPARE(f.start(u'd'), before[u'd']);
    QCOMPARE(f.calendar.appointment(f.ids[u'd']).resource(), room);
    // Each told once, in the view's order.
    QCOMPARE(changed.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(changed.at(i).at(0).value<Appointment>().Subject(), QString(QChar(u'a' + i)));
    QCOMPARE(f.selectionText(), QStringLiteral("abc"));
    QCOMPARE(f.current(), u'a');
    // Looks at the rows themselves, so a move shown by the calendar but not stored in the model
    // would fail.
    if (model) {
        for (int i = 0; i < 3; ++i)
            QCOMPARE(rows.index(i, 0).data(StartRole).toDateTime(),
                     before[QChar(u'a' + i)].addSecs(moved));
    }
}

void tst_CalendarSelection::refusedRowSnapsBack()
{
    // Each row is written on its own: a row the model does not let be edited keeps its times,
    // and the others move all the same.
    Fixture f(1);
    QStandardItemModel rows;
    for (int i = 0; i < 3; ++i) {
        auto *item = new QStandardItem;
        item->setData(QString(QChar(u'a' + i)), SubjectRole);
        item->setData(QDateTime(monday, QTime(9 + 2 * i, 0)), StartRole);
        item->setData(QDateTime(monday, QTime(9 + 2 * i, 30)), EndRole);
        // Takes the editable flag from b alone. QStandardItemModel::setData() does not look at
        // that flag, so b can stay in place only if the calendar itself respects it.
        item->setEditable(i != 1);
        rows.appendRow(item);
    }
    f.calendar.setModel(&rows);
    for (int i = 0; i < 3; ++i)
        f.ids.insert(QChar(u'a' + i), f.calendar.appointmentId(rows.index(i, 0)));
    f.calendar.setSelectedAppointments({ f.ids[u'a'], f.ids[u'b'], f.ids[u'c'] });
    // Sixty pixels are an hour: a goes from 9:00 to 10:00 and c from 13:00 to 14:00, while b is
    // expected to stay at 11:00.
    dragOn(f.viewport(), f.centre(u'a'), f.centre(u'a') + QPoint(0, 60));
    QCOMPARE(f.start(u'a'), QDateTime(monday, QTime(10, 0)));
    QCOMPARE(f.start(u'b'), QDateTime(monday, QTime(11, 0)));
    QCOMPARE(f.start(u'c'), QDateTime(monday, QTime(14, 0)));
    QCOMPARE(rows.index(1, 0).data(StartRole).toDateTime(), QDateTime(monday, QTime(11, 0)));
    QCOMPARE(rows.index(2, 0).data(StartRole).toDateTime(), QDateTime(monday, QTime(14, 0)));
}

void tst_CalendarSelection::modifiedPressThatDragsIsAPlainDrag_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("moved");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("minutes");

    // Shift held from the press is the fine step, not a span; a drag that begins on one of
    // several selected moves them all, one not selected moves alone.
    QTest::newRow("shift, not selected") << Qt::KeyboardModifiers(Qt::ShiftModifier) << "a"
                                         << "c"
                                         << "c" << 25;
    QTest::newRow("shift, one of several") << Qt::KeyboardModifiers(Qt::ShiftModifier) << "a ^c"
                                           << "ac"
                                           << "ac" << 25;
    // Control held to the drop makes the drag a copy, which tst_calendarclipboard follows.
}

void tst_CalendarSelection::modifiedPressThatDragsIsAPlainDrag()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, before);
    QFETCH(QString, moved);
    QFETCH(QString, after);
    QFETCH(int, minutes);

    Fixture f(1);
    f.addFive();
    f.run(before);
    QHash<QChar, QDateTime> was;
    for (QChar name : QStringLiteral("abcde"))
        was.insert(name, f.start(name));
    // 26 pixels, 26 minutes: 25 on the five-minute step, 30 on the quarter hour.
    dragOn(f.viewport(), f.centre(u'c'), f.centre(u'c') + QPoint(0, 26), modifiers);
    // All five are checked, so an appointment taken along by mistake fails just as one left behind
    // does.
    for (QChar name : QStringLiteral("abcde"))
        QCOMPARE(f.start(name), was[name].addSecs(moved.contains(name) ? minutes * 60 : 0));
    QCOMPARE(f.selectionText(), after);
    // The drag began on c, which makes it current even where a was the one selected before.
    QCOMPARE(f.current(), u'c');
}

void tst_CalendarSelection::previewShowsEveryMoved()
{
    Fixture f(1);
    f.addFive();
    f.calendar.setSelectedAppointments({ f.ids[u'a'], f.ids[u'c'] });
    // c's block, and the top half of where it goes an hour and a half later.
    const QRect own = f.calendar.appointmentRect(f.ids[u'c']).translated(-f.viewport()->pos());
    // c goes from 11:00 to 12:30. The lower half is cut off so that the picture ends at about
    // 12:53, before e's block at 13:00.
    const QRect later = own.translated(0, 90).adjusted(0, 0, 0, -own.height() / 2);
    const auto grab = [&](const QRect &rect) {
        // Lets pending events run first, so the picture shows the state after the last input.
        QCoreApplication::processEvents();
        return f.viewport()->grab(rect).toImage();
    };
    // Both pictures are taken after the selection is set and before the press, so any difference
    // later comes from the drag.
    const QImage ownBefore = grab(own);
    const QImage laterBefore = grab(later);
    const QPoint from = f.centre(u'a');
    QTest::mousePress(f.viewport(), Qt::LeftButton, {}, from);
    TestSupport::moveHeld(f.viewport(), from + QPoint(0, 30));
    TestSupport::moveHeld(f.viewport(), from + QPoint(0, 90));
    QVERIFY(CalendarPrivate::get(&f.calendar)->edit.isGroupMove());
    // Faint where it was, and drawn where it would go.
    QVERIFY(grab(own) != ownBefore);
    QVERIFY(grab(later) != laterBefore);
    // Escape forgets the drag: nothing moved, nothing drawn moved.
    QTest::keyClick(&f.calendar, Qt::Key_Escape);
    // The button is still down when Escape is pressed, and its release must not drop anything
    // either.
    QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, from + QPoint(0, 90));
    // The first pictures show c as selected. Escape during a drag therefore has to keep the
    // selection, although without a drag it clears it.
    QCOMPARE(grab(own), ownBefore);
    QCOMPARE(grab(later), laterBefore);
    QCOMPARE(f.start(u'c'), QDateTime(monday, QTime(11, 0)));
}

void tst_CalendarSelection::groupPastTheDatesDoesNotMove_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("outer"); // the start of the one that would leave the dates
    QTest::addColumn<int>("key"); // 0: a drag of the other one

    const QDate last = Calendar::lastDate();
    const QDate first = Calendar::firstDate();
    // z is at 23:30-23:55, so an hour later it would lie past the last date, while a at noon has
    // room in both directions.
    QTest::newRow("dragged past the last day") << last << QTime(23, 30) << 0;
    QTest::newRow("dragged before the first day") << first << QTime(0, 0) << 0;
    // A quarter of an hour later z would still start on the last day, at 23:45, but end at 0:10 on
    // the next, so its end counts as well as its start.
    QTest::newRow("Control+Down past the last day") << last << QTime(23, 30) << int(Qt::Key_Down);
    QTest::newRow("Control+Up before the first day") << first << QTime(0, 0) << int(Qt::Key_Up);
}

void tst_CalendarSelection::groupPastTheDatesDoesNotMove()
{
    QFETCH(QDate, date);
    QFETCH(QTime, outer);
    QFETCH(int, key);

    Fixture f(1);
    f.calendar.setDate(date);
    // Fixture::add() counts days from Monday, so the appointments are added by their date here and
    // entered in `ids` by hand.
    const auto add = [&](QChar name, QTime start) {
        const QDateTime at(date, start);
        f.ids.insert(name, f.calendar.addAppointment(at, at.addSecs(25 * 60), QString(name)));
    };
    add(u'a', QTime(12, 0));
    add(u'z', outer);
    // The middle of a, about 12:12, is then some 72 pixels below 11:00, which leaves room to drag
    // it 60 pixels up as well as down.
    f.calendar.scrollToTime(QTime(11, 0));
    f.calendar.setSelectedAppointment(f.ids[u'a']);
    f.calendar.setSelectedAppointments({ f.ids[u'a'], f.ids[u'z'] });
    QCOMPARE(f.current(), u'a');
    QSignalSpy changed(&f.calendar, &Calendar::appointmentChanged);
    const QDateTime a = f.start(u'a');
    const QDateTime z = f.start(u'z');
    // `outer` is 23:30 or 0:00, so this tells which end of the dates is tried.
    const bool later = outer.hour() > 12;
    if (key == 0) {
        dragOn(f.viewport(), f.centre(u'a'), f.centre(u'a') + QPoint(0, later ? 60 : -60));
    } else {
        // This step has to move nothing. The count below shows it: the two signals are used up by
        // a and z in the second step.
        QTest::keyClick(&f.calendar, Qt::Key(key), Qt::ControlModifier);
        // A step that keeps the day moves both.
        QTest::keyClick(&f.calendar, later ? Qt::Key_Up : Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(changed.size(), 2);
        // One step from the beginning: z goes from 23:30 to 23:15, or from 0:00 to 0:15.
        QCOMPARE(f.start(u'z'), z.addSecs(later ? -15 * 60 : 15 * 60));
        return;
    }
    // a alone would have had room. A group that would leave the dates stays as a whole, unlike the
    // uneditable row in refusedRowSnapsBack(), which the others leave behind.
    QCOMPARE(changed.size(), 0);
    QCOMPARE(f.start(u'a'), a);
    QCOMPARE(f.start(u'z'), z);
}

void tst_CalendarSelection::keysMoveEverySelected_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("dayDelta");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("moving");

    const QString both = QStringLiteral("a ^b");
    QTest::newRow("Control+Down") << 1 << int(Qt::Key_Down) << Qt::LeftToRight << 15 << 0 << both
                                  << "ab";
    QTest::newRow("Control+Up") << 1 << int(Qt::Key_Up) << Qt::LeftToRight << -15 << 0 << both
                                << "ab";
    QTest::newRow("Control+Right")
            << 3 << int(Qt::Key_Right) << Qt::LeftToRight << 0 << 1 << both << "ab";
    // From right to left the later days lie to the left, so Control+Left goes a day on, as
    // Control+Right does from left to right.
    QTest::newRow("Control+Left, right to left")
            << 3 << int(Qt::Key_Left) << Qt::RightToLeft << 0 << 1 << both << "ab";
    // The current one taken out of the selection: the keys move nothing.
    QTest::newRow("Control+Down, current not selected")
            << 1 << int(Qt::Key_Down) << Qt::LeftToRight << 15 << 0 << "a ^b ^_"
            << "";
    QTest::newRow("Control+Right, current not selected")
            << 3 << int(Qt::Key_Right) << Qt::LeftToRight << 0 << 1 << "a ^b ^_"
            << "";
}

void tst_CalendarSelection::keysMoveEverySelected()
{
    QFETCH(int, days);
    QFETCH(int, key);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, minutes);
    QFETCH(int, dayDelta);
    QFETCH(QString, steps);
    QFETCH(QString, moving);

    Fixture f(days, direction);
    // All three are on Monday even when three days are shown, so a step of one day ends in a
    // column that is still visible.
    f.add(u'a', 0, QTime(9, 0), QTime(10, 0));
    f.add(u'b', 0, QTime(11, 0), QTime(11, 30));
    f.add(u'c', 0, QTime(13, 0), QTime(14, 0));
    f.run(steps);
    // After "a ^b ^_" this is a, with b current but outside the set. The keys act through the
    // current one, so a has to stay in place although it is selected.
    const QString selection = f.selectionText();
    QHash<QChar, QDateTime> before;
    for (QChar name : { u'a', u'b', u'c' })
        before.insert(name, f.start(name));
    QTest::keyClick(&f.calendar, Qt::Key(key), Qt::ControlModifier);
    const qint64 moved = qint64(minutes) * 60 + qint64(dayDelta) * 86400;
    // c is selected in no case and has to stay. An empty `moving` expects all three at their old
    // start.
    for (QChar name : { u'a', u'b', u'c' })
        QCOMPARE(f.start(name), before[name].addSecs(moving.contains(name) ? moved : 0));
    QCOMPARE(f.selectionText(), selection);
    QCOMPARE(f.current(), u'b');
}

void tst_CalendarSelection::accessibleStatesFollowTheSet()
{
    Fixture f(3);
    f.addFive();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&f.calendar);
    QVERIFY(iface);
    QVERIFY(iface->state().multiSelectable);
    QVERIFY(iface->state().extSelectable);
    // The children of the columns' appointments by name, and their index among the children.
    const auto child = [&](QChar name) -> std::pair<QAccessibleInterface *, int> {
        // Searched again at each call rather than remembered. The index is returned too, because
        // events name their child by it.
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface *c = iface->child(i);
            if (c && c->text(QAccessible::Name) == QString(name))
                return { c, i };
        }
        return { nullptr, -1 };
    };
    const auto selectedNames = [&] {
        QString names;
        // Goes through the letters and not the children, so the result reads from a to e whatever
        // order the children have.
        for (QChar name : QStringLiteral("abcde")) {
            QAccessibleInterface *c = child(name).first;
            if (c && c->state().selected)
                names += name;
        }
        return names;
    };
    f.run(QStringLiteral("a"));
    QCOMPARE(selectedNames(), QStringLiteral("a"));
    // Cleared so that an event from an earlier step cannot satisfy the check that follows.
    updates.clear();
    f.run(QStringLiteral("^d"));
    QCOMPARE(selectedNames(), QStringLiteral("ad"));
    QVERIFY(updates.contains(Update { QAccessible::SelectionAdd, child(u'd').second }));
    updates.clear();
    // The Control click left the anchor on d, so the span runs from b to d: a leaves the set, b
    // and c join it, and d, in it already, must not be told again.
    f.run(QStringLiteral("+b"));
    QCOMPARE(selectedNames(), QStringLiteral("bcd"));
    QVERIFY(updates.contains(Update { QAccessible::SelectionRemove, child(u'a').second }));
    QVERIFY(updates.contains(Update { QAccessible::SelectionAdd, child(u'b').second }));
    QVERIFY(updates.contains(Update { QAccessible::SelectionAdd, child(u'c').second }));
    QVERIFY(!updates.contains(Update { QAccessible::SelectionAdd, child(u'd').second }));
    // Back to one: told as the selection of one always was.
    updates.clear();
    f.run(QStringLiteral("c"));
    QCOMPARE(selectedNames(), QStringLiteral("c"));
    // One appointment selected alone is told by a Selection event, where changes within a larger
    // set are told by SelectionAdd and SelectionRemove.
    QVERIFY(updates.contains(Update { QAccessible::Selection, child(u'c').second }));
}

void tst_CalendarSelection::fullDayBandSelectsSeveral()
{
    Fixture f(1);
    f.addFive();
    for (QChar name : { u'x', u'y' })
        f.ids.insert(name, f.calendar.addFullDayAppointment(monday, QString(name)));
    // Full-day appointments are shown in a widget of their own, which run() cannot reach because
    // it clicks in the calendar's viewport.
    AllDayBand *band = CalendarPrivate::get(&f.calendar)->band;
    const auto click = [&](QChar name, Qt::KeyboardModifiers modifiers) {
        // The band's rows follow the order of dayAppointments(), so the position there is the row
        // to click; -1 would mean that the day does not have the appointment.
        const qsizetype row = f.calendar.dayAppointments().indexOf(f.ids[name]);
        QVERIFY(row >= 0);
        QTest::mouseClick(band->viewport(), Qt::LeftButton, modifiers,
                          band->rowRect(row).center() - band->viewport()->pos());
    };
    click(u'x', {});
    QCOMPARE(f.selectionText(), QStringLiteral("x"));
    // The full-day ones come first in the day's order.
    f.run(QStringLiteral("^b"));
    // Band and time grid share one selection: x came from the band, b from the grid, and y is
    // added from the band again.
    click(u'y', Qt::ControlModifier);
    QCOMPARE(f.selectionText(), QStringLiteral("xyb"));
    QCOMPARE(f.current(), u'y');
    // The anchor is y and the day's order begins x, y, a, b, so the span covers y and a, and both
    // x and b drop out.
    f.run(QStringLiteral("+a"));
    QCOMPARE(f.selectionText(), QStringLiteral("ya"));
}

QTEST_MAIN(tst_CalendarSelection)
#include "tst_calendarselection.moc"
