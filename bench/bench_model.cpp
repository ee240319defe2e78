// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// A calendar that shows an item model of 10,000 rows: setting the model (reading every row) and
// painting the first frame, then one changed row, one inserted row and one removed row, each with
// the paint that follows. Two shapes of model: every row on the day shown, and the rows spread over
// a year. Run with the offscreen platform.

#include <Zentrav/appointmentroles.h>
#include <Zentrav/calendar.h>

#include <QAbstractListModel>
#include <QApplication>
#include <QColor>
#include <QDateTime>
#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace Zentrav;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int viewWidth = 1000;
constexpr int viewHeight = 800;
constexpr int hourHeight = 40;
constexpr int rows = 10'000;
const QDate shownDate(2026, 3, 9);

enum class Shape { Day, Year };

const char *nameOf(Shape shape)
{
    return shape == Shape::Day ? "day" : "year";
}

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The same sequence on every run.
class Random
{
public:
    std::uint32_t below(std::uint32_t n)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return std::uint32_t(((m_state >> 32) * n) >> 32);
    }

private:
    std::uint64_t m_state = 0x2545F4914F6CDD1DULL;
};

struct Row
{
    QDateTime start;
    QDateTime end;
    QString subject;
    QColor color;
    bool fullDay = false;
};

// A plain list model, as a host would write one: a vector of rows and a switch over the roles.
class Model : public QAbstractListModel
{
public:
    std::vector<Row> rows;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(rows.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const Row &row = rows[size_t(index.row())];
        switch (role) {
        case StartRole:
            return row.fullDay ? QVariant(row.start.date()) : QVariant(row.start);
        case EndRole:
            return row.end;
        case SubjectRole:
        case Qt::DisplayRole:
            return row.subject;
        case FullDayRole:
            return row.fullDay;
        case ColorRole:
            return row.color;
        case IdentifierRole:
            return index.row();
        default:
            return QVariant();
        }
    }
    void insert(int at, const Row &row)
    {
        beginInsertRows(QModelIndex(), at, at);
        rows.insert(rows.begin() + at, row);
        endInsertRows();
    }
    void remove(int at)
    {
        beginRemoveRows(QModelIndex(), at, at);
        rows.erase(rows.begin() + at);
        endRemoveRows();
    }
    void shift(int at, int minutes)
    {
        Row &row = rows[size_t(at)];
        row.start = row.start.addSecs(minutes * 60);
        row.end = row.end.addSecs(minutes * 60);
        Q_EMIT dataChanged(index(at), index(at), { StartRole, EndRole });
    }
};

const QString subjects[] = { QStringLiteral("Meeting"), QStringLiteral("Review"),
                             QStringLiteral("Call with the team"), QStringLiteral("Lunch"),
                             QStringLiteral("Planning") };
const QColor colors[] = { QColor(0x30, 0x8c, 0xc6), QColor(0xd9, 0x50, 0x30),
                          QColor(0x40, 0xa0, 0x50), QColor(0xe0, 0xc0, 0x20) };

// A timed row of 15 minutes to 3 hours, or one in twenty full-day.
Row makeRow(Shape shape, Random &random)
{
    Row row;
    const QDate date
            = shape == Shape::Day ? shownDate : shownDate.addDays(int(random.below(365)) - 182);
    row.subject = subjects[random.below(5)];
    row.color = colors[random.below(4)];
    if (random.below(20) == 0) {
        row.fullDay = true;
        row.start = QDateTime(date, QTime(0, 0));
        return row;
    }
    const int start = int(random.below(24 * 4 - 1)) * 15;
    row.start = QDateTime(date, QTime(0, 0)).addSecs(start * 60);
    row.end = row.start.addSecs((15 + int(random.below(12)) * 15) * 60);
    return row;
}

std::unique_ptr<Model> makeModel(Shape shape)
{
    auto model = std::make_unique<Model>();
    Random random;
    model->rows.reserve(rows);
    for (int i = 0; i < rows; ++i)
        model->rows.push_back(makeRow(shape, random));
    return model;
}

QImage viewImage()
{
    QImage image(viewWidth, viewHeight, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.0);
    image.fill(Qt::white);
    return image;
}

// Sized, scrolled to 10:00 and painted once empty, so that polishing is behind it.
std::unique_ptr<Calendar> emptyCalendar(QImage &image)
{
    auto calendar = std::make_unique<Calendar>();
    calendar->setDate(shownDate);
    calendar->setHourHeight(hourHeight);
    calendar->resize(viewWidth, viewHeight);
    calendar->scrollToTime(QTime(10, 0));
    calendar->render(&image);
    return calendar;
}

void setModelAndPaint(benchmark::State &state, Shape shape, bool paint)
{
    const auto model = makeModel(shape);
    QImage image = viewImage();
    std::unique_ptr<Calendar> calendar;
    for (auto _ : state) {
        calendar.reset();
        calendar = emptyCalendar(image);
        const auto start = Clock::now();
        calendar->setModel(model.get());
        if (paint)
            calendar->render(&image);
        state.SetIterationTime(seconds(start, Clock::now()));
    }
    state.counters["day_appointments"] = double(calendar->dayAppointments().size());
}

void setModelAlone(benchmark::State &state, Shape shape)
{
    setModelAndPaint(state, shape, false);
}

void setModelAndFirstPaint(benchmark::State &state, Shape shape)
{
    setModelAndPaint(state, shape, true);
}

// A calendar showing the model, painted once.
struct Shown
{
    std::unique_ptr<Model> model;
    std::unique_ptr<Calendar> calendar;
    QImage image = viewImage();

    explicit Shown(Shape shape)
        : model(makeModel(shape))
    {
        calendar = emptyCalendar(image);
        calendar->setModel(model.get());
        calendar->render(&image);
    }
    void paint() { calendar->viewport()->render(&image); }
};

// The paint alone, nothing changed: what the figures below are made of besides the change.
void repaint(benchmark::State &state, Shape shape)
{
    Shown shown(shape);
    for (auto _ : state) {
        const auto start = Clock::now();
        shown.paint();
        state.SetIterationTime(seconds(start, Clock::now()));
    }
}

// A row moves by a quarter of an hour, back and forth; with the paint, or the signal alone
// (the layout is then rebuilt by the next paint, which is not measured).
void dataChanged(benchmark::State &state, Shape shape, bool paint)
{
    Shown shown(shape);
    Random random;
    int sign = 1;
    for (auto _ : state) {
        const int row = int(random.below(rows));
        const auto start = Clock::now();
        shown.model->shift(row, 15 * sign);
        if (paint)
            shown.paint();
        state.SetIterationTime(seconds(start, Clock::now()));
        sign = -sign;
    }
}

void dataChangedAndPaint(benchmark::State &state, Shape shape)
{
    dataChanged(state, shape, true);
}

void dataChangedAlone(benchmark::State &state, Shape shape)
{
    dataChanged(state, shape, false);
}

void insertRow(benchmark::State &state, Shape shape, bool paint)
{
    auto shown = std::make_unique<Shown>(shape);
    Random random;
    for (auto _ : state) {
        // Never more than 1 % above the size measured.
        if (shown->model->rows.size() >= size_t(rows + rows / 100)) {
            shown = std::make_unique<Shown>(shape); // outside the time measured
        }
        const Row row = makeRow(shape, random);
        const int at = int(random.below(std::uint32_t(shown->model->rows.size())));
        const auto start = Clock::now();
        shown->model->insert(at, row);
        if (paint)
            shown->paint();
        state.SetIterationTime(seconds(start, Clock::now()));
    }
}

void removeRow(benchmark::State &state, Shape shape, bool paint)
{
    auto shown = std::make_unique<Shown>(shape);
    Random random;
    for (auto _ : state) {
        if (shown->model->rows.size() <= size_t(rows - rows / 100)) {
            shown = std::make_unique<Shown>(shape); // outside the time measured
        }
        const int at = int(random.below(std::uint32_t(shown->model->rows.size())));
        const auto start = Clock::now();
        shown->model->remove(at);
        if (paint)
            shown->paint();
        state.SetIterationTime(seconds(start, Clock::now()));
    }
}

void insertAndPaint(benchmark::State &state, Shape shape)
{
    insertRow(state, shape, true);
}

void insertAlone(benchmark::State &state, Shape shape)
{
    insertRow(state, shape, false);
}

void removeAndPaint(benchmark::State &state, Shape shape)
{
    removeRow(state, shape, true);
}

void removeAlone(benchmark::State &state, Shape shape)
{
    removeRow(state, shape, false);
}

template<typename F>
void add(const char *what, F f, Shape shape)
{
    const std::string name
            = std::string("model_") + what + '/' + nameOf(shape) + '/' + std::to_string(rows);
    benchmark::RegisterBenchmark(name.c_str(), f, shape)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true)
            ->UseManualTime()
            ->MinTime(0.1);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (Shape shape : { Shape::Day, Shape::Year }) {
        add("set", setModelAlone, shape);
        add("set_and_first_paint", setModelAndFirstPaint, shape);
        add("repaint", repaint, shape);
        add("data_changed", dataChangedAlone, shape);
        add("data_changed_paint", dataChangedAndPaint, shape);
        add("insert_row", insertAlone, shape);
        add("insert_row_paint", insertAndPaint, shape);
        add("remove_row", removeAlone, shape);
        add("remove_row_paint", removeAndPaint, shape);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
