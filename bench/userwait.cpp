// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// What a person waits for, on the workload of workload.h: the calendar is the child of a shown
// top-level window of 1000 x 800 (device pixels follow QT_SCALE_FACTOR), so that every paint
// goes through the window's backing store and is flushed, and every event goes through the
// window and the event loop as the platform's would.
//
//   window_first_paint   AddAppointment N times + the calendar's repaint, the day's included (the
//                        window was shown and painted empty before; the turns of the event loop
//                        after it are a counter)
//   window_add_five      five AddAppointment + the turns of the event loop until they are
//                        repainted
//   window_click         press and release posted to the window, the event loop run until the
//                        slot on OnAppointmentClick is called; double-click interval 0
//   window_click_immediate  the same with nothing connected to the double-click signals, so
//                        that the control raises the click on the release
//   window_click_interval   the same as window_click with the platform's double-click interval
//   window_selection_repaint  the repaints the click caused, each timed around the window's
//                        UpdateRequest, until the event loop has nothing left to do
//   floor_bare_fill      repaint of a bare 1000 x 800 window that fills itself: the least a
//                        frame of this size costs
//   floor_empty_repaint  repaint of the empty calendar, the day's included
//   memory_own_texts     heap bytes per appointment of the distinct pattern beyond its texts

#include "userwait.h"

#include "timedwindow.h"

#include "workload.h"
#include <Zentrav/calendar.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace Zentrav;

using workload::Pattern;

namespace userwait {

namespace {

using namespace timedwindow;

constexpr qsizetype sizes[] = { 10, 100, 1'000, 5'000, 10'000, 100'000, 1'000'000 };
constexpr qsizetype largestScaled = 10'000;
constexpr qsizetype million = 1'000'000;
constexpr Pattern patterns[] = { Pattern::Sample, Pattern::Random, Pattern::Distinct };
// How long a click may take to reach its handler before it counts as lost.
constexpr int lostAfterMs = 3000;

// A bare window that only fills itself.
class BareFill : public QWidget
{
public:
    BareFill() { resize(workload::ViewWidth, workload::ViewHeight); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::white); }
};

// One appointment drawn where a click can reach it, in the window's coordinates.
struct Target
{
    AppointmentId id = 0;
    QPoint at;
};

// The window and its calendar, kept between the benchmarks of one size.
struct Window
{
    std::unique_ptr<Host> host;
    Calendar *calendar = nullptr;
    PaintProbe probe;
    // What the calendar holds for the click benchmarks; n -1 when anything else changed it.
    Pattern pattern = Pattern::Sample;
    qsizetype n = -1;
    std::vector<Target> targets;
    qsizetype rectsChecked = 0;
    qsizetype hitDisagreed = 0;
};

Window &window()
{
    static Window w;
    return w;
}

Host &host()
{
    Window &w = window();
    if (!w.host) {
        w.host = std::make_unique<Host>(workload::ViewWidth, workload::ViewHeight);
        w.host->show();
        settle();
    }
    return *w.host;
}

// An empty calendar set up as the workload says, shown in the window and painted once, so that
// polishing, the first resize and the first paint are behind it.
Calendar &freshCalendar()
{
    Window &w = window();
    Host &h = host();
    delete w.calendar;
    w.calendar = new Calendar(&h);
    w.n = -1;
    w.targets.clear();
    workload::setUp(*w.calendar);
    w.calendar->viewport()->installEventFilter(&w.probe);
    w.calendar->show();
    settle();
    h.repaint();
    settle();
    return *w.calendar;
}

// A calendar holding the first n appointments of the pattern, shown and painted.
Calendar &filledCalendar(Pattern pattern, qsizetype n)
{
    Calendar &c = freshCalendar();
    const auto items = workload::items(pattern, n);
    workload::add(c, items);
    c.repaint();
    settle();
    return c;
}

void firstPaint(benchmark::State &state, Pattern pattern, qsizetype n)
{
    const auto items = workload::items(pattern, n);
    const workload::Texts texts = workload::texts(pattern, n);
    double after = 0;
    double dayPainted = 0;
    for (auto _ : state) {
        Calendar &c = freshCalendar();
        Window &w = window();
        w.probe.area = 0;
        const auto start = Clock::now();
        workload::add(c, items, &texts);
        repaintWhole(c);
        const auto painted = Clock::now();
        // Painted once, whole.
        dayPainted += w.probe.area == qint64(c.viewport()->width()) * c.viewport()->height();
        settle();
        after += seconds(painted, Clock::now());
        state.SetIterationTime(seconds(start, painted));
    }
    // What the additions left queued for the event loop, which the person waits for as well.
    state.counters["then_events_ms"]
            = benchmark::Counter(after * 1e3, benchmark::Counter::kAvgIterations);
    // 1 when the whole day was painted inside the clock every time.
    state.counters["day_painted"]
            = benchmark::Counter(dayPainted, benchmark::Counter::kAvgIterations);
}

void addFive(benchmark::State &state, Pattern pattern, qsizetype n)
{
    const auto items = workload::items(pattern, n);
    const workload::Texts texts = workload::texts(pattern, n);
    Host &h = host();
    Calendar *c = nullptr;
    // Each round adds five; start again before the count has grown by more than 1 %.
    const qsizetype slack = std::max<qsizetype>(5, n / 100);
    double repainted = 0;
    for (auto _ : state) {
        if (!c || c->appointmentCount() + 5 > n + slack) {
            c = &freshCalendar();
            workload::add(*c, items, &texts);
            c->repaint();
            settle();
        }
        h.repaints = 0;
        const auto start = Clock::now();
        workload::addFive(*c);
        // Until the frame is flushed: the repaint may be asked for from a queued call, so
        // turns later (a bound, in case the additions asked for none).
        for (int turn = 0; turn < 8 && h.repaints == 0; ++turn)
            QCoreApplication::processEvents();
        state.SetIterationTime(seconds(start, Clock::now()));
        repainted += h.repaints > 0 ? 1 : 0;
    }
    // 1 when every addition was followed by a repaint.
    state.counters["repainted"] = benchmark::Counter(repainted, benchmark::Counter::kAvgIterations);
}

// Two appointments (or one, when the view has no more) drawn where the calendar's own hit test
// finds them again: the middle of the rectangle appointmentRect gives, when appointmentAt
// returns the same appointment there.
void findTargets(Window &w)
{
    const Calendar &c = *w.calendar;
    w.targets.clear();
    w.rectsChecked = 0;
    w.hitDisagreed = 0;
    for (const AppointmentId id : c.dayAppointments()) {
        const QRect r = c.appointmentRect(id);
        if (r.isEmpty())
            continue;
        ++w.rectsChecked;
        const QPoint p = r.center();
        if (c.appointmentAt(p) != id) {
            ++w.hitDisagreed;
            continue;
        }
        w.targets.push_back(Target { id, c.mapTo(w.host.get(), p) });
        if (w.targets.size() == 2)
            break;
    }
}

Window &clickWindow(Pattern pattern, qsizetype n)
{
    Window &w = window();
    if (w.calendar && w.n == n && w.pattern == pattern)
        return w;
    filledCalendar(pattern, n);
    w.pattern = pattern;
    w.n = n;
    findTargets(w);
    return w;
}

enum class ClickKind { IntervalZero, Immediate, RealInterval, SelectionRepaint };

void click(benchmark::State &state, Pattern pattern, qsizetype n, ClickKind kind)
{
    Window &w = clickWindow(pattern, n);
    Calendar &c = *w.calendar;
    Host &h = *w.host;
    state.counters["targets_found"] = double(w.targets.size());
    state.counters["rects_checked"] = double(w.rectsChecked);
    state.counters["hit_disagreed"] = double(w.hitDisagreed);
    if (w.targets.empty()) {
        state.SkipWithError(w.rectsChecked == 0 ? "no appointment drawn in view"
                                                : "none hit at the middle of its rectangle");
        return;
    }

    const int platformInterval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QApplication::setDoubleClickInterval(kind == ClickKind::RealInterval ? platformInterval : 0);
    QMetaObject::Connection doubleClicks;
    if (kind != ClickKind::Immediate)
        doubleClicks = QObject::connect(&c, &Calendar::OnAppointmentDblClick, &c,
                                        [](const Appointment &) {});
    QEventLoop loop;
    QTimer lost;
    lost.setSingleShot(true);
    QObject::connect(&lost, &QTimer::timeout, &loop, &QEventLoop::quit);
    AppointmentId got = 0;
    Clock::time_point handled;
    double repaintBeforeHandler = 0;
    const QMetaObject::Connection handler
            = QObject::connect(&c, &Calendar::OnAppointmentClick, &loop, [&](const Appointment &a) {
                  handled = Clock::now();
                  got = a.id();
                  repaintBeforeHandler += h.repaintSeconds;
                  loop.quit();
              });

    QWindow *handle = h.windowHandle();
    qint64 iterations = 0;
    qint64 wrong = 0;
    qint64 repaints = 0;
    double paintedArea = 0;
    const double viewportArea = double(c.viewport()->width()) * double(c.viewport()->height());
    for (auto _ : state) {
        // Each click selects another appointment than the one selected, as a person clicking
        // through a day does; with one target the selection is cleared first.
        const Target &t = w.targets[size_t(iterations % qint64(w.targets.size()))];
        if (c.selectedAppointment() == t.id)
            c.setSelectedAppointment(0);
        settle();
        h.repaintSeconds = 0;
        h.repaints = 0;
        w.probe.area = 0;
        got = 0;
        lost.start(lostAfterMs);
        const auto start = Clock::now();
        postClick(handle, t.at, h.mapToGlobal(t.at));
        loop.exec();
        lost.stop();
        if (got == 0) {
            state.SkipWithError("the click handler was not called");
            break;
        }
        if (got != t.id)
            ++wrong;
        if (kind == ClickKind::SelectionRepaint) {
            settle();
            state.SetIterationTime(h.repaintSeconds);
        } else {
            state.SetIterationTime(seconds(start, handled));
            settle();
        }
        repaints += h.repaints;
        paintedArea += double(w.probe.area);
        ++iterations;
    }
    QObject::disconnect(handler);
    QObject::disconnect(doubleClicks);
    QApplication::setDoubleClickInterval(platformInterval);
    if (iterations == 0)
        return;
    state.counters["double_click_interval_ms"]
            = kind == ClickKind::RealInterval ? platformInterval : 0;
    // 1 when every click reached the handler with the appointment under the point.
    state.counters["handler_got_target"] = double(iterations - wrong) / double(iterations);
    state.counters["repaints_per_click"] = double(repaints) / double(iterations);
    state.counters["painted_fraction"] = paintedArea / double(iterations) / viewportArea;
    // How much of the wait for the handler was the event loop repainting before it.
    state.counters["repaint_before_handler_ms"] = repaintBeforeHandler * 1e3 / double(iterations);
}

void floorBareFill(benchmark::State &state)
{
    BareFill bare;
    bare.show();
    settle();
    bare.repaint();
    for (auto _ : state) {
        const auto start = Clock::now();
        bare.repaint();
        state.SetIterationTime(seconds(start, Clock::now()));
    }
}

void floorEmptyRepaint(benchmark::State &state)
{
    Calendar &c = freshCalendar();
    for (auto _ : state) {
        const auto start = Clock::now();
        repaintWhole(c);
        state.SetIterationTime(seconds(start, Clock::now()));
    }
}

size_t bytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Heap bytes the distinct pattern's texts take on their own, made as add() makes them: one
// subject and one note per appointment, held in vectors reserved beforehand.
double textBytes(qsizetype n)
{
    std::vector<QString> subjects;
    std::vector<QString> notes;
    subjects.reserve(size_t(n));
    notes.reserve(size_t(n));
    malloc_trim(0);
    const size_t before = bytesInUse();
    for (qsizetype i = 0; i < n; ++i) {
        subjects.push_back(workload::distinctSubject(i));
        notes.push_back(workload::distinctNote(i));
    }
    return double(bytesInUse()) - double(before);
}

// The calendar's heap growth from adding the distinct pattern and painting, in two ways:
// texts made during the additions, so held by the calendar alone, less what the same texts
// take alone (the figure); and texts made beforehand and shared with the calendar, which
// counts only what the calendar adds to them (a check on the first).
void memoryOwnTexts(benchmark::State &state, qsizetype n)
{
    const auto items = workload::items(Pattern::Distinct, n);
    double perAppointment = 0;
    double shared = 0;
    double texts = 0;
    for (auto _ : state) {
        texts = textBytes(n) / double(n);
        {
            Calendar &c = freshCalendar();
            malloc_trim(0);
            const size_t before = bytesInUse();
            const auto start = Clock::now();
            workload::add(c, items);
            c.repaint();
            settle();
            state.SetIterationTime(seconds(start, Clock::now()));
            perAppointment = (double(bytesInUse()) - double(before)) / double(n) - texts;
        }
        {
            const workload::Texts made = workload::texts(Pattern::Distinct, n);
            Calendar &c = freshCalendar();
            malloc_trim(0);
            const size_t before = bytesInUse();
            workload::add(c, items, &made);
            c.repaint();
            settle();
            shared = (double(bytesInUse()) - double(before)) / double(n);
            freshCalendar();
        }
    }
    state.counters["bytes_per_appointment"] = perAppointment;
    state.counters["bytes_with_texts_shared"] = shared;
    state.counters["text_bytes_per_appointment"] = texts;
}

std::string nameOf(const char *what, Pattern pattern, qsizetype n)
{
    return std::string(what) + '/' + workload::name(pattern) + '/' + std::to_string(n);
}

// Medians of 5 repetitions, 3 at a million; a repetition runs for 0.1 s of measured time, or
// the given number of rounds.
benchmark::internal::Benchmark *timed(benchmark::internal::Benchmark *b, qsizetype n,
                                      benchmark::IterationCount rounds = 0)
{
    b->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true)->UseManualTime();
    // A million appointments take seconds to set up: fewer and single rounds there.
    if (n >= million)
        b->Repetitions(3)->Iterations(rounds > 0 ? std::min<benchmark::IterationCount>(rounds, 5)
                                                 : 1);
    else if (rounds > 0)
        b->Repetitions(5)->Iterations(rounds);
    else
        b->Repetitions(5)->MinTime(0.1);
    return b;
}

} // namespace

void registerAll(bool scaledOnly)
{
    timed(benchmark::RegisterBenchmark("floor_bare_fill/none/0", floorBareFill), 0);
    timed(benchmark::RegisterBenchmark("floor_empty_repaint/none/0", floorEmptyRepaint), 0);
    timed(benchmark::RegisterBenchmark("window_first_paint/empty/0", firstPaint, Pattern::Sample,
                                       qsizetype(0)),
          0, 30);
    for (Pattern pattern : patterns)
        for (qsizetype n : sizes) {
            if (scaledOnly && n > largestScaled)
                continue;
            // Fixed counts of rounds here too: each round also sets up a calendar, or fills one
            // again, untimed, which a count chosen from the timed part alone would multiply.
            timed(benchmark::RegisterBenchmark(nameOf("window_first_paint", pattern, n).c_str(),
                                               firstPaint, pattern, n),
                  n, n >= 100'000 ? 10 : 30);
            timed(benchmark::RegisterBenchmark(nameOf("window_add_five", pattern, n).c_str(),
                                               addFive, pattern, n),
                  n, n >= 100'000 ? 20 : 30);
            // The clicks of one size share one filled window: registered together.
            const struct
            {
                const char *name;
                ClickKind kind;
            } clicks[] = {
                { "window_click", ClickKind::IntervalZero },
                { "window_click_immediate", ClickKind::Immediate },
                { "window_selection_repaint", ClickKind::SelectionRepaint },
            };
            // A fixed count of clicks: the repaint after each, untimed in most, would make a
            // count chosen from the timed part run for minutes.
            for (const auto &k : clicks)
                timed(benchmark::RegisterBenchmark(nameOf(k.name, pattern, n).c_str(), click,
                                                   pattern, n, k.kind),
                      n, n >= 100'000 ? 10 : 30);
            // The platform's interval makes each click wait for it: a few at one size.
            if (n == 1'000 && !scaledOnly)
                benchmark::RegisterBenchmark(nameOf("window_click_interval", pattern, n).c_str(),
                                             click, pattern, n, ClickKind::RealInterval)
                        ->Unit(benchmark::kMillisecond)
                        ->ReportAggregatesOnly(true)
                        ->UseManualTime()
                        ->Repetitions(3)
                        ->Iterations(2);
        }
    if (scaledOnly)
        return;
    for (qsizetype n : { qsizetype(100'000), million })
        benchmark::RegisterBenchmark(nameOf("memory_own_texts", Pattern::Distinct, n).c_str(),
                                     memoryOwnTexts, n)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->UseManualTime();
}

void release()
{
    Window &w = window();
    delete w.calendar;
    w.calendar = nullptr;
    w.host.reset();
}

} // namespace userwait
