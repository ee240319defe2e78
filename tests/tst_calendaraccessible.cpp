// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "alldayband.h"
#include "appointmentpopup.h"
#include "calendar_p.h"
#include "calendaraccessible.h"
#include "slotcursor.h"
#include <Zentrav/calendar.h>

#include <QAccessible>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace Zentrav;

namespace {

struct Update
{
    QAccessible::Event type;
    int child;
    friend bool operator==(const Update &, const Update &) = default;
};

QList<Update> updates;

void recordUpdate(QAccessibleEvent *event)
{
    if (qobject_cast<Calendar *>(event->object()))
        updates.append({ event->type(), event->child() });
}

DateTime at(int hours, int minutes)
{
    return DateTime::fromMSecsOfDay((hours * 60 + minutes) * 60'000LL);
}

// The day's slots follow its appointments among the children.
constexpr int slotCount = SlotCursor::SlotCount;

const QString note = QStringLiteral("Note:\r\nRemember to bring cigars and whiskey");

// A shown calendar with three meetings, 40 px an hour, scrolled to 09:00.
struct Fixture
{
    Calendar calendar;
    QAccessibleInterface *iface = nullptr;
    Fixture()
    {
        calendar.setHourHeight(40);
        calendar.setMilitaryTime(True16);
        calendar.resize(500, 400);
        calendar.show();
        calendar.AddAppointment(at(9, 0), at(9, 45), QStringLiteral("Meeting 1"), note);
        calendar.AddAppointment(at(9, 30), at(11, 0), QStringLiteral("Meeting 2"), note);
        calendar.AddAppointment(at(20, 0), at(21, 0), QStringLiteral("Late"), QString());
        calendar.ScrollToTime(at(9, 0));
        iface = QAccessible::queryAccessibleInterface(&calendar);
        // What the set-up itself told, the focus it gets as the active window included.
        QVERIFY(QTest::qWaitForWindowActive(&calendar));
        QCoreApplication::sendPostedEvents();
        updates.clear();
    }
    QAccessibleInterface *child(const QString &name) const
    {
        for (int i = 0; i < iface->childCount(); ++i) {
            if (iface->child(i)->text(QAccessible::Name) == name)
                return iface->child(i);
        }
        return nullptr;
    }
};

// A week from Sunday 8 March 2026 (the United States' week), each day split into two rooms:
// fourteen columns, Sunday's Room A first. Shown, focused, 40 px an hour, scrolled to 09:00.
struct Week
{
    Calendar calendar;
    QAccessibleInterface *iface = nullptr;
    Week()
    {
        calendar.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        calendar.setMilitaryTime(True16);
        calendar.setHourHeight(40);
        calendar.setDate(QDate(2026, 3, 10));
        calendar.showWeek();
        calendar.setResources({ { QStringLiteral("a"), QStringLiteral("Room A"), QColor() },
                                { QStringLiteral("b"), QStringLiteral("Room B"), QColor() } });
        calendar.resize(1200, 400);
        calendar.show();
        calendar.scrollToTime(QTime(9, 0));
        iface = QAccessible::queryAccessibleInterface(&calendar);
        QVERIFY(QTest::qWaitForWindowActive(&calendar));
        QCoreApplication::sendPostedEvents();
        updates.clear();
    }
    // An appointment of a day of the week (0 = Sunday) and a room.
    AppointmentId add(int day, QTime start, QTime end, const QString &subject, const QString &room)
    {
        const QDate date(2026, 3, 8 + day);
        return calendar.addResourceAppointment(QDateTime(date, start), QDateTime(date, end),
                                               subject, room);
    }
    // The child index of a cell: the cells follow the appointments, row by row.
    int cellIndex(int appointments, int slot, int column) const
    {
        return appointments + slot * calendar.columnCount() + column;
    }
};

// A host's own widget that happens to share the control's class name, and a host's subclass
// of the control.
namespace host {

class Calendar : public QWidget
{
    Q_OBJECT
};

class BrandedCalendar : public Zentrav::Calendar
{
    Q_OBJECT
};

} // namespace host

} // namespace

Q_DECLARE_METATYPE(QAccessible::Event)

class tst_CalendarAccessible : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void calendarIsOneNamedObject();
    void factoryGoesByTypeNotByName();
    void childrenCarryNameDescriptionAndRect();
    void offScreenChildrenSayInvisible();
    void statesFollowSelectionAndFocus();
    void actionsRaiseTheEvents();
    void updatesFollowAddRemoveAndScroll();
    void slotsAreNamedOnTheClock_data();
    void slotsAreNamedOnTheClock();
    void slotCursorMovesTheFocus();
    void slotActions();
    void hiddenAppointmentsAreItemsOfTheirList();
    void markersAreButtonsThatOpenTheirList_data();
    void markersAreButtonsThatOpenTheirList();
    void oneColumnIsAList();
    void columnsAreATable_data();
    void columnsAreATable();
    void appointmentsOfEveryColumnAreChildren();
    void slotCursorFocusCrossesColumns();
    void markersOfEachColumn();
    void fullDayBarsAreFoundInTheirColumns();
};

void tst_CalendarAccessible::initTestCase()
{
    // Headless platforms have no accessibility bridge, so the framework is never active here;
    // the observer sees what the calendar sends all the same.
    CalendarAccessible::setObserver(recordUpdate);
}

void tst_CalendarAccessible::cleanupTestCase()
{
    CalendarAccessible::setObserver(nullptr);
}

void tst_CalendarAccessible::calendarIsOneNamedObject()
{
    Fixture f;
    QVERIFY(dynamic_cast<CalendarAccessible *>(f.iface));
    QCOMPARE(f.iface->text(QAccessible::Name), QStringLiteral("Calendar"));
    f.calendar.setAccessibleName(QStringLiteral("Main calendar"));
    QCOMPARE(f.iface->text(QAccessible::Name), QStringLiteral("Main calendar"));
    QCOMPARE(f.iface->childCount(), 3 + slotCount);
}

void tst_CalendarAccessible::factoryGoesByTypeNotByName()
{
    host::Calendar stranger;
    QAccessibleInterface *strangerFace = QAccessible::queryAccessibleInterface(&stranger);
    QVERIFY(strangerFace);
    QVERIFY(!dynamic_cast<CalendarAccessible *>(strangerFace));

    host::BrandedCalendar branded;
    branded.AddFullDayAppointment(QStringLiteral("Holiday"), QString());
    QAccessibleInterface *brandedFace = QAccessible::queryAccessibleInterface(&branded);
    QVERIFY(dynamic_cast<CalendarAccessible *>(brandedFace));
    QCOMPARE(brandedFace->childCount(), 1 + slotCount);
    QCOMPARE(brandedFace->child(0)->text(QAccessible::Name), QStringLiteral("Holiday"));
}

void tst_CalendarAccessible::childrenCarryNameDescriptionAndRect()
{
    Fixture f;
    QAccessibleInterface *m2 = f.child(QStringLiteral("Meeting 2"));
    QVERIFY(m2);
    QCOMPARE(m2->role(), QAccessible::ListItem);
    QCOMPARE(m2->text(QAccessible::Description), QStringLiteral("09:30 \u2013 11:00\n") + note);
    const qsizetype index
            = CalendarPrivate::get(&f.calendar)
                      ->dayIndexOf(CalendarPrivate::get(&f.calendar)
                                           ->dayAppointmentId(f.iface->indexOfChild(m2)));
    const QRect local = CalendarPrivate::get(&f.calendar)->dayAppointmentRect(index);
    QCOMPARE(m2->rect(), QRect(f.calendar.mapToGlobal(local.topLeft()), local.size()));
    QCOMPARE(f.iface->childAt(m2->rect().center().x(), m2->rect().center().y()), m2);
    // The same appointment keeps the same interface.
    QCOMPARE(f.child(QStringLiteral("Meeting 2")), m2);
}

void tst_CalendarAccessible::offScreenChildrenSayInvisible()
{
    Fixture f;
    QAccessibleInterface *late = f.child(QStringLiteral("Late"));
    QVERIFY(late->state().offscreen);
    QVERIFY(late->rect().isEmpty());
    f.calendar.ScrollToTime(at(19, 30));
    QVERIFY(!late->state().offscreen);
    QVERIFY(!late->rect().isEmpty());
}

void tst_CalendarAccessible::statesFollowSelectionAndFocus()
{
    Fixture f;
    QAccessibleInterface *m1 = f.child(QStringLiteral("Meeting 1"));
    QVERIFY(m1->state().selectable && m1->state().focusable);
    QVERIFY(!m1->state().selected);
    CalendarPrivate::get(&f.calendar)->setSelectedIndex(f.iface->indexOfChild(m1));
    QVERIFY(m1->state().selected);
    QCOMPARE(bool(m1->state().focused), f.calendar.hasFocus());
    QVERIFY(updates.contains(Update { QAccessible::Selection, f.iface->indexOfChild(m1) }));
}

void tst_CalendarAccessible::actionsRaiseTheEvents()
{
    Fixture f;
    QAccessibleInterface *m2 = f.child(QStringLiteral("Meeting 2"));
    QAccessibleActionInterface *actions = m2->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(),
             (QStringList { QAccessibleActionInterface::pressAction(),
                            CalendarAccessible::doubleClickAction(),
                            QAccessibleActionInterface::setFocusAction() }));
    QSignalSpy clicks(&f.calendar, &Calendar::OnAppointmentClick);
    QSignalSpy doubleClicks(&f.calendar, &Calendar::OnAppointmentDblClick);
    // The events follow from the event loop, so that the caller gets its answer first.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicks.count(), 0);
    QTRY_COMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).value<Appointment>().Subject(), QStringLiteral("Meeting 2"));
    actions->doAction(CalendarAccessible::doubleClickAction());
    QTRY_COMPARE(doubleClicks.count(), 1);
    QCOMPARE(doubleClicks.at(0).at(0).value<Appointment>().Subject(), QStringLiteral("Meeting 2"));
    actions->doAction(QAccessibleActionInterface::setFocusAction());
    QCOMPARE(CalendarPrivate::get(&f.calendar)->selectedIndex(), f.iface->indexOfChild(m2));
    // An action whose appointment is removed before it runs raises nothing.
    actions->doAction(QAccessibleActionInterface::pressAction());
    f.calendar.RemoveAllAppointments();
    QVERIFY(!clicks.wait(50));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(f.iface->child(0)->text(QAccessible::Name), QStringLiteral("00:00"));
}

void tst_CalendarAccessible::updatesFollowAddRemoveAndScroll()
{
    Fixture f;
    // Additions are told from the event loop, with the index each has once all are in.
    f.calendar.AddAppointment(at(8, 0), at(8, 30), QStringLiteral("Early"), QString());
    QTRY_COMPARE(updates, (QList<Update> { { QAccessible::ObjectCreated, 0 } })); // first by time
    updates.clear();
    f.calendar.AddFullDayAppointment(QStringLiteral("Fullday appointment 1"), QString());
    // Full-day ones come first. (The band that appears moves the hours: that is told too.)
    QTRY_VERIFY(updates.contains(Update { QAccessible::ObjectCreated, 0 }));
    QCOMPARE(f.iface->childCount(), 5 + slotCount);
    // A burst is told as one change of the children.
    updates.clear();
    for (int i = 0; i < 1000; ++i)
        f.calendar.AddAppointment(at(15, 0), at(16, 0), QStringLiteral("Burst"), QString());
    QCOMPARE(updates.size(), 0);
    QTRY_VERIFY(!updates.isEmpty());
    QCOMPARE(updates, (QList<Update> { { QAccessible::ObjectReorder, -1 } }));
    // The crowd's marker comes after the slots.
    QCOMPARE(f.iface->childCount(), 1005 + slotCount + 1);
    QCOMPARE(f.iface->child(1005 + slotCount)->role(), QAccessible::Button);
    updates.clear();
    f.calendar.verticalScrollBar()->setValue(f.calendar.verticalScrollBar()->value() + 40);
    QVERIFY(updates.contains(Update { QAccessible::VisibleDataChanged, -1 }));
    updates.clear();
    f.calendar.RemoveAllAppointments();
    QVERIFY(updates.contains(Update { QAccessible::ObjectReorder, -1 }));
    QCOMPARE(f.iface->childCount(), 0 + slotCount);
}

void tst_CalendarAccessible::slotsAreNamedOnTheClock_data()
{
    QTest::addColumn<bool>("military");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("name");
    QTest::newRow("24-hour, 09:30") << true << 38 << QStringLiteral("09:30");
    QTest::newRow("12-hour, 9:30 AM") << false << 38 << QStringLiteral("9:30 AM");
    QTest::newRow("24-hour, midnight") << true << 0 << QStringLiteral("00:00");
    QTest::newRow("12-hour, midnight") << false << 0 << QStringLiteral("12:00 AM");
    QTest::newRow("12-hour, the last slot") << false << 95 << QStringLiteral("11:45 PM");
}

void tst_CalendarAccessible::slotsAreNamedOnTheClock()
{
    QFETCH(bool, military);
    QFETCH(int, slot);
    QFETCH(QString, name);
    Fixture f;
    f.calendar.setMilitaryTime(military);
    const int appointments = f.iface->childCount() - slotCount;
    QCOMPARE(appointments, 3);
    QAccessibleInterface *item = f.iface->child(appointments + slot);
    QVERIFY(item);
    QCOMPARE(item->role(), QAccessible::ListItem);
    QCOMPARE(item->text(QAccessible::Name), name);
    QCOMPARE(item->parent(), f.iface);
    QCOMPARE(f.iface->indexOfChild(item), appointments + slot);
    QCOMPARE(f.iface->child(appointments + slot), item); // kept, not made anew
    QVERIFY(!f.iface->child(appointments + slotCount));
    // A slot added before moves along with the appointments.
    f.calendar.AddFullDayAppointment(QStringLiteral("Holiday"), QString());
    QCOMPARE(f.iface->indexOfChild(item), appointments + 1 + slot);
    QCOMPARE(f.iface->child(appointments + 1 + slot), item);
}

void tst_CalendarAccessible::slotCursorMovesTheFocus()
{
    Fixture f;
    QVERIFY(f.calendar.hasFocus());
    // The focus put the cursor on 09:00, the first slot in view.
    QAccessibleInterface *nine = f.iface->child(3 + 36);
    QCOMPARE(nine->text(QAccessible::Name), QStringLiteral("09:00"));
    QVERIFY(nine->state().focused);
    QCOMPARE(f.iface->focusChild(), nine);
    // Told once the calendar's own focus event is out: a screen reader reads the slot last.
    f.calendar.clearFocus();
    f.calendar.setFocus();
    QCOMPARE(updates.count(Update { QAccessible::Focus, 3 + 36 }), 0);
    QTRY_COMPARE(updates.count(Update { QAccessible::Focus, 3 + 36 }), 1);
    // A key right after the focus tells of its slot alone, not the one it left after it.
    f.calendar.clearFocus();
    f.calendar.setFocus();
    QTest::keyClick(&f.calendar, Qt::Key_Up);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(updates.constLast(), (Update { QAccessible::Focus, 3 + 35 }));
    QTest::keyClick(&f.calendar, Qt::Key_Down);
    updates.clear();
    QTest::keyClick(&f.calendar, Qt::Key_Down);
    QCOMPARE(updates, (QList<Update> { { QAccessible::Focus, 3 + 37 } }));
    QAccessibleInterface *quarterPast = f.iface->child(3 + 37);
    QCOMPARE(quarterPast->text(QAccessible::Name), QStringLiteral("09:15"));
    QVERIFY(quarterPast->state().focused);
    QVERIFY(!nine->state().focused);
    QVERIFY(!quarterPast->state().offscreen);
    // Its rectangle is the slot across the day, and the point there, empty time, finds it.
    const QRect local = CalendarPrivate::get(&f.calendar)->slotRect(37).adjusted(0, 1, 0, -1);
    QCOMPARE(quarterPast->rect(),
             QRect(f.calendar.viewport()->mapToGlobal(local.topLeft()), local.size()));
    const QPoint empty = quarterPast->rect().topRight() + QPoint(-3, 2);
    QCOMPARE(f.iface->childAt(empty.x(), empty.y()), quarterPast);
    // Shift extends: the range's slots say they are selected.
    updates.clear();
    QTest::keyClick(&f.calendar, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(updates, (QList<Update> { { QAccessible::Focus, 3 + 38 } }));
    QVERIFY(quarterPast->state().selected);
    QVERIFY(f.iface->child(3 + 38)->state().selected);
    QVERIFY(!nine->state().selected);
    // An appointment selected takes the focus from the slots; Escape gives it back.
    updates.clear();
    QTest::keyClick(&f.calendar, Qt::Key_Escape); // the range first
    QTest::keyClick(&f.calendar, Qt::Key_Right);
    QVERIFY(!f.iface->child(3 + 38)->state().focused);
    QVERIFY(f.iface->child(0)->state().focused);
    QCOMPARE(f.iface->focusChild(), f.iface->child(0));
    QTest::keyClick(&f.calendar, Qt::Key_Escape);
    QVERIFY(f.iface->child(3 + 38)->state().focused);
    QCOMPARE(updates.constLast(), (Update { QAccessible::Focus, 3 + 38 }));
    // Slots far from the view say so.
    QVERIFY(f.iface->child(3 + 80)->state().offscreen);
    QVERIFY(f.iface->child(3 + 80)->rect().isEmpty());
}

void tst_CalendarAccessible::slotActions()
{
    Fixture f;
    QAccessibleInterface *slot = f.iface->child(3 + 60); // 15:00
    QAccessibleActionInterface *actions = slot->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(),
             (QStringList { QAccessibleActionInterface::pressAction(),
                            QAccessibleActionInterface::setFocusAction() }));
    QSignalSpy ranges(&f.calendar, &Calendar::timeRangeSelected);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(ranges.count(), 0); // from the event loop, as an appointment's press
    QTRY_COMPARE(ranges.count(), 1);
    QCOMPARE(ranges.at(0).at(0).toDateTime().time(), QTime(15, 0));
    QCOMPARE(ranges.at(0).at(1).toDateTime().time(), QTime(15, 15));
    // Set focus moves the cursor there and the view to it.
    updates.clear();
    actions->doAction(QAccessibleActionInterface::setFocusAction());
    QVERIFY(slot->state().focused);
    QVERIFY(!slot->state().offscreen);
    QVERIFY(updates.contains(Update { QAccessible::Focus, 3 + 60 }));
}

// On a crowded day the appointments behind a marker stay children of the calendar, invisible
// there, and what is found at the marker is the marker; the list it opens holds them as list
// items named by their subjects and described by their times and notes.
void tst_CalendarAccessible::hiddenAppointmentsAreItemsOfTheirList()
{
    Fixture f;
    for (int k = 0; k < 60; ++k)
        f.calendar.AddAppointment(at(9, 0), at(10, 0), QStringLiteral("Crowd %1").arg(k), note);
    const CalendarPrivate *d = CalendarPrivate::get(&f.calendar);
    QCOMPARE(f.iface->childCount(), 63 + slotCount + 1);
    QCOMPARE(d->overflow().size(), 1);
    const QRect marker = d->dayGeometry().markerRect(d->overflow().marker(0));
    const QPoint global = f.calendar.viewport()->mapToGlobal(marker.center());
    QCOMPARE(f.iface->childAt(global.x(), global.y()), f.iface->child(63 + slotCount));
    // The crowd is longer than Meeting 1 and comes first; Meeting 2 is in the last column.
    QAccessibleInterface *hidden = f.child(QStringLiteral("Meeting 2"));
    QVERIFY(hidden);
    QVERIFY(hidden->state().invisible);

    // Reached as a screen reader does, then Return opens its list.
    hidden->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    QVERIFY(hidden->state().selected);
    QVERIFY(hidden->state().invisible);
    QTest::keyClick(&f.calendar, Qt::Key_Return);
    auto *popup = f.calendar.findChild<AppointmentPopup *>();
    QVERIFY(popup && popup->isVisible());
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(popup->list());
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("More appointments"));
    QCOMPARE(list->childCount(), d->overflow().marker(0).count);
    for (int row = 0; row < list->childCount(); ++row) {
        QAccessibleInterface *item = list->child(row);
        QCOMPARE(item->role(), QAccessible::ListItem);
        const Appointment a = f.calendar.appointment(popup->idAt(row));
        QCOMPARE(item->text(QAccessible::Name), a.Subject());
        QCOMPARE(item->text(QAccessible::Description),
                 d->dayAppointmentDescription(d->dayIndexOf(a.id())));
    }
    QCOMPARE(list->child(list->childCount() - 1)->text(QAccessible::Name),
             QStringLiteral("Meeting 2"));
    QCOMPARE(list->child(0)->text(QAccessible::Description),
             QStringLiteral("09:00 \u2013 10:00\n") + note);
    popup->close();
}

void tst_CalendarAccessible::markersAreButtonsThatOpenTheirList_data()
{
    QTest::addColumn<bool>("fullDay"); // the band's "+N more" row, else a marker in the hours
    QTest::addColumn<bool>("militaryTime");
    QTest::addColumn<QString>("description"); // %1: how many it holds
    // Two crowds, at 12:00 and 15:00: two markers, the second with one hidden fewer.
    QTest::newRow("a marker") << false << true << "%1 more appointments from 12:00 to 13:30";
    QTest::newRow("on the 12-hour clock")
            << false << false << "%1 more appointments from 12:00 PM to 1:30 PM";
    QTest::newRow("the band's row") << true << true << "%1 more full-day appointments";
}

// Each "+N" marker and the band's "+N more" row is a button after the slots, named as drawn,
// found where it is drawn, whose press opens the list of what it holds; the children before
// it keep their places.
void tst_CalendarAccessible::markersAreButtonsThatOpenTheirList()
{
    QFETCH(bool, fullDay);
    QFETCH(bool, militaryTime);
    QFETCH(QString, description);
    Fixture f;
    f.calendar.setMilitaryTime(militaryTime);
    for (int k = 0; k < 60; ++k)
        f.calendar.AddAppointment(at(12, 0), at(13, 30), QStringLiteral("Crowd %1").arg(k), note);
    for (int k = 0; k < 59; ++k)
        f.calendar.AddAppointment(at(15, 0), at(16, 0), QStringLiteral("Later %1").arg(k), note);
    for (int k = 0; k < 5; ++k)
        f.calendar.AddFullDayAppointment(QStringLiteral("Holiday %1").arg(k), QString());
    QCoreApplication::sendPostedEvents();
    const CalendarPrivate *d = CalendarPrivate::get(&f.calendar);
    QCOMPARE(d->overflow().size(), 2);
    const int shownColumns = d->dayGeometry().fittingColumns() - 1;
    const int hidden = fullDay ? 3 : 60 - shownColumns;
    const int appointments = 3 + 60 + 59 + 5;
    QCOMPARE(f.iface->childCount(), appointments + slotCount + 3);
    QCOMPARE(f.iface->child(appointments)->text(QAccessible::Name),
             militaryTime ? QStringLiteral("00:00") : QStringLiteral("12:00 AM"));
    QCOMPARE(f.iface->child(appointments - 1)->role(), QAccessible::ListItem);
    QCOMPARE(f.iface->child(appointments + slotCount + 1)->text(QAccessible::Name),
             QStringLiteral("+%1 more").arg(59 - shownColumns));
    QVERIFY(!f.iface->child(appointments + slotCount + 3));

    const int index = appointments + slotCount + (fullDay ? 2 : 0);
    QAccessibleInterface *marker = f.iface->child(index);
    QVERIFY(marker);
    QCOMPARE(marker->role(), QAccessible::Button);
    QCOMPARE(marker->text(QAccessible::Name), QStringLiteral("+%1 more").arg(hidden));
    QCOMPARE(marker->text(QAccessible::Description), description.arg(hidden));
    QCOMPARE(marker->parent(), f.iface);
    QCOMPARE(f.iface->indexOfChild(marker), index);
    QCOMPARE(f.iface->child(index), marker); // kept, not made anew
    // Where it is drawn, and found there.
    f.calendar.ScrollToTime(at(12, 0));
    QRect drawn;
    if (fullDay) {
        auto *band = f.calendar.findChild<AllDayBand *>();
        drawn = QRect(band->mapToGlobal(band->moreRowRect().topLeft()), band->moreRowRect().size());
    } else {
        const QRect local = d->dayGeometry().markerRect(d->overflow().marker(0));
        drawn = QRect(f.calendar.viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QVERIFY(!drawn.isEmpty());
    QCOMPARE(marker->rect(), drawn);
    QVERIFY(!marker->state().invisible);
    QCOMPARE(f.iface->childAt(drawn.center().x(), drawn.center().y()), marker);

    QAccessibleActionInterface *actions = marker->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), QStringList { QAccessibleActionInterface::pressAction() });
    // Scrolled away, its press brings it back into view and opens its list beside it.
    f.calendar.ScrollToTime(at(20, 0));
    actions->doAction(QAccessibleActionInterface::pressAction());
    auto *popup = f.calendar.findChild<AppointmentPopup *>();
    QVERIFY(!popup || !popup->isVisible()); // from the event loop, as other presses
    QTRY_VERIFY((popup = f.calendar.findChild<AppointmentPopup *>()) && popup->isVisible());
    QCOMPARE(popup->count(), hidden);
    QCOMPARE(f.calendar.appointment(popup->idAt(0)).Subject(),
             fullDay ? QStringLiteral("Holiday 2") : QStringLiteral("Crowd %1").arg(shownColumns));
    QVERIFY(!marker->rect().isEmpty());
    popup->close();

    // A width that makes room for every column takes the markers away, and a narrow one brings
    // them back; each change of the children is told.
    const int crowdedWidth = f.calendar.width();
    updates.clear();
    f.calendar.resize(200 * d->minimumBlockWidth, f.calendar.height());
    QCOMPARE(d->overflow().size(), 0);
    QCOMPARE(f.iface->childCount(), appointments + slotCount + 1);
    QVERIFY(updates.contains(Update { QAccessible::ObjectReorder, -1 }));
    updates.clear();
    f.calendar.resize(crowdedWidth, f.calendar.height());
    QCOMPARE(f.iface->childCount(), appointments + slotCount + 3);
    QVERIFY(updates.contains(Update { QAccessible::ObjectReorder, -1 }));
    // A marker that went is made anew; the band's row stayed all along.
    if (fullDay)
        QCOMPARE(f.iface->child(index), marker);
    QCOMPARE(f.iface->child(index)->text(QAccessible::Name),
             QStringLiteral("+%1 more").arg(hidden));

    // Gone with what it stood for; the change is told.
    updates.clear();
    f.calendar.RemoveAllAppointments();
    QVERIFY(updates.contains(Update { QAccessible::ObjectReorder, -1 }));
    QCOMPARE(f.iface->childCount(), slotCount);
}

// With one column the calendar stays the list it always was: no table to ask.
void tst_CalendarAccessible::oneColumnIsAList()
{
    Fixture f;
    QCOMPARE(f.iface->role(), QAccessible::List);
    QVERIFY(!f.iface->tableInterface());
    QAccessibleInterface *slot = f.iface->child(3 + 36);
    QCOMPARE(slot->role(), QAccessible::ListItem);
    QVERIFY(!slot->tableCellInterface());
    QCOMPARE(slot->text(QAccessible::Description), QString());
    // Going to several columns and back makes it a table and a list again.
    f.calendar.setDayCount(2);
    QCOMPARE(f.iface->role(), QAccessible::Table);
    QVERIFY(f.iface->tableInterface());
    f.calendar.setDayCount(1);
    QCOMPARE(f.iface->role(), QAccessible::List);
    QVERIFY(!f.iface->tableInterface());
    QCOMPARE(f.iface->childCount(), 3 + slotCount);
}

void tst_CalendarAccessible::columnsAreATable_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("time");
    QTest::newRow("the first cell") << 0 << 0 << "Sun 3/8/26, Room A"
                                    << "00:00";
    QTest::newRow("Tuesday's second room") << 5 << 38 << "Tue 3/10/26, Room B"
                                           << "09:30";
    QTest::newRow("the last cell") << 13 << 95 << "Sat 3/14/26, Room B"
                                   << "23:45";
}

// Rows are the slots, columns the days' rooms; each cell is named by its time and described by
// its column, and names its headers.
void tst_CalendarAccessible::columnsAreATable()
{
    QFETCH(int, column);
    QFETCH(int, slot);
    QFETCH(QString, header);
    QFETCH(QString, time);
    Week w;
    w.add(2, QTime(9, 0), QTime(10, 0), QStringLiteral("Stand-up"), QStringLiteral("a"));
    QCOMPARE(w.iface->role(), QAccessible::Table);
    QAccessibleTableInterface *table = w.iface->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->columnCount(), 14);
    QCOMPARE(table->rowCount(), slotCount);
    QCOMPARE(table->columnDescription(column), header);
    QCOMPARE(table->rowDescription(slot), time);
    QCOMPARE(table->columnDescription(14), QString());

    QAccessibleInterface *cell = table->cellAt(slot, column);
    QVERIFY(cell);
    QCOMPARE(cell->role(), QAccessible::Cell);
    QCOMPARE(cell->text(QAccessible::Name), time);
    QCOMPARE(cell->text(QAccessible::Description), header);
    QCOMPARE(cell->parent(), w.iface);
    // A child after the one appointment, row by row, and the same one each way asked.
    const int index = w.cellIndex(1, slot, column);
    QCOMPARE(w.iface->indexOfChild(cell), index);
    QCOMPARE(w.iface->child(index), cell);
    QCOMPARE(table->cellAt(slot, column), cell);
    QAccessibleTableCellInterface *place = cell->tableCellInterface();
    QVERIFY(place);
    QCOMPARE(place->rowIndex(), slot);
    QCOMPARE(place->columnIndex(), column);
    QCOMPARE(place->table(), w.iface);
    const QList<QAccessibleInterface *> columnHeaders = place->columnHeaderCells();
    QCOMPARE(columnHeaders.size(), 1);
    QCOMPARE(columnHeaders.at(0)->role(), QAccessible::ColumnHeader);
    QCOMPARE(columnHeaders.at(0)->text(QAccessible::Name), header);
    const QList<QAccessibleInterface *> rowHeaders = place->rowHeaderCells();
    QCOMPARE(rowHeaders.size(), 1);
    QCOMPARE(rowHeaders.at(0)->role(), QAccessible::RowHeader);
    QCOMPARE(rowHeaders.at(0)->text(QAccessible::Name), time);
    // The headers follow the clock and the columns.
    w.calendar.setMilitaryTime(False16);
    QCOMPARE(cell->text(QAccessible::Name), table->rowDescription(slot));
    QVERIFY(cell->text(QAccessible::Name).endsWith(QStringLiteral("M")));
    w.calendar.setResources({});
    QCOMPARE(table->columnCount(), 7);
    QVERIFY(!table->cellAt(slot, 7));
    QCOMPARE(table->columnDescription(column / 2), header.section(QStringLiteral(", "), 0, 0));
}

// Every column's appointments are children, column by column, each described by its column;
// the counts and indexes follow additions in any column.
void tst_CalendarAccessible::appointmentsOfEveryColumnAreChildren()
{
    Week w;
    const QTime nine(9, 0);
    const QTime ten(10, 0);
    w.add(2, QTime(11, 0), QTime(12, 0), QStringLiteral("Tuesday A"), QStringLiteral("b"));
    w.add(1, nine, ten, QStringLiteral("Monday A"), QStringLiteral("a"));
    w.add(6, nine, ten, QStringLiteral("Saturday B"), QStringLiteral("b"));
    const AppointmentId early = w.add(1, QTime(8, 0), QTime(8, 30), QStringLiteral("Monday early"),
                                      QStringLiteral("a"));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(w.iface->childCount(), 4 + 14 * slotCount);
    const QStringList order { QStringLiteral("Monday early"), QStringLiteral("Monday A"),
                              QStringLiteral("Tuesday A"), QStringLiteral("Saturday B") };
    for (int i = 0; i < order.size(); ++i) {
        QAccessibleInterface *child = w.iface->child(i);
        QVERIFY(child);
        QCOMPARE(child->text(QAccessible::Name), order.at(i));
        QCOMPARE(w.iface->indexOfChild(child), i);
    }
    QCOMPARE(w.iface->child(4)->text(QAccessible::Name), QStringLiteral("00:00"));
    QCOMPARE(w.iface->child(2)->text(QAccessible::Description),
             QStringLiteral("Tue 3/10/26, Room B, 11:00 \u2013 12:00"));
    QCOMPARE(w.iface->child(3)->text(QAccessible::Description),
             QStringLiteral("Sat 3/14/26, Room B, 09:00 \u2013 10:00"));
    // Where it is drawn, in its own column, and found there.
    QAccessibleInterface *tuesday = w.iface->child(2);
    w.calendar.scrollToTime(QTime(10, 30));
    QVERIFY(!tuesday->rect().isEmpty());
    const QPoint centre = tuesday->rect().center();
    QCOMPARE(w.iface->childAt(centre.x(), centre.y()), tuesday);
    QCOMPARE(w.calendar.columnAt(w.calendar.mapFromGlobal(centre)), 5);

    // Selecting one in another column tells its place among all the children.
    w.calendar.setSelectedAppointment(early);
    QVERIFY(updates.contains(Update { QAccessible::Selection, 0 }));
    QVERIFY(w.iface->child(0)->state().selected);
    updates.clear();
    w.calendar.setSelectedAppointment(w.calendar.appointmentAt(w.calendar.mapFromGlobal(centre)));
    QVERIFY(updates.contains(Update { QAccessible::Selection, 2 }));
    QCOMPARE(w.iface->focusChild(), tuesday);

    // An addition to an earlier column moves the later ones' children along, and is told.
    updates.clear();
    w.add(0, nine, ten, QStringLiteral("Sunday A"), QStringLiteral("a"));
    QTRY_VERIFY(updates.contains(Update { QAccessible::ObjectReorder, -1 }));
    QCOMPARE(w.iface->child(0)->text(QAccessible::Name), QStringLiteral("Sunday A"));
    QCOMPARE(w.iface->indexOfChild(tuesday), 3);
    QCOMPARE(w.iface->child(3), tuesday);
    QCOMPARE(w.iface->childCount(), 5 + 14 * slotCount);
}

// The slot cursor is a cell of the active column: Ctrl+Right takes it, and the focus, to the
// next column at the same time; Up and Down move it in the column.
void tst_CalendarAccessible::slotCursorFocusCrossesColumns()
{
    Week w;
    w.add(1, QTime(9, 0), QTime(10, 0), QStringLiteral("Monday"), QStringLiteral("a"));
    QCoreApplication::sendPostedEvents();
    QVERIFY(w.calendar.hasFocus());
    QAccessibleTableInterface *table = w.iface->tableInterface();
    QVERIFY(table);
    // The focus put the cursor on 09:00 of the first column.
    QAccessibleInterface *start = table->cellAt(36, 0);
    QVERIFY(start->state().focused);
    QCOMPARE(w.iface->focusChild(), start);

    updates.clear();
    QTest::keyClick(&w.calendar, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(updates, (QList<Update> { { QAccessible::Focus, w.cellIndex(1, 36, 1) } }));
    QAccessibleInterface *focused = w.iface->child(updates.constLast().child);
    QCOMPARE(focused, table->cellAt(36, 1));
    QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("09:00"));
    QCOMPARE(focused->text(QAccessible::Description), QStringLiteral("Sun 3/8/26, Room B"));
    QVERIFY(focused->state().focused);
    QVERIFY(!start->state().focused);
    QCOMPARE(w.iface->focusChild(), focused);

    // Across the day's end: Monday's first room.
    updates.clear();
    QTest::keyClick(&w.calendar, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(&w.calendar, Qt::Key_Down);
    QCOMPARE(updates,
             (QList<Update> { { QAccessible::Focus, w.cellIndex(1, 36, 2) },
                              { QAccessible::Focus, w.cellIndex(1, 37, 2) } }));
    focused = table->cellAt(37, 2);
    QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("09:15"));
    QCOMPARE(focused->text(QAccessible::Description), QStringLiteral("Mon 3/9/26, Room A"));
    QVERIFY(focused->state().focused);
    QCOMPARE(w.iface->focusChild(), focused);
    // A Shift range is the active column's alone.
    QTest::keyClick(&w.calendar, Qt::Key_Down, Qt::ShiftModifier);
    QVERIFY(focused->state().selected);
    QVERIFY(!table->cellAt(37, 1)->state().selected);
    QCOMPARE(table->selectedCellCount(), 2);
    QCOMPARE(table->selectedCells(),
             (QList<QAccessibleInterface *> { focused, table->cellAt(38, 2) }));
    QTest::keyClick(&w.calendar, Qt::Key_Escape);

    // Ctrl+Left at the first column stays there and tells nothing new.
    QTest::keyClick(&w.calendar, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(&w.calendar, Qt::Key_Left, Qt::ControlModifier);
    updates.clear();
    QTest::keyClick(&w.calendar, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(updates, QList<Update> {});
    QVERIFY(table->cellAt(38, 0)->state().focused);

    // A cell's set-focus action puts the cursor there.
    table->cellAt(40, 4)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    QCOMPARE(updates.constLast(), (Update { QAccessible::Focus, w.cellIndex(1, 40, 4) }));
    QCOMPARE(w.iface->focusChild(), table->cellAt(40, 4));
}

// Each column's "+N" markers follow the cells, column by column, and say which column they
// are of; a press opens that column's list.
void tst_CalendarAccessible::markersOfEachColumn()
{
    Week w;
    for (int k = 0; k < 40; ++k)
        w.add(3, QTime(12, 0), QTime(13, 0), QStringLiteral("Crowd %1").arg(k),
              QStringLiteral("b"));
    for (int k = 0; k < 30; ++k)
        w.add(1, QTime(15, 0), QTime(16, 0), QStringLiteral("Later %1").arg(k),
              QStringLiteral("a"));
    QCoreApplication::sendPostedEvents();
    const CalendarPrivate *d = CalendarPrivate::get(&w.calendar);
    const int appointments = 70;
    const int markers = appointments + 14 * slotCount;
    QCOMPARE(w.iface->childCount(), markers + 2);
    QAccessibleInterface *monday = w.iface->child(markers);
    QAccessibleInterface *wednesday = w.iface->child(markers + 1);
    QVERIFY(monday && wednesday);
    QVERIFY(!w.iface->child(markers + 2));
    QCOMPARE(monday->role(), QAccessible::Button);
    QVERIFY(monday->text(QAccessible::Description)
                    .startsWith(QStringLiteral("Mon 3/9/26, Room A, ")));
    QVERIFY(wednesday->text(QAccessible::Description)
                    .startsWith(QStringLiteral("Wed 3/11/26, Room B, ")));
    QVERIFY(wednesday->text(QAccessible::Description).endsWith(QStringLiteral("12:00 to 13:00")));
    QCOMPARE(w.iface->indexOfChild(wednesday), markers + 1);
    // Drawn in its own column, once it is scrolled into view.
    w.calendar.scrollToTime(QTime(12, 0));
    CalendarPrivate::get(&w.calendar)->ensureColumnVisible(7);
    QVERIFY(!wednesday->rect().isEmpty());
    const QPoint centre = w.calendar.viewport()->mapFromGlobal(wednesday->rect().center());
    QCOMPARE(d->columnAt(centre), 7);
    QCOMPARE(w.iface->childAt(wednesday->rect().center().x(), wednesday->rect().center().y()),
             wednesday);
    // Pressed from afar, it becomes the active column's and comes into view with its list.
    w.calendar.horizontalScrollBar()->setValue(0);
    QVERIFY(wednesday->rect().isEmpty());
    wednesday->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    AppointmentPopup *popup = nullptr;
    QTRY_VERIFY((popup = w.calendar.findChild<AppointmentPopup *>()) && popup->isVisible());
    QVERIFY(w.calendar.appointment(popup->idAt(0)).Subject().startsWith(QStringLiteral("Crowd")));
    QCOMPARE(d->activeColumn, 7);
    QVERIFY(!wednesday->rect().isEmpty());
    popup->close();
}

// Over several columns the band draws a bar per appointment, in an order of its own: each
// column's full-day child is where its bar is drawn, and found there, whichever column asks.
void tst_CalendarAccessible::fullDayBarsAreFoundInTheirColumns()
{
    Week w;
    w.calendar.setResources({});
    const AppointmentId tuesday
            = w.calendar.addFullDayAppointment(QDate(2026, 3, 10), QStringLiteral("Tuesday off"));
    const AppointmentId wednesday
            = w.calendar.addFullDayAppointment(QDate(2026, 3, 11), QStringLiteral("Wednesday off"));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(w.iface->childCount(), 2 + 7 * slotCount);
    const QList<std::pair<AppointmentId, qsizetype>> days { { tuesday, 2 }, { wednesday, 3 } };
    for (const auto &[id, column] : days) {
        QAccessibleInterface *child = w.iface->child(int(column) - 2);
        QCOMPARE(child->text(QAccessible::Name), w.calendar.appointment(id).Subject());
        QVERIFY(child->text(QAccessible::Description).endsWith(QStringLiteral("All day")));
        const QRect rect = child->rect();
        QVERIFY(!rect.isEmpty());
        const QPoint local = w.calendar.mapFromGlobal(rect.center());
        // The column below it, in the hours.
        QCOMPARE(w.calendar.columnAt(
                         QPoint(local.x(), w.calendar.viewport()->geometry().center().y())),
                 column);
        QCOMPARE(w.calendar.appointmentAt(local), id);
        QCOMPARE(w.calendar.appointmentRect(id).center(), local);
        QCOMPARE(w.iface->childAt(rect.center().x(), rect.center().y()), child);
    }
}

QTEST_MAIN(tst_CalendarAccessible)
#include "tst_calendaraccessible.moc"
