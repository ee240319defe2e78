// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

// Start-up to the first painted frame of the test program's main window, against a bare window
// with the same standard controls and no calendar. Every measurement runs in a process of its
// own, so that each start-up pays for loading fonts, styles and plug-ins as the program does.
//
//   zentrav-bench-startup [--runs N] [--json FILE]   spawns the children and reports medians
//   zentrav-bench-startup --child KIND   one start-up; prints its timings
//
// The kinds besides form1 and bare split the difference between them: bare_calendar adds a
// Calendar where the main window has its own, bare_calendar_dialog also opens the calendar
// dialog modally before the first show, as the main window's start-up does.

#include "form1.h"
#include "form1layout.h"
#include "guardedapplication.h"
#include "twipscale.h"
#include "workload.h"
#include <Zentrav/calendar.h>
#include <Zentrav/calendardialog.h>

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

using namespace Zentrav;

extern char **environ;

namespace {

qint64 nowNs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The standard controls of the main window at the main window's places, from the window's own
// table, without the calendar (or, for "bare_calendar", with a plain Calendar where the main
// window has its own).
class BareWindow : public QWidget
{
public:
    BareWindow(bool withCalendar, bool withDialog)
        : m_withDialog(withDialog)
    {
        using namespace Form1Layout;
        const TwipScale twips = TwipScale::forScreen(QGuiApplication::primaryScreen());
        for (const Control &c : controls) {
            const QString caption = QStringView(c.caption).toString();
            QWidget *w = nullptr;
            switch (c.kind) {
            case Kind::Label:
                w = new QLabel(caption, this);
                break;
            case Kind::Button:
                w = new QPushButton(caption, this);
                break;
            case Kind::CheckBox:
                w = new QCheckBox(caption, this);
                break;
            case Kind::Slider: {
                auto *slider = new QSlider(Qt::Horizontal, this);
                slider->setRange(10, 255);
                slider->setTickInterval(10);
                slider->setTickPosition(QSlider::TicksBelow);
                w = slider;
                break;
            }
            case Kind::DatePicker:
                w = new QDateTimeEdit(this);
                break;
            case Kind::Calendar:
                if (withCalendar)
                    w = calendar = new Calendar(this);
                break;
            }
            if (w)
                w->setGeometry(
                        twips.toPixels(c.twips.left, c.twips.top, c.twips.width, c.twips.height));
        }
        setGeometry(twips.toPixels(clientArea.left, clientArea.top, clientArea.width,
                                   clientArea.height));
    }

    void setVisible(bool visible) override
    {
        if (visible && m_withDialog && !m_dialog) {
            m_dialog = new CalendarDialog;
            m_dialog->setParent(this, m_dialog->windowFlags());
            m_dialog->ShowDialog(QString(), QString(), QStringLiteral("&Close"));
            m_dialog->setShowDatePicker(True16);
        }
        QWidget::setVisible(visible);
    }

    Calendar *calendar = nullptr;

private:
    bool m_withDialog = false;
    CalendarDialog *m_dialog = nullptr;
};

// Stops the clock at the first paint event that reaches the window or its calendar, then once
// more when the event loop is back, that is when the whole first frame has been painted.
class FirstPaintWatch : public QObject
{
public:
    QWidget *window = nullptr;
    Calendar *calendar = nullptr;
    qint64 firstPaint = 0;
    qint64 frameDone = 0;
    const char *receiver = "";

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (firstPaint == 0 && event->type() == QEvent::Paint && window && isWatched(watched)) {
            firstPaint = nowNs();
            receiver = watched->metaObject()->className();
            QTimer::singleShot(0, this, [this] {
                frameDone = nowNs();
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool isWatched(QObject *watched) const
    {
        if (watched == window)
            return true;
        return calendar && (watched == calendar || watched == calendar->viewport());
    }
};

int child(int argc, char **argv, const std::string &kind)
{
    const qint64 mainEntered = nowNs();
    GuardedApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("zentrav-testprogram"));
    QGuiApplication::setApplicationDisplayName(Form1::caption());
    FirstPaintWatch watch;
    app.installEventFilter(&watch);

    // The main window opens a modal dialog during start-up: close each one as soon as its own
    // event loop runs. The bare windows get the same timer, so that both pay for it.
    int modalsClosed = 0;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&modalsClosed] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            dialog->reject();
            ++modalsClosed;
        }
    });
    closer.start();

    const qint64 appReady = nowNs();
    QWidget *window = nullptr;
    if (kind == "form1") {
        auto *form = new Form1;
        window = form;
        watch.calendar = form->findChild<Calendar *>(QStringLiteral("Calendar1"));
    } else {
        if (kind != "bare" && kind != "bare_calendar" && kind != "bare_calendar_dialog") {
            std::fprintf(stderr, "unknown kind %s\n", kind.c_str());
            return 2;
        }
        auto *bare = new BareWindow(kind != "bare", kind == "bare_calendar_dialog");
        window = bare;
        watch.calendar = bare->calendar;
    }
    watch.window = window;
    // Shown before the event loop runs, as the program does.
    window->show();
    const int rc = app.exec();
    closer.stop();
    if (watch.firstPaint == 0) {
        std::fprintf(stderr, "no paint event reached the window\n");
        return 1;
    }
    std::printf("main=%lld app=%lld paint=%lld frame=%lld modals=%d receiver=%s\n",
                (long long)mainEntered, (long long)appReady, (long long)watch.firstPaint,
                (long long)watch.frameDone, modalsClosed, watch.receiver);
    std::fflush(stdout);
    delete window;
    return rc;
}

struct Sample
{
    double window = 0; // ms from constructing the window to its first paint event
    double frame = 0; // ms from constructing the window to the end of its first frame
    double process = 0; // ms from spawning the process to its first paint event
    int modals = 0;
    std::string receiver; // the class that the first paint event reached
};

bool runChild(const char *self, const std::string &kind, Sample &out)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string selfArg = self;
    std::string childArg = "--child";
    std::string kindArg = kind;
    char *args[] = { selfArg.data(), childArg.data(), kindArg.data(), nullptr };
    const qint64 spawned = nowNs();
    pid_t pid = 0;
    const int err = posix_spawn(&pid, self, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (err != 0) {
        close(fds[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", self, std::strerror(err));
        return false;
    }
    std::string text;
    char buffer[512];
    for (;;) {
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got > 0)
            text.append(buffer, size_t(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long mainNs = 0, appNs = 0, paintNs = 0, frameNs = 0;
    int modals = 0;
    char receiver[128] = {};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0
        || std::sscanf(text.c_str(),
                       "main=%lld app=%lld paint=%lld frame=%lld modals=%d receiver=%127s", &mainNs,
                       &appNs, &paintNs, &frameNs, &modals, receiver)
                != 6) {
        std::fprintf(stderr, "start-up of %s failed: %s\n", kind.c_str(), text.c_str());
        return false;
    }
    out.window = double(paintNs - appNs) / 1e6;
    out.frame = double(frameNs - appNs) / 1e6;
    out.process = double(paintNs - spawned) / 1e6;
    out.modals = modals;
    out.receiver = receiver;
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int driver(const char *self, int runs, const char *jsonPath)
{
    const std::vector<std::string> kinds
            = { "form1", "bare", "bare_calendar", "bare_calendar_dialog" };
    std::map<std::string, std::vector<Sample>> samples;
    // One warm-up round fills the page cache; then the kinds take turns, so that drift in the
    // machine's load falls on all of them alike.
    for (int round = -1; round < runs; ++round) {
        for (size_t k = 0; k < kinds.size(); ++k) {
            const std::string &kind = kinds[(k + size_t(std::max(round, 0))) % kinds.size()];
            Sample s;
            if (!runChild(self, kind, s))
                return 1;
            if (round >= 0)
                samples[kind].push_back(s);
        }
    }
    FILE *json = jsonPath ? std::fopen(jsonPath, "w") : nullptr;
    if (jsonPath && !json) {
        std::fprintf(stderr, "cannot write %s\n", jsonPath);
        return 1;
    }
    if (json)
        std::fprintf(json, "{\n  \"runs\": %d,\n  \"kinds\": {", runs);
    bool first = true;
    for (const std::string &kind : kinds) {
        std::vector<double> window, frame, process;
        int modals = 0;
        std::string receiver;
        for (const Sample &s : samples[kind]) {
            receiver = s.receiver;
            window.push_back(s.window);
            frame.push_back(s.frame);
            process.push_back(s.process);
            modals = std::max(modals, s.modals);
        }
        std::printf("%-21s window %7.2f ms  frame %7.2f ms  process %7.2f ms  (medians of %d; "
                    "%d modal closed; first paint to %s)\n",
                    kind.c_str(), median(window), median(frame), median(process), runs, modals,
                    receiver.c_str());
        if (json)
            std::fprintf(json,
                         "%s\n    \"%s\": { \"window_ms\": %.4f, \"frame_ms\": %.4f, "
                         "\"process_ms\": %.4f, \"modals_closed\": %d, \"receiver\": \"%s\" }",
                         first ? "" : ",", kind.c_str(), median(window), median(frame),
                         median(process), modals, receiver.c_str());
        first = false;
    }
    if (json) {
        std::fprintf(json, "\n  }\n}\n");
        std::fclose(json);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv, argv[2]);
    int runs = 21;
    const char *json = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--json") == 0)
            json = argv[i + 1];
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return driver("/proc/self/exe", runs, json);
}
