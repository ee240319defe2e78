// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// Crowded weeks and resource grids: what a click finds at every pixel of the viewport is what the
// paint walk draws there, column by column, with the columns scrolled sideways so that one is
// partly out of view or under the gutter.
#include "calendar_p.h"
#include "daygeometry.h"
#include "dayview.h"
#include <Zentrav/calendar.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRandomGenerator>
#include <QRegion>
#include <QScrollBar>
#include <QTest>

#include <optional>
#include <vector>

using namespace Zentrav;

namespace {

const QDate monday(2026, 3, 9);

// What a pixel of the viewport shows, as the paint walk draws it: the column painted there (or
// -1: the gutter, or past the last column) and in it 0, 1 + a layout index for a block, or
// -(1 + a marker index) for a "+N" marker.
struct Drawn
{
    qsizetype column = -1;
    qint64 item = 0;
    friend bool operator==(const Drawn &, const Drawn &) = default;
};

class DrawnImage
{
public:
    explicit DrawnImage(QSize size)
        : m_size(size)
        , m_pixels(size_t(size.width()) * size_t(size.height()))
    { }

    void fill(const QRect &rect, Drawn value)
    {
        const QRect clipped = rect.intersected(QRect(QPoint(), m_size));
        for (int y = clipped.top(); y <= clipped.bottom(); ++y)
            for (int x = clipped.left(); x <= clipped.right(); ++x)
                m_pixels[index(x, y)] = value;
    }
    Drawn at(int x, int y) const { return m_pixels[index(x, y)]; }

private:
    size_t index(int x, int y) const { return size_t(y) * size_t(m_size.width()) + size_t(x); }

    QSize m_size;
    std::vector<Drawn> m_pixels;
};

QString describe(Drawn drawn)
{
    if (drawn.column < 0)
        return QStringLiteral("no column");
    const QString what = drawn.item > 0 ? QStringLiteral("block %1").arg(drawn.item - 1)
            : drawn.item < 0            ? QStringLiteral("marker %1").arg(-drawn.item - 1)
                                        : QStringLiteral("nothing");
    return QStringLiteral("column %1, %2").arg(drawn.column).arg(what);
}

enum class Grid { Week, DaysAboveResources, ResourcesAboveDays };

// Where sideways the view is scrolled to.
enum class Scroll {
    Start, // not at all
    PartlyUnderGutter, // a column cut by the gutter, that one the active column
    PartlyPastEdge, // a column cut by the viewport's far edge, that one the active column
};

} // namespace

Q_DECLARE_METATYPE(Grid)
Q_DECLARE_METATYPE(Scroll)

class tst_CrowdedWeek : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hitsMatchWhatIsDrawn_data();
    void hitsMatchWhatIsDrawn();
    void selectionLeavesWithItsColumns();
    void additionIsRepaintedInItsColumn_data();
    void additionIsRepaintedInItsColumn();
};

void tst_CrowdedWeek::hitsMatchWhatIsDrawn_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<Scroll>("scroll");
    QTest::addColumn<int>("width");

    const struct
    {
        const char *name;
        Grid grid;
    } grids[] = {
        { "week", Grid::Week },
        { "3 resources under 2 days", Grid::DaysAboveResources },
        { "2 days under 3 resources", Grid::ResourcesAboveDays },
    };
    const struct
    {
        const char *name;
        Scroll scroll;
    } scrolls[] = {
        { "unscrolled", Scroll::Start },
        { "a column under the gutter", Scroll::PartlyUnderGutter },
        { "a column past the edge", Scroll::PartlyPastEdge },
    };
    for (const auto &grid : grids) {
        for (const bool rightToLeft : { false, true }) {
            for (const auto &scroll : scrolls) {
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                                 .arg(QLatin1String(grid.name),
                                                      rightToLeft ? QStringLiteral("right to left")
                                                                  : QStringLiteral("left to right"),
                                                      QLatin1String(scroll.name))))
                        << grid.grid << rightToLeft << scroll.scroll << 560;
            }
        }
        // Wide enough for every column: nothing scrolls, the columns share the width.
        QTest::newRow(qPrintable(QLatin1String(grid.name) + QStringLiteral(", every column fits")))
                << grid.grid << false << Scroll::Start << 1900;
    }
}

// The paint walk of a frame of columns is the one the calendar paints with: the columns in view,
// each clipped to its own area, the gutter drawn over them last; each column's blocks and
// markers as its geometry draws them. Against it, what the calendar's hit testing says at each
// pixel: the column (Calendar::columnAt), the appointment (Calendar::appointmentAt, which
// must be the block's) and the marker. A column misplaced by a pixel, a block hit through the
// gutter or in a neighbouring column, or a hidden block found under a marker all fail here.
void tst_CrowdedWeek::hitsMatchWhatIsDrawn()
{
    QFETCH(Grid, grid);
    QFETCH(bool, rightToLeft);
    QFETCH(Scroll, scroll);
    QFETCH(int, width);

    Calendar calendar;
    calendar.setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    calendar.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    calendar.setDate(monday);
    calendar.setHourHeight(48);
    QStringList resources;
    if (grid == Grid::Week) {
        calendar.setDayCount(7);
    } else {
        calendar.setDayCount(2);
        resources
                = { QStringLiteral("room-a"), QStringLiteral("room-b"), QStringLiteral("room-c") };
        QList<CalendarResource> shown;
        for (const QString &id : std::as_const(resources))
            shown.append({ id, id.toUpper(), QColor() });
        calendar.setResources(shown);
        calendar.setResourceGrouping(grid == Grid::DaysAboveResources
                                             ? Calendar::ResourceGrouping::DaysAboveResources
                                             : Calendar::ResourceGrouping::ResourcesAboveDays);
    }
    calendar.resize(width, 640);
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));

    // Each day: a crowded cluster at nine, scattered meetings, and an evening that runs past
    // midnight into the next day's column. With resources each goes to one of them.
    const int days = grid == Grid::Week ? 7 : 2;
    QRandomGenerator random(20260309);
    auto resourceFor = [&] {
        return resources.isEmpty() ? QString() : resources[random.bounded(resources.size())];
    };
    std::vector<std::pair<AppointmentId, int>> crossing; // and its first day
    for (int day = 0; day < days; ++day) {
        const QDate date = monday.addDays(day);
        for (int i = 0; i < 14; ++i) {
            const QTime start = QTime(9, 0).addSecs(60 * random.bounded(40));
            QVERIFY(calendar.addResourceAppointment(
                    QDateTime(date, start), QDateTime(date, start.addSecs(60 * 75)),
                    QStringLiteral("standup %1").arg(i),
                    resources.isEmpty() ? QString() : resources[i % resources.size()]));
        }
        for (int i = 0; i < 30; ++i) {
            const QTime start = QTime(7, 0).addSecs(60 * 5 * random.bounded(12 * 13));
            const int minutes = 5 * (1 + random.bounded(30));
            QVERIFY(calendar.addResourceAppointment(
                    QDateTime(date, start), QDateTime(date, start).addSecs(60 * minutes),
                    QStringLiteral("meeting %1").arg(i), resourceFor()));
        }
        const AppointmentId night = calendar.addResourceAppointment(
                QDateTime(date, QTime(22, 0)), QDateTime(date.addDays(1), QTime(1, 30)),
                QStringLiteral("night shift"), resourceFor());
        QVERIFY(night);
        crossing.emplace_back(night, day);
    }

    CalendarPrivate *d = CalendarPrivate::get(&calendar);
    QWidget *viewport = calendar.viewport();
    const QSize size = viewport->size();
    const int areaWidth = size.width() - d->gutterWidth;
    const qsizetype columns = d->grid.count();
    QCOMPARE(columns, qsizetype(grid == Grid::Week ? 7 : 6));

    QScrollBar *bar = calendar.horizontalScrollBar();
    QCOMPARE(d->grid.scrolls(), width < 1000);
    // A third of the second column under the gutter, or two thirds of the last one past the
    // far edge; that column active.
    qsizetype cut = -1;
    if (scroll != Scroll::Start) {
        QVERIFY(d->grid.scrolls());
        cut = scroll == Scroll::PartlyUnderGutter ? 1 : columns - 1;
        const int columnWidth = d->grid.right(cut) - d->grid.left(cut);
        const int x = scroll == Scroll::PartlyUnderGutter
                ? d->grid.left(cut) + columnWidth / 3
                : d->grid.left(cut) + columnWidth / 3 - areaWidth;
        QVERIFY(x > 0 && x < bar->maximum());
        bar->setValue(x);
        QCOMPARE(d->scrollX, x);
        d->setActiveColumn(cut);
    }

    // The day's first thirteen hours (the crowds and the night shifts' ends after midnight),
    // then its last (their starts before it).
    for (const QTime top : { QTime(0, 0), QTime(21, 0) }) {
        calendar.scrollToTime(top);
        const auto [first, last] = d->grid.columnsIn(d->scrollX, areaWidth);
        if (cut >= 0)
            QVERIFY(first == cut || last == cut + 1);
        DrawnImage image(size);
        const QRect gutter = d->geometryOf(size.width()).gutterRect(0, size.height());
        qsizetype markers = 0;
        qsizetype blocks = 0;
        for (qsizetype column = first; column < last; ++column) {
            const DayView view = d->viewOf(column);
            const QRect area = view.area().intersected(QRect(QPoint(), size));
            image.fill(area, { column, 0 });
            view.geometry().forEachDrawn(
                    view.layout(), view.overflow(), area,
                    [&](qint32 index, const QRect &rect) {
                        // Drawn only inside its own column.
                        image.fill(rect.intersected(area), { column, 1 + index });
                        ++blocks;
                    },
                    [&](qsizetype marker, const QRect &rect) {
                        image.fill(rect.intersected(area), { column, -1 - marker });
                        ++markers;
                    });
        }
        image.fill(gutter, {});
        QVERIFY(blocks > 0);
        if (top == QTime(0, 0))
            QVERIFY2(markers > 0, "the crowds at nine show markers");

        // The first pixel where appointmentAt disagrees with the block drawn, within the
        // columns and outside them.
        QString wrongInColumn;
        QString wrongOutside;
        std::optional<QPoint> pressOutside;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const QPoint point(x, y);
                const QPoint calendarPoint = point + viewport->pos();
                Drawn hit;
                hit.column = calendar.columnAt(calendarPoint);
                AppointmentId blockId = 0;
                if (hit.column >= 0) {
                    const DayView view = d->viewOf(hit.column);
                    const qsizetype block = view.blockAt(point);
                    const qsizetype marker = view.markerAt(point);
                    if (block >= 0 && marker >= 0)
                        QFAIL(qPrintable(QStringLiteral("%1,%2 hits block %3 and marker %4")
                                                 .arg(x)
                                                 .arg(y)
                                                 .arg(block)
                                                 .arg(marker)));
                    hit.item = block >= 0 ? 1 + block : marker >= 0 ? -1 - marker : 0;
                    if (block >= 0)
                        blockId = d->model.timedEntry(qint32(block), hit.column).id();
                }
                const Drawn drawn = image.at(x, y);
                if (hit != drawn)
                    QFAIL(qPrintable(QStringLiteral("%1,%2: drawn %3, hit %4")
                                             .arg(x)
                                             .arg(y)
                                             .arg(describe(drawn), describe(hit))));
                const AppointmentId id = calendar.appointmentAt(calendarPoint);
                QString &wrong = hit.column >= 0 ? wrongInColumn : wrongOutside;
                if (id != blockId && wrong.isEmpty() && hit.column < 0)
                    pressOutside = point;
                if (id != blockId && wrong.isEmpty())
                    wrong = QStringLiteral("%1,%2 (%3): appointmentAt finds %4, drawn is %5")
                                    .arg(x)
                                    .arg(y)
                                    .arg(describe(hit))
                                    .arg(id)
                                    .arg(blockId);
            }
        }
        QVERIFY2(wrongInColumn.isEmpty(), qPrintable(wrongInColumn));
        // Outside every column nothing is hit, not even the blocks of the active column that
        // scrolled under the gutter; a press there selects nothing.
        QVERIFY2(wrongOutside.isEmpty(), qPrintable(wrongOutside));
        if (pressOutside) {
            calendar.setSelectedAppointment(0);
            QTest::mouseClick(viewport, Qt::LeftButton, {}, *pressOutside);
            QCOMPARE(calendar.selectedAppointment(), AppointmentId(0));
            calendar.setSelectedAppointment(0);
            d->setActiveColumn(cut);
        }
    }

    // Each night shift is drawn in both of its days' columns where both are shown.
    for (const auto &[id, day] : crossing) {
        qsizetype shownIn = 0;
        for (qsizetype column = 0; column < columns; ++column)
            shownIn += d->model.isShownIn(id, column) ? 1 : 0;
        QCOMPARE(shownIn, day + 1 < days ? 2 : 1);
    }
}

// The selection is an appointment of the column the keys are about, or none: a release over
// another column, or columns that no longer show it, must not leave it behind.
void tst_CrowdedWeek::selectionLeavesWithItsColumns()
{
    Calendar calendar;
    calendar.setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    calendar.setDate(monday);
    calendar.setDayCount(3);
    calendar.setHourHeight(60);
    calendar.resize(900, 600);
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    calendar.scrollToTime(QTime(8, 0));
    const AppointmentId id = calendar.addResourceAppointment(QDateTime(monday, QTime(9, 0)),
                                                             QDateTime(monday, QTime(10, 0)),
                                                             QStringLiteral("review"), QString());
    QVERIFY(id);
    QWidget *viewport = calendar.viewport();
    const QRect block = calendar.appointmentRect(id).translated(-viewport->pos());
    QCOMPARE(calendar.columnAt(calendar.appointmentRect(id).center()), 0);

    // Its end dragged an hour later, let go over Tuesday's column.
    const QPoint from(block.center().x(), block.bottom() - 1);
    const QPoint to(from.x() + block.width() + 60, from.y() + 60);
    QCOMPARE(calendar.columnAt(to + viewport->pos()), 1);
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 6; ++i) {
        const QPoint at = from + (to - from) * i / 6;
        QMouseEvent move(QEvent::MouseMove, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    QCOMPARE(calendar.appointment(id).endDateTime(), QDateTime(monday, QTime(11, 0)));
    QCOMPARE(calendar.selectedAppointment(), id);
    QVERIFY(calendar.dayAppointments().contains(id));

    // Resources shown: the appointment, which has none, is in no column.
    calendar.setSelectedAppointment(id);
    calendar.setResources({ { QStringLiteral("room-a"), QStringLiteral("Room A"), QColor() } });
    QVERIFY(calendar.appointmentRect(id).isEmpty());
    QCOMPARE(calendar.selectedAppointment(), AppointmentId(0));
}

// Records the parts of a widget that are painted.
class PaintSpy : public QObject
{
public:
    explicit PaintSpy(QWidget *widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

void tst_CrowdedWeek::additionIsRepaintedInItsColumn_data()
{
    QTest::addColumn<int>("day");
    QTest::newRow("the active column") << 0;
    QTest::newRow("another column") << 2;
}

// An appointment added to a column in view, with every layout up to date, is painted where it is
// drawn, whichever column it is in.
void tst_CrowdedWeek::additionIsRepaintedInItsColumn()
{
    QFETCH(int, day);

    Calendar calendar;
    calendar.setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    calendar.setDate(monday);
    calendar.setDayCount(3);
    calendar.setHourHeight(60);
    calendar.resize(900, 600);
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    calendar.scrollToTime(QTime(8, 0));
    for (int d = 0; d < 3; ++d) {
        QVERIFY(calendar.addResourceAppointment(QDateTime(monday.addDays(d), QTime(9, 0)),
                                                QDateTime(monday.addDays(d), QTime(10, 0)),
                                                QStringLiteral("standing"), QString()));
    }
    QWidget *viewport = calendar.viewport();
    // Painted once, every column laid out.
    viewport->repaint();
    QCoreApplication::processEvents();

    PaintSpy spy(viewport);
    const AppointmentId id = calendar.addResourceAppointment(
            QDateTime(monday.addDays(day), QTime(11, 0)),
            QDateTime(monday.addDays(day), QTime(12, 0)), QStringLiteral("added"), QString());
    QVERIFY(id);
    const QRect drawn = calendar.appointmentRect(id).translated(-viewport->pos());
    QVERIFY(!drawn.isEmpty());
    QCOMPARE(calendar.columnAt(calendar.appointmentRect(id).center()), day);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY2(spy.painted.contains(drawn),
             qPrintable(QStringLiteral("%1 repainted rectangles, not all of the block")
                                .arg(spy.painted.rectCount())));
}

QTEST_MAIN(tst_CrowdedWeek)
#include "tst_crowdedweek.moc"
