// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// A calendar of many columns, as a person waits for it. The calendar is the child of a shown
// top-level window of 1600 x 900, 40 pixels per hour, scrolled to 10:00, so that every paint
// goes through the window's backing store and is flushed and every event goes through the
// window and the event loop.
//
//   columns_week_first_paint   a week (seven columns, Monday first) of 10,000 appointments a day,
//                              each with texts of its own: the 70,000 addAppointment calls and
//                              the calendar's repaint, every column and the header included
//   columns_week_add_five      five addAppointment on the week's Thursday + the turns of the
//                              event loop until the frame is flushed
//   columns_week_click         press and release posted to the window over a block of another
//                              column than the last, the event loop run until the slot on
//                              OnAppointmentClick is called; double-click interval 0
//   columns_week_selection_repaint  the repaints that click caused, each timed around the
//                              window's UpdateRequest, until the event loop has nothing left
//   columns_drag_across        during a drag in the week, one mouse move posted to the window
//                              that takes the preview into the next day's column (or back), the
//                              event loop run until the preview has moved and the frame is
//                              flushed
//   columns_resources_scroll   200 resource columns of one day, 1,000 appointments each: the
//                              horizontal scroll bar's value changed by one column's width, the
//                              event loop run until the frame is flushed; one pass from the
//                              left, each step bringing a column into view for the first time
//   columns_resources_memory   heap bytes per appointment of those 200,000 beyond their texts,
//                              after every column has been scrolled into view and painted

#include "columns.h"

#include "timedwindow.h"

#include "calendar_p.h"
#include "workload.h"
#include <Zentrav/calendar.h>

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace Zentrav;

using workload::Pattern;

namespace columns {

namespace {

using namespace timedwindow;

constexpr int WindowWidth = 1600;
constexpr int WindowHeight = 900;
constexpr int WeekDays = 7;
constexpr qsizetype PerDay = 10'000;
constexpr qsizetype WeekCount = WeekDays * PerDay;
constexpr int Resources = 200;
constexpr qsizetype PerResource = 1'000;
constexpr qsizetype ResourceCount = Resources * PerResource;
// A Monday, so that the week of the United Kingdom's locale starts on the date itself.
const QDate monday(2026, 3, 9);
// How long an event may take to reach its handler before it counts as lost.
constexpr int lostAfterMs = 3000;
// A bound on the turns of the event loop a frame may take.
constexpr int maxSpins = 10'000;

enum class Kind { None, Week, ResourceDay };

// The window and its calendar, kept between the benchmarks that can share them.
struct Window
{
    std::unique_ptr<Host> host;
    Calendar *calendar = nullptr;
    PaintProbe probe;
    Kind filled = Kind::None; // what the calendar holds, untouched since
    std::vector<std::vector<AppointmentId>> ids; // per day of the week, in the order added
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
        w.host = std::make_unique<Host>(WindowWidth, WindowHeight);
        w.host->show();
        settle();
    }
    return *w.host;
}

// An empty calendar filling the window, of the week or of the resources, shown and painted
// once so that polishing, the first resize and the first paint are behind it.
Calendar &freshCalendar(Kind kind)
{
    Window &w = window();
    Host &h = host();
    delete w.calendar;
    w.calendar = new Calendar(&h);
    w.filled = Kind::None;
    w.ids.clear();
    Calendar &c = *w.calendar;
    c.setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    c.setDate(monday);
    if (kind == Kind::Week) {
        c.showWeek();
    } else {
        QList<CalendarResource> resources;
        resources.reserve(Resources);
        for (int i = 0; i < Resources; ++i)
            resources.append({ QStringLiteral("r%1").arg(i), QStringLiteral("Room %1").arg(i),
                               QColor::fromHsv((i * 37) % 360, 160, 220) });
        c.setResources(resources);
    }
    c.setHourHeight(workload::HourHeight);
    c.resize(WindowWidth, WindowHeight);
    c.scrollToTime(QTime(10, 0));
    c.viewport()->installEventFilter(&w.probe);
    c.show();
    settle();
    h.repaint();
    settle();
    return c;
}

// A time of a pattern's item, in milliseconds from a day's midnight (an end may lie on the next
// day). In UTC, whose values need no time-zone look-up: the calendar takes a value's wall-clock
// time as it is given.
QDateTime at(QDate day, qint64 msecs)
{
    return QDateTime(day, QTime(0, 0), Qt::UTC).addMSecs(msecs);
}

// The week's items: the random pattern's first 70,000 times, the day's 10,000 in turn, so that
// no two days are alike; item k of day d has the distinct texts of index d * 10,000 + k.
// The values are made before any clock starts, as a reader would have them at hand.
struct WeekLoad
{
    WeekLoad()
    {
        const auto items = workload::items(Pattern::Distinct, WeekCount);
        starts.reserve(items.size());
        ends.reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const QDate day = monday.addDays(qint64(i) / PerDay);
            starts.push_back(at(day, items[i].start));
            ends.push_back(at(day, items[i].end));
        }
    }
    std::vector<QDateTime> starts;
    std::vector<QDateTime> ends;
    workload::Texts texts = workload::texts(Pattern::Distinct, WeekCount);
};

const WeekLoad &weekLoad()
{
    static const WeekLoad load;
    return load;
}

// Adds the week, the texts taken from the load (shared with it, as a reader's strings would be
// until it drops them).
void addWeek(Window &w, const WeekLoad &load)
{
    Calendar &c = *w.calendar;
    w.ids.assign(WeekDays, {});
    for (int day = 0; day < WeekDays; ++day) {
        std::vector<AppointmentId> &ids = w.ids[size_t(day)];
        ids.reserve(size_t(PerDay));
        for (qsizetype k = 0; k < PerDay; ++k) {
            const size_t i = size_t(day * PerDay + k);
            ids.push_back(c.addAppointment(load.starts[i], load.ends[i], load.texts.subjects[i],
                                           load.texts.notes[i]));
        }
    }
}

Window &filledWeek()
{
    Window &w = window();
    if (w.calendar && w.filled == Kind::Week)
        return w;
    Calendar &c = freshCalendar(Kind::Week);
    addWeek(w, weekLoad());
    repaintWhole(c);
    settle();
    w.filled = Kind::Week;
    return w;
}

void countColumns(benchmark::State &state, const Calendar &c)
{
    const CalendarPrivate *d = CalendarPrivate::get(&c);
    state.counters["columns"] = c.columnCount();
    state.counters["column_width"] = d->grid.right(0) - d->grid.left(0);
    state.counters["scroll_range"] = c.horizontalScrollBar()->maximum();
}

void weekFirstPaint(benchmark::State &state)
{
    const WeekLoad &load = weekLoad();
    double after = 0;
    double dayPainted = 0;
    for (auto _ : state) {
        Calendar &c = freshCalendar(Kind::Week);
        Window &w = window();
        w.probe.area = 0;
        const auto start = Clock::now();
        addWeek(w, load);
        repaintWhole(c);
        const auto painted = Clock::now();
        dayPainted += w.probe.area == qint64(c.viewport()->width()) * c.viewport()->height();
        settle();
        after += seconds(painted, Clock::now());
        state.SetIterationTime(seconds(start, painted));
        w.filled = Kind::Week;
    }
    const Calendar &shown = *window().calendar;
    countColumns(state, shown);
    if (shown.columnCount() != WeekDays || shown.columnDate(0) != monday)
        state.SkipWithError("the week does not start on the Monday its appointments are on");
    // What the additions left queued for the event loop, which the person waits for as well.
    state.counters["then_events_ms"]
            = benchmark::Counter(after * 1e3, benchmark::Counter::kAvgIterations);
    // 1 when the whole viewport was painted inside the clock every time.
    state.counters["view_painted"]
            = benchmark::Counter(dayPainted, benchmark::Counter::kAvgIterations);
}

void weekAddFive(benchmark::State &state)
{
    double repainted = 0;
    double paintedArea = 0;
    qsizetype added = 0;
    for (auto _ : state) {
        // Each round adds five; start again before the week has grown by more than 1 %.
        if (added + 5 > WeekCount / 100) {
            window().filled = Kind::None;
            added = 0;
        }
        Window &w = filledWeek();
        Calendar &c = *w.calendar;
        Host &h = *w.host;
        const QDate thursday = c.columnDate(3);
        h.repaints = 0;
        w.probe.area = 0;
        const auto start = Clock::now();
        for (const auto &m : workload::sampleMeetings)
            c.addAppointment(at(thursday, m[0] * workload::Minute),
                             at(thursday, m[1] * workload::Minute), workload::subject(0),
                             workload::note());
        // Until the frame is flushed: the repaint may be asked for from a queued call.
        for (int turn = 0; turn < 8 && h.repaints == 0; ++turn)
            QCoreApplication::processEvents();
        state.SetIterationTime(seconds(start, Clock::now()));
        added += 5;
        repainted += h.repaints > 0 ? 1 : 0;
        paintedArea += double(w.probe.area)
                / (double(c.viewport()->width()) * double(c.viewport()->height()));
    }
    // The additions changed the week: the next benchmark fills its own.
    window().filled = Kind::None;
    state.counters["repainted"] = benchmark::Counter(repainted, benchmark::Counter::kAvgIterations);
    // The share of the view the repaints covered.
    state.counters["painted_fraction"]
            = benchmark::Counter(paintedArea, benchmark::Counter::kAvgIterations);
}

struct Target
{
    AppointmentId id = 0;
    QPoint at; // in the window
    int column = -1;
};

// An appointment drawn in view in each of a few columns, where the calendar's own hit test
// finds it again at the middle of its rectangle.
std::vector<Target> targetsIn(Window &w, std::initializer_list<int> days)
{
    const Calendar &c = *w.calendar;
    std::vector<Target> targets;
    for (int day : days)
        for (AppointmentId id : w.ids[size_t(day)]) {
            const QRect r = c.appointmentRect(id);
            if (r.width() < 4 || r.height() < 4 || c.appointmentAt(r.center()) != id)
                continue;
            targets.push_back(
                    Target { id, c.mapTo(w.host.get(), r.center()), c.columnAt(r.center()) });
            break;
        }
    return targets;
}

// A click on a block of Tuesday, then of Friday, and so on: each selects another appointment in
// another column than the last, as a person clicking through the week does.
void weekClick(benchmark::State &state, bool selectionRepaint)
{
    Window &w = filledWeek();
    Calendar &c = *w.calendar;
    Host &h = *w.host;
    const std::vector<Target> targets = targetsIn(w, { 1, 4 });
    state.counters["targets_found"] = double(targets.size());
    if (targets.size() < 2) {
        state.SkipWithError("no block drawn where a click could reach it in both columns");
        return;
    }
    const int platformInterval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QApplication::setDoubleClickInterval(0);
    const QMetaObject::Connection doubleClicks = QObject::connect(
            &c, &Calendar::OnAppointmentDblClick, &c, [](const Appointment &) {});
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
        const Target &t = targets[size_t(iterations % qint64(targets.size()))];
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
        if (selectionRepaint) {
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
    // 1 when every click reached the handler with the appointment under the point.
    state.counters["handler_got_target"] = double(iterations - wrong) / double(iterations);
    state.counters["repaints_per_click"] = double(repaints) / double(iterations);
    state.counters["painted_fraction"] = paintedArea / double(iterations) / viewportArea;
    // How much of the wait for the handler was the event loop repainting before it.
    state.counters["repaint_before_handler_ms"] = repaintBeforeHandler * 1e3 / double(iterations);
}

// A drag of a block of Wednesday: pressed, moved down by half an hour so that the drag begins,
// then each timed move goes one column's width to the right into Thursday's column, or back
// into Wednesday's, at the same height.
void dragAcross(benchmark::State &state)
{
    Window &w = filledWeek();
    Calendar &c = *w.calendar;
    Host &h = *w.host;
    CalendarPrivate *d = CalendarPrivate::get(&c);
    AppointmentId grabbed = 0;
    QRect block;
    for (AppointmentId id : w.ids[2]) {
        const QRect r = c.appointmentRect(id);
        if (r.height() >= 12 && r.width() >= 4 && c.appointmentAt(r.center()) == id) {
            grabbed = id;
            block = r;
            break;
        }
    }
    QWindow *handle = h.windowHandle();
    if (!handle || grabbed == 0) {
        state.SkipWithError("no block is drawn where a pointer could grab it");
        return;
    }
    const int columnWidth = d->grid.right(0) - d->grid.left(0);
    const QPoint grab = c.mapTo(&h, block.center());
    // Down from a block in the upper half of the view, else up.
    const int direction = block.center().y() < c.height() / 2 ? 1 : -1;
    auto post = [handle](QEvent::Type type, QPoint pos, Qt::MouseButton button,
                         Qt::MouseButtons buttons) {
        QCoreApplication::postEvent(handle,
                                    new QMouseEvent(type, QPointF(pos),
                                                    handle->mapToGlobal(QPointF(pos)), button,
                                                    buttons, Qt::NoModifier));
    };
    const QPoint down(0, direction * workload::HourHeight / 2);
    post(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    post(QEvent::MouseMove, grab + down, Qt::NoButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    settle();
    if (!d->edit.drag().isDragging() || d->edit.drag().id() != grabbed) {
        state.SkipWithError("the drag did not begin");
        return;
    }
    const QPoint places[] = { grab + down + QPoint(columnWidth, 0), grab + down };
    const qsizetype startColumn = d->edit.dropColumn();
    int next = 0;
    qint64 rounds = 0;
    qint64 columnChanged = 0;
    qint64 paints = 0;
    for (auto _ : state) {
        const QRect before = d->previewRect();
        const qsizetype columnBefore = d->edit.dropColumn();
        h.repaints = 0;
        const auto start = Clock::now();
        post(QEvent::MouseMove, places[next], Qt::NoButton, Qt::LeftButton);
        int spins = 0;
        while ((d->previewRect() == before || h.repaints == 0) && spins < maxSpins) {
            QCoreApplication::processEvents();
            ++spins;
        }
        state.SetIterationTime(seconds(start, Clock::now()));
        if (spins == maxSpins) {
            state.SkipWithError("the preview did not move");
            break;
        }
        columnChanged += d->edit.dropColumn() != columnBefore ? 1 : 0;
        paints += h.repaints;
        settle();
        next = 1 - next;
        ++rounds;
    }
    // Escape leaves the appointment where it was, so the week stays as filled.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(c.viewport(), &escape);
    post(QEvent::MouseButtonRelease, places[next], Qt::LeftButton, Qt::NoButton);
    settle();
    if (rounds == 0)
        return;
    state.counters["start_column"] = double(startColumn);
    // 1 when every move took the preview into the other column.
    state.counters["column_changed"] = double(columnChanged) / double(rounds);
    state.counters["repaints_per_move"] = double(paints) / double(rounds);
}

// The resources' items: the random pattern's first 200,000 times, 1,000 for each resource in
// turn, with the distinct texts of the same index; all on the one day shown.
struct ResourceTimes
{
    ResourceTimes()
    {
        const auto items = workload::items(Pattern::Distinct, ResourceCount);
        starts.reserve(items.size());
        ends.reserve(items.size());
        for (const workload::Item &item : items) {
            starts.push_back(at(monday, item.start));
            ends.push_back(at(monday, item.end));
        }
    }
    std::vector<QDateTime> starts;
    std::vector<QDateTime> ends;
};

const ResourceTimes &resourceTimes()
{
    static const ResourceTimes times;
    return times;
}

void addResources(Calendar &c, const workload::Texts *texts)
{
    const ResourceTimes &times = resourceTimes();
    QStringList ids;
    for (const CalendarResource &r : c.resources())
        ids.append(r.id);
    for (qsizetype i = 0; i < ResourceCount; ++i) {
        const QString &resource = ids.at(i / PerResource);
        const QDateTime &start = times.starts[size_t(i)];
        const QDateTime &end = times.ends[size_t(i)];
        if (texts)
            c.addResourceAppointment(start, end, texts->subjects[size_t(i)], resource,
                                     texts->notes[size_t(i)]);
        else
            c.addResourceAppointment(start, end, workload::distinctSubject(i), resource,
                                     workload::distinctNote(i));
    }
}

// Scrolls sideways a column at a time from the left, each step timed from the scroll bar's new
// value to the flushed frame. Each repetition fills a calendar of its own, so that every step
// brings a column into view that was never painted, as on a first look along the resources.
void resourcesScroll(benchmark::State &state)
{
    static const workload::Texts texts = workload::texts(Pattern::Distinct, ResourceCount);
    Calendar &c = freshCalendar(Kind::ResourceDay);
    Host &h = host();
    addResources(c, &texts);
    repaintWhole(c);
    settle();
    countColumns(state, c);
    QScrollBar *bar = c.horizontalScrollBar();
    const int step = bar->singleStep();
    if (bar->maximum() <= 0 || step <= 0) {
        state.SkipWithError("the columns do not scroll sideways");
        return;
    }
    qint64 rounds = 0;
    qint64 wrapped = 0;
    qint64 lostFrames = 0;
    double paintedArea = 0;
    for (auto _ : state) {
        if (bar->value() + step > bar->maximum()) {
            // Past the last column: back to the first, untimed.
            bar->setValue(0);
            settle();
            ++wrapped;
        }
        h.repaints = 0;
        window().probe.area = 0;
        const auto start = Clock::now();
        bar->setValue(bar->value() + step);
        int spins = 0;
        while (h.repaints == 0 && spins < maxSpins) {
            QCoreApplication::processEvents();
            ++spins;
        }
        state.SetIterationTime(seconds(start, Clock::now()));
        if (spins == maxSpins)
            ++lostFrames;
        paintedArea += double(window().probe.area);
        settle();
        ++rounds;
    }
    if (lostFrames > 0)
        state.SkipWithError("a scroll was not followed by a frame");
    if (rounds == 0)
        return;
    state.counters["step_px"] = step;
    // How many steps went back to the first column (their columns then painted before).
    state.counters["wrapped"] = double(wrapped);
    state.counters["painted_fraction"] = paintedArea / double(rounds)
            / (double(c.viewport()->width()) * double(c.viewport()->height()));
}

size_t bytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Heap bytes the texts of the first n distinct appointments take alone, made as addResources
// makes them when it is given none.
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

// Scrolls through every column and paints each view, so that every column's layout and texts
// are built; back to the first column at the end.
void paintEveryColumn(Calendar &c)
{
    QScrollBar *bar = c.horizontalScrollBar();
    const int step = std::max(1, bar->pageStep());
    for (int value = 0;; value = std::min(bar->maximum(), value + step)) {
        bar->setValue(value);
        settle();
        if (value == bar->maximum())
            break;
    }
    bar->setValue(0);
    settle();
}

// The growth of the heap from adding the 200,000 and painting every column, the texts made
// during the additions so that the calendar holds their only reference, less what the same
// texts take alone (the figure); beside it the growth with the texts made beforehand and
// shared, which counts only what the calendar adds to them (a check on the first), and the
// figure after the first view only.
void resourcesMemory(benchmark::State &state)
{
    resourceTimes(); // made before anything is measured, and kept
    double perAppointment = 0;
    double firstView = 0;
    double shared = 0;
    double texts = 0;
    for (auto _ : state) {
        texts = textBytes(ResourceCount) / double(ResourceCount);
        {
            Calendar &c = freshCalendar(Kind::ResourceDay);
            malloc_trim(0);
            const size_t before = bytesInUse();
            const auto start = Clock::now();
            addResources(c, nullptr);
            repaintWhole(c);
            settle();
            state.SetIterationTime(seconds(start, Clock::now()));
            firstView = (double(bytesInUse()) - double(before)) / double(ResourceCount) - texts;
            paintEveryColumn(c);
            perAppointment
                    = (double(bytesInUse()) - double(before)) / double(ResourceCount) - texts;
        }
        {
            const workload::Texts made = workload::texts(Pattern::Distinct, ResourceCount);
            Calendar &c = freshCalendar(Kind::ResourceDay);
            malloc_trim(0);
            const size_t before = bytesInUse();
            addResources(c, &made);
            repaintWhole(c);
            settle();
            paintEveryColumn(c);
            shared = (double(bytesInUse()) - double(before)) / double(ResourceCount);
            freshCalendar(Kind::ResourceDay);
        }
    }
    state.counters["bytes_per_appointment"] = perAppointment;
    state.counters["bytes_first_view"] = firstView;
    state.counters["bytes_with_texts_shared"] = shared;
    state.counters["text_bytes_per_appointment"] = texts;
}

std::string nameOf(const char *what, qsizetype n)
{
    return std::string(what) + "/distinct/" + std::to_string(n);
}

// Medians of 5 repetitions of a fixed count of rounds: each round also sets up or settles,
// untimed, which a count chosen from the timed part alone would multiply.
benchmark::internal::Benchmark *timed(benchmark::internal::Benchmark *b,
                                      benchmark::IterationCount rounds, int repetitions = 5)
{
    return b->Unit(benchmark::kMillisecond)
            ->ReportAggregatesOnly(true)
            ->UseManualTime()
            ->Repetitions(repetitions)
            ->Iterations(rounds);
}

} // namespace

void registerAll()
{
    timed(benchmark::RegisterBenchmark(nameOf("columns_week_first_paint", WeekCount).c_str(),
                                       weekFirstPaint),
          4);
    timed(benchmark::RegisterBenchmark(nameOf("columns_week_add_five", WeekCount).c_str(),
                                       weekAddFive),
          30);
    timed(benchmark::RegisterBenchmark(nameOf("columns_week_click", WeekCount).c_str(), weekClick,
                                       false),
          30);
    timed(benchmark::RegisterBenchmark(nameOf("columns_week_selection_repaint", WeekCount).c_str(),
                                       weekClick, true),
          30);
    timed(benchmark::RegisterBenchmark(nameOf("columns_drag_across", WeekCount).c_str(),
                                       dragAcross),
          30);
    // One pass of 100 steps from the left per repetition, on a calendar filled for it.
    timed(benchmark::RegisterBenchmark(nameOf("columns_resources_scroll", ResourceCount).c_str(),
                                       resourcesScroll),
          100);
    benchmark::RegisterBenchmark(nameOf("columns_resources_memory", ResourceCount).c_str(),
                                 resourcesMemory)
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

} // namespace columns
