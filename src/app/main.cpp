#include "failurereport.h"
#include "form1.h"
#include "guardedapplication.h"

int main(int argc, char *argv[])
{
    GuardedApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("zentrav-testprogram"));
    QGuiApplication::setApplicationDisplayName(Form1::caption());
    // Both report their own failures: the constructor at once, start-up from the event loop.
    Form1 window;
    window.show();
    const int code = app.exec();
    // A failure whose report the event loop did not reach before it ended.
    FailureReport::reportPending();
    return code;
}
