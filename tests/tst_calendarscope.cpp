// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "calendar_p.h"
#include "support/heldmouse.h"
#include <Zentrav/appointmentroles.h>
#include <Zentrav/calendar.h>
#include <Zentrav/translation.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using namespace Zentrav;
using TestSupport::dragOn;

namespace {

// Checks how the calendar settles which occurrences of a series a change is for, and that nothing
// is written to the model until that is settled. A test builds a Day, whose model logs writes,
// then creates a MenuAnswer, then completes a change by drag or key. The order matters: the change
// does not return while the menu's own event loop runs, so the timer that answers has to be
// running before it. Afterwards the test compares what was seen of the menu with the logged writes
// and the row's times.
const QDate day(2026, 3, 10);

// Local wall-clock time on the fixed day: at(8, 45) is 8:45 on 10 March 2026.
QDateTime at(int hour, int minute)
{
    return QDateTime(day, QTime(hour, minute));
}

// Every setData the calendar makes, role and value, in order. A change through EditRole is
// taken as a model of a series takes it: the row gets the new start and end.
class RecordingModel : public QStandardItemModel
{
public:
    struct Write
    {
        int row;
        int role;
        QVariant value;
    };

    // It says that it takes whole changes, as a model of series does.
    QHash<int, QByteArray> roleNames() const override
    {
        // Starts from the base class's names, so the standard roles stay known beside the three
        // added ones.
        QHash<int, QByteArray> names = QStandardItemModel::roleNames();
        names.insert(SeriesRole, "series");
        names.insert(OccurrenceRole, "occurrence");
        names.insert(EditRole, "edit");
        return names;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // Logged before anything else, so a write counts whatever becomes of it. A change made
        // directly on a QStandardItem does not pass through here and stays out of the log.
        writes.push_back({ index.row(), role, value });
        if (role != EditRole)
            return QStandardItemModel::setData(index, value, role);
        const QVariantMap change = value.toMap();
        // The calls name the base class on purpose: through this override one change would be
        // logged as three writes, and the tests that expect a single one would fail. A key missing
        // from the map would put an invalid QVariant in place of the time.
        QStandardItemModel::setData(index, change.value(QStringLiteral("start")), StartRole);
        QStandardItemModel::setData(index, change.value(QStringLiteral("end")), EndRole);
        return true;
    }

    QList<Write> writes;
};

// How a test gets past the question: what it saw of the menu, and the keys it answered with.
struct MenuSeen
{
    QString title;
    QString accessibleName;
    QStringList entries;
    QString active; // the entry active as it opened
    bool previewShown = false; // a drag's preview was still drawn while it was open
};

// Answers the next menu that pops up with `downs` presses of Down and then Enter, or with Escape
// for a negative count; the menu is inspected first. A menu runs its own event loop, so the
// answer comes from a timer.
class MenuAnswer : public QObject
{
public:
    MenuAnswer(int downs, std::function<void(QMenu *)> whileOpen = {})
        : m_downs(downs)
        , m_whileOpen(std::move(whileOpen))
    {
        // The timer ticks in whatever event loop is running, the menu's own included, so the
        // answer comes while the code that opened the menu is still waiting.
        connect(&m_timer, &QTimer::timeout, this, &MenuAnswer::poll);
        m_timer.start(5);
    }

    // Stays empty if no menu popped up during this object's lifetime, which is how tests show that
    // nothing was asked. Once set, it also stops any further answer.
    std::optional<MenuSeen> seen;
    // Called while the menu is open. It may be set after construction, since poll() does not run
    // before an event loop does; left unset, the record says false.
    std::function<bool()> previewShown;

private:
    void poll()
    {
        // The active popup is null when none is open, and the cast drops popups that are not
        // menus. With `seen` set the one answer has been used, and later ticks do nothing.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || seen)
            return;
        MenuSeen what;
        what.title = menu->title();
        what.accessibleName = menu->accessibleName();
        for (const QAction *action : menu->actions())
            what.entries << action->text();
        // With no active entry the text stays empty, so a comparison with the expected entry fails
        // instead of reading through a null pointer.
        what.active = menu->activeAction() ? menu->activeAction()->text() : QString();
        what.previewShown = previewShown && previewShown();
        // Set before the callback and the keys, because these may run events, and another tick
        // must not answer a second time.
        seen = what;
        // The callback or a key may close the menu and its owner may then delete it; the QPointer
        // turns null in that case, where a plain pointer would dangle.
        const QPointer<QMenu> guard(menu);
        if (m_whileOpen)
            m_whileOpen(menu);
        if (!guard || !guard->isVisible())
            return; // answered already
        if (m_downs < 0) {
            QTest::keyClick(menu, Qt::Key_Escape);
        } else {
            // The first entry is active as the menu opens, so the number of presses is the entry's
            // index: 0 takes the first, 2 the third.
            for (int i = 0; i < m_downs; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        }
        // Whatever happened, no menu may stay open: the test would wait in it for ever.
        if (guard && guard->isVisible())
            guard->close();
    }

    int m_downs;
    std::function<void(QMenu *)> m_whileOpen;
    QTimer m_timer;
};

// The ways a user completes a change: a drag half an hour down, Control+Up a quarter hour
// earlier, Control+Right into the next day's column.
enum class Way { Drag, KeyUp, KeyRight };

// A day with a weekly stand-up's occurrence at 9:00-9:30 and a single appointment at
// 11:00-12:00, at a pixel a minute, scrolled to 8:00, shown; for Control+Right, with the next
// day beside it.
struct Day
{
    explicit Day(Way way = Way::Drag)
    {
        model.appendRow(row(QStringLiteral("Stand-up"), at(9, 0), at(9, 30),
                            QStringLiteral("standup@example.com")));
        model.appendRow(row(QStringLiteral("Dentist"), at(11, 0), at(12, 0), QString()));
        calendar.setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
        calendar.setDate(day);
        calendar.setDayCount(way == Way::KeyRight ? 2 : 1);
        // Sixty pixels an hour make a pixel a minute, so the 30-pixel drag in change() is the half
        // hour that changed() adds.
        calendar.setHourHeight(60);
        calendar.resize(400, 600);
        calendar.setModel(&model);
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        calendar.scrollToTime(QTime(8, 0));
        // Ids are asked for once the model is set; 0 would mean that the calendar has no
        // appointment for the row.
        series = calendar.appointmentId(model.index(0, 0));
        single = calendar.appointmentId(model.index(1, 0));
        QVERIFY(series != 0 && single != 0);
    }

    static QStandardItem *row(const QString &subject, const QDateTime &start, const QDateTime &end,
                              const QString &seriesId)
    {
        // Passed on without a parent; the model takes ownership in appendRow().
        auto *item = new QStandardItem;
        item->setData(subject, SubjectRole);
        item->setData(start, StartRole);
        item->setData(end, EndRole);
        // Both roles are set together or not at all. With an empty id the row has neither, and
        // that makes the dentist's a single appointment.
        if (!seriesId.isEmpty()) {
            item->setData(seriesId, SeriesRole);
            item->setData(start, OccurrenceRole);
        }
        return item;
    }

    QPoint centre(AppointmentId id) const
    {
        // appointmentRect() is in the calendar's coordinates while the mouse events go to the
        // viewport, hence the shift by the viewport's position.
        return calendar.appointmentRect(id).center() - calendar.viewport()->pos();
    }
    CalendarPrivate *d() { return CalendarPrivate::get(&calendar); }

    void change(Way way, AppointmentId id)
    {
        // A drag presses on the appointment itself, but the keys act on the selected one, so it is
        // selected first. If a menu opens, this returns after it has been answered.
        if (way == Way::Drag) {
            dragOn(calendar.viewport(), centre(id), centre(id) + QPoint(0, 30));
        } else {
            calendar.setSelectedAppointment(id);
            QTest::keyClick(&calendar, way == Way::KeyUp ? Qt::Key_Up : Qt::Key_Right,
                            Qt::ControlModifier);
        }
    }
    // Where a change the way given takes an appointment from start to end.
    static std::pair<QDateTime, QDateTime> changed(Way way, const QDateTime &start,
                                                   const QDateTime &end)
    {
        // For the stand-up at 9:00-9:30, a drag gives 9:30-10:00, KeyUp gives 8:45-9:15, and
        // KeyRight gives 9:00-9:30 on 11 March.
        switch (way) {
        case Way::Drag:
            return { start.addSecs(30 * 60), end.addSecs(30 * 60) };
        case Way::KeyUp:
            return { start.addSecs(-15 * 60), end.addSecs(-15 * 60) };
        case Way::KeyRight:
            break;
        }
        // addDays keeps the time of day, which adding 86400 seconds would not do across a clock
        // change.
        return { start.addDays(1), end.addDays(1) };
    }
    // Reads the model and not the calendar, so it shows what was really stored.
    std::pair<QDateTime, QDateTime> times(int row) const
    {
        const QModelIndex index = model.index(row, 0);
        return { index.data(StartRole).toDateTime(), index.data(EndRole).toDateTime() };
    }

    RecordingModel model;
    Calendar calendar;
    AppointmentId series = 0;
    AppointmentId single = 0;
};

// Tests compare the whole map with this one, so a missing or an extra key fails as well as a wrong
// value.
QVariantMap editOf(const QDateTime &start, const QDateTime &end, EditScope scope)
{
    return { { QStringLiteral("start"), start },
             { QStringLiteral("end"), end },
             { QStringLiteral("scope"), int(scope) } };
}

// In the menu's order: the index of an entry is the number of Down presses that reaches it.
const QStringList scopeEntries { QStringLiteral("Only this occurrence"),
                                 QStringLiteral("This and following occurrences"),
                                 QStringLiteral("All occurrences") };

} // namespace

// addColumn<Way>() and QFETCH need the type known to Qt's meta-type system. The macro specialises
// a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Way)

class tst_CalendarScope : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuAsksBeforeWriting_data();
    void menuAsksBeforeWriting();
    void singleAppointmentIsNotAsked_data();
    void singleAppointmentIsNotAsked();
    void policyAnswers_data();
    void policyAnswers();
    void removalAsksItsOwnQuestion();
    void entryPressedByAssistiveTechnologyAnswers();
    void changeUnderTheQuestionIsNotWritten_data();
    void changeUnderTheQuestionIsNotWritten();
    // Last: a translation, once installed, stays for the rest of the binary.
    void menuIsTranslated();
};

void tst_CalendarScope::menuAsksBeforeWriting_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<int>("downs"); // -1: Escape
    QTest::addColumn<int>("scope");

    const char *names[] = { "only this", "this and following", "all" };
    for (const auto &[way, wayName] :
         { std::pair(Way::Drag, "drag"), std::pair(Way::KeyUp, "Ctrl+Up"),
           std::pair(Way::KeyRight, "Ctrl+Right") }) {
        // `i` is both the number of Down presses and the expected scope, so the values of
        // EditScope have to follow the menu's order: "drag, all" presses Down twice and expects
        // EditScope(2).
        for (int i = 0; i < 3; ++i)
            QTest::addRow("%s, %s", wayName, names[i]) << way << i << i;
        QTest::addRow("%s, Escape", wayName) << way << -1 << -1;
    }
}

void tst_CalendarScope::menuAsksBeforeWriting()
{
    QFETCH(Way, way);
    QFETCH(int, downs);
    QFETCH(int, scope);

    Day fixture(way);
    // Kept to tell a block that is back in its place from one that has moved.
    const QRect before = fixture.calendar.appointmentRect(fixture.series);
    QSignalSpy changed(&fixture.calendar, &Calendar::appointmentChanged);
    QList<RecordingModel::Write> writtenWhileOpen;
    // The log is copied while the menu is open. Read after change() has returned, it could not
    // tell a write made before the question from one made after the answer.
    MenuAnswer answer(downs, [&](QMenu *) { writtenWhileOpen = fixture.model.writes; });
    answer.previewShown = [&] {
        return !fixture.d()->previewRect().isEmpty();
    };
    fixture.change(way, fixture.series);

    QVERIFY(answer.seen);
    QCOMPARE(answer.seen->title, QStringLiteral("Change which occurrences?"));
    QCOMPARE(answer.seen->accessibleName, QStringLiteral("Change which occurrences?"));
    QCOMPARE(answer.seen->entries, scopeEntries);
    QCOMPARE(answer.seen->active, scopeEntries.first());
    // Asked before anything is written, with the drop's preview still drawn.
    QVERIFY(writtenWhileOpen.isEmpty());
    // The keys draw no preview, so it is expected for the drag alone.
    QCOMPARE(answer.seen->previewShown, way == Way::Drag);
    QVERIFY(!QApplication::activePopupWidget());

    // Escape gives up the whole change: no write, the old times, no preview, the block where it
    // was, and no signal.
    if (scope < 0) {
        QVERIFY(fixture.model.writes.isEmpty());
        QCOMPARE(fixture.times(0), std::pair(at(9, 0), at(9, 30)));
        QVERIFY(fixture.d()->previewRect().isEmpty());
        QCOMPARE(fixture.calendar.appointmentRect(fixture.series), before);
        QVERIFY(changed.isEmpty());
        return;
    }
    const auto [start, end] = Day::changed(way, at(9, 0), at(9, 30));
    // One write has to carry start, end and scope together; separate StartRole and EndRole writes
    // would fail here.
    QCOMPARE(fixture.model.writes.size(), 1);
    QCOMPARE(fixture.model.writes.first().row, 0);
    QCOMPARE(fixture.model.writes.first().role, int(EditRole));
    QCOMPARE(fixture.model.writes.first().value.toMap(), editOf(start, end, EditScope(scope)));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().value<Appointment>().startDateTime(), start);
    QVERIFY(fixture.calendar.appointmentRect(fixture.series) != before);
}

void tst_CalendarScope::singleAppointmentIsNotAsked_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("drag") << Way::Drag;
    QTest::newRow("Ctrl+Up") << Way::KeyUp;
    QTest::newRow("Ctrl+Right") << Way::KeyRight;
}

void tst_CalendarScope::singleAppointmentIsNotAsked()
{
    QFETCH(Way, way);

    Day fixture(way);
    // Answers with Escape, so a menu that opens against expectation is recorded and closed, and
    // does not hold the test in its event loop.
    MenuAnswer answer(-1);
    fixture.change(way, fixture.single);
    QVERIFY(!answer.seen);
    QCOMPARE(fixture.times(1), Day::changed(way, at(11, 0), at(12, 0)));
    // Written as a change of that row alone.
    QVERIFY(!fixture.model.writes.isEmpty());
    // Two forms of write are accepted: a whole change, where a missing scope counts as 0, or plain
    // start and end roles. Either way the stand-up's row 0 must not be touched.
    for (const RecordingModel::Write &write : std::as_const(fixture.model.writes)) {
        QCOMPARE(write.row, 1);
        if (write.role == EditRole)
            QCOMPARE(write.value.toMap().value(QStringLiteral("scope"), 0).toInt(),
                     int(EditScope::ThisOccurrence));
        else
            QVERIFY(write.role == StartRole || write.role == EndRole);
    }
}

void tst_CalendarScope::policyAnswers_data()
{
    QTest::addColumn<Calendar::ScopeQuestion>("question");
    // What the host does inside scopeRequested: answer with a scope, cancel, or nothing.
    QTest::addColumn<QList<int>>("hostCalls"); // a scope, or -1 for cancelScopeRequest
    QTest::addColumn<bool>("answerBefore"); // an answer given before any request
    QTest::addColumn<int>("scope"); // -1: nothing written

    using Q = Calendar::ScopeQuestion;
    const int following = int(EditScope::ThisAndFollowing);
    QTest::newRow("always this") << Q::AlwaysThisOccurrence << QList<int>() << false
                                 << int(EditScope::ThisOccurrence);
    QTest::newRow("always following")
            << Q::AlwaysThisAndFollowing << QList<int>() << false << following;
    QTest::newRow("always all") << Q::AlwaysAllOccurrences << QList<int>() << false
                                << int(EditScope::AllOccurrences);
    QTest::newRow("host answers") << Q::AskHost << QList<int> { following } << false << following;
    QTest::newRow("host's last answer counts")
            << Q::AskHost << QList<int> { int(EditScope::AllOccurrences), following } << false
            << following;
    QTest::newRow("host cancels") << Q::AskHost << QList<int> { -1 } << false << -1;
    QTest::newRow("host answers, then cancels")
            << Q::AskHost << QList<int> { following, -1 } << false << -1;
    QTest::newRow("host does not answer") << Q::AskHost << QList<int>() << false << -1;
    // The early answer is AllOccurrences. If it were kept for the next request, that scope would
    // be written, and the row expects no write.
    QTest::newRow("answer outside a request is ignored")
            << Q::AskHost << QList<int>() << true << -1;
    // 7 lies outside the three scopes and has to count as no answer.
    QTest::newRow("host answers with no scope") << Q::AskHost << QList<int> { 7 } << false << -1;
}

void tst_CalendarScope::policyAnswers()
{
    QFETCH(Calendar::ScopeQuestion, question);
    QFETCH(QList<int>, hostCalls);
    QFETCH(bool, answerBefore);
    QFETCH(int, scope);

    Day fixture;
    // No row uses the policy that shows the menu, which the other tests get without setting it, so
    // setting the policy is expected to signal once.
    QSignalSpy policy(&fixture.calendar, &Calendar::scopeQuestionChanged);
    fixture.calendar.setScopeQuestion(question);
    QCOMPARE(fixture.calendar.scopeQuestion(), question);
    QCOMPARE(policy.size(), 1);
    QCOMPARE(policy.first().first().value<Calendar::ScopeQuestion>(), question);

    QList<Appointment> requested;
    // Runs during change(), while the request is open. The last call decides: AllOccurrences
    // followed by ThisAndFollowing writes ThisAndFollowing, and a cancel after an answer writes
    // nothing.
    connect(&fixture.calendar, &Calendar::scopeRequested, this,
            [&](const Appointment &appointment) {
                requested << appointment;
                for (const int call : std::as_const(hostCalls)) {
                    if (call < 0)
                        fixture.calendar.cancelScopeRequest();
                    else
                        fixture.calendar.answerScopeRequest(EditScope(call));
                }
            });
    if (answerBefore)
        fixture.calendar.answerScopeRequest(EditScope::AllOccurrences);
    MenuAnswer answer(0);
    fixture.change(Way::KeyUp, fixture.series);

    QVERIFY(!answer.seen);
    if (question == Calendar::ScopeQuestion::AskHost) {
        // Asked about the occurrence as it was before the change.
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.first().Subject(), QStringLiteral("Stand-up"));
        QCOMPARE(requested.first().startDateTime(), at(9, 0));
    } else {
        QVERIFY(requested.isEmpty());
    }
    if (scope < 0) {
        QVERIFY(fixture.model.writes.isEmpty());
        QCOMPARE(fixture.times(0), std::pair(at(9, 0), at(9, 30)));
        return;
    }
    // Control+Up takes 9:00-9:30 a quarter of an hour back, so the one write holds 8:45-9:15 and
    // the row's scope.
    QCOMPARE(fixture.model.writes.size(), 1);
    QCOMPARE(fixture.model.writes.first().role, int(EditRole));
    QCOMPARE(fixture.model.writes.first().value.toMap(),
             editOf(at(8, 45), at(9, 15), EditScope(scope)));
}

void tst_CalendarScope::removalAsksItsOwnQuestion()
{
    // askScope() is called directly, with true for a removal, so the question is tested on its
    // own; the log has to be empty at the end.
    Day fixture;
    {
        // Two presses of Down reach the third entry. A MenuAnswer answers a single menu, so the
        // next block makes its own.
        MenuAnswer answer(2);
        const std::optional<EditScope> scope
                = fixture.d()->askScope(fixture.series, fixture.centre(fixture.series), true);
        QVERIFY(answer.seen);
        QCOMPARE(answer.seen->title, QStringLiteral("Remove which occurrences?"));
        QCOMPARE(answer.seen->accessibleName, QStringLiteral("Remove which occurrences?"));
        QCOMPARE(answer.seen->entries, scopeEntries);
        QCOMPARE(scope, std::optional(EditScope::AllOccurrences));
    }
    {
        // Escape comes back as nullopt, which the caller can tell from every scope, ThisOccurrence
        // included.
        MenuAnswer answer(-1);
        QCOMPARE(fixture.d()->askScope(fixture.series, fixture.centre(fixture.series), true),
                 std::nullopt);
        QVERIFY(answer.seen);
    }
    {
        // Not an occurrence: nothing to ask.
        MenuAnswer answer(-1);
        QCOMPARE(fixture.d()->askScope(fixture.single, fixture.centre(fixture.single), true),
                 std::optional(EditScope::ThisOccurrence));
        QVERIFY(!answer.seen);
    }
    {
        // The host is told it is a removal it answers for.
        fixture.calendar.setScopeQuestion(Calendar::ScopeQuestion::AskHost);
        QList<bool> removals;
        const QMetaObject::Connection told
                = connect(&fixture.calendar, &Calendar::scopeRequested, this,
                          [&](const Appointment &, bool removal) {
                              removals << removal;
                              fixture.calendar.answerScopeRequest(EditScope::ThisOccurrence);
                          });
        QCOMPARE(fixture.d()->askScope(fixture.series, fixture.centre(fixture.series), true),
                 std::optional(EditScope::ThisOccurrence));
        QCOMPARE(fixture.d()->askScope(fixture.series, fixture.centre(fixture.series), false),
                 std::optional(EditScope::ThisOccurrence));
        QCOMPARE(removals, (QList<bool> { true, false }));
        // The lambda refers to `removals`, which ends with this block while the calendar lives on,
        // so the connection has to end first.
        disconnect(told);
    }
    QVERIFY(fixture.model.writes.isEmpty());
}

void tst_CalendarScope::entryPressedByAssistiveTechnologyAnswers()
{
    Day fixture;
    // A screen reader presses an entry through its action, not through the menu's keys.
    QString pressed;
    // The count of -1 is a check as well: if the press did not close the menu, Escape would
    // follow, the change would be dropped, and the one write expected below would be missing.
    MenuAnswer answer(-1, [&](QMenu *menu) {
        // Children count from 0, so child(1) is the second entry, this and following occurrences.
        QAccessibleInterface *entry = QAccessible::queryAccessibleInterface(menu)->child(1);
        QVERIFY(entry && entry->actionInterface());
        pressed = entry->text(QAccessible::Name);
        entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    });
    fixture.change(Way::KeyUp, fixture.series);
    QVERIFY(answer.seen);
    QCOMPARE(pressed, scopeEntries.at(1));
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(fixture.model.writes.size(), 1);
    QCOMPARE(fixture.model.writes.first().value.toMap(),
             editOf(at(8, 45), at(9, 15), EditScope::ThisAndFollowing));
}

// Qt Test runs the slots in the order the class declares them, so this one comes last although its
// body stands earlier in the source.
void tst_CalendarScope::menuIsTranslated()
{
    Day fixture;
    // Installed after the calendar was built, and the calendar's locale stays British English: the
    // wording has to follow the installed translation.
    QVERIFY(installTranslation(QLocale(QLocale::German, QLocale::Germany),
                               QStringLiteral(ZENTRAV_TRANSLATIONS_DIR)));
    MenuAnswer answer(-1);
    fixture.change(Way::KeyUp, fixture.series);
    QVERIFY(answer.seen);
    QCOMPARE(answer.seen->title, QStringLiteral("Welche Termine der Serie \u00e4ndern?"));
    QCOMPARE(answer.seen->entries,
             QStringList({ QStringLiteral("Nur diesen Termin"),
                           QStringLiteral("Diesen und alle folgenden Termine"),
                           QStringLiteral("Alle Termine der Serie") }));
}

void tst_CalendarScope::changeUnderTheQuestionIsNotWritten_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("drag") << Way::Drag;
    QTest::newRow("Ctrl+Up") << Way::KeyUp;
    QTest::newRow("Ctrl+Right") << Way::KeyRight;
}

void tst_CalendarScope::changeUnderTheQuestionIsNotWritten()
{
    QFETCH(Way, way);

    Day fixture(way);
    // While the menu is open, the row moves on its own (another program saved the file, say):
    // the answer was for what the occurrence was, and the calendar writes nothing.
    MenuAnswer answer(0, [&](QMenu *) {
        // Set on the item, past RecordingModel::setData(), so the log is left to the calendar's
        // own writes. Between the two calls the row starts at 14:00 and ends at 9:30, and the
        // calendar has to bear that too.
        fixture.model.item(0)->setData(at(14, 0), StartRole);
        fixture.model.item(0)->setData(at(14, 30), EndRole);
    });
    fixture.change(way, fixture.series);
    QVERIFY(answer.seen);
    // The menu was answered with Enter on its first entry, so a write would show here if the
    // answer were still applied to the moved row.
    QVERIFY(fixture.model.writes.isEmpty());
    QCOMPARE(fixture.times(0), std::pair(at(14, 0), at(14, 30)));
    QVERIFY(fixture.d()->previewRect().isEmpty());
}

// Creates the QApplication that widgets need and runs the slots. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_CalendarScope)
#include "tst_calendarscope.moc"
