// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// Editing, as a person waits for it. The calendar is the child of a shown top-level window of
// 1000 x 800, 40 pixels per hour, scrolled to 08:00; every event is posted to the window and goes
// through the event loop.
//
//   edit_drop          a day of 10,000 appointments with texts of their own: a drag of a block
//                      moved half an hour, the mouse release posted, the event loop run until
//                      the change is on the undo stack and the frame is flushed
//   edit_group_move    the same drop with 100 of them selected (the grabbed one and the next
//                      timed ones of the day): all moved by one command
//   edit_paste         100 of them copied, Ctrl+V posted with the slot cursor in view, until the
//                      copies are one command of the stack and the frame is flushed
//   edit_undo          Ctrl+Z posted to the window after such a drop, until the stack has
//                      stepped back and the frame is flushed
//   edit_drop_saved    the same drop on a day of a file of 10,000 events read by the iCalendar
//                      model: the change written to the file (read again, written beside it,
//                      synced and renamed over it), the model reset and the day shown again
//   edit_undo_saved    its undo, the file put back byte for byte and saved

#include "editing.h"

#include "timedwindow.h"

#include "calendar_p.h"
#include "workload.h"
#include <Zentrav/calendar.h>

#ifdef ZENTRAV_BENCH_ICAL
#    include "icalworkload.h"
#    include <Zentrav/icalendarmodel.h>

#    include <QFile>
#    include <QTemporaryDir>
#endif

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QUndoStack>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace Zentrav;

namespace editing {

namespace {

using namespace timedwindow;

constexpr int WindowWidth = 1000;
constexpr int WindowHeight = 800;
constexpr qsizetype DayCount = 10'000;
// A bound on the turns of the event loop a frame may take.
constexpr int maxSpins = 100'000;
const QDate shownDay(2026, 3, 5);

// The window and its calendar, with what it shows.
struct Window
{
    std::unique_ptr<Host> host;
    Calendar *calendar = nullptr;
#ifdef ZENTRAV_BENCH_ICAL
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ICalendarModel> model;
#endif
    bool file = false;
};

Window &window()
{
    static Window w;
    return w;
}

Calendar &freshCalendar()
{
    Window &w = window();
    if (!w.host) {
        w.host = std::make_unique<Host>(WindowWidth, WindowHeight);
        w.host->show();
        settle();
    }
    delete w.calendar;
    w.calendar = new Calendar(w.host.get());
    Calendar &c = *w.calendar;
    c.setDate(shownDay);
    c.setHourHeight(workload::HourHeight);
    c.resize(WindowWidth, WindowHeight);
    c.scrollToTime(QTime(8, 0));
    c.show();
    QApplication::setActiveWindow(w.host.get());
    c.setFocus();
    settle();
    w.host->repaint();
    settle();
    return c;
}

// A day of 10,000 appointments of the calendar's own, the distinct workload's.
Calendar &directDay()
{
    Window &w = window();
    if (w.calendar && !w.file)
        return *w.calendar;
    Calendar &c = freshCalendar();
    w.file = false;
    static const auto items = workload::items(workload::Pattern::Distinct, DayCount);
    static const workload::Texts texts = workload::texts(workload::Pattern::Distinct, DayCount);
    workload::add(c, items, &texts);
    settle();
    repaintWhole(c);
    settle();
    return c;
}

#ifdef ZENTRAV_BENCH_ICAL
// The day of a file of 10,000 events, shown through the iCalendar model, the file writable.
Calendar *fileDay()
{
    Window &w = window();
    if (w.calendar && w.file)
        return w.calendar;
    Calendar &c = freshCalendar();
    w.file = true;
    w.dir = std::make_unique<QTemporaryDir>();
    const QString path = w.dir->filePath(QStringLiteral("bench.ics"));
    const QByteArray text = icalworkload::tenThousandEvents();
    QFile file(path);
    if (!w.dir->isValid() || !file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return nullptr;
    file.close();
    w.model = std::make_unique<ICalendarModel>();
    if (!w.model->loadFile(path) || !w.model->isWritable(path))
        return nullptr;
    w.model->setDateRange(shownDay, shownDay);
    c.setModel(w.model.get());
    settle();
    repaintWhole(c);
    settle();
    return &c;
}
#endif

// A timed block of the day drawn whole in view with room to grab its middle, the nearest to the
// middle of the view (an hour's move either way stays in view and in the day): a single event
// where the calendar shows a model.
AppointmentId grabbable(const Calendar &c)
{
    const QRect view = c.viewport()->geometry();
    AppointmentId best = 0;
    int distance = 0;
    for (const AppointmentId id : c.dayAppointments()) {
        const QRect r = c.appointmentRect(id);
        const Appointment a = c.appointment(id);
        const QModelIndex row = c.modelIndex(id);
        if (!a.isFullDay() && r.height() >= 20 && r.width() >= 8 && view.contains(r)
            && c.appointmentAt(r.center()) == id
            && (!row.isValid() || row.data(SeriesRole).toString().isEmpty())) {
            const int from = std::abs(r.center().y() - view.center().y());
            if (best == 0 || from < distance) {
                best = id;
                distance = from;
            }
        }
    }
    return best;
}

void post(QWindow *handle, QEvent::Type type, QPoint pos, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    QCoreApplication::postEvent(handle,
                                new QMouseEvent(type, QPointF(pos),
                                                handle->mapToGlobal(QPointF(pos)), button, buttons,
                                                Qt::NoModifier));
}

// Spins the event loop until done() holds and a frame was flushed; false when it never did.
template<typename F>
bool spinUntil(Host &h, F done)
{
    for (int spins = 0; spins < maxSpins; ++spins) {
        if (done() && h.repaints > 0)
            return true;
        QCoreApplication::processEvents();
    }
    return false;
}

// One drag of a block by half an hour, its release timed; with `undo`, the Ctrl+Z after it is
// timed instead. The day is put back after each iteration, untimed.
void dropOrUndo(benchmark::State &state, Calendar *c, bool undo, int groupSize = 1)
{
    if (!c) {
        state.SkipWithError("the file was not written or read");
        return;
    }
    Host &h = *window().host;
    QWindow *handle = h.windowHandle();
    QUndoStack *stack = c->undoStack();
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    qint64 rounds = 0;
    int direction = 1;
    for (auto _ : state) {
        const AppointmentId id = grabbable(*c);
        if (id == 0 || !handle) {
            state.SkipWithError("no block is drawn where a pointer could grab it");
            return;
        }
        if (groupSize > 1) {
            // The grabbed one and the next timed ones of the day: one drag moves them all.
            QList<AppointmentId> group { id };
            for (const AppointmentId other : c->dayAppointments()) {
                if (group.size() < groupSize && other != id && !c->appointment(other).isFullDay())
                    group.append(other);
            }
            c->setSelectedAppointments(group);
            if (c->selectedAppointments().size() != groupSize) {
                state.SkipWithError("the group was not selected");
                return;
            }
        }
        const QPoint grab = c->mapTo(&h, c->appointmentRect(id).center());
        // Down and up in turn, so that the day stays as it was even where an undo is not timed.
        const QPoint by(0, direction * workload::HourHeight / 2);
        post(handle, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        post(handle, QEvent::MouseMove, grab + QPoint(0, direction * (distance + 1)), Qt::NoButton,
             Qt::LeftButton);
        QCoreApplication::processEvents();
        direction = -direction;
        post(handle, QEvent::MouseMove, grab + by, Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        settle();
        if (!CalendarPrivate::get(c)->edit.drag().isDragging()) {
            state.SkipWithError("the drag did not begin");
            return;
        }
        const int before = stack->index();
        h.repaints = 0;
        const auto start = Clock::now();
        post(handle, QEvent::MouseButtonRelease, grab + by, Qt::LeftButton, Qt::NoButton);
        bool done = spinUntil(h, [&] { return stack->index() == before + 1; });
        if (!undo)
            state.SetIterationTime(seconds(start, Clock::now()));
        if (!done) {
            state.SkipWithError("the drop did not reach the undo stack");
            return;
        }
        settle();
        if (undo) {
            h.repaints = 0;
            const auto undoStart = Clock::now();
            QCoreApplication::postEvent(
                    handle, new QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier));
            QCoreApplication::postEvent(
                    handle, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Z, Qt::ControlModifier));
            done = spinUntil(h, [&] { return stack->index() == before; });
            state.SetIterationTime(seconds(undoStart, Clock::now()));
            if (!done) {
                state.SkipWithError("Ctrl+Z did not step the stack back");
                return;
            }
        } else {
            stack->undo();
        }
        settle();
        ++rounds;
    }
    state.counters["rounds"] = double(rounds);
}

// 100 appointments of the day copied, then Ctrl+V posted to the window with the slot cursor on
// a slot in view, timed until the copies are one command of the stack and the frame is
// flushed; the paste is undone after each iteration, untimed.
void paste(benchmark::State &state, Calendar &c, int count)
{
    Host &h = *window().host;
    QWindow *handle = h.windowHandle();
    QUndoStack *stack = c.undoStack();
    QList<AppointmentId> copied;
    for (const AppointmentId id : c.dayAppointments()) {
        if (copied.size() < count && !c.appointment(id).isFullDay())
            copied.append(id);
    }
    c.setSelectedAppointments(copied);
    c.copy();
    c.setSelectedAppointment(0);
    if (!handle || copied.size() != count) {
        state.SkipWithError("the appointments were not copied");
        return;
    }
    // The slot cursor on a slot in view: a paste lands there.
    CalendarPrivate::get(&c)->setSlotCursor(CalendarPrivate::get(&c)->slotAt(
            QPoint(c.viewport()->width() / 2, c.viewport()->height() / 2)));
    settle();
    const qsizetype held = c.appointmentCount();
    qint64 rounds = 0;
    for (auto _ : state) {
        const int before = stack->index();
        h.repaints = 0;
        const auto start = Clock::now();
        QCoreApplication::postEvent(
                handle, new QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier));
        QCoreApplication::postEvent(
                handle, new QKeyEvent(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier));
        const bool done = spinUntil(h, [&] { return stack->index() == before + 1; });
        state.SetIterationTime(seconds(start, Clock::now()));
        if (!done || c.appointmentCount() != held + count) {
            state.SkipWithError("Ctrl+V did not paste the copies");
            return;
        }
        stack->undo();
        settle();
        ++rounds;
    }
    state.counters["rounds"] = double(rounds);
}

void timed(benchmark::internal::Benchmark *b, int iterations)
{
    b->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(iterations)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
}

} // namespace

void registerAll()
{
    timed(benchmark::RegisterBenchmark(
                  "edit_drop/distinct/10000",
                  [](benchmark::State &state) { dropOrUndo(state, &directDay(), false); }),
          20);
    timed(benchmark::RegisterBenchmark(
                  "edit_undo/distinct/10000",
                  [](benchmark::State &state) { dropOrUndo(state, &directDay(), true); }),
          20);
    timed(benchmark::RegisterBenchmark(
                  "edit_group_move/distinct/100",
                  [](benchmark::State &state) { dropOrUndo(state, &directDay(), false, 100); }),
          20);
    timed(benchmark::RegisterBenchmark(
                  "edit_paste/distinct/100",
                  [](benchmark::State &state) { paste(state, directDay(), 100); }),
          20);
#ifdef ZENTRAV_BENCH_ICAL
    timed(benchmark::RegisterBenchmark(
                  "edit_drop_saved/ical/10000",
                  [](benchmark::State &state) { dropOrUndo(state, fileDay(), false); }),
          10);
    timed(benchmark::RegisterBenchmark(
                  "edit_undo_saved/ical/10000",
                  [](benchmark::State &state) { dropOrUndo(state, fileDay(), true); }),
          10);
#endif
}

void release()
{
    Window &w = window();
    delete w.calendar;
    w.calendar = nullptr;
#ifdef ZENTRAV_BENCH_ICAL
    w.model.reset();
    w.dir.reset();
#endif
    w.host.reset();
}

} // namespace editing
