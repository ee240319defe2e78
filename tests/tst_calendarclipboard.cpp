// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include <Zentrav/appointmentroles.h>
#include <Zentrav/calendar.h>

#include "appointmentmime.h"
#include "calendar_p.h"
#include "support/heldmouse.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QUndoStack>

using namespace Zentrav;
using TestSupport::dragOn;
using TestSupport::moveHeld;

namespace {

// Tests copying, cutting, pasting and dragging appointments, both through the byte format of
// AppointmentMime and through a Calendar widget driven by keys and mouse. The helpers build a
// calendar around one fixed day, fill it from the calendar's own store or from a RowModel, and
// turn columns and times into viewport points. Outcomes are compared as the sorted text lines of
// shown(), together with the undo stack and the clipboard. setUp() has to run before a point is
// computed, because points depend on the size, hour height and scroll position it sets. The
// clipboard is shared by the whole process, so a test puts its own content there before relying on
// it.
const QDate shownDate(2026, 3, 10);
const QString roomA = QStringLiteral("room-a");
const QString roomB = QStringLiteral("room-b");

DateTime at(QDate date, QTime time)
{
    return DateTime::fromDateAndTime(date, time);
}

// A model of rows whose drops of the calendar's rows are appended as QStandardItemModel does;
// `places` also reads where the calendar said they go (DropTimeMimeType) and moves the first row
// of the drop there, its length kept, into the resource named.
class RowModel : public QStandardItemModel
{
public:
    // While false, a dropped row keeps the times and resource it was copied with, which is what
    // the "appending" cases expect.
    bool places = false;
    QByteArray dropTime; // what the last drop said

    // Adds a row on shownDate. With an empty resource the role is left unset, so lineOf() prints
    // no bracket for the row.
    void addRow(QTime start, QTime end, const QString &subject, const QString &resource = {})
    {
        auto *item = new QStandardItem(subject);
        item->setData(QDateTime(shownDate, start), StartRole);
        item->setData(QDateTime(shownDate, end), EndRole);
        item->setData(subject, SubjectRole);
        if (!resource.isEmpty())
            item->setData(resource, ResourceRole);
        appendRow(item);
    }
    // The base class decodes the data and adds the rows; the placing happens afterwards as
    // ordinary edits of the new row. Only the first dropped row is moved, so a drop of several
    // rows would leave the others at their old times.
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override
    {
        // Recorded before the base class can refuse, and also when places is false, so that a test
        // can check what the calendar said whatever the model did with it.
        dropTime = data->data(QLatin1StringView(DropTimeMimeType));
        // The row count before the drop is the index of the first row that the drop appends.
        const int first = rowCount();
        if (!QStandardItemModel::dropMimeData(data, action, row, column, parent))
            return false;
        if (places && rowCount() > first) {
            // The first line is the start as an ISO date and time, and an optional second line
            // names the resource. Splitting empty data still gives one empty element, so front()
            // is valid here.
            const QList<QByteArray> lines = dropTime.split('\n');
            const QDateTime start
                    = QDateTime::fromString(QString::fromUtf8(lines.front()), Qt::ISODateWithMs);
            const QModelIndex index = this->index(first, 0);
            // The length has to be read before StartRole is overwritten. A row of 9:00-10:00 gives
            // 3,600,000 ms, so a drop at 14:00 is stored as 14:00-15:00.
            const qint64 length
                    = index.data(StartRole).toDateTime().msecsTo(index.data(EndRole).toDateTime());
            setData(index, start.toLocalTime(), StartRole);
            setData(index, start.toLocalTime().addMSecs(length), EndRole);
            // Without a second line the row keeps the resource it was copied with.
            if (lines.size() > 1)
                setData(index, QString::fromUtf8(lines[1]), ResourceRole);
        }
        return true;
    }
};

// "yyyy-MM-dd HH:mm-HH:mm subject [resource]".
QString lineOf(const Appointment &a)
{
    // The end is written without its date, so two appointments that differ only in the day they
    // end on give the same line.
    QString line = a.startDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm-"))
            + a.endDateTime().toString(QStringLiteral("HH:mm ")) + a.Subject();
    if (!a.resource().isEmpty())
        line += QStringLiteral(" [%1]").arg(a.resource());
    return line;
}

// Every appointment held, sorted.
QStringList shown(const Calendar &calendar)
{
    QStringList lines;
    for (const Appointment &a : calendar.appointments())
        lines << lineOf(a);
    // Sorting makes comparisons independent of the order in which appointments are stored. As a
    // line begins with its date and start time, the sorted order is also the order of time.
    lines.sort();
    return lines;
}

// A calendar a pixel a minute with the whole day (or some hours) in view; with `resources`,
// rooms A and B.
void setUp(Calendar &calendar, bool resources = false, int hours = 24)
{
    calendar.setDate(shownDate);
    calendar.setHourHeight(60);
    if (resources)
        calendar.setResources({ { roomA, QStringLiteral("Room A"), QColor() },
                                { roomB, QStringLiteral("Room B"), QColor() } });
    // At 60 pixels an hour, 24 hours need 1440 pixels and six hours need 360; both frame edges and
    // 60 pixels more are added to that.
    calendar.resize(resources ? 800 : 500, hours * 60 + 2 * calendar.frameWidth() + 60);
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    calendar.ScrollToTime(DateTime::fromMSecsOfDay(0));
}

// A point of the viewport in a column, at a time of the day (the view scrolled to midnight).
QPoint pointAt(Calendar &calendar, qsizetype column, QTime time)
{
    CalendarPrivate *d = CalendarPrivate::get(&calendar);
    const QRect area = d->columnGeometry(column).dayArea(calendar.viewport()->height());
    // The two extra pixels are two minutes at this scale, so the point for 14:00 falls just inside
    // the slot that begins there and not on its edge.
    return QPoint(area.center().x(),
                  int(d->dayGeometry().scale().y(time.msecsSinceStartOfDay())) + 2);
}

QPoint blockMiddle(const Calendar &calendar, AppointmentId id)
{
    // appointmentRect() is in the calendar's coordinates, while mouse events are sent to the
    // viewport, so the viewport's offset is taken off.
    return calendar.appointmentRect(id).translated(-calendar.viewport()->pos()).center();
}

// Review, of room A, with every field a copy keeps, and an identifier it does not.
AppointmentId addReview(Calendar &calendar)
{
    Appointment review(0, at(shownDate, QTime(9, 0)), at(shownDate, QTime(10, 0)),
                       QStringLiteral("Review"), QStringLiteral("Bring the figures"));
    review.setLocation(QStringLiteral("Hall"));
    review.setColor(0xff3366ccu);
    review.setResource(roomA);
    // A distinctive text, so that copyPutsFormats() can search the raw clipboard bytes for it and
    // show that it did not leave the calendar.
    review.setIdentifier(QStringLiteral("host-42"));
    auto *d = CalendarPrivate::get(&calendar);
    const DayChange change = d->directModel()->add(review);
    d->apply(change);
    return change.id();
}

// Review from the source a case names: "direct", the calendar's own (addReview), or a row of
// the model, which places what is dropped on it when the source is "placing".
AppointmentId showReview(Calendar &calendar, RowModel &model, const QByteArray &source)
{
    if (source == "direct")
        return addReview(calendar);
    // Any source other than "direct" and "placing" gives a model that merely appends.
    model.places = source == "placing";
    model.addRow(QTime(9, 0), QTime(10, 0), QStringLiteral("Review"), roomA);
    calendar.setModel(&model);
    return calendar.appointmentId(model.index(0, 0));
}

// The smallest appointment the reader accepts: a start and an end, passed as text so that cases
// can also give malformed times.
QJsonObject entry(const char *start, const char *end)
{
    return QJsonObject { { QStringLiteral("start"), QLatin1StringView(start) },
                         { QStringLiteral("end"), QLatin1StringView(end) } };
}

// With the defaults this is a document the reader accepts, so a case can spoil one part and leave
// the rest valid. The version is a QJsonValue so that text and fractions can be passed too.
QByteArray document(const QJsonArray &appointments, const QJsonValue &version = 1,
                    const QString &format = QStringLiteral("zentrav-appointments"))
{
    return QJsonDocument(QJsonObject { { QStringLiteral("format"), format },
                                       { QStringLiteral("version"), version },
                                       { QStringLiteral("appointments"), appointments } })
            .toJson(QJsonDocument::Compact);
}

void putOnClipboard(const QByteArray &format, const QByteArray &data)
{
    // The clipboard takes ownership of the mime data, so it is neither deleted here nor given a
    // parent.
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(format), data);
    QGuiApplication::clipboard()->setMimeData(mime);
}

} // namespace

class tst_CalendarClipboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatRoundTrip();
    void readerTakes_data();
    void readerTakes();
    void readerRefuses_data();
    void readerRefuses();
    void copyPutsFormats_data();
    void copyPutsFormats();
    void pasteAtSlotCursor_data();
    void pasteAtSlotCursor();
    void pasteRefused_data();
    void pasteRefused();
    void cutIsOneStep_data();
    void cutIsOneStep();
    void controlDragCopies_data();
    void controlDragCopies();
    void severalAreCopiedTogether();
    void dragBetweenCalendars_data();
    void dragBetweenCalendars();
    void keysFollowSelectionPastMarker();
};

// Writes three appointments and reads them back, comparing field by field. Two things are meant to
// differ: the id, which comes back as 0, and the identifier, which is not carried.
void tst_CalendarClipboard::formatRoundTrip()
{
    // Seconds and milliseconds, an end past midnight, characters outside ASCII and a line break in
    // the subject: values that a careless text format would lose.
    Appointment timed(7, at(shownDate, QTime(9, 5, 30, 250)), at(shownDate.addDays(1), QTime(1, 0)),
                      QStringLiteral("Ünïcode “subject”\nsecond line"), QStringLiteral("A note"));
    timed.setLocation(QStringLiteral("Hall"));
    // The first two hex digits are 80 and not ff, so the test would notice if they were dropped or
    // assumed.
    timed.setColor(0x80ff0000u);
    timed.setResource(roomB);
    timed.setIdentifier(42);
    // An all-day appointment is held from midnight to midnight: two days from 10 March end at 0:00
    // on 12 March, not on the evening of the 11th.
    const Appointment fullDay(8, at(shownDate, QTime(0, 0)), at(shownDate.addDays(2), QTime(0, 0)),
                              QStringLiteral("Away"), QString(), true);
    // The two ends of the date range, with an empty subject, to show that the limits themselves
    // are still read.
    const Appointment far(9, at(DateTime::firstDate(), QTime(0, 0)),
                          at(DateTime::lastDate(), QTime(23, 59)), QString(), QString());

    const std::vector<Appointment> written { timed, fullDay, far };
    const auto read = AppointmentMime::read(AppointmentMime::write(written));
    // The result is empty when the data is refused, so it has to be checked before it is
    // dereferenced.
    QVERIFY(read);
    QCOMPARE(read->size(), size_t(3));
    for (size_t i = 0; i < read->size(); ++i) {
        const Appointment &in = written[i];
        const Appointment &out = (*read)[i];
        // An id belongs to the calendar that holds the appointment. Read data has none yet, and
        // pasting gives it a new one.
        QCOMPARE(out.id(), AppointmentId(0));
        QCOMPARE(out.startDateTime(), in.startDateTime());
        QCOMPARE(out.endDateTime(), in.endDateTime());
        QCOMPARE(out.isFullDay(), in.isFullDay());
        QCOMPARE(out.subject(), in.subject());
        QCOMPARE(out.note(), in.note());
        QCOMPARE(out.location(), in.location());
        QCOMPARE(out.color(), in.color());
        QCOMPARE(out.resource(), in.resource());
        QVERIFY(!out.identifier().isValid()); // the host's own stays with the original
    }
    // Texts longer than a reader takes are cut, so that what is written is always read.
    const Appointment wordy(1, at(shownDate, QTime(9, 0)), at(shownDate, QTime(10, 0)),
                            QString(AppointmentMime::MaximumTextLength + 5, u'x'), QString());
    // Written five characters over the limit, the subject comes back at exactly MaximumTextLength.
    // Without the cut the reader would refuse the whole document, as its "subject too long" case
    // shows.
    const auto cut = AppointmentMime::read(AppointmentMime::write({ wordy }));
    QVERIFY(cut);
    QCOMPARE(cut->front().subject().size(), AppointmentMime::MaximumTextLength);
    // The lines for other programs: one each, the subject on it.
    const QStringList lines
            = AppointmentMime::plainText({ timed, fullDay }, QLocale::c()).split(u'\n');
    // Two lines for two appointments also shows that the line break inside the first subject was
    // replaced; kept, it would make three.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].endsWith(QStringLiteral("Ünïcode “subject” second line")));
    QVERIFY(lines[0].contains(QLocale::c().toString(QTime(9, 5, 30, 250), QLocale::ShortFormat)));
    QVERIFY(lines[1].contains(QStringLiteral("All day")));
}

// Documents that have to be accepted, with the one appointment read from each. The expected texts
// hold when the local time zone is UTC.
void tst_CalendarClipboard::readerTakes_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expected"); // start-end subject, of the local (UTC) times

    // The expected text ends in a space because the pattern puts one before the subject, which is
    // empty here.
    QTest::newRow("start and end only")
            << document({ entry("2026-03-10T09:00:00+00:00", "2026-03-10T10:00:00+00:00") })
            << QStringLiteral("2026-03-10 09:00-10:00 ");
    // 09:00 at two hours ahead of UTC is 07:00, and 10:30 is 08:30. The end also carries
    // milliseconds, so both ways of writing a time are covered.
    QTest::newRow("another offset, in local time")
            << document({ entry("2026-03-10T09:00:00+02:00", "2026-03-10T10:30:00.000+02:00") })
            << QStringLiteral("2026-03-10 07:00-08:30 ");
    // Start and end are equal: a length of zero is accepted, while an end before the start is
    // refused in readerRefuses().
    QTest::newRow("UTC as Z") << document({ entry("2026-03-10T09:00:00Z", "2026-03-10T09:00:00Z") })
                              << QStringLiteral("2026-03-10 09:00-09:00 ");
    // An object under an unknown name must neither stop the reading nor disturb the known members,
    // such as the subject, beside it.
    QJsonObject later = entry("2026-03-10T09:00:00Z", "2026-03-10T10:00:00Z");
    later.insert(QStringLiteral("subject"), QStringLiteral("Kept"));
    later.insert(QStringLiteral("reminder"), QJsonObject { { QStringLiteral("minutes"), 5 } });
    QTest::newRow("members it does not know skipped")
            << document({ later }) << QStringLiteral("2026-03-10 09:00-10:00 Kept");
}

void tst_CalendarClipboard::readerTakes()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, expected);
    const auto read = AppointmentMime::read(data);
    QVERIFY(read);
    QCOMPARE(read->size(), size_t(1));
    const Appointment &a = read->front();
    QCOMPARE(a.startDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm-"))
                     + a.endDateTime().toString(QStringLiteral("HH:mm ")) + a.subject(),
             expected);
}

// Most of these cases take an acceptable document and spoil one thing, so that a refusal can be
// put down to that thing. A new case should likewise leave the rest valid.
void tst_CalendarClipboard::readerRefuses_data()
{
    QTest::addColumn<QByteArray>("data");

    const QJsonObject good = entry("2026-03-10T09:00:00Z", "2026-03-10T10:00:00Z");
    // Replaces or adds one member of the good entry. It works on a copy, so cases do not affect
    // one another.
    auto with = [&](const char *key, const QJsonValue &value) {
        QJsonObject changed = good;
        changed.insert(QLatin1StringView(key), value);
        return document({ changed });
    };
    QTest::newRow("nothing") << QByteArray();
    // The size is given because the data starts with a zero byte, at which a plain C string would
    // end. Six bytes are the five characters and the closing null.
    QTest::newRow("garbage") << QByteArray("\x00\xff{[\"", 6);
    QTest::newRow("plain text") << QByteArray("10.03.2026 09:00 – 10:00 Review");
    QTest::newRow("not an object") << QByteArray("[1, 2, 3]");
    // The three characters taken off include the closing brace, so the text is no longer complete
    // JSON.
    QTest::newRow("cut short") << document({ good }).chopped(3);
    QTest::newRow("another format")
            << document({ good }, 1, QStringLiteral("someone-elses-appointments"));
    QTest::newRow("a later version") << document({ good }, 2);
    QTest::newRow("version as text") << document({ good }, QStringLiteral("1"));
    QTest::newRow("version not whole") << document({ good }, 1.5);
    QTest::newRow("no appointments") << document({});
    QTest::newRow("appointments not a list")
            << QJsonDocument(QJsonObject { { QStringLiteral("format"),
                                             QStringLiteral("zentrav-appointments") },
                                           { QStringLiteral("version"), 1 },
                                           { QStringLiteral("appointments"), good } })
                       .toJson();
    // The first entry is good, but one bad entry refuses the whole document; the good one is not
    // handed out alone.
    QTest::newRow("an appointment not an object") << document({ good, 5 });
    QTest::newRow("no start") << document(
            { QJsonObject { { QStringLiteral("end"), QStringLiteral("2026-03-10T10:00Z") } } });
    // Without an offset the text does not name one moment, as its meaning would depend on the
    // reader's own time zone.
    QTest::newRow("a time without offset")
            << document({ entry("2026-03-10T09:00:00", "2026-03-10T10:00:00") });
    QTest::newRow("not a time") << document({ entry("yesterday", "2026-03-10T10:00:00Z") });
    QTest::newRow("a time as a number") << with("start", 1234567);
    QTest::newRow("end before start")
            << document({ entry("2026-03-10T10:00:00Z", "2026-03-10T09:00:00Z") });
    // 23:00 on the last day at five hours behind UTC is 04:00 UTC on the first day of the year
    // 10000, although the date as written looks to be in range.
    QTest::newRow("past the last date")
            << document({ entry("9999-12-31T23:00:00-05:00", "9999-12-31T23:30:00-05:00") });
    QTest::newRow("before the first date")
            << document({ entry("1500-01-01T09:00:00Z", "1500-01-01T10:00:00Z") });
    QTest::newRow("subject not text") << with("subject", QJsonArray { 1 });
    // One character over the limit, the nearest length that has to be refused.
    QTest::newRow("subject too long")
            << with("subject", QString(AppointmentMime::MaximumTextLength + 1, u'x'));
    QTest::newRow("colour without #") << with("color", QStringLiteral("ff3366cc"));
    QTest::newRow("colour not hex") << with("color", QStringLiteral("#ff3366cg"));
    // The number is 0xff3366cc, a colour that would be fine as "#ff3366cc": it is refused for its
    // type, not its value.
    QTest::newRow("colour as a number") << with("color", 4281558732.0);
    QTest::newRow("allDay not a bool") << with("allDay", QStringLiteral("yes"));
    // The good entry runs from 9:00 to 10:00, which contradicts the flag; the all-day appointment
    // accepted in formatRoundTrip() starts and ends at midnight.
    QTest::newRow("allDay with times") << with("allDay", true);
    QJsonArray many;
    // The loop runs to MaximumCount inclusive, which makes one entry more than is allowed.
    for (qsizetype i = 0; i <= AppointmentMime::MaximumCount; ++i)
        many.append(good);
    QTest::newRow("too many") << document(many);
    QByteArray huge = document({ good });
    // The spaces go in before the closing brace, where JSON allows them. The text stays valid and
    // is refused for its size alone.
    huge.insert(huge.size() - 1, QByteArray(AppointmentMime::MaximumBytes, ' '));
    QTest::newRow("too many bytes") << huge;
}

void tst_CalendarClipboard::readerRefuses()
{
    QFETCH(QByteArray, data);
    QVERIFY(!AppointmentMime::read(data));
}

void tst_CalendarClipboard::copyPutsFormats_data()
{
    QTest::addColumn<bool>("viaModel");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("direct, Ctrl+C") << false << true;
    QTest::newRow("direct, copy()") << false << false;
    QTest::newRow("model, Ctrl+C") << true << true;
}

// Covers the key and the call, and both kinds of source. A calendar on a model puts the model's
// formats on the clipboard in place of its own; both put a readable line of text there.
void tst_CalendarClipboard::copyPutsFormats()
{
    QFETCH(bool, viaModel);
    QFETCH(bool, byKey);
    Calendar calendar;
    setUp(calendar);
    RowModel model;
    AppointmentId id = 0;
    if (viaModel) {
        model.addRow(QTime(9, 0), QTime(10, 0), QStringLiteral("Review"));
        calendar.setModel(&model);
        id = calendar.appointmentId(model.index(0, 0));
    } else {
        id = addReview(calendar);
    }
    // A known text, so that a copy with nothing selected would show by replacing it.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    calendar.setFocus();
    // Nothing selected: the clipboard stays as it was.
    QTest::keyClick(&calendar, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    calendar.setSelectedAppointment(id);
    // The key is the calendar's, not a window's shortcut, while it has the focus.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(&calendar, &override);
    QVERIFY(override.isAccepted());
    if (byKey)
        QTest::keyClick(&calendar, Qt::Key_C, Qt::ControlModifier);
    else
        calendar.copy();

    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    const QString line = QGuiApplication::clipboard()->text();
    // One appointment makes one line, without a line break at its end.
    QVERIFY2(line.endsWith(QStringLiteral(" Review")) && !line.contains(u'\n'), qPrintable(line));
    QVERIFY(line.contains(calendar.locale().toString(QTime(9, 0), QLocale::ShortFormat)));
    const QString own = QLatin1StringView(AppointmentMime::MimeType);
    if (viaModel) {
        // The model's own format, not the calendar's.
        QVERIFY(!data->hasFormat(own));
        for (const QString &format : model.mimeTypes())
            QVERIFY2(data->hasFormat(format), qPrintable(format));
    } else {
        const auto read = AppointmentMime::read(data->data(own));
        QVERIFY(read);
        QCOMPARE(read->size(), size_t(1));
        QCOMPARE(read->front().subject(), QStringLiteral("Review"));
        QCOMPARE(read->front().resource(), roomA);
        // Searches the bytes themselves, because a reader that skips unknown members would hide an
        // identifier that had been written.
        QVERIFY(!data->data(own).contains("host-42"));
    }
    QCOMPARE(calendar.undoStack()->count(), 0); // a copy changes nothing
}

// The cases differ in where the data comes from and in whether there is a slot cursor. The column
// clicked is the last one, which is room B when resources are shown and the single day otherwise.
void tst_CalendarClipboard::pasteAtSlotCursor_data()
{
    QTest::addColumn<QByteArray>("source"); // "direct", or a model: "placing" or "appending"
    QTest::addColumn<QByteArray>("clipboard"); // "copied", or the format's data of two
    QTest::addColumn<bool>("resources");
    QTest::addColumn<QTime>("click"); // on empty time in the last column; invalid: none
    QTest::addColumn<QStringList>("added");

    // Both lie on another date than the one shown, so a paste has to move them by date as well as
    // by time. Their starts are 75 minutes apart.
    const QByteArray two = AppointmentMime::write(
            { Appointment(0, at(QDate(2026, 1, 2), QTime(8, 0)),
                          at(QDate(2026, 1, 2), QTime(8, 30)), QStringLiteral("Early"), QString()),
              Appointment(0, at(QDate(2026, 1, 2), QTime(9, 15)),
                          at(QDate(2026, 1, 2), QTime(10, 0)), QStringLiteral("Late"),
                          QString()) });
    QTest::newRow("direct, copied, at the cursor")
            << QByteArray("direct") << QByteArray("copied") << false << QTime(14, 0)
            << QStringList { QStringLiteral("2026-03-10 14:00-15:00 Review [room-a]") };
    // The earlier start goes to the cursor at 13:00 and the other follows 75 minutes later, at
    // 14:15. Each keeps its own length, 30 and 45 minutes.
    QTest::newRow("direct, two, their distance kept")
            << QByteArray("direct") << two << false << QTime(13, 0)
            << QStringList { QStringLiteral("2026-03-10 13:00-13:30 Early"),
                             QStringLiteral("2026-03-10 14:15-15:00 Late") };
    // The copied Review belongs to room A; the column it is pasted into decides the resource. In
    // the cases without resource columns it keeps room A.
    QTest::newRow("direct, into a resource's column")
            << QByteArray("direct") << QByteArray("copied") << true << QTime(11, 30)
            << QStringList { QStringLiteral("2026-03-10 11:30-12:30 Review [room-b]") };
    // The copied one is still selected: the slot cursor is not shown.
    QTest::newRow("direct, no cursor shown: the first slot in view")
            << QByteArray("direct") << QByteArray("copied") << false << QTime()
            << QStringList { QStringLiteral("2026-03-10 06:00-07:00 Review [room-a]") };
    QTest::newRow("model that places, at the cursor")
            << QByteArray("placing") << QByteArray("copied") << true << QTime(14, 0)
            << QStringList { QStringLiteral("2026-03-10 14:00-15:00 Review [room-b]") };
    // A model that does not read where the calendar says places the rows itself: here, where
    // they were.
    QTest::newRow("model that appends")
            << QByteArray("appending") << QByteArray("copied") << false << QTime(14, 0)
            << QStringList { QStringLiteral("2026-03-10 09:00-10:00 Review [room-a]") };
}

void tst_CalendarClipboard::pasteAtSlotCursor()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, clipboard);
    QFETCH(bool, resources);
    QFETCH(QTime, click);
    QFETCH(QStringList, added);
    Calendar calendar;
    // Without a click, six hours in view from 6:00.
    setUp(calendar, resources, click.isValid() ? 24 : 6);
    RowModel model;
    const AppointmentId id = showReview(calendar, model, source);
    if (!click.isValid())
        calendar.ScrollToTime(DateTime::fromMSecsOfDay(6 * DateTime::MSecsPerHour));
    calendar.setFocus();
    if (clipboard == "copied") {
        calendar.setSelectedAppointment(id);
        QTest::keyClick(&calendar, Qt::Key_C, Qt::ControlModifier);
    } else {
        putOnClipboard(AppointmentMime::MimeType, clipboard);
    }
    // The click comes after the copy, because clicking empty time brings up the slot cursor and
    // gives up the selection that the copy needed.
    if (click.isValid())
        QTest::mouseClick(calendar.viewport(), Qt::LeftButton, {},
                          pointAt(calendar, calendar.columnCount() - 1, click));
    // Taken before the paste and so holding the original Review, which has to survive it.
    const QStringList before = shown(calendar);

    QTest::keyClick(&calendar, Qt::Key_V, Qt::ControlModifier);
    QStringList after = before + added;
    after.sort();
    QCOMPARE(shown(calendar), after);
    QUndoStack *stack = calendar.undoStack();
    // Neither showReview() nor the copy puts a step on the stack, so the single step is the paste,
    // even when it adds two appointments.
    QCOMPARE(stack->count(), 1);
    if (source == "direct") {
        QCOMPARE(stack->undoText(),
                 added.size() == 1 ? QStringLiteral("Paste “Review”")
                                   : QStringLiteral("Paste 2 appointments"));
        // The first pasted is selected, and it is a new appointment with the copied values.
        const Appointment pasted = calendar.appointment(calendar.selectedAppointment());
        // The original is still there, so the pasted one must not share its id.
        QVERIFY(pasted.id() != id);
        QCOMPARE(lineOf(pasted), added.first());
        if (clipboard == "copied") {
            QCOMPARE(pasted.note(), QStringLiteral("Bring the figures"));
            QCOMPARE(pasted.location(), QStringLiteral("Hall"));
            QCOMPARE(pasted.color(), 0xff3366ccu);
            QVERIFY(!pasted.identifier().isValid());
        }
    } else {
        QCOMPARE(model.rowCount(), 2);
        // Checked for both kinds of model: the calendar tells the appending one the time as well,
        // though that model makes no use of it.
        const QList<QByteArray> dropTime = model.dropTime.split('\n');
        QCOMPARE(QDateTime::fromString(QString::fromUtf8(dropTime.front()), Qt::ISODateWithMs),
                 QDateTime(shownDate, click));
        // The resource line is expected only with resource columns; otherwise the drop names the
        // time alone.
        QCOMPARE(dropTime.size() > 1 ? QString::fromUtf8(dropTime[1]) : QString(),
                 resources ? roomB : QString());
    }

    stack->undo();
    QCOMPARE(shown(calendar), before);
    stack->redo();
    QCOMPARE(shown(calendar), after);
}

// Pastes that must leave the calendar and its undo stack as they were, because of either the data
// or the editing setting.
void tst_CalendarClipboard::pasteRefused_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("editable");

    const QByteArray good = AppointmentMime::write(
            { Appointment(0, at(shownDate, QTime(8, 0)), at(shownDate, QTime(9, 0)),
                          QStringLiteral("Good"), QString()) });
    QTest::newRow("plain text alone")
            << QByteArray("text/plain") << QByteArray("10/03/2026 08:00 – 09:00 Good") << true;
    QTest::newRow("garbage in the format")
            << QByteArray(AppointmentMime::MimeType) << QByteArray("{\"version\":1,") << true;
    // The replacement relies on the writer leaving no space after the colon. Were the pattern not
    // found, the data would stay valid and the paste would succeed, failing the test.
    QTest::newRow("a later version")
            << QByteArray(AppointmentMime::MimeType)
            << QByteArray(good).replace("\"version\":1", "\"version\":2") << true;
    // The data is the good document, so turning editing off is the one reason for the refusal.
    QTest::newRow("editing off") << QByteArray(AppointmentMime::MimeType) << good << false;
}

void tst_CalendarClipboard::pasteRefused()
{
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, data);
    QFETCH(bool, editable);
    Calendar calendar;
    setUp(calendar);
    addReview(calendar);
    calendar.setEditable(editable);
    putOnClipboard(format, data);
    calendar.setFocus();
    QTest::keyClick(&calendar, Qt::Key_V, Qt::ControlModifier);
    // The call is tried as well as the key, since a check made in the key handling alone would let
    // this one through.
    calendar.paste();
    QCOMPARE(calendar.appointments().size(), 1);
    QCOMPARE(calendar.undoStack()->count(), 0);
}

void tst_CalendarClipboard::cutIsOneStep_data()
{
    QTest::addColumn<bool>("viaModel");
    QTest::newRow("direct") << false;
    QTest::newRow("model") << true;
}

// A cut is a copy and a removal that undo as one. The second appointment, Other, shows that the
// removal touches the selected one and nothing else.
void tst_CalendarClipboard::cutIsOneStep()
{
    QFETCH(bool, viaModel);
    Calendar calendar;
    setUp(calendar);
    RowModel model;
    AppointmentId id = 0;
    if (viaModel) {
        model.addRow(QTime(9, 0), QTime(10, 0), QStringLiteral("Review"), roomA);
        model.addRow(QTime(15, 0), QTime(16, 0), QStringLiteral("Other"));
        calendar.setModel(&model);
        id = calendar.appointmentId(model.index(0, 0));
    } else {
        id = addReview(calendar);
        calendar.addAppointment(QDateTime(shownDate, QTime(15, 0)),
                                QDateTime(shownDate, QTime(16, 0)), QStringLiteral("Other"));
    }
    const QStringList before = shown(calendar);
    QSignalSpy removals(&calendar, &Calendar::appointmentsRemoved);
    calendar.setFocus();
    calendar.setSelectedAppointment(id);
    QTest::keyClick(&calendar, Qt::Key_X, Qt::ControlModifier);

    QCOMPARE(shown(calendar), QStringList { QStringLiteral("2026-03-10 15:00-16:00 Other") });
    // One signal for the one cut; its first argument is the list of the appointments that went.
    QCOMPARE(removals.count(), 1);
    QCOMPARE(removals.first().at(0).value<QList<Appointment>>().first().Subject(),
             QStringLiteral("Review"));
    QUndoStack *stack = calendar.undoStack();
    // Adding the two appointments left no step behind, so the cut is the only one on the stack.
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->undoText(), QStringLiteral("Cut “Review”"));
    QVERIFY(QGuiApplication::clipboard()->text().endsWith(QStringLiteral(" Review")));

    QTest::keyClick(&calendar, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown(calendar), before);
    // What was cut pastes back, once more, at the first slot in view.
    QTest::keyClick(&calendar, Qt::Key_V, Qt::ControlModifier);
    // Undo brought back both, and the paste adds a third: undoing the cut does not take its data
    // off the clipboard.
    QCOMPARE(calendar.appointments().size(), 3);
}

void tst_CalendarClipboard::controlDragCopies_data()
{
    QTest::addColumn<QByteArray>("source"); // "direct", or a model: "placing" or "appending"
    QTest::addColumn<bool>("resources");
    QTest::addColumn<QString>("copy"); // the copy added by the drag an hour down the last column

    QTest::newRow("direct") << QByteArray("direct") << false
                            << QStringLiteral("2026-03-10 10:00-11:00 Review [room-a]");
    QTest::newRow("direct, into another resource")
            << QByteArray("direct") << true
            << QStringLiteral("2026-03-10 10:00-11:00 Review [room-b]");
    QTest::newRow("model that places") << QByteArray("placing") << true
                                       << QStringLiteral("2026-03-10 10:00-11:00 Review [room-b]");
    QTest::newRow("model that appends") << QByteArray("appending") << false
                                        << QStringLiteral("2026-03-10 09:00-10:00 Review [room-a]");
}

// Drags Review down by an hour with Control held and checks the copy, then repeats the drag
// without the key to show that the same path moves it.
void tst_CalendarClipboard::controlDragCopies()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, resources);
    QFETCH(QString, copy);
    Calendar calendar;
    setUp(calendar, resources);
    RowModel model;
    const AppointmentId id = showReview(calendar, model, source);
    const QStringList before = shown(calendar);
    QWidget *viewport = calendar.viewport();
    const QPoint from = blockMiddle(calendar, id);
    // At a pixel a minute, 60 pixels down is one hour, so 9:00-10:00 becomes 10:00-11:00. The x is
    // that of the last column, which is room B in the cases with resources.
    const QPoint to
            = QPoint(pointAt(calendar, calendar.columnCount() - 1, QTime()).x(), from.y() + 60);

    // While Control is held the cursor says copy; let go of it, it says move again.
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    moveHeld(viewport, from + QPoint(0, 20), Qt::ControlModifier);
    QCOMPARE(viewport->cursor().shape(), Qt::DragCopyCursor);
    QVERIFY(CalendarPrivate::get(&calendar)->edit.isCopying());
    moveHeld(viewport, from + QPoint(0, 30));
    QCOMPARE(viewport->cursor().shape(), Qt::SizeAllCursor);
    // The key alone, under a still pointer, says so too. As window systems send it, the key's
    // own modifier is not yet held as it goes down and still held as it comes up.
    QKeyEvent controlDown(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(&calendar, &controlDown);
    QCOMPARE(viewport->cursor().shape(), Qt::DragCopyCursor);
    // The release still carries the Control modifier, so a handler that looked at the modifiers
    // alone would go on showing the copy cursor.
    QKeyEvent controlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(&calendar, &controlUp);
    QCOMPARE(viewport->cursor().shape(), Qt::SizeAllCursor);
    moveHeld(viewport, to, Qt::ControlModifier);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ControlModifier, to);

    // The row that appends stays at 9:00-10:00 in the expected copy, as that model ignores the
    // place of the drop.
    QStringList after = before + QStringList { copy };
    after.sort();
    QCOMPARE(shown(calendar), after); // the original where it was
    QUndoStack *stack = calendar.undoStack();
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->undoText(), QStringLiteral("Copy “Review”"));
    if (source == "direct")
        QVERIFY(calendar.selectedAppointment() != id); // the copy is
    stack->undo();
    QCOMPARE(shown(calendar), before);
    // After the undo the original still answers to the id it had before the drag.
    QCOMPARE(calendar.appointment(id).Subject(), QStringLiteral("Review"));

    // Without Control the same drag moves.
    dragOn(viewport, from, to);
    // A move keeps the number of appointments and changes a line; a copy would have added one.
    QCOMPARE(shown(calendar).size(), before.size());
    QVERIFY(shown(calendar) != before);
}

// Two selected: copy and paste bring both, at the slot cursor, keeping the time between them; a
// Control-drag of one copies both by the drag's time. Each is one step.
void tst_CalendarClipboard::severalAreCopiedTogether()
{
    Calendar calendar;
    setUp(calendar);
    const AppointmentId review = addReview(calendar);
    const AppointmentId lunch
            = calendar.addAppointment(QDateTime(shownDate, QTime(12, 0)),
                                      QDateTime(shownDate, QTime(12, 30)), QStringLiteral("Lunch"));
    const QStringList before = shown(calendar);
    calendar.setSelectedAppointments({ review, lunch });
    calendar.setFocus();
    QTest::keyClick(&calendar, Qt::Key_C, Qt::ControlModifier);
    // The slot cursor at 14:00: the earlier lands there, the other three hours after it.
    QTest::mouseClick(calendar.viewport(), Qt::LeftButton, {}, pointAt(calendar, 0, QTime(14, 0)));
    QTest::keyClick(&calendar, Qt::Key_V, Qt::ControlModifier);
    QStringList pasted = before
            + QStringList { QStringLiteral("2026-03-10 14:00-15:00 Review [room-a]"),
                            QStringLiteral("2026-03-10 17:00-17:30 Lunch") };
    pasted.sort();
    QCOMPARE(shown(calendar), pasted);
    QCOMPARE(calendar.undoStack()->count(), 1);
    calendar.undo();
    QCOMPARE(shown(calendar), before);

    // Selected again because the click and the paste changed the selection, and the drag takes
    // along what is selected.
    calendar.setSelectedAppointments({ review, lunch });
    const QPoint from = blockMiddle(calendar, lunch);
    QTest::mousePress(calendar.viewport(), Qt::LeftButton, {}, from);
    // Four moves of 15 pixels reach 60 pixels, one hour, so Review lands at 10:00 and Lunch at
    // 13:00 though only Lunch is under the pointer.
    for (int step = 1; step <= 4; ++step)
        moveHeld(calendar.viewport(), from + QPoint(0, 15 * step), Qt::ControlModifier);
    QTest::mouseRelease(calendar.viewport(), Qt::LeftButton, Qt::ControlModifier,
                        from + QPoint(0, 60));
    QStringList copied = before
            + QStringList { QStringLiteral("2026-03-10 10:00-11:00 Review [room-a]"),
                            QStringLiteral("2026-03-10 13:00-13:30 Lunch") };
    copied.sort();
    QCOMPARE(shown(calendar), copied);
    // The paste had been undone, and pushing a new step discards undone ones, so the count is one
    // again and not two.
    QCOMPARE(calendar.undoStack()->count(), 1);
    QCOMPARE(calendar.undoStack()->undoText(), QStringLiteral("Copy 2 appointments"));
    QCOMPARE(calendar.selectedAppointments().size(), 2); // the copies
    calendar.undo();
    QCOMPARE(shown(calendar), before);
}

void tst_CalendarClipboard::dragBetweenCalendars_data()
{
    QTest::addColumn<bool>("sourceModel");
    QTest::addColumn<bool>("targetModel");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers"); // at the target: Shift moves
    QTest::addColumn<bool>("taken");

    QTest::newRow("direct to direct, a copy") << false << false << Qt::KeyboardModifiers() << true;
    QTest::newRow("direct to direct, a move")
            << false << false << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
    QTest::newRow("model to model, a move")
            << true << true << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
    // The model knows only its own format: nothing is dropped, nothing goes at the source.
    QTest::newRow("direct to a model, refused")
            << false << true << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
}

// Runs a system drag from one calendar to another without a window system, by replacing the
// source's runDrag with a function that sends the drag events to the target itself.
void tst_CalendarClipboard::dragBetweenCalendars()
{
    QFETCH(bool, sourceModel);
    QFETCH(bool, targetModel);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, taken);
    Calendar source;
    setUp(source);
    Calendar target;
    setUp(target);
    RowModel sourceRows;
    RowModel targetRows;
    AppointmentId id = 0;
    if (sourceModel) {
        sourceRows.addRow(QTime(9, 0), QTime(10, 0), QStringLiteral("Review"));
        source.setModel(&sourceRows);
        id = source.appointmentId(sourceRows.index(0, 0));
    } else {
        id = source.addAppointment(QDateTime(shownDate, QTime(9, 0)),
                                   QDateTime(shownDate, QTime(10, 0)), QStringLiteral("Review"));
    }
    if (targetModel) {
        // The target's model has to place rows, or a dropped row would keep 9:00 instead of going
        // to 15:00.
        targetRows.places = true;
        target.setModel(&targetRows);
    }

    // The window system's drag loop, standing in: the drag goes over the other calendar and
    // is let go at 15:00 there.
    QWidget *into = target.viewport();
    const QPoint dropAt = pointAt(target, 0, QTime(15, 0));
    Qt::DropActions offered;
    // Captures the locals by reference, so they have to outlive the drag. The real drag loop would
    // wait for a user; this one runs to its end inside the mouse move that starts it.
    CalendarPrivate::get(&source)->runDrag
            = [&](std::unique_ptr<QMimeData> data, Qt::DropActions actions) {
                  offered = actions;
                  QDragEnterEvent enter(dropAt, actions, data.get(), Qt::LeftButton, modifiers);
                  QApplication::sendEvent(into, &enter);
                  // A widget that does not accept the enter gets neither move nor drop, and the
                  // source is told that nothing was done.
                  if (!enter.isAccepted())
                      return Qt::IgnoreAction;
                  QDragMoveEvent move(dropAt, actions, data.get(), Qt::LeftButton, modifiers);
                  QApplication::sendEvent(into, &move);
                  QDropEvent drop(dropAt, actions, data.get(), Qt::LeftButton, modifiers);
                  QApplication::sendEvent(into, &drop);
                  // The source learns the outcome from this value alone: a move has it remove its
                  // appointment, while a copy or an ignored drop has it keep it.
                  return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
              };

    // Dragged past the calendar's right side; the drop goes where the stand-in says.
    QWidget *viewport = source.viewport();
    const QPoint from = blockMiddle(source, id);
    const QPoint outside(source.width() + CalendarPrivate::DragOutDistance + 10, from.y());
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // Twenty pixels sideways stay inside the calendar, so the system drag must not have begun and
    // offered is still empty.
    moveHeld(viewport, from + QPoint(20, 0));
    QCOMPARE(offered, Qt::DropActions());
    // The point is ten pixels beyond DragOutDistance from the right edge. It was computed in the
    // calendar's coordinates, hence the mapping to the viewport's.
    moveHeld(viewport, viewport->mapFrom(&source, outside));
    QCOMPARE(offered, Qt::CopyAction | Qt::MoveAction);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, viewport->mapFrom(&source, outside));
    // The calendar's own drag ended when the system's began: the release moved nothing here.
    QCOMPARE(CalendarPrivate::get(&source)->edit.drag().state(), DragController::State::Idle);

    // Shift asks for a move, but a refused drop must leave the source untouched, so both
    // conditions are needed.
    const bool moved = taken && modifiers.testFlag(Qt::ShiftModifier);
    QCOMPARE(shown(target),
             taken ? QStringList { QStringLiteral("2026-03-10 15:00-16:00 Review") }
                   : QStringList());
    // The calendars have separate undo stacks: a drop is a step at the target, and a move is a
    // step at the source as well.
    QCOMPARE(target.undoStack()->count(), taken ? 1 : 0);
    QCOMPARE(shown(source),
             moved ? QStringList()
                   : QStringList { QStringLiteral("2026-03-10 09:00-10:00 Review") });
    QCOMPARE(source.undoStack()->count(), moved ? 1 : 0);
    if (moved) {
        // Each side takes back its own half.
        source.undoStack()->undo();
        QCOMPARE(shown(source), QStringList { QStringLiteral("2026-03-10 09:00-10:00 Review") });
        target.undoStack()->undo();
        QCOMPARE(shown(target), QStringList());
    }
}

// Expands to a main() that creates the application object and runs the slots of the class.
QTEST_MAIN(tst_CalendarClipboard)
// A press on a "+N" marker of another day's column makes that column the active one, while the
// appointment selected in the first column stays selected: the keys, which act in the active
// column, then no longer reach it, and Enter on it does nothing. Copy, cut and paste act on that
// selection and that column alike, so they must agree.
void tst_CalendarClipboard::keysFollowSelectionPastMarker()
{
    Calendar calendar;
    setUp(calendar);
    // The second day is column 1; the marker has to be in another column than the selected
    // appointment.
    calendar.setDayCount(2);
    const QDate next = shownDate.addDays(1);
    const AppointmentId solo
            = calendar.addAppointment(QDateTime(shownDate, QTime(12, 0)),
                                      QDateTime(shownDate, QTime(13, 0)), QStringLiteral("Solo"));
    AppointmentId crowded = 0;
    // Twenty appointments in the same hour are more than the column can show, which brings up the
    // marker. The variable ends up with the id of the last one added.
    for (int k = 0; k < 20; ++k)
        crowded = calendar.addAppointment(QDateTime(next, QTime(9, 0)),
                                          QDateTime(next, QTime(10, 0)),
                                          QStringLiteral("Crowd %1").arg(k));
    // Where the second column's marker is drawn, found with that column active.
    CalendarPrivate *d = CalendarPrivate::get(&calendar);
    calendar.setSelectedAppointment(crowded);
    // Without an overflow there is no marker 0 to ask for, so the test stops here rather than read
    // past the end.
    QVERIFY(d->overflow().size() > 0);
    const QPoint marker = d->dayGeometry().markerRect(d->overflow().marker(0)).center();
    // columnAt() takes the calendar's coordinates and the marker is in the viewport's, hence the
    // mapping.
    QCOMPARE(calendar.columnAt(calendar.viewport()->mapTo(&calendar, marker)), 1);

    calendar.setFocus();
    calendar.setSelectedAppointment(solo);
    // Selecting Solo made the first column active again, which is where the press on the marker
    // has to start from.
    QVERIFY(calendar.dayAppointments().contains(solo));
    QTest::mouseClick(calendar.viewport(), Qt::LeftButton, {}, marker);
    // The press opens a popup, which would take the keys sent later, so it is closed before Enter
    // is tried.
    QWidget *popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    popup->close();
    // Focus may come back only once pending events are handled, so this waits for it instead of
    // checking once.
    QTRY_VERIFY(calendar.hasFocus());
    // The press was in the other column, as one on its empty time: the selection there went,
    // rather than staying where the keys no longer reach it. Either way Enter must not miss.
    const AppointmentId selected = calendar.selectedAppointment();
    QVERIFY(selected == 0 || selected == solo);
    QSignalSpy activated(&calendar, &Calendar::activated);
    QTest::keyClick(&calendar, Qt::Key_Return);
    // With Solo still selected Enter has to activate it once; with nothing selected it must
    // activate nothing.
    QCOMPARE(activated.count(), selected != 0 ? 1 : 0);
}

#include "tst_calendarclipboard.moc"
