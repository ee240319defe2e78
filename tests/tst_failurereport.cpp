#include "failurereport.h"
#include "form1.h"
#include "guardedapplication.h"
#include "modalcloser.h"
#include "timetext.h"
#include <Zentrav/calendar.h>
#include <Zentrav/calendardialog.h>
#include <Zentrav/failure.h>

#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <limits>
#include <stdexcept>

using namespace Zentrav;

// Each failure path runs in a child process: this same binary started with "--child <case>",
// which runs the real window under the real application object, prints what the failure
// report showed, and ends however the report ends it.
namespace {

void print(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class ReportReader : public QObject
{
public:
    explicit ReportReader(Form1 *form)
        : m_form(form)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (event->type() != QEvent::Show || !box
            || box->objectName() != QStringLiteral("failureReport"))
            return false;
        QMetaObject::invokeMethod(
                box,
                [this, box] {
                    const auto *calendar
                            = m_form->findChild<Calendar *>(QStringLiteral("Calendar1"));
                    const auto *dialog
                            = m_form->findChild<CalendarDialog *>(QStringLiteral("calDlg"));
                    print(QStringLiteral("state=counter:%1 main:%2 dialog:%3 shown:%4")
                                  .arg(m_form->property("iFullDayApptIndex").toInt())
                                  .arg(calendar->appointmentCount())
                                  .arg(dialog ? dialog->Calendar()->appointmentCount() : -1)
                                  .arg(m_form->isVisible()));
                    print(QStringLiteral("caption=") + box->windowTitle());
                    print(QStringLiteral("icon=%1 buttons=%2")
                                  .arg(int(box->icon()))
                                  .arg(box->buttons().size()));
                    print(QStringLiteral("text=")
                          + QString(box->text())
                                    .replace(QStringLiteral("\r\n"), QStringLiteral("|")));
                    box->done(QMessageBox::Ok);
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    Form1 *m_form;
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

int runChild(int argc, char **argv, const QString &which)
{
    GuardedApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Failure Report Test"));
    Form1 form;
    // Closes the start-up dialog. While the failure report is up, nothing but the report may
    // run, so the report is read out and closed by a call queued to the box itself.
    ModalCloser closer;
    ReportReader reader(&form);
    app.installEventFilter(&reader);
    // A failure while the start-up dialog opens, before the window is first shown.
    StartUpFailure startUpFailure;
    if (which == QStringLiteral("startup"))
        app.installEventFilter(&startUpFailure);
    QTimer::singleShot(0, &form, [&form] { form.show(); });
    QTimer::singleShot(50, &form, [&form, which] {
        auto *calendar = form.findChild<Calendar *>(QStringLiteral("Calendar1"));
        // Any call that reaches a calendar after the failure would print this.
        QObject::connect(calendar, &Calendar::appointmentsChanged,
                         [] { print(QStringLiteral("later call")); });
        if (which == QStringLiteral("overflow")) {
            form.setProperty("iFullDayApptIndex", std::numeric_limits<qint32>::max());
            form.findChild<QPushButton *>(QStringLiteral("InsertFullDayAppt"))->click();
        } else if (which == QStringLiteral("component")) {
            calendar->AddAppointment(DateTime(std::numeric_limits<double>::quiet_NaN()),
                                     DateTime(0.5), QStringLiteral("Bad"), QString());
        } else if (which == QStringLiteral("conversion")) {
            calendar->ScrollToTime(timeTextToDateTime(u"24:00"));
        } else if (which == QStringLiteral("unknown")) {
            throw 42;
        }
        // Reached only if nothing failed.
        calendar->AddFullDayAppointment(QStringLiteral("after"), QString());
        print(QStringLiteral("handler went on"));
    });
    return app.exec();
}

} // namespace

class tst_FailureReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textNamesNumberAndDescription_data();
    void textNamesNumberAndDescription();
    void failureInAHandlerEndsTheProgram_data();
    void failureInAHandlerEndsTheProgram();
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
    QTest::addColumn<QString>("text");
    // In every case the counter keeps its value and no calendar was called.
    QTest::newRow("counter overflow")
            << QStringLiteral("overflow") << 2
            << QStringLiteral("counter:2147483647 main:0 dialog:0 shown:1")
            << QStringLiteral("Failure 2: Arithmetic overflow||The full-day appointment counter "
                              "cannot go past 2147483647.");
    QTest::newRow("component failure")
            << QStringLiteral("component") << 3
            << QStringLiteral("counter:0 main:0 dialog:0 shown:1")
            << QStringLiteral("Failure 3: Invalid argument||Appointment start: invalid date and "
                              "time value nan");
    QTest::newRow("conversion failure")
            << QStringLiteral("conversion") << 1
            << QStringLiteral("counter:0 main:0 dialog:0 shown:1")
            << QStringLiteral("Failure 1: Conversion failure||The text \"24:00\" is not a time of "
                              "day (H:MM or H.MM).");
    // During start-up: the window is never shown and start-up goes no further.
    QTest::newRow("start-up failure")
            << QStringLiteral("startup") << 3 << QStringLiteral("counter:0 main:0 dialog:0 shown:0")
            << QStringLiteral("Failure 3: Invalid argument||The dialog could not open.");
    QTest::newRow("unknown failure")
            << QStringLiteral("unknown") << 9 << QStringLiteral("counter:0 main:0 dialog:0 shown:1")
            << QStringLiteral(
                       "Failure 9: Unexpected failure||An unknown failure stopped the program.");
}

void tst_FailureReport::failureInAHandlerEndsTheProgram()
{
    QFETCH(QString, which);
    QFETCH(int, exitCode);
    QFETCH(QString, state);
    QFETCH(QString, text);
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--child"), which });
    QVERIFY(child.waitForFinished(60'000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), exitCode);
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines,
             (QStringList { QStringLiteral("state=") + state,
                            QStringLiteral("caption=Failure Report Test"),
                            QStringLiteral("icon=0 buttons=1"), QStringLiteral("text=") + text }));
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
