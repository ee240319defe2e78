// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "monkey.h"

#include <QGuiApplication>
#include <QLocale>
#include <QStyleHints>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <exception>

using namespace MonkeyTest;

// Thousands of seeded random user actions on the real test window. After every step the window
// is compared with the monkey's own record of what its actions must have done. A failure prints
// the seed and the last steps; MONKEY_SEED and MONKEY_STEPS replay it.
//
// The default seeds, the default number of steps and the time a step may take come from the
// build (tests/monkey/CMakeLists.txt), which gives CTest the same time limit.

namespace {

constexpr quint32 defaultSeeds[] = { MONKEY_DEFAULT_SEEDS };
constexpr int defaultSteps = MONKEY_DEFAULT_STEPS;
constexpr qint64 stepBudgetMs = MONKEY_STEP_BUDGET_MS;
constexpr qint64 startBudgetMs = MONKEY_START_BUDGET_MS;

int stepsToRun()
{
    bool ok = false;
    const int steps = qEnvironmentVariableIntValue("MONKEY_STEPS", &ok);
    return ok && steps > 0 ? steps : defaultSteps;
}

QList<quint32> seedsToRun()
{
    if (qEnvironmentVariableIsSet("MONKEY_SEED")) {
        bool ok = false;
        const quint32 seed = qEnvironmentVariable("MONKEY_SEED").toUInt(&ok);
        if (ok)
            return { seed };
        qWarning("MONKEY_SEED is not a number; running the default seeds");
    }
    return { std::begin(defaultSeeds), std::end(defaultSeeds) };
}

// How long Qt Test's watchdog lets one seed run: a long run needs more than its default.
qint64 functionTimeoutMs(int steps)
{
    return std::min<qint64>(INT_MAX, startBudgetMs + qint64(steps) * stepBudgetMs);
}

// Where the running seed is, for the watchdog's thread to report.
std::atomic<quint32> runningSeed { 0 };
std::atomic<int> runningStep { -1 };
std::atomic<bool> watchdogFired { false };

Monkey *running = nullptr; // read by the terminate handler, on the test's own thread
QtMessageHandler previousHandler = nullptr;

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The headless platform says this on every dialog and message box; it is no finding.
    if (message == QLatin1StringView("This plugin does not support propagateSizeHints()"))
        return;
    // Qt Test's watchdog ends a test function that outlasts QTEST_FUNCTION_TIMEOUT with this
    // fatal message, from its own thread. Qt Test then records a failure and aborts; said here
    // first, so that the kill is not taken for a failed check.
    if (type == QtFatalMsg && message == QLatin1StringView("Test function timed out")) {
        watchdogFired = true;
        std::fprintf(stderr,
                     "monkey: Qt Test's watchdog stopped seed %u at step %d after "
                     "QTEST_FUNCTION_TIMEOUT=%s ms. No check failed: either that step hangs, or "
                     "the run needs more time (set QTEST_FUNCTION_TIMEOUT in milliseconds)\n",
                     runningSeed.load(), runningStep.load(),
                     qgetenv("QTEST_FUNCTION_TIMEOUT").constData());
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

class tst_Monkey : public QObject
{
    Q_OBJECT

public:
    // Runs before QApplication and before Qt Test starts its watchdog, which reads its limit once.
    static void initMain()
    {
        if (qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
            return; // the caller's own limit stands
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(functionTimeoutMs(stepsToRun())));
    }

private Q_SLOTS:
    void initTestCase();
    void monkey_data();
    void monkey();
};

void tst_Monkey::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QGuiApplication::setApplicationDisplayName(applicationName);
    // Short, so that the many single clicks resolve quickly.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(30);
    QCoreApplication::processEvents();
    previousHandler = qInstallMessageHandler(handleMessage);
    // A failure thrown from a handler ends the program; say where the monkey was first.
    std::set_terminate([] {
        if (const std::exception_ptr thrown = std::current_exception()) {
            try {
                std::rethrow_exception(thrown);
            } catch (const std::exception &e) {
                std::fprintf(stderr, "monkey: uncaught %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "monkey: uncaught exception\n");
            }
        }
        if (running)
            running->printTrail("failed");
        std::abort();
    });
}

void tst_Monkey::monkey_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    const int steps = stepsToRun();
    for (quint32 seed : seedsToRun())
        QTest::addRow("seed %u", seed) << seed << steps;
}

void tst_Monkey::monkey()
{
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    qInfo("monkey: seed %u, %d steps within QTEST_FUNCTION_TIMEOUT=%s ms (replay: MONKEY_SEED=%u "
          "MONKEY_STEPS=%d)",
          seed, steps, qgetenv("QTEST_FUNCTION_TIMEOUT").constData(), seed, steps);
    QElapsedTimer clock;
    clock.start();
    runningSeed = seed;
    runningStep = -1;
    Monkey monkey(seed);
    running = &monkey;
    const auto notRunning = qScopeGuard([] { running = nullptr; });
    try {
        monkey.start();
        for (int i = 0; i < steps && !QTest::currentTestFailed(); ++i) {
            runningStep = i;
            monkey.step(i);
            if (!QTest::currentTestFailed())
                monkey.checkInvariants();
        }
    } catch (const std::exception &e) {
        // A handler's failure would end the program with its report.
        monkey.printTrail("failed");
        QFAIL(qPrintable(QStringLiteral("a handler failed: ") + QString::fromUtf8(e.what())));
    }
    if (watchdogFired) {
        monkey.printTrail("was stopped by the watchdog");
        // Qt Test aborts the program once its handler of the watchdog's message returns; a next
        // seed started meanwhile would only muddle the report.
        for (;;)
            QThread::sleep(1);
    }
    if (QTest::currentTestFailed()) {
        monkey.printTrail("failed");
        return;
    }
    qInfo("monkey: seed %u done in %lld ms: %s", seed, qint64(clock.elapsed()),
          qPrintable(monkey.summary()));
}

QTEST_MAIN(tst_Monkey)
#include "tst_monkey.moc"
