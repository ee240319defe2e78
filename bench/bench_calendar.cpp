// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// The calendar's benchmarks: layout alone, first paint, one "Insert Appointment" click, hit test
// and click, and memory per appointment, on the workload of workload.h, each timed as a single
// operation on a calendar that is not shown; beside them, userwait.cpp times the same in a shown
// window as a person waits for it, and one pointer move of a drag is timed here in a shown
// window too. Run with the offscreen platform; bench/run.sh turns the JSON output into
// docs/benchmarks.md.

#include "appointmentpainter.h"
#include "calendar_p.h"
#include "columns.h"
#include "editing.h"
#include "timescale.h"
#include "userwait.h"
#include "workload.h"
#include <Zentrav/calendar.h>

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTime>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

using namespace Zentrav;

using workload::Pattern;

namespace {

using Clock = std::chrono::steady_clock;

constexpr qsizetype sizes[] = { 10, 100, 1'000, 10'000, 100'000 };
constexpr qsizetype million = 1'000'000;
constexpr Pattern patterns[] = { Pattern::Sample, Pattern::Random };

int g_lineHeight = workload::FallbackLineHeight;

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

QImage viewImage()
{
    QImage image(workload::ViewWidth, workload::ViewHeight, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.0);
    image.fill(Qt::white);
    return image;
}

void render(Calendar &calendar, QImage &image)
{
    calendar.render(&image);
}

// A calendar set up, painted once empty (so that polishing and the first resize are behind it),
// then filled: its layout is dirty and nothing of it has been painted yet, as after adding.
std::unique_ptr<Calendar> filledCalendar(const std::vector<workload::Item> &items, QImage &image)
{
    auto calendar = std::make_unique<Calendar>();
    workload::setUp(*calendar);
    render(*calendar, image);
    workload::add(*calendar, items);
    return calendar;
}

void layoutAlone(benchmark::State &state, Pattern pattern, qsizetype n)
{
    const auto spans = workload::spans(workload::items(pattern, n));
    const qint32 minimumLength
            = DayGeometry::minimumBlockLength(workload::HourHeight, g_lineHeight);
    for (auto _ : state) {
        DayLayout layout = DayLayout::compute(spans, minimumLength);
        benchmark::DoNotOptimize(layout.order().data());
    }
    state.counters["line_height"] = g_lineHeight;
}

// How many of the day's blocks are drawn at all, and how many have room for a line of text.
void countBlocks(benchmark::State &state, const Calendar &calendar)
{
    qsizetype drawn = 0;
    qsizetype withText = 0;
    for (qsizetype i = 0; i < CalendarPrivate::get(&calendar)->dayAppointmentCount(); ++i) {
        const QRect r = CalendarPrivate::get(&calendar)->dayAppointmentRect(i);
        if (r.isEmpty())
            continue;
        ++drawn;
        if (AppointmentPainter::textArea(r).width() > 0
            && AppointmentPainter::lineCount(r, g_lineHeight) > 0)
            ++withText;
    }
    state.counters["blocks_drawn"] = double(drawn);
    state.counters["blocks_with_text"] = double(withText);
}

void firstPaint(benchmark::State &state, Pattern pattern, qsizetype n)
{
    const auto items = workload::items(pattern, n);
    QImage image = viewImage();
    std::unique_ptr<Calendar> calendar;
    for (auto _ : state) {
        calendar.reset();
        calendar = filledCalendar(items, image);
        const auto start = Clock::now();
        render(*calendar, image);
        state.SetIterationTime(seconds(start, Clock::now()));
    }
    if (n < million)
        countBlocks(state, *calendar);
}

// The same first paint with the layout already built: what painting alone costs.
void firstPaintLaidOut(benchmark::State &state, Pattern pattern, qsizetype n)
{
    const auto items = workload::items(pattern, n);
    QImage image = viewImage();
    std::unique_ptr<Calendar> calendar;
    for (auto _ : state) {
        calendar.reset();
        calendar = filledCalendar(items, image);
        benchmark::DoNotOptimize(
                CalendarPrivate::get(calendar.get())->dayAppointmentId(0)); // builds the layout
        const auto start = Clock::now();
        render(*calendar, image);
        state.SetIterationTime(seconds(start, Clock::now()));
    }
}

// Painting again with nothing changed: layout and elided texts are all cached.
void repaint(benchmark::State &state, Pattern pattern, qsizetype n)
{
    QImage image = viewImage();
    auto calendar = filledCalendar(workload::items(pattern, n), image);
    render(*calendar, image);
    for (auto _ : state) {
        const auto start = Clock::now();
        render(*calendar, image);
        state.SetIterationTime(seconds(start, Clock::now()));
    }
}

// The same repaint on an axis that is not the whole day (hours shown, a collapsed range): the
// mapping's piecewise path, beside the linear one above.
void repaintOnAxis(benchmark::State &state, Pattern pattern, qsizetype n)
{
    QImage image = viewImage();
    auto calendar = filledCalendar(workload::items(pattern, n), image);
    calendar->setHoursShown(6, 22);
    calendar->collapseRange(QTime(12, 0), QTime(13, 0));
    render(*calendar, image);
    for (auto _ : state) {
        const auto start = Clock::now();
        render(*calendar, image);
        state.SetIterationTime(seconds(start, Clock::now()));
    }
}

// Adding marks only the viewport for repainting, so the next paint is the viewport's.
void addFivePaint(benchmark::State &state, Pattern pattern, qsizetype n)
{
    const auto items = workload::items(pattern, n);
    QImage image = viewImage();
    std::unique_ptr<Calendar> calendar;
    // Each round adds five; start again before the count has grown by more than 1 %.
    const qsizetype slack = std::max<qsizetype>(5, n / 100);
    for (auto _ : state) {
        if (!calendar || calendar->appointmentCount() + 5 > n + slack) {
            calendar.reset();
            calendar = filledCalendar(items, image);
            render(*calendar, image);
        }
        const auto start = Clock::now();
        workload::addFive(*calendar);
        calendar->viewport()->render(&image);
        state.SetIterationTime(seconds(start, Clock::now()));
    }
}

// A painted calendar and a point over one of its blocks, kept across the repetitions of the hit
// test and click benchmarks of one size.
struct Prepared
{
    Pattern pattern = Pattern::Sample;
    qsizetype n = -1;
    std::unique_ptr<Calendar> calendar;
    QPoint point; // in the calendar's coordinates
    bool overBlock = false;
};

// Emptied before the application object goes, as widgets must be.
Prepared &preparedSlot()
{
    static Prepared p;
    return p;
}

Prepared &prepared(Pattern pattern, qsizetype n)
{
    Prepared &p = preparedSlot();
    if (p.calendar && p.pattern == pattern && p.n == n)
        return p;
    p.calendar.reset();
    QImage image = viewImage();
    p.calendar = filledCalendar(workload::items(pattern, n), image);
    render(*p.calendar, image);
    p.pattern = pattern;
    p.n = n;
    p.overBlock = false;
    // The middle of the first block drawn with room, in drawing order.
    const Calendar &c = *p.calendar;
    for (qsizetype i = 0; i < CalendarPrivate::get(&c)->dayAppointmentCount(); ++i) {
        const QRect r = CalendarPrivate::get(&c)->dayAppointmentRect(i);
        if (!r.isEmpty()) {
            p.point = r.center();
            p.overBlock = true;
            break;
        }
    }
    // Where the blocks are too narrow to get any room, aim at the middle of the first
    // appointment in view, a quarter of the way across: a block would be there.
    if (!p.overBlock) {
        const QWidget *viewport = c.viewport();
        const int scrolled = c.verticalScrollBar()->value();
        for (qsizetype i = 0; i < CalendarPrivate::get(&c)->dayAppointmentCount(); ++i) {
            const Appointment a = CalendarPrivate::get(&c)->dayAppointment(i);
            const qint64 middle = (a.start().msecsOfDay() + a.end().msecsOfDay()) / 2;
            const int y = int(middle * workload::HourHeight / TimeScale::MSecsPerHour) - scrolled;
            if (y >= 0 && y < viewport->height()) {
                p.point = viewport->mapTo(&c, QPoint(viewport->width() / 4, y));
                break;
            }
        }
    }
    return p;
}

void hitTest(benchmark::State &state, Pattern pattern, qsizetype n)
{
    Prepared &p = prepared(pattern, n);
    qsizetype hit = -1;
    for (auto _ : state) {
        hit = CalendarPrivate::get(p.calendar.get())->dayAppointmentAt(p.point);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["over_block"] = p.overBlock ? 1 : 0;
    state.counters["hit"] = hit >= 0 ? 1 : 0;
}

void click(benchmark::State &state, Pattern pattern, qsizetype n)
{
    Prepared &p = prepared(pattern, n);
    QWidget *viewport = p.calendar->viewport();
    const QPointF local = viewport->mapFrom(p.calendar.get(), p.point);
    const QPointF global = viewport->mapToGlobal(local);
    for (auto _ : state) {
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &press);
        QCoreApplication::sendEvent(viewport, &release);
    }
    state.counters["over_block"] = p.overBlock ? 1 : 0;
}

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// One pointer move of a drag: the move is posted to the calendar's window, as the window system
// delivers it, and the event loop runs until the drag's preview has moved to the new times and
// the viewport has painted what that move marked dirty (the preview's old and new places, and
// what lies under them), into the window's backing store of the offscreen platform. The day
// holds n appointments of the pattern and one more, "Dragged" at 14:00 to 15:00, which the
// pointer drags; the moves go back and forth by an hour, the preview between 12:30 to 13:30 and
// 13:30 to 14:30, so it always overlaps the day's busiest hours and each move lands on other
// times. The figure is the move's delivery, hit test and drag update, and that repaint.
void dragMove(benchmark::State &state, Pattern pattern, qsizetype n)
{
    QImage image = viewImage();
    auto calendar = filledCalendar(workload::items(pattern, n), image);
    const AppointmentId dragged = calendar->addAppointment(
            QDateTime(calendar->date(), QTime(14, 0)), QDateTime(calendar->date(), QTime(15, 0)),
            QStringLiteral("Dragged"));
    calendar->show();
    QCoreApplication::processEvents();
    QWindow *window = calendar->windowHandle();
    QWidget *viewport = calendar->viewport();
    CalendarPrivate *d = CalendarPrivate::get(calendar.get());
    AppointmentId grabbed = dragged;
    QRect block = calendar->appointmentRect(dragged);
    // On a day crowded all over it may be among those not drawn: then the first block drawn
    // in view with room to be grabbed whole is dragged instead.
    for (qsizetype i = 0; block.height() < 12 && i < d->dayAppointmentCount(); ++i) {
        const QRect r = d->dayAppointmentRect(i);
        if (r.height() >= 12 && r.width() >= 4) {
            grabbed = d->dayAppointmentId(i);
            block = r;
        }
    }
    if (!window || block.height() < 12) {
        state.SkipWithError("no block is drawn where a pointer could grab it");
        return;
    }
    const QPoint grab = calendar->mapTo(calendar->window(), block.center());
    // The pointer goes up from a block in the lower half of the view, else down.
    const int direction = block.center().y() > viewport->height() / 2 ? -1 : 1;
    auto post = [window](QEvent::Type type, QPoint pos, Qt::MouseButton button,
                         Qt::MouseButtons buttons) {
        QCoreApplication::postEvent(window,
                                    new QMouseEvent(type, QPointF(pos),
                                                    window->mapToGlobal(QPointF(pos)), button,
                                                    buttons, Qt::NoModifier));
    };
    const int halfHour = workload::HourHeight / 2;
    // Each delivered before the next is made: events of one pointing device share its point.
    post(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    post(QEvent::MouseMove, grab + QPoint(0, direction * halfHour), Qt::NoButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    if (!d->edit.drag().isDragging() || d->edit.drag().id() != grabbed) {
        state.SkipWithError("the drag did not begin");
        return;
    }
    PaintCounter counter;
    viewport->installEventFilter(&counter);
    // Half an hour and an hour and a half from where the block was grabbed.
    const QPoint places[] = { grab + QPoint(0, direction * 3 * halfHour),
                              grab + QPoint(0, direction * halfHour) };
    int next = 0;
    qint64 rounds = 0;
    for (auto _ : state) {
        const QRect before = d->previewRect();
        const int paints = counter.paints;
        const auto start = Clock::now();
        post(QEvent::MouseMove, places[next], Qt::NoButton, Qt::LeftButton);
        int spins = 0;
        while ((d->previewRect() == before || counter.paints == paints) && spins < 10'000) {
            QCoreApplication::processEvents();
            ++spins;
        }
        state.SetIterationTime(seconds(start, Clock::now()));
        if (spins == 10'000) {
            state.SkipWithError("the preview did not move");
            break;
        }
        next = 1 - next;
        ++rounds;
    }
    viewport->removeEventFilter(&counter);
    post(QEvent::MouseButtonRelease, places[next], Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    state.counters["own_block"] = grabbed == dragged ? 1 : 0; // else one of the pattern's
    state.counters["paints_per_move"] = rounds > 0 ? double(counter.paints) / double(rounds) : 0.0;
}

size_t bytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Heap bytes per appointment held by a calendar after adding and painting; the texts are shared
// by all appointments, so only their references count.
void memory(benchmark::State &state, Pattern pattern, qsizetype n)
{
    const auto items = workload::items(pattern, n);
    double perAppointment = 0;
    for (auto _ : state) {
        QImage image = viewImage();
        Calendar calendar;
        workload::setUp(calendar);
        render(calendar, image);
        malloc_trim(0);
        const size_t before = bytesInUse();
        const auto start = Clock::now();
        workload::add(calendar, items);
        render(calendar, image);
        state.SetIterationTime(seconds(start, Clock::now()));
        const size_t after = bytesInUse();
        perAppointment = (double(after) - double(before)) / double(n);
    }
    state.counters["bytes_per_appointment"] = perAppointment;
    state.counters["entry_bytes"] = double(sizeof(AppointmentStore::Entry));
}

template<typename F>
void add(const std::string &name, F f, Pattern pattern, qsizetype n, int repetitions = 5)
{
    benchmark::RegisterBenchmark(name.c_str(), f, pattern, n)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(repetitions)
            ->ReportAggregatesOnly(true)
            ->MinTime(0.1);
}

template<typename F>
void addTimed(const std::string &name, F f, Pattern pattern, qsizetype n, int repetitions = 5)
{
    auto *b = benchmark::RegisterBenchmark(name.c_str(), f, pattern, n)
                      ->Unit(benchmark::kMillisecond)
                      ->Repetitions(repetitions)
                      ->ReportAggregatesOnly(true)
                      ->UseManualTime();
    // A million appointments take seconds to add: one paint per repetition is enough.
    if (n >= million)
        b->Iterations(1);
    else
        b->MinTime(0.1);
}

std::string nameOf(const char *what, Pattern pattern, qsizetype n)
{
    return std::string(what) + '/' + workload::name(pattern) + '/' + std::to_string(n);
}

void registerAll()
{
    for (Pattern pattern : patterns) {
        for (qsizetype n : sizes)
            add(nameOf("layout", pattern, n), layoutAlone, pattern, n);
        add(nameOf("layout", pattern, million), layoutAlone, pattern, million);
    }
    for (Pattern pattern : patterns) {
        for (qsizetype n : sizes)
            addTimed(nameOf("first_paint", pattern, n), firstPaint, pattern, n);
        addTimed(nameOf("first_paint", pattern, million), firstPaint, pattern, million, 3);
    }
    for (Pattern pattern : patterns) {
        addTimed(nameOf("paint_laid_out", pattern, 10'000), firstPaintLaidOut, pattern, 10'000);
        for (qsizetype n : { qsizetype(10'000), qsizetype(100'000) })
            addTimed(nameOf("repaint", pattern, n), repaint, pattern, n);
        addTimed(nameOf("repaint_axis", pattern, 10'000), repaintOnAxis, pattern, 10'000);
    }
    for (Pattern pattern : patterns) {
        for (qsizetype n : sizes)
            addTimed(nameOf("add_five_paint", pattern, n), addFivePaint, pattern, n);
    }
    for (Pattern pattern : patterns) {
        for (qsizetype n : sizes) {
            add(nameOf("hit_test", pattern, n), hitTest, pattern, n);
            add(nameOf("click", pattern, n), click, pattern, n);
        }
        add(nameOf("hit_test", pattern, million), hitTest, pattern, million);
        add(nameOf("click", pattern, million), click, pattern, million);
    }
    for (Pattern pattern : patterns)
        for (qsizetype n : { qsizetype(1'000), qsizetype(10'000) })
            addTimed(nameOf("drag_move", pattern, n), dragMove, pattern, n);
    for (Pattern pattern : patterns)
        benchmark::RegisterBenchmark(nameOf("memory", pattern, 100'000).c_str(), memory, pattern,
                                     qsizetype(100'000))
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->UseManualTime();
}

// Writes the first paint of each pattern at a few sizes as PNG files, to see what is measured.
int snapshot(const QString &dir)
{
    for (Pattern pattern : patterns) {
        for (qsizetype n : { qsizetype(10), qsizetype(100), qsizetype(1'000) }) {
            QImage image = viewImage();
            auto calendar = filledCalendar(workload::items(pattern, n), image);
            render(*calendar, image);
            const QString file = dir + QStringLiteral("/first_paint-")
                    + QLatin1StringView(workload::name(pattern)) + u'-' + QString::number(n)
                    + QStringLiteral(".png");
            if (!image.save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    {
        const Calendar probe;
        if (!QFontDatabase::families().isEmpty() && probe.fontMetrics().height() > 0)
            g_lineHeight = probe.fontMetrics().height();
    }
    std::printf("line height %d px, device pixel ratio %g\n", g_lineHeight, app.devicePixelRatio());
    const QStringList arguments = QCoreApplication::arguments();
    if (const qsizetype i = arguments.indexOf(QStringLiteral("--snapshot"));
        i >= 0 && i + 1 < arguments.size())
        return snapshot(arguments.at(i + 1));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Under a scale factor only what is compared with scale 1 runs: the single operations
    // render into an image of device pixel ratio 1 and would not see the scale.
    const bool scaled = app.devicePixelRatio() != 1.0;
    if (!scaled)
        registerAll();
    userwait::registerAll(scaled);
    if (!scaled) {
        columns::registerAll();
        editing::registerAll();
    }
    benchmark::RunSpecifiedBenchmarks();
    preparedSlot().calendar.reset();
    userwait::release();
    columns::release();
    editing::release();
    benchmark::Shutdown();
    return 0;
}
