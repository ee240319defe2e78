// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// Turns the JSON output of zentrav-bench and zentrav-bench-startup into docs/benchmarks.md:
// one table of medians against their targets, the machine they came from, and what the view
// showed at each size.
//
//   zentrav-bench-report --calendar FILE --startup FILE --out FILE

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>

#include <cmath>
#include <cstdio>
#include <optional>
#include <thread>

namespace {

struct Result
{
    double ms = 0; // median real time
    QJsonObject fields; // the whole aggregate, counters included
};

// Keyed by "what/pattern/N".
using Results = QMap<QString, Result>;

std::optional<QJsonObject> readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return std::nullopt;
    }
    // The benchmark library writes NaN for the variation of a counter that is always 0, which
    // is not JSON.
    QByteArray text = file.readAll();
    static const QRegularExpression notANumber(QStringLiteral(":\\s*-?(nan|NaN|inf|Infinity)\\b"));
    text = QString::fromUtf8(text).replace(notANumber, QStringLiteral(": null")).toUtf8();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (!doc.isObject()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error.errorString()));
        return std::nullopt;
    }
    return doc.object();
}

double toMs(double value, const QString &unit)
{
    if (unit == u"ns")
        return value / 1e6;
    if (unit == u"us")
        return value / 1e3;
    if (unit == u"s")
        return value * 1e3;
    return value;
}

Results collect(const QJsonObject &root)
{
    Results results;
    const QJsonArray benchmarks = root.value(u"benchmarks").toArray();
    for (const QJsonValue &v : benchmarks) {
        const QJsonObject b = v.toObject();
        const bool aggregate = b.value(u"run_type").toString() == u"aggregate";
        if (aggregate && b.value(u"aggregate_name").toString() != u"median")
            continue;
        // "what/pattern/N/min_time:.../repeats:..." less the options.
        const QStringList parts = b.value(u"run_name").toString().split(u'/');
        if (parts.size() < 3)
            continue;
        const QString key = parts.mid(0, 3).join(u'/');
        if (!aggregate && results.contains(key))
            continue;
        results.insert(
                key,
                Result { toMs(b.value(u"real_time").toDouble(), b.value(u"time_unit").toString()),
                         b });
    }
    return results;
}

QString number(qint64 n)
{
    QString digits = QString::number(n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return digits;
}

QString duration(double ms)
{
    if (ms >= 100)
        return QString::number(ms, 'f', 0) + QStringLiteral(" ms");
    if (ms >= 10)
        return QString::number(ms, 'f', 1) + QStringLiteral(" ms");
    if (ms >= 1)
        return QString::number(ms, 'f', 2) + QStringLiteral(" ms");
    const double us = ms * 1000;
    if (us >= 100)
        return QString::number(us, 'f', 0) + QStringLiteral(" µs");
    if (us >= 10)
        return QString::number(us, 'f', 1) + QStringLiteral(" µs");
    return QString::number(us, 'f', 2) + QStringLiteral(" µs");
}

class Table
{
public:
    void row(const QString &benchmark, const QString &n, const QString &pattern,
             const QString &median, const QString &target = QStringLiteral("—"),
             std::optional<bool> met = std::nullopt)
    {
        const QString verdict = met ? (*met ? QStringLiteral("yes") : QStringLiteral("**no**"))
                                    : QStringLiteral("—");
        m_text += u"| " + benchmark + u" | " + n + u" | " + pattern + u" | " + median + u" | "
                + target + u" | " + verdict + u" |\n";
        if (met)
            (*met ? m_met : m_missed) += 1;
    }

    QString text() const
    {
        return QStringLiteral("| benchmark | N | pattern | median | target | met? |\n"
                              "| --- | ---: | --- | ---: | --- | --- |\n")
                + m_text;
    }
    int met() const { return m_met; }
    int missed() const { return m_missed; }

private:
    QString m_text;
    int m_met = 0;
    int m_missed = 0;
};

QString cpuModel()
{
    QFile file(QStringLiteral("/proc/cpuinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    const QString text = QString::fromUtf8(file.readAll());
    const QRegularExpression model(QStringLiteral("^model name\\s*:\\s*(.*)$"),
                                   QRegularExpression::MultilineOption);
    const auto match = model.match(text);
    return match.hasMatch() ? match.captured(1).trimmed() : QStringLiteral("unknown");
}

const QStringList patterns = { QStringLiteral("sample"), QStringLiteral("random") };
const QList<qint64> sizes = { 10, 100, 1'000, 10'000, 100'000 };
constexpr qint64 million = 1'000'000;

QString key(const char *what, const QString &pattern, qint64 n)
{
    return QLatin1StringView(what) + u'/' + pattern + u'/' + QString::number(n);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    auto option = [&args](const char *name) {
        const qsizetype i = args.indexOf(QLatin1StringView(name));
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
    };
    const QString calendarPath = option("--calendar");
    const QString startupPath = option("--startup");
    const QString outPath = option("--out");
    if (calendarPath.isEmpty() || startupPath.isEmpty() || outPath.isEmpty()) {
        std::fprintf(stderr, "usage: %s --calendar FILE --startup FILE --out FILE\n", argv[0]);
        return 2;
    }
    const auto calendarJson = readJson(calendarPath);
    const auto startupJson = readJson(startupPath);
    if (!calendarJson || !startupJson)
        return 1;
    const Results r = collect(*calendarJson);
    const QJsonObject kinds = startupJson->value(u"kinds").toObject();

    bool complete = true;
    auto find = [&](const QString &k) -> const Result * {
        const auto it = r.constFind(k);
        if (it == r.constEnd()) {
            std::fprintf(stderr, "missing result %s\n", qPrintable(k));
            complete = false;
            return nullptr;
        }
        return &*it;
    };

    Table t;
    // 1. Layout alone.
    for (const QString &p : patterns) {
        for (qint64 n : sizes)
            if (const Result *x = find(key("layout", p, n)))
                t.row(QStringLiteral("layout alone (DayLayout::compute)"), number(n), p,
                      duration(x->ms));
        if (const Result *x = find(key("layout", p, million)))
            t.row(QStringLiteral("layout alone (DayLayout::compute)"), number(million), p,
                  duration(x->ms), QStringLiteral("< 1 s"), x->ms < 1000);
    }
    for (const QString &p : patterns) {
        const Result *small = find(key("layout", p, 10'000));
        const Result *large = find(key("layout", p, 100'000));
        if (small && large) {
            const double growth = large->ms / small->ms;
            const bool targeted = p == u"random";
            t.row(QStringLiteral("layout growth, 10,000 → 100,000"), QStringLiteral("10×"), p,
                  QString::number(growth, 'f', 1) + u'×',
                  targeted ? QStringLiteral("≤ 12×") : QStringLiteral("—"),
                  targeted ? std::optional<bool>(growth <= 12.0) : std::nullopt);
        }
    }
    // 2. First paint of the whole view, layout included.
    for (const QString &p : patterns) {
        for (qint64 n : sizes)
            if (const Result *x = find(key("first_paint", p, n))) {
                const bool targeted = n == 10'000;
                t.row(QStringLiteral("first paint, layout + paint"), number(n), p, duration(x->ms),
                      targeted ? QStringLiteral("< 8 ms") : QStringLiteral("—"),
                      targeted ? std::optional<bool>(x->ms < 8.0) : std::nullopt);
            }
        if (const Result *x = find(key("first_paint", p, million)))
            t.row(QStringLiteral("first paint, layout + paint"), number(million), p,
                  duration(x->ms), QStringLiteral("measured"));
    }
    for (const QString &p : patterns) {
        if (const Result *x = find(key("paint_laid_out", p, 10'000)))
            t.row(QStringLiteral("first paint, layout built beforehand"), number(10'000), p,
                  duration(x->ms));
        for (qint64 n : { 10'000, 100'000 })
            if (const Result *x = find(key("repaint", p, n)))
                t.row(QStringLiteral("repaint, nothing changed"), number(n), p, duration(x->ms));
    }
    // 3. One click of "Insert Appointment".
    for (const QString &p : patterns)
        for (qint64 n : sizes)
            if (const Result *x = find(key("add_five_paint", p, n))) {
                const bool targeted = n == 10'000;
                t.row(QStringLiteral("add five + next paint"), number(n), p, duration(x->ms),
                      targeted ? QStringLiteral("< 2 ms") : QStringLiteral("—"),
                      targeted ? std::optional<bool>(x->ms < 2.0) : std::nullopt);
            }
    // 4. Hit test and click.
    for (const QString &p : patterns) {
        for (qint64 n : sizes)
            if (const Result *x = find(key("hit_test", p, n)))
                t.row(QStringLiteral("hit test (dayAppointmentAt)"), number(n), p, duration(x->ms));
        if (const Result *x = find(key("hit_test", p, million)))
            t.row(QStringLiteral("hit test (dayAppointmentAt)"), number(million), p,
                  duration(x->ms), QStringLiteral("measured"));
    }
    for (const QString &p : patterns) {
        for (qint64 n : sizes)
            if (const Result *x = find(key("click", p, n))) {
                const bool targeted = n == 100'000;
                t.row(QStringLiteral("click, press + release dispatch"), number(n), p,
                      duration(x->ms), targeted ? QStringLiteral("< 0.1 ms") : QStringLiteral("—"),
                      targeted ? std::optional<bool>(x->ms < 0.1) : std::nullopt);
            }
        if (const Result *x = find(key("click", p, million)))
            t.row(QStringLiteral("click, press + release dispatch"), number(million), p,
                  duration(x->ms), QStringLiteral("measured"));
    }
    // A drag: one pointer move. Not on the random day of 10,000, where no block is drawn that a
    // pointer could grab.
    for (const auto &[p, n] : { std::pair(QStringLiteral("sample"), qint64(1'000)),
                                std::pair(QStringLiteral("sample"), qint64(10'000)),
                                std::pair(QStringLiteral("random"), qint64(1'000)) })
        if (const Result *x = find(key("drag_move", p, n))) {
            const bool targeted = n == 10'000;
            t.row(QStringLiteral("drag, one pointer move + repaint"), number(n), p, duration(x->ms),
                  targeted ? QStringLiteral("< 2 ms") : QStringLiteral("—"),
                  targeted ? std::optional<bool>(x->ms < 2.0) : std::nullopt);
        }
    // Memory.
    for (const QString &p : patterns)
        if (const Result *x = find(key("memory", p, 100'000)))
            t.row(QStringLiteral("heap bytes per appointment (after adding + paint)"),
                  number(100'000), p,
                  QString::number(x->fields.value(u"bytes_per_appointment").toDouble(), 'f', 0)
                          + QStringLiteral(" B"),
                  QStringLiteral("measured"));
    // 5. Start-up.
    auto startup = [&](const char *kind, const char *field) -> std::optional<double> {
        const QJsonObject k = kinds.value(QLatin1StringView(kind)).toObject();
        if (!k.contains(QLatin1StringView(field))) {
            std::fprintf(stderr, "missing start-up result %s.%s\n", kind, field);
            complete = false;
            return std::nullopt;
        }
        return k.value(QLatin1StringView(field)).toDouble();
    };
    const struct
    {
        const char *kind;
        const char *label;
    } windows[] = {
        { "form1", "start-up to first paint event: Form1" },
        { "bare", "start-up to first paint event: bare window" },
        { "bare_calendar", "start-up to first paint event: bare window + Calendar" },
        { "bare_calendar_dialog",
          "start-up to first paint event: bare window + Calendar + start-up dialog" },
    };
    for (const auto &w : windows)
        if (const auto ms = startup(w.kind, "window_ms"))
            t.row(QLatin1StringView(w.label), QStringLiteral("—"), QStringLiteral("—"),
                  duration(*ms));
    const struct
    {
        const char *field;
        const char *label;
        bool targeted;
    } ratios[] = {
        { "window_ms", "start-up ratio Form1 / bare, to first paint event", true },
        { "frame_ms", "start-up ratio Form1 / bare, to first frame complete", false },
        { "process_ms", "start-up ratio Form1 / bare, from process spawn", false },
    };
    for (const auto &q : ratios) {
        const auto form = startup("form1", q.field);
        const auto bare = startup("bare", q.field);
        if (form && bare) {
            const double ratio = *form / *bare;
            t.row(QLatin1StringView(q.label), QStringLiteral("—"), QStringLiteral("—"),
                  QString::number(ratio, 'f', 2) + u'×' + QStringLiteral(" (") + duration(*form)
                          + QStringLiteral(" / ") + duration(*bare) + u')',
                  q.targeted ? QStringLiteral("≤ 1.2×") : QStringLiteral("—"),
                  q.targeted ? std::optional<bool>(ratio <= 1.2) : std::nullopt);
        }
    }

    // What the view showed: with many overlapping appointments the columns get narrower than
    // a block can be drawn in, which the paint and hit-test figures depend on.
    QString shown = QStringLiteral("| pattern | N | blocks drawn | blocks with room for text | "
                                   "hit-test point over a drawn block |\n"
                                   "| --- | ---: | ---: | ---: | --- |\n");
    for (const QString &p : patterns)
        for (qint64 n : sizes) {
            const Result *paint = find(key("first_paint", p, n));
            const Result *hit = find(key("hit_test", p, n));
            if (!paint || !hit)
                continue;
            const bool over = hit->fields.value(u"over_block").toDouble() > 0;
            shown += u"| " + p + u" | " + number(n) + u" | "
                    + number(qint64(paint->fields.value(u"blocks_drawn").toDouble())) + u" | "
                    + number(qint64(paint->fields.value(u"blocks_with_text").toDouble())) + u" | "
                    + (over ? QStringLiteral("yes")
                            : QStringLiteral("no: none has room; aimed where one would be"))
                    + u" |\n";
        }

    const int runs = startupJson->value(u"runs").toInt();
    QString md;
    md += QStringLiteral("# Benchmarks\n\n");
    md += QStringLiteral("Written by `bench/run.sh` from its own run; do not edit by hand.\n\n");
    md += QStringLiteral("- Machine: ") + cpuModel() + QStringLiteral(", ")
            + QString::number(std::thread::hardware_concurrency())
            + QStringLiteral(" logical cores, ") + QSysInfo::prettyProductName()
            + QStringLiteral(", kernel ") + QSysInfo::kernelVersion() + u'\n';
    md += QStringLiteral("- Date: ") + QDateTime::currentDateTimeUtc().toString(Qt::ISODate)
            + u'\n';
    md += QStringLiteral("- Build: `release` preset, Qt ") + QLatin1StringView(qVersion())
            + QStringLiteral(", offscreen platform, device pixel ratio 1\n");
    md += QStringLiteral("- Targets met: ") + QString::number(t.met()) + QStringLiteral(" of ")
            + QString::number(t.met() + t.missed()) + QStringLiteral("\n\n");
    md += QStringLiteral(
                  "Workload: a 1000 × 800 view of today, 40 pixels per hour, scrolled to 10:00 "
                  "(the "
                  "end of the day stops it at about 04:00). *sample*: k copies of the five sample "
                  "meetings; *random*: start and length drawn from mulberry32, seed 42. All "
                  "appointments share five subject texts and one note. Medians of 5 repetitions (3 "
                  "for first paint of 1,000,000); start-up medians of ")
            + QString::number(runs) + QStringLiteral(" processes per window.\n\n");
    md += t.text();
    md += QStringLiteral("\nWhat the view showed at each size:\n\n") + shown;
    md += QStringLiteral(
            "\nNotes:\n\n"
            "- *first paint*: a Calendar is set up and painted once empty, then filled through "
            "`AddAppointment`; the clock covers `QWidget::render` of the whole widget into a "
            "QImage, which builds the dirty layout and paints with no elided text cached.\n"
            "- *add five + next paint*: five `AddAppointment` calls (one click of \"Insert "
            "Appointment\") and the repaint of the viewport that they mark dirty.\n"
            "- *click*: a press and a release sent to the viewport through "
            "`QCoreApplication::sendEvent`; the click signal itself waits for the double-click "
            "interval and is not part of the figure. Each event runs one hit test.\n"
            "- *drag, one pointer move*: during a drag of an appointment (one more, at 14:00, "
            "beside the pattern's), a mouse move posted to the calendar's window; the clock runs "
            "until the event loop has delivered it, the preview has moved to the new times and "
            "the viewport has painted what the move marked dirty, into the offscreen backing "
            "store. The moves go back and forth by an hour over the day's busiest hours.\n"
            "- *heap bytes per appointment*: `mallinfo2()` in-use bytes before and after adding "
            "100,000 appointments and one paint, divided by 100,000; vector capacity beyond the "
            "size counts, shared texts do not.\n"
            "- *start-up*: a new process per measurement; the clock runs from constructing the "
            "window (the application object already exists) to the first `QEvent::Paint` that "
            "reaches the window or its calendar, with the start-up dialog of Form1 closed as "
            "soon as its event loop runs. *first frame complete* stops when the event loop is "
            "back after that paint; *from process spawn* includes loading the program.\n");

    QFile out(outPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(outPath));
        return 1;
    }
    out.write(md.toUtf8());
    std::printf("wrote %s: %d of %d targets met\n", qPrintable(outPath), t.met(),
                t.met() + t.missed());
    return complete ? 0 : 1;
}
