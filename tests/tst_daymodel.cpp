// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "daymodel.h"
#include "support/hourminute.h"

#include <Zentrav/failure.h>

#include <QHash>
#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

#include <set>

using namespace Zentrav;

namespace {

// Fixture offsets count from this date, so "+1~" means 10 March 2026 while a model shows it. A
// model moved to another date counts them from that one instead.
const QDate shownDate(2026, 3, 9);

// Hours past 24 reach into the next day.
using TestSupport::hourMinute;

// The result carries a time but no date. DayModel places such a value on the day it shows, so a
// test that needs some other day builds its times from linear milliseconds instead.
DateTime timeOfDay(QStringView text)
{
    return DateTime::fromMSecsOfDay(hourMinute(text));
}

// "9:00-9:45=A all=H 12:00-13:00=B" adds, in that order, a timed appointment A from 9:00 to
// 9:45 on the shown day, a full-day one H and a timed one B; "+1~9:00-10:00=C" puts C on the
// next day, "+-1~23:00-25:00=D" from 23:00 the day before to 1:00 on the shown day.
DayChange add(DayModel &model, const QString &fixture)
{
    // The records of the single additions are merged into one. With one item in the fixture its
    // id() names the new appointment; with several it is 0, as changesMerge() checks.
    DayChange change;
    for (const QString &item : fixture.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QStringView rest(item);
        qint64 dayOffset = 0;
        if (rest.startsWith(QLatin1Char('+'))) {
            // Despite its name, this holds the position of the tilde that ends the offset. For
            // "+-1~23:00-25:00=D" it is 3, so mid(1, 2) gives "-1" and the rest starts at "23:00".
            const qsizetype space = rest.indexOf(QLatin1Char('~'));
            dayOffset = rest.mid(1, space - 1).toInt();
            rest = rest.mid(space + 1);
        }
        // Items are split at spaces before this point, so a subject can't contain one.
        const qsizetype equals = rest.indexOf(QLatin1Char('='));
        const QString subject = rest.mid(equals + 1).toString();
        const QStringView when = rest.left(equals);
        // Full-day items must be dealt with before the dash is looked for, as "all" has no start
        // and end to split.
        if (when == u"all") {
            change.merge(model.addFullDay(model.dayNumber() + dayOffset, subject, QString()));
            continue;
        }
        const qsizetype dash = when.indexOf(QLatin1Char('-'));
        // Working in linear milliseconds lets hours past 24 carry over by plain addition.
        // "+-1~23:00-25:00" ends 90,000,000 ms after the previous day's midnight, which is
        // 3,600,000 ms into the shown day, or 1:00.
        const qint64 base = (model.dayNumber() + dayOffset) * DateTime::MSecsPerDay;
        change.merge(
                model.addTimed(DateTime::fromLinearMSecs(base + hourMinute(when.left(dash))),
                               DateTime::fromLinearMSecs(base + hourMinute(when.mid(dash + 1))),
                               subject, QString()));
    }
    return change;
}

// A change as text: each item as its kind ("+" added, "-" removed, "~" retimed, "=" re-texted),
// the subject it had, "*" when on the day shown and "!" when full-day; then what it means.
QString describe(const DayChange &change, const QHash<AppointmentId, QString> &subjects)
{
    // The words come out in a fixed order: cleared, the items, count, order, moved, band, current.
    // Expected strings have to be written in that order to compare equal.
    QStringList words;
    if (change.isCleared())
        words << QStringLiteral("cleared");
    for (const DayChange::Item &item : change.items()) {
        // The enumerator's value is the index, so the kinds must stay numbered 0 to 3 in the order
        // added, removed, retimed, re-texted. A new kind needs its own mark here, or the lookup
        // runs past the four.
        static const char kinds[] = "+-~=";
        // An identifier missing from the hash gives an empty subject. Callers therefore collect
        // subjects while the appointments are still held, since a removed one can't be looked up
        // in the model any more.
        QString word = QLatin1Char(kinds[int(item.kind)]) + subjects.value(item.id);
        if (item.shown)
            word += QLatin1Char('*');
        if (item.fullDay)
            word += QLatin1Char('!');
        words << word;
    }
    if (change.countChanged())
        words << QStringLiteral("count");
    if (change.orderChanged())
        words << QStringLiteral("order");
    if (change.blocksMoved())
        words << QStringLiteral("moved");
    if (change.fullDayChanged())
        words << QStringLiteral("band");
    // The layout flag counts only for a record that holds a change. This way an operation that did
    // nothing is described by an empty string, even if a current layout existed.
    if (change && change.layoutWasCurrent())
        words << QStringLiteral("current");
    return words.join(QLatin1Char(' '));
}

// The shown day's subjects in day order.
QString dayOrder(const DayModel &model)
{
    // Goes from day index to identifier to entry, so a wrong step in either lookup shows up as a
    // wrong subject in the tests that compare this string.
    QStringList subjects;
    for (qsizetype i = 0; i < model.count(); ++i)
        subjects << model.store().appointment(*model.find(model.idAt(i))).Subject();
    return subjects.join(QLatin1Char(' '));
}

// Gives the first held entry with this subject, or null. The pointer leads into the model's store,
// so callers take what they need from it before they change the model.
const DayModel::Entry *findSubject(const DayModel &model, const QString &subject)
{
    for (const auto &entry : model.store().entries()) {
        if (!entry.isRemoved() && entry.subject() == subject)
            return &entry;
    }
    return nullptr;
}

// The same appointments, in the same order, taken in by a model that never changed one.
void expectSameAsFresh(const DayModel &model)
{
    // Entries are added in store order because that order settles ties: equal spans and full-day
    // appointments keep the order of adding. The minimum length must be carried over too, as the
    // layout depends on it. A failing QCOMPARE returns from this helper alone, and the calling
    // test goes on.
    DayModel fresh(model.date());
    fresh.setMinimumLength(model.minimumLength());
    for (const auto &entry : model.store().entries()) {
        if (!entry.isRemoved())
            fresh.add(model.store().appointment(entry));
    }
    // count() leaves out removed entries, whereas size() may still include them, so only count()
    // can be compared with a store that never removed anything.
    QCOMPARE(model.store().count(), fresh.store().count());
    QCOMPARE(dayOrder(model), dayOrder(fresh));
    const DayLayout &a = model.layout();
    const DayLayout &b = fresh.layout();
    QCOMPARE(a.size(), b.size());
    // Placements are indexed by layout index, not by day order. Comparing them pairwise therefore
    // also demands that both models give the same layout index to the same appointment.
    for (qsizetype i = 0; i < a.size(); ++i) {
        QCOMPARE(a.placement(i).top, b.placement(i).top);
        QCOMPARE(a.placement(i).bottom, b.placement(i).bottom);
        QCOMPARE(a.placement(i).column, b.placement(i).column);
        QCOMPARE(a.placement(i).columns, b.placement(i).columns);
    }
}

} // namespace

// Qt Test finds the tests through the private slots, and a slot ending in _data supplies the rows
// for the one named before it. A new test must be declared here to run. The class has no fields:
// each test builds its own models, so none depends on what another left behind.
class tst_DayModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void changeRecords_data();
    void changeRecords();
    void changesMerge();
    void dayOrder_data();
    void dayOrder();
    void conversionsAreInverse();
    void namesOutsideTheDayAreNotFound();
    void timeOnlyValuesGoOnTheShownDay();
    void layoutState();
    void extendedLayoutEqualsAFreshOne();
    void refusedAdditionChangesNothing();
    void setDate();
    void setTimes_data();
    void setTimes();
    void setTimesRefusesFullDayAndUnknown();
    void removeAndReplaceShowWhatAFreshModelShows_data();
    void removeAndReplaceShowWhatAFreshModelShows();
    void removalsCompactTheStore();
    void dayContentsMatchAFullScan_data();
    void dayContentsMatchAFullScan();
};

void tst_DayModel::dayOrder_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("expected");
    QTest::newRow("timed by start") << "12:00-13:00=B 9:00-9:45=A"
                                    << "A B";
    QTest::newRow("longer first at the same start") << "9:00-9:30=short 9:00-11:00=long"
                                                    << "long short";
    QTest::newRow("equal spans keep the order of adding") << "9:00-10:00=X 9:00-10:00=Y"
                                                          << "X Y";
    // H2 comes before H1 because it was added first, and both come before Z although Z has a start
    // time early in the day. Only the timed ones are sorted by start.
    QTest::newRow("full-day first, in the order of adding")
            << "9:00-9:45=A all=H2 8:00-8:30=Z all=H1"
            << "H2 H1 Z A";
    QTest::newRow("other days left out") << "+1~9:00-10:00=next all=H +-1~all=before"
                                         << "H";
    // "late" runs until 1:00 on the shown day and so belongs to it as well. It sorts before A
    // because its real start, 23:00 the day before, is what counts.
    QTest::newRow("from the day before") << "1:00-2:00=A +-1~23:00-25:00=late"
                                         << "late A";
    // The end is exclusive: 24:00 is the first instant of the shown day, but an appointment ending
    // there takes up none of it.
    QTest::newRow("ending at midnight stays on its day") << "+-1~23:00-24:00=late 1:00-2:00=A"
                                                         << "A";
}

void tst_DayModel::dayOrder()
{
    QFETCH(QString, fixture);
    QFETCH(QString, expected);
    DayModel model(shownDate);
    add(model, fixture);
    // The qualifier is needed because the test slot of the same name hides the helper inside the
    // class.
    QCOMPARE(::dayOrder(model), expected);
}

// Every name of every appointment of a random day leads back to it.
void tst_DayModel::conversionsAreInverse()
{
    // The fixed seed makes the same day on each run, so a failure can be repeated.
    QRandomGenerator random(42);
    DayModel model(shownDate);
    for (int i = 0; i < 500; ++i) {
        if (random.bounded(10) == 0) {
            model.addFullDay(model.dayNumber(), QString::number(i), QString());
            continue;
        }
        const qint64 start = random.bounded(24 * 60) * 60'000LL;
        // Lengths run from 0 to 239 minutes, so appointments without any duration are among those
        // tested.
        const qint64 length = random.bounded(4 * 60) * 60'000LL;
        const qint64 base = model.dayNumber() * DateTime::MSecsPerDay;
        // The end is capped at midnight to keep the appointment within the shown day: a start at
        // 23:30 with three hours would reach 26:30 and is cut to 24:00. Starts go up to 23:59, so
        // the cap can't put an end before its start.
        model.addTimed(
                DateTime::fromLinearMSecs(base + start),
                DateTime::fromLinearMSecs(base + std::min(start + length, DateTime::MSecsPerDay)),
                QString::number(i), QString());
        if (random.bounded(50) == 0)
            (void)model.layout(); // some additions extend a built layout
    }
    // Everything was added on the shown day and nothing was removed, so the day must hold as many
    // appointments as the store has entries.
    QCOMPARE(model.count(), model.store().size());
    for (qsizetype index = 0; index < model.count(); ++index) {
        const AppointmentId id = model.idAt(index);
        QVERIFY(id != 0);
        QCOMPARE(model.dayIndexOf(id), index);
        QCOMPARE(model.find(id)->id(), id);
        const qint32 layoutIndex = model.layoutIndexAt(index);
        // Full-day appointments come first in day order and have no place in the layout, hence the
        // -1. For the timed ones, day index to layout index and back must give the starting value.
        if (index < model.fullDayCount()) {
            QCOMPARE(layoutIndex, -1);
            QCOMPARE(model.fullDayEntry(index).id(), id);
        } else {
            QCOMPARE(model.dayIndexOfLayoutIndex(layoutIndex), index);
            QCOMPARE(model.timedEntry(layoutIndex).id(), id);
        }
    }
    // Day order of the timed ones is drawing order: by top, longer first.
    const DayLayout &layout = model.layout();
    // Starts one past the first timed appointment, so that index - 1 is a timed one too and has a
    // placement.
    for (qsizetype index = model.fullDayCount() + 1; index < model.count(); ++index) {
        const auto &before = layout.placement(model.layoutIndexAt(index - 1));
        const auto &after = layout.placement(model.layoutIndexAt(index));
        // Equal bottoms are allowed, as two appointments with the same span are told apart only by
        // the order of adding.
        QVERIFY(before.top < after.top
                || (before.top == after.top && before.bottom >= after.bottom));
    }
}

void tst_DayModel::namesOutsideTheDayAreNotFound()
{
    DayModel model(shownDate);
    add(model, QStringLiteral("9:00-10:00=A +1~9:00-10:00=B"));
    const AppointmentId a = model.idAt(0);
    // Identifiers are handed out one after another here, so B, added right after A, has the next
    // one, and b + 1 further down names nothing yet.
    const AppointmentId b = a + 1;
    QVERIFY(model.find(b)); // held, but on another day
    QCOMPARE(model.dayIndexOf(b), -1);
    QVERIFY(!model.isShown(b));
    // 0 is the identifier that stands for no appointment; idAt() returns it for an index outside
    // the day, below as well as above.
    QCOMPARE(model.dayIndexOf(0), -1);
    QCOMPARE(model.dayIndexOf(b + 1), -1);
    QCOMPARE(model.idAt(-1), AppointmentId(0));
    QCOMPARE(model.idAt(1), AppointmentId(0));
    QCOMPARE(model.layoutIndexAt(1), -1);
    // Only A is laid out, so layout index 1 is already past the end.
    QCOMPARE(model.dayIndexOfLayoutIndex(1), -1);
    model.clear();
    QCOMPARE(model.dayIndexOf(a), -1);
    QVERIFY(!model.find(a));
    add(model, QStringLiteral("9:00-10:00=C"));
    QVERIFY(model.idAt(0) > b); // identifiers are never reused
}

void tst_DayModel::timeOnlyValuesGoOnTheShownDay()
{
    DayModel model(shownDate);
    model.addTimed(timeOfDay(u"9:00"), timeOfDay(u"9:45"), QStringLiteral("A"), QString());
    const Appointment a = model.store().appointment(*model.find(model.idAt(0)));
    QCOMPARE(a.start().date(), shownDate);
    QCOMPARE(a.start().time(), QTime(9, 0));
    QCOMPARE(a.end().date(), shownDate);
    QVERIFY(model.setDate(shownDate.addDays(1)));
    QCOMPARE(model.count(), 0); // it stays on the day it was added to
}

// A model starts out Stale, layout() makes it Current, and a timed addition to the shown day after
// that makes it Appended. The bare layout() calls between the checks bring the state back to
// Current, so that the next step has something to change.
void tst_DayModel::layoutState()
{
    using State = DayModel::LayoutState;
    DayModel model(shownDate);
    QCOMPARE(model.layoutState(), State::Stale);
    add(model, QStringLiteral("9:00-10:00=A"));
    (void)model.layout();
    QCOMPARE(model.layoutState(), State::Current);
    add(model, QStringLiteral("+1~9:00-10:00=elsewhere all=H"));
    QCOMPARE(model.layoutState(), State::Current); // nothing timed of this day changed
    add(model, QStringLiteral("9:30-10:30=B"));
    QCOMPARE(model.layoutState(), State::Appended);
    // Asking whether an appointment is shown lays nothing out: additions stay cheap.
    QVERIFY(model.isShown(model.store().at(model.store().size() - 1).id()));
    QCOMPARE(model.layoutState(), State::Appended);
    add(model, QStringLiteral("11:00-12:00=C"));
    QCOMPARE(model.layoutState(), State::Appended);
    (void)model.layout();
    // Setting the value already in force must not throw the layout away; only a different minimum
    // length, as in the next step, does.
    model.setMinimumLength(model.minimumLength());
    QCOMPARE(model.layoutState(), State::Current);
    model.setMinimumLength(15 * 60'000);
    QCOMPARE(model.layoutState(), State::Stale);
    (void)model.layout();
    QVERIFY(model.setDate(shownDate.addDays(1)));
    QCOMPARE(model.layoutState(), State::Stale);
    (void)model.layout();
    model.clear();
    QCOMPARE(model.layoutState(), State::Stale);
}

// Additions between layouts extend the old one; the result must not differ from laying out
// the day afresh.
void tst_DayModel::extendedLayoutEqualsAFreshOne()
{
    DayModel extended(shownDate);
    extended.setMinimumLength(20 * 60'000);
    const QString first = QStringLiteral("9:00-9:45=1 9:30-11:00=2 12:30-14:00=3");
    // The second batch is chosen to disturb the first. Item 4 overlaps both 2 and 3, which had
    // nothing to do with each other before; 6 lasts five minutes, less than the minimum length of
    // 20; and 7 has the same span as 1, so the order of adding must decide.
    const QString second = QStringLiteral("10:00-12:45=4 11:00-13:00=5 9:00-9:05=6 9:00-9:45=7");
    add(extended, first);
    (void)extended.layout();
    add(extended, second);
    // Makes sure that the next layout() starts from an extended layout. If the state were Stale,
    // both models would be laid out from scratch and the comparison would show nothing.
    QCOMPARE(extended.layoutState(), DayModel::LayoutState::Appended);

    DayModel fresh(shownDate);
    fresh.setMinimumLength(20 * 60'000);
    // The items must go in with the same order as in the other model, or ties such as 1 and 7
    // would come out differently.
    add(fresh, first + QLatin1Char(' ') + second);
    const DayLayout &a = extended.layout();
    const DayLayout &b = fresh.layout();
    QCOMPARE(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        QCOMPARE(a.placement(i).top, b.placement(i).top);
        QCOMPARE(a.placement(i).bottom, b.placement(i).bottom);
        QCOMPARE(a.placement(i).column, b.placement(i).column);
        QCOMPARE(a.placement(i).columns, b.placement(i).columns);
        QCOMPARE(a.order()[size_t(i)], b.order()[size_t(i)]);
    }
    QCOMPARE(::dayOrder(extended), ::dayOrder(fresh));
}

void tst_DayModel::refusedAdditionChangesNothing()
{
    DayModel model(shownDate);
    add(model, QStringLiteral("9:00-10:00=A"));
    (void)model.layout();
    // The first call has a bad start and a good end, the second a good start and a bad end, so a
    // check on only one of the two would be noticed.
    QVERIFY_THROWS_EXCEPTION(InvalidArgumentFailure,
                             model.addTimed(DateTime(qInf()), timeOfDay(u"10:00"),
                                            QStringLiteral("bad"), QString()));
    QVERIFY_THROWS_EXCEPTION(
            InvalidArgumentFailure,
            model.addTimed(timeOfDay(u"9:00"), DateTime(1e9), QStringLiteral("bad"), QString()));
    // A refused addition must leave no trace: one entry in the store, one on the day, and the
    // layout built before still current.
    QCOMPARE(model.store().size(), 1);
    QCOMPARE(model.count(), 1);
    QCOMPARE(model.layoutState(), DayModel::LayoutState::Current);
}

void tst_DayModel::setDate()
{
    DayModel model(shownDate);
    add(model, QStringLiteral("9:00-10:00=A +1~all=B"));
    // setDate() returns false both for a date it refuses and for the one already shown. In each
    // case the day shown stays as it was.
    QVERIFY(!model.setDate(shownDate)); // the same day
    QVERIFY(!model.setDate(QDate()));
    // The range includes both its ends: one day before the first and one after the last are
    // refused, while the last date itself is accepted further down.
    QVERIFY(!model.setDate(DateTime::firstDate().addDays(-1)));
    QVERIFY(!model.setDate(DateTime::lastDate().addDays(1)));
    QCOMPARE(model.date(), shownDate);
    QCOMPARE(::dayOrder(model), QStringLiteral("A"));
    QVERIFY(model.setDate(shownDate.addDays(1)));
    // Day numbers count days from DateTime::epoch(), which is why the other tests can multiply
    // them by MSecsPerDay to get linear milliseconds.
    QCOMPARE(model.dayNumber(), DateTime::epoch().daysTo(shownDate) + 1);
    QCOMPARE(::dayOrder(model), QStringLiteral("B"));
    QVERIFY(model.setDate(DateTime::lastDate()));
    QCOMPARE(model.count(), 0);
}

void tst_DayModel::setTimes_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("subject"); // the one that gets new times
    QTest::addColumn<qint64>("dayOffset"); // of the new times, from the shown day
    QTest::addColumn<QString>("times");
    QTest::addColumn<QString>("expected"); // the day order after
    const QString day = QStringLiteral("9:00-10:00=A 11:00-12:00=B 13:00-14:00=C");
    QTest::newRow("earlier in the day") << day << "C" << qint64(0) << "8:00-9:00"
                                        << "C A B";
    QTest::newRow("later in the day") << day << "A" << qint64(0) << "15:00-16:00"
                                      << "B C A";
    // D starts with A at 9:00 but is shorter, so it comes second at first. Stretched to 11:00 it
    // is the longer one and moves ahead, though its start never changed.
    QTest::newRow("longer, the same start")
            << day + QStringLiteral(" 9:00-9:30=D") << "D" << qint64(0) << "9:00-11:00"
            << "D A B C";
    QTest::newRow("to the next day") << day << "B" << qint64(1) << "11:00-12:00"
                                     << "A C";
    QTest::newRow("from another day onto it")
            << day + QStringLiteral(" +1~9:00-10:00=N") << "N" << qint64(0) << "10:00-11:00"
            << "A N B C";
    // C now ends at 1:00 the next day but still starts on the shown one, so it must not drop out
    // of the day.
    QTest::newRow("into the next day stays") << day << "C" << qint64(0) << "23:00-25:00"
                                             << "A B C";
}

// The entry keeps its identifier and store index, so every name of the day must still lead back
// to the right appointment after the day's order changed.
void tst_DayModel::setTimes()
{
    QFETCH(QString, fixture);
    QFETCH(QString, subject);
    QFETCH(qint64, dayOffset);
    QFETCH(QString, times);
    QFETCH(QString, expected);
    DayModel model(shownDate);
    model.setMinimumLength(10 * 60'000);
    add(model, fixture);
    AppointmentId id = 0;
    for (const auto &entry : model.store().entries()) {
        if (entry.subject() == subject)
            id = entry.id();
    }
    QVERIFY(id != 0);
    (void)model.layout();
    const qsizetype dash = times.indexOf(QLatin1Char('-'));
    const qint64 base = (model.dayNumber() + dayOffset) * DateTime::MSecsPerDay;
    QVERIFY(model.setTimes(
            id, DateTime::fromLinearMSecs(base + hourMinute(QStringView(times).left(dash))),
            DateTime::fromLinearMSecs(base + hourMinute(QStringView(times).mid(dash + 1)))));
    // The layout was built just before the call, so Stale can only come from setTimes(). In each
    // row the appointment is on the shown day before or after the change, so there is no row where
    // the layout could be kept.
    QCOMPARE(model.layoutState(), DayModel::LayoutState::Stale);
    QCOMPARE(::dayOrder(model), expected);
    QCOMPARE(model.find(id)->subject(), subject);
    for (qsizetype index = 0; index < model.count(); ++index) {
        const AppointmentId at = model.idAt(index);
        QCOMPARE(model.dayIndexOf(at), index);
        if (index >= model.fullDayCount())
            QCOMPARE(model.timedEntry(model.layoutIndexAt(index)).id(), at);
    }
    // The layout is the one a day added afresh with these times gets.
    DayModel fresh(shownDate);
    fresh.setMinimumLength(10 * 60'000);
    // Adds the entries with their present times in store order. An entry that left the shown day
    // goes along too and must stay out of the fresh model's day as well.
    for (const auto &entry : model.store().entries())
        fresh.addTimed(entry.start(), entry.end(), entry.subject(), QString());
    QCOMPARE(::dayOrder(fresh), expected);
    const DayLayout &a = model.layout();
    const DayLayout &b = fresh.layout();
    QCOMPARE(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        QCOMPARE(a.placement(i).top, b.placement(i).top);
        QCOMPARE(a.placement(i).column, b.placement(i).column);
        QCOMPARE(a.placement(i).columns, b.placement(i).columns);
    }
}

void tst_DayModel::setTimesRefusesFullDayAndUnknown()
{
    DayModel model(shownDate);
    add(model, QStringLiteral("9:00-10:00=A all=H +1~9:00-10:00=elsewhere"));
    (void)model.layout();
    // The full-day appointment has day index 0, although A was added before it.
    const AppointmentId holiday = model.idAt(0);
    QVERIFY(!model.setTimes(holiday, timeOfDay(u"9:00"), timeOfDay(u"10:00")));
    QVERIFY(!model.setTimes(0, timeOfDay(u"9:00"), timeOfDay(u"10:00")));
    QVERIFY(!model.setTimes(holiday + 100, timeOfDay(u"9:00"), timeOfDay(u"10:00")));
    QCOMPARE(model.layoutState(), DayModel::LayoutState::Current);
    // Another day's appointment moved within its day leaves the shown day's layout alone.
    const AppointmentId elsewhere = model.store().at(2).id();
    const qint64 next = (model.dayNumber() + 1) * DateTime::MSecsPerDay;
    QVERIFY(model.setTimes(elsewhere, DateTime::fromLinearMSecs(next + hourMinute(u"10:00")),
                           DateTime::fromLinearMSecs(next + hourMinute(u"11:00"))));
    QCOMPARE(model.layoutState(), DayModel::LayoutState::Current);
    QCOMPARE(::dayOrder(model), QStringLiteral("H A"));
    // A time without a date goes on the shown day, as an addition's does.
    QVERIFY(model.setTimes(elsewhere, timeOfDay(u"7:00"), timeOfDay(u"8:00")));
    QCOMPARE(::dayOrder(model), QStringLiteral("H elsewhere A"));
    QCOMPARE(model.find(elsewhere)->start().date(), shownDate);
}

// The rows aim at days that an index by start date alone would miss. In "over several days", L
// starts three days before the shown day and lasts 90 hours, so it ends at 4:00 the day after. In
// "weeks and years", W and Y start before the eleven days checked and end after them. Spans ending
// exactly at 24:00 or 48:00 must not appear on the day after.
void tst_DayModel::dayContentsMatchAFullScan_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("one day") << "9:00-10:00=A all=H 9:00-9:00=Z";
    QTest::newRow("across midnight")
            << "+-1~23:00-25:00=D 22:00-26:00=N +1~23:30-24:30=L 0:00-24:00=W +1~all=H";
    QTest::newRow("over several days")
            << "+-3~10:00-100:00=L 8:00-80:00=M +2~all=H +-2~0:00-48:00=E 11:00-11:30=S";
    QTest::newRow("weeks and years") << "+-10~0:00-600:00=W +-400~0:00-17520:00=Y 9:00-10:00=A";
}

// Every day around the fixture's shows what a scan of the whole store finds on it, full-day
// ones in the order of adding, also after appointments moved from day to day.
void tst_DayModel::dayContentsMatchAFullScan()
{
    QFETCH(QString, fixture);
    DayModel model(shownDate);
    add(model, fixture);
    // A failing QCOMPARE returns from the lambda only. That is why the test asks
    // currentTestFailed() after the first call before it goes on to move appointments.
    const auto check = [&model] {
        for (int offset = -5; offset <= 5; ++offset) {
            model.setDate(shownDate.addDays(offset));
            // Full-day identifiers go into a list because their order matters, timed ones into a
            // set because here only membership does. The order of timed ones is left to the
            // dayOrder() test.
            QList<AppointmentId> fullDay;
            std::set<AppointmentId> timed;
            for (const auto &entry : model.store().entries()) {
                if (!AppointmentStore::covers(entry, model.dayNumber()))
                    continue;
                if (entry.isFullDay())
                    fullDay.append(entry.id());
                else
                    timed.insert(entry.id());
            }
            QList<AppointmentId> shownFullDay;
            std::set<AppointmentId> shownTimed;
            for (qsizetype i = 0; i < model.count(); ++i) {
                if (i < model.fullDayCount())
                    shownFullDay.append(model.idAt(i));
                else
                    shownTimed.insert(model.idAt(i));
            }
            QCOMPARE(shownFullDay, fullDay);
            QCOMPARE(shownTimed, timed);
            // The sets would hide an appointment that the day lists twice; the plain count
            // doesn't.
            QCOMPARE(model.timedCount(), qsizetype(timed.size()));
        }
    };
    check();
    if (QTest::currentTestFailed())
        return;
    // Each timed one a day and a half later, the shown day being another one each time.
    for (qsizetype i = 0; i < model.store().size(); ++i) {
        // The loop can go by store index while it changes times, because retiming leaves an entry
        // at its index.
        const auto &entry = model.store().at(i);
        if (entry.isFullDay())
            continue;
        // 36 hours change the day and the time of day at once: 9:00 to 10:00 becomes 21:00 to
        // 22:00 on the next day.
        const qint64 shift = 36 * DateTime::MSecsPerHour;
        // With the shown day cycling through offsets 0, 1 and 2, the moves differ in how they
        // touch the day on show, which must not affect how the store files the appointment.
        model.setDate(shownDate.addDays(i % 3));
        QVERIFY(model.setTimes(entry.id(), DateTime::fromLinearMSecs(entry.startMSecs() + shift),
                               DateTime::fromLinearMSecs(entry.endMSecs() + shift)));
    }
    check();
}

void tst_DayModel::removeAndReplaceShowWhatAFreshModelShows_data()
{
    QTest::addColumn<QString>("change"); // "-B" removes B; "B=<item>" replaces B with the item
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("layoutKept"); // the shown day's layout stays as it was

    QTest::newRow("remove a timed one") << QStringLiteral("-B") << QStringLiteral("H A C") << false;
    // Full-day appointments take no part in the layout of timed ones, so the layout survives when
    // one goes.
    QTest::newRow("remove a full-day one")
            << QStringLiteral("-H") << QStringLiteral("A B C") << true;
    QTest::newRow("remove one of another day")
            << QStringLiteral("-N") << QStringLiteral("H A B C") << true;
    QTest::newRow("new times, new order")
            << QStringLiteral("A=13:00-14:00") << QStringLiteral("H B C A") << false;
    QTest::newRow("to another day")
            << QStringLiteral("B=+1~9:00-10:00") << QStringLiteral("H A C") << false;
    QTest::newRow("from another day")
            << QStringLiteral("N=8:00-8:30") << QStringLiteral("H N A B C") << false;
    // C lands after H because full-day ones keep the order of adding, and C was the last one
    // added. Replacing doesn't send it to the end or the front.
    QTest::newRow("timed to full-day")
            << QStringLiteral("C=all") << QStringLiteral("H C A B") << false;
    QTest::newRow("full-day to timed")
            << QStringLiteral("H=7:00-8:00") << QStringLiteral("H A B C") << false;
    // The test sets a location on each replacement, so here the location is the only difference
    // and the layout can stay.
    QTest::newRow("same times, a location")
            << QStringLiteral("B=9:30-11:00") << QStringLiteral("H A B C") << true;
    QTest::newRow("another day, same times")
            << QStringLiteral("N=+1~10:00-11:00") << QStringLiteral("H A B C") << true;
}

void tst_DayModel::removeAndReplaceShowWhatAFreshModelShows()
{
    QFETCH(QString, change);
    QFETCH(QString, expected);
    QFETCH(bool, layoutKept);
    DayModel model(shownDate);
    add(model, QStringLiteral("9:00-9:45=A all=H 9:30-11:00=B +1~9:00-10:00=N 12:00-13:00=C"));
    (void)model.layout();
    if (change.startsWith(QLatin1Char('-'))) {
        const auto *entry = findSubject(model, change.mid(1));
        const AppointmentId id = entry->id();
        QVERIFY(model.remove(id));
        QVERIFY(!model.find(id));
        QVERIFY(!model.remove(id));
        QCOMPARE(model.dayIndexOf(id), qsizetype(-1));
    } else {
        const QString subject = change.left(change.indexOf(QLatin1Char('=')));
        const AppointmentId id = findSubject(model, subject)->id();
        // The replacement, read by the fixture parser from a model of its own.
        DayModel scratch(shownDate);
        // Turns the row's text round into a fixture item: "B=+1~9:00-10:00" becomes
        // "+1~9:00-10:00=B". The scratch model shows the same date, so the offset means the same
        // day in both.
        add(scratch, change.mid(subject.size() + 1) + QLatin1Char('=') + subject);
        Appointment value = scratch.store().appointment(scratch.store().at(0));
        value.setLocation(QStringLiteral("Room 2"));
        QVERIFY(model.replace(id, value));
        QCOMPARE(model.store().location(*model.find(id)), QStringLiteral("Room 2"));
        // The entry keeps its own identifier, whatever the value copied from the scratch model
        // brings along.
        QCOMPARE(model.find(id)->id(), id);
    }
    // Must be checked before expectSameAsFresh(), whose call to layout() would make the state
    // Current in each row.
    QCOMPARE(model.layoutState() == DayModel::LayoutState::Current, layoutKept);
    QCOMPARE(::dayOrder(model), expected);
    expectSameAsFresh(model);
    QVERIFY(!model.replace(0, Appointment()));
}

void tst_DayModel::removalsCompactTheStore()
{
    DayModel model(shownDate);
    std::vector<AppointmentId> ids;
    for (int i = 0; i < 300; ++i) {
        // Spreads 300 appointments over three days, 100 on each. Each lasts an hour and those of
        // one day start three minutes apart, so they overlap heavily and the layout has many
        // columns to get right.
        const qint64 base = (model.dayNumber() + i % 3) * DateTime::MSecsPerDay + i * 60'000;
        ids.push_back(model.addTimed(DateTime::fromLinearMSecs(base),
                                     DateTime::fromLinearMSecs(base + 3'600'000),
                                     QString::number(i), QString())
                              .id());
    }
    (void)model.layout();
    // Every removal but each tenth: more removed than held, so the store drops them.
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i % 10 != 0)
            QVERIFY(model.remove(ids[i]));
    }
    // The limit is loose on purpose: 30 are held, but some removed entries may still take up room.
    // It is enough that the store has shrunk at all.
    QVERIFY(model.store().size() < 300);
    QCOMPARE(model.store().count(), qsizetype(30));
    // Dropping entries shifts the store indices of those that stay, so each kept identifier must
    // still be found, and each removed one must not.
    for (size_t i = 0; i < ids.size(); ++i)
        QCOMPARE(model.find(ids[i]) != nullptr, i % 10 == 0);
    expectSameAsFresh(model);
    // Identifiers are never reused.
    const AppointmentId next
            = model.addFullDay(model.dayNumber(), QStringLiteral("New"), QString()).id();
    // ids.back() belongs to i = 299, which was removed, so its identifier has to stay retired even
    // though the appointment is gone.
    QVERIFY(next > ids.back());
}

// The model holds A and B on the shown day, H full-day and C on the next day. "laidOut" says
// whether a layout was built before the operation, which "current" in the expected text reflects.
void tst_DayModel::changeRecords_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("laidOut");
    QTest::addColumn<QString>("expected");
    QTest::newRow("timed on the day") << "add 13:00-14:00=N" << true << "+N* count current";
    QTest::newRow("timed on the day, layout behind") << "add 13:00-14:00=N" << false << "+N* count";
    QTest::newRow("timed on another day") << "add +1~13:00-14:00=N" << true << "+N count current";
    // An addition reports no "order", not even here, where N goes in after H and pushes the day
    // indices of A and B up by one. Removals from the shown day do report it.
    QTest::newRow("full-day on the day") << "add all=N" << true << "+N*! count band current";
    QTest::newRow("full-day on another day") << "add +1~all=N" << true << "+N! count current";
    QTest::newRow("retimed") << "times A 14:00-15:00" << true << "~A* order moved current";
    // The star means that the appointment was on the shown day before or after the change, so a
    // move off the day and a move onto it both carry it.
    QTest::newRow("retimed off the day")
            << "times A +1~14:00-15:00" << true << "~A* order moved current";
    QTest::newRow("retimed onto the day")
            << "times C 14:00-15:00" << true << "~C* order moved current";
    QTest::newRow("retimed elsewhere") << "times C +1~14:00-15:00" << true << "~C current";
    QTest::newRow("retimed full-day") << "times H 14:00-15:00" << true << "";
    QTest::newRow("re-texted") << "text A" << true << "=A* order current";
    // Without a current layout, the record says "moved" even though only the location changed;
    // with one, as in the row before, it doesn't.
    QTest::newRow("re-texted, layout behind") << "text A" << false << "=A* order moved";
    QTest::newRow("re-texted full-day") << "text H" << true << "=H*! order band current";
    QTest::newRow("re-texted elsewhere") << "text C" << true << "=C current";
    // Leaving the timed ones for the full-day ones touches both areas, hence "moved" and "band"
    // together. The item is marked as full-day, which is what it became.
    QTest::newRow("made full-day") << "fullday A" << true << "~A*! order moved band current";
    QTest::newRow("removed") << "remove B" << true << "-B* count order moved current";
    QTest::newRow("removed full-day") << "remove H" << true << "-H*! count order band current";
    QTest::newRow("removed elsewhere") << "remove C" << true << "-C count current";
    QTest::newRow("removed, none") << "remove none" << true << "";
    // A clear lists no single items and reports no current layout, although one had been built.
    QTest::newRow("cleared") << "clear" << true << "cleared count moved band";
}

void tst_DayModel::changeRecords()
{
    QFETCH(QString, operation);
    QFETCH(bool, laidOut);
    QFETCH(QString, expected);
    DayModel model(shownDate);
    add(model, QStringLiteral("9:00-10:00=A 11:00-12:00=B all=H +1~9:00-10:00=C"));
    if (laidOut)
        (void)model.layout();
    else
        model.invalidateLayout();
    // Collected before the operation, because a removed or cleared appointment has no subject left
    // to read from the model afterwards.
    QHash<AppointmentId, QString> subjects;
    for (const auto &entry : model.store().entries())
        subjects.insert(entry.id(), entry.subject());
    const QStringList words = operation.split(QLatin1Char(' '));
    // An unknown subject such as "none" gives 0, which the model answers with an empty record.
    auto idOf = [&](const QString &subject) -> AppointmentId {
        const DayModel::Entry *entry = findSubject(model, subject);
        return entry ? entry->id() : 0;
    };
    DayChange change;
    if (words[0] == u"add") {
        change = add(model, words[1]);
        // The new appointment's identifier is known only from the record. This works because a
        // single addition names exactly one.
        subjects.insert(change.id(), QStringLiteral("N"));
    } else if (words[0] == u"times") {
        const qsizetype tilde = words[2].indexOf(QLatin1Char('~'));
        const qint64 day = model.dayNumber() + (tilde < 0 ? 0 : words[2].mid(1, tilde - 1).toInt());
        // Without a tilde the index is -1, so mid(0) takes the whole text and the offset above is
        // 0.
        const QString when = words[2].mid(tilde + 1);
        const qsizetype dash = when.indexOf(QLatin1Char('-'));
        const qint64 base = day * DateTime::MSecsPerDay;
        change = model.setTimes(idOf(words[1]),
                                DateTime::fromLinearMSecs(base + hourMinute(when.left(dash))),
                                DateTime::fromLinearMSecs(base + hourMinute(when.mid(dash + 1))));
    } else if (words[0] == u"text" || words[0] == u"fullday") {
        const AppointmentId id = idOf(words[1]);
        // "text" changes the copy's location and keeps its times, while "fullday" builds a new
        // value from the old start and subject. The 0 given as its identifier does no harm, as
        // replace() goes by the id passed to it.
        Appointment value = model.store().appointment(*model.find(id));
        if (words[0] == u"text")
            value.setLocation(QStringLiteral("Room 2"));
        else
            value = Appointment(0, value.start(), value.start(), value.Subject(), QString(), true);
        change = model.replace(id, value);
    } else if (words[0] == u"remove") {
        change = model.remove(idOf(words[1]));
    } else {
        change = model.clear();
    }
    QCOMPARE(describe(change, subjects), expected);
    // The record's truth value must agree with its content: false exactly when nothing happened.
    QCOMPARE(bool(change), !expected.isEmpty());
}

void tst_DayModel::changesMerge()
{
    // A batch told as one change: a clear forgets what came before it, not what comes after.
    DayModel model(shownDate);
    DayChange batch = add(model, QStringLiteral("9:00-10:00=A"));
    batch.merge(model.clear());
    const DayChange added = add(model, QStringLiteral("11:00-12:00=B +1~9:00-10:00=C"));
    batch.merge(added);
    // Gathered after the clear, so A is no longer in it. If A's item had survived the merge, it
    // would show up as a mark without a subject.
    QHash<AppointmentId, QString> subjects;
    for (const auto &entry : model.store().entries())
        subjects.insert(entry.id(), entry.subject());
    // "moved" and "band" come from the clear alone, since additions of timed appointments report
    // neither.
    QCOMPARE(describe(batch, subjects), QStringLiteral("cleared +B* +C count moved band"));
    QCOMPARE(batch.id(), AppointmentId(0)); // a change of two names none

    // The layout's state before the first change of a batch is the batch's.
    DayChange grown;
    (void)model.layout();
    grown.merge(add(model, QStringLiteral("13:00-14:00=D")));
    // By now D has made the layout Appended, so E's own record doesn't find it current. The merged
    // one must keep the answer of the first.
    grown.merge(add(model, QStringLiteral("15:00-16:00=E")));
    QVERIFY(grown.layoutWasCurrent());
    QCOMPARE(grown.items().size(), 2);
}

// The main function it defines runs without a GUI application, so the test needs no display. The
// .moc file has to be included after it because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_DayModel)

#include "tst_daymodel.moc"
