// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "buttoniconstyle.h"
#include "failurereport.h"
#include "form1.h"
#include "guardedapplication.h"
#include "support/modalcloser.h"
#include "timetext.h"
#include <Zentrav/calendar.h>
#include <Zentrav/calendardialog.h>
#include <Zentrav/failure.h>

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServer>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFontDatabase>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QThread>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#    define ZENTRAV_ASAN 1
#elif defined(__has_feature)
#    if __has_feature(address_sanitizer)
#        define ZENTRAV_ASAN 1
#    endif
#endif

using namespace Zentrav;

// Each failure path runs in a child process: this same binary started with "--child <case>",
// which starts the real window under the real application object as main() does, prints what
// the failure report showed, and ends however the report ends it.
namespace {

void print(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString shownBreaks(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
}

// Lowers the address-space limit to a little above what the process holds, then takes memory
// until not even a few bytes are left, and keeps it: from here on memory is really exhausted.
void exhaustMemory()
{
    long pages = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    if (pages <= 0)
        qFatal("cannot read the process's size");
    rlimit limit {};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (64u << 20);
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        qFatal("cannot limit the address space");
    // Large blocks first, then every small size, so that no cached free block of any size is left.
    for (std::size_t size = std::size_t(1) << 20; size > 1024; size /= 2) {
        while (::operator new(size, std::nothrow)) { }
    }
    for (std::size_t size = 1024; size >= 8; size -= 8) {
        while (::operator new(size, std::nothrow)) { }
    }
}

// The failure that a listener of the main calendar throws while a handler of the window runs.
void failInsideTheCalendar(const QString &kind, Calendar *calendar)
{
    if (kind == QStringLiteral("component")) {
        calendar->AddAppointment(DateTime(std::numeric_limits<double>::quiet_NaN()), DateTime(0.5),
                                 QStringLiteral("Bad"), QString());
    } else if (kind == QStringLiteral("conversion")) {
        calendar->ScrollToTime(timeTextToDateTime(u"24:00"));
    } else if (kind == QStringLiteral("unknown")) {
        throw 42;
    } else if (kind == QStringLiteral("memory")) {
        exhaustMemory();
        // Refused: std::bad_alloc.
        print(QString(64, QLatin1Char('x')));
    }
}

// Reads the report as a screen reader does: through the accessibility interfaces of the
// application's showing dialogs.
QString readThroughAccessibility()
{
    QAccessibleInterface *app = QAccessible::queryAccessibleInterface(qApp);
    if (!app)
        return QStringLiteral("no accessible application");
    QStringList found;
    std::function<void(QAccessibleInterface *)> collect = [&](QAccessibleInterface *node) {
        if (node->role() == QAccessible::StaticText && !node->text(QAccessible::Name).isEmpty())
            found.append(node->text(QAccessible::Name));
        for (int i = 0; i < node->childCount(); ++i) {
            if (QAccessibleInterface *child = node->child(i))
                collect(child);
        }
    };
    for (int i = 0; i < app->childCount(); ++i) {
        QAccessibleInterface *window = app->child(i);
        if (window && !window->state().invisible
            && (window->role() == QAccessible::Dialog
                || window->role() == QAccessible::AlertMessage))
            collect(window);
    }
    return found.join(QLatin1Char('\n'));
}

// An object exported on a D-Bus connection, as Qt's bridge to assistive technologies exports its
// own: every call it gets is answered with the report read through the accessibility interfaces.
class AccessibleReportService : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return QString(); }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        connection.send(message.createReply(readThroughAccessibility()));
        return true;
    }
};

// A peer-to-peer D-Bus connection to the service: the client calls it from a thread of its own,
// so that the program's thread only answers, as it answers a screen reader.
//
// `ready` runs once a first call has been answered. Qt turns on the dispatch of a new server-side
// connection with a call queued to the server object after newConnection(); a failure that came
// first would keep that call silent, and the report could never be read. The first answer shows
// that the connection is serving.
class AccessibleReportClient
{
public:
    explicit AccessibleReportClient(QObject *context, std::function<void()> ready)
        : m_server(QStringLiteral("unix:tmpdir=") + QDir::tempPath())
    {
        QObject::connect(&m_server, &QDBusServer::newConnection, context,
                         [this, context, ready](const QDBusConnection &connection) {
                             m_serverSide = connection;
                             m_serverSide.registerVirtualObject(QStringLiteral("/report"),
                                                                &m_service);
                             startReading([context, ready] {
                                 QMetaObject::invokeMethod(context, ready, Qt::QueuedConnection);
                             });
                         });
        m_client = QDBusConnection::connectToPeer(m_server.address(), QStringLiteral("client"));
        if (!m_client.isConnected())
            qFatal("no peer-to-peer D-Bus connection: %s",
                   qPrintable(m_client.lastError().message()));
    }
    ~AccessibleReportClient()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    // Reads the report over the connection; `answered` runs in the client's thread.
    void startReading(std::function<void()> answered = {})
    {
        if (m_thread.joinable())
            m_thread.join();
        m_done = false;
        m_thread = std::thread([this, answered] {
            const QDBusMessage call = QDBusMessage::createMethodCall(
                    QString(), QStringLiteral("/report"), QStringLiteral("zentrav.test.Report"),
                    QStringLiteral("Read"));
            const QDBusMessage reply = m_client.call(call, QDBus::Block, 20'000);
            m_reply = reply.type() == QDBusMessage::ReplyMessage
                    ? reply.arguments().value(0).toString()
                    : QStringLiteral("no answer: ") + reply.errorName();
            m_done = true;
            if (answered)
                answered();
        });
    }
    bool done() const { return m_done; }
    QString reply()
    {
        m_thread.join();
        return m_reply;
    }

private:
    QDBusServer m_server;
    AccessibleReportService m_service;
    QDBusConnection m_serverSide { QString() };
    QDBusConnection m_client { QString() };
    std::thread m_thread;
    std::atomic<bool> m_done { false };
    QString m_reply;
};

// Once the failure report shows, runs the case's steps in turn, each as a call queued to the
// box (the one thing that may run while it is up); a step that returns false runs again later.
// The last step prints what the report showed and closes it.
class ReportReader : public QObject
{
public:
    using Step = std::function<bool(QMessageBox *)>;

    explicit ReportReader(const Form1 *const *form)
        : m_form(form)
    { }
    void addStep(Step step) { m_steps.append(std::move(step)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (event->type() == QEvent::Show && box
            && box->objectName() == QStringLiteral("failureReport")) {
            m_steps.append([this](QMessageBox *shown) {
                readAndClose(shown);
                return true;
            });
            runNext(box);
        }
        return false;
    }

private:
    void runNext(QMessageBox *box)
    {
        QMetaObject::invokeMethod(
                box,
                [this, box] {
                    if (m_steps.isEmpty())
                        return;
                    Step step = m_steps.takeFirst();
                    // Queued before the step runs, since a step may throw.
                    runNext(box);
                    if (!step(box))
                        m_steps.prepend(std::move(step));
                },
                Qt::QueuedConnection);
    }

    void readAndClose(QMessageBox *box)
    {
        const Form1 *form = *m_form;
        if (form) {
            const auto *calendar = form->findChild<Calendar *>(QStringLiteral("Calendar1"));
            const auto *dialog = form->findChild<CalendarDialog *>(QStringLiteral("calDlg"));
            print(QStringLiteral("state=counter:%1 main:%2 dialog:%3 shown:%4")
                          .arg(form->property("iFullDayApptIndex").toInt())
                          .arg(calendar->appointmentCount())
                          .arg(dialog ? dialog->Calendar()->appointmentCount() : -1)
                          .arg(form->isVisible()));
        } else {
            print(QStringLiteral("state=no window"));
        }
        using C = FailureReport::Catcher;
        print(QStringLiteral("taken=handler:%1 construction:%2 net:%3")
                      .arg(FailureReport::taken(C::Handler))
                      .arg(FailureReport::taken(C::Construction))
                      .arg(FailureReport::taken(C::LastResort)));
        print(QStringLiteral("caption=") + box->windowTitle());
        print(QStringLiteral("icon=%1 buttons=%2")
                      .arg(int(box->icon()))
                      .arg(box->buttons().size()));
        // Room for the caption in a title bar, beside at least three of its buttons, where the
        // screen has it.
        QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        titleFont.setBold(true);
        const int captionWidth = QFontMetrics(titleFont).horizontalAdvance(box->windowTitle())
                + 3 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
        const int fits = box->width()
                >= std::min(captionWidth, box->screen()->availableGeometry().width());
        print(QStringLiteral("button icon=%1 caption fits=%2")
                      .arg(!box->buttons().constFirst()->icon().isNull())
                      .arg(fits));
        print(QStringLiteral("text=") + shownBreaks(box->text()));
        box->done(QMessageBox::Ok);
    }

    const Form1 *const *m_form;
    QList<Step> m_steps;
};

class StartUpFailure : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<CalendarDialog *>(watched))
            throw InvalidArgumentFailure(QStringLiteral("The dialog could not open."));
        return false;
    }
};

void click(QWidget *form, const char *button)
{
    // From the event loop, as a person's click comes: nothing of the caller runs after it.
    QMetaObject::invokeMethod(form->findChild<QPushButton *>(QLatin1StringView(button)),
                              &QAbstractButton::click, Qt::QueuedConnection);
}

// Closes the failure report as soon as it shows, so that the report ends the process.
class ReportCloser : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (event->type() == QEvent::Show && box
            && box->objectName() == QStringLiteral("failureReport"))
            QMetaObject::invokeMethod(
                    box, [box] { box->done(QMessageBox::Ok); }, Qt::QueuedConnection);
        return false;
    }
};

// Counts the allocations of operator new down once armed; the one that reaches zero fails, as
// when memory runs out at exactly that point.
std::atomic<long> allocationsLeft { -1 };

// The program's start-up as main() runs it; once the window is up it says so and closes.
// `failingAllocation` >= 0: that allocation of start-up fails (counted from the application
// object's construction on), and so does every one after it.
int runProgram(int argc, char **argv, long failingAllocation = -1)
{
    // Qt's own record of the main thread does not survive a failing allocation (its clean-up
    // crashes); it comes first, where beginStartUp() has made sure of the room for it.
    QThread::currentThread();
    allocationsLeft = failingAllocation;
    GuardedApplication app(argc, argv);
    ReportCloser reportCloser;
    app.installEventFilter(&reportCloser);
    ModalCloser startUpDialogCloser;
    Form1 window;
    if (failingAllocation >= 0)
        std::fprintf(stderr, "constructed after %ld allocations\n",
                     failingAllocation - allocationsLeft.load());
    window.show();
    FailureReport::endStartUp();
    QTimer::singleShot(0, &window, [&window, failingAllocation] {
        if (failingAllocation >= 0)
            std::fprintf(stderr, "allocations: %ld\n", failingAllocation - allocationsLeft.load());
        allocationsLeft = -1;
        print(QStringLiteral("started"));
        window.close();
    });
    return app.exec();
}

int runChild(int argc, char **argv, QString which)
{
    // As main() does it: until the window is shown, a failure is reported at once.
    FailureReport::beginStartUp();
    if (which == QStringLiteral("program"))
        return runProgram(argc, argv);
    const QString failingPrefix = QStringLiteral("program-failing-allocation-");
    if (which.startsWith(failingPrefix))
        return runProgram(argc, argv, which.mid(failingPrefix.size()).toLong());
    // "-unprepared": under a plain application object, which prepares no report in advance.
    const QString unpreparedSuffix = QStringLiteral("-unprepared");
    const bool unprepared = which.endsWith(unpreparedSuffix);
    if (unprepared)
        which.chop(unpreparedSuffix.size());
    const std::unique_ptr<QApplication> app(unprepared ? new QApplication(argc, argv)
                                                       : new GuardedApplication(argc, argv));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Failure Report Test"));
    if (!unprepared) {
        // The style is the desktop's from the start, before the report is prepared; this one
        // gives dialog buttons icons, which the report's button must not show.
        QApplication::setStyle(new ButtonIconStyle);
        FailureReport::discard();
        FailureReport::prepare();
    }
    Form1 *formPointer = nullptr;
    ReportReader reader(&formPointer);
    app->installEventFilter(&reader);
    if (which == QStringLiteral("memory-construction")) {
        exhaustMemory();
        Form1 form; // its constructor reports the failure and ends the process
        print(QStringLiteral("constructed"));
        return 0;
    }

    // As main() does it; the closer closes the start-up dialog. While the failure report is up
    // its timer stays silent like every other.
    Form1 form;
    formPointer = &form;
    ModalCloser closer;
    StartUpFailure startUpFailure;
    if (which == QStringLiteral("startup"))
        app->installEventFilter(&startUpFailure);
    if (which == QStringLiteral("memory-startup")) {
        exhaustMemory();
        form.show(); // its start-up reports the failure
        return app->exec();
    }
    form.show();
    FailureReport::endStartUp();

    auto *calendar = form.findChild<Calendar *>(QStringLiteral("Calendar1"));
    const QString inHandler = QStringLiteral("-in-handler");
    if (which.endsWith(inHandler)) {
        const QString kind = which.chopped(inHandler.size());
        QObject::connect(calendar, &Calendar::appointmentsChanged, calendar,
                         [kind, calendar] { failInsideTheCalendar(kind, calendar); });
    }
    // Any call that reaches a calendar after the failure would print this.
    QObject::connect(calendar, &Calendar::appointmentsChanged,
                     [] { print(QStringLiteral("later call")); });

    std::unique_ptr<AccessibleReportClient> client;
    if (which == QStringLiteral("second")) {
        // While the report is up: a failure outside every handler, then a click that would
        // fill the main calendar if its handler ran.
        reader.addStep([](QMessageBox *) -> bool {
            throw InvalidArgumentFailure(QStringLiteral("A second failure."));
        });
        reader.addStep([&form](QMessageBox *) {
            form.findChild<QPushButton *>(QStringLiteral("btnInsert"))->click();
            return true;
        });
    } else if (which == QStringLiteral("accessible")) {
        reader.addStep([&client](QMessageBox *) {
            client->startReading();
            return true;
        });
        reader.addStep([&client](QMessageBox *) {
            if (!client->done())
                return false;
            print(QStringLiteral("read=") + shownBreaks(client->reply()));
            return true;
        });
    }

    auto trigger = [&form, which] {
        if (which == QStringLiteral("overflow") || which == QStringLiteral("second")
            || which == QStringLiteral("accessible")) {
            form.setProperty("iFullDayApptIndex", std::numeric_limits<qint32>::max());
            click(&form, "InsertFullDayAppt");
        } else if (which.endsWith(QStringLiteral("-in-handler"))) {
            click(&form, "InsertFullDayAppt");
        } else {
            // Failures of the test's own code, outside every handler.
            auto *c = form.findChild<Calendar *>(QStringLiteral("Calendar1"));
            if (which == QStringLiteral("component")) {
                c->AddAppointment(DateTime(std::numeric_limits<double>::quiet_NaN()), DateTime(0.5),
                                  QStringLiteral("Bad"), QString());
            } else if (which == QStringLiteral("conversion")) {
                c->ScrollToTime(timeTextToDateTime(u"24:00"));
            } else if (which == QStringLiteral("unknown")) {
                throw 42;
            }
        }
        // Queued behind the click: runs only if nothing failed.
        QMetaObject::invokeMethod(
                &form,
                [&form] {
                    form.findChild<Calendar *>(QStringLiteral("Calendar1"))
                            ->AddFullDayAppointment(QStringLiteral("after"), QString());
                    print(QStringLiteral("handler went on"));
                },
                Qt::QueuedConnection);
    };
    if (which == QStringLiteral("accessible")) {
        // The failure comes once the service answers on its connection.
        client = std::make_unique<AccessibleReportClient>(&form, trigger);
    } else {
        QTimer::singleShot(0, &form, trigger);
    }
    return app->exec();
}

struct ChildResult
{
    QProcess::ExitStatus status;
    int exitCode;
    QStringList lines;
    QString errors; // standard error, line breaks as "|"
};

// `addressSpace`: the child's RLIMIT_AS in bytes, 0 for none.
ChildResult runInChild(const QString &which, rlim_t addressSpace = 0)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    if (addressSpace) {
        child.setChildProcessModifier([addressSpace] {
            rlimit limit {};
            getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = addressSpace;
            setrlimit(RLIMIT_AS, &limit);
        });
    }
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--child"), which });
    if (!child.waitForFinished(60'000))
        child.kill();
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    QString errors = shownBreaks(QString::fromUtf8(child.readAllStandardError()));
    errors.replace(QLatin1Char('\n'), QLatin1Char('|'));
    return { child.exitStatus(), child.exitCode(), out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             errors };
}

QStringList reportLines(const QString &state, const QString &taken, const QString &text)
{
    return { QStringLiteral("state=") + state,
             QStringLiteral("taken=") + taken,
             QStringLiteral("caption=Failure Report Test"),
             QStringLiteral("icon=0 buttons=1"),
             QStringLiteral("button icon=0 caption fits=1"),
             QStringLiteral("text=") + text };
}

} // namespace

#ifndef ZENTRAV_ASAN
// Fails allocations on request; see allocationsLeft. (The sanitizer's own stays in its build.)
void *operator new(std::size_t size)
{
    const long left = allocationsLeft.load(std::memory_order_relaxed);
    if (left == 0)
        throw std::bad_alloc();
    if (left > 0)
        allocationsLeft.fetch_sub(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}
#endif

class tst_FailureReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textNamesNumberAndDescription_data();
    void textNamesNumberAndDescription();
    void failureInAHandlerEndsTheProgram_data();
    void failureInAHandlerEndsTheProgram();
    void outOfMemoryIsReported_data();
    void outOfMemoryIsReported();
    void outOfMemoryWithoutABoxGoesToStandardError();
    void assistiveTechnologiesReadTheReport();
    void startUpUnderAMemoryLimitEndsWithItsReport();
    void failingAllocationWhileTheWindowIsMadeIsReported();
};

void tst_FailureReport::textNamesNumberAndDescription_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("conversion") << 0 << 1
                                << QStringLiteral("Failure 1: Conversion failure\r\n\r\nbad text");
    QTest::newRow("overflow") << 1 << 2
                              << QStringLiteral("Failure 2: Arithmetic overflow\r\n\r\ntoo big");
    QTest::newRow("component") << 2 << 3
                               << QStringLiteral("Failure 3: Invalid argument\r\n\r\nno date");
    QTest::newRow("out of memory")
            << 3 << 4 << QStringLiteral("Failure 4: Out of memory\r\n\r\nstd::bad_alloc");
    QTest::newRow("other") << 4 << 9 << QStringLiteral("Failure 9: Unexpected failure\r\n\r\nboom");
}

void tst_FailureReport::textNamesNumberAndDescription()
{
    QFETCH(int, which);
    QFETCH(int, number);
    QFETCH(QString, expected);
    const ConversionFailure conversion(QStringLiteral("bad text"));
    const OverflowFailure overflow(QStringLiteral("too big"));
    const InvalidArgumentFailure component(QStringLiteral("no date"));
    const std::bad_alloc memory;
    const std::runtime_error other("boom");
    const std::exception *failures[] = { &conversion, &overflow, &component, &memory, &other };
    QCOMPARE(FailureReport::classify(failures[which]).number, number);
    QCOMPARE(FailureReport::text(failures[which]), expected);
}

void tst_FailureReport::failureInAHandlerEndsTheProgram_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("text");
    const QString byHandler = QStringLiteral("handler:1 construction:0 net:0");
    const QString byNet = QStringLiteral("handler:0 construction:0 net:1");
    const QString overflow = QStringLiteral("Failure 2: Arithmetic overflow||The full-day "
                                            "appointment counter cannot go past 2147483647.");
    const QString component = QStringLiteral("Failure 3: Invalid argument||Appointment start: "
                                             "invalid date and time value nan");
    const QString conversion = QStringLiteral("Failure 1: Conversion failure||The text \"24:00\" "
                                              "is not a time of day (H:MM or H.MM).");
    const QString unknown = QStringLiteral(
            "Failure 9: Unexpected failure||An unknown failure stopped the program.");

    // The counter keeps its value and no calendar was called; the handler's own catch took it.
    QTest::newRow("counter overflow")
            << QStringLiteral("overflow") << 2
            << QStringLiteral("counter:2147483647 main:0 dialog:0 shown:1") << byHandler
            << overflow;
    // Thrown inside the calendar while a handler calls it: the handler goes no further (the
    // dialog's calendar gets nothing), and the failure never reached the application's net.
    const QString stoppedHalfWay = QStringLiteral("counter:1 main:1 dialog:0 shown:1");
    QTest::newRow("component failure in a handler") << QStringLiteral("component-in-handler") << 3
                                                    << stoppedHalfWay << byHandler << component;
    QTest::newRow("conversion failure in a handler") << QStringLiteral("conversion-in-handler") << 1
                                                     << stoppedHalfWay << byHandler << conversion;
    QTest::newRow("unknown failure in a handler")
            << QStringLiteral("unknown-in-handler") << 9 << stoppedHalfWay << byHandler << unknown;
    // Failures outside every handler reach the report through the application's last net.
    const QString untouched = QStringLiteral("counter:0 main:0 dialog:0 shown:1");
    QTest::newRow("component failure")
            << QStringLiteral("component") << 3 << untouched << byNet << component;
    QTest::newRow("conversion failure")
            << QStringLiteral("conversion") << 1 << untouched << byNet << conversion;
    QTest::newRow("unknown failure")
            << QStringLiteral("unknown") << 9 << untouched << byNet << unknown;
    // During start-up: the window is never shown and start-up goes no further.
    QTest::newRow("start-up failure")
            << QStringLiteral("startup") << 3 << QStringLiteral("counter:0 main:0 dialog:0 shown:0")
            << byNet << QStringLiteral("Failure 3: Invalid argument||The dialog could not open.");
    // A second failure while the report is up is ignored: the box stays to be read, the exit
    // code is the first failure's, and a click on the way runs no handler.
    QTest::newRow("second failure while the report is up")
            << QStringLiteral("second") << 2
            << QStringLiteral("counter:2147483647 main:0 dialog:0 shown:1")
            << QStringLiteral("handler:1 construction:0 net:1") << overflow;
}

void tst_FailureReport::failureInAHandlerEndsTheProgram()
{
    QFETCH(QString, which);
    QFETCH(int, exitCode);
    QFETCH(QString, state);
    QFETCH(QString, taken);
    QFETCH(QString, text);
    const ChildResult child = runInChild(which);
    QCOMPARE(child.status, QProcess::NormalExit);
    QCOMPARE(child.lines, reportLines(state, taken, text));
    QCOMPARE(child.exitCode, exitCode);
}

void tst_FailureReport::outOfMemoryIsReported_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("taken");
    // Memory runs out inside the calendar while a handler calls it, and stays used up.
    QTest::newRow("in a handler") << QStringLiteral("memory-in-handler")
                                  << QStringLiteral("counter:1 main:1 dialog:0 shown:1")
                                  << QStringLiteral("handler:1 construction:0 net:0");
    // Used up before the window is made, or before it starts up (which makes the dialog).
    QTest::newRow("while the window is made")
            << QStringLiteral("memory-construction") << QStringLiteral("no window")
            << QStringLiteral("handler:0 construction:1 net:0");
    QTest::newRow("during start-up") << QStringLiteral("memory-startup")
                                     << QStringLiteral("counter:0 main:0 dialog:-1 shown:0")
                                     << QStringLiteral("handler:1 construction:0 net:0");
}

void tst_FailureReport::outOfMemoryIsReported()
{
#ifdef ZENTRAV_ASAN
    QSKIP("The address sanitizer's shadow memory does not fit under a tight address-space limit");
#endif
    QFETCH(QString, which);
    QFETCH(QString, state);
    QFETCH(QString, taken);
    const ChildResult child = runInChild(which);
    QCOMPARE(child.status, QProcess::NormalExit);
    QCOMPARE(child.lines,
             reportLines(state, taken, QStringLiteral("Failure 4: Out of memory||std::bad_alloc")));
    QVERIFY2(child.errors.contains(QStringLiteral("Failure 4: Out of memory||std::bad_alloc|")),
             qPrintable(child.errors));
    QCOMPARE(child.exitCode, 4);
}

// Where nothing could be prepared and memory is gone, no box can be made: the line on standard
// error is the report, and the exit code still says what happened.
void tst_FailureReport::outOfMemoryWithoutABoxGoesToStandardError()
{
#ifdef ZENTRAV_ASAN
    QSKIP("The address sanitizer's shadow memory does not fit under a tight address-space limit");
#endif
    const ChildResult child = runInChild(QStringLiteral("memory-in-handler-unprepared"));
    QCOMPARE(child.status, QProcess::NormalExit);
    QCOMPARE(child.lines, QStringList());
    QVERIFY2(child.errors.contains(QStringLiteral("|Failure 4: Out of memory|")),
             qPrintable(child.errors));
    QCOMPARE(child.exitCode, 4);
}

// A screen reader talks to the program over D-Bus; while the report is up, the calls must still
// be answered and the report's text must be in the accessibility tree.
void tst_FailureReport::assistiveTechnologiesReadTheReport()
{
    const ChildResult child = runInChild(QStringLiteral("accessible"));
    QCOMPARE(child.status, QProcess::NormalExit);
    const QString text = QStringLiteral("Failure 2: Arithmetic overflow||The full-day appointment "
                                        "counter cannot go past 2147483647.");
    QCOMPARE(child.lines,
             QStringList { QStringLiteral("read=") + text }
                     + reportLines(QStringLiteral("counter:2147483647 main:0 dialog:0 shown:1"),
                                   QStringLiteral("handler:1 construction:0 net:0"), text));
    QCOMPARE(child.exitCode, 2);
}

// Under an address-space limit, start-up ends in one of three ways only: the system's loader
// cannot map the libraries (before any of the program runs), the out-of-memory report with its
// number, or the window comes up. The limits scanned lie around the lowest at which it comes up.
void tst_FailureReport::startUpUnderAMemoryLimitEndsWithItsReport()
{
#ifdef ZENTRAV_ASAN
    QSKIP("The address sanitizer's shadow memory does not fit under a tight address-space limit");
#endif
    enum Outcome { NotLoaded, Reported, Started, Other };
    QString details;
    auto outcome = [&details](rlim_t limit) {
        const ChildResult child = runInChild(QStringLiteral("program"), limit);
        details = QStringLiteral("limit %1 KiB: status %2 exit %3 out [%4] errors [%5]")
                          .arg(limit >> 10)
                          .arg(int(child.status))
                          .arg(child.exitCode)
                          .arg(child.lines.join(QLatin1Char('|')), child.errors.left(600));
        if (child.status != QProcess::NormalExit)
            return Other;
        if (child.exitCode == 127 && child.errors.contains(QStringLiteral("shared librar")))
            return NotLoaded;
        if (child.exitCode == 4 && child.lines.isEmpty()
            && child.errors.contains(QStringLiteral("Failure 4: Out of memory")))
            return Reported;
        if (child.exitCode == 0 && child.lines == QStringList { QStringLiteral("started") })
            return Started;
        return Other;
    };
    // The lowest limit at which the window comes up, to a mebibyte.
    rlim_t low = rlim_t(16) << 20;
    rlim_t high = rlim_t(4) << 30;
    QCOMPARE(outcome(high), Started);
    while (high - low > (rlim_t(1) << 20)) {
        const rlim_t middle = low + (high - low) / 2;
        const Outcome o = outcome(middle);
        QVERIFY2(o != Other, qPrintable(details));
        (o == Started ? high : low) = middle;
    }
    int reported = 0;
    for (rlim_t limit = high - (rlim_t(80) << 20); limit < high + (rlim_t(4) << 20);
         limit += rlim_t(1) << 20) {
        const Outcome o = outcome(limit);
        QVERIFY2(o != Other, qPrintable(details));
        reported += o == Reported;
    }
    // The scan reached the limits where the program itself ran out.
    QVERIFY(reported > 0);
}

// Memory runs out at each allocation in turn while the application object, the report and the
// window are made: each time the out-of-memory report ends the program with its number, whether
// the failure was caught in our frames or passed Qt's to the terminate handler, and nothing more
// of the window is built or torn down.
void tst_FailureReport::failingAllocationWhileTheWindowIsMadeIsReported()
{
#ifdef ZENTRAV_ASAN
    QSKIP("The address sanitizer's allocator stays in place in its build");
#endif
    const ChildResult counted = runInChild(QStringLiteral("program-failing-allocation-1000000000"));
    QCOMPARE(counted.lines, QStringList { QStringLiteral("started") });
    const QRegularExpression constructedAfter(
            QStringLiteral("constructed after (\\d+) allocations"));
    const QRegularExpressionMatch match = constructedAfter.match(counted.errors);
    QVERIFY2(match.hasMatch(), qPrintable(counted.errors));
    const long allocations = match.captured(1).toLong();
    QVERIFY(allocations > 100);
    // Each of the first ones (the application object's and the report's), then every fifth.
    for (long failing = 0; failing < allocations; failing += failing < 200 ? 1 : 5) {
        const ChildResult child
                = runInChild(QStringLiteral("program-failing-allocation-%1").arg(failing));
        const QString details = QStringLiteral("allocation %1: status %2 exit %3 errors [%4]")
                                        .arg(failing)
                                        .arg(int(child.status))
                                        .arg(child.exitCode)
                                        .arg(child.errors.left(600));
        QVERIFY2(child.status == QProcess::NormalExit && child.exitCode == 4
                         && child.errors.contains(QStringLiteral("Failure 4: Out of memory")),
                 qPrintable(details));
    }
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, QString::fromLatin1(argv[2]));
    QCoreApplication app(argc, argv);
    tst_FailureReport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_failurereport.moc"
