// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// The iCalendar reader: reading a generated file of 10,000 events, showing one of its days in a
// calendar, and showing a day of an event that repeats daily forever, near its start and far
// from it (the cost must not grow with the distance). Its writer: a drag's end written back to
// the file of 10,000 events, saved atomically, and its undo, saved.
#include <Zentrav/calendar.h>
#include <Zentrav/icalendarmodel.h>

#include "icalworkload.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QByteArray &generated()
{
    static const QByteArray text = icalworkload::tenThousandEvents();
    return text;
}

const QByteArray dailyForever = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:forever\r\n"
                                "DTSTART;TZID=Europe/Berlin:20000103T083000\r\nDURATION:PT30M\r\n"
                                "RRULE:FREQ=DAILY\r\nSUMMARY:Every day\r\nEND:VEVENT\r\n"
                                "END:VCALENDAR\r\n";

void BM_ICalLoad10000(benchmark::State &state)
{
    const QByteArray &text = generated();
    for (auto _ : state) {
        Zentrav::ICalendarModel model;
        const bool read = model.loadData(QStringLiteral("bench"), text);
        benchmark::DoNotOptimize(read);
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ICalLoad10000)->Unit(benchmark::kMillisecond);

// A day of the 10,000 as the viewer shows it: the calendar moves to the day, the model works
// out that day's occurrences and the calendar reads them.
void BM_ICalShowDay10000(benchmark::State &state)
{
    Zentrav::ICalendarModel model;
    if (!model.loadData(QStringLiteral("bench"), generated())) {
        state.SkipWithError("the generated file was not read");
        return;
    }
    Zentrav::Calendar calendar;
    QObject::connect(&calendar, &Zentrav::Calendar::dateChanged, &model,
                     [&model](QDate day) { model.setDateRange(day, day); });
    calendar.setModel(&model);
    calendar.resize(600, 800);
    int i = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        calendar.setDate(QDate(2026, 3, 1).addDays(i++ % 60));
        rows += model.rowCount();
        benchmark::DoNotOptimize(calendar.appointmentCount());
    }
    state.counters["rows/day"]
            = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ICalShowDay10000)->Unit(benchmark::kMicrosecond);

// A day of the 10,000 far from every day shown recently: the recurring events' instances are
// worked out for its block of days first.
void BM_ICalShowFarDay10000(benchmark::State &state)
{
    Zentrav::ICalendarModel model;
    if (!model.loadData(QStringLiteral("bench"), generated())) {
        state.SkipWithError("the generated file was not read");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const QDate day = QDate(2026, 1, 15).addDays((i++ % 450) * 40);
        model.setDateRange(day, day);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_ICalShowFarDay10000)->Unit(benchmark::kMicrosecond);

// A day of a rule that started in 2000, shown in the year given: the same cost in 2026 as in
// 2500 (libical works out no recurrence after 2582).
void BM_ICalDailyForever(benchmark::State &state)
{
    Zentrav::ICalendarModel model;
    if (!model.loadData(QStringLiteral("forever"), dailyForever)) {
        state.SkipWithError("the event was not read");
        return;
    }
    const QDate first(int(state.range(0)), 6, 1);
    int i = 0;
    for (auto _ : state) {
        const QDate day = first.addDays(i++ % 30);
        model.setDateRange(day, day);
        if (model.rowCount() != 1) {
            state.SkipWithError("the day does not show the event once");
            return;
        }
    }
}
BENCHMARK(BM_ICalDailyForever)->Arg(2000)->Arg(2026)->Arg(2500)->Unit(benchmark::kMicrosecond);

// The generated file on disk, read by a model showing one day, for a change to be written to.
struct SavedFile
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("bench.ics"));
    Zentrav::ICalendarModel model;

    bool open(QDate day)
    {
        QFile file(path);
        if (!dir.isValid() || !file.open(QIODevice::WriteOnly)
            || file.write(generated()) != generated().size())
            return false;
        file.close();
        if (!model.loadFile(path) || !model.isWritable(path))
            return false;
        model.setDateRange(day, day);
        return model.rowCount() > 0;
    }

    // The first row of the day that is an occurrence of a series, or that is not.
    int row(bool recurring) const
    {
        for (int r = 0; r < model.rowCount(); ++r) {
            const QModelIndex index = model.index(r);
            if (!index.data(Zentrav::FullDayRole).toBool()
                && index.data(Zentrav::SeriesRole).toString().isEmpty() != recurring)
                return r;
        }
        return -1;
    }

    // A drag's end: the row's start and end moved by minutes, as one change.
    bool drag(int r, int minutes)
    {
        const QModelIndex index = model.index(r);
        const QVariantMap change {
            { QStringLiteral("start"),
              index.data(Zentrav::StartRole).toDateTime().addSecs(60 * minutes) },
            { QStringLiteral("end"),
              index.data(Zentrav::EndRole).toDateTime().addSecs(60 * minutes) },
            { QStringLiteral("scope"), int(Zentrav::EditScope::ThisOccurrence) }
        };
        return model.setData(index, change, Zentrav::EditRole);
    }
};

// Arg 0: a single event; 1: an occurrence of a weekly series (an override is written). Each
// iteration is one change, read back, written and renamed over, the model reset; the drags go
// there and back so that the file does not grow.
void BM_ICalDragSaved10000(benchmark::State &state)
{
    const bool recurring = state.range(0) != 0;
    SavedFile saved;
    if (!saved.open(QDate(2026, 3, 5))) {
        state.SkipWithError("the generated file was not written or read");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const int r = saved.row(recurring);
        if (r < 0 || !saved.drag(r, i++ % 2 == 0 ? 30 : -30)) {
            state.SkipWithError("the drag was not written");
            return;
        }
    }
    state.counters["bytes"] = double(generated().size());
}
BENCHMARK(BM_ICalDragSaved10000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The undo of such a drag, saved: the file put back byte for byte. The drag itself is not
// timed.
void BM_ICalUndoSaved10000(benchmark::State &state)
{
    const bool recurring = state.range(0) != 0;
    SavedFile saved;
    if (!saved.open(QDate(2026, 3, 5))) {
        state.SkipWithError("the generated file was not written or read");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const int r = saved.row(recurring);
        const bool dragged = r >= 0 && saved.drag(r, 30);
        state.ResumeTiming();
        if (!dragged || !saved.model.undo()) {
            state.SkipWithError("the drag or its undo was not written");
            return;
        }
    }
}
BENCHMARK(BM_ICalUndoSaved10000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Hostile input. One line of DESCRIPTION of the megabytes given, not folded: reading must
// cost the file's length.
void BM_ICalLongLine(benchmark::State &state)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:long\r\n"
                      "DTSTART:20260305T090000\r\nSUMMARY:Long\r\nDESCRIPTION:";
    const qsizetype bytes = state.range(0) * 1024 * 1024;
    text += QByteArray(bytes, 'x') + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    for (auto _ : state) {
        Zentrav::ICalendarModel model;
        if (!model.loadData(QStringLiteral("long"), text)) {
            state.SkipWithError("the file was not read");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_ICalLongLine)->Arg(1)->Arg(8)->Arg(100)->Unit(benchmark::kMillisecond);

// A year shown at once of a rule of every second with a
// COUNT that never ends in practice: bounded per day, said when cut.
void BM_ICalHugeCountYear(benchmark::State &state)
{
    const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:count\r\n"
                            "DTSTART:20260101T000000\r\nSUMMARY:Often\r\n"
                            "RRULE:FREQ=SECONDLY;COUNT=2147483647\r\nEND:VEVENT\r\n"
                            "END:VCALENDAR\r\n";
    for (auto _ : state) {
        Zentrav::ICalendarModel model;
        model.loadData(QStringLiteral("count"), text);
        model.setDateRange(QDate(2026, 1, 1), QDate(2026, 12, 31));
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_ICalHugeCountYear)->Unit(benchmark::kMillisecond)->Iterations(1);

// The widest range a host can ask for, of one event that repeats yearly forever.
void BM_ICalWideRange(benchmark::State &state)
{
    const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:wide\r\n"
                            "DTSTART:20260101T090000\r\nSUMMARY:Yearly\r\n"
                            "RRULE:FREQ=YEARLY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    for (auto _ : state) {
        Zentrav::ICalendarModel model;
        model.loadData(QStringLiteral("wide"), text);
        model.setDateRange(QDate(-4713, 1, 1), QDate(1000000, 1, 1));
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_ICalWideRange)->Unit(benchmark::kMillisecond)->Iterations(1);

// 10,000 VTIMEZONEs, each used by one event, read and one day shown.
void BM_ICalManyZones(benchmark::State &state)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    for (int i = 0; i < 10000; ++i) {
        const QByteArray id = "Zone " + QByteArray::number(i);
        text += "BEGIN:VTIMEZONE\r\nTZID:" + id
                + "\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nTZOFFSETFROM:+0200\r\n"
                  "TZOFFSETTO:+0100\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
                  "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nTZOFFSETFROM:+0100\r\n"
                  "TZOFFSETTO:+0200\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
                  "END:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:z"
                + QByteArray::number(i) + "\r\nDTSTART;TZID=" + id
                + ":20260305T090000\r\nSUMMARY:Zoned\r\nEND:VEVENT\r\n";
    }
    text += "END:VCALENDAR\r\n";
    for (auto _ : state) {
        Zentrav::ICalendarModel model;
        model.loadData(QStringLiteral("zones"), text);
        model.setDateRange(QDate(2026, 3, 5), QDate(2026, 3, 5));
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_ICalManyZones)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
