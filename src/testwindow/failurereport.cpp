// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "failurereport.h"

#include "plainmessagebox.h"

#include <Zentrav/failure.h>

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <new>
#include <string_view>
#include <typeinfo>
#include <utility>

using namespace Zentrav;

namespace {

enum class State { Running, Pending, Showing };

// Atomic: notify() reads it, and Qt may call notify() in threads of its own.
std::atomic<State> state { State::Running };
std::atomic<int> reportNumber { 0 };
std::atomic<int> takenBy[3] {};
int handlersRunning = 0;
QString reportText;

constexpr int outOfMemoryNumber = 4;
// Enough for the box to be laid out, get its window and be painted, and for the event loop to
// run it; given back to the allocator when memory runs out. Never touched, so it costs address
// space only.
constexpr std::size_t reserveSize = 32u << 20;
// What start-up takes beyond what the loader mapped, on top of the reserve: the platform, the
// fonts, the window and its backing store, with room to spare; and for each thread of Qt's pool
// (one per core; Qt converts and scales images on it), its stack and the malloc arena that the C
// library reserves for it. With less, the font library was seen to crash and start-up to hang
// once a thread of the pool could not start.
constexpr std::size_t startUpRoom = 64u << 20;
constexpr std::size_t startUpRoomPerThread = 72u << 20;
std::atomic<bool> inStartUp { false };

struct KindName
{
    int number;
    std::u16string_view name;
};

// The failure kinds and their numbers.
constexpr KindName kindNames[] = {
    { 1, u"Conversion failure" }, { 2, u"Arithmetic overflow" },
    { 3, u"Invalid argument" },   { outOfMemoryNumber, u"Out of memory" },
    { 9, u"Unexpected failure" },
};

std::size_t kindIndex(const std::exception *failure)
{
    if (dynamic_cast<const ConversionFailure *>(failure))
        return 0;
    if (dynamic_cast<const OverflowFailure *>(failure))
        return 1;
    if (dynamic_cast<const InvalidArgumentFailure *>(failure))
        return 2;
    if (dynamic_cast<const std::bad_alloc *>(failure))
        return 3;
    return 4;
}

// "Failure N: kind" on standard error, for when not even that line could be made in memory.
void writeHeading(const KindName &kind) noexcept
{
    std::fprintf(stderr, "Failure %d: ", kind.number);
    for (const char16_t c : kind.name)
        std::fputc(char(c), stderr);
    std::fputc('\n', stderr);
}

struct Prepared
{
    bool done = false;
    QString headings[std::size(kindNames)]; // "Failure N: kind" of each kind
    QString outOfMemoryText;
    QByteArray outOfMemoryLine;
    QMessageBox *box = nullptr;
    QObject *herald = nullptr; // receives the queued request to show the report
    QEvent *showRequest = nullptr;
    QEvent::Type showRequestType = QEvent::None;
    void *reserve = nullptr;
    bool attempted = false; // prepare() has run, whether or not it finished
};

std::terminate_handler previousTerminate = nullptr;

Prepared prepared;

QString heading(const FailureReport::Kind &kind)
{
    return QStringLiteral("Failure %1: %2").arg(kind.number).arg(kind.name);
}

void releaseReserve() noexcept
{
    std::free(prepared.reserve);
    prepared.reserve = nullptr;
}

[[noreturn]] void exitWithReport() noexcept
{
    std::fflush(stdout);
    // Straight out: no handler may run after the failure, and nothing is kept to be saved.
    std::_Exit(reportNumber.load());
}

[[noreturn]] void showAndExit() noexcept
{
    state = State::Showing;
    if (prepared.box && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        try {
            if (prepared.box->text() != reportText)
                prepared.box->setText(reportText);
            prepared.box->exec();
        } catch (...) {
            // The box could not be shown: the line on standard error is the report.
        }
    }
    exitWithReport();
}

void compose(const std::exception *failure) noexcept;

// The report of a failure that no frame of the program could take: the line on standard error
// and the exit. Qt's state is whatever the failure left behind, so no box is shown.
[[noreturn]] void reportWithoutBox(const std::exception *failure) noexcept
{
    State expected = State::Running;
    if (state.compare_exchange_strong(expected, State::Showing)) {
        reportNumber = kindNames[kindIndex(failure)].number;
        compose(failure);
    }
    exitWithReport();
}

// A failure that escaped where nothing could catch it: while the report was being made or shown
// (memory ran out once more, say), the line on standard error is the report, and the exit code
// is still the first failure's; before that (in the application object's construction, say), it
// is the failure's own report.
[[noreturn]] void onTerminate()
{
    if (state.load() != State::Running)
        exitWithReport();
    if (std::current_exception()) {
        try {
            throw;
        } catch (const std::exception &failure) {
            ++takenBy[int(FailureReport::Catcher::LastResort)];
            reportWithoutBox(&failure);
        } catch (...) {
            ++takenBy[int(FailureReport::Catcher::LastResort)];
            reportWithoutBox(nullptr);
        }
    }
    if (previousTerminate)
        previousTerminate();
    std::abort();
}

class Herald : public QObject
{
protected:
    bool event(QEvent *event) override
    {
        if (event->type() == prepared.showRequestType && state.load() == State::Pending)
            showAndExit();
        return QObject::event(event);
    }
};

bool queueReport() noexcept
{
    if (!prepared.herald || !prepared.showRequest || !QCoreApplication::instance())
        return false;
    try {
        // Ahead of everything else that is waiting.
        QCoreApplication::postEvent(prepared.herald, std::exchange(prepared.showRequest, nullptr),
                                    Qt::HighEventPriority);
        return true;
    } catch (...) {
        return false;
    }
}

// Fixes the report's text and writes its line to standard error, allocating nothing for a
// failure to allocate.
void compose(const std::exception *failure) noexcept
{
    const std::size_t kind = kindIndex(failure);
    QByteArray line;
    if (kindNames[kind].number == outOfMemoryNumber && prepared.done) {
        reportText = prepared.outOfMemoryText;
        line = prepared.outOfMemoryLine;
    } else {
        try {
            reportText = FailureReport::text(failure);
            line = reportText.toLocal8Bit();
        } catch (...) {
            reportText = prepared.headings[kind];
        }
    }
    if (line.isEmpty()) {
        writeHeading(kindNames[kind]);
    } else {
        std::fputs(line.constData(), stderr);
        std::fputc('\n', stderr);
    }
    std::fflush(stderr);
}

} // namespace

FailureReport::Kind FailureReport::classify(const std::exception *failure)
{
    const KindName &kind = kindNames[kindIndex(failure)];
    // The name's own characters, so that naming a kind allocates nothing.
    return { kind.number,
             QString::fromRawData(reinterpret_cast<const QChar *>(kind.name.data()),
                                  qsizetype(kind.name.size())) };
}

QString FailureReport::description(const std::exception *failure)
{
    if (const auto *known = dynamic_cast<const Failure *>(failure))
        return known->description();
    if (failure)
        return QString::fromLocal8Bit(failure->what());
    return QStringLiteral("An unknown failure stopped the program.");
}

QString FailureReport::text(const std::exception *failure)
{
    return heading(classify(failure)) + QStringLiteral("\r\n\r\n") + description(failure);
}

void FailureReport::beginStartUp() noexcept
{
    static const std::terminate_handler installed = std::set_terminate(onTerminate);
    if (installed != onTerminate)
        previousTerminate = installed;
    inStartUp = true;
    const auto threads = std::size_t(std::max(1, QThread::idealThreadCount()));
    // Address space only: the block is given back untouched.
    if (void *room = std::malloc(reserveSize + startUpRoom + threads * startUpRoomPerThread)) {
        std::free(room);
        return;
    }
    ++takenBy[int(Catcher::Construction)];
    const std::bad_alloc outOfMemory;
    reportWithoutBox(&outOfMemory);
}

void FailureReport::endStartUp() noexcept
{
    inStartUp = false;
}

void FailureReport::prepare()
{
    if (prepared.done)
        return;
    prepared.attempted = true;
    for (std::size_t i = 0; i < std::size(kindNames); ++i)
        prepared.headings[i]
                = heading({ kindNames[i].number, QStringView(kindNames[i].name).toString() });
    const std::bad_alloc outOfMemory;
    prepared.outOfMemoryText = text(&outOfMemory);
    prepared.outOfMemoryLine = prepared.outOfMemoryText.toLocal8Bit();
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // Made now, holding the out-of-memory text, and only shown when needed.
        auto *box = new PlainMessageBox(QGuiApplication::applicationDisplayName(),
                                        prepared.outOfMemoryText);
        box->setObjectName(QStringLiteral("failureReport"));
        box->ensurePolished();
        QObject::connect(app, &QGuiApplication::applicationDisplayNameChanged, box,
                         [box] { box->setWindowTitle(QGuiApplication::applicationDisplayName()); });
        prepared.box = box;
    }
    prepared.herald = new Herald;
    prepared.showRequestType = QEvent::Type(QEvent::registerEventType());
    prepared.showRequest = new QEvent(prepared.showRequestType);
    prepared.reserve = std::malloc(reserveSize);
    const std::terminate_handler installed = std::set_terminate(onTerminate);
    if (installed != onTerminate)
        previousTerminate = installed;
    prepared.done = true;
}

void FailureReport::discard()
{
    if (!prepared.done || state.load() != State::Running)
        return;
    releaseReserve();
    delete std::exchange(prepared.showRequest, nullptr);
    delete std::exchange(prepared.herald, nullptr);
    delete std::exchange(prepared.box, nullptr);
    prepared = Prepared();
}

void FailureReport::take(const std::exception *failure, Catcher catcher) noexcept
{
    ++takenBy[int(catcher)];
    // The first failure is the one reported. A later one, while the first one's report is on
    // its way or on screen, is ignored: it must neither replace that report nor close its box
    // before it has been read.
    State expected = State::Running;
    if (!state.compare_exchange_strong(expected, State::Pending))
        return;
    reportNumber = kindNames[kindIndex(failure)].number;
    if (reportNumber == outOfMemoryNumber)
        releaseReserve();
    // Unless the failure is prepare()'s own.
    if (!prepared.attempted) {
        try {
            prepare();
        } catch (...) {
            // Without a box the line on standard error is the report.
        }
    }
    compose(failure);
    // A handler that Qt called alone returns to Qt, which finishes its own work before the event
    // loop shows the report: neither an exception nor the box's event loop sits in Qt's frames.
    // When another handler is running below the failed one, that handler would go on after the
    // return, so the report comes at once; so does any other catcher's, one during start-up
    // (which would otherwise go on building the window) and one that cannot be queued.
    if (catcher == Catcher::Handler && handlersRunning == 1 && !inStartUp.load() && queueReport())
        return;
    showAndExit();
}

void FailureReport::reportPending() noexcept
{
    if (state.load() == State::Pending)
        showAndExit();
}

bool FailureReport::hasFailed() noexcept
{
    return state.load() != State::Running;
}

bool FailureReport::belongsToReport(const QObject *object)
{
    if (object && object == prepared.herald)
        return true;
    for (const QObject *o = object; o; o = o->parent()) {
        if (o == prepared.box)
            return true;
    }
    return false;
}

int FailureReport::taken(Catcher catcher) noexcept
{
    return takenBy[int(catcher)].load();
}

FailureReport::Running::Running() noexcept
{
    ++handlersRunning;
}

FailureReport::Running::~Running()
{
    --handlersRunning;
}
