#include "monkey.h"

#include <QGuiApplication>
#include <QLocale>
#include <QStyleHints>
#include <QTest>

#include <cstdio>
#include <exception>

using namespace MonkeyTest;

// Thousands of seeded random user actions on the real test window. After every step the window
// is compared with the monkey's own record of what its actions must have done. A failure prints
// the seed and the last steps; MONKEY_SEED and MONKEY_STEPS replay it.

namespace {

constexpr quint32 defaultSeeds[] = { 20261222u, 4111979u };
constexpr int defaultSteps = 3000;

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

Monkey *running = nullptr; // read by the terminate handler, on the test's own thread
QtMessageHandler previousHandler = nullptr;

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The headless platform says this on every dialog and message box; it is no finding.
    if (message == QLatin1StringView("This plugin does not support propagateSizeHints()"))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

class tst_Monkey : public QObject
{
    Q_OBJECT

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
    qInfo("monkey: seed %u, %d steps (replay: MONKEY_SEED=%u MONKEY_STEPS=%d)", seed, steps, seed,
          steps);
    QElapsedTimer clock;
    clock.start();
    Monkey monkey(seed);
    running = &monkey;
    const auto notRunning = qScopeGuard([] { running = nullptr; });
    try {
        monkey.start();
        for (int i = 0; i < steps && !QTest::currentTestFailed(); ++i) {
            monkey.step(i);
            if (!QTest::currentTestFailed())
                monkey.checkInvariants();
        }
    } catch (const std::exception &e) {
        // A handler's failure would end the program with its report.
        monkey.printTrail("failed");
        QFAIL(qPrintable(QStringLiteral("a handler failed: ") + QString::fromUtf8(e.what())));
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
