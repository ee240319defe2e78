// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "calendar_p.h"
#include <Zentrav/appointmentroles.h>
#include <Zentrav/calendar.h>

#include <QAbstractListModel>
#include <QApplication>
#include <QColor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

using namespace Zentrav;

namespace {

// Checks that a Calendar fed by an item model shows what the model holds, and that edits made in
// the calendar are written back to it. For the first direction a test changes the model, then
// compares the calendar that followed the signals with a second one loaded from the model's final
// rows; both are reduced to lists of strings, so they need the same date, size and scroll
// position. For the other direction mouse or key events go to the calendar, and the test reads
// which roles setData was asked for, and in what order. The rows are placed relative to this one
// date, which the calendars start on.
const QDate shownDate(2026, 3, 9);

// One row of the test model: a value per role, left null where the row gives none.
struct Row
{
    // Every value is a QVariant so that a row can carry the wrong or an unusual type on purpose: a
    // QDate or a QDateTime as start, a QColor or a text as color, a number as identifier.
    QVariant start, end, subject, note, location, fullDay, color, identifier, display;
};

// The subject doubles as the identifier, so subjects have to be unique within a model for
// idsByIdentifier() to tell the rows apart. Both times fall on the same date; a row that runs past
// midnight needs its end set afterwards, as sampleRows() does for its night shift.
Row timed(int dayOffset, QTime start, QTime end, const QString &subject)
{
    Row row;
    row.start = QDateTime(shownDate.addDays(dayOffset), start);
    row.end = QDateTime(shownDate.addDays(dayOffset), end);
    row.subject = subject;
    row.identifier = subject;
    return row;
}

// The end is the first day no longer covered: fullDay(-1, "Trip", 3) starts on 8 March and ends on
// 11 March, so it covers the 8th, 9th and 10th. For a single day the end stays null, which makes
// the calendar work from the start alone.
Row fullDay(int dayOffset, const QString &subject, int days = 1)
{
    Row row;
    row.start = shownDate.addDays(dayOffset);
    if (days > 1)
        row.end = shownDate.addDays(dayOffset + days);
    row.fullDay = true;
    row.subject = subject;
    row.identifier = subject;
    return row;
}

// A list model whose every change is one of the model signals, with the writes it is asked for
// counted: it can refuse them, or be read-only.
class TestModel : public QAbstractListModel
{
public:
    // Public so that a test can alter rows without a signal, either before the model is set or to
    // see what the calendar reads on the next signal.
    std::vector<Row> rows;
    bool editable = true;
    bool refuses = false;
    // Role and value of each setData() call, refused ones included. The helpers below change rows
    // directly and leave no entry here, so whatever is listed came in through setData().
    QList<std::pair<int, QVariant>> writes;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A list has no children: rows are counted for the invalid root index only.
        return parent.isValid() ? 0 : int(rows.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid))
            return QVariant();
        // field() takes a mutable Row because setData() writes through the same pointer. Here the
        // pointer is only read, so casting the const away changes nothing.
        Row &row = const_cast<TestModel *>(this)->rows[size_t(index.row())];
        QVariant *value = field(row, role);
        return value ? *value : QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Without ItemIsEditable the calendar is expected not to start a drag at all, which
        // differs from a model that accepts the drag and then refuses the write.
        const Qt::ItemFlags flags = QAbstractListModel::flags(index);
        return editable ? flags | Qt::ItemIsEditable : flags;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // Logged before the refusal is decided, so that a test can see how far the calendar got
        // with a change the model turned down.
        writes.append({ role, value });
        QVariant *target = field(rows[size_t(index.row())], role);
        if (refuses || !target)
            return false;
        *target = value;
        // Emitted before setData() returns, so the calendar hears of its own write while it is
        // still busy writing. With a start and an end to write, the first signal arrives when the
        // row is only half changed.
        Q_EMIT dataChanged(index, index, { role });
        return true;
    }

    void insert(int at, const std::vector<Row> &added)
    {
        // The last row is inclusive: three rows inserted at 3 are announced as 3 to 5. The list
        // must not be empty, or the last row would come before the first.
        beginInsertRows(QModelIndex(), at, at + int(added.size()) - 1);
        rows.insert(rows.begin() + at, added.begin(), added.end());
        endInsertRows();
    }
    void remove(int first, int count)
    {
        // Views may still read the doomed rows while this call runs, so the rows are erased only
        // after it. remove(1, 4) announces rows 1 to 4.
        beginRemoveRows(QModelIndex(), first, first + count - 1);
        rows.erase(rows.begin() + first, rows.begin() + first + count);
        endRemoveRows();
    }
    // Rows [first, first + count) go before the row `destination` (counted before the move).
    void move(int first, int count, int destination)
    {
        const int last = first + count - 1;
        // beginMoveRows() returns false for a destination from first to last + 1, which would move
        // nothing. QVERIFY then records a failure and leaves before the rows are touched.
        QVERIFY(beginMoveRows(QModelIndex(), first, last, QModelIndex(), destination));
        const auto begin = rows.begin();
        // The destination counts rows as they were before the move, so the two directions rotate
        // different ranges. Downwards, move(0, 1, 4) rotates rows 0 to 3 and the old row 0 ends up
        // at 3. Upwards, move(4, 3, 1) rotates rows 1 to 6: the old rows 4 to 6 land on 1 to 3 and
        // the old rows 1 to 3 on 4 to 6.
        if (destination > last)
            std::rotate(begin + first, begin + last + 1, begin + destination);
        else
            std::rotate(begin + destination, begin + first, begin + last + 1);
        endMoveRows();
    }
    // The role must be one that field() knows, since its pointer is used unchecked. With
    // announceRole false the signal carries an empty role list, which in Qt means that any role
    // may have changed.
    void set(int row, int role, const QVariant &value, bool announceRole = true)
    {
        *field(rows[size_t(row)], role) = value;
        Q_EMIT dataChanged(index(row), index(row),
                           announceRole ? QList<int> { role } : QList<int>());
    }
    void replaceAll(const std::vector<Row> &all)
    {
        beginResetModel();
        rows = all;
        endResetModel();
    }
    // A new order of the rows, told as a layout change, the persistent indexes moved along:
    // `before` compares two rows by their places in the old order.
    void reorder(const std::function<bool(int, int)> &before)
    {
        // Sent before anything moves, because views take persistent indexes in answer to it; the
        // index list is therefore fetched only further down.
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> order(rows.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        // Runs while rows still has its old order, so `before` may look rows up by the numbers it
        // is given. The sort is stable: a comparison that always answers false leaves the order as
        // it was.
        std::stable_sort(order.begin(), order.end(), before);
        std::vector<int> newRowOf(rows.size());
        std::vector<Row> sorted;
        for (size_t i = 0; i < order.size(); ++i) {
            // The inverse of order, which gives the old row for each new place. If order is {2, 0,
            // 1}, newRowOf becomes {1, 2, 0}: the old row 0 is now row 1.
            newRowOf[size_t(order[i])] = int(i);
            sorted.push_back(rows[size_t(order[i])]);
        }
        rows = sorted;
        // These indexes still carry their old row numbers, even though the rows have been
        // replaced, so each is looked up in newRowOf to find its new place.
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        for (const QModelIndex &index : from)
            to.append(this->index(newRowOf[size_t(index.row())], index.column()));
        // Has to come before layoutChanged, whose receivers expect persistent indexes to point at
        // the new places already.
        changePersistentIndexList(from, to);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // The one table from role to member, shared by reading, writing and set(). An unknown role
    // gives a null pointer, which data() turns into a null QVariant and setData() into a refusal.
    static QVariant *field(Row &row, int role)
    {
        switch (role) {
        case StartRole:
            return &row.start;
        case EndRole:
            return &row.end;
        case SubjectRole:
            return &row.subject;
        case NoteRole:
            return &row.note;
        case LocationRole:
            return &row.location;
        case FullDayRole:
            return &row.fullDay;
        case ColorRole:
            return &row.color;
        case IdentifierRole:
            return &row.identifier;
        case Qt::DisplayRole:
            return &row.display;
        default:
            return nullptr;
        }
    }
};

// The rows every change starts from: on the day shown (overlapping timed ones, full-day ones,
// one from the day before past midnight), on other days, and one without a start.
std::vector<Row> sampleRows()
{
    // The order matters, as tests name rows by number: 0 Standup, 1 Holiday, 2 Review, 3 Tomorrow,
    // 4 Night shift, 5 No start, 6 Planning, 7 Trip, 8 Earlier. Nine rows give eight appointments,
    // because row 5 has no start.
    std::vector<Row> rows;
    rows.push_back(timed(0, QTime(9, 0), QTime(10, 0), QStringLiteral("Standup")));
    rows.push_back(fullDay(0, QStringLiteral("Holiday")));
    rows.push_back(timed(0, QTime(9, 30), QTime(11, 0), QStringLiteral("Review")));
    rows.push_back(timed(1, QTime(8, 0), QTime(9, 0), QStringLiteral("Tomorrow")));
    Row late = timed(-1, QTime(22, 0), QTime(23, 0), QStringLiteral("Night shift"));
    late.end = QDateTime(shownDate, QTime(2, 0));
    rows.push_back(late);
    Row broken;
    broken.subject = QStringLiteral("No start");
    broken.identifier = QStringLiteral("No start");
    rows.push_back(broken);
    rows.push_back(timed(0, QTime(14, 0), QTime(15, 30), QStringLiteral("Planning")));
    rows.push_back(fullDay(-1, QStringLiteral("Trip"), 3));
    rows.push_back(timed(-2, QTime(10, 0), QTime(11, 0), QStringLiteral("Earlier")));
    return rows;
}

// Puts the compared properties into one text, so a failing QCOMPARE prints the difference. The id
// is left out, as it belongs to one calendar and would differ between two that show the same. A
// colour appears as ARGB in hex, with 0 where the row gave none.
QString describe(const Appointment &a)
{
    return QStringList { a.Subject(),
                         a.startDateTime().toString(Qt::ISODate),
                         a.endDateTime().toString(Qt::ISODate),
                         a.isFullDay() ? QStringLiteral("full day") : QStringLiteral("timed"),
                         a.location(),
                         QString::number(a.color(), 16),
                         a.Note(),
                         a.identifier().toString() }
            .join(QLatin1Char('|'));
}

// What the day shown holds, as the view lists it, with where each timed one is drawn. The
// full-day ones are sorted: their order is the order in which the calendar took them in.
QStringList dayContents(const Calendar &calendar)
{
    QStringList fullDays;
    QStringList timedOnes;
    for (AppointmentId id : calendar.dayAppointments()) {
        const Appointment a = calendar.appointment(id);
        if (a.isFullDay()) {
            fullDays.append(describe(a));
        } else {
            // Timed appointments that overlap share the width of the day, so the rectangle shows
            // whether neighbours were laid out again after a change, not just whether the times
            // are right.
            const QRect r = calendar.appointmentRect(id);
            timedOnes.append(describe(a)
                             + QStringLiteral("|%1,%2 %3x%4")
                                       .arg(r.x())
                                       .arg(r.y())
                                       .arg(r.width())
                                       .arg(r.height()));
        }
    }
    // Only the full-day texts are sorted; the timed ones keep the calendar's order, so a wrong
    // order among them is caught as well.
    fullDays.sort();
    return fullDays + timedOnes;
}

// The same, but blind to the order of appointments with equal times, which follows the order in
// which the calendar took them in: what is shown, and the set of places drawn.
QStringList dayShape(const Calendar &calendar)
{
    // Texts and places are sorted apart from each other. If two appointments with equal times swap
    // their columns, both lists stay equal, while a missing appointment or a wrong set of
    // rectangles still shows.
    QStringList shown;
    QStringList places;
    for (AppointmentId id : calendar.dayAppointments()) {
        shown.append(describe(calendar.appointment(id)));
        const QRect r = calendar.appointmentRect(id);
        places.append(
                QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
    }
    shown.sort();
    places.sort();
    return shown + places;
}

// Covers the appointments on every day, including those no compared day shows. Sorted, because the
// order in which two calendars took the rows in may differ.
QStringList everything(const Calendar &calendar)
{
    QStringList all;
    for (const Appointment &a : calendar.appointments())
        all.append(describe(a));
    all.sort();
    return all;
}

// The full-day band sets its scroll range once the event loop turns, and the scroll bar shows
// or hides at the turn after.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void showCalendar(Calendar &calendar)
{
    // Rectangles of two calendars can be compared only if both went through these same settings.
    // At 40 pixels an hour the day is 960 pixels high, and the widget adds 80 to that.
    calendar.setDate(shownDate);
    calendar.setHourHeight(40);
    calendar.resize(600, 24 * 40 + 80);
    calendar.show();
    calendar.ScrollToTime(DateTime::fromMSecsOfDay(0));
}

// The ids taken before and after a change show whether an appointment was kept or made anew. If
// two shared an identifier the later one would replace the earlier in the map.
std::map<QString, AppointmentId> idsByIdentifier(const Calendar &calendar)
{
    std::map<QString, AppointmentId> ids;
    for (const Appointment &a : calendar.appointments())
        ids[a.identifier().toString()] = a.id();
    return ids;
}

// The left button held down while the pointer moves, as the window system sends it.
void moveHeld(QWidget *viewport, QPoint pos)
{
    // In a move event no button is the cause, hence NoButton, while the held one is listed in the
    // buttons argument. A drag is recognised by the latter.
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), viewport->mapToGlobal(QPointF(pos)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

void dragOn(QWidget *viewport, QPoint from, QPoint to)
{
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    constexpr int steps = 4;
    // Several moves, as one jump would be unlike a real drag. For 60 pixels down the pointer
    // passes 15, 30 and 45 before it reaches 60, so the last move is already at the release
    // position.
    for (int i = 1; i <= steps; ++i)
        moveHeld(viewport, from + (to - from) * i / steps);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

using Change = std::function<void(TestModel &)>;

} // namespace

// Test data columns are stored through Qt's meta-type system, so the types used with addColumn()
// and QFETCH are declared to it. The macro has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Row)

class tst_ModelSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot once, before all the test functions.
    void initTestCase();

    // Qt Test calls the slot with the _data suffix first, then runs the function of the same name
    // once for each row it added.
    void rowsAreReadThroughTheRoles_data();
    void rowsAreReadThroughTheRoles();
    void followsEachChangeAsAFreshLoadWouldShowIt_data();
    void followsEachChangeAsAFreshLoadWouldShowIt();
    void randomChangesMatchAFreshLoad_data();
    void randomChangesMatchAFreshLoad();
    void removingTheShownRowsClearsTheSelection();
    void directAdditionsWaitForTheModelToGo();
    void aDestroyedModelIsForgotten();
    void otherModelsWork();
    void aSortingFilteringProxyIsFollowed();
    void aChangeRepaintsWhatItMoves_data();
    void aChangeRepaintsWhatItMoves();

    void completedDragWritesBackOnce_data();
    void completedDragWritesBackOnce();
    void keyEditWritesBackOnce();
    void aRowChangedUnderADragEndsIt();
    void writtenTimesKeepTheirZone_data();
    void writtenTimesKeepTheirZone();
};

void tst_ModelSource::initTestCase()
{
    // Fixes the default locale, so that the results do not hang on the settings of the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_ModelSource::rowsAreReadThroughTheRoles_data()
{
    QTest::addColumn<Row>("row");
    QTest::addColumn<QString>("expected"); // describe(), or empty for a row not shown

    const QString day = shownDate.toString(Qt::ISODate);
    Row zoned = timed(0, QTime(9, 0), QTime(10, 0), QStringLiteral("Call"));
    // 14:00 at UTC+5 is 09:00 in the tests' UTC.
    zoned.start = QDateTime(shownDate, QTime(14, 0), QTimeZone(5 * 3600));
    // Start and end are in two different zones, 14:00 at UTC+5 and 10:30 UTC. The ISO text of a
    // local time has no suffix, whereas a UTC one ends in Z, so the expected text also checks that
    // local times are returned.
    zoned.end = QDateTime(shownDate, QTime(10, 30), QTimeZone::utc());
    QTest::newRow("any zone, shown in local time")
            << zoned << QStringLiteral("Call|%1T09:00:00|%1T10:30:00|timed||0||Call").arg(day);

    // Only a start and a display text: the subject falls back to the display role, the end to the
    // start, and the missing identifier leaves the last field of the text empty.
    Row display;
    display.start = QDateTime(shownDate, QTime(9, 0));
    display.display = QStringLiteral("From the display role");
    QTest::newRow("display role without a subject")
            << display
            << QStringLiteral("From the display role|%1T09:00:00|%1T09:00:00|timed||0||").arg(day);

    Row full = timed(0, QTime(9, 0), QTime(10, 0), QStringLiteral("Lunch"));
    full.note = QStringLiteral("Bring the plan");
    full.location = QStringLiteral("Canteen");
    full.color = QColor(0x20, 0x80, 0x40);
    full.identifier = 42;
    QTest::newRow("every role")
            << full
            << QStringLiteral(
                       "Lunch|%1T09:00:00|%1T10:00:00|timed|Canteen|ff208040|Bring the plan|42")
                       .arg(day);

    Row named = timed(0, QTime(9, 0), QTime(10, 0), QStringLiteral("Named"));
    // A text in place of a QColor. It has to come out as opaque red, ffff0000, just like the
    // colour object would.
    named.color = QStringLiteral("#ff0000");
    QTest::newRow("colour by name")
            << named
            << QStringLiteral("Named|%1T09:00:00|%1T10:00:00|timed||ffff0000||Named").arg(day);

    // Two days from 9 March are stored with the end 11 March, yet the appointment reports the
    // 10th: the calendar turns the excluded end into the last day covered.
    const QString nextDay = shownDate.addDays(1).toString(Qt::ISODate);
    QTest::newRow("full day, one")
            << fullDay(0, QStringLiteral("Off"))
            << QStringLiteral("Off|%1T00:00:00|%1T00:00:00|full day||0||Off").arg(day);
    QTest::newRow("full day, end not included")
            << fullDay(0, QStringLiteral("Away"), 2)
            << QStringLiteral("Away|%1T00:00:00|%2T00:00:00|full day||0||Away").arg(day, nextDay);
    Row zonedDay = fullDay(0, QStringLiteral("Far"));
    // The date as given, not moved by the zone: midnight at UTC+10 is the day before in UTC.
    zonedDay.start = QDateTime(shownDate, QTime(0, 0), QTimeZone(10 * 3600));
    QTest::newRow("full day, its own date")
            << zonedDay << QStringLiteral("Far|%1T00:00:00|%1T00:00:00|full day||0||Far").arg(day);

    Row noStart;
    noStart.subject = QStringLiteral("Nothing");
    QTest::newRow("no start") << noStart << QString();
    Row outside = timed(0, QTime(9, 0), QTime(10, 0), QStringLiteral("Far future"));
    // Year 10000 lies beyond what the calendar takes in, so the row is treated like one without a
    // start and gives no appointment.
    outside.start = QDateTime(QDate(10000, 1, 1), QTime(9, 0));
    QTest::newRow("start out of range") << outside << QString();
    Row noEnd = timed(0, QTime(9, 0), QTime(10, 0), QStringLiteral("Point"));
    noEnd.end = QVariant();
    QTest::newRow("no end: zero length")
            << noEnd << QStringLiteral("Point|%1T09:00:00|%1T09:00:00|timed||0||Point").arg(day);
}

void tst_ModelSource::rowsAreReadThroughTheRoles()
{
    QFETCH(Row, row);
    QFETCH(QString, expected);
    TestModel model;
    // Filled before setModel(), so no signal is involved: this is the plain first load.
    model.rows = { row };
    Calendar calendar;
    showCalendar(calendar);
    calendar.setModel(&model);
    QCOMPARE(calendar.model(), &model);
    const QList<Appointment> all = calendar.appointments();
    QCOMPARE(all.isEmpty(), expected.isEmpty());
    if (!all.isEmpty()) {
        QCOMPARE(describe(all.first()), expected);
        // Each row expected to show lies on the shown date, so the day's list must hold this one
        // id. The two checks after it go from id to row and back.
        QCOMPARE(calendar.dayAppointments(), QList<AppointmentId> { all.first().id() });
        QCOMPARE(calendar.modelIndex(all.first().id()), model.index(0));
        QCOMPARE(calendar.appointmentId(model.index(0)), all.first().id());
    } else {
        // Id 0 stands for no appointment. The row exists in the model, but the calendar has
        // nothing for it.
        QCOMPARE(calendar.appointmentId(model.index(0)), AppointmentId(0));
    }
}

void tst_ModelSource::followsEachChangeAsAFreshLoadWouldShowIt_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("keepsIdentifiers"); // untouched rows keep their appointment

    // Starts ten past the hour and lasts an hour and a half, so that new rows overlap the sample
    // ones. "First" at 8 runs from 8:10 to 9:40 and cuts into Standup and Review, which forces a
    // new layout.
    auto row = [](const char *subject, int hour, int dayOffset = 0) {
        return timed(dayOffset, QTime(hour, 10), QTime(hour + 1, 40), QLatin1StringView(subject));
    };
    QTest::newRow("insert at the front")
            << Change([=](TestModel &m) { m.insert(0, { row("First", 8) }); }) << true;
    QTest::newRow("insert several in the middle") << Change([=](TestModel &m) {
        m.insert(3, { row("A", 10), fullDay(0, QStringLiteral("B")), row("C", 12, 1) });
    }) << true;
    QTest::newRow("insert at the end, another day")
            << Change([=](TestModel &m) { m.insert(int(m.rows.size()), { row("Later", 7, 5) }); })
            << true;
    QTest::newRow("remove the first") << Change([](TestModel &m) { m.remove(0, 1); }) << true;
    QTest::newRow("remove a range") << Change([](TestModel &m) { m.remove(1, 4); }) << true;
    QTest::newRow("remove every row")
            << Change([](TestModel &m) { m.remove(0, int(m.rows.size())); }) << true;
    QTest::newRow("move one down") << Change([](TestModel &m) { m.move(0, 1, 4); }) << true;
    QTest::newRow("move a range up") << Change([](TestModel &m) { m.move(4, 3, 1); }) << true;
    QTest::newRow("move to the end")
            << Change([](TestModel &m) { m.move(1, 2, int(m.rows.size())); }) << true;
    QTest::newRow("data: start to another day") << Change([](TestModel &m) {
        // The end stays at 10:00 on 9 March, now before the start on the 10th. The followed
        // calendar has to treat such a row the same way as a fresh load does.
        m.set(0, StartRole, QDateTime(shownDate.addDays(1), QTime(9, 0)));
    }) << true;
    QTest::newRow("data: from another day to this one") << Change([](TestModel &m) {
        // Two signals, with the row out of order in between: after the first it ends on 9 March
        // but still starts on the 10th. The calendar must come through that state and show 11:00
        // to 12:00 in the end.
        m.set(3, EndRole, QDateTime(shownDate, QTime(12, 0)));
        m.set(3, StartRole, QDateTime(shownDate, QTime(11, 0)));
    }) << true;
    QTest::newRow("data: subject, no roles named")
            << Change([](TestModel &m) { m.set(2, SubjectRole, QStringLiteral("Renamed"), false); })
            << true;
    QTest::newRow("data: colour and location") << Change([](TestModel &m) {
        m.set(2, ColorRole, QColor(Qt::darkBlue));
        m.set(1, LocationRole, QStringLiteral("Home"));
    }) << true;
    QTest::newRow("data: timed becomes full-day")
            << Change([](TestModel &m) { m.set(0, FullDayRole, true); }) << true;
    QTest::newRow("data: full-day becomes timed") << Change([](TestModel &m) {
        // The start is changed without a signal and the next line names FullDayRole alone. The
        // result matches a fresh load only if the calendar reads the start again along with the
        // flag.
        m.rows[1].start = QDateTime(shownDate, QTime(16, 0));
        m.set(1, FullDayRole, false);
    }) << true;
    // Row 5 had no appointment until now, so one has to appear in the middle of the rows without
    // disturbing the ids around it.
    QTest::newRow("data: a row gains a start")
            << Change([](TestModel &m) { m.set(5, StartRole, QDateTime(shownDate, QTime(18, 0))); })
            << true;
    QTest::newRow("data: a row loses its start")
            << Change([](TestModel &m) { m.set(2, StartRole, QVariant()); }) << true;
    QTest::newRow("data: a range of rows at once") << Change([](TestModel &m) {
        for (size_t i = 0; i < m.rows.size(); ++i)
            m.rows[i].note = QStringLiteral("note %1").arg(i);
        // One signal covers all nine rows, including the one without a start, which must still
        // give no appointment.
        Q_EMIT m.dataChanged(m.index(0), m.index(int(m.rows.size()) - 1), { NoteRole });
    }) << true;
    QTest::newRow("data: a role it does not read") << Change([](TestModel &m) {
        // The subject is wrong only while the signal is out. A calendar that read the row for
        // ToolTipRole would keep "Unseen" and no longer match the fresh load.
        m.rows[0].subject = QStringLiteral("Unseen");
        Q_EMIT m.dataChanged(m.index(0), m.index(0), { Qt::ToolTipRole });
        m.rows[0].subject = QStringLiteral("Standup");
    }) << true;
    // After a reset neither the persistent indexes nor the old ids are expected to survive, so
    // only the contents are compared.
    QTest::newRow("reset") << Change([=](TestModel &m) {
        std::vector<Row> rows = sampleRows();
        rows.erase(rows.begin());
        rows.push_back(row("New", 20));
        m.replaceAll(rows);
    }) << false;
    QTest::newRow("layout: sorted by subject") << Change([](TestModel &m) {
        m.reorder([&m](int a, int b) {
            return m.rows[size_t(a)].subject.toString() < m.rows[size_t(b)].subject.toString();
        });
    }) << true;
    QTest::newRow("layout: reversed")
            << Change([](TestModel &m) { m.reorder([](int a, int b) { return a > b; }); }) << true;
    // Each step uses the numbering left by the one before. After the insert and the removal of
    // Standup, rows 5 and 6 are Night shift and No start, and these go to the front. A row table
    // that slipped by one earlier would move the wrong pair.
    QTest::newRow("insert, then remove and move") << Change([=](TestModel &m) {
        m.insert(2, { row("Between", 13), row("Other day", 13, 2) });
        m.remove(0, 1);
        m.move(5, 2, 0);
    }) << true;
}

void tst_ModelSource::followsEachChangeAsAFreshLoadWouldShowIt()
{
    QFETCH(Change, change);
    QFETCH(bool, keepsIdentifiers);
    TestModel model;
    model.rows = sampleRows();
    Calendar followed;
    showCalendar(followed);
    followed.setModel(&model);
    const QStringList before = dayContents(followed);
    // Guards the test itself: if the sample no longer put all these kinds on the shown day, the
    // comparisons below would prove less than they seem to.
    QCOMPARE(before.size(), 6); // two full-day, four timed: the sample shows each kind
    const std::map<QString, AppointmentId> idsBefore = idsByIdentifier(followed);
    // Persistent indexes on every row, to see that the test model itself moves its rows right.
    std::vector<std::pair<QPersistentModelIndex, QVariant>> held;
    // The identifier is stored by value beside the index, so after the change it tells which row
    // the index ought to point at.
    for (int row = 0; row < model.rowCount(); ++row)
        held.emplace_back(model.index(row), model.index(row).data(IdentifierRole));

    change(model);
    for (const auto &[index, identifier] : held) {
        if (index.isValid() && keepsIdentifiers)
            QCOMPARE(index.data(IdentifierRole), identifier);
    }

    Calendar fresh;
    showCalendar(fresh);
    fresh.setModel(&model);
    // The days that the sample or a change puts rows on: 2 for "Other day", 5 for "Later". Both
    // calendars are moved together, and settle() lets the full-day band reach its final height
    // before rectangles are read.
    for (int offset : { 0, -1, 1, -2, 2, 5 }) {
        followed.setDate(shownDate.addDays(offset));
        fresh.setDate(shownDate.addDays(offset));
        settle();
        QCOMPARE(dayContents(followed), dayContents(fresh));
    }
    QCOMPARE(followed.appointmentCount(), fresh.appointmentCount());
    QCOMPARE(everything(followed), everything(fresh));

    // Each appointment finds its row, and each row its appointment.
    for (const Appointment &a : followed.appointments()) {
        const QModelIndex index = followed.modelIndex(a.id());
        QVERIFY(index.isValid());
        // Checked through the identifier, which travels with the row, since a wrong row number
        // would still give a valid index.
        QCOMPARE(index.data(IdentifierRole), a.identifier());
        QCOMPARE(followed.appointmentId(index), a.id());
    }
    // Only changed rows were read again: the others keep the appointment they had.
    if (keepsIdentifiers) {
        for (const auto &[identifier, id] : idsByIdentifier(followed)) {
            const auto it = idsBefore.find(identifier);
            // Rows the change added have no earlier id and are passed over.
            if (it != idsBefore.end())
                QCOMPARE(id, it->second);
        }
    }
}

void tst_ModelSource::randomChangesMatchAFreshLoad_data()
{
    QTest::addColumn<quint32>("seed");
    // Fixed seeds make each run repeatable: a failure under "seed 3" comes back with the same
    // steps.
    for (quint32 seed : { 1u, 2u, 3u, 4u })
        QTest::addRow("seed %u", seed) << seed;
}

// Long runs of every kind of change, mixed, compared with a fresh load now and then: the row
// table must never drift from the model's rows. Random times tie, so the day is compared
// blind to the order of ties.
void tst_ModelSource::randomChangesMatchAFreshLoad()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    int made = 0;
    auto newRow = [&random, &made]() {
        // The counter never goes back, so names and hence identifiers stay unique for the whole
        // run, even after rows are removed.
        const QString name = QStringLiteral("row %1").arg(++made);
        const int day = random.bounded(-1, 2);
        if (random.bounded(6) == 0)
            return fullDay(day, name, random.bounded(1, 3));
        // Starts reach 22:59 and lengths 179 minutes. QTime wraps at midnight while the date
        // stays, so 22:59 plus 179 minutes gives an end of 01:58 on the same date, before the
        // start. Such rows are part of the mix.
        const QTime start(random.bounded(0, 23), random.bounded(0, 60));
        return timed(day, start, start.addSecs(60 * random.bounded(5, 180)), name);
    };
    TestModel model;
    for (int i = 0; i < 20; ++i)
        model.rows.push_back(newRow());
    Calendar followed;
    showCalendar(followed);
    followed.setModel(&model);
    Calendar fresh;
    showCalendar(fresh);
    for (int step = 1; step <= 300; ++step) {
        const int count = model.rowCount();
        // With no rows left only 0 can come out, which is an insert, so the branches below may
        // rely on at least one row. Otherwise 0 and 1 insert, 2 removes, 3 moves, 4 and 5 change
        // data, 6 reorders, and 7 resets the model one time in ten.
        const int kind = random.bounded(count == 0 ? 1 : 8);
        if (kind <= 1) {
            std::vector<Row> added;
            for (int i = random.bounded(1, 4); i > 0; --i)
                added.push_back(newRow());
            model.insert(random.bounded(count + 1), added);
        } else if (kind == 2) {
            const int first = random.bounded(count);
            // One to three rows, never past the end. With 10 rows and first at 9, the upper bound
            // is 2 and excluded, so exactly one row goes.
            model.remove(first, random.bounded(1, std::min(3, count - first) + 1));
        } else if (kind == 3) {
            const int first = random.bounded(count);
            const int n = random.bounded(1, std::min(3, count - first) + 1);
            int destination = random.bounded(count + 1);
            // A destination inside or right next to the moved range would be no move. With first 4
            // and n 3, destinations 4 and 5 become 0, while 6 and 7 become the end of the list.
            if (destination >= first && destination <= first + n)
                destination = destination <= first + n / 2 ? 0 : count;
            // The end chosen above may itself touch the range, for example first 0 with
            // destination 0. The step is then skipped, as TestModel::move() would fail.
            if (destination < first || destination > first + n)
                model.move(first, n, destination);
        } else if (kind <= 5) {
            const int row = random.bounded(count);
            // Just a source of values. It may be a full-day row, so a timed row can be given a
            // bare date as its start, and a row's full-day flag can be set to null, which makes it
            // timed.
            const Row other = newRow();
            switch (random.bounded(4)) {
            case 0:
                model.set(row, StartRole, other.start);
                break;
            case 1:
                model.set(row, FullDayRole, other.fullDay);
                break;
            case 2:
                model.set(row, ColorRole, QColor::fromRgb(random.generate() | 0xff000000u));
                break;
            default:
                // One time in eight the start is taken away, so rows drop out of the calendar and
                // may return later. The signal names no role here.
                model.set(row, StartRole, random.bounded(8) == 0 ? QVariant() : other.start, false);
                break;
            }
        } else if (kind == 6) {
            model.reorder([&random](int, int) { return false; }); // the same order, told anyway
            model.reorder([&model](int a, int b) {
                return model.rows[size_t(a)].subject.toString()
                        > model.rows[size_t(b)].subject.toString();
            });
        } else if (random.bounded(10) == 0) {
            std::vector<Row> rows = model.rows;
            if (!rows.empty())
                rows.erase(rows.begin());
            model.replaceAll(rows);
        }
        if (step % 25 != 0)
            continue;
        // Letting go of the model and setting it again makes this calendar read every row from
        // scratch, without a new widget for each comparison.
        fresh.setModel(nullptr);
        fresh.setModel(&model);
        for (int offset : { -1, 0, 1 }) {
            followed.setDate(shownDate.addDays(offset));
            fresh.setDate(shownDate.addDays(offset));
            settle();
            QCOMPARE(dayShape(followed), dayShape(fresh));
        }
        QCOMPARE(everything(followed), everything(fresh));
        for (int row = 0; row < model.rowCount(); ++row) {
            const AppointmentId id = followed.appointmentId(model.index(row));
            // Both calendars must agree on which rows have an appointment at all, before the
            // mapping is checked in both directions.
            QCOMPARE(id != 0, fresh.appointmentId(model.index(row)) != 0);
            if (id != 0) {
                QCOMPARE(followed.appointment(id).identifier(), model.rows[size_t(row)].identifier);
                QCOMPARE(followed.modelIndex(id), model.index(row));
            }
        }
    }
}

void tst_ModelSource::removingTheShownRowsClearsTheSelection()
{
    TestModel model;
    model.rows = sampleRows();
    Calendar calendar;
    showCalendar(calendar);
    calendar.setModel(&model);
    const AppointmentId review = calendar.appointmentId(model.index(2));
    calendar.setSelectedAppointment(review);
    QCOMPARE(calendar.selectedAppointment(), review);
    // The spies are made after the selection is set, so they count only what the removals cause.
    QSignalSpy selection(&calendar, &Calendar::selectionChanged);
    QSignalSpy changes(&calendar, &Calendar::appointmentsChanged);
    model.remove(0, 1); // another row: the selection stays
    QCOMPARE(calendar.selectedAppointment(), review);
    // Review was row 2 and moved up to row 1 with the first removal.
    model.remove(1, 1); // its own row
    QCOMPARE(calendar.selectedAppointment(), AppointmentId(0));
    QCOMPARE(selection.count(), 1);
    // The one signal carries id 0, for nothing selected. The ids of removed rows must then lead
    // nowhere: a null appointment and an invalid index.
    QCOMPARE(selection.at(0).at(0).value<AppointmentId>(), AppointmentId(0));
    QCOMPARE(changes.count(), 2);
    QVERIFY(calendar.appointment(review).isNull());
    QVERIFY(!calendar.modelIndex(review).isValid());
}

void tst_ModelSource::directAdditionsWaitForTheModelToGo()
{
    Calendar calendar;
    showCalendar(calendar);
    calendar.addAppointment(QDateTime(shownDate, QTime(7, 0)), QDateTime(shownDate, QTime(8, 0)),
                            QStringLiteral("Direct"));
    TestModel model;
    model.rows = sampleRows();
    // Nine rows less the one without a start give the eight appointments expected below.
    calendar.setModel(&model);
    // The model is the only source: what was added before is gone, and nothing can be added.
    QCOMPARE(calendar.appointmentCount(), qsizetype(model.rowCount() - 1));
    QCOMPARE(calendar.addAppointment(QDateTime(shownDate, QTime(7, 0)),
                                     QDateTime(shownDate, QTime(8, 0)), QStringLiteral("No")),
             AppointmentId(0));
    QCOMPARE(calendar.addFullDayAppointment(shownDate, QStringLiteral("No")), AppointmentId(0));
    // The older style of call and RemoveAllAppointments() must be without effect too, so the count
    // stays as it was.
    calendar.AddAppointment(DateTime::fromMSecsOfDay(0), DateTime::fromMSecsOfDay(3'600'000),
                            QStringLiteral("No"), QString());
    calendar.RemoveAllAppointments();
    QCOMPARE(calendar.appointmentCount(), qsizetype(model.rowCount() - 1));

    calendar.setModel(nullptr);
    QCOMPARE(calendar.model(), nullptr);
    QCOMPARE(calendar.appointmentCount(), qsizetype(0));
    const AppointmentId id = calendar.addAppointment(QDateTime(shownDate, QTime(7, 0)),
                                                     QDateTime(shownDate, QTime(8, 0)),
                                                     QStringLiteral("Direct again"));
    QVERIFY(id != 0);
    QVERIFY(!calendar.modelIndex(id).isValid());
    // The model's changes no longer reach the calendar.
    model.remove(0, 2);
    QCOMPARE(calendar.appointmentCount(), qsizetype(1));
}

void tst_ModelSource::aDestroyedModelIsForgotten()
{
    Calendar calendar;
    showCalendar(calendar);
    auto model = std::make_unique<TestModel>();
    model->rows = sampleRows();
    calendar.setModel(model.get());
    QVERIFY(calendar.appointmentCount() > 0);
    // Destroys the model while the calendar still uses it. The calendar has to drop the pointer
    // and the appointments by itself, and to accept direct additions again.
    model.reset();
    QCOMPARE(calendar.model(), nullptr);
    QCOMPARE(calendar.appointmentCount(), qsizetype(0));
    QVERIFY(calendar.addAppointment(QDateTime(shownDate, QTime(7, 0)),
                                    QDateTime(shownDate, QTime(8, 0)), QStringLiteral("Direct"))
            != 0);
}

void tst_ModelSource::otherModelsWork()
{
    // A table (column 0 read), and a tree whose children are not appointments.
    QStandardItemModel model(0, 2);
    // The items are made with new and handed to the model, which owns and deletes them once they
    // are in a row.
    auto item = [](const QString &subject, QTime start) {
        auto *i = new QStandardItem(subject);
        i->setData(QDateTime(shownDate, start), StartRole);
        i->setData(QDateTime(shownDate, start.addSecs(3600)), EndRole);
        return i;
    };
    model.appendRow({ item(QStringLiteral("One"), QTime(9, 0)), new QStandardItem() });
    model.appendRow({ item(QStringLiteral("Two"), QTime(11, 0)), new QStandardItem() });
    Calendar calendar;
    showCalendar(calendar);
    calendar.setModel(&model);
    QCOMPARE(calendar.appointmentCount(), qsizetype(2));
    // Neither this child nor the start put into column 1 on the next line may count: both have
    // times that would make an appointment if read.
    model.item(0)->appendRow(item(QStringLiteral("Child"), QTime(13, 0)));
    model.item(1, 1)->setData(QDateTime(shownDate, QTime(1, 0)), StartRole);
    QCOMPARE(calendar.appointmentCount(), qsizetype(2));
    model.item(1)->setText(QStringLiteral("Second"));
    // Asked with an index in column 1: any column of a row leads to the appointment of that row.
    QCOMPARE(calendar.appointment(calendar.appointmentId(model.index(1, 1))).Subject(),
             QStringLiteral("Second"));
    // Sorting a standard model is a layout change.
    model.sort(0, Qt::DescendingOrder);
    QCOMPARE(calendar.appointment(calendar.appointmentId(model.index(0, 0))).Subject(),
             QStringLiteral("Second"));
    // Column 1 becomes column 0: every row is read again from it.
    model.removeColumn(0);
    QCOMPARE(calendar.appointmentCount(), qsizetype(1));
    QCOMPARE(calendar.appointments().first().startDateTime(), QDateTime(shownDate, QTime(1, 0)));
}

// What the viewport was asked to repaint, from the paint events it gets.
class PaintWatch : public QObject
{
public:
    // Paint events that came before this point are not counted, which is why the test settles the
    // window first.
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only looks on: returning false lets the widget handle each event as usual. The regions
        // add up over several paint events.
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

void tst_ModelSource::aChangeRepaintsWhatItMoves_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("whole"); // the whole day, or the block alone
    QTest::newRow("colour: the block") << int(ColorRole) << QVariant(QColor(Qt::darkRed)) << false;
    QTest::newRow("subject: the block")
            << int(SubjectRole) << QVariant(QStringLiteral("Renamed")) << false;
    QTest::newRow("start: every block may move")
            << int(StartRole) << QVariant(QDateTime(shownDate, QTime(9, 15))) << true;
}

void tst_ModelSource::aChangeRepaintsWhatItMoves()
{
    QFETCH(int, role);
    QFETCH(QVariant, value);
    QFETCH(bool, whole);
    TestModel model;
    model.rows = sampleRows();
    Calendar calendar;
    showCalendar(calendar);
    calendar.setModel(&model);
    // The first paint covers everything, so the window must be exposed and at rest before the
    // watch begins.
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    settle();
    PaintWatch watch(calendar.viewport());
    const AppointmentId review = calendar.appointmentId(model.index(2));
    // appointmentRect() is in the calendar's coordinates and paint regions are in the viewport's;
    // taking off the viewport's position brings the two together.
    const QRect block = calendar.appointmentRect(review).translated(-calendar.viewport()->pos());
    QVERIFY(!block.isEmpty());
    model.set(2, role, value);
    // Painting happens later, from the event loop, so this keeps processing events until some
    // paint event has arrived.
    QTRY_VERIFY(!watch.painted.isEmpty());
    if (whole)
        QCOMPARE(watch.painted.boundingRect(), calendar.viewport()->rect());
    else
        QCOMPARE(watch.painted.boundingRect(), block);
}

// A proxy's filter removes and inserts rows in ranges, its sorting changes the layout: the
// calendar follows both as a fresh load of the proxy shows it.
void tst_ModelSource::aSortingFilteringProxyIsFollowed()
{
    TestModel model;
    model.rows = sampleRows();
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.setFilterRole(SubjectRole);
    proxy.setSortRole(SubjectRole);
    // Makes the proxy filter and sort again as source rows change, so that one change in the
    // source can reach the calendar as removed, inserted or moved proxy rows.
    proxy.setDynamicSortFilter(true);
    proxy.sort(0);
    Calendar followed;
    showCalendar(followed);
    followed.setModel(&proxy);
    const std::map<QString, AppointmentId> before = idsByIdentifier(followed);
    auto expectFresh = [&] {
        Calendar fresh;
        showCalendar(fresh);
        fresh.setModel(&proxy);
        settle();
        QCOMPARE(dayContents(followed), dayContents(fresh));
        QCOMPARE(everything(followed), everything(fresh));
        for (int row = 0; row < proxy.rowCount(); ++row) {
            const AppointmentId id = followed.appointmentId(proxy.index(row, 0));
            if (id != 0)
                QCOMPARE(followed.appointment(id).identifier(),
                         proxy.index(row, 0).data(IdentifierRole));
        }
    };
    // The filter is case-sensitive by default, so only Review and Earlier have the letter.
    proxy.setFilterFixedString(QStringLiteral("e")); // drops some rows
    expectFresh();
    model.set(0, SubjectRole, QStringLiteral("A standup")); // re-sorted by the proxy
    expectFresh();
    model.insert(2, { timed(0, QTime(7, 0), QTime(8, 0), QStringLiteral("Breakfast")) });
    expectFresh();
    proxy.setFilterFixedString(QString()); // every row back
    expectFresh();
    // The rows that stayed throughout kept their appointment.
    for (const auto &[identifier, id] : idsByIdentifier(followed)) {
        const auto it = before.find(identifier);
        // Only rows that passed the filter all along must have kept their id. The others left the
        // proxy and came back, and may have been given a new one.
        if (it != before.end() && identifier.contains(QLatin1Char('e')))
            QCOMPARE(id, it->second);
    }
}

void tst_ModelSource::completedDragWritesBackOnce_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("refuses");
    QTest::addColumn<QByteArray>("grab"); // the middle to move, or the bottom edge to resize
    QTest::addColumn<QList<int>>("written"); // the roles written, in order
    QTest::addColumn<QString>("shown"); // the times shown after the drop

    // Moving 09:00-10:00 an hour later goes through 09:00-11:00. Writing the start first would
    // leave the row at 10:00-10:00 in between.
    const QList<int> both { EndRole, StartRole }; // later: the end goes first
    QTest::newRow("move, written")
            << true << false << QByteArray("middle") << both << QStringLiteral("10:00 11:00");
    QTest::newRow("resize, only the end written")
            << true << false << QByteArray("bottom") << QList<int> { EndRole }
            << QStringLiteral("09:00 11:00");
    // Refused, the rest of the change is not written: the row is never left half-changed.
    QTest::newRow("move, refused: back to the model's times")
            << true << true << QByteArray("middle") << QList<int> { EndRole }
            << QStringLiteral("09:00 10:00");
    QTest::newRow("move, read-only model: not dragged")
            << false << false << QByteArray("middle") << QList<int>()
            << QStringLiteral("09:00 10:00");
}

void tst_ModelSource::completedDragWritesBackOnce()
{
    QFETCH(bool, editable);
    QFETCH(bool, refuses);
    QFETCH(QByteArray, grab);
    QFETCH(QList<int>, written);
    QFETCH(QString, shown);
    TestModel model;
    model.editable = editable;
    model.refuses = refuses;
    model.rows = { timed(0, QTime(9, 0), QTime(10, 0), QStringLiteral("Review")),
                   timed(0, QTime(15, 0), QTime(16, 0), QStringLiteral("Other")) };
    Calendar calendar;
    calendar.setDate(shownDate);
    calendar.setHourHeight(60); // a pixel a minute
    // The frame is added on both sides so that the whole day has room, as a drag of 60 pixels has
    // to mean exactly one hour.
    calendar.resize(600, 24 * 60 + 2 * calendar.frameWidth());
    calendar.show();
    calendar.ScrollToTime(DateTime::fromMSecsOfDay(0));
    calendar.setModel(&model);
    QSignalSpy changes(&calendar, &Calendar::OnAppointmentChanged);
    const AppointmentId id = calendar.appointmentId(model.index(0));
    QWidget *viewport = calendar.viewport();
    const QRect block = calendar.appointmentRect(id).translated(-viewport->pos());
    // Just inside the lower edge, where a press resizes. The centre is far enough from the edges
    // to move the block.
    const QPoint from
            = grab == "bottom" ? QPoint(block.center().x(), block.bottom() - 1) : block.center();
    dragOn(viewport, from, from + QPoint(0, 60));

    QList<int> roles;
    for (const auto &[role, value] : model.writes) {
        roles.append(role);
        QCOMPARE(value.typeId(), QMetaType::QDateTime);
    }
    QCOMPARE(roles, written);
    // A read-only row is not dragged at all: nothing changes, nothing is told.
    QCOMPARE(changes.count(), editable ? 1 : 0);
    if (editable) {
        const auto changed = changes.at(0).at(0).value<Appointment>();
        QCOMPARE(changed.id(), id);
        QCOMPARE(changed.identifier(), QVariant(QStringLiteral("Review")));
        // Holds for every editable case: a move gives 10:00-11:00 and a resize 09:00-11:00.
        QCOMPARE(changed.endDateTime().time(), QTime(11, 0)); // the times the user chose
    }
    const Appointment now = calendar.appointment(id);
    QCOMPARE(now.startDateTime().time().toString(QStringLiteral("HH:mm")) + QLatin1Char(' ')
                     + now.endDateTime().time().toString(QStringLiteral("HH:mm")),
             shown);
    // The model holds what the calendar shows, and the other row was left alone.
    QCOMPARE(model.rows[0].start.toDateTime(), now.startDateTime());
    QCOMPARE(model.rows[0].end.toDateTime(), now.endDateTime());
    QCOMPARE(calendar.appointment(calendar.appointmentId(model.index(1))).startDateTime().time(),
             QTime(15, 0));
}

void tst_ModelSource::keyEditWritesBackOnce()
{
    TestModel model;
    model.rows = { timed(0, QTime(9, 0), QTime(10, 0), QStringLiteral("Review")) };
    Calendar calendar;
    showCalendar(calendar);
    calendar.setModel(&model);
    const AppointmentId id = calendar.appointmentId(model.index(0));
    calendar.setSelectedAppointment(id);
    QSignalSpy changes(&calendar, &Calendar::OnAppointmentChanged);
    // One key step is 15 minutes: 09:00-10:00 becomes 08:45-09:45, and both ends are written.
    QTest::keyClick(&calendar, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(model.writes.size(), 2);
    // Earlier: the start goes first, so the row never ends before it starts.
    QCOMPARE(model.writes.at(0).first, int(StartRole));
    QCOMPARE(model.rows[0].start.toDateTime(), QDateTime(shownDate, QTime(8, 45)));
    QCOMPARE(model.rows[0].end.toDateTime(), QDateTime(shownDate, QTime(9, 45)));
    QCOMPARE(calendar.appointment(id).startDateTime(), QDateTime(shownDate, QTime(8, 45)));
    // Cleared so that the next check sees only the second key. With Shift the end alone changes,
    // hence a single write.
    model.writes.clear();
    QTest::keyClick(&calendar, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(model.writes.size(), 1);
    QCOMPARE(model.writes.at(0).first, int(EndRole));
}

// The model is the truth: a drag of a row that the model changes or removes meanwhile is
// dropped without a word, and nothing is written.
void tst_ModelSource::aRowChangedUnderADragEndsIt()
{
    // Once with the row changed and once with it removed; model and calendar are built anew for
    // each.
    for (bool removed : { false, true }) {
        TestModel model;
        model.rows = { timed(0, QTime(9, 0), QTime(10, 0), QStringLiteral("Review")),
                       timed(0, QTime(15, 0), QTime(16, 0), QStringLiteral("Other")) };
        Calendar calendar;
        showCalendar(calendar);
        calendar.setModel(&model);
        QSignalSpy changes(&calendar, &Calendar::OnAppointmentChanged);
        const AppointmentId id = calendar.appointmentId(model.index(0));
        QWidget *viewport = calendar.viewport();
        const QPoint from = calendar.appointmentRect(id).translated(-viewport->pos()).center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i)
            moveHeld(viewport, from + QPoint(0, 10 * i));
        // A visible preview proves that the drag had really begun; without it the checks below
        // would pass for no reason.
        QVERIFY(!CalendarPrivate::get(&calendar)->previewRect().isEmpty());
        if (removed)
            model.remove(0, 1);
        else
            model.set(0, SubjectRole, QStringLiteral("Renamed elsewhere"));
        // The drag must be over as soon as the model speaks, before the button is released. The
        // release that follows then has nothing to complete.
        QVERIFY(CalendarPrivate::get(&calendar)->previewRect().isEmpty());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(0, 40));
        QCOMPARE(changes.count(), 0);
        QVERIFY(model.writes.isEmpty());
        QCOMPARE(calendar.appointmentCount(), removed ? qsizetype(1) : qsizetype(2));
    }
}

void tst_ModelSource::writtenTimesKeepTheirZone_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::newRow("local time") << QDateTime(shownDate, QTime(9, 0));
    QTest::newRow("UTC") << QDateTime(shownDate, QTime(9, 0)).toUTC();
    // 11:00 at UTC+2 is the same moment as 09:00 UTC.
    QTest::newRow("offset") << QDateTime(shownDate, QTime(11, 0), QTimeZone(2 * 3600));
    const QTimeZone newYork("America/New_York");
    // The zone is missing where the system has no time zone data for it, and the row is then left
    // out. On this date New York is four hours behind UTC, so 05:00 there is 09:00 UTC.
    if (newYork.isValid())
        QTest::newRow("zone with daylight saving") << QDateTime(shownDate, QTime(5, 0), newYork);
}

void tst_ModelSource::writtenTimesKeepTheirZone()
{
    QFETCH(QDateTime, start);
    TestModel model;
    Row row = timed(0, QTime(9, 0), QTime(10, 0), QStringLiteral("Call"));
    row.start = start;
    row.end = start.addSecs(3600);
    model.rows = { row };
    Calendar calendar;
    showCalendar(calendar);
    calendar.setModel(&model);
    const AppointmentId id = calendar.appointmentId(model.index(0));
    QCOMPARE(calendar.appointment(id).startDateTime(), start.toLocalTime());
    calendar.setSelectedAppointment(id);
    QTest::keyClick(&calendar, Qt::Key_Down, Qt::ControlModifier);
    // Pairs each time now in the model with the one it came from, so the start and the end go
    // through the same checks.
    for (const auto &[written, old] :
         { std::pair(model.rows[0].start.toDateTime(), start),
           std::pair(model.rows[0].end.toDateTime(), start.addSecs(3600)) }) {
        // Two QDateTime values are equal when they mean the same moment, whatever their zone. The
        // kind of time, the offset and the zone therefore need checks of their own.
        QCOMPARE(written, old.addSecs(15 * 60));
        QCOMPARE(written.timeSpec(), old.timeSpec());
        QCOMPARE(written.offsetFromUtc(), old.offsetFromUtc());
        if (old.timeSpec() == Qt::TimeZone)
            QCOMPARE(written.timeZone(), old.timeZone());
        QCOMPARE(written.time(), old.time().addSecs(15 * 60));
    }
    QCOMPARE(calendar.appointment(id).startDateTime(), start.addSecs(15 * 60).toLocalTime());
}

// The class with Q_OBJECT is defined in this source file, so the code that moc generates for it
// has to be included after the class.
QTEST_MAIN(tst_ModelSource)

#include "tst_modelsource.moc"
