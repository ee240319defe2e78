// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// Turns the JSON output of zentrav-bench (at scale 1 and under QT_SCALE_FACTOR=2) and
// zentrav-bench-startup into docs/benchmarks.md: the targets met or not, a table per measure of
// what a person waits for, the floors, a profile summary taken from a file of its own, and the
// earlier single-operation figures with what the view showed at each size.
//
//   zentrav-bench-report --calendar FILE --scaled FILE --startup FILE [--profile FILE] --out FILE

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
#include <functional>
#include <optional>
#include <span>
#include <thread>

namespace {

struct Result
{
    double ms = 0; // median real time
    QJsonObject fields; // the whole aggregate, counters included
    QString error; // why the benchmark could not measure, when it could not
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
                         b,
                         b.value(u"error_occurred").toBool()
                                 ? b.value(u"error_message").toString(QStringLiteral("error"))
                                 : QString() });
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

// What a person waits for (userwait.cpp), at scale 1 and at scale 2.
const QStringList workloads
        = { QStringLiteral("sample"), QStringLiteral("random"), QStringLiteral("distinct") };
const QList<qint64> windowSizes = { 10, 100, 1'000, 5'000, 10'000, 100'000, 1'000'000 };
constexpr qint64 largestScaled = 10'000;

QString times(double ratio)
{
    return QString::number(ratio, 'f', ratio >= 10 ? 0 : ratio >= 0.1 ? 1 : 2) + u'×';
}

QString where(const QString &pattern, qint64 n)
{
    return pattern + QStringLiteral(", ") + number(n);
}

// "sample, 10", "sample, 100", "random, 10" as "sample 10, 100; random 10".
QString grouped(const QStringList &places)
{
    QStringList groups;
    QString current;
    for (const QString &place : places) {
        const qsizetype comma = place.indexOf(QStringLiteral(", "));
        const QString head = comma < 0 ? place : place.left(comma);
        const QString rest = comma < 0 ? QString() : place.mid(comma + 2);
        if (groups.isEmpty() || head != current) {
            groups << (rest.isEmpty() ? head : head + u' ' + rest);
            current = head;
        } else {
            groups.last() += QStringLiteral(", ") + rest;
        }
    }
    return groups.join(QStringLiteral("; "));
}

// The largest of a set of figures, where it was measured, and how many could not be.
struct Worst
{
    double value = 0;
    QString at;
    QStringList misses;
    QStringList missing;
    bool any = false;

    void take(double v, const QString &place)
    {
        if (!any || v > value) {
            value = v;
            at = place;
        }
        any = true;
    }
    bool within(double limit) const
    {
        return any && misses.isEmpty() && missing.isEmpty() && value <= limit;
    }
    QString text(const std::function<QString(double)> &show) const
    {
        QString s = any ? QStringLiteral("worst ") + show(value) + QStringLiteral(" (") + at + u')'
                        : QStringLiteral("nothing measured");
        if (!misses.isEmpty())
            s += QStringLiteral("; not measured (a miss) at ") + QString::number(misses.size())
                    + QStringLiteral(": ") + grouped(misses);
        if (!missing.isEmpty())
            s += QStringLiteral("; missing ") + grouped(missing);
        return s;
    }
};

// The targets, one row each, met or not.
class Summary
{
public:
    void row(const QString &measure, const QString &target, const QString &measured, bool met)
    {
        m_text += u"| " + measure + u" | " + target + u" | " + measured + u" | "
                + (met ? QStringLiteral("yes") : QStringLiteral("**no**")) + u" |\n";
        (met ? m_met : m_missed) += 1;
    }
    QString text() const
    {
        return QStringLiteral("| measure | target | measured | met? |\n| --- | --- | --- | --- |\n")
                + m_text;
    }
    int met() const { return m_met; }
    int missed() const { return m_missed; }

private:
    QString m_text;
    int m_met = 0;
    int m_missed = 0;
};

// A table of one measure: a row per size, a column per workload at scale 1 and at scale 2.
QString matrix(const char *what, const Results &one, const Results &two, bool scaled,
               const std::function<QString(const Result *, bool scaledRun)> &cell)
{
    QString md = QStringLiteral("| N | sample | random | distinct |");
    QString rule = QStringLiteral("| ---: | ---: | ---: | ---: |");
    if (scaled) {
        md += QStringLiteral(" sample, scale 2 | random, scale 2 | distinct, scale 2 |");
        rule += QStringLiteral(" ---: | ---: | ---: |");
    }
    md += u'\n' + rule + u'\n';
    for (qint64 n : windowSizes) {
        md += u"| " + number(n);
        for (const QString &p : workloads) {
            const auto it = one.constFind(key(what, p, n));
            md += u" | " + cell(it == one.constEnd() ? nullptr : &*it, false);
        }
        if (scaled)
            for (const QString &p : workloads) {
                const auto it = two.constFind(key(what, p, n));
                md += u" | "
                        + (n > largestScaled ? QStringLiteral("—")
                                             : cell(it == two.constEnd() ? nullptr : &*it, true));
            }
        md += QStringLiteral(" |\n");
    }
    return md;
}

QString missText(const Result &r)
{
    return QStringLiteral("**miss**: ") + r.error;
}

// The text of a file for the profile section, less a leading comment (its licence header).
QString profileText(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QStringLiteral("<!--"))) {
        const qsizetype end = text.indexOf(QStringLiteral("-->"));
        if (end >= 0)
            text = text.mid(end + 3).trimmed() + u'\n';
    }
    return text;
}

// The sections of what a person waits for; complete is cleared for every figure missing.
QString waitSections(const Results &one, const Results &two, bool &complete, Summary &summary)
{
    auto get = [&](const Results &r, const QString &k, bool scaledRun) -> const Result * {
        const auto it = r.constFind(k);
        if (it == r.constEnd()) {
            std::fprintf(stderr, "missing result %s%s\n", qPrintable(k),
                         scaledRun ? " at scale 2" : "");
            complete = false;
            return nullptr;
        }
        return &*it;
    };
    auto ms = [&](const Results &r, const char *k, bool scaledRun) -> double {
        const Result *x = get(r, QLatin1StringView(k), scaledRun);
        return x && x->error.isEmpty() ? x->ms : 0;
    };
    const double bare1 = ms(one, "floor_bare_fill/none/0", false);
    const double bare2 = ms(two, "floor_bare_fill/none/0", true);
    const double emptyRepaint1 = ms(one, "floor_empty_repaint/none/0", false);
    const double emptyRepaint2 = ms(two, "floor_empty_repaint/none/0", true);
    const double emptyFirst1 = ms(one, "window_first_paint/empty/0", false);
    const double emptyFirst2 = ms(two, "window_first_paint/empty/0", true);
    auto floorOf = [&](bool scaledRun) {
        return scaledRun ? bare2 : bare1;
    };
    auto timeCell = [&](const Result *x, bool scaledRun) -> QString {
        if (!x)
            return QStringLiteral("missing");
        if (!x->error.isEmpty())
            return missText(*x);
        const double f = floorOf(scaledRun);
        return duration(x->ms)
                + (f > 0 ? QStringLiteral(" (") + times(x->ms / f) + u')' : QString());
    };
    auto ok = [](const Result *x) {
        return x && x->error.isEmpty();
    };

    QString md;
    // Floors.
    md += QStringLiteral("## Floors\n\n"
                         "| floor | scale 1 | scale 2 |\n| --- | ---: | ---: |\n");
    md += QStringLiteral("| bare 1000 × 800 window that fills itself: `repaint` (fill + flush) | ")
            + duration(bare1) + QStringLiteral(" | ") + duration(bare2) + QStringLiteral(" |\n");
    auto floorRow = [&](const char *label, double a, double b) {
        md += QLatin1StringView(label) + duration(a) + QStringLiteral(" (")
                + times(bare1 > 0 ? a / bare1 : 0) + QStringLiteral(") | ") + duration(b)
                + QStringLiteral(" (") + times(bare2 > 0 ? b / bare2 : 0) + QStringLiteral(") |\n");
    };
    floorRow("| empty calendar: `repaint`, the day's included | ", emptyRepaint1, emptyRepaint2);
    floorRow("| empty calendar: add 0 + repaint (the first paint's reference) | ", emptyFirst1,
             emptyFirst2);
    md += QStringLiteral(
            "\nThe figures below give in brackets their multiple of the bare window's fill and "
            "flush at the same scale. Both floors are the window's own: a `Calendar` (or the "
            "bare widget) is the child of a shown top-level window of 1000 × 800 logical pixels, "
            "and `repaint` paints into its backing store and flushes it. The calendar's "
            "`repaint` leaves out the day where it was not marked dirty (Qt does not repaint "
            "an opaque child with its parent), so the day is marked first and painted in the "
            "same sync: every calendar figure holds the whole control.\n\n");

    // First paint.
    md += QStringLiteral("## Add N + first paint\n\n");
    md += matrix("window_first_paint", one, two, true, timeCell);
    md += QStringLiteral(
            "\nThe window is shown with an empty calendar and painted once (polish, first "
            "resize, first paint behind it); the clock covers N `AddAppointment` calls and the "
            "repaint of the whole control, the day's included (the counter `day_painted` is 1 "
            "when the whole day was painted inside the clock), which lays out the day and "
            "paints it, flush included. The texts of *distinct* are made before the "
            "clock starts. Whatever the additions left queued for the event loop runs after "
            "the clock stops; its cost is the counter `then_events_ms` in the JSON.\n\n");

    // Add five.
    md += QStringLiteral("## Add 5 + repaint\n\n");
    md += matrix("window_add_five", one, two, true, timeCell);
    md += QStringLiteral("\n| growth 100,000 → 1,000,000 (10×) | ");
    QStringList growthCells;
    Worst growth;
    for (const QString &p : workloads) {
        const Result *a = get(one, key("window_add_five", p, 100'000), false);
        const Result *b = get(one, key("window_add_five", p, million), false);
        if (ok(a) && ok(b) && a->ms > 0) {
            growthCells << times(b->ms / a->ms);
            growth.take(b->ms / a->ms, p);
        } else {
            growthCells << QStringLiteral("—");
            growth.missing << p;
        }
    }
    md += growthCells.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
    md += QStringLiteral(
            "\nA calendar of the shown window holds N appointments and has painted them; the "
            "clock covers five `AddAppointment` calls (one click of \"Insert Appointment\") and "
            "the turns of the event loop (`QCoreApplication::processEvents`) until the window "
            "has repainted what they marked dirty, what they queued included. The calendar is "
            "filled "
            "again before it has grown by more than 1 %.\n\n");

    // Clicks.
    md += QStringLiteral("## Click → handler\n\n"
                         "Double-click interval 0, a receiver connected to the double-click "
                         "signal (as the test program's window has):\n\n");
    md += matrix("window_click", one, two, true, [&](const Result *x, bool s) -> QString {
        if (!ok(x))
            return timeCell(x, s);
        const double repaint = x->fields.value(u"repaint_before_handler_ms").toDouble();
        return timeCell(x, s)
                + (repaint > 0 ? QStringLiteral(", repaint ") + duration(repaint) : QString());
    });
    md += QStringLiteral("\nNo receiver for double clicks: the control raises the click on the "
                         "release:\n\n");
    md += matrix("window_click_immediate", one, two, true, timeCell);
    md += QStringLiteral(
            "\nThe platform's double-click interval, a receiver connected "
            "(N = 1,000 only; each click waits for the interval):\n\n"
            "| N | sample | random | distinct |\n| ---: | ---: | ---: | ---: |\n| 1,000");
    for (const QString &p : workloads)
        md += u" | " + timeCell(get(one, key("window_click_interval", p, 1'000), false), false);
    md += QStringLiteral(" |\n\nWhere the click was aimed (the first two appointments in the "
                         "day's order whose rectangle is in view and whose middle the hit test "
                         "gives back):\n\n");
    md += matrix("window_click", one, two, false, [](const Result *x, bool) -> QString {
        if (!x)
            return QStringLiteral("missing");
        const QJsonObject &f = x->fields;
        const int found = f.value(u"targets_found").toInt();
        const qint64 checked = qint64(f.value(u"rects_checked").toDouble());
        const qint64 disagreed = qint64(f.value(u"hit_disagreed").toDouble());
        if (!x->error.isEmpty())
            return QStringLiteral("**miss**: ") + number(checked) + QStringLiteral(" in view, ")
                    + number(disagreed) + QStringLiteral(" not hit at their middle");
        const double got = f.value(u"handler_got_target").toDouble();
        return QString::number(found) + QStringLiteral(" hit")
                + (got < 1 ? QStringLiteral(", **handler got another** in ")
                                   + QString::number((1 - got) * 100, 'f', 0) + u'%'
                           : QString());
    });
    md += QStringLiteral(
            "\nThe window is shown, its calendar filled and painted. Each click aims at the "
            "middle of an appointment's `appointmentRect` where `appointmentAt` gives the same "
            "appointment back, alternating between two such (so that each click changes the "
            "selection); a press and a release are posted to the window's `QWindow` "
            "(`QCoreApplication::postEvent`), and a nested event loop runs until the slot "
            "connected to `OnAppointmentClick` is called, where the clock stops. The slot checks "
            "that it got the appointment aimed at. Where no appointment can be aimed at that "
            "way the size is a **miss**. Whatever the event loop does before the handler "
            "counts: with a double-click receiver the click comes from a timer, after the "
            "repaint the press asked for, shown as *repaint* (the counter "
            "`repaint_before_handler_ms`).\n\n");

    // Selection repaint.
    md += QStringLiteral("## Selection repaint after a click\n\n");
    md += matrix("window_selection_repaint", one, two, true,
                 [&](const Result *x, bool s) -> QString {
                     if (!ok(x))
                         return timeCell(x, s);
                     return timeCell(x, s) + QStringLiteral(", ")
                             + QString::number(
                                     x->fields.value(u"painted_fraction").toDouble() * 100, 'f', 0)
                             + QStringLiteral(" % of the view");
                 });
    md += QStringLiteral(
            "\nThe same clicks (interval 0, receiver connected); the clock adds up each repaint "
            "the window's repaint manager does (its `UpdateRequest`, paint and flush) from the "
            "press until the event loop is idle. The share of the view is the area of the "
            "viewport's paint events.\n\n");

    // Memory.
    md += QStringLiteral("## Memory\n\n| N | bytes per appointment beyond its texts | its texts "
                         "alone | with the texts made beforehand and shared |\n"
                         "| ---: | ---: | ---: | ---: |\n");
    Worst memory;
    for (qint64 n : { qint64(100'000), million }) {
        const Result *x = get(one, key("memory_own_texts", QStringLiteral("distinct"), n), false);
        if (!ok(x)) {
            memory.missing << number(n);
            continue;
        }
        const double own = x->fields.value(u"bytes_per_appointment").toDouble();
        memory.take(own, QStringLiteral("distinct, ") + number(n));
        auto bytes = [](double b) -> QString {
            return QString::number(b, 'f', 0) + QStringLiteral(" B");
        };
        md += u"| " + number(n) + u" | " + bytes(own) + u" | "
                + bytes(x->fields.value(u"text_bytes_per_appointment").toDouble()) + u" | "
                + bytes(x->fields.value(u"bytes_with_texts_shared").toDouble()) + u" |\n";
    }
    md += QStringLiteral(
            "\nThe *distinct* workload, each appointment with a subject and a note of its own "
            "(20 to 60 characters each). In-use heap bytes (`mallinfo2`: `uordblks + hblkhd`, "
            "after `malloc_trim`) are read before and after adding N to an empty shown calendar "
            "and painting it, with the texts made during the additions so that the calendar "
            "holds the only reference; from the growth the bytes the same texts take when made "
            "alone into reserved vectors (measured the same way) are taken off. The last column "
            "checks it: the texts made beforehand, held by the benchmark and shared with the "
            "calendar, so that the growth is only the calendar's own.\n\n");

    // Scale 2 against scale 1.
    md += QStringLiteral("## Scale 2 against scale 1: add N + first paint\n\n"
                         "| N | sample | random | distinct |\n| ---: | ---: | ---: | ---: |\n");
    for (qint64 n : windowSizes) {
        if (n > largestScaled)
            break;
        md += u"| " + number(n);
        for (const QString &p : workloads) {
            const Result *a = get(one, key("window_first_paint", p, n), false);
            const Result *b = get(two, key("window_first_paint", p, n), true);
            md += ok(a) && ok(b) && a->ms > 0 ? u" | " + times(b->ms / a->ms)
                                              : QStringLiteral(" | —");
        }
        md += QStringLiteral(" |\n");
    }
    md += QStringLiteral(
            "\nThe scale 2 run is a second process with `QT_SCALE_FACTOR=2`: the "
            "same 1000 × 800 window in logical pixels, 2000 × 1600 device pixels.\n\n");

    // The targets.
    auto overIn =
            [&](const Results &from, bool scaledRun, const char *what, qint64 largest,
                const std::function<void(Worst &, const Result &, const QString &, qint64)> &each) {
                Worst w;
                for (const QString &p : workloads)
                    for (qint64 n : windowSizes) {
                        if (n > largest)
                            continue;
                        const Result *x = get(from, key(what, p, n), scaledRun);
                        if (!x)
                            w.missing << where(p, n);
                        else if (!x->error.isEmpty())
                            w.misses << where(p, n);
                        else
                            each(w, *x, where(p, n), n);
                    }
                return w;
            };
    auto over =
            [&](const char *what, qint64 largest,
                const std::function<void(Worst &, const Result &, const QString &, qint64)> &each) {
                return overIn(one, false, what, largest, each);
            };
    auto showMs = [](double v) {
        return duration(v);
    };
    auto showTimes = [](double v) {
        return times(v);
    };

    const Worst first
            = over("window_first_paint", largestScaled,
                   [](Worst &w, const Result &x, const QString &at, qint64) { w.take(x.ms, at); });
    const Worst firstRatio = over("window_first_paint", largestScaled,
                                  [&](Worst &w, const Result &x, const QString &at, qint64) {
                                      w.take(emptyFirst1 > 0 ? x.ms / emptyFirst1 : 0, at);
                                  });
    summary.row(QStringLiteral("add N + first paint, N ≤ 10,000, every workload"),
                QStringLiteral("≤ 8 ms, and ≤ 2× the empty calendar's first paint (")
                        + duration(emptyFirst1) + u')',
                first.text(showMs) + QStringLiteral("; ") + firstRatio.text(showTimes),
                first.within(8.0) && firstRatio.within(2.0));
    const Worst five
            = over("window_add_five", 100'000,
                   [](Worst &w, const Result &x, const QString &at, qint64) { w.take(x.ms, at); });
    summary.row(QStringLiteral("add 5 + repaint, N ≤ 100,000"), QStringLiteral("≤ 4 ms"),
                five.text(showMs), five.within(4.0));
    const Worst selection
            = over("window_selection_repaint", million,
                   [](Worst &w, const Result &x, const QString &at, qint64) { w.take(x.ms, at); });
    summary.row(QStringLiteral("selection repaint after a click, any N"), QStringLiteral("≤ 2 ms"),
                selection.text(showMs), selection.within(2.0));
    auto clicks = [&](const char *what) {
        return over(what, million, [](Worst &w, const Result &x, const QString &at, qint64) {
            if (x.fields.value(u"handler_got_target").toDouble() < 1)
                w.misses << at + QStringLiteral(": handler got another appointment");
            w.take(x.ms, at);
        });
    };
    const Worst clickZero = clicks("window_click");
    summary.row(QStringLiteral("click → handler, double-click interval 0 (receiver connected), any "
                               "N, every workload"),
                QStringLiteral("≤ 0.5 ms, and at every N an appointment is hit where it is drawn"),
                clickZero.text(showMs), clickZero.within(0.5));
    const Worst clickNow = clicks("window_click_immediate");
    summary.row(QStringLiteral("click → handler, no double-click receiver (raised on release), "
                               "any N, every workload"),
                QStringLiteral("≤ 0.5 ms, and at every N an appointment is hit where it is drawn"),
                clickNow.text(showMs), clickNow.within(0.5));
    summary.row(QStringLiteral("empty calendar repaint"), QStringLiteral("≤ 0.5 ms"),
                duration(emptyRepaint1), emptyRepaint1 > 0 && emptyRepaint1 <= 0.5);
    const Worst fiveMillion = over("window_add_five", million,
                                   [](Worst &w, const Result &x, const QString &at, qint64 n) {
                                       if (n == million)
                                           w.take(x.ms, at);
                                   });
    summary.row(QStringLiteral("add 5 + repaint at 1,000,000"), QStringLiteral("≤ 20 ms"),
                fiveMillion.text(showMs), fiveMillion.within(20.0));
    summary.row(QStringLiteral("add 5 + repaint, growth 100,000 → 1,000,000"),
                QStringLiteral("≤ 12×"), growth.text(showTimes), growth.within(12.0));
    summary.row(QStringLiteral("memory per appointment beyond its texts (distinct)"),
                QStringLiteral("≤ 120 B"), memory.text([](double b) -> QString {
                    return QString::number(b, 'f', 0) + QStringLiteral(" B");
                }),
                memory.within(120.0));
    // At scale 2 against the empty calendar's first paint at scale 2, as at scale 1: each
    // scale's own floor, since the fill and flush alone cost several times more at scale 2.
    const Worst scaledRatio = overIn(two, true, "window_first_paint", largestScaled,
                                     [&](Worst &w, const Result &x, const QString &at, qint64) {
                                         w.take(emptyFirst2 > 0 ? x.ms / emptyFirst2 : 0, at);
                                     });
    summary.row(QStringLiteral("scale 2: add N + first paint, N ≤ 10,000, every workload"),
                QStringLiteral("≤ 2× the empty calendar's first paint at scale 2 (")
                        + duration(emptyFirst2) + u')',
                scaledRatio.text(showTimes), scaledRatio.within(2.0));
    return md;
}

// A row of a section whose measures each have a target: the benchmark, what it measures, its
// limit (ms, or bytes for a memory row) and what its figure includes.
struct TargetRow
{
    const char *key;
    const char *measure;
    double limit;
    const char *includes;
};

// A section of such rows under an introduction, each also a row of the targets; complete is
// cleared for every figure missing.
QString targetSection(const Results &one, bool &complete, Summary &summary, const QString &intro,
                      std::span<const TargetRow> rows)
{
    QString md = intro
            + QStringLiteral("| measure | median | target | met? | what the figure includes |\n"
                             "| --- | ---: | ---: | --- | --- |\n");
    for (const TargetRow &row : rows) {
        const QString k = QLatin1StringView(row.key);
        const bool memory = k.startsWith(u"columns_resources_memory");
        // Shown as the limits are written: "16 ms", not "16.0 ms".
        const QString target = QStringLiteral("≤ ") + QString::number(row.limit)
                + (memory ? QStringLiteral(" B") : QStringLiteral(" ms"));
        const auto it = one.constFind(k);
        QString measured;
        bool met = false;
        if (it == one.constEnd()) {
            std::fprintf(stderr, "missing result %s\n", qPrintable(k));
            complete = false;
            measured = QStringLiteral("missing");
        } else if (!it->error.isEmpty()) {
            measured = missText(*it);
        } else {
            const QJsonObject &f = it->fields;
            const double value = memory ? f.value(u"bytes_per_appointment").toDouble() : it->ms;
            measured = memory ? QString(QString::number(value, 'f', 0) + QStringLiteral(" B"))
                              : duration(value);
            met = value <= row.limit;
            // What else the figure must show to count: the aimed-at appointment clicked, the
            // preview in the other column, the whole view painted.
            if (f.contains(u"handler_got_target")
                && f.value(u"handler_got_target").toDouble() < 1) {
                measured += QStringLiteral(", **handler got another appointment**");
                met = false;
            }
            if (f.contains(u"column_changed") && f.value(u"column_changed").toDouble() < 1) {
                measured += QStringLiteral(", **the preview stayed in its column**");
                met = false;
            }
            if (f.contains(u"view_painted") && f.value(u"view_painted").toDouble() < 1) {
                measured += QStringLiteral(", **the view was not painted whole**");
                met = false;
            }
            if (const double r = f.value(u"repaint_before_handler_ms").toDouble();
                r > 0 && k.startsWith(u"columns_week_click/"))
                measured += QStringLiteral(" (repaint before it ") + duration(r) + u')';
            if (f.contains(u"painted_fraction"))
                measured += QStringLiteral(", ")
                        + QString::number(f.value(u"painted_fraction").toDouble() * 100, 'f', 0)
                        + QStringLiteral(" % of the view painted");
            if (memory)
                measured += QStringLiteral(" (after the first view only: ")
                        + QString::number(f.value(u"bytes_first_view").toDouble(), 'f', 0)
                        + QStringLiteral(" B; with the texts shared: ")
                        + QString::number(f.value(u"bytes_with_texts_shared").toDouble(), 'f', 0)
                        + QStringLiteral(" B)");
        }
        // The texts hold UTF-8 (arrows, multiplication signs).
        const QString measure = QString::fromUtf8(row.measure);
        md += u"| " + measure + u" | " + measured + u" | " + target + u" | "
                + (met ? QStringLiteral("yes") : QStringLiteral("**no**")) + u" | "
                + QString::fromUtf8(row.includes) + QStringLiteral(" |\n");
        summary.row(measure, target, measured, met);
    }
    return md + u'\n';
}

// The columns' section (columns.cpp).
QString columnSection(const Results &one, bool &complete, Summary &summary)
{
    static const TargetRow rows[] = {
        { "columns_week_first_paint/distinct/70000",
          "week: add 70,000 (10,000 a day) + first paint", 16.0,
          "70,000 `addAppointment` calls (the texts made before the clock) and the repaint of "
          "the whole control: every column laid out and painted, header and flush included" },
        { "columns_week_add_five/distinct/70000", "week of 70,000: add 5 + repaint", 4.0,
          "five `addAppointment` on Thursday and the turns of the event loop until the window "
          "has repainted what they marked dirty" },
        { "columns_week_click/distinct/70000", "week of 70,000: click → handler", 0.5,
          "press and release posted to the window over a block of Tuesday, then of Friday (each "
          "click selects in another column), double-click interval 0 with a receiver "
          "connected, until the slot on `OnAppointmentClick` runs; what the event loop repaints "
          "before it counts" },
        { "columns_week_selection_repaint/distinct/70000",
          "week of 70,000: selection repaint after a click", 2.0,
          "the same clicks; each repaint of the window (`UpdateRequest`, paint, flush) from the "
          "press until the event loop is idle" },
        { "columns_drag_across/distinct/70000",
          "week of 70,000: drag, one pointer move into the next day's column", 2.0,
          "during a drag of a block of Wednesday, a mouse move posted to the window one column's "
          "width to the right (into Thursday) or back, until the preview has moved and the "
          "window has repainted and flushed" },
        { "columns_resources_scroll/distinct/200000",
          "200 resource columns × 1,000: scroll sideways by one column", 4.0,
          "the horizontal scroll bar's value raised by one column's width (its single step), "
          "through the event loop to the flushed frame; one pass of 100 steps from the left on "
          "a calendar filled for it, so each step brings a column never painted before into "
          "view" },
        { "columns_resources_memory/distinct/200000",
          "200 resource columns × 1,000: memory per appointment beyond its texts", 120.0,
          "in-use heap growth (`mallinfo2`, after `malloc_trim`) from `addResourceAppointment` "
          "of 200,000 with texts of their own and painting every column (scrolled through "
          "page by page), per appointment, less the bytes the same texts take alone" },
    };
    const QString intro = QStringLiteral(
            "## Columns\n\n"
            "A calendar filling a shown top-level window of 1600 × 900, 40 pixels per hour, "
            "scrolled to 10:00, the *distinct* workload's times and texts (each appointment a "
            "subject and a note of its own). *Week*: `showWeek()` of a Monday in the United "
            "Kingdom's locale, seven columns, the day d holding the pattern's appointments "
            "10,000 d to 10,000 d + 9,999. *Resources*: `setResources` of 200 resources on one "
            "day, resource r holding appointments 1,000 r to 1,000 r + 999 "
            "(`addResourceAppointment`). Medians of 5 repetitions; the memory row is one run.\n\n");
    return targetSection(one, complete, summary, intro, rows);
}

// The editing section (editing.cpp).
QString editingSection(const Results &one, bool &complete, Summary &summary)
{
    static const TargetRow rows[] = {
        { "edit_drop/distinct/10000", "a day of 10,000: a drag let go → on the undo stack", 4.0,
          "during a drag of a block by half an hour, the mouse release posted to the window, "
          "until the change is one command of the calendar's undo stack and the window has "
          "repainted and flushed" },
        { "edit_group_move/distinct/100",
          "a day of 10,000, 100 of them selected: a drag let go → all moved", 4.0,
          "the same release with the grabbed block and the next 99 timed ones of the day "
          "selected: the 100 moved by the same time as one command, the window repainted and "
          "flushed; no save (appointments of the calendar's own)" },
        { "edit_paste/distinct/100", "a day of 10,000: paste 100 copied", 4.0,
          "100 of the day's appointments copied (untimed), Ctrl+V posted to the window with the "
          "slot cursor in view, until the 100 copies are added as one command and the window "
          "has repainted and flushed; no save" },
        { "edit_undo/distinct/10000", "a day of 10,000: Ctrl+Z after a drop", 4.0,
          "Ctrl+Z posted to the window until the stack has stepped back, the appointment is back "
          "and the window has repainted and flushed" },
        { "edit_drop_saved/ical/10000",
          "a file of 10,000 events: a drag let go → written to the file", 50.0,
          "the same release on a day of the file shown through `ICalendarModel`: the change "
          "written back (the file read again, written beside it, synced, renamed over it), the "
          "model reset and read by the calendar, the window repainted and flushed" },
        { "edit_undo_saved/ical/10000", "a file of 10,000 events: Ctrl+Z after a drop, saved", 50.0,
          "Ctrl+Z posted to the window until the file is back byte for byte, saved the same way, "
          "and the window has repainted and flushed" },
    };
    const QString intro = QStringLiteral(
            "## Editing\n\n"
            "A calendar filling a shown top-level window of 1000 × 800, 40 pixels per hour, "
            "scrolled to 08:00, on 5 March 2026: the *distinct* workload's 10,000 appointments "
            "of its own, or the day of a generated file of 10,000 events (8,500 single, 500 "
            "full-day, 1,000 weekly with an exception each) on a local disk. Each drag moves "
            "the block nearest the middle of the view half an hour, down and up in turn. "
            "Medians of 5 repetitions.\n\n");
    return targetSection(one, complete, summary, intro, rows);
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
    const QString scaledPath = option("--scaled");
    const QString startupPath = option("--startup");
    const QString profilePath = option("--profile");
    const QString outPath = option("--out");
    if (calendarPath.isEmpty() || scaledPath.isEmpty() || startupPath.isEmpty()
        || outPath.isEmpty()) {
        std::fprintf(stderr,
                     "usage: %s --calendar FILE --scaled FILE --startup FILE [--profile FILE] "
                     "--out FILE\n",
                     argv[0]);
        return 2;
    }
    const auto calendarJson = readJson(calendarPath);
    const auto scaledJson = readJson(scaledPath);
    const auto startupJson = readJson(startupPath);
    if (!calendarJson || !scaledJson || !startupJson)
        return 1;
    const Results r = collect(*calendarJson);
    const Results scaled = collect(*scaledJson);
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
    // A drag: one pointer move.
    for (const QString &p : patterns)
        for (qint64 n : { 1'000, 10'000 })
            if (const Result *x = find(key("drag_move", p, n))) {
                const bool targeted = n == 10'000;
                t.row(QStringLiteral("drag, one pointer move + repaint"), number(n), p,
                      duration(x->ms), targeted ? QStringLiteral("< 2 ms") : QStringLiteral("—"),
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

    Summary summary;
    // One after the other, so that the rows of the targets keep this order.
    QString waits = waitSections(r, scaled, complete, summary);
    waits += columnSection(r, complete, summary);
    waits += editingSection(r, complete, summary);
    const QString profile = profileText(profilePath);

    const int runs = startupJson->value(u"runs").toInt();
    QString md;
    // Split, so that the licence scanner does not take these lines for this file's own.
    md += QStringLiteral("<!--\nSPDX-"
                         "FileCopyrightText: 2026 The Zentrav developers\n\nSPDX-"
                         "License-Identifier: MIT\n-->\n\n");
    md += QStringLiteral("# Benchmarks\n\n");
    md += QStringLiteral("Written by `bench/run.sh` from its own run; do not edit by hand.\n\n");
    md += QStringLiteral("- Machine: ") + cpuModel() + QStringLiteral(", ")
            + QString::number(std::thread::hardware_concurrency())
            + QStringLiteral(" logical cores, ") + QSysInfo::prettyProductName()
            + QStringLiteral(", kernel ") + QSysInfo::kernelVersion() + u'\n';
    md += QStringLiteral("- Date: ") + QDateTime::currentDateTimeUtc().toString(Qt::ISODate)
            + u'\n';
    md += QStringLiteral("- Build: `release` preset, Qt ") + QLatin1StringView(qVersion())
            + QStringLiteral(", offscreen platform; scale 1 (device pixel ratio 1) and a second "
                             "process under `QT_SCALE_FACTOR=2`\n");
    md += QStringLiteral("- Targets met: ") + QString::number(summary.met())
            + QStringLiteral(" of ") + QString::number(summary.met() + summary.missed())
            + QStringLiteral("\n\n");
    md += QStringLiteral(
            "Workload: a 1000 × 800 view of today, 40 pixels per hour, scrolled to 10:00 (the "
            "end of the day stops it at about 04:00). *sample*: k copies of the five sample "
            "meetings; *random*: start and length drawn from mulberry32, seed 42; both share "
            "five subject texts and one note among all appointments. *distinct*: the times of "
            "*random*, each appointment with a subject and a note of its own, generated. "
            "Medians of 5 repetitions, 3 at 1,000,000.\n\n");
    md += QStringLiteral("## Targets\n\n") + summary.text() + u'\n';
    md += waits;
    md += QStringLiteral("## Profile\n\n");
    md += profile.isEmpty() ? QStringLiteral("*No profile summary yet: `bench/run.sh` puts the "
                                             "text of `docs/profile.md` here when that file "
                                             "exists.*\n\n")
                            : profile + u'\n';
    md += QStringLiteral(
                  "## Earlier definitions\n\n"
                  "The figures as they were measured before the ones above, kept to show the "
                  "change: single operations on a calendar that is not shown, rendered into a "
                  "QImage, events sent straight to the viewport, on *sample* and *random* only. "
                  "Their own targets met: ")
            + QString::number(t.met()) + QStringLiteral(" of ")
            + QString::number(t.met() + t.missed()) + QStringLiteral("; start-up medians of ")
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
            "beside the pattern's, or where that one is behind a marker the first block drawn "
            "with room to grab), a mouse move posted to the calendar's window; the clock runs "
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
    std::printf("wrote %s: %d of %d targets met (earlier definitions: %d of %d)\n",
                qPrintable(outPath), summary.met(), summary.met() + summary.missed(), t.met(),
                t.met() + t.missed());
    return complete ? 0 : 1;
}
